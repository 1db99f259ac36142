#include "devices/qt/DeviceFont.h"

#include <fontconfig/fontconfig.h>
#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "core/base/TextEncoding.h"
#include "devices/qt/Windows1252.h"

namespace corvena {
namespace {

constexpr int kMaxHeight = 32767;

/// The outlines of a font file, read once for the whole run: every document
/// embeds a subset of them. None for fonts without TrueType outlines.
std::shared_ptr<const TrueTypeFont> fontProgram(const QRawFont& raw) {
    static std::map<QByteArray, std::shared_ptr<const TrueTypeFont>> programs;
    // The head table holds the font's checksum and dates: with the names it
    // tells one font file from another.
    const QByteArray key =
        raw.familyName().toUtf8() + '\0' + raw.styleName().toUtf8() + '\0' + raw.fontTable("head");
    const auto found = programs.find(key);
    if (found != programs.end()) {
        return found->second;
    }
    std::shared_ptr<const TrueTypeFont> program;
    if (auto read = TrueTypeFont::read([&raw](std::string_view tag) {
            const QByteArray table = raw.fontTable(QByteArray(tag.data(), qsizetype(tag.size())));
            return table.toStdString();
        })) {
        program = std::make_shared<const TrueTypeFont>(std::move(*read));
    }
    programs.emplace(key, program);
    return program;
}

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
    const FontPattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, family);
    const std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    return fonts != nullptr && fonts->nfont > 0;
}

}  // namespace

QFont qtFontOf(const LogicalFont& description) {
    QFont font(QString::fromStdString(description.FaceName));
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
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
    static std::map<std::string, bool> known;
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
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcPatternIter it;
    FcPatternIterStart(pattern.get(), &it);
    do {
        const char* object = FcPatternIterGetObject(pattern.get(), &it);
        if (object == nullptr || std::string_view(object) != FC_FAMILY) {
            continue;
        }
        const int count = FcPatternIterValueCount(pattern.get(), &it);
        for (int i = 0; i < count && !installed; ++i) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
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

std::unique_ptr<DeviceFont> makeDeviceFont(const LogicalFont& description, int resolutionY) {
    QFont font = qtFontOf(description);

    // Heights of a 16-bit device context; beyond them no font is made.
    if (description.Height < -kMaxHeight || description.Height > kMaxHeight) {
        return nullptr;
    }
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
        pixelSize = qRound(description.Height * qreal(description.Height) / cell);
    }
    if (pixelSize < 1) {
        return nullptr;
    }
    font.setPixelSize(pixelSize);

    auto made = std::make_unique<DeviceFont>();
    made->description = description;
    made->font = font;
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
    if (glyphs.size() != 256) {
        return nullptr;
    }
    const QList<QPointF> advances =
        made->raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (int byte = 0; byte < 256; ++byte) {
        made->glyphs[byte] = glyphs[byte];
        made->widths[byte] = static_cast<std::int16_t>(qRound(advances[byte].x()));
    }
    made->metrics.ascent = qRound(made->raw.ascent());
    made->metrics.descent = qRound(made->raw.descent());
    made->metrics.height = made->metrics.ascent + made->metrics.descent;
    return made;
}

std::shared_ptr<const PdfFont> pdfFontOf(const DeviceFont& font) {
    auto program = fontProgram(font.raw);
    if (!program) {
        return nullptr;
    }
    auto pdf = std::make_shared<PdfFont>();
    pdf->program = std::move(program);
    pdf->name = (font.raw.familyName() + u'-' + font.raw.styleName()).toStdString();
    pdf->size = font.raw.pixelSize();
    pdf->bold = font.font.bold();
    pdf->italic = font.font.italic();
    for (int byte = 0; byte < 256; ++byte) {
        const auto code = static_cast<std::size_t>(byte);
        pdf->glyphs[code] = static_cast<std::uint16_t>(font.glyphs[code]);
        pdf->widths[code] = font.widths[code];
        pdf->unicode[code] = windows1252ToUnicode(static_cast<unsigned char>(byte));
    }
    return pdf;
}

}  // namespace corvena
