// Reads random bytes as the configuration file, writes one key and flushes,
// then checks that the written key reads back as written, that every other
// key reads as it did, and that no line but the key's own was touched.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/ProfileFile.h"
#include "core/app/Settings.h"
#include "fuzz/FuzzCheck.h"
#include "support/MemoryProfileStorage.h"

namespace corvena::fuzz {
namespace {

constexpr std::string_view kPath = "CORV20.INI";
constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

struct KeyName {
    std::string section;
    std::string key;
};

// Every key the program reads, as it spells them.
const std::vector<KeyName>& programKeys() {
    static const std::vector<KeyName> keys = [] {
        std::vector<KeyName> all = {
            {"Misc", "ShowFontWarning"},
            {"PageLayout", "LeftMargin"},
            {"PageLayout", "RightMargin"},
            {"PageLayout", "TopMargin"},
            {"PageLayout", "BottomMargin"},
            {"PageLayout", "TabStop"},
            {"HeaderFooter", "WantTitle"},
            {"HeaderFooter", "TitleHorz"},
            {"HeaderFooter", "TitleVert"},
            {"HeaderFooter", "WantPageNum"},
            {"HeaderFooter", "PageNumHorz"},
            {"HeaderFooter", "PageNumVert"},
            {"HeaderFooter", "WantDate"},
            {"HeaderFooter", "DateHorz"},
            {"HeaderFooter", "DateVert"},
            {"HeaderFooter", "WantHeaderSep"},
            {"HeaderFooter", "WantFooterSep"},
            {"HeaderFooter", "UseTodaysDate"},
            {"Custom", "CustomExtension"},
            {"Custom", "CustomSingle"},
            {"Custom", "CustomStart"},
            {"Custom", "CustomEnd"},
            {"Custom", "CustomUse"},
            {"Preferences", "TopMostMinimized"},
            {"Preferences", "TopMostMaximized"},
            {"Preferences", "Units"},
            {"Preferences", "FixedPitchOnly"},
            {"Preferences", "ClearFileList"},
            {"Preferences", "NeverWarnBinary"},
            {"Preferences", "NeverWarnPageBreaks"},
            {"Preferences", "StartupFilter"},
            {"Fonts", "LineSpacingFactor"},
            {"Fonts", "CharSpacingFactor"},
            {"Files", "Number"},
            {"Files", "LastSelectFileDir"},
            {"Files", "File0"},
            {"Files", "File1"},
            {"Files", "File2"},
        };
        for (const char* section : {"NormalFont", "BoldFont"}) {
            for (const char* key : {"Points", "Width", "Escapement", "Orientation", "Weight",
                                    "Italic", "Underline", "StrikeOut", "CharSet", "OutPrecision",
                                    "ClipPrecision", "Quality", "PitchAndFamily", "FaceName"}) {
                all.push_back({section, key});
            }
        }
        return all;
    }();
    return keys;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool hasLineBreakOrNul(std::string_view name) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// The names that a write stores, as the file's interface describes them.
bool storableSection(std::string_view name) {
    return !name.empty() && !hasLineBreakOrNul(name) && trim(name) == name &&
           name.find(']') == std::string_view::npos;
}

bool storableKey(std::string_view key) {
    return !key.empty() && !hasLineBreakOrNul(key) && trim(key) == key &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldChar(a[i]) != foldChar(b[i])) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, newline));
        text.remove_prefix(newline + 1);
    }
    return lines;
}

// Section and key names that the text seems to hold. A rough reading is
// enough: every name found is only checked to read the same before and after.
std::vector<KeyName> namesInText(std::string_view text) {
    std::vector<KeyName> names;
    std::string section;
    for (std::string_view line : splitLines(text)) {
        const std::string_view content = trim(line);
        if (!content.empty() && content.front() == '[') {
            const std::size_t close = content.find(']');
            if (close != std::string_view::npos) {
                section = std::string(trim(content.substr(1, close - 1)));
                continue;
            }
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            names.push_back({section, std::string(trim(line.substr(0, equals)))});
        }
        if (names.size() >= 200) {
            break;
        }
    }
    return names;
}

struct Reading {
    std::optional<std::string> value;  ///< nullopt: missing
    std::int16_t number = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
};

Reading readKey(ProfileFile& file, const KeyName& name) {
    // Two different defaults tell a missing key from one that holds a default.
    const std::string a = file.getString(name.section, name.key, "a", kWhole);
    const std::string b = file.getString(name.section, name.key, "b", kWhole);
    Reading reading;
    if (a != "a" || b != "b") {
        FUZZ_REQUIRE(a == b);
        reading.value = a;
    }
    reading.number = file.getInt(name.section, name.key, -7);
    // A value read as a number is never negative; only a missing key gives the default.
    FUZZ_REQUIRE(reading.value ? reading.number >= 0 : reading.number == -7);
    return reading;
}

std::string varyCase(std::string name, std::uint16_t flips) {
    for (std::size_t i = 0; i < name.size() && i < 16; ++i) {
        const char c = name[i];
        if ((flips >> i) & 1U) {
            if (c >= 'a' && c <= 'z') {
                name[i] = static_cast<char>(c - 'a' + 'A');
            } else if (c >= 'A' && c <= 'Z') {
                name[i] = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    return name;
}

/// Which key is written: one the program reads, one the file holds, or the
/// names spelled out in the input; in any mixture of capitals.
struct WriteChoice {
    int source = 0;  ///< 0 program key, 1 key of the file, 2 spelled out
    std::size_t index = 0;
    std::uint16_t sectionFlips = 0;
    std::uint16_t keyFlips = 0;
    KeyName spelled;

    KeyName pick(const std::vector<KeyName>& inText) const {
        KeyName name = spelled;
        if (source == 0) {
            name = programKeys()[index % programKeys().size()];
        } else if (source == 1 && !inText.empty()) {
            name = inText[index % inText.size()];
        }
        name.section = varyCase(std::move(name.section), sectionFlips);
        name.key = varyCase(std::move(name.key), keyFlips);
        return name;
    }
};

// The line-level effect of one write: the texts agree but for one run of
// lines in the middle, at most one line of the old text and at most three
// of the new one (a blank line, a section header and the key).
void requireOneLocalEdit(std::string_view before, std::string_view after) {
    const std::vector<std::string_view> old = splitLines(before);
    const std::vector<std::string_view> now = splitLines(after);
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    FUZZ_REQUIRE(old.size() - prefix - suffix <= 1);
    FUZZ_REQUIRE(now.size() - prefix - suffix <= 3);
}

enum class FileKind { Present, Missing, Unreadable };

// The input: the written section, key and value, then the file, each
// string ended by a backslash and one more character; the choices are taken
// from the input's last bytes.
int runOne(FuzzedDataProvider& input) {
    const auto kindPick = input.ConsumeIntegralInRange(0, 15);
    const FileKind kind = kindPick == 0   ? FileKind::Missing
                          : kindPick == 1 ? FileKind::Unreadable
                                          : FileKind::Present;
    WriteChoice choice;
    choice.source = input.ConsumeIntegralInRange(0, 2);
    choice.index = input.ConsumeIntegral<std::uint16_t>();
    choice.sectionFlips = input.ConsumeIntegral<std::uint16_t>();
    choice.keyFlips = input.ConsumeIntegral<std::uint16_t>();
    choice.spelled.section = input.ConsumeRandomLengthString(16);
    choice.spelled.key = input.ConsumeRandomLengthString(16);
    const std::string value = input.ConsumeRandomLengthString(40);
    const std::string contents = input.ConsumeRemainingBytesAsString();

    test::MemoryProfileStorage storage;
    if (kind == FileKind::Present) {
        storage.files[std::string(kPath)] = contents;
    } else if (kind == FileKind::Unreadable) {
        storage.readError = "Permission denied";
    }

    ProfileFile file(std::string(kPath), storage);
    FUZZ_REQUIRE(file.exists() == (kind == FileKind::Present));
    const std::string original = file.text();
    // Reading and writing back unchanged gives the same bytes.
    FUZZ_REQUIRE(original == (kind == FileKind::Present ? contents : std::string()));

    std::vector<KeyName> names = namesInText(original);
    const KeyName written = choice.pick(names);
    names.insert(names.end(), programKeys().begin(), programKeys().end());
    names.push_back(written);

    std::vector<Reading> before;
    before.reserve(names.size());
    for (const KeyName& name : names) {
        before.push_back(readKey(file, name));
    }
    // The settings as the program loads them, for a check after the write.
    ProfileFile settingsFile(std::string(kPath), storage);
    const ProgramSettings settingsBefore =
        kind == FileKind::Present ? loadSettings(settingsFile) : ProgramSettings{};

    file.writeString(written.section, written.key, value);
    const bool stored = storableSection(written.section) && storableKey(written.key);
    const std::string expected(value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3))));
    const std::string edited = file.text();
    if (!stored) {
        FUZZ_REQUIRE(edited == original);
    } else {
        requireOneLocalEdit(original, edited);
    }

    const int replacesBefore = storage.replaces;
    std::string error;
    const bool flushed = file.flush(&error);
    if (kind == FileKind::Unreadable) {
        // A file that could not be read is never written over.
        FUZZ_REQUIRE(!flushed || edited == original);
        FUZZ_REQUIRE(storage.files.empty());
        return 0;
    }
    FUZZ_REQUIRE(flushed);
    if (edited == original) {
        FUZZ_REQUIRE(storage.replaces == replacesBefore);
    } else {
        FUZZ_REQUIRE(storage.files[std::string(kPath)] == edited);
    }

    // The same keys through the object that wrote and through a fresh read.
    ProfileFile reread(std::string(kPath), storage);
    FUZZ_REQUIRE(reread.text() == edited);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const KeyName& name = names[i];
        const Reading inMemory = readKey(file, name);
        FUZZ_REQUIRE(readKey(reread, name) == inMemory);
        if (stored && sameName(name.section, written.section) && sameName(name.key, written.key)) {
            FUZZ_REQUIRE(inMemory.value == expected);
        } else {
            FUZZ_REQUIRE(inMemory == before[i]);
        }
    }

    if (kind == FileKind::Present) {
        bool programKey = false;
        for (const KeyName& name : programKeys()) {
            programKey = programKey || (sameName(name.section, written.section) &&
                                        sameName(name.key, written.key));
        }
        ProfileFile settingsAfter(std::string(kPath), storage);
        if (!stored || !programKey) {
            FUZZ_REQUIRE(loadSettings(settingsAfter) == settingsBefore);
        }
    }
    return 0;
}

}  // namespace
}  // namespace corvena::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    return corvena::fuzz::runOne(input);
}
