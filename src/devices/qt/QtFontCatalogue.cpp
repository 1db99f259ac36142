#include "devices/qt/QtFontCatalogue.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QScreen>
#include <QString>
#include <QtEndian>
#include <map>

#include "devices/qt/DeviceFont.h"

namespace corvena {
namespace {

constexpr int kDefaultScreenResolution = 96;
/// Where the 'post' table says whether every glyph is equally wide.
constexpr int kPostFixedPitchOffset = 12;

/// Qt names a family that several foundries make "Family [foundry]"; a face
/// name asks for the family whoever made it.
QString withoutFoundry(const QString& family) {
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

/// The family a face name is drawn in.
QString drawnFamily(const QString& face) {
    return withoutFoundry(QRawFont::fromFont(QFont(face)).familyName());
}

/// Whether the font says it is fixed pitch. The font configuration does not
/// always know (it leaves out fonts with zero-width marks), so the font's
/// own flag counts too.
bool isFixedPitch(const QString& family, const QString& qtFamily) {
    if (QFontDatabase::isFixedPitch(qtFamily)) {
        return true;
    }
    const QByteArray post = QRawFont::fromFont(QFont(family)).fontTable("post");
    return post.size() >= kPostFixedPitchOffset + 4 &&
           qFromBigEndian<quint32>(post.constData() + kPostFixedPitchOffset) != 0;
}

bool isSlanted(const QString& family, const QString& style) {
    return QFontDatabase::italic(family, style) ||
           QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal ||
           style.contains(QStringLiteral("Italic"), Qt::CaseInsensitive) ||
           style.contains(QStringLiteral("Oblique"), Qt::CaseInsensitive);
}

}  // namespace

std::vector<FontFamilyInfo> QtFontCatalogue::families(const PrintDevice& /*printer*/) {
    std::map<QString, FontFamilyInfo> found;  // by name, without regard to case
    std::map<QString, bool> drawnAsItself;
    for (const QString& qtFamily : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(qtFamily) ||
            !QFontDatabase::isSmoothlyScalable(qtFamily)) {
            continue;
        }
        const QString family = withoutFoundry(qtFamily);
        const QString key = family.toCaseFolded();
        auto known = drawnAsItself.find(key);
        if (known == drawnAsItself.end()) {
            // Generic names ("Monospace", "Serif") draw in another family and
            // are not fonts of their own.
            known = drawnAsItself
                        .emplace(key, drawnFamily(family).compare(family, Qt::CaseInsensitive) == 0)
                        .first;
        }
        if (!known->second) {
            continue;
        }
        FontFamilyInfo& info = found[key];
        if (info.name.empty()) {
            info.name = family.toStdString();
            info.fixedPitch = isFixedPitch(family, qtFamily);
        }
        for (const QString& style : QFontDatabase::styles(qtFamily)) {
            info.styles.push_back(FontStyleInfo{style.toStdString(),
                                                QFontDatabase::weight(qtFamily, style),
                                                isSlanted(qtFamily, style)});
        }
    }
    std::vector<FontFamilyInfo> result;
    result.reserve(found.size());
    for (auto& [key, info] : found) {
        result.push_back(std::move(info));
    }
    return result;
}

std::string QtFontCatalogue::substituteFamily(const std::string& faceName) {
    if (faceName.empty() || !isFaceInstalled(faceName)) {
        return {};
    }
    return drawnFamily(QString::fromStdString(faceName)).toStdString();
}

int QtFontCatalogue::screenResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : kDefaultScreenResolution;
}

}  // namespace corvena
