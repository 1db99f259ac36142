#pragma once

#include <cstdint>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/FileList.h"
#include "core/app/ProgramSettings.h"
#include "core/base/MessageHost.h"
#include "core/engine/ClipboardFormatPrompt.h"

namespace corvena {

/// The checksum of the clipboard's text now: the sum of its bytes up to the
/// first NUL, or -1 when the text cannot be had or the sum is not above 0.
std::int32_t computeClipboardChecksum(ClipboardAccess& clipboard);

/// The Get command: puts one entry standing for the clipboard's text into
/// the list, after the user has told its language and description, and
/// remembers the text's checksum. The text itself is read again when the
/// entry prints. The clipboard is held only while it is looked at, never
/// while the dialog is up.
class ClipboardCapture {
public:
    ClipboardCapture(ClipboardAccess& clipboard, ClipboardFormatPrompt& format,
                     MessageHost& messages, const Clock& clock)
        : m_clipboard(clipboard), m_format(format), m_messages(messages), m_clock(clock) {}

    /// True when the list changed.
    bool get(FileList& list, ClipboardState& state, const ProgramSettings& settings);

private:
    ClipboardAccess& m_clipboard;
    ClipboardFormatPrompt& m_format;
    MessageHost& m_messages;
    const Clock& m_clock;
};

}  // namespace corvena
