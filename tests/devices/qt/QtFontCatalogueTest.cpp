/*
 * Checks QtFontCatalogue against the fonts actually installed: the family list with its pitch
 * flags and styles, the substitutes it reports for well-known face names, and isFaceInstalled.
 * Each family query goes through the PDF QtPrintDevice held by the fixture. The parameterised
 * cases tie isFaceInstalled to createFont, so a face the catalogue calls missing also gets no font
 * from the device.
 */
#include "devices/qt/QtFontCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <algorithm>
#include <string>
#include <vector>

#include "devices/qt/DeviceFont.h"
#include "devices/qt/QtPrintDevice.h"

// The fonts this machine has: fonts-liberation2, fonts-urw-base35, DejaVu.

namespace corvena {
namespace {

using testing::Contains;
using testing::Not;

// Returns a pointer into families, valid only while that vector lives, or null when no family has
// the name.
const FontFamilyInfo* find(const std::vector<FontFamilyInfo>& families, const std::string& name) {
    const auto found = std::find_if(families.begin(), families.end(),
                                    [&](const FontFamilyInfo& f) { return f.name == name; });
    return found == families.end() ? nullptr : &*found;
}

std::vector<std::string> namesOf(const std::vector<FontFamilyInfo>& families) {
    std::vector<std::string> names;
    for (const FontFamilyInfo& family : families) {
        names.push_back(family.name);
    }
    return names;
}

class QtFontCatalogueTest : public testing::Test {
protected:
    QtPrintDevice printer{QtPrintDevice::PdfOptions{}};
    QtFontCatalogue catalogue;
};

TEST_F(QtFontCatalogueTest, ListsTheInstalledFamiliesWithTheirPitch) {
    const auto families = catalogue.families(printer);
    for (const auto& [name, fixed] :
         std::vector<std::pair<std::string, bool>>{{"Liberation Mono", true},
                                                   {"DejaVu Sans Mono", true},
                                                   {"Nimbus Mono PS", true},
                                                   {"Liberation Sans", false},
                                                   {"Liberation Serif", false},
                                                   {"DejaVu Serif", false}}) {
        const FontFamilyInfo* family = find(families, name);
        ASSERT_NE(family, nullptr) << name;
        EXPECT_EQ(family->fixedPitch, fixed) << name;
    }
}

TEST_F(QtFontCatalogueTest, EachFamilyOnceAndNoGenericNames) {
    const auto names = namesOf(catalogue.families(printer));
    // Two foundries make Nimbus Mono PS here; it is one face name.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Nimbus Mono PS"), 1);
    // Generic aliases that only stand for some other family must not be listed as families of
    // their own.
    for (const char* generic : {"Monospace", "Sans Serif", "Serif"}) {
        EXPECT_THAT(names, Not(Contains(std::string(generic))));
    }
    // Qt tells apart a family made by several foundries with a bracketed foundry suffix; no such
    // suffixed name may reach the list.
    for (const std::string& name : names) {
        EXPECT_EQ(name.find(" ["), std::string::npos) << name;
    }
}

TEST_F(QtFontCatalogueTest, StylesCarryTheirWeightAndSlant) {
    const auto families = catalogue.families(printer);
    const FontFamilyInfo* dejaVu = find(families, "DejaVu Sans Mono");
    ASSERT_NE(dejaVu, nullptr);
    std::vector<std::tuple<std::string, int, bool>> styles;
    for (const FontStyleInfo& style : dejaVu->styles) {
        styles.emplace_back(style.name, style.weight, style.italic);
    }
    // Style names are kept as the font gives them, Book rather than Regular, with weight 400 or
    // 700 and the oblique styles counted as italic.
    EXPECT_THAT(styles, Contains(std::make_tuple("Book", 400, false)));
    EXPECT_THAT(styles, Contains(std::make_tuple("Oblique", 400, true)));
    EXPECT_THAT(styles, Contains(std::make_tuple("Bold Oblique", 700, true)));
}

TEST_F(QtFontCatalogueTest, SubstitutesOnlyFacesTheSystemMapsOnPurpose) {
    EXPECT_EQ(catalogue.substituteFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(catalogue.substituteFamily("Arial"), "Liberation Sans");
    // An unknown or empty name has no substitute and gives an empty string rather than a default
    // family.
    EXPECT_EQ(catalogue.substituteFamily("Gone Sans Corvena"), "");
    EXPECT_EQ(catalogue.substituteFamily(""), "");
    EXPECT_GT(catalogue.screenResolution(), 0);
}

struct FaceCase {
    const char* face;
    bool installed;
};

class InstalledFace : public testing::TestWithParam<FaceCase> {};

TEST_P(InstalledFace, IsAFamilyOrADeliberateAlias) {
    EXPECT_EQ(isFaceInstalled(GetParam().face), GetParam().installed) << GetParam().face;
    // The device makes no font of a face that is gone.
    QtPrintDevice device{QtPrintDevice::PdfOptions{}};
    LogicalFont font;
    // -83 is a 10-point em at 600 dpi; only whether a font comes back is checked, not its size.
    font.Height = -83;
    font.Weight = 400;
    font.FaceName = GetParam().face;
    EXPECT_EQ(static_cast<bool>(device.createFont(font)), GetParam().installed);
}

// Matching ignores case, the empty face counts as installed, and face names with no family of
// their own pass only when the system maps them to one.
INSTANTIATE_TEST_SUITE_P(
    Faces, InstalledFace,
    testing::Values(FaceCase{"Liberation Mono", true}, FaceCase{"liberation mono", true},
                    FaceCase{"Nimbus Mono PS", true}, FaceCase{"Courier New", true},
                    FaceCase{"Arial", true}, FaceCase{"Helvetica", true}, FaceCase{"", true},
                    FaceCase{"Gone Sans Corvena", false}, FaceCase{"Lucida Console", false}));

}  // namespace
}  // namespace corvena
