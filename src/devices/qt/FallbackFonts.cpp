/*
 * Finds the installed face fontconfig falls back to for a character a font lacks, and loads it at
 * that font's pixel size. fallbackFace caches fontconfig's answer per family, weight, slant,
 * TrueType need and character; askFontconfig builds a pattern with family, weight, slant and a
 * one-character charset, applies substitutions, sorts all fonts and takes the first outline face
 * that covers the character (in TrueType format when needed). load then opens that face through Qt
 * by its names, or from its file. Only the fontconfig answer is cached; the QRawFont is loaded
 * anew on each call.
 */
#include "devices/qt/FallbackFonts.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace corvena {
namespace {

/// A face as fontconfig names it.
struct FaceName {
    QString family;
    QString style;
    QString file;
    // The face's place in its file; 0 when fontconfig gives none.
    int index = 0;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// The first value of the property; an empty QString when it is absent.
QString stringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || value == nullptr) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

bool covers(FcPattern* font, char32_t code) {
    FcCharSet* set = nullptr;
    // A font without a charset counts as not covering the character.
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch && set != nullptr &&
           FcCharSetHasChar(set, code) == FcTrue;
}

bool isOutline(FcPattern* font) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue;
}

/// fontconfig's fallback list for the font, first face that has the character.
std::optional<FaceName> askFontconfig(const QString& family, int weight, bool italic, char32_t code,
                                      FallbackNeeds needs) {
    // Without an initialised configuration there is no fallback.
    if (FcInit() != FcTrue) {
        return std::nullopt;
    }
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    if (!pattern || !wanted) {
        return std::nullopt;
    }
    const QByteArray familyName = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(familyName.constData()));
    // Qt's weight is converted to fontconfig's scale with FcWeightFromOpenType.
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcCharSetAddChar(wanted.get(), code);
    // The wanted character goes into the charset so the sort can take coverage into account.
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    // Configuration rules first, then defaults for what the pattern still lacks, before sorting.
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) {
        return std::nullopt;
    }
    for (int k = 0; k < sorted->nfont; ++k) {
        FcPattern* font = sorted->fonts[k];
        // Sorting orders but does not filter, so coverage is checked again, and bitmap faces are
        // skipped.
        if (!covers(font, code) || !isOutline(font)) {
            continue;
        }
        // When TrueType outlines are needed, the format must read exactly "TrueType".
        if (needs.trueTypeOutlines && stringOf(font, FC_FONTFORMAT) != u"TrueType") {
            continue;
        }
        FaceName face;
        face.family = stringOf(font, FC_FAMILY);
        face.style = stringOf(font, FC_STYLE);
        face.file = stringOf(font, FC_FILE);
        FcPatternGetInteger(font, FC_INDEX, 0, &face.index);
        return face;
    }
    return std::nullopt;
}

bool hasGlyph(const QRawFont& raw, char32_t code) {
    return raw.isValid() && raw.supportsCharacter(static_cast<uint>(code));
}

/// The face at the font's pixel size: by its names through Qt's own font
/// database, or else from its file.
std::optional<QRawFont> load(const FaceName& face, const QRawFont& like, char32_t code) {
    QFont font(face.family);
    font.setStyleName(face.style);
    // QFont takes whole pixels (at least 1), so a 13.5 px font is asked at 14 and then set back to
    // 13.5 below.
    font.setPixelSize(qMax(1, qRound(like.pixelSize())));
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid() && !qFuzzyCompare(raw.pixelSize(), like.pixelSize())) {
        raw.setPixelSize(like.pixelSize());
    }
    // Qt may resolve the names to another face; the glyph check confirms the one it gave.
    if (hasGlyph(raw, code)) {
        return raw;
    }
    // Only for the first face in its file, since this constructor takes no face index.
    if (face.index == 0 && !face.file.isEmpty()) {
        QRawFont fromFile(face.file, like.pixelSize(), QFont::PreferNoHinting);
        if (hasGlyph(fromFile, code)) {
            return fromFile;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<QRawFont> fallbackFace(const QRawFont& font, bool italic, char32_t code,
                                     FallbackNeeds needs) {
    // fontconfig sorts every installed font for each question: ask once per
    // font and character for the whole run.
    using Key = std::tuple<QString, int, bool, bool, char32_t>;
    // Misses are stored as well, so a character no face has is not sorted for again.
    static std::map<Key, std::optional<FaceName>> answers;
    static std::mutex mutex;  // threads printing ahead ask at the same time
    const Key key(font.familyName(), font.weight(), italic, needs.trueTypeOutlines, code);
    std::optional<FaceName> answer;
    {
        // The lock covers the fontconfig query; loading the face happens outside it.
        const std::lock_guard lock(mutex);
        auto found = answers.find(key);
        if (found == answers.end()) {
            found = answers
                        .emplace(key, askFontconfig(font.familyName(), font.weight(), italic, code,
                                                    needs))
                        .first;
        }
        answer = found->second;
    }
    if (!answer) {
        return std::nullopt;
    }
    return load(*answer, font, code);
}

}  // namespace corvena
