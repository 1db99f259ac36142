/*
 * Builds the Qt device's fonts from logical descriptions and decides which face and glyph draws
 * each character. makeDeviceFont sizes a QFont in pixels and fills per-byte glyph, width and
 * character tables through the Windows-1252 mapping. choiceFor resolves the other characters
 * lazily: the own face, then fallbacks already found, then a new one from fallbackFace, caching
 * every answer in choices. fontProgram and isFaceInstalled keep run-wide caches behind their own
 * mutexes, so threads share one parsed program per font file and one fontconfig answer per face
 * name; pdfFontOf wraps such a program for the PDF writer.
 */
#include "devices/qt/DeviceFont.h"

#include <fontconfig/fontconfig.h>
#include <QByteArray>
#include <QFontInfo>
#include <QList>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "core/base/CharacterCells.h"
#include "core/base/TextEncoding.h"
#include "devices/qt/FallbackFonts.h"
#include "devices/qt/Windows1252.h"

namespace corvena {
namespace {

// The range of a signed 16-bit value; makeDeviceFont refuses heights outside -32767..32767.
constexpr int kMaxHeight = 32767;

/// The outlines of a font file, read once for the whole run: every document
/// embeds a subset of them. None for fonts without TrueType outlines.
std::shared_ptr<const TrueTypeFont> fontProgram(const QRawFont& raw) {
    // Entries are never removed, and a failed read is stored as a null pointer so that file is not
    // parsed again; the lock is held across the parse, so a second thread asking for the same font
    // waits and then finds the entry.
    static std::map<QByteArray, std::shared_ptr<const TrueTypeFont>> programs;
    // Threads printing ahead make their fonts at the same time.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    // The head table holds the font's checksum and dates: with the names it
    // tells one font file from another.
    const QByteArray key =
        raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0' + raw.fontTable("head");
    const auto found = programs.find(key);
    if (found != programs.end()) {
        return found->second;
    }
    std::shared_ptr<const TrueTypeFont> program;
    // A tag the face lacks comes back as an empty string, which read takes as a missing table.
    if (auto read = TrueTypeFont::read([&raw](std::string_view tag) {
            const QByteArray table = raw.fontTable(QByteArray(tag.data(), qsizetype(tag.size())));
            return table.toStdString();
        })) {
        program = std::make_shared<const TrueTypeFont>(std::move(*read));
    }
    programs.emplace(key, program);
    return program;
}

/// The glyph of a character in a face; 0 when the face lacks it.
quint32 glyphOf(const QRawFont& raw, char32_t code) {
    // A face without the character gives 0, which choiceFor reads as "try the next face".
    if (!raw.supportsCharacter(static_cast<uint>(code))) {
        return 0;
    }
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&code, 1));
    return glyphs.isEmpty() ? 0 : glyphs.front();
}

// Design-metrics advance rounded to an integer (7.5 becomes 8) and narrowed to 16 bits; 0 when Qt
// gives no advance.
std::int16_t roundedAdvance(const QRawFont& raw, quint32 glyph) {
    const QList<QPointF> advances =
        raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
    return static_cast<std::int16_t>(advances.isEmpty() ? 0 : qRound(advances.front().x()));
}

// These deleters let unique_ptr free fontconfig objects on every return path.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FontPattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};

struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

/// Whether an installed font file has the family (compared as the font
/// configuration compares names: without regard to case and blanks).
bool hasFamily(const FcChar8* family) {
    // The pattern is not passed through FcConfigSubstitute here, so only fonts whose own family
    // matches are listed.
    const FontPattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, family);
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    // A failed listing (null set) counts as not installed.
    return fonts != nullptr && fonts->nfont > 0;
}

}  // namespace

QFont qtFontOf(const LogicalFont& description) {
    QFont font(QString::fromStdString(description.FaceName));
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Weight 0 means the default; any other weight is clamped, so 1500 becomes 1000. The size is
    // left to makeDeviceFont.
    const int weight = description.Weight == 0 ? kNormalWeight : description.Weight;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(description.Italic != 0);
    font.setUnderline(description.Underline != 0);
    font.setStrikeOut(description.StrikeOut != 0);
    if (description.fixedPitch()) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter, QFont::PreferOutline);
    }
    return font;
}

bool isFaceInstalled(const std::string& faceName) {
    if (faceName.empty()) {
        return true;
    }
    // Each distinct name is asked of fontconfig once for the run.
    static std::map<std::string, bool> known;
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const auto found = known.find(faceName);
    if (found != known.end()) {
        return found->second;
    }
    // The configuration puts the name first, then the families it stands
    // for with a strong or "same" binding (aliases), then the weak generic
    // fallbacks that any name gets. The face is there when one of the
    // strong ones is installed.
    bool installed = false;
    const FontPattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(faceName.c_str()));
    // Applies the configuration's rules, adding the substituted family values together with their
    // bindings.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcPatternIter it;
    FcPatternIterStart(pattern.get(), &it);
    do {
        const char* object = FcPatternIterGetObject(pattern.get(), &it);
        // continue in a do-while jumps to the condition, so the iterator still advances.
        if (object == nullptr || std::string_view(object) != FC_FAMILY) {
            continue;
        }
        const int count = FcPatternIterValueCount(pattern.get(), &it);
        for (int i = 0; i < count && !installed; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            // Values that cannot be read, are not strings or are bound weakly are skipped; with
            // "Courier New" strongly aliased to a twin family, that twin is tested, while a weak
            // generic fallback is not.
            if (FcPatternIterGetValue(pattern.get(), &it, i, &value, &binding) != FcResultMatch ||
                value.type != FcTypeString || binding == FcValueBindingWeak) {
                continue;
            }
            installed = hasFamily(value.u.s);
        }
    } while (!installed && FcPatternIterNext(pattern.get(), &it));
    known.emplace(faceName, installed);
    return installed;
}

// Computed at the first call and kept in m_fixedPitch.
bool DeviceFont::fixedPitch() const {
    if (!m_fixedPitch) {
        m_fixedPitch = description.fixedPitch() || QFontInfo(font).fixedPitch();
    }
    return *m_fixedPitch;
}

GlyphChoice DeviceFont::choiceFor(char32_t code) const {
    // Codes below 0x80 index the per-byte tables directly; they always come from face 0 with no
    // offset and are not stored in choices.
    if (code < 0x80) {
        const auto byte = static_cast<std::size_t>(code);
        return GlyphChoice{0, static_cast<std::uint16_t>(glyphs[byte]), widths[byte]};
    }
    if (const auto found = choices.find(code); found != choices.end()) {
        return found->second;
    }
    GlyphChoice choice;
    quint32 glyph = glyphOf(raw, code);
    const QRawFont* drawnFrom = &raw;
    if (glyph == 0) {
        // Fallbacks found earlier are tried in order; face k+1 because face 0 is the font's own.
        for (std::size_t k = 0; k < fallbacks.size() && glyph == 0; ++k) {
            if ((glyph = glyphOf(fallbacks[k].raw, code)) != 0) {
                choice.face = static_cast<std::uint16_t>(k + 1);
                drawnFrom = &fallbacks[k].raw;
            }
        }
    }
    if (glyph == 0) {
        // For PDF devices the new face must have TrueType outlines and pdfFace must give it a
        // font; otherwise it is dropped and the character stays unresolved.
        const FallbackNeeds needs{static_cast<bool>(pdfFace)};
        if (std::optional<QRawFont> found =
                fallbackFace(raw, description.Italic != 0, code, needs)) {
            FontFace added{*found, nullptr};
            if (pdfFace) {
                added.pdf = pdfFace(added.raw);
            }
            const bool usable = !pdfFace || added.pdf != nullptr;
            if (usable && (glyph = glyphOf(added.raw, code)) != 0) {
                fallbacks.push_back(std::move(added));
                // The face number is the new face's 1-based place in fallbacks.
                choice.face = static_cast<std::uint16_t>(fallbacks.size());
                drawnFrom = &fallbacks.back().raw;
            }
        }
    }
    // Glyph 0 of the font's own face, its box, stands for what no font has.
    choice.glyph = static_cast<std::uint16_t>(glyph);
    // The advance comes from the face that actually draws the glyph.
    const std::int16_t own = roundedAdvance(*drawnFrom, glyph);
    choice.width = own;
    if (fixedPitch()) {
        // The character takes its cells, whatever its face's own advance.
        const int cells = characterCells(code);
        // With a space width of 600, a wide character (2 cells) gets 1200; a glyph whose own
        // advance is 1000 is drawn (1200 - 1000) / 2 = 100 to the right.
        choice.width = static_cast<std::int16_t>(widths[' '] * cells);
        if (cells == 0 && own > 0) {
            // A mark drawn as a glyph of its own cell: over the cell before.
            choice.offset = static_cast<std::int16_t>(-own);
        } else if (own > 0 && own < choice.width) {
            choice.offset = static_cast<std::int16_t>((choice.width - own) / 2);
        }
    }
    // Stored even when glyph is 0, so a character no face has is not looked up again.
    choices.emplace(code, choice);
    return choice;
}

std::unique_ptr<DeviceFont> makeDeviceFont(const LogicalFont& description, int resolutionY) {
    QFont font = qtFontOf(description);

    // Heights of a 16-bit device context; beyond them no font is made.
    if (description.Height < -kMaxHeight || description.Height > kMaxHeight) {
        return nullptr;
    }
    // Negative heights are the em in pixels (-16 gives 16); zero gives the default points at the
    // device resolution (12 * 600 / 72 = 100 at 600 dpi).
    int pixelSize = 0;
    if (description.Height < 0) {
        pixelSize = -description.Height;
    } else if (description.Height == 0) {
        pixelSize = qRound(kDefaultFontPoints * resolutionY / 72.0);
    } else {
        // A positive height is the cell height: scale the em to give it.
        font.setPixelSize(description.Height);
        const QRawFont probe = QRawFont::fromFont(font);
        const qreal cell = probe.ascent() + probe.descent();
        if (!probe.isValid() || cell <= 0) {
            return nullptr;
        }
        // Scales by height over the probed cell: height 20 with a cell of 23 gives 20 * 20 / 23 =
        // 17.39, so 17.
        pixelSize = qRound(description.Height * qreal(description.Height) / cell);
    }
    if (pixelSize < 1) {
        return nullptr;
    }
    font.setPixelSize(pixelSize);

    auto made = std::make_unique<DeviceFont>();
    made->description = description;
    made->font = font;
    // Made after the final pixel size is set; an invalid raw font yields no font.
    made->raw = QRawFont::fromFont(font);
    if (!made->raw.isValid()) {
        return nullptr;
    }
    QString codes;
    codes.reserve(256);
    for (int byte = 0; byte < 256; ++byte) {
        codes.append(
            QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(byte)))));
    }
    const QList<quint32> glyphs = made->raw.glyphIndexesForString(codes);
    // One glyph per byte is required so that indexes line up with bytes.
    if (glyphs.size() != 256) {
        return nullptr;
    }
    const QList<QPointF> advances =
        made->raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (int byte = 0; byte < 256; ++byte) {
        made->glyphs[byte] = glyphs[byte];
        made->widths[byte] = static_cast<std::int16_t>(qRound(advances[byte].x()));
        const char32_t code = windows1252ToUnicode(static_cast<unsigned char>(byte));
        // Control codes, below 0x20 and 0x7F to 0x9F, give 0.
        made->characters[byte] = code < 0x20 || (code >= 0x7F && code < 0xA0) ? 0 : code;
    }
    made->metrics.ascent = qRound(made->raw.ascent());
    made->metrics.descent = qRound(made->raw.descent());
    // Each part is rounded on its own: 12.6 and 3.4 give 13 + 3 = 16.
    made->metrics.height = made->metrics.ascent + made->metrics.descent;
    return made;
}

std::shared_ptr<const PdfFont> pdfFontOf(const QRawFont& raw, bool bold, bool italic) {
    // Null when the face has no usable TrueType program; the program is shared by every PdfFont of
    // that file.
    auto program = fontProgram(raw);
    if (!program) {
        return nullptr;
    }
    auto pdf = std::make_shared<PdfFont>();
    pdf->program = std::move(program);
    // Named "Family-Style".
    pdf->name = (raw.familyName() + u'-' + raw.styleName()).toStdString();
    pdf->size = raw.pixelSize();
    pdf->bold = bold;
    pdf->italic = italic;
    return pdf;
}

std::shared_ptr<const PdfFont> pdfFontOf(const QRawFont& raw) {
    constexpr int kBoldFrom = 600;
    // Weight 600 or more counts as bold; any style other than normal, italic or oblique, counts as
    // italic.
    return pdfFontOf(raw, raw.weight() >= kBoldFrom, raw.style() != QFont::StyleNormal);
}

}  // namespace corvena
