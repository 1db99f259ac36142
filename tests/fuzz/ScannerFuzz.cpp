// Runs the scanner of a random language over random lines from a random
// state and checks what every scanner promises: each position 0..n-1 marked
// Normal or Comment with the width of its character in that role's table,
// nothing written at or past n, and a depth that never goes below 0. Lines
// are read as Windows-1252 or as UTF-8; in UTF-8 no scanner gives the bytes
// of one character different tags (comment delimiters are ASCII), unless
// the user's own identifiers are no UTF-8.

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/comments/CommentScanner.h"
#include "core/engine/ExpandTabs.h"
#include "fuzz/FuzzCheck.h"

namespace corvena::fuzz {
namespace {

constexpr std::array<LanguageId, 15> kLanguages = {
    LanguageId::Unknown,     LanguageId::Assembler,    LanguageId::Basic,   LanguageId::C,
    LanguageId::Cpp,         LanguageId::Pascal,       LanguageId::PovRay,  LanguageId::Generic,
    LanguageId::UserDefined, LanguageId::CHeader,      LanguageId::Clipper, LanguageId::Cobol,
    LanguageId::Fortran,     LanguageId::PascalHeader, LanguageId::Lisp,
};

// Room beyond the longest line, filled with values no scanner writes.
constexpr std::size_t kSpare = 64;
constexpr auto kTagSentinel = static_cast<FontRole>(0xA5);
constexpr std::int16_t kWidthSentinel = -12345;

/// Two tables that share no value, so a width tells which table it came from.
struct WidthTables {
    CharWidthTable normal{};
    CharWidthTable comment{};
    WidthTables() {
        for (int c = 0; c < 256; ++c) {
            normal[c] = static_cast<std::int16_t>(1000 + c);
            comment[c] = static_cast<std::int16_t>(2000 + c);
        }
    }
};

LanguageId chooseLanguage(FuzzedDataProvider& input) {
    if (input.ConsumeIntegralInRange(0, 7) == 0) {
        // Any 16-bit value: those without a scanner of their own scan as Generic.
        return static_cast<LanguageId>(input.ConsumeIntegral<std::int16_t>());
    }
    return kLanguages[input.ConsumeIntegralInRange<std::size_t>(0, kLanguages.size() - 1)];
}

bool knownLanguage(LanguageId id) {
    for (LanguageId known : kLanguages) {
        if (known == id && id != LanguageId::Unknown) {
            return true;
        }
    }
    return false;
}

void scanAndCheck(CommentScanner scanner, LanguageId language, const std::string& line,
                  ScanState& state, const ScanContext& context, const WidthTables& widths,
                  TextEncoding encoding, bool identifiersAreUtf8) {
    const std::size_t n = line.size();
    // The job hands the scanner a NUL-terminated line; nothing beyond it is readable.
    auto text = std::make_unique<char[]>(n + 1);
    std::copy(line.begin(), line.end(), text.get());
    text[n] = '\0';
    std::vector<FontRole> tags(n + kSpare, kTagSentinel);
    std::vector<std::int16_t> lineWidths(n + kSpare, kWidthSentinel);

    LineMarker marker(std::string_view(text.get(), n), tags.data(), lineWidths.data(),
                      widths.normal, widths.comment, encoding);
    const ScanState before = state;
    scanner(marker, state, context);

    for (std::size_t pos = 0; pos < n; ++pos) {
        const auto c = static_cast<unsigned char>(line[pos]);
        FUZZ_REQUIRE(tags[pos] == FontRole::Normal || tags[pos] == FontRole::Comment);
        FUZZ_REQUIRE(lineWidths[pos] ==
                     (tags[pos] == FontRole::Normal ? widths.normal[c] : widths.comment[c]));
    }
    for (std::size_t pos = n; pos < tags.size(); ++pos) {
        FUZZ_REQUIRE(tags[pos] == kTagSentinel);
        FUZZ_REQUIRE(lineWidths[pos] == kWidthSentinel);
    }
    FUZZ_REQUIRE(std::string_view(text.get(), n) == line);
    FUZZ_REQUIRE(state.depth >= 0);

    const bool userDefined = scannerFor(language) == scannerFor(LanguageId::UserDefined);
    if (encoding == TextEncoding::Utf8 && (!userDefined || identifiersAreUtf8)) {
        for (std::size_t pos = 0; pos < n;) {
            const Utf8Character character = nextUtf8Character(std::string_view(line).substr(pos));
            for (std::size_t k = 1; k < character.length; ++k) {
                FUZZ_REQUIRE(tags[pos + k] == tags[pos]);
            }
            pos += character.length;
        }
    }

    switch (language) {
        case LanguageId::Basic:
        case LanguageId::Fortran:
        case LanguageId::Lisp:
            FUZZ_REQUIRE(state.depth == 0);
            break;
        case LanguageId::Cobol:
            FUZZ_REQUIRE(state.depth == 0 || state.depth == 1);
            break;
        default:
            if (language == LanguageId::Generic || !knownLanguage(language)) {
                // No comments at all, and the state passes through untouched.
                FUZZ_REQUIRE(state == before);
                for (std::size_t pos = 0; pos < n; ++pos) {
                    FUZZ_REQUIRE(tags[pos] == FontRole::Normal);
                }
            }
            break;
    }
}

}  // namespace
}  // namespace corvena::fuzz

// The input: the language, the state, the user's identifiers and flags from
// its last bytes; the lines from its first bytes, each ended by a backslash
// and one more character.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvena;
    using namespace corvena::fuzz;
    static const WidthTables widths;
    FuzzedDataProvider input(data, size);

    const LanguageId language = chooseLanguage(input);
    ScanState state;
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            state.depth = input.ConsumeIntegralInRange<std::int16_t>(0, INT16_MAX);
            break;
        case 1:
            // A depth that one more opener would take past the 16-bit range.
            state.depth = input.ConsumeIntegralInRange<std::int16_t>(INT16_MAX - 2, INT16_MAX);
            break;
        default:
            state.depth = input.ConsumeIntegralInRange<std::int16_t>(0, 3);
            break;
    }
    const TextEncoding encoding =
        input.ConsumeBool() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    // In UTF-8 a delimiter is a code point, or 0xDC00 plus an invalid byte.
    state.delimiter = encoding == TextEncoding::Utf8
                          ? input.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF)
                          : input.ConsumeIntegral<unsigned char>();

    const std::string single = input.ConsumeRandomLengthString(8);
    const std::string start = input.ConsumeRandomLengthString(8);
    const std::string end = input.ConsumeRandomLengthString(8);
    ScanContext context;
    context.user =
        UserDefinedComments{single, start, end, input.ConsumeBool(), input.ConsumeBool()};

    const bool identifiersAreUtf8 = isValidUtf8(single) && isValidUtf8(start) && isValidUtf8(end);

    const CommentScanner scanner = scannerFor(language);
    // Several lines share one state, as the lines of a source do.
    for (int i = 0; i < 8 && input.remaining_bytes() > 0; ++i) {
        const std::string line = input.ConsumeRandomLengthString(kExpandedLineCapacity);
        scanAndCheck(scanner, language, line, state, context, widths, encoding, identifiersAreUtf8);
    }
    return 0;
}
