/*
 * Checks the text helpers from TextEncoding.h and the column widths from CharacterCells.h. The
 * tests cover mapping Windows-1252 bytes to code points, decoding one UTF-8 sequence and
 * re-encoding it, and validating UTF-8 both whole and fed in pieces. They also cover counting and
 * cutting by characters, replacing controls and invalid bytes for terminal output, escaping for
 * JSON, parsing the encoding setting, and choosing an encoding for file names. Most cases run as
 * parameter tables, so adding a case means adding one row.
 */
#include "core/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/CharacterCells.h"

namespace corvena {
namespace {

TEST(Windows1252, BytesMapToTheirCharacters) {
    EXPECT_EQ(windows1252ToUnicode('A'), U'A');
    EXPECT_EQ(windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(windows1252ToUnicode(0x92), U'\u2019');
    EXPECT_EQ(windows1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(windows1252ToUnicode(0xE9), U'\u00E9');
    // Unassigned bytes keep their C1 value.
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        // Each of these bytes comes back as the code point with the same number.
        EXPECT_EQ(windows1252ToUnicode(byte), char32_t(byte));
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::size_t length;  ///< 0: not a valid sequence
    char32_t code;
};

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, ReadsOneSequence) {
    const Utf8Case& row = GetParam();
    // Set to a value no row expects so the next check can tell that a failed decode left the
    // output untouched.
    char32_t code = 0xDEAD;
    EXPECT_EQ(decodeUtf8(row.bytes, code), row.length);
    EXPECT_EQ(code, row.length == 0 ? char32_t{0xDEAD} : row.code);
    if (row.length != 0) {
        std::string again;
        appendUtf8(again, row.code);
        // The round trip compares only the decoded prefix because some rows carry extra bytes, for
        // example "\xC3\xA9x" decodes 2 bytes and the trailing x is left out.
        EXPECT_EQ(again, row.bytes.substr(0, row.length));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(Utf8Case{"Ascii", "A", 1, U'A'}, Utf8Case{"Nul", std::string(1, '\0'), 1, 0},
                    Utf8Case{"TwoBytes", "\xC3\xA9x", 2, U'\u00E9'},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC", 3, U'\u20AC'},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
                    Utf8Case{"Empty", "", 0, 0}, Utf8Case{"LoneContinuation", "\x80", 0, 0},
                    Utf8Case{"CutShort", "\xE2\x82", 0, 0}, Utf8Case{"Overlong", "\xC0\xAF", 0, 0},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", 0, 0},
                    Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", 0, 0},
                    Utf8Case{"BadLead", "\xF8\x88\x80\x80\x80", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalText, ControlsAndInvalidBytesBecomeReplacementCharacters) {
    std::string out;
    appendWindows1252ForTerminal(out, "a\x1b[1m\x80\x81");
    // Traced: 'a' stays, ESC becomes U+FFFD, "[1m" stays, 0x80 becomes the euro sign's three UTF-8
    // bytes, and the unassigned 0x81 becomes U+FFFD.
    EXPECT_EQ(out, "a\xEF\xBF\xBD[1m\xE2\x82\xAC\xEF\xBF\xBD");
    out.clear();
    appendFileNameForTerminal(out, "caf\xC3\xA9\x1b\xFF");
    // Names are read as UTF-8 here: the two-byte letter passes through, while ESC and the invalid
    // 0xFF each become one U+FFFD.
    EXPECT_EQ(out, "caf\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JsonText, BytesAndNamesAreEscaped) {
    std::string out;
    appendJsonBytes(out, "\"\\\n\x01\xE9");
    EXPECT_EQ(out, "\"\\\"\\\\\\n\\u0001\xC3\xA9\"");
    out.clear();
    appendJsonUtf8(out, "caf\xC3\xA9\xFF");
    // Valid UTF-8 passes through; the invalid byte 0xFF is written as U+00FF, that is C3 BF.
    EXPECT_EQ(out, "\"caf\xC3\xA9\xC3\xBF\"");
}

TEST(EncodingSetting, NamesInAnyCase) {
    EXPECT_EQ(parseEncodingSetting("auto"), EncodingSetting::Auto);
    EXPECT_EQ(parseEncodingSetting("UTF-8"), EncodingSetting::Utf8);
    EXPECT_EQ(parseEncodingSetting("utf8"), EncodingSetting::Utf8);
    EXPECT_EQ(parseEncodingSetting("Windows-1252"), EncodingSetting::Windows1252);
    EXPECT_EQ(parseEncodingSetting("cp1252"), EncodingSetting::Windows1252);
    // Empty text and names outside the accepted spellings give no setting rather than a default.
    EXPECT_EQ(parseEncodingSetting(""), std::nullopt);
    EXPECT_EQ(parseEncodingSetting("latin1"), std::nullopt);
    EXPECT_EQ(parseEncodingSetting("utf-16"), std::nullopt);
}

struct ValidatorCase {
    const char* name;
    std::vector<std::string> pieces;
    bool valid;
    bool nonAscii;
};

class Utf8ValidatorTest : public testing::TestWithParam<ValidatorCase> {};

TEST_P(Utf8ValidatorTest, ChecksTheWholeOfThePieces) {
    const ValidatorCase& row = GetParam();
    Utf8Validator validator;
    std::string whole;
    for (const std::string& piece : row.pieces) {
        // Feeding each piece separately makes the validator carry an unfinished sequence from one
        // call to the next; the joined text is then checked in one go, and both answers must
        // agree.
        validator.feed(piece);
        whole += piece;
    }
    EXPECT_EQ(validator.valid(), row.valid);
    // sawNonAscii turns true on any byte of 0x80 or above, even when that byte makes the text
    // invalid, as in "a\x80".
    EXPECT_EQ(validator.sawNonAscii(), row.nonAscii);
    EXPECT_EQ(isValidUtf8(whole), row.valid);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Utf8ValidatorTest,
    testing::Values(
        ValidatorCase{"Empty", {}, true, false},
        ValidatorCase{"Ascii", {"int x;\n", "y"}, true, false},
        ValidatorCase{"LettersOfSeveralScripts",
                      {"caf\xC3\xA9 \xCE\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
                      true,
                      true},
        ValidatorCase{"SequenceAcrossPieces",
                      {"ab\xF0\x9F", "\x98",
                       "\x80"
                       "cd"},
                      true,
                      true},
        ValidatorCase{"LongAsciiThenLetter", {std::string(1000, 'a') + "\xC3", "\xA9"}, true, true},
        ValidatorCase{"CutByTheEnd", {"ab\xE6\x97"}, false, true},
        ValidatorCase{"Overlong", {"\xC0\xAF"}, false, true},
        ValidatorCase{"OverlongThreeBytes", {"\xE0\x80\xAF"}, false, true},
        ValidatorCase{"Surrogate", {"\xED\xA0", "\x80"}, false, true},
        ValidatorCase{"PastUnicode", {"\xF4\x90\x80\x80"}, false, true},
        ValidatorCase{"LastCodePoint", {"\xF4\x8F\xBF\xBF"}, true, true},
        ValidatorCase{"StrayContinuation", {"a\x80"}, false, true},
        ValidatorCase{"WindowsLetter", {"caf\xE9"}, false, true},
        ValidatorCase{"InvalidLaterPiece", {"\xC3\xA9", "\xFF"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Characters, InvalidBytesCountAsOneEach) {
    // Sequences of 1, 2, 3 and 4 bytes count as 4 characters; in the second line FF, E6, 97 and x
    // each count once, because the cut sequence E6 97 is not a character.
    EXPECT_EQ(utf8CharacterCount("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"), 4u);
    EXPECT_EQ(utf8CharacterCount("\xFF\xE6\x97x"), 4u);
    std::size_t counted = 0;
    // Three characters "a", "b" and the two-byte letter end at byte 4; counted reports how many
    // characters the prefix holds.
    EXPECT_EQ(utf8PrefixLength("ab\xC3\xA9" + std::string(20, 'x'), 3, &counted), 4u);
    EXPECT_EQ(counted, 3u);
    EXPECT_EQ(utf8PrefixLength(std::string(20, 'x') + "\xC3\xA9", 21, &counted), 22u);
    EXPECT_EQ(counted, 21u);
    // Asking for more characters than the text has stops at its end: 2 bytes, 1 character.
    EXPECT_EQ(utf8PrefixLength("\xC3\xA9", 5, &counted), 2u);
    EXPECT_EQ(counted, 1u);
    const Utf8Character invalid = nextUtf8Character("\xE6\x97x");
    EXPECT_EQ(invalid.code, kReplacementCharacter);
    // A length of 1 lets a caller step past a bad lead byte one byte at a time.
    EXPECT_EQ(invalid.length, 1u);
    EXPECT_FALSE(invalid.valid);
}

TEST(Utf8Characters, UnfinishedTailIsTheStartOfACutSequence) {
    EXPECT_EQ(unfinishedUtf8Tail("abc"), 0u);
    EXPECT_EQ(unfinishedUtf8Tail("ab\xC3"), 1u);
    EXPECT_EQ(unfinishedUtf8Tail("ab\xC3\xA9"), 0u);
    EXPECT_EQ(unfinishedUtf8Tail("a\xF0\x9F\x98"), 3u);
    EXPECT_EQ(unfinishedUtf8Tail("a\xF0\x9F\x98\x80"), 0u);
    EXPECT_EQ(unfinishedUtf8Tail("a\xE6\x97"), 2u);
    // Continuation bytes with no lead byte before them are not an unfinished sequence, so nothing
    // is held back.
    EXPECT_EQ(unfinishedUtf8Tail("\x80\x80\x80"), 0u);
}

TEST(Names, AreCutByCharactersWhenTheyAreUtf8) {
    // Pure ASCII counts as valid UTF-8; any invalid byte makes the whole name Windows-1252.
    EXPECT_EQ(encodingOfName("caf\xC3\xA9.c"), TextEncoding::Utf8);
    EXPECT_EQ(encodingOfName("caf\xE9.c"), TextEncoding::Windows1252);
    EXPECT_EQ(encodingOfName("plain.c"), TextEncoding::Utf8);
    EXPECT_EQ(leadingCharactersOfName("\xE6\x97\xA5\xE6\x9C\xAC.c", 2), "\xE6\x97\xA5\xE6\x9C\xAC");
    // Read as Windows-1252, each byte is one character, so 2 characters keep 2 bytes.
    EXPECT_EQ(leadingCharactersOfName("\xE9\xE9\xE9", 2), "\xE9\xE9");
    EXPECT_EQ(leadingCharactersOfName("ab", 31), "ab");
}

TEST(JsonText, Utf8TextIsWrittenAsItsCharacters) {
    std::string out;
    appendJsonText(out, "\xC3\xA9\x01\xFF\\", TextEncoding::Utf8);
    // In UTF-8 mode the invalid 0xFF becomes U+FFFD, whereas the Windows-1252 mode below reads the
    // same two bytes C3 A9 as two letters and writes each in UTF-8.
    EXPECT_EQ(out, "\"\xC3\xA9\\u0001\xEF\xBF\xBD\\\\\"");
    out.clear();
    appendJsonText(out, "\xC3\xA9", TextEncoding::Windows1252);
    EXPECT_EQ(out, "\"\xC3\x83\xC2\xA9\"");
}

TEST(TerminalText, Utf8ControlsAndInvalidBytesBecomeReplacementCharacters) {
    std::string out;
    appendUtf8ForTerminal(out, "\xE6\x97\xA5\x1b[1m\xC2\x9B\xFF\x7F");
    // The two-byte C1 control C2 9B, the invalid 0xFF and DEL 0x7F are each replaced by one
    // U+FFFD, the same as ESC.
    EXPECT_EQ(out, "\xE6\x97\xA5\xEF\xBF\xBD[1m\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct CellsCase {
    char32_t code;
    int cells;
};

TEST(CharacterCells, WideCharactersTakeTwoAndMarksNone) {
    const CellsCase rows[] = {
        {U'a', 1},          {U'\t', 1},         {U'\u00E9', 1}, {U'\u0416', 1},
        {U'\u05E9', 1},     {U'\u0301', 0},     {U'\u20D7', 0}, {U'\u200B', 0},
        {U'\u3042', 2},     {U'\u65E5', 2},     {U'\uAC00', 2}, {U'\uFF21', 2},
        {U'\U0001F600', 2}, {U'\U00020000', 2}, {U'\uE000', 1}, {U'\U0010FFFD', 1},
    };
    for (const CellsCase& row : rows) {
        // Each row pairs a code point with its expected columns: 0 for marks that combine or take
        // no space, 2 for wide characters, and 1 for the rest, including tab and private-use
        // points; a failure prints the code point as a number.
        EXPECT_EQ(characterCells(row.code), row.cells) << static_cast<unsigned>(row.code);
    }
}

}  // namespace
}  // namespace corvena
