/*
 * Pins how a language is chosen for a source. For a file it comes from the text after the first
 * dot of its display name, tried first against the user's extension or '?' pattern and then
 * against the built-in extensions. For clipboard text it comes from the dialog button alone. The
 * file also checks that each dialog button number maps to one language and each language to its
 * label.
 */
#include "core/comments/LanguageSelection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string_view>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

// One call to languageForSource: whether the text is from the clipboard, the name shown for it,
// the dialog button, the custom-use setting, the user's extension text, and the language expected
// back.
struct SourceCase {
    const char* name;
    bool isClipboard;
    std::string_view displayName;
    int button;
    std::int16_t customUse;
    std::string_view customExtension;
    LanguageId expected;
};

// Lets the test runner print a case by its name instead of dumping its bytes.
void PrintTo(const SourceCase& sourceCase, std::ostream* os) {
    *os << sourceCase.name;
}

class LanguageForSourceTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(LanguageForSourceTest, ChoosesLanguage) {
    const SourceCase& c = GetParam();
    EXPECT_EQ(
        languageForSource(c.isClipboard, c.displayName, c.button, c.customUse, c.customExtension),
        c.expected);
}

using L = LanguageId;

INSTANTIATE_TEST_SUITE_P(
    Files, LanguageForSourceTest,
    ::testing::Values(
        // Built-in extensions, any case.
        SourceCase{"asm", false, "BOOT.ASM", 0, 0, ".XXX", L::Assembler},
        SourceCase{"bas", false, "GAME.BAS", 0, 0, ".XXX", L::Basic},
        SourceCase{"upper c", false, "PROG.C", 0, 0, ".XXX", L::C},
        SourceCase{"lower c", false, "PROG.c", 0, 0, ".XXX", L::C},
        SourceCase{"header", false, "prog.h", 0, 0, ".XXX", L::CHeader},
        SourceCase{"cpp mixed case", false, "Main.Cpp", 0, 0, ".XXX", L::Cpp},
        SourceCase{"pas", false, "UNIT.PAS", 0, 0, ".XXX", L::Pascal},
        SourceCase{"pov", false, "scene.pov", 0, 0, ".XXX", L::PovRay},
        SourceCase{"prg", false, "APP.PRG", 0, 0, ".XXX", L::Clipper},
        SourceCase{"cbl", false, "PAY.CBL", 0, 0, ".XXX", L::Cobol},
        SourceCase{"for", false, "CALC.FOR", 0, 0, ".XXX", L::Fortran},
        SourceCase{"inc", false, "DEFS.INC", 0, 0, ".XXX", L::PascalHeader},
        SourceCase{"lsp", false, "init.lsp", 0, 0, ".XXX", L::Lisp},
        SourceCase{"unknown extension", false, "NOTES.TXT", 0, 0, ".XXX", L::Unknown},
        SourceCase{"extension from the first dot", false, "DATA.TAR.C", 0, 0, ".XXX", L::Unknown},
        SourceCase{"button ignored for files", false, "README.TXT", 152, 0, ".XXX", L::Unknown},
        // Names without an extension.
        SourceCase{"no extension custom off", false, "MAKEFILE", 0, 0, ".???", L::Unknown},
        SourceCase{"no extension any pattern", false, "MAKEFILE", 0, 1, ".???", L::UserDefined},
        SourceCase{"no extension two marks", false, "MAKEFILE", 0, 1, ".??", L::UserDefined},
        SourceCase{"no extension one mark", false, "MAKEFILE", 0, 1, ".?", L::UserDefined},
        SourceCase{"no extension dot", false, "MAKEFILE", 0, 1, ".", L::UserDefined},
        SourceCase{"no extension other pattern", false, "MAKEFILE", 0, 1, ".X?", L::Unknown},
        SourceCase{"no extension custom use two", false, "MAKEFILE", 0, 2, ".", L::UserDefined},
        SourceCase{"no extension custom use negative", false, "MAKEFILE", 0, -1, ".??",
                   L::UserDefined},
        SourceCase{"trailing dot is no extension", false, "NAME.", 0, 1, ".", L::UserDefined},
        SourceCase{"trailing dot custom off", false, "NAME.", 0, 0, ".", L::Unknown},
        SourceCase{"lone dot", false, ".", 0, 1, ".???", L::UserDefined},
        SourceCase{"dot pattern leaves extensions alone", false, "NOTES.TXT", 0, 1, ".",
                   L::Unknown},
        // The user's extension comes first.
        SourceCase{"custom c overrides built-in", false, "PROG.c", 0, 1, ".C", L::UserDefined},
        SourceCase{"custom c needs custom use one", false, "PROG.C", 0, 2, ".C", L::C},
        SourceCase{"custom c off", false, "PROG.C", 0, 0, ".C", L::C},
        SourceCase{"custom equal ignoring case", false, "a.xxx", 0, 1, ".XXX", L::UserDefined},
        SourceCase{"custom whole dotted extension", false, "DATA.TAR.C", 0, 1, ".TAR.C",
                   L::UserDefined},
        SourceCase{"pattern across two dots", false, "data.tar.c", 0, 1, ".???.?", L::UserDefined},
        // Patterns.
        SourceCase{"pattern C? on C", false, "A.C", 0, 1, ".C?", L::UserDefined},
        SourceCase{"pattern C? on CC", false, "A.cc", 0, 1, ".C?", L::UserDefined},
        SourceCase{"pattern C? on CH", false, "A.CH", 0, 1, ".C?", L::UserDefined},
        SourceCase{"pattern C? on CPP too long", false, "A.CPP", 0, 1, ".C?", L::Cpp},
        SourceCase{"pattern C? on H", false, "A.H", 0, 1, ".C?", L::CHeader},
        SourceCase{"pattern C?? on CABS too long", false, "A.CABS", 0, 1, ".C??", L::Unknown},
        SourceCase{"any pattern one char", false, "A.X", 0, 1, ".???", L::UserDefined},
        SourceCase{"any pattern three chars", false, "A.XYZ", 0, 1, ".???", L::UserDefined},
        SourceCase{"any pattern wins over built-in", false, "A.ASM", 0, 1, ".???", L::UserDefined},
        SourceCase{"any pattern too long", false, "A.CPPX", 0, 1, ".???", L::Unknown},
        SourceCase{"pattern needs custom use one", false, "A.XYZ", 0, 2, ".???", L::Unknown},
        SourceCase{"lower-case pattern matches only by equality", false, "A.cx", 0, 1, ".c?",
                   L::Unknown},
        SourceCase{"lower-case pattern leaves built-in", false, "A.c", 0, 1, ".c?", L::C},
        SourceCase{"lower-case pattern equal", false, "A.C?", 0, 1, ".c?", L::UserDefined},
        SourceCase{"only a to z are upper-cased", false, "A.\xe9", 0, 1, ".\xc9?", L::Unknown},
        SourceCase{"other bytes compared exactly", false, "A.\xc9", 0, 1, ".\xc9?", L::UserDefined},
        // Clipboard text.
        SourceCase{"clipboard pascal header", true, "Clipboard", 157, 0, ".XXX", L::PascalHeader},
        SourceCase{"clipboard user defined while off", true, "Clipboard", 162, 0, ".XXX",
                   L::UserDefined},
        SourceCase{"clipboard ignores the name", true, "X.C", 159, 1, ".C", L::Pascal},
        SourceCase{"clipboard unknown button", true, "Clipboard", 164, 1, ".???", L::Unknown}),
    [](const auto& info) { return test::testName(info.param.name); });

// Pairs a dialog button number with the language it selects and the label shown for that language.
struct ButtonCase {
    int button;
    LanguageId language;
    std::string_view label;
};

TEST(LanguageForButton, FollowsTheDialogButtons) {
    const ButtonCase cases[] = {
        {150, L::Assembler, "Assembler"},
        {151, L::Basic, "Basic"},
        {152, L::C, "C"},
        {153, L::Cobol, "Cobol"},
        {154, L::Cpp, "C++"},
        {155, L::Fortran, "Fortran"},
        {156, L::CHeader, "C,C++ Header"},
        {157, L::PascalHeader, "Pascal Header"},
        {158, L::Lisp, "Lisp"},
        {159, L::Pascal, "Pascal"},
        {160, L::PovRay, "POV Ray Tracer"},
        {161, L::Clipper, "Clipper"},
        {162, L::UserDefined, "User Defined"},
        {163, L::Generic, "Generic"},
    };
    // Each button from 150 to 163 is checked against its language, and that language against its
    // label, so the two tables stay in step.
    for (const ButtonCase& c : cases) {
        EXPECT_EQ(languageForButton(c.button), c.language) << c.button;
        EXPECT_EQ(languageLabel(c.language), c.label) << c.button;
    }
}

// Zero, negatives, the numbers just outside 150 to 163 and the unrelated values listed all give
// Unknown.
TEST(LanguageForButton, OtherNumbersAreUnknown) {
    for (int button : {0, -1, 149, 164, 102, 998}) {
        EXPECT_EQ(languageForButton(button), L::Unknown) << button;
    }
}

// Unknown, and ids with no label such as 106 and 0 cast straight to LanguageId, give an empty
// label.
TEST(LanguageLabel, EmptyWithoutLanguage) {
    EXPECT_EQ(languageLabel(L::Unknown), "");
    EXPECT_EQ(languageLabel(static_cast<LanguageId>(106)), "");
    EXPECT_EQ(languageLabel(static_cast<LanguageId>(0)), "");
}

}  // namespace
}  // namespace corvena
