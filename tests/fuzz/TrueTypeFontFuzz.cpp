// Reads random font files and subsets them: bad tables are refused without
// a crash, and whatever is read gives a subset that is a sound font file of
// its own: directory and checksums right, readable again with the same
// glyphs and advances, each kept glyph's bytes unchanged, and a subset of the
// subset changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "devices/pdf/TrueTypeFont.h"
#include "devices/pdf/TrueTypeFontTables.h"
#include "fuzz/FuzzCheck.h"

namespace corvena::fuzz {
namespace {

using test::bigEndian;
using test::FontTables;

std::uint32_t fileChecksum(const std::string& file) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 4 <= file.size(); i += 4) {
        sum += bigEndian(file, i, 4);
    }
    return sum;
}

/// A glyph's bytes by a long or short loca; empty when the loca is broken.
std::string_view glyphOf(const FontTables& tables, std::size_t glyph) {
    // A font whose glyphs are all empty may have no glyf at all.
    static const std::string none;
    auto table = [&](std::string_view tag) -> const std::string& {
        const auto found = tables.find(tag);
        return found == tables.end() ? none : found->second;
    };
    const std::string& head = table("head");
    const std::string& loca = table("loca");
    const std::string& glyf = table("glyf");
    const bool isLong = bigEndian(head, 50, 2) == 1;
    const std::size_t size = isLong ? 4 : 2;
    const std::size_t start = bigEndian(loca, size * glyph, size) * (isLong ? 1 : 2);
    const std::size_t end = bigEndian(loca, size * (glyph + 1), size) * (isLong ? 1 : 2);
    FUZZ_REQUIRE(start <= end && end <= glyf.size());
    return std::string_view(glyf).substr(start, end - start);
}

}  // namespace
}  // namespace corvena::fuzz

// The input: a font file, then from its last bytes up to 32 glyphs to keep.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvena;
    using namespace corvena::fuzz;
    FuzzedDataProvider input(data, size);
    std::vector<std::uint16_t> wanted(input.ConsumeIntegralInRange<std::size_t>(0, 32));
    for (std::uint16_t& glyph : wanted) {
        glyph = input.ConsumeIntegral<std::uint16_t>();
    }
    const std::string file = input.ConsumeRemainingBytesAsString();
    const std::optional<FontTables> tables = test::readFontTables(file);
    if (!tables) {
        return 0;
    }
    const std::optional<TrueTypeFont> font = TrueTypeFont::read(test::tableReader(*tables));
    if (!font) {
        return 0;
    }
    FUZZ_REQUIRE(font->glyphCount() > 0);
    FUZZ_REQUIRE(font->unitsPerEm() > 0);

    const std::string subset = font->subset(wanted);
    FUZZ_REQUIRE(subset.size() % 4 == 0);
    FUZZ_REQUIRE(fileChecksum(subset) == 0xB1B0AFBA);
    const std::optional<FontTables> subsetTables = test::readFontTables(subset);
    FUZZ_REQUIRE(subsetTables);
    const std::optional<TrueTypeFont> reread = TrueTypeFont::read(test::tableReader(*subsetTables));
    FUZZ_REQUIRE(reread);
    // Glyph numbers stay; the subset ends after the highest glyph kept.
    FUZZ_REQUIRE(reread->glyphCount() <= font->glyphCount());
    FUZZ_REQUIRE(reread->unitsPerEm() == font->unitsPerEm());
    for (int glyph = 0; glyph < reread->glyphCount(); ++glyph) {
        const auto g = static_cast<std::uint16_t>(glyph);
        FUZZ_REQUIRE(reread->advance(g) == font->advance(g));
    }

    wanted.push_back(0);
    for (std::uint16_t glyph : wanted) {
        if (glyph < font->glyphCount()) {
            FUZZ_REQUIRE(glyph < reread->glyphCount());
            const std::string_view before = glyphOf(*tables, glyph);
            const std::string_view after = glyphOf(*subsetTables, glyph);
            FUZZ_REQUIRE(after.substr(0, before.size()) == before);
            FUZZ_REQUIRE(after.size() == (before.size() + 3) / 4 * 4);
        }
    }
    FUZZ_REQUIRE(reread->subset(wanted) == subset);
    return 0;
}
