#pragma once

#include <cstdint>
#include <string>

#include "core/app/FontSpec.h"
#include "core/comments/CommentScanner.h"

namespace corvena {

/// Every persisted setting; each field is named by its configuration key.
/// Margins are inches in memory whatever Units says.
struct ProgramSettings {
    // [PageLayout]
    double LeftMargin = 1.0;
    double RightMargin = 1.0;
    double TopMargin = 1.0;
    double BottomMargin = 1.0;
    std::int16_t TabStop = 3;

    // [HeaderFooter]: Horz 1 left, 2 centre, 3 right; Vert 1 header, 2 footer.
    std::int16_t WantTitle = 1;
    std::int16_t TitleHorz = 1;
    std::int16_t TitleVert = 1;
    std::int16_t WantPageNum = 1;
    std::int16_t PageNumHorz = 3;
    std::int16_t PageNumVert = 2;
    std::int16_t WantDate = 1;
    std::int16_t DateHorz = 3;
    std::int16_t DateVert = 1;
    std::int16_t WantHeaderSep = 1;
    std::int16_t WantFooterSep = 1;
    std::int16_t UseTodaysDate = 1;

    // [Custom]: texts of at most 8 characters.
    std::string CustomExtension = ".XXX";
    std::string CustomSingle;
    std::string CustomStart;
    std::string CustomEnd;
    std::int16_t CustomUse = 0;
    std::int16_t CustomSingleOn = 0;  ///< derived, not stored
    std::int16_t CustomBlockOn = 0;   ///< derived, not stored

    // [Preferences] and [Misc]
    std::int16_t TopMostMinimized = 1;
    std::int16_t TopMostMaximized = 0;
    std::int16_t Units = 1;  ///< 1 inches, anything else millimetres
    std::int16_t FixedPitchOnly = 1;
    std::int16_t ClearFileList = 0;
    std::int16_t NeverWarnBinary = 0;
    std::int16_t NeverWarnPageBreaks = 0;
    std::int16_t StartupFilter = 1;
    std::int16_t ShowFontWarning = 1;

    // [NormalFont], [BoldFont], [Fonts]
    FontSpec NormalFont;
    FontSpec BoldFont;
    double LineSpacingFactor = 1.0;
    double CharSpacingFactor = 1.0;

    // [Files]
    std::string LastSelectFileDir;  ///< at most 254 characters
    std::int16_t Number = 0;        ///< how many File%d keys hold the saved list

    friend bool operator==(const ProgramSettings&, const ProgramSettings&) = default;
};

/// Works out CustomSingleOn and CustomBlockOn from the identifiers.
void deriveCustomFlags(ProgramSettings& settings);

/// The user-defined comment syntax the settings hold, as the scanner reads it.
/// The views refer into the settings.
UserDefinedComments userDefinedComments(const ProgramSettings& settings);

}  // namespace corvena
