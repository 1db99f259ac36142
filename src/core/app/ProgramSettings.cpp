/*
 * Derives the custom-comment on/off flags from the identifier texts and packs the identifiers and
 * flags into the scanner's UserDefinedComments.
 */
#include "core/app/ProgramSettings.h"

namespace corvena {

void deriveCustomFlags(ProgramSettings& settings) {
    // Single-line comments are on as soon as their identifier is non-empty.
    settings.CustomSingleOn = settings.CustomSingle.empty() ? 0 : 1;
    // A block comment needs both of its identifiers.
    settings.CustomBlockOn = (settings.CustomStart.empty() || settings.CustomEnd.empty()) ? 0 : 1;
}

UserDefinedComments userDefinedComments(const ProgramSettings& settings) {
    return UserDefinedComments{settings.CustomSingle, settings.CustomStart, settings.CustomEnd,
                               settings.CustomSingleOn != 0, settings.CustomBlockOn != 0};
}

}  // namespace corvena
