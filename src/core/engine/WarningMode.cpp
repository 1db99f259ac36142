/*
 * Sets each content warning's starting mode from its stored never-warn key.
 */
#include "core/engine/WarningMode.h"

namespace corvena {
namespace {

WarningMode startingMode(std::int16_t neverWarnKey) {
    // Any key other than 0, not only 1, means never.
    return neverWarnKey != 0 ? WarningMode::NeverWarn : WarningMode::WarnPerFile;
}

}  // namespace

WarningModes WarningModes::fromSettings(const ProgramSettings& settings) {
    return WarningModes{startingMode(settings.NeverWarnBinary),
                        startingMode(settings.NeverWarnPageBreaks)};
}

}  // namespace corvena
