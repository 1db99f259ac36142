#pragma once

#include "core/app/ClipboardAccess.h"

namespace corvena {

/// Asks the user for the language and description of the clipboard's text
/// (the Clipboard Format dialog), storing the answer in the state.
class ClipboardFormatPrompt {
public:
    virtual ~ClipboardFormatPrompt() = default;
    /// False when the user cancelled; the state is then unchanged.
    virtual bool describe(ClipboardState& state) = 0;
};

}  // namespace corvena
