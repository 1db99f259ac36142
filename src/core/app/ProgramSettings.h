#pragma once

#include <cstdint>
#include <string>

#include "core/app/FontSpec.h"
#include "core/base/TextEncoding.h"
#include "core/comments/CommentScanner.h"

namespace corvena {

/// Every persisted setting; each field is named by its configuration key.
/// Margins are inches in memory whatever Units says. A value made here holds
/// zeros and empty texts: the settings of a new file are newFileSettings()
/// (Settings.h), those of an existing one loadSettings().
struct ProgramSettings {
    // [PageLayout]
    double LeftMargin{};
    double RightMargin{};
    double TopMargin{};
    double BottomMargin{};
    std::int16_t TabStop{};

    // [HeaderFooter]: Horz 1 left, 2 centre, 3 right; Vert 1 header, 2 footer.
    std::int16_t WantTitle{};
    std::int16_t TitleHorz{};
    std::int16_t TitleVert{};
    std::int16_t WantPageNum{};
    std::int16_t PageNumHorz{};
    std::int16_t PageNumVert{};
    std::int16_t WantDate{};
    std::int16_t DateHorz{};
    std::int16_t DateVert{};
    std::int16_t WantHeaderSep{};
    std::int16_t WantFooterSep{};
    std::int16_t UseTodaysDate{};

    // [Custom]: texts of at most 8 characters.
    std::string CustomExtension{};
    std::string CustomSingle;
    std::string CustomStart;
    std::string CustomEnd;
    std::int16_t CustomUse{};
    std::int16_t CustomSingleOn{};  ///< derived, not stored
    std::int16_t CustomBlockOn{};   ///< derived, not stored

    // [Preferences] and [Misc]
    std::int16_t TopMostMinimized{};
    std::int16_t TopMostMaximized{};
    std::int16_t Units{};  ///< 1 inches, anything else millimetres
    std::int16_t FixedPitchOnly{};
    std::int16_t ClearFileList{};
    std::int16_t NeverWarnBinary{};
    std::int16_t NeverWarnPageBreaks{};
    std::int16_t StartupFilter{};
    std::int16_t ShowFontWarning{};

    // [NormalFont], [BoldFont], [Fonts]
    FontSpec NormalFont;
    FontSpec BoldFont;
    double LineSpacingFactor{};
    double CharSpacingFactor{};

    // [Files]
    std::string LastSelectFileDir;  ///< at most 254 characters
    std::int16_t Number{};          ///< how many File%d keys hold the saved list

    // [Platform]
    EncodingSetting Encoding{};  ///< how a source's characters are read; Auto when missing

    friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

/// Works out CustomSingleOn and CustomBlockOn from the identifiers.
void deriveCustomFlags(ProgramSettings& settings);

/// The user-defined comment syntax the settings hold, as the scanner reads it.
/// The views refer into the settings.
UserDefinedComments userDefinedComments(const ProgramSettings& settings);

}  // namespace corvena
