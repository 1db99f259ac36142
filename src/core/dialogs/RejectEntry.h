#pragma once

#include <string_view>

#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The message of a refused numeric entry (caption "Oh Oh").
inline constexpr std::string_view kInvalidEntryText =
    "Entry must be positive and contain only numbers and optional decimal point.";

/// Sends the user back to a refused entry: its whole text selected, the focus
/// on it.
void rejectEntry(DialogControls& controls, int control);

/// The same after the invalid-entry message, shown under the help topic of
/// the step that refused it (0: none).
void rejectEntry(DialogControls& controls, int control, MessageHost& messages, int helpTopic);

}  // namespace corvena
