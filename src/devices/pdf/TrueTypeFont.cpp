/*
 * Reads a TrueType font's tables, checks the fields that later scaling and glyph lookup depend on,
 * and cuts subsets of it for embedding. read() takes each table through a FontTableReader, refuses
 * fonts whose head, hhea, maxp, hmtx or loca are too short or inconsistent, and keeps the raw
 * tables with decoded metrics. subset() has keptGlyphs mark the wanted glyphs, glyph 0 and every
 * composite's components, trims the unkept glyphs at the end, and has writeGlyphs rebuild glyf
 * with a long-format loca. It then patches head, maxp, hhea and hmtx, and fontFile lays out the
 * directory and checksums. Unkept glyphs below the highest kept one stay as empty entries, so
 * glyph numbers are the same in the subset.
 */
#include "devices/pdf/TrueTypeFont.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace corvena {
namespace {

// Offsets of the fields read from each table, and the length a table needs
// to hold them.
constexpr std::size_t kHeadCheckSumAdjustment = 8;
constexpr std::size_t kHeadUnitsPerEm = 18;
constexpr std::size_t kHeadXMin = 36;
constexpr std::size_t kHeadIndexToLocFormat = 50;
// read() refuses a head shorter than this, so every fixed head offset above lies inside the table.
constexpr std::size_t kHeadLength = 54;
constexpr std::size_t kHheaAscender = 4;
constexpr std::size_t kHheaDescender = 6;
constexpr std::size_t kHheaNumberOfHMetrics = 34;
constexpr std::size_t kHheaLength = 36;
constexpr std::size_t kMaxpNumGlyphs = 4;
constexpr std::size_t kMaxpLength = 6;
constexpr std::size_t kOs2CapHeight = 88;
constexpr std::size_t kPostItalicAngle = 4;
constexpr std::size_t kPostIsFixedPitch = 12;
constexpr std::size_t kPostLength = 16;

// The header is numberOfContours and four bounding-box values; a composite's component records
// start right after it.
constexpr std::size_t kGlyphHeaderLength = 10;

// Composite glyph component flags.
constexpr unsigned kArgsAreWords = 0x1;
constexpr unsigned kHaveScale = 0x8;
constexpr unsigned kMoreComponents = 0x20;
constexpr unsigned kHaveXYScale = 0x40;
constexpr unsigned kHaveTwoByTwo = 0x80;

// Callers check the length first.
std::uint16_t u16(std::string_view bytes, std::size_t at) {
    // The bytes are cast to unsigned char first so a high byte such as 0xF4 is not sign-extended;
    // 0x01 0xF4 gives 500.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

std::int16_t s16(std::string_view bytes, std::size_t at) {
    // The same bits read as signed: 0xFFFF gives -1.
    return static_cast<std::int16_t>(u16(bytes, at));
}

std::uint32_t u32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(u16(bytes, at)) << 16 | u16(bytes, at + 2);
}

void put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value >> 8);
    out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value >> 16));
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
}

// Overwrites bytes already present, unlike put16, which appends; the string must already hold at+2
// bytes.
void set16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value >> 8);
    out[at + 1] = static_cast<char>(value & 0xFF);
}

void set32(std::string& out, std::size_t at, std::uint32_t value) {
    set16(out, at, static_cast<std::uint16_t>(value >> 16));
    set16(out, at + 2, static_cast<std::uint16_t>(value & 0xFFFF));
}

void padTo4(std::string& out) {
    // The outer modulo makes a length already on a word boundary add nothing: 10 bytes get 2
    // zeros, 12 get none.
    out.append((4 - out.size() % 4) % 4, '\0');
}

/// The sum of a table's big-endian 32-bit words, the last one padded with zeros.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t sum = 0;
    // The sum wraps modulo 2^32. A 6-byte table adds one whole word, then bytes 4 and 5 followed
    // by two zero bytes.
    const std::size_t whole = bytes.size() / 4 * 4;
    for (std::size_t i = 0; i < whole; i += 4) {
        sum += u32(bytes, i);
    }
    if (whole < bytes.size()) {
        std::array<char, 4> last{};
        std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(whole), bytes.end(), last.begin());
        sum += u32(std::string_view(last.data(), last.size()), 0);
    }
    return sum;
}

/// Calls `visit` with the glyph number of each component of a composite
/// glyph; stops at the last component or where the data ends.
template <typename Visit>
void forEachComponent(std::string_view glyph, Visit visit) {
    // Each record holds flags and a glyph index (4 bytes), arguments of 2 or 4 bytes, then 0, 2, 4
    // or 8 bytes of scale; flags 0x21 with no scale step 8 bytes.
    std::size_t at = kGlyphHeaderLength;
    while (at + 4 <= glyph.size()) {
        const unsigned flags = u16(glyph, at);
        visit(u16(glyph, at + 2));
        at += 4;
        at += (flags & kArgsAreWords) ? 4 : 2;
        if (flags & kHaveScale) {
            at += 2;
        } else if (flags & kHaveXYScale) {
            at += 4;
        } else if (flags & kHaveTwoByTwo) {
            at += 8;
        }
        if (!(flags & kMoreComponents)) {
            break;
        }
    }
}

struct Table {
    std::string_view tag;
    std::string_view data;
};

/// A font file of the tables, given in tag order: the directory, the tables
/// padded to whole words, and the checksums, head's adjustment included.
std::string fontFile(std::span<const Table> tables) {
    // Reserved up front: the 12-byte header, 16 bytes per directory entry and each table padded to
    // a whole word.
    std::size_t length = 12;
    for (const Table& table : tables) {
        length += 16 + (table.data.size() + 3) / 4 * 4;
    }
    std::string out;
    out.reserve(length);
    const auto count = static_cast<std::uint16_t>(tables.size());
    std::uint16_t entrySelector = 0;
    // entrySelector ends as the largest power of two not above count: 9 tables give 3, a
    // searchRange of 128 and a rangeShift of 9*16-128 = 16.
    while ((2u << entrySelector) <= count) {
        ++entrySelector;
    }
    const auto searchRange = static_cast<std::uint16_t>((1u << entrySelector) * 16);
    // Version 1.0, the sfnt version for TrueType outlines.
    put32(out, 0x00010000);
    put16(out, count);
    put16(out, searchRange);
    put16(out, entrySelector);
    put16(out, static_cast<std::uint16_t>(count * 16 - searchRange));

    // Table data starts after the directory: with 9 tables at 12 + 144 = 156.
    std::size_t offset = 12 + 16 * tables.size();
    std::size_t headOffset = 0;
    for (const Table& table : tables) {
        out.append(table.tag);
        put32(out, checksum(table.data));
        put32(out, static_cast<std::uint32_t>(offset));
        put32(out, static_cast<std::uint32_t>(table.data.size()));
        // Remembered so the checksum adjustment can be patched once the whole file exists.
        if (table.tag == "head") {
            headOffset = offset;
        }
        offset += (table.data.size() + 3) / 4 * 4;
    }
    for (const Table& table : tables) {
        out.append(table.data);
        padTo4(out);
    }
    // The directory's checksum for head was taken with the adjustment at zero (subset zeroes it);
    // setting it to the constant minus the file's sum makes the whole file sum to 0xB1B0AFBA.
    set32(out, headOffset + kHeadCheckSumAdjustment, 0xB1B0AFBA - checksum(out));
    return out;
}

}  // namespace

std::optional<TrueTypeFont> TrueTypeFont::read(const FontTableReader& tables) {
    TrueTypeFont font;
    // cvt, fpgm and prep may come back empty; subset leaves empty tables out. loca, OS/2 and post
    // are only needed here, so they stay local.
    font.m_head = tables("head");
    font.m_hhea = tables("hhea");
    font.m_maxp = tables("maxp");
    font.m_hmtx = tables("hmtx");
    font.m_glyf = tables("glyf");
    font.m_cvt = tables("cvt ");
    font.m_fpgm = tables("fpgm");
    font.m_prep = tables("prep");
    const std::string loca = tables("loca");
    const std::string os2 = tables("OS/2");
    const std::string post = tables("post");

    const std::string_view head = font.m_head;
    const std::string_view hhea = font.m_hhea;
    const std::string_view maxp = font.m_maxp;
    // These lengths cover every fixed offset read below, so u16 and s16 stay in bounds.
    if (head.size() < kHeadLength || hhea.size() < kHheaLength || maxp.size() < kMaxpLength) {
        return std::nullopt;
    }

    // Every later scale divides by the em; the format allows 16 to 16384.
    font.m_unitsPerEm = u16(head, kHeadUnitsPerEm);
    if (font.m_unitsPerEm < 16 || font.m_unitsPerEm > 16384) {
        return std::nullopt;
    }
    font.m_boundingBox = {s16(head, kHeadXMin), s16(head, kHeadXMin + 2), s16(head, kHeadXMin + 4),
                          s16(head, kHeadXMin + 6)};
    // 0 stores halved 16-bit offsets, 1 full 32-bit ones; anything else cannot be read.
    const int locFormat = s16(head, kHeadIndexToLocFormat);
    if (locFormat != 0 && locFormat != 1) {
        return std::nullopt;
    }

    font.m_glyphCount = u16(maxp, kMaxpNumGlyphs);
    font.m_longMetrics = u16(hhea, kHheaNumberOfHMetrics);
    // Refusing more long metrics than glyphs keeps the count of short hmtx entries below from
    // going negative.
    if (font.m_glyphCount == 0 || font.m_longMetrics == 0 ||
        font.m_longMetrics > font.m_glyphCount) {
        return std::nullopt;
    }
    // Long metrics take 4 bytes each, the left side bearings after them 2: 3 long metrics of 5
    // glyphs need 12 + 4 = 16 bytes.
    const std::size_t hmtxLength =
        std::size_t{4} * static_cast<std::size_t>(font.m_longMetrics) +
        std::size_t{2} * static_cast<std::size_t>(font.m_glyphCount - font.m_longMetrics);
    if (font.m_hmtx.size() < hmtxLength) {
        return std::nullopt;
    }

    // loca has one more entry than glyphs, its last one ending the last glyph.
    const std::size_t offsets = static_cast<std::size_t>(font.m_glyphCount) + 1;
    const std::size_t entrySize = locFormat == 0 ? 2 : 4;
    if (loca.size() < offsets * entrySize) {
        return std::nullopt;
    }
    font.m_loca.resize(offsets);
    for (std::size_t i = 0; i < offsets; ++i) {
        const std::uint32_t offset =
            locFormat == 0 ? std::uint32_t{u16(loca, 2 * i)} * 2 : u32(loca, 4 * i);
        // Offsets inside glyf and never decreasing let glyphData take a substring without bounds
        // checks or negative lengths.
        if (offset > font.m_glyf.size() || (i > 0 && offset < font.m_loca[i - 1])) {
            return std::nullopt;
        }
        font.m_loca[i] = offset;
    }

    font.m_ascent = s16(hhea, kHheaAscender);
    font.m_descent = s16(hhea, kHheaDescender);
    // Ascent stands in for the cap height unless OS/2 is version 2 or later and long enough to
    // carry sCapHeight.
    font.m_capHeight = font.m_ascent;
    if (os2.size() >= kOs2CapHeight + 2 && u16(os2, 0) >= 2) {
        font.m_capHeight = s16(os2, kOs2CapHeight);
    }
    if (post.size() >= kPostLength) {
        // The angle is 16.16 fixed point: 0xFFF40000 reads as -786432, which is -12.0 degrees.
        font.m_italicAngle = static_cast<std::int32_t>(u32(post, kPostItalicAngle)) / 65536.0;
        font.m_fixedPitch = u32(post, kPostIsFixedPitch) != 0;
    }
    return font;
}

int TrueTypeFont::unitsPerEm() const {
    return m_unitsPerEm;
}

TrueTypeFont::Box TrueTypeFont::boundingBox() const {
    return m_boundingBox;
}

int TrueTypeFont::ascent() const {
    return m_ascent;
}

int TrueTypeFont::descent() const {
    return m_descent;
}

int TrueTypeFont::capHeight() const {
    return m_capHeight;
}

double TrueTypeFont::italicAngle() const {
    return m_italicAngle;
}

bool TrueTypeFont::isFixedPitch() const {
    return m_fixedPitch;
}

int TrueTypeFont::glyphCount() const {
    return m_glyphCount;
}

int TrueTypeFont::advance(std::uint16_t glyph) const {
    // A glyph number past the font has no metric and advances 0.
    if (glyph >= m_glyphCount) {
        return 0;
    }
    // Glyphs past the long metrics share the last long metric's advance.
    const int metric = std::min<int>(glyph, m_longMetrics - 1);
    return u16(m_hmtx, 4 * static_cast<std::size_t>(metric));
}

std::vector<bool> TrueTypeFont::keptGlyphs(std::span<const std::uint16_t> glyphs) const {
    // Mark the wanted glyphs, then the components of every marked composite;
    // a glyph is walked once, when first marked, so cycles end.
    std::vector<bool> kept(static_cast<std::size_t>(m_glyphCount), false);
    std::vector<std::uint16_t> pending;
    pending.reserve(glyphs.size() + 1);
    auto keep = [&](std::uint16_t glyph) {
        if (glyph < m_glyphCount && !kept[glyph]) {
            kept[glyph] = true;
            pending.push_back(glyph);
        }
    };
    // Glyph 0, the missing glyph, is kept in every subset.
    keep(0);
    for (std::uint16_t glyph : glyphs) {
        keep(glyph);
    }
    while (!pending.empty()) {
        const std::uint16_t glyph = pending.back();
        pending.pop_back();
        const std::string_view data = glyphData(glyph);
        // A negative numberOfContours marks a composite; simple glyphs name no other glyphs.
        if (data.size() >= kGlyphHeaderLength && s16(data, 0) < 0) {
            if (data.size() % 4 == 0) {
                forEachComponent(data, keep);
            } else {
                // Walk the bytes as the subset holds them, padding included,
                // so that it keeps every component its own glyphs name.
                std::string padded(data);
                padTo4(padded);
                forEachComponent(padded, keep);
            }
        }
    }
    return kept;
}

std::string_view TrueTypeFont::glyphData(std::size_t glyph) const {
    // glyph must be below glyphCount; read()'s loca checks keep the range inside glyf.
    return std::string_view(m_glyf).substr(m_loca[glyph], m_loca[glyph + 1] - m_loca[glyph]);
}

void TrueTypeFont::writeGlyphs(const std::vector<bool>& kept, std::string& glyf,
                               std::string& loca) const {
    // A first pass sizes the reserve; padding counts since each kept glyph is padded to a word
    // below.
    std::size_t glyfLength = 0;
    for (std::size_t glyph = 0; glyph < kept.size(); ++glyph) {
        if (kept[glyph]) {
            glyfLength += (glyphData(glyph).size() + 3) / 4 * 4;
        }
    }
    glyf.clear();
    loca.clear();
    glyf.reserve(glyfLength);
    loca.reserve((kept.size() + 1) * 4);
    for (std::size_t glyph = 0; glyph < kept.size(); ++glyph) {
        // Each glyph gets a loca entry, an unkept one with zero length, so numbering is unchanged;
        // the entry after the loop ends the last glyph.
        put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (kept[glyph]) {
            glyf.append(glyphData(glyph));
            padTo4(glyf);
        }
    }
    put32(loca, static_cast<std::uint32_t>(glyf.size()));
}

std::string TrueTypeFont::subset(std::span<const std::uint16_t> glyphs) const {
    // The font ends after the highest glyph kept: the tables by glyph (loca,
    // hmtx) are most of a subset otherwise, and what the compressor spends
    // its time on for every document.
    std::vector<bool> kept = keptGlyphs(glyphs);
    std::size_t count = kept.size();
    // Kept flags T, F, T, F, F trim to a count of 3; the loop stops at 1, so glyph 0 always
    // remains.
    while (count > 1 && !kept[count - 1]) {
        --count;
    }
    kept.resize(count);
    std::string glyf;
    std::string loca;
    writeGlyphs(kept, glyf, loca);

    std::string head = m_head;
    // Zeroed before fontFile sums the file; the new loca is long, so head must say format 1.
    set32(head, kHeadCheckSumAdjustment, 0);
    set16(head, kHeadIndexToLocFormat, 1);
    std::string maxp = m_maxp;
    set16(maxp, kMaxpNumGlyphs, static_cast<std::uint16_t>(count));
    // Full metrics up to numberOfHMetrics, then left side bearings alone.
    const std::size_t longMetrics = std::min(static_cast<std::size_t>(m_longMetrics), count);
    std::string hmtx = m_hmtx.substr(0, 4 * longMetrics);
    if (count > longMetrics) {
        hmtx.append(m_hmtx, 4 * longMetrics, 2 * (count - longMetrics));
    }
    std::string hhea = m_hhea;
    set16(hhea, kHheaNumberOfHMetrics, static_cast<std::uint16_t>(longMetrics));

    // In tag order, as the directory lists them.
    const std::array<Table, 9> all{{{"cvt ", m_cvt},
                                    {"fpgm", m_fpgm},
                                    {"glyf", glyf},
                                    {"head", head},
                                    {"hhea", hhea},
                                    {"hmtx", hmtx},
                                    {"loca", loca},
                                    {"maxp", maxp},
                                    {"prep", m_prep}}};
    std::vector<Table> tables;
    for (const Table& table : all) {
        // A table with no bytes, such as a font without hinting programs' fpgm or prep, is left
        // out of the directory, and fontFile sizes the directory from what remains.
        if (!table.data.empty()) {
            tables.push_back(table);
        }
    }
    return fontFile(tables);
}

}  // namespace corvena
