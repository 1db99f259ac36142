/*
 * Reads and writes the program's settings through ProfileFile, keeping each key's defaults in
 * tables. createDefaultConfig writes the leading keys, the NormalFont and BoldFont sections and
 * the trailing keys in that order, then flushes. loadSettings first creates those keys when the
 * file does not exist, then reads every field. A missing key takes its table's whenMissing value,
 * or 0 or an empty name for font keys. newFileSettings runs loadSettings over storage that never
 * holds anything, so it returns exactly the values createDefaultConfig has just written.
 */
#include "core/app/Settings.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "core/app/DecimalText.h"

namespace corvena {
namespace {

// Section names for ProfileFile calls. The Platform section name comes from Settings.h.
constexpr std::string_view kMisc = "Misc";
constexpr std::string_view kPageLayout = "PageLayout";
constexpr std::string_view kHeaderFooter = "HeaderFooter";
constexpr std::string_view kCustom = "Custom";
constexpr std::string_view kPreferences = "Preferences";
constexpr std::string_view kNormalFont = "NormalFont";
constexpr std::string_view kBoldFont = "BoldFont";
constexpr std::string_view kFonts = "Fonts";
constexpr std::string_view kFiles = "Files";

// Capacities of the texts read, each one more than the characters kept.
constexpr std::size_t kDecimalCapacity = 9;
// Under the rule above, the custom texts and decimals keep at most 8 characters, and the directory
// keeps at most 254.
constexpr std::size_t kCustomCapacity = 9;
constexpr std::size_t kFaceNameCapacity = 32;
constexpr std::size_t kDirectoryCapacity = 255;
constexpr std::size_t kEncodingCapacity = 32;

constexpr double kMillimetresPerInch = 25.4;

/// A key with the value a new file receives and the value read when an
/// existing file lacks it. These two are the only defaults of the settings.
struct KeyDefault {
    std::string_view section;
    std::string_view key;
    // Written by createDefaultConfig to a new file.
    std::string_view newFile;
    // Read in place of a key missing from an existing file. It differs from newFile for TitleHorz
    // (1 versus 3), PageNumVert (2 versus 1) and ClearFileList (0 versus 1).
    std::string_view whenMissing;
};

/// The keys of a new file before the fonts, in the order they are written.
constexpr std::array<KeyDefault, 30> kLeadingKeys{{
    {kMisc, "ShowFontWarning", "1", "1"},
    {kPageLayout, "LeftMargin", "1.0", "1.0"},
    {kPageLayout, "RightMargin", "1.0", "1.0"},
    {kPageLayout, "TopMargin", "1.0", "1.0"},
    {kPageLayout, "BottomMargin", "1.0", "1.0"},
    {kPageLayout, "TabStop", "3", "3"},
    {kHeaderFooter, "WantTitle", "1", "1"},
    {kHeaderFooter, "TitleHorz", "1", "3"},
    {kHeaderFooter, "TitleVert", "1", "1"},
    {kHeaderFooter, "WantPageNum", "1", "1"},
    {kHeaderFooter, "PageNumHorz", "3", "3"},
    {kHeaderFooter, "PageNumVert", "2", "1"},
    {kHeaderFooter, "WantDate", "1", "1"},
    {kHeaderFooter, "DateHorz", "3", "3"},
    {kHeaderFooter, "DateVert", "1", "1"},
    {kHeaderFooter, "WantHeaderSep", "1", "1"},
    {kHeaderFooter, "WantFooterSep", "1", "1"},
    {kHeaderFooter, "UseTodaysDate", "1", "1"},
    {kCustom, "CustomExtension", ".XXX", ".XXX"},
    {kCustom, "CustomSingle", "", ""},
    {kCustom, "CustomStart", "", ""},
    {kCustom, "CustomEnd", "", ""},
    {kCustom, "CustomUse", "0", "0"},
    {kPreferences, "TopMostMinimized", "1", "1"},
    {kPreferences, "TopMostMaximized", "0", "0"},
    {kPreferences, "Units", "1", "1"},
    {kPreferences, "FixedPitchOnly", "1", "1"},
    {kPreferences, "ClearFileList", "0", "1"},
    {kPreferences, "NeverWarnBinary", "0", "0"},
    {kPreferences, "NeverWarnPageBreaks", "0", "0"},
}};

/// The keys of a new file after the fonts. StartupFilter comes after the
/// Fonts section exists, so it lands last in Preferences.
constexpr std::array<KeyDefault, 5> kTrailingKeys{{
    {kFonts, "LineSpacingFactor", "1.0", "1.0"},
    {kFonts, "CharSpacingFactor", "1.0", "1.0"},
    {kPreferences, "StartupFilter", "1", "1"},
    {kFiles, "Number", "0", "0"},
    {kFiles, "LastSelectFileDir", "", ""},
}};

/// A font section's keys with a new file's values for the normal font; an
/// existing file that lacks one reads 0 or an empty name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kFontKeys{{
    {"Points", "10"},
    {"Width", "0"},
    {"Escapement", "0"},
    {"Orientation", "0"},
    {"Weight", "400"},
    {"Italic", "0"},
    {"Underline", "0"},
    {"StrikeOut", "0"},
    {"CharSet", "0"},
    {"OutPrecision", "0"},
    {"ClipPrecision", "0"},
    {"Quality", "0"},
    {"PitchAndFamily", "49"},
    {"FaceName", "Courier New"},
}};

// Replaces the normal weight of 400 in the BoldFont section; every other bold key copies the
// normal font's value.
constexpr std::string_view kBoldWeight = "700";

// Writes in array order, which is the order the keys reach a new file; auto lets one function take
// both arrays of different lengths.
void writeKeys(ProfileFile& file, const auto& keys) {
    for (const KeyDefault& entry : keys) {
        file.writeString(entry.section, entry.key, entry.newFile);
    }
}

void writeFontKeys(ProfileFile& file, std::string_view section, bool bold) {
    for (const auto& [key, value] : kFontKeys) {
        file.writeString(section, key, bold && key == "Weight" ? kBoldWeight : value);
    }
}

/// The value an existing file gives a key it lacks; font keys give "".
std::string_view whenMissing(std::string_view section, std::string_view key) {
    // Searches both tables and returns the first section and key match. A key in neither table,
    // such as any font key, gives an empty view.
    for (const auto& table :
         {std::span<const KeyDefault>(kLeadingKeys), std::span<const KeyDefault>(kTrailingKeys)}) {
        for (const KeyDefault& entry : table) {
            if (entry.section == section && entry.key == key) {
                return entry.whenMissing;
            }
        }
    }
    return {};
}

std::int16_t readInt(ProfileFile& file, std::string_view section, std::string_view key) {
    // The whenMissing text becomes the integer fallback. An existing file lacking TitleHorz reads
    // 3, although a new file is written with 1.
    return file.getInt(section, key,
                       static_cast<std::int16_t>(parseLeadingDecimal(whenMissing(section, key))));
}

std::string readText(ProfileFile& file, std::string_view section, std::string_view key,
                     std::size_t capacity) {
    return file.getString(section, key, whenMissing(section, key), capacity);
}

double readDecimal(ProfileFile& file, std::string_view section, std::string_view key) {
    // Decimals are read as text and then parsed, so a missing LeftMargin falls back to "1.0" and
    // gives 1.0.
    return parseLeadingDecimal(readText(file, section, key, kDecimalCapacity));
}

std::uint8_t readByte(ProfileFile& file, std::string_view section, std::string_view key) {
    // The field is 8 bits wide: it keeps the low 8 bits of the integer read.
    return static_cast<std::uint8_t>(file.getInt(section, key, 0) & 0xFF);
}

FontSpec readFont(ProfileFile& file, std::string_view section) {
    FontSpec font;
    // Font integers fall back to 0 directly rather than through whenMissing, since the tables hold
    // no font keys.
    font.Points = file.getInt(section, "Points", 0);
    font.Width = file.getInt(section, "Width", 0);
    font.Escapement = file.getInt(section, "Escapement", 0);
    font.Orientation = file.getInt(section, "Orientation", 0);
    font.Weight = file.getInt(section, "Weight", 0);
    font.Italic = readByte(file, section, "Italic");
    font.Underline = readByte(file, section, "Underline");
    font.StrikeOut = readByte(file, section, "StrikeOut");
    font.CharSet = readByte(file, section, "CharSet");
    font.OutPrecision = readByte(file, section, "OutPrecision");
    font.ClipPrecision = readByte(file, section, "ClipPrecision");
    font.Quality = readByte(file, section, "Quality");
    font.PitchAndFamily = readByte(file, section, "PitchAndFamily");
    // A face name keeps at most 31 characters, one less than its capacity.
    font.FaceName = file.getString(section, "FaceName", "", kFaceNameCapacity);
    return font;
}

}  // namespace

bool createDefaultConfig(ProfileFile& file, std::string* error) {
    writeKeys(file, kLeadingKeys);
    writeFontKeys(file, kNormalFont, false);
    writeFontKeys(file, kBoldFont, true);
    writeKeys(file, kTrailingKeys);
    // The keys stay in the file object even when flush fails, which is what newFileSettings relies
    // on.
    return file.flush(error);
}

ProgramSettings loadSettings(ProfileFile& file, std::string* error) {
    // Cleared so that a non-empty error afterwards can only come from createDefaultConfig.
    if (error != nullptr) {
        error->clear();
    }
    if (!file.exists()) {
        // The result is ignored because loading goes on regardless; only the reason in error
        // reaches the caller.
        createDefaultConfig(file, error);
    }

    ProgramSettings settings;
    settings.LastSelectFileDir = readText(file, kFiles, "LastSelectFileDir", kDirectoryCapacity);
    settings.ShowFontWarning = readInt(file, kMisc, "ShowFontWarning");
    // Units must be read before the margins, because it decides whether they need converting.
    settings.Units = readInt(file, kPreferences, "Units");

    settings.LeftMargin = readDecimal(file, kPageLayout, "LeftMargin");
    settings.RightMargin = readDecimal(file, kPageLayout, "RightMargin");
    settings.TopMargin = readDecimal(file, kPageLayout, "TopMargin");
    settings.BottomMargin = readDecimal(file, kPageLayout, "BottomMargin");
    // Any Units other than 1 means millimetres: a stored LeftMargin of 25.4 becomes 1.0 inch.
    if (settings.Units != 1) {
        // Stored in millimetres; memory always holds inches.
        settings.LeftMargin /= kMillimetresPerInch;
        settings.RightMargin /= kMillimetresPerInch;
        settings.TopMargin /= kMillimetresPerInch;
        settings.BottomMargin /= kMillimetresPerInch;
    }

    settings.TabStop = readInt(file, kPageLayout, "TabStop");
    settings.WantTitle = readInt(file, kHeaderFooter, "WantTitle");
    settings.TitleHorz = readInt(file, kHeaderFooter, "TitleHorz");
    settings.TitleVert = readInt(file, kHeaderFooter, "TitleVert");
    settings.WantPageNum = readInt(file, kHeaderFooter, "WantPageNum");
    settings.PageNumHorz = readInt(file, kHeaderFooter, "PageNumHorz");
    settings.PageNumVert = readInt(file, kHeaderFooter, "PageNumVert");
    settings.WantDate = readInt(file, kHeaderFooter, "WantDate");
    settings.DateHorz = readInt(file, kHeaderFooter, "DateHorz");
    settings.DateVert = readInt(file, kHeaderFooter, "DateVert");
    settings.WantHeaderSep = readInt(file, kHeaderFooter, "WantHeaderSep");
    settings.WantFooterSep = readInt(file, kHeaderFooter, "WantFooterSep");
    settings.UseTodaysDate = readInt(file, kHeaderFooter, "UseTodaysDate");

    settings.CustomExtension = readText(file, kCustom, "CustomExtension", kCustomCapacity);
    settings.CustomSingle = readText(file, kCustom, "CustomSingle", kCustomCapacity);
    settings.CustomStart = readText(file, kCustom, "CustomStart", kCustomCapacity);
    settings.CustomEnd = readText(file, kCustom, "CustomEnd", kCustomCapacity);
    settings.CustomUse = readInt(file, kCustom, "CustomUse");
    // Runs only after all three identifiers are read, since the flags depend on them.
    deriveCustomFlags(settings);

    settings.TopMostMinimized = readInt(file, kPreferences, "TopMostMinimized");
    settings.TopMostMaximized = readInt(file, kPreferences, "TopMostMaximized");
    settings.FixedPitchOnly = readInt(file, kPreferences, "FixedPitchOnly");
    settings.ClearFileList = readInt(file, kPreferences, "ClearFileList");
    settings.NeverWarnBinary = readInt(file, kPreferences, "NeverWarnBinary");
    settings.NeverWarnPageBreaks = readInt(file, kPreferences, "NeverWarnPageBreaks");

    settings.NormalFont = readFont(file, kNormalFont);
    settings.BoldFont = readFont(file, kBoldFont);
    settings.LineSpacingFactor = readDecimal(file, kFonts, "LineSpacingFactor");
    settings.CharSpacingFactor = readDecimal(file, kFonts, "CharSpacingFactor");

    // Read after the fonts only to follow the file's key order; nothing else depends on its
    // position.
    settings.StartupFilter = readInt(file, kPreferences, "StartupFilter");
    settings.Number = readInt(file, kFiles, "Number");

    // Not written to a new file: a missing key means auto, and so does a
    // value the program does not know.
    settings.Encoding =
        parseEncodingSetting(file.getString(kPlatformSection, "Encoding", "", kEncodingCapacity))
            .value_or(EncodingSetting::Auto);
    return settings;
}

ProgramSettings newFileSettings() {
    // A file that cannot be stored: createDefaultConfig leaves its keys in
    // the object, and reading them gives the new-file values.
    class Nowhere : public ProfileStorage {
    public:
        // Returning nullopt with an empty error means nothing exists at the path, so loadSettings
        // writes the defaults.
        std::optional<std::string> read(const std::string&, std::string* error) override {
            if (error != nullptr) {
                error->clear();
            }
            return std::nullopt;
        }
        // Always fails, so flush fails and nothing is stored, while the written keys remain
        // readable in the file object.
        bool replace(const std::string&, std::string_view, std::string*) override { return false; }
    };
    Nowhere storage;
    ProfileFile file("", storage);
    // No error pointer is passed, so the flush failure that always happens here is not reported.
    return loadSettings(file);
}

}  // namespace corvena
