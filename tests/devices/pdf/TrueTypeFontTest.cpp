/*
 * Tests TrueTypeFont's reading of metrics and its subsetting against FreeType, which parses both
 * the Liberation Mono files and every subset independently. Helpers read and edit raw tables: loca
 * offsets in either format, glyf rebuilt around one replaced glyph, and a minimal sfnt file
 * assembled from a table map. The metric tests compare each value with FreeType. The subset tests
 * check that glyph numbers stay the same, that wanted glyphs and their components keep their
 * outlines while all other glyphs become empty, and that the file's directory and checksums are
 * valid. liberation caches each style's bytes and tables in a static map, so tests copy the tables
 * before damaging them for the broken-font rows.
 */
#include "devices/pdf/TrueTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "devices/pdf/TrueTypeFontTables.h"

namespace corvena {
namespace {

using test::bigEndian;
using test::FontTables;
using test::readFontTables;
using test::tableReader;

// Every test reads its fonts from this directory; a missing file ends up as empty tables.
const std::string kFontDir = "/usr/share/fonts/truetype/liberation2/";

// Reads the whole file as bytes; a file that cannot be opened yields an empty string.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- FreeType, the independent judge of what we read and write ----------

struct LibraryDeleter {
    // Deleters let unique_ptr release FreeType's library and face handles.
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using FreeTypeLibrary = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter>;
using FreeTypeFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

// A failed init is only flagged as a test failure; the handle is still returned, possibly null.
FreeTypeLibrary freeType() {
    FT_Library library = nullptr;
    EXPECT_EQ(FT_Init_FreeType(&library), 0);
    return FreeTypeLibrary(library);
}

/// The face of a font file in memory; null when FreeType refuses it. The
/// bytes must outlive the face.
FreeTypeFace faceOf(FT_Library library, const std::string& bytes) {
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           static_cast<FT_Long>(bytes.size()), 0, &face) != 0) {
        return nullptr;
    }
    return FreeTypeFace(face);
}

// A glyph outline copied out of FreeType's glyph slot, so it survives the next load; loaded is
// false when FT_Load_Glyph failed.
struct Outline {
    bool loaded = false;
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> contours;
    FT_Pos advance = 0;
};

// FT_Vector has no equality operator, so points are compared field by field; the four-iterator
// std::equal also fails on differing point counts.
bool operator==(const Outline& a, const Outline& b) {
    auto samePoint = [](const FT_Vector& p, const FT_Vector& q) {
        return p.x == q.x && p.y == q.y;
    };
    return a.loaded == b.loaded &&
           std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                      samePoint) &&
           a.tags == b.tags && a.contours == b.contours && a.advance == b.advance;
}

// Lets gtest print a short summary of an Outline when an expectation fails.
void PrintTo(const Outline& outline, std::ostream* out) {
    *out << (outline.loaded ? "" : "not loaded, ") << outline.points.size() << " points, "
         << outline.contours.size() << " contours, advance " << outline.advance;
    if (!outline.points.empty()) {
        *out << ", first (" << outline.points[0].x << "," << outline.points[0].y << ")";
    }
}

/// A glyph's outline in font units, components resolved.
Outline outlineOf(FT_Face face, unsigned glyph) {
    Outline result;
    // NO_SCALE keeps font units and NO_HINTING keeps the stored points; without NO_RECURSE
    // FreeType merges a composite's components into one outline.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
        return result;
    }
    const FT_Outline& outline = face->glyph->outline;
    result.loaded = true;
    result.points.assign(outline.points, outline.points + outline.n_points);
    result.tags.assign(outline.tags, outline.tags + outline.n_points);
    result.contours.assign(outline.contours, outline.contours + outline.n_contours);
    result.advance = face->glyph->metrics.horiAdvance;
    return result;
}

/// The glyphs a glyph is drawn from, itself included, as FreeType sees them.
void addWithComponents(FT_Face face, unsigned glyph, std::set<unsigned>& glyphs) {
    // Inserting first means a glyph seen before stops the recursion, so components named twice or
    // in a cycle end the walk. NO_RECURSE makes FreeType report subglyphs instead of merging them;
    // a plain glyph or one that fails to load is still recorded.
    if (!glyphs.insert(glyph).second ||
        FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_RECURSE) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_COMPOSITE) {
        return;
    }
    // The indices are collected before recursing because each recursive FT_Load_Glyph replaces
    // face->glyph and with it the subglyph info being read.
    std::vector<unsigned> components;
    for (FT_UInt i = 0; i < face->glyph->num_subglyphs; ++i) {
        FT_Int index = 0;
        FT_UInt flags = 0;
        FT_Int arg1 = 0;
        FT_Int arg2 = 0;
        FT_Matrix transform;
        // ASSERT in a void helper returns only from this call, leaving the glyphs found so far in
        // the set.
        ASSERT_EQ(FT_Get_SubGlyph_Info(face->glyph, i, &index, &flags, &arg1, &arg2, &transform),
                  0);
        components.push_back(static_cast<unsigned>(index));
    }
    for (unsigned component : components) {
        addWithComponents(face, component, glyphs);
    }
}

// --- The font's own tables, to find and to break things in --------------

bool longLoca(const FontTables& tables) {
    // head's indexToLocFormat at byte 50; 1 selects 32-bit loca entries, anything else is read
    // here as the short form.
    return bigEndian(tables.at("head"), 50, 2) == 1;
}

// Short entries hold half the byte offset, so a stored 0x0100 means byte 512; entry glyph + 1 is
// the end of glyph.
std::uint32_t locaOffset(const FontTables& tables, std::size_t glyph) {
    return longLoca(tables) ? bigEndian(tables.at("loca"), 4 * glyph, 4)
                            : bigEndian(tables.at("loca"), 2 * glyph, 2) * 2;
}

// Writes from the last byte backwards, so 0x1234 with size 2 becomes 0x12, 0x34; bits above size
// bytes are dropped.
void setBigEndian(std::string& bytes, std::size_t at, std::size_t size, std::uint32_t value) {
    for (std::size_t i = size; i-- > 0;) {
        bytes[at + i] = static_cast<char>(value & 0xFF);
        value >>= 8;
    }
}

// The short form stores half the offset, so an odd offset loses its low bit.
void setLocaOffset(FontTables& tables, std::size_t glyph, std::uint32_t offset) {
    if (longLoca(tables)) {
        setBigEndian(tables.at("loca"), 4 * glyph, 4, offset);
    } else {
        setBigEndian(tables.at("loca"), 2 * glyph, 2, offset / 2);
    }
}

// A glyph runs from its loca entry to the next one, and equal entries mean an empty glyph. substr
// clamps a length running past glyf but throws when the start lies beyond it.
std::string_view glyphData(const FontTables& tables, std::size_t glyph) {
    const std::uint32_t start = locaOffset(tables, glyph);
    return std::string_view(tables.at("glyf")).substr(start, locaOffset(tables, glyph + 1) - start);
}

// A composite has a negative numberOfContours, that is, the top bit of the first int16 set; data
// shorter than the 10-byte header, including empty glyphs, never counts.
bool isComposite(const FontTables& tables, std::size_t glyph) {
    const std::string_view data = glyphData(tables, glyph);
    return data.size() >= 10 && (bigEndian(data, 0, 2) & 0x8000) != 0;
}

std::size_t glyphCountOf(const FontTables& tables) {
    // numGlyphs, the big-endian uint16 at byte 4 of maxp.
    return bigEndian(tables.at("maxp"), 4, 2);
}

/// Composite glyphs, found by scanning glyf.
std::vector<std::uint16_t> compositeGlyphs(const FontTables& tables) {
    std::vector<std::uint16_t> composites;
    for (std::size_t glyph = 0; glyph < glyphCountOf(tables); ++glyph) {
        if (isComposite(tables, glyph)) {
            composites.push_back(static_cast<std::uint16_t>(glyph));
        }
    }
    return composites;
}

/// The offset in glyf of a composite's first component's glyph number.
std::size_t firstComponentAt(const FontTables& tables, std::uint16_t composite) {
    // After the 10-byte glyph header comes the first record's 2-byte flags, so byte 12 holds its
    // glyph index.
    return locaOffset(tables, composite) + 12;
}

/// A font file of the tables, enough for FreeType (no checksums).
std::string fontFile(const FontTables& tables) {
    // Directory header of 12 bytes plus 16 per table; the search fields stay zero. Tables are laid
    // out in the map's tag order.
    std::string file(12 + 16 * tables.size(), '\0');
    setBigEndian(file, 0, 4, 0x00010000);
    setBigEndian(file, 4, 2, static_cast<std::uint32_t>(tables.size()));
    std::size_t entry = 12;
    for (const auto& [tag, data] : tables) {
        file.replace(entry, 4, tag);
        // Each table starts at the file's current end, which the padding below keeps a multiple of
        // 4.
        setBigEndian(file, entry + 8, 4, static_cast<std::uint32_t>(file.size()));
        setBigEndian(file, entry + 12, 4, static_cast<std::uint32_t>(data.size()));
        file += data;
        // Rounds up to a 4-byte boundary, so a 54-byte table is followed by 2 zero bytes.
        file.resize((file.size() + 3) / 4 * 4, '\0');
        entry += 16;
    }
    return file;
}

/// Puts new bytes in one glyph's place, rewriting glyf and a long loca.
void replaceGlyph(FontTables& tables, std::size_t glyph, std::string_view bytes) {
    // Rebuilds glyf by concatenating every glyph unpadded and writes a long loca of count + 1
    // entries; the long form is needed because the unpadded offsets may be odd.
    const std::size_t count = glyphCountOf(tables);
    std::string glyf;
    std::string loca(4 * (count + 1), '\0');
    for (std::size_t g = 0; g < count; ++g) {
        setBigEndian(loca, 4 * g, 4, static_cast<std::uint32_t>(glyf.size()));
        // glyphData still reads the old glyf and loca here, so they may be replaced only after the
        // loop.
        glyf += g == glyph ? bytes : glyphData(tables, g);
    }
    setBigEndian(loca, 4 * count, 4, static_cast<std::uint32_t>(glyf.size()));
    tables.at("glyf") = std::move(glyf);
    tables.at("loca") = std::move(loca);
    // Switches head to the long format so that locaOffset and the font reader interpret the new
    // loca correctly.
    setBigEndian(tables.at("head"), 50, 2, 1);
}

struct LoadedFont {
    std::string bytes;
    FontTables tables;
};

// Each style is read once per run. std::map keeps references valid across later inserts, so
// callers can hold the returned reference while they copy its tables.
const LoadedFont& liberation(const std::string& style) {
    static std::map<std::string, LoadedFont> fonts;
    auto found = fonts.find(style);
    if (found == fonts.end()) {
        LoadedFont font;
        font.bytes = fileBytes(kFontDir + "LiberationMono-" + style + ".ttf");
        // Unreadable or missing files become an empty table map; MatchFreeType asserts against
        // that.
        font.tables = readFontTables(font.bytes).value_or(FontTables{});
        found = fonts.emplace(style, std::move(font)).first;
    }
    return found->second;
}

/// The glyphs of the printable ASCII characters, about a hundred.
std::vector<std::uint16_t> asciiGlyphs(FT_Face face) {
    std::vector<std::uint16_t> glyphs;
    // Characters 0x20 through 0x7E, 95 in all; a character the font lacks maps to glyph 0.
    for (FT_ULong c = 0x20; c < 0x7F; ++c) {
        glyphs.push_back(static_cast<std::uint16_t>(FT_Get_Char_Index(face, c)));
    }
    return glyphs;
}

// --- Metrics -------------------------------------------------------------

class TrueTypeFontMetrics : public ::testing::TestWithParam<std::string> {};

TEST_P(TrueTypeFontMetrics, MatchFreeType) {
    const LoadedFont& file = liberation(GetParam());
    ASSERT_FALSE(file.tables.empty());
    const std::optional<TrueTypeFont> font = TrueTypeFont::read(tableReader(file.tables));
    ASSERT_TRUE(font);
    // The library is declared before the face, so the face is destroyed first.
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace face = faceOf(library.get(), file.bytes);
    ASSERT_TRUE(face);

    EXPECT_EQ(font->unitsPerEm(), face->units_per_EM);
    EXPECT_EQ(font->boundingBox().xMin, face->bbox.xMin);
    EXPECT_EQ(font->boundingBox().yMin, face->bbox.yMin);
    EXPECT_EQ(font->boundingBox().xMax, face->bbox.xMax);
    EXPECT_EQ(font->boundingBox().yMax, face->bbox.yMax);
    EXPECT_EQ(font->ascent(), face->ascender);
    EXPECT_EQ(font->descent(), face->descender);
    EXPECT_GT(font->ascent(), 0);
    EXPECT_LT(font->descent(), 0);
    EXPECT_EQ(font->glyphCount(), face->num_glyphs);
    EXPECT_EQ(font->isFixedPitch(), FT_IS_FIXED_WIDTH(face.get()) != 0);

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    // sCapHeight exists only from OS/2 version 2.
    ASSERT_GE(os2->version, 2);
    EXPECT_EQ(font->capHeight(), os2->sCapHeight);
    const auto* post =
        static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_POST));
    ASSERT_NE(post, nullptr);
    // post's italicAngle is 16.16 fixed point, so -12 degrees is stored as -786432 and divided by
    // 65536.
    EXPECT_DOUBLE_EQ(font->italicAngle(), static_cast<double>(post->italicAngle) / 65536.0);

    // Every glyph is checked, including the ones past hhea's long metrics, which reuse the last
    // advance.
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
        ASSERT_EQ(FT_Load_Glyph(face.get(), static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE), 0);
        ASSERT_EQ(font->advance(static_cast<std::uint16_t>(glyph)),
                  face->glyph->metrics.horiAdvance)
            << "glyph " << glyph;
    }
    // Glyph numbers from the count upward have no metrics and must give an advance of 0.
    EXPECT_EQ(font->advance(static_cast<std::uint16_t>(face->num_glyphs)), 0);
    EXPECT_EQ(font->advance(0xFFFF), 0);
}

// The italic font has glyphs past its long metrics and a slant.
INSTANTIATE_TEST_SUITE_P(Liberation, TrueTypeFontMetrics,
                         ::testing::Values("Regular", "Bold", "Italic"));

TEST(TrueTypeFont, ItalicSlantsAndUprightDoesNot) {
    const auto italic = TrueTypeFont::read(tableReader(liberation("Italic").tables));
    const auto upright = TrueTypeFont::read(tableReader(liberation("Regular").tables));
    ASSERT_TRUE(italic && upright);
    EXPECT_DOUBLE_EQ(italic->italicAngle(), -12.0);
    EXPECT_DOUBLE_EQ(upright->italicAngle(), 0.0);
    EXPECT_TRUE(upright->isFixedPitch());
}

TEST(TrueTypeFont, CapHeightIsAscentWithoutOs2) {
    FontTables tables = liberation("Regular").tables;
    tables.erase("OS/2");
    const auto font = TrueTypeFont::read(tableReader(tables));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->capHeight(), font->ascent());

    // Version 1 has no cap height.
    tables = liberation("Regular").tables;
    // OS/2's version field is the first uint16; version 1 must fall back to the ascent just as a
    // missing table does.
    setBigEndian(tables.at("OS/2"), 0, 2, 1);
    const auto version1 = TrueTypeFont::read(tableReader(tables));
    ASSERT_TRUE(version1);
    EXPECT_EQ(version1->capHeight(), version1->ascent());
}

// --- Subsets -------------------------------------------------------------

/// Checks that a subset is a well-formed font file: directory, alignment,
/// padding and checksums.
void expectWellFormed(const std::string& subset) {
    ASSERT_GE(subset.size(), 12u);
    EXPECT_EQ(subset.size() % 4, 0u);
    EXPECT_EQ(bigEndian(subset, 0, 4), 0x00010000u);
    const std::uint32_t count = bigEndian(subset, 4, 2);
    // Finds the largest power of two not above count: for 9 tables power is 8 and log2 is 3, so
    // searchRange must be 128 and rangeShift 16.
    std::uint32_t power = 1;
    std::uint32_t log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    EXPECT_EQ(bigEndian(subset, 6, 2), power * 16);
    EXPECT_EQ(bigEndian(subset, 8, 2), log2);
    EXPECT_EQ(bigEndian(subset, 10, 2), count * 16 - power * 16);
    ASSERT_GE(subset.size(), 12 + 16 * count);

    // Table checksum: the sum of big-endian 32-bit words, with a short last word padded with
    // zeros, wrapping modulo 2^32.
    auto sum = [](std::string_view bytes) {
        std::uint32_t total = 0;
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            std::string word(bytes.substr(i, 4));
            word.resize(4, '\0');
            total += bigEndian(word, 0, 4);
        }
        return total;
    };
    std::string previousTag;
    std::string headSeen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16 * i;
        const std::string tag = subset.substr(entry, 4);
        const std::uint32_t offset = bigEndian(subset, entry + 8, 4);
        const std::uint32_t length = bigEndian(subset, entry + 12, 4);
        // Tags must be strictly increasing, which also rules out duplicates.
        EXPECT_LT(previousTag, tag);
        previousTag = tag;
        EXPECT_EQ(offset % 4, 0u) << tag;
        // ASSERT stops before substr could read past the end.
        ASSERT_LE(offset + length, subset.size()) << tag;
        std::string table = subset.substr(offset, length);
        const std::size_t padded = (length + 3) / 4 * 4;
        // The gap up to the next 4-byte boundary must be zeros.
        EXPECT_EQ(subset.substr(offset + length, padded - length),
                  std::string(padded - length, '\0'))
            << tag;
        // head's checksum is taken with checkSumAdjustment, bytes 8 to 11, set to zero.
        if (tag == "head") {
            headSeen = table;
            setBigEndian(table, 8, 4, 0);
        }
        EXPECT_EQ(bigEndian(subset, entry + 4, 4), sum(table)) << tag;
    }
    // Requires exactly one 54-byte head to have been seen.
    ASSERT_EQ(headSeen.size(), 54u);
    // The whole file, including checkSumAdjustment, must sum to the fixed constant the sfnt format
    // requires.
    EXPECT_EQ(sum(subset), 0xB1B0AFBAu);
}

class TrueTypeFontSubset : public ::testing::TestWithParam<std::string> {};

TEST_P(TrueTypeFontSubset, KeepsWantedOutlinesAndEmptiesTheRest) {
    const LoadedFont& file = liberation(GetParam());
    const auto font = TrueTypeFont::read(tableReader(file.tables));
    ASSERT_TRUE(font);
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace original = faceOf(library.get(), file.bytes);
    ASSERT_TRUE(original);

    // Ask twice for some and out of range for one: neither may matter.
    std::vector<std::uint16_t> wanted = asciiGlyphs(original.get());
    // Adds a duplicate and an out-of-range glyph, which the subset must tolerate.
    wanted.push_back(wanted.front());
    wanted.push_back(0xFFFF);
    std::set<unsigned> kept;
    // Glyph 0 is expected to be kept even though it is not requested.
    addWithComponents(original.get(), 0, kept);
    for (std::uint16_t glyph : wanted) {
        // FreeType cannot load glyph 0xFFFF, so it adds nothing to the expected set.
        if (glyph < original->num_glyphs) {
            addWithComponents(original.get(), glyph, kept);
        }
    }

    const std::string subset = font->subset(wanted);
    expectWellFormed(subset);
    // The subset must be under a quarter of the original file's size.
    EXPECT_LT(subset.size() * 4, file.bytes.size());
    const FreeTypeFace face = faceOf(library.get(), subset);
    ASSERT_TRUE(face);
    // Glyph numbers stay; the font ends after the highest glyph kept.
    ASSERT_EQ(face->num_glyphs, static_cast<FT_Long>(*kept.rbegin()) + 1);
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
        const Outline outline = outlineOf(face.get(), static_cast<unsigned>(glyph));
        if (kept.count(static_cast<unsigned>(glyph)) != 0) {
            EXPECT_EQ(outline, outlineOf(original.get(), static_cast<unsigned>(glyph)))
                << "glyph " << glyph;
        } else {
            // Glyphs that are not kept must still load but have no points.
            EXPECT_TRUE(outline.loaded) << "glyph " << glyph;
            EXPECT_TRUE(outline.points.empty()) << "glyph " << glyph;
        }
    }
}

TEST_P(TrueTypeFontSubset, CopiesTheOtherTablesAndReadsBack) {
    const LoadedFont& file = liberation(GetParam());
    const auto font = TrueTypeFont::read(tableReader(file.tables));
    ASSERT_TRUE(font);
    // Requesting glyphs 36 to 38 should end the subset at glyph 38, so its glyph count is 39.
    const std::vector<std::uint16_t> wanted{36, 37, 38};
    const std::optional<FontTables> tables = readFontTables(font->subset(wanted));
    ASSERT_TRUE(tables);

    std::vector<std::string> tags;
    for (const auto& [tag, data] : *tables) {
        tags.push_back(tag);
    }
    // The subset holds exactly these tables, listed in the map's sorted tag order.
    EXPECT_EQ(tags, (std::vector<std::string>{"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx",
                                              "loca", "maxp", "prep"}));
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        EXPECT_EQ(tables->at(tag), file.tables.at(tag)) << tag;
    }
    // The font ends after glyph 38: its glyph count and metrics say so, and
    // nothing else changes in their tables.
    const std::size_t count = 39;
    // numberOfHMetrics at hhea byte 34 is clamped to the new count. hmtx then keeps 4 bytes per
    // long metric and 2 bytes of left side bearing per remaining glyph; with 3 long metrics that
    // is 12 + 72 bytes.
    const std::size_t longMetrics =
        std::min<std::size_t>(bigEndian(file.tables.at("hhea"), 34, 2), count);
    std::string maxp = file.tables.at("maxp");
    setBigEndian(maxp, 4, 2, count);
    EXPECT_EQ(tables->at("maxp"), maxp);
    std::string hhea = file.tables.at("hhea");
    setBigEndian(hhea, 34, 2, longMetrics);
    EXPECT_EQ(tables->at("hhea"), hhea);
    EXPECT_EQ(tables->at("hmtx"),
              file.tables.at("hmtx").substr(0, 4 * longMetrics) +
                  file.tables.at("hmtx").substr(4 * longMetrics, 2 * (count - longMetrics)));
    // Only the checksum adjustment and the loca format may change in head.
    std::string head = tables->at("head");
    std::string originalHead = file.tables.at("head");
    // The subset always uses long loca.
    EXPECT_EQ(bigEndian(head, 50, 2), 1u);
    // Zeroes checkSumAdjustment and indexToLocFormat in both copies so that any other difference
    // in head shows up.
    for (std::string* h : {&head, &originalHead}) {
        setBigEndian(*h, 8, 4, 0);
        setBigEndian(*h, 50, 2, 0);
    }
    EXPECT_EQ(head, originalHead);
    // 40 long entries of 4 bytes.
    EXPECT_EQ(tables->at("loca").size(), 4 * (count + 1));

    const auto reread = TrueTypeFont::read(tableReader(*tables));
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->glyphCount(), static_cast<int>(count));
    EXPECT_EQ(reread->unitsPerEm(), font->unitsPerEm());
    for (int glyph = 0; glyph < reread->glyphCount(); ++glyph) {
        ASSERT_EQ(reread->advance(static_cast<std::uint16_t>(glyph)),
                  font->advance(static_cast<std::uint16_t>(glyph)));
    }
    // Each glyph keeps its bytes.
    for (std::uint16_t glyph : {0, 36, 37, 38}) {
        const std::string_view bytes = glyphData(*tables, glyph);
        EXPECT_EQ(bytes.substr(0, glyphData(file.tables, glyph).size()),
                  glyphData(file.tables, glyph));
        EXPECT_EQ(bytes.size(), (glyphData(file.tables, glyph).size() + 3) / 4 * 4);
    }
}

TEST_P(TrueTypeFontSubset, KeepsTheComponentsOfACompositeAlone) {
    const LoadedFont& file = liberation(GetParam());
    const auto font = TrueTypeFont::read(tableReader(file.tables));
    ASSERT_TRUE(font);
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace original = faceOf(library.get(), file.bytes);
    ASSERT_TRUE(original);
    // A with grave is built from A and the accent.
    const auto agrave = static_cast<std::uint16_t>(FT_Get_Char_Index(original.get(), 0xC0));
    ASSERT_TRUE(isComposite(file.tables, agrave));
    std::set<unsigned> kept;
    addWithComponents(original.get(), agrave, kept);
    // The composite itself, at least two components.
    ASSERT_GE(kept.size(), 3u);

    const std::string subset = font->subset(std::span(&agrave, 1));
    const FreeTypeFace face = faceOf(library.get(), subset);
    ASSERT_TRUE(face);
    EXPECT_EQ(outlineOf(face.get(), agrave), outlineOf(original.get(), agrave));
    EXPECT_FALSE(outlineOf(face.get(), agrave).points.empty());
    for (unsigned component : kept) {
        EXPECT_EQ(outlineOf(face.get(), component), outlineOf(original.get(), component));
    }
    // Counts glyphs that have points; every other glyph must have been emptied.
    int nonEmpty = 0;
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
        nonEmpty += !outlineOf(face.get(), static_cast<unsigned>(glyph)).points.empty();
    }
    // The composite, its components and glyph 0.
    EXPECT_EQ(nonEmpty, static_cast<int>(kept.size()) + 1);
}

// The subset suite runs on Regular and Bold only.
INSTANTIATE_TEST_SUITE_P(Liberation, TrueTypeFontSubset, ::testing::Values("Regular", "Bold"));

TEST_P(TrueTypeFontSubset, EveryCompositeKeepsItsComponents) {
    const LoadedFont& file = liberation(GetParam());
    const auto font = TrueTypeFont::read(tableReader(file.tables));
    ASSERT_TRUE(font);
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace original = faceOf(library.get(), file.bytes);
    ASSERT_TRUE(original);
    const std::vector<std::uint16_t> composites = compositeGlyphs(file.tables);
    std::set<unsigned> expected;
    addWithComponents(original.get(), 0, expected);
    for (std::uint16_t glyph : composites) {
        addWithComponents(original.get(), glyph, expected);
    }

    const std::optional<FontTables> subset = readFontTables(font->subset(composites));
    ASSERT_TRUE(subset);
    std::set<unsigned> kept;
    // A glyph is kept when its glyf range in the subset is not empty.
    for (std::size_t glyph = 0; glyph < glyphCountOf(*subset); ++glyph) {
        if (!glyphData(*subset, glyph).empty()) {
            kept.insert(static_cast<unsigned>(glyph));
        }
    }
    // Glyphs without an outline (the blanks) are empty either way.
    std::erase_if(expected, [&](unsigned glyph) { return glyphData(file.tables, glyph).empty(); });
    EXPECT_EQ(kept, expected);
}

TEST(TrueTypeFont, SubsetReadsEveryFormOfComponentRecord) {
    // Offsets as words and as bytes, with a scale, an x and y scale, a two by
    // two matrix and instructions; 54 bytes, so the subset has to pad it.
    FontTables tables = liberation("Regular").tables;
    // Four plain glyphs with outlines serve as the components.
    const std::vector<unsigned> parts{36, 37, 38, 39};
    for (unsigned part : parts) {
        ASSERT_FALSE(isComposite(tables, part));
        ASSERT_FALSE(glyphData(tables, part).empty());
    }
    // Header 10 bytes plus records of 10, 10, 16 and 8 bytes adds up to 54.
    std::string glyph(54, '\0');
    std::size_t at = 0;
    auto put = [&](std::uint32_t value, std::size_t size) {
        setBigEndian(glyph, at, size, value);
        at += size;
    };
    // numberOfContours -1 marks a composite; the bounding box follows.
    put(0xFFFF, 2);  // numberOfContours -1
    // xMin 0, yMin 0xFE00 (-512), xMax 1200, yMax 1400.
    put(0, 2), put(0xFE00, 2), put(1200, 2), put(1400, 2);
    // ARG_1_AND_2_ARE_WORDS, ARGS_ARE_XY_VALUES, WE_HAVE_A_SCALE and MORE_COMPONENTS: glyph 36
    // with word offsets 100, 0 and a uniform scale of 0x2000, or 0.5 in F2Dot14.
    put(0x0001 | 0x0002 | 0x0008 | 0x0020, 2), put(36, 2), put(100, 2), put(0, 2), put(0x2000, 2);
    // Byte offsets 10, 20 and WE_HAVE_AN_X_AND_Y_SCALE: glyph 37 with x scale 1.0 and y scale 0.5.
    put(0x0002 | 0x0040 | 0x0020, 2), put(37, 2), put(10, 1), put(20, 1), put(0x4000, 2),
        put(0x2000, 2);
    // WE_HAVE_A_TWO_BY_TWO: glyph 38 at word offsets -256, 50, with the matrix 1, 0, 0.25, 1.
    put(0x0001 | 0x0002 | 0x0080 | 0x0020, 2), put(38, 2), put(0xFF00, 2), put(50, 2),
        put(0x4000, 2), put(0, 2), put(0x1000, 2), put(0x4000, 2);
    // The last record has no MORE_COMPONENTS flag: glyph 39 with byte offsets 0, 0 and
    // WE_HAVE_INSTRUCTIONS, followed by a zero instruction length.
    put(0x0002 | 0x0100, 2), put(39, 2), put(0, 1), put(0, 1), put(0, 2);
    ASSERT_EQ(at, glyph.size());
    // The last glyph becomes the composite, so no existing glyph's bytes move.
    const std::uint16_t composite = static_cast<std::uint16_t>(glyphCountOf(tables) - 1);
    replaceGlyph(tables, composite, glyph);
    // The edited font is assembled here so that FreeType can act as the judge of the original.
    const std::string file = fontFile(tables);

    const auto font = TrueTypeFont::read(tableReader(tables));
    ASSERT_TRUE(font);
    const std::string subset = font->subset(std::span(&composite, 1));
    expectWellFormed(subset);
    const std::optional<FontTables> subsetTables = readFontTables(subset);
    ASSERT_TRUE(subsetTables);
    // The 54 bytes padded to 56.
    EXPECT_EQ(glyphData(*subsetTables, composite).size(), 56u);
    EXPECT_EQ(glyphData(*subsetTables, composite).substr(0, 54), glyph);

    const FreeTypeLibrary library = freeType();
    const FreeTypeFace original = faceOf(library.get(), file);
    const FreeTypeFace face = faceOf(library.get(), subset);
    ASSERT_TRUE(original && face);
    std::set<unsigned> kept;
    addWithComponents(original.get(), composite, kept);
    EXPECT_EQ(kept, (std::set<unsigned>{36, 37, 38, 39, composite}));
    for (unsigned g : kept) {
        EXPECT_EQ(outlineOf(face.get(), g), outlineOf(original.get(), g)) << "glyph " << g;
        EXPECT_FALSE(outlineOf(face.get(), g).points.empty()) << "glyph " << g;
    }
}

TEST(TrueTypeFont, SubsetFollowsCompositesInsideComposites) {
    // The font has no composite built from a composite: make one.
    FontTables tables = liberation("Regular").tables;
    const std::vector<std::uint16_t> composites = compositeGlyphs(tables);
    ASSERT_GE(composites.size(), 2u);
    const std::uint16_t outer = composites[0];
    const std::uint16_t inner = composites[1];
    // Read before outer is edited: the plain glyph inner starts from, which must survive through
    // two levels.
    const std::uint32_t innerFirst =
        bigEndian(tables.at("glyf"), firstComponentAt(tables, inner), 2);
    // outer's first component now names inner, so outer becomes a composite of a composite.
    setBigEndian(tables.at("glyf"), firstComponentAt(tables, outer), 2, inner);
    const auto font = TrueTypeFont::read(tableReader(tables));
    ASSERT_TRUE(font);

    const std::optional<FontTables> subset = readFontTables(font->subset(std::span(&outer, 1)));
    ASSERT_TRUE(subset);
    EXPECT_EQ(glyphData(*subset, outer).substr(0, glyphData(tables, outer).size()),
              glyphData(tables, outer));
    EXPECT_EQ(glyphData(*subset, inner).substr(0, glyphData(tables, inner).size()),
              glyphData(tables, inner));
    // The subset is reached only by following inner's record while walking outer.
    EXPECT_FALSE(glyphData(*subset, innerFirst).empty());
}

TEST(TrueTypeFont, ShortLocaReadsAsLong) {
    FontTables tables = liberation("Regular").tables;
    const std::size_t count = glyphCountOf(tables);
    // Rewrites the long loca in the short form, which needs even offsets.
    std::string shortLoca(2 * (count + 1), '\0');
    for (std::size_t glyph = 0; glyph <= count; ++glyph) {
        const std::uint32_t offset = locaOffset(tables, glyph);
        ASSERT_EQ(offset % 2, 0u);
        setBigEndian(shortLoca, 2 * glyph, 2, offset / 2);
    }
    // Liberation's glyf is too big for short offsets: keep what fits.
    std::size_t fits = 0;
    // Short entries can express at most 0x1FFFE, so only the glyphs ending below 0x20000 are kept;
    // these lookups still read the long loca.
    while (fits < count && locaOffset(tables, fits + 1) < 0x20000) {
        ++fits;
    }
    ASSERT_GT(fits, 100u);
    tables.at("loca") = std::move(shortLoca);
    // Format 0 from here on, so locaOffset reads shortLoca.
    setBigEndian(tables.at("head"), 50, 2, 0);
    setBigEndian(tables.at("maxp"), 4, 2, static_cast<std::uint32_t>(fits));
    // The trimmed font gives every glyph a long metric and cuts maxp, hhea and glyf to match the
    // fits glyphs.
    tables.at("hmtx").resize(4 * fits);
    setBigEndian(tables.at("hhea"), 34, 2, static_cast<std::uint32_t>(fits));
    // glyf ends where the last kept glyph ends, as read through the short loca.
    tables.at("glyf").resize(locaOffset(tables, fits));

    const auto font = TrueTypeFont::read(tableReader(tables));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphCount(), static_cast<int>(fits));
    const std::vector<std::uint16_t> wanted{36, 37};
    const std::string subset = font->subset(wanted);
    const FontTables original = liberation("Regular").tables;
    const std::optional<FontTables> subsetTables = readFontTables(subset);
    ASSERT_TRUE(subsetTables);
    for (std::uint16_t glyph : wanted) {
        EXPECT_EQ(glyphData(*subsetTables, glyph), glyphData(original, glyph));
    }
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace face = faceOf(library.get(), subset);
    ASSERT_TRUE(face);
    // Glyph 37 is the highest kept, so the subset has 38 glyphs.
    EXPECT_EQ(face->num_glyphs, 38) << "up to the highest glyph kept";
}

// --- Broken fonts ----------------------------------------------------------

enum class Outcome { Refused, SubsetLoads };

// One way to break the font: name becomes the test name, breakIt edits the tables and is given the
// font's first composite, and outcome is what TrueTypeFont::read must do.
struct BrokenFont {
    const char* name;
    std::function<void(FontTables&, std::uint16_t composite)> breakIt;
    Outcome outcome;
};

// Shortens a table by the given number of bytes.
void truncate(FontTables& tables, const char* tag, std::size_t by) {
    std::string& table = tables.at(tag);
    table.resize(table.size() - by);
}

// Rows that remove or cut tables, or set out-of-range header values, must be refused by read. Rows
// that damage only a composite must still read, and must produce a valid subset.
const BrokenFont kBrokenFonts[] = {
    {"NoHead", [](FontTables& t, auto) { t.erase("head"); }, Outcome::Refused},
    {"NoHhea", [](FontTables& t, auto) { t.erase("hhea"); }, Outcome::Refused},
    {"NoMaxp", [](FontTables& t, auto) { t.erase("maxp"); }, Outcome::Refused},
    {"NoHmtx", [](FontTables& t, auto) { t.erase("hmtx"); }, Outcome::Refused},
    {"NoLoca", [](FontTables& t, auto) { t.erase("loca"); }, Outcome::Refused},
    {"NoGlyf", [](FontTables& t, auto) { t.erase("glyf"); }, Outcome::Refused},
    {"HeadTruncated", [](FontTables& t, auto) { truncate(t, "head", 1); }, Outcome::Refused},
    {"HheaTruncated", [](FontTables& t, auto) { truncate(t, "hhea", 1); }, Outcome::Refused},
    {"MaxpTruncated", [](FontTables& t, auto) { t.at("maxp").resize(5); }, Outcome::Refused},
    {"LocaTruncated", [](FontTables& t, auto) { truncate(t, "loca", 1); }, Outcome::Refused},
    {"HmtxTruncated", [](FontTables& t, auto) { truncate(t, "hmtx", 1); }, Outcome::Refused},
    {"LocaPastGlyf",
     [](FontTables& t, auto) {
         // The final loca entry points 4 bytes past glyf's end.
         setLocaOffset(t, glyphCountOf(t), static_cast<std::uint32_t>(t.at("glyf").size() + 4));
     },
     Outcome::Refused},
    {"GlyfShorterThanLoca", [](FontTables& t, auto) { truncate(t, "glyf", 4); }, Outcome::Refused},
    {"LocaDecreasing", [](FontTables& t, auto) { setLocaOffset(t, 40, locaOffset(t, 41) + 4); },
     Outcome::Refused},
    {"NoLongMetrics", [](FontTables& t, auto) { setBigEndian(t.at("hhea"), 34, 2, 0); },
     Outcome::Refused},
    {"MoreLongMetricsThanGlyphs",
     [](FontTables& t, auto) {
         // hmtx gains 4 bytes so the table is long enough and only the count is wrong.
         setBigEndian(t.at("hhea"), 34, 2, static_cast<std::uint32_t>(glyphCountOf(t) + 1));
         t.at("hmtx").append(4, '\0');
     },
     Outcome::Refused},
    {"NoGlyphs", [](FontTables& t, auto) { setBigEndian(t.at("maxp"), 4, 2, 0); },
     Outcome::Refused},
    {"LocaFormat2", [](FontTables& t, auto) { setBigEndian(t.at("head"), 50, 2, 2); },
     Outcome::Refused},
    {"LocaFormatNegative", [](FontTables& t, auto) { setBigEndian(t.at("head"), 50, 2, 0xFFFF); },
     Outcome::Refused},
    {"NoUnitsPerEm", [](FontTables& t, auto) { setBigEndian(t.at("head"), 18, 2, 0); },
     Outcome::Refused},
    {"CompositeNamesItself",
     [](FontTables& t, std::uint16_t composite) {
         // The composite's first component names the composite itself.
         setBigEndian(t.at("glyf"), firstComponentAt(t, composite), 2, composite);
     },
     Outcome::SubsetLoads},
    {"CompositesNameEachOther",
     [](FontTables& t, std::uint16_t composite) {
         // The last composite and the first composite name each other, forming a cycle of two.
         const std::uint16_t other = compositeGlyphs(t).back();
         setBigEndian(t.at("glyf"), firstComponentAt(t, composite), 2, other);
         setBigEndian(t.at("glyf"), firstComponentAt(t, other), 2, composite);
     },
     Outcome::SubsetLoads},
    {"CompositeCutInsideARecord",
     [](FontTables& t, std::uint16_t composite) {
         // Ends the composite 14 bytes in: the 10-byte header and the first record's flags and
         // glyph index, cutting the record off before its arguments.
         setLocaOffset(t, composite + 1u, locaOffset(t, composite) + 14);
     },
     Outcome::SubsetLoads},
    {"CompositeLastRecordSaysMoreFollow",
     [](FontTables& t, std::uint16_t composite) {
         // Set MORE_COMPONENTS on every record, walking them as the format does.
         std::string& glyf = t.at("glyf");
         // Starts at the first record, just past the 10-byte header.
         std::size_t at = locaOffset(t, composite) + 10;
         for (;;) {
             const std::uint32_t flags = bigEndian(glyf, at, 2);
             setBigEndian(glyf, at, 2, flags | 0x20);
             // Record size: 4 for flags and index, 4 or 2 for the arguments, then 2, 4 or 8 for
             // the scale forms.
             at += 4 + ((flags & 1) ? 4 : 2) +
                   ((flags & 8)      ? 2
                    : (flags & 0x40) ? 4
                                     : 0) +
                   ((flags & 0x80) ? 8 : 0);
             // The test uses the flags read before the edit, so the walk stops at the record that
             // was really last.
             if (!(flags & 0x20)) {
                 break;
             }
         }
     },
     Outcome::SubsetLoads},
    {"ComponentOutsideTheFont",
     [](FontTables& t, std::uint16_t composite) {
         // 0xFFFF lies past any glyph this font has.
         setBigEndian(t.at("glyf"), firstComponentAt(t, composite), 2, 0xFFFF);
     },
     Outcome::SubsetLoads},
};

class TrueTypeFontBroken : public ::testing::TestWithParam<BrokenFont> {};

TEST_P(TrueTypeFontBroken, IsRefusedOrSubsetsSafely) {
    FontTables tables = liberation("Regular").tables;
    // Every row damages the same composite, the first one in glyf order.
    const std::uint16_t composite = compositeGlyphs(tables).front();
    GetParam().breakIt(tables, composite);
    const auto font = TrueTypeFont::read(tableReader(tables));
    if (GetParam().outcome == Outcome::Refused) {
        EXPECT_FALSE(font);
        return;
    }
    ASSERT_TRUE(font);
    // Glyph 36 is an untouched glyph that must come through intact next to the damaged composite.
    const std::vector<std::uint16_t> wanted{composite, 36};
    const std::string subset = font->subset(wanted);
    expectWellFormed(subset);
    const FreeTypeLibrary library = freeType();
    const FreeTypeFace face = faceOf(library.get(), subset);
    ASSERT_TRUE(face);
    // The subset must reach past both requested glyphs without growing beyond the font.
    EXPECT_GT(face->num_glyphs, std::max<FT_Long>(composite, 36));
    EXPECT_LE(face->num_glyphs, font->glyphCount());
    const FreeTypeFace original = faceOf(library.get(), liberation("Regular").bytes);
    EXPECT_EQ(outlineOf(face.get(), 36), outlineOf(original.get(), 36));
    const std::optional<FontTables> subsetTables = readFontTables(subset);
    ASSERT_TRUE(subsetTables);
    // The damaged composite's bytes are copied unchanged, plus padding.
    EXPECT_EQ(glyphData(*subsetTables, composite).substr(0, glyphData(tables, composite).size()),
              glyphData(tables, composite));
    // The subset must be readable by TrueTypeFont itself as well.
    EXPECT_TRUE(TrueTypeFont::read(tableReader(*subsetTables)));
}

// Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Rows, TrueTypeFontBroken, ::testing::ValuesIn(kBrokenFonts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
