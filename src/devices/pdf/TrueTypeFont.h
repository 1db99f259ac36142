#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvena {

/// Gives one table of a font by its four-character tag ("glyf", "cvt ");
/// empty when the font has no such table.
using FontTableReader = std::function<std::string(std::string_view tag)>;

/// A TrueType font (outlines in a glyf table) as a PDF file embeds it: its
/// metrics and subsets of its glyphs. Values are in font design units.
class TrueTypeFont {
public:
    struct Box {
        int xMin = 0;
        int yMin = 0;
        int xMax = 0;
        int yMax = 0;
    };

    /// None when the tables do not make a usable TrueType font: a required
    /// table missing or too short, or offsets that point outside the tables.
    static std::optional<TrueTypeFont> read(const FontTableReader& tables);

    int unitsPerEm() const;
    Box boundingBox() const;
    /// Above the baseline, positive.
    int ascent() const;
    /// Below the baseline, negative.
    int descent() const;
    /// The height of capital letters; the ascent when the font does not say.
    int capHeight() const;
    /// Degrees counter-clockwise from the vertical; 0 for upright fonts.
    double italicAngle() const;
    bool isFixedPitch() const;
    int glyphCount() const;
    /// The advance width of a glyph; 0 for a glyph the font does not have.
    int advance(std::uint16_t glyph) const;

    /// A complete font file holding the outlines of the given glyphs, glyph 0
    /// and every glyph a composite among them is built from; all other glyphs
    /// are empty. Glyph numbers are unchanged, so the subset embeds with an
    /// identity mapping. Glyphs the font does not have are ignored.
    std::string subset(std::span<const std::uint16_t> glyphs) const;

private:
    TrueTypeFont() = default;

    /// Glyph 0, the given glyphs and every glyph a composite among them is
    /// built from, by glyph number.
    std::vector<bool> keptGlyphs(std::span<const std::uint16_t> glyphs) const;
    /// A glyph's bytes in m_glyf.
    std::string_view glyphData(std::size_t glyph) const;
    /// glyf with the kept glyphs' outlines, each padded to whole words, and
    /// its long loca.
    void writeGlyphs(const std::vector<bool>& kept, std::string& glyf, std::string& loca) const;

    int m_unitsPerEm = 0;
    Box m_boundingBox;
    int m_ascent = 0;
    int m_descent = 0;
    int m_capHeight = 0;
    double m_italicAngle = 0;
    bool m_fixedPitch = false;
    int m_glyphCount = 0;
    int m_longMetrics = 0;  ///< numberOfHMetrics

    // The tables a subset copies.
    std::string m_head;
    std::string m_hhea;
    std::string m_maxp;
    std::string m_hmtx;
    std::string m_glyf;
    std::string m_cvt;
    std::string m_fpgm;
    std::string m_prep;
    /// Where each glyph starts in m_glyf, then where the last one ends; read
    /// checked that they never decrease and stay inside m_glyf.
    std::vector<std::uint32_t> m_loca;
};

}  // namespace corvena
