#include "core/app/Settings.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/app/DecimalText.h"

namespace corvena {
namespace {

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
constexpr std::size_t kCustomCapacity = 9;
constexpr std::size_t kFaceNameCapacity = 32;
constexpr std::size_t kDirectoryCapacity = 255;

constexpr double kMillimetresPerInch = 25.4;

struct KeyValue {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

/// The keys of a new file before the fonts, in the order they are written.
constexpr std::array<KeyValue, 30> kLeadingKeys{{
    {kMisc, "ShowFontWarning", "1"},
    {kPageLayout, "LeftMargin", "1.0"},
    {kPageLayout, "RightMargin", "1.0"},
    {kPageLayout, "TopMargin", "1.0"},
    {kPageLayout, "BottomMargin", "1.0"},
    {kPageLayout, "TabStop", "3"},
    {kHeaderFooter, "WantTitle", "1"},
    {kHeaderFooter, "TitleHorz", "1"},
    {kHeaderFooter, "TitleVert", "1"},
    {kHeaderFooter, "WantPageNum", "1"},
    {kHeaderFooter, "PageNumHorz", "3"},
    {kHeaderFooter, "PageNumVert", "2"},
    {kHeaderFooter, "WantDate", "1"},
    {kHeaderFooter, "DateHorz", "3"},
    {kHeaderFooter, "DateVert", "1"},
    {kHeaderFooter, "WantHeaderSep", "1"},
    {kHeaderFooter, "WantFooterSep", "1"},
    {kHeaderFooter, "UseTodaysDate", "1"},
    {kCustom, "CustomExtension", ".XXX"},
    {kCustom, "CustomSingle", ""},
    {kCustom, "CustomStart", ""},
    {kCustom, "CustomEnd", ""},
    {kCustom, "CustomUse", "0"},
    {kPreferences, "TopMostMinimized", "1"},
    {kPreferences, "TopMostMaximized", "0"},
    {kPreferences, "Units", "1"},
    {kPreferences, "FixedPitchOnly", "1"},
    {kPreferences, "ClearFileList", "0"},
    {kPreferences, "NeverWarnBinary", "0"},
    {kPreferences, "NeverWarnPageBreaks", "0"},
}};

/// The keys of a new file after the fonts. StartupFilter comes after the
/// Fonts section exists, so it lands last in Preferences.
constexpr std::array<KeyValue, 5> kTrailingKeys{{
    {kFonts, "LineSpacingFactor", "1.0"},
    {kFonts, "CharSpacingFactor", "1.0"},
    {kPreferences, "StartupFilter", "1"},
    {kFiles, "Number", "0"},
    {kFiles, "LastSelectFileDir", ""},
}};

/// A font section's keys with a new file's values for the normal font.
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

constexpr std::string_view kBoldWeight = "700";

void writeKeys(ProfileFile& file, const auto& keys) {
    for (const KeyValue& entry : keys) {
        file.writeString(entry.section, entry.key, entry.value);
    }
}

void writeFontKeys(ProfileFile& file, std::string_view section, bool bold) {
    for (const auto& [key, value] : kFontKeys) {
        file.writeString(section, key, bold && key == "Weight" ? kBoldWeight : value);
    }
}

double readDecimal(ProfileFile& file, std::string_view section, std::string_view key) {
    return parseLeadingDecimal(file.getString(section, key, "1.0", kDecimalCapacity));
}

std::uint8_t readByte(ProfileFile& file, std::string_view section, std::string_view key) {
    // The field is 8 bits wide: it keeps the low 8 bits of the integer read.
    return static_cast<std::uint8_t>(file.getInt(section, key, 0) & 0xFF);
}

FontSpec readFont(ProfileFile& file, std::string_view section) {
    FontSpec font;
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
    font.FaceName = file.getString(section, "FaceName", "", kFaceNameCapacity);
    return font;
}

}  // namespace

bool createDefaultConfig(ProfileFile& file, std::string* error) {
    writeKeys(file, kLeadingKeys);
    writeFontKeys(file, kNormalFont, false);
    writeFontKeys(file, kBoldFont, true);
    writeKeys(file, kTrailingKeys);
    return file.flush(error);
}

ProgramSettings loadSettings(ProfileFile& file, std::string* error) {
    if (error != nullptr) {
        error->clear();
    }
    if (!file.exists()) {
        createDefaultConfig(file, error);
    }

    ProgramSettings settings;
    settings.LastSelectFileDir =
        file.getString(kFiles, "LastSelectFileDir", "", kDirectoryCapacity);
    settings.ShowFontWarning = file.getInt(kMisc, "ShowFontWarning", 1);
    settings.Units = file.getInt(kPreferences, "Units", 1);

    settings.LeftMargin = readDecimal(file, kPageLayout, "LeftMargin");
    settings.RightMargin = readDecimal(file, kPageLayout, "RightMargin");
    settings.TopMargin = readDecimal(file, kPageLayout, "TopMargin");
    settings.BottomMargin = readDecimal(file, kPageLayout, "BottomMargin");
    if (settings.Units != 1) {
        // Stored in millimetres; memory always holds inches.
        settings.LeftMargin /= kMillimetresPerInch;
        settings.RightMargin /= kMillimetresPerInch;
        settings.TopMargin /= kMillimetresPerInch;
        settings.BottomMargin /= kMillimetresPerInch;
    }

    settings.TabStop = file.getInt(kPageLayout, "TabStop", 3);
    settings.WantTitle = file.getInt(kHeaderFooter, "WantTitle", 1);
    settings.TitleHorz = file.getInt(kHeaderFooter, "TitleHorz", 3);
    settings.TitleVert = file.getInt(kHeaderFooter, "TitleVert", 1);
    settings.WantPageNum = file.getInt(kHeaderFooter, "WantPageNum", 1);
    settings.PageNumHorz = file.getInt(kHeaderFooter, "PageNumHorz", 3);
    settings.PageNumVert = file.getInt(kHeaderFooter, "PageNumVert", 1);
    settings.WantDate = file.getInt(kHeaderFooter, "WantDate", 1);
    settings.DateHorz = file.getInt(kHeaderFooter, "DateHorz", 3);
    settings.DateVert = file.getInt(kHeaderFooter, "DateVert", 1);
    settings.WantHeaderSep = file.getInt(kHeaderFooter, "WantHeaderSep", 1);
    settings.WantFooterSep = file.getInt(kHeaderFooter, "WantFooterSep", 1);
    settings.UseTodaysDate = file.getInt(kHeaderFooter, "UseTodaysDate", 1);

    settings.CustomExtension = file.getString(kCustom, "CustomExtension", ".XXX", kCustomCapacity);
    settings.CustomSingle = file.getString(kCustom, "CustomSingle", "", kCustomCapacity);
    settings.CustomStart = file.getString(kCustom, "CustomStart", "", kCustomCapacity);
    settings.CustomEnd = file.getString(kCustom, "CustomEnd", "", kCustomCapacity);
    settings.CustomUse = file.getInt(kCustom, "CustomUse", 0);
    deriveCustomFlags(settings);

    settings.TopMostMinimized = file.getInt(kPreferences, "TopMostMinimized", 1);
    settings.TopMostMaximized = file.getInt(kPreferences, "TopMostMaximized", 0);
    settings.FixedPitchOnly = file.getInt(kPreferences, "FixedPitchOnly", 1);
    settings.ClearFileList = file.getInt(kPreferences, "ClearFileList", 1);
    settings.NeverWarnBinary = file.getInt(kPreferences, "NeverWarnBinary", 0);
    settings.NeverWarnPageBreaks = file.getInt(kPreferences, "NeverWarnPageBreaks", 0);

    settings.NormalFont = readFont(file, kNormalFont);
    settings.BoldFont = readFont(file, kBoldFont);
    settings.LineSpacingFactor = readDecimal(file, kFonts, "LineSpacingFactor");
    settings.CharSpacingFactor = readDecimal(file, kFonts, "CharSpacingFactor");

    settings.StartupFilter = file.getInt(kPreferences, "StartupFilter", 1);
    settings.Number = file.getInt(kFiles, "Number", 0);
    return settings;
}

}  // namespace corvena
