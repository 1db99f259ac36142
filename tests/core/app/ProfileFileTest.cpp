/*
 * Tests ProfileFile, which reads and edits a settings file of bracketed sections and key=value
 * lines held in a storage object. Each test places text in MemoryProfileStorage under one path,
 * builds a ProfileFile over it, and checks lookups, edits of the in-memory text, and what flush
 * writes back. The storage counts reads and replacements and can simulate a read error or a
 * failing write. The file is read lazily and only once, and edits change only the lines they must.
 * Flush writes only when the text changed, and never over a file that could not be read.
 */
#include "core/app/ProfileFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/MemoryProfileStorage.h"
#include "support/ScanHarness.h"

namespace corvena {
namespace {

using namespace std::string_literals;

// Every test uses this one path, so the storage entry it fills is the one ProfileFile reads.
const std::string kPath = "/cfg/CORV20.INI";

// capacity acts as the size of a caller's buffer: results, defaults included, are cut to capacity
// minus one characters, so capacity 4 turns "abcdef" into "abc".
struct StringReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* defaultValue;
    std::size_t capacity;
    std::string expected;
};

void PrintTo(const StringReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFileStringReadTest : public ::testing::TestWithParam<StringReadCase> {};

TEST_P(ProfileFileStringReadTest, ReadsValue) {
    const StringReadCase& c = GetParam();
    test::MemoryProfileStorage storage;
    storage.files[kPath] = c.file;
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getString(c.section, c.key, c.defaultValue, c.capacity), c.expected);
}

// Section and key names match without regard to case or surrounding blanks. The first matching
// section and the first matching key win, so a key that exists only in a later section of the same
// name is not found. Quotes are removed only when a value of two or more characters starts and
// ends with one. An empty value comes back empty rather than as the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileStringReadTest,
    ::testing::Values(
        StringReadCase{"names ignore case", "[misc]\nshowfontwarning=abc\n", "MISC",
                       "ShowFontWarning", "d", 255, "abc"},
        StringReadCase{"missing key gives default", "[S]\nOther=1\n", "S", "K", "dflt", 255,
                       "dflt"},
        StringReadCase{"missing section gives default", "[T]\nK=1\n", "S", "K", "dflt", 255,
                       "dflt"},
        StringReadCase{"default is cut to capacity", "", "S", "K", "abcdef", 4, "abc"},
        StringReadCase{"value is cut to capacity minus one", "[S]\nK=.ABCDEFGHIJ\n", "S", "K", "",
                       9, ".ABCDEFG"},
        StringReadCase{"capacity one gives empty text", "[S]\nK=abc\n", "S", "K", "", 1, ""},
        StringReadCase{"blanks around key and value trimmed", "[S]\n  K \t=  v w \t\n", "S", "K",
                       "", 255, "v w"},
        StringReadCase{"quotes keep blanks", "[S]\nK=\"  a \"\n", "S", "K", "", 255, "  a "},
        StringReadCase{"single quote character kept", "[S]\nK=\"\n", "S", "K", "", 255, "\""},
        StringReadCase{"quote at one end only kept", "[S]\nK=\"abc\n", "S", "K", "", 255, "\"abc"},
        StringReadCase{"CR LF line ends", "[S]\r\nK=v\r\nL=w\r\n", "S", "K", "", 255, "v"},
        StringReadCase{"value ends at NUL", "[S]\nK=ab\0cd\n"s, "S", "K", "", 255, "ab"},
        StringReadCase{"first of two sections wins", "[S]\nK=1\n[s]\nK=2\n", "S", "K", "", 255,
                       "1"},
        StringReadCase{"key only in second duplicate section", "[S]\nA=1\n[S]\nK=2\n", "S", "K",
                       "none", 255, "none"},
        StringReadCase{"first of two keys wins", "[S]\nK=1\nk=2\n", "S", "K", "", 255, "1"},
        StringReadCase{"comment line is no key", "[S]\n;K=1\nK=2\n", "S", "K", "", 255, "2"},
        StringReadCase{"line without equals is no key", "[S]\nK\nK=2\n", "S", "K", "", 255, "2"},
        StringReadCase{"key before any section unreachable", "K=1\n[S]\n", "S", "K", "none", 255,
                       "none"},
        StringReadCase{"blanks inside brackets", "[ S ]\nK=1\n", "S", "K", "", 255, "1"},
        StringReadCase{"open bracket alone is no section", "[S\nK=1\n", "S", "K", "none", 255,
                       "none"},
        StringReadCase{"value keeps later equals signs", "[S]\nK=a=b\n", "S", "K", "", 255, "a=b"},
        StringReadCase{"last line without line end", "[S]\nK=v", "S", "K", "", 255, "v"},
        StringReadCase{"empty value is not missing", "[S]\nK=\n", "S", "K", "dflt", 255, ""}),
    [](const auto& info) { return test::testName(info.param.name); });

struct IntReadCase {
    const char* name;
    std::string value;  ///< the text after "K="; empty name: no key at all
    // When false, the section holds only Other=5, so K is missing and the default 42 must come
    // back.
    bool present;
    std::int16_t expected;
};

void PrintTo(const IntReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFileIntReadTest : public ::testing::TestWithParam<IntReadCase> {};

TEST_P(ProfileFileIntReadTest, ReadsLeadingDigits) {
    const IntReadCase& c = GetParam();
    test::MemoryProfileStorage storage;
    // The section header is always written, so only the presence of the key decides whether the
    // default is used.
    storage.files[kPath] = "[S]\n" + (c.present ? "K=" + c.value + "\n" : "Other=5\n");
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getInt("S", "K", 42), c.expected);
}

// getInt reads only the leading decimal digits after trimming and unquoting. A sign or any other
// first character therefore gives 0, and only a missing key gives the default. The result is
// clamped to 32767, the largest std::int16_t, so "32768" and a twenty-digit value both give 32767.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileIntReadTest,
    ::testing::Values(IntReadCase{"plain number", "400", true, 400},
                      IntReadCase{"digits before a point", "3.7", true, 3},
                      IntReadCase{"digits before text", "12abc", true, 12},
                      IntReadCase{"blanks trimmed", "  12  ", true, 12},
                      IntReadCase{"leading zeros", "007", true, 7},
                      IntReadCase{"not starting with a digit", "x1", true, 0},
                      IntReadCase{"minus sign is not a digit", "-5", true, 0},
                      IntReadCase{"empty value", "", true, 0},
                      IntReadCase{"quoted digits", "\"5\"", true, 5},
                      IntReadCase{"largest value", "32767", true, 32767},
                      IntReadCase{"one above is clamped", "32768", true, 32767},
                      IntReadCase{"many digits are clamped", "99999999999999999999", true, 32767},
                      IntReadCase{"missing key gives default", "", false, 42}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(ProfileFileIntRead, MissingSectionGivesDefault) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[T]\nK=1\n";
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getInt("S", "K", -3), -3);
}

// before is the stored text; after is the exact text expected both in memory and in storage once
// flushed.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    std::string key;
    std::string value;
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfileFileWriteTest : public ::testing::TestWithParam<WriteCase> {};

// Compares text() before flushing and the storage afterwards, so an edit that showed only in
// memory, or only in storage, would fail.
TEST_P(ProfileFileWriteTest, ChangesOnlyWhatItMust) {
    const WriteCase& c = GetParam();
    test::MemoryProfileStorage storage;
    storage.files[kPath] = c.before;
    ProfileFile file(kPath, storage);
    file.writeString(c.section, c.key, c.value);
    EXPECT_EQ(file.text(), c.after);
    ASSERT_TRUE(file.flush(nullptr));
    EXPECT_EQ(storage.files[kPath], c.after);
}

// A replacement keeps everything up to and including the equals sign, such as key spelling and
// indentation, and keeps the line end. A new key goes after the last key line of the first
// matching section, ahead of blank or comment lines leading to the next section. A new section
// goes at the end after one blank line, with a line end added when the last line lacks one. Values
// with outer blanks or outer quotes are quoted, and values stop at a line break or NUL. A key or
// section that could not be read back leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileFileWriteTest,
    ::testing::Values(
        WriteCase{"replaces in place", "[A]\nK=1\nL=2\n", "A", "K", "5", "[A]\nK=5\nL=2\n"},
        WriteCase{"replacement keeps spelling and line end", "[a]\r\n  k = 1\r\nL=2\r\n", "A", "K",
                  "9", "[a]\r\n  k =9\r\nL=2\r\n"},
        WriteCase{"replaces first of two keys", "[A]\nK=1\nK=2\n", "A", "k", "3",
                  "[A]\nK=3\nK=2\n"},
        WriteCase{"appends after last key of section", "[A]\nK=1\n\n[B]\nX=1\n", "A", "N", "v",
                  "[A]\nK=1\nN=v\n\n[B]\nX=1\n"},
        WriteCase{"appends before comment that leads next section", "[A]\nK=1\n; about B\n[B]\n",
                  "A", "N", "v", "[A]\nK=1\nN=v\n; about B\n[B]\n"},
        WriteCase{"appends to section without keys", "[A]\n[B]\n", "A", "K", "v",
                  "[A]\nK=v\n[B]\n"},
        WriteCase{"appends to first of duplicate sections", "[A]\nK=1\n[A]\nL=1\n", "a", "L", "2",
                  "[A]\nK=1\nL=2\n[A]\nL=1\n"},
        WriteCase{"appends after unterminated last line", "[A]\nK=1", "A", "L", "2",
                  "[A]\nK=1\nL=2\n"},
        WriteCase{"new section at end", "[A]\nK=1\n", "B", "K", "v", "[A]\nK=1\n\n[B]\nK=v\n"},
        WriteCase{"new section after unterminated line", "[A]\nK=1", "B", "K", "v",
                  "[A]\nK=1\n\n[B]\nK=v\n"},
        WriteCase{"new section after blank line", "[A]\nK=1\n\n", "B", "K", "v",
                  "[A]\nK=1\n\n[B]\nK=v\n"},
        WriteCase{"new section in empty file", "", "B", "K", "v", "[B]\nK=v\n"},
        WriteCase{"new section in file without sections", "a=1\nb=2\n", "B", "K", "v",
                  "a=1\nb=2\n\n[B]\nK=v\n"},
        WriteCase{"other lines kept byte for byte",
                  "junk \x01\xff line\r\n[X]\r\n; note\r\n odd = spacing \r\nK=1\r\n\r\n[Y]\r\n",
                  "X", "K", "2",
                  "junk \x01\xff line\r\n[X]\r\n; note\r\n odd = spacing \r\nK=2\r\n\r\n[Y]\r\n"},
        WriteCase{"value with blanks is quoted", "[A]\n", "A", "K", " x ", "[A]\nK=\" x \"\n"},
        WriteCase{"value in quotes is quoted again", "[A]\n", "A", "K", "\"q\"",
                  "[A]\nK=\"\"q\"\"\n"},
        WriteCase{"value ends at line break", "[A]\n", "A", "K", "a\n[B]\nX=1", "[A]\nK=a\n"},
        WriteCase{"value ends at NUL", "[A]\n", "A", "K", "a\0b"s, "[A]\nK=a\n"},
        WriteCase{"key with equals sign ignored", "[A]\n", "A", "K=L", "1", "[A]\n"},
        WriteCase{"key starting like a comment ignored", "[A]\n", "A", ";K", "1", "[A]\n"},
        WriteCase{"key starting like a section ignored", "[A]\n", "A", "[K]", "1", "[A]\n"},
        WriteCase{"key with line break ignored", "[A]\n", "A", "K\nL", "1", "[A]\n"},
        WriteCase{"empty key ignored", "[A]\n", "A", "", "1", "[A]\n"},
        WriteCase{"section with bracket ignored", "[A]\n", "A]", "K", "1", "[A]\n"}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(ProfileFileWrite, ValuesReadBackExactly) {
    // Each value is written, read back through the same object, flushed, and read again through a
    // fresh object. The quoting rules must therefore let every one of these survive exactly,
    // including blank-only text and stray quotes.
    const std::vector<std::string> values = {"",
                                             "plain",
                                             " lead",
                                             "trail ",
                                             "\ttab\t",
                                             "\"quoted\"",
                                             "\"",
                                             "a\"b\"",
                                             "\"open",
                                             "x=y",
                                             "; not a comment",
                                             "[not]",
                                             "  ",
                                             "é\xff",
                                             "*)  ",
                                             "a very long value with several words"};
    test::MemoryProfileStorage storage;
    {
        ProfileFile file(kPath, storage);
        for (std::size_t i = 0; i < values.size(); ++i) {
            file.writeString("Custom", "Key" + std::to_string(i), values[i]);
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(file.getString("Custom", "Key" + std::to_string(i), "?", 255), values[i])
                << "before flush, value " << i;
        }
        ASSERT_TRUE(file.flush(nullptr));
    }
    ProfileFile reread(kPath, storage);
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(reread.getString("Custom", "Key" + std::to_string(i), "?", 255), values[i])
            << "after reading the file again, value " << i;
    }
}

// Keys appended by one call must be found by later calls. N goes in before the trailing comment
// and B becomes a new section at the end. The lower-case writes then replace N and M in place
// rather than adding copies.
TEST(ProfileFileWrite, AppendedKeyIsFoundAndReplacedLater) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n; tail\n";
    ProfileFile file(kPath, storage);
    file.writeString("A", "N", "1");
    file.writeString("B", "M", "1");
    file.writeString("a", "n", "2");
    file.writeString("b", "m", "2");
    file.writeString("A", "K", "3");
    EXPECT_EQ(file.text(), "[A]\nK=3\nN=2\n; tail\n\n[B]\nM=2\n");
    EXPECT_EQ(file.getInt("A", "N", 0), 2);
    EXPECT_EQ(file.getInt("B", "M", 0), 2);
}

// Writing a value equal to the stored one changes no text, so flush leaves the storage alone. A
// file that never existed and was never edited is not created.
TEST(ProfileFileFlush, WritesNothingWhenNothingChanged) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n";
    ProfileFile file(kPath, storage);
    file.writeString("A", "K", "1");
    EXPECT_TRUE(file.flush(nullptr));
    EXPECT_EQ(storage.replaces, 0);

    ProfileFile missing("/cfg/other.ini", storage);
    EXPECT_TRUE(missing.flush(nullptr));
    EXPECT_EQ(storage.replaces, 0);
    EXPECT_EQ(storage.files.count("/cfg/other.ini"), 0u);
}

// After a successful flush the changes count as written, so a second flush does nothing and
// replaces stays at 1.
TEST(ProfileFileFlush, WritesChangesOnce) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n";
    ProfileFile file(kPath, storage);
    file.writeString("A", "K", "2");
    EXPECT_TRUE(file.flush(nullptr));
    EXPECT_TRUE(file.flush(nullptr));
    EXPECT_EQ(storage.replaces, 1);
    EXPECT_EQ(storage.files[kPath], "[A]\nK=2\n");
}

// A missing file is not a read error: it reports no error and does not exist, and the first flush
// creates it holding the new section.
TEST(ProfileFileFlush, CreatesMissingFile) {
    test::MemoryProfileStorage storage;
    ProfileFile file(kPath, storage);
    EXPECT_FALSE(file.exists());
    EXPECT_TRUE(file.readError().empty());
    file.writeString("Misc", "ShowFontWarning", "1");
    EXPECT_TRUE(file.flush(nullptr));
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(storage.files[kPath], "[Misc]\nShowFontWarning=1\n");
}

// The first replace fails with the storage's message and leaves the old text in place. The edit
// stays pending, so the next flush writes it.
TEST(ProfileFileFlush, FailureIsReportedAndChangesStayPending) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n";
    storage.failNextReplace = true;
    ProfileFile file(kPath, storage);
    file.writeString("A", "K", "2");
    std::string error;
    EXPECT_FALSE(file.flush(&error));
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(storage.files[kPath], "[A]\nK=1\n");

    EXPECT_TRUE(file.flush(&error));
    EXPECT_EQ(storage.files[kPath], "[A]\nK=2\n");
}

// When reading fails, lookups treat the file as absent and edits still apply in memory. Flush,
// however, refuses and reports the read error, so the unread text is never replaced.
TEST(ProfileFileFlush, NeverOverwritesFileThatCouldNotBeRead) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n";
    storage.readError = "permission denied";
    ProfileFile file(kPath, storage);
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.readError(), "permission denied");
    EXPECT_EQ(file.getInt("A", "K", 7), 7);

    file.writeString("A", "K", "2");
    EXPECT_EQ(file.getInt("A", "K", 7), 2);
    std::string error;
    EXPECT_FALSE(file.flush(&error));
    EXPECT_NE(error.find("permission denied"), std::string::npos) << error;
    EXPECT_EQ(storage.replaces, 0);
    EXPECT_EQ(storage.files[kPath], "[A]\nK=1\n");
}

// Construction reads nothing; the first lookup reads once and later calls use that copy, so the
// change made to storage afterwards is not seen.
TEST(ProfileFileRead, ReadsStorageOnceAndOnlyWhenUsed) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[A]\nK=1\n";
    ProfileFile file(kPath, storage);
    EXPECT_EQ(storage.reads, 0);
    file.getInt("A", "K", 0);
    storage.files[kPath] = "[A]\nK=5\n";
    EXPECT_EQ(file.getInt("A", "K", 0), 1);
    file.getString("A", "L", "", 9);
    file.exists();
    EXPECT_EQ(storage.reads, 1);
}

// A fixed-seed linear congruential generator yields 65536 repeatable bytes of junk. No key is
// found in them, they stay unchanged at the start of the text, and a new section appended after
// them can be found both before and after flush.
TEST(ProfileFileRobustness, BinaryJunkIsKeptAndDoesNotHideNewKeys) {
    std::string junk;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1103515245u + 12345u;
        junk += static_cast<char>(seed >> 24);
    }
    test::MemoryProfileStorage storage;
    storage.files[kPath] = junk;
    ProfileFile file(kPath, storage);
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.getInt("Misc", "ShowFontWarning", 1), 1);
    file.writeString("CorvenaTest", "Key", "value");
    EXPECT_EQ(file.getString("CorvenaTest", "Key", "", 255), "value");
    std::string text = file.text();
    EXPECT_EQ(text.substr(0, junk.size()), junk);

    ASSERT_TRUE(file.flush(nullptr));
    ProfileFile reread(kPath, storage);
    EXPECT_EQ(reread.getString("CorvenaTest", "Key", "", 255), "value");
}

// A NUL inside a header or key name prevents a match, so both lookups give 9. Writing T/K
// therefore adds a new key, which is then found.
TEST(ProfileFileRobustness, NulBytesInNamesDoNotMatch) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[S\0]\nK=1\n[T]\nK\0=2\n\0\0\0\n"s;
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getInt("S", "K", 9), 9);
    EXPECT_EQ(file.getInt("T", "K", 9), 9);
    file.writeString("T", "K", "3");
    EXPECT_EQ(file.getInt("T", "K", 9), 3);
}

// A one-megabyte value is cut to 254 characters for a capacity of 255, and the key after it is
// still found. M is inserted after L=2, ahead of the trailing line that holds no key.
TEST(ProfileFileRobustness, MegabyteLines) {
    const std::string big(1 << 20, 'x');
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[S]\nK=" + big + "\nL=2\n" + big;
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getString("S", "K", "", 255), std::string(254, 'x'));
    EXPECT_EQ(file.getInt("S", "L", 0), 2);
    file.writeString("S", "M", "3");
    EXPECT_EQ(file.text(), "[S]\nK=" + big + "\nL=2\nM=3\n" + big);
}

// Values are taken modulo 30000 to stay below the 32767 clamp, so Key99999 holds 99999 % 30000 =
// 9999. The appended key must land after the last key of Big, just before [Misc], and Key5 must be
// replaced in place, still followed by Key6.
TEST(ProfileFileRobustness, HundredThousandKeys) {
    std::string text = "[Big]\n";
    for (int i = 0; i < 100000; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i % 30000) + "\n";
    }
    text += "[Misc]\nShowFontWarning=0\n";
    test::MemoryProfileStorage storage;
    storage.files[kPath] = text;
    ProfileFile file(kPath, storage);

    EXPECT_EQ(file.getInt("Misc", "ShowFontWarning", 1), 0);
    EXPECT_EQ(file.getInt("big", "KEY0", -1), 0);
    EXPECT_EQ(file.getInt("Big", "Key12345", -1), 12345);
    EXPECT_EQ(file.getInt("Big", "Key99999", -1), 99999 % 30000);
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(file.getInt("Big", "Missing" + std::to_string(i), -1), -1);
    }
    file.writeString("Big", "Added", "1");
    file.writeString("Big", "Key5", "7");
    EXPECT_EQ(file.getInt("Big", "Added", -1), 1);
    EXPECT_EQ(file.getInt("Big", "Key5", -1), 7);
    std::string written = file.text();
    EXPECT_NE(written.find("Key99999=9999\nAdded=1\n[Misc]\n"), std::string::npos);
    EXPECT_NE(written.find("\nKey5=7\nKey6=6\n"), std::string::npos);
}

// Only the first of 100000 sections with the same name is used, so its K gives 0. L is inserted
// after K=0, and the text grows by exactly the four bytes of "L=1\n". The 17-byte prefix covers
// the first section, the blank line and the second header.
TEST(ProfileFileRobustness, HundredThousandSectionsOfOneName) {
    std::string text;
    for (int i = 0; i < 100000; ++i) {
        text += "[S]\nK=" + std::to_string(i) + "\n\n";
    }
    test::MemoryProfileStorage storage;
    storage.files[kPath] = text;
    ProfileFile file(kPath, storage);
    EXPECT_EQ(file.getInt("S", "K", -1), 0);
    file.writeString("S", "L", "1");
    EXPECT_EQ(file.text().substr(0, 17), "[S]\nK=0\nL=1\n\n[S]\n");
    EXPECT_EQ(file.text().size(), text.size() + 4);
}

}  // namespace
}  // namespace corvena
