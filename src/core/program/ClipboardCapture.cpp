/*
 * Puts the clipboard's text into the file list as one entry and keeps a checksum of it. get checks
 * for text, has the format describe it, replaces any earlier clipboard entry with a timestamped
 * one and selects it, then records the checksum. computeClipboardChecksum opens and closes the
 * clipboard on its own.
 */
#include "core/program/ClipboardCapture.h"

#include <cstdio>
#include <new>
#include <string>

#include "core/base/HelpTopics.h"

namespace corvena {

std::int32_t computeClipboardChecksum(ClipboardAccess& clipboard) {
    if (!clipboard.open()) {
        return -1;
    }
    // Every failure gives -1: no open, no text format, no data, or running out of memory. A
    // checksum of 0 or below is also reported as -1, so only positive values are real sums.
    std::int32_t sum = -1;
    try {
        const ClipboardAccess::TextFormat format = clipboard.availableText();
        if (format != ClipboardAccess::TextFormat::None) {
            if (std::optional<std::string> text = clipboard.data(format)) {
                sum = clipboardChecksum(*text);
            }
        }
    } catch (const std::bad_alloc&) {
        // Catching here keeps the close below reached after an allocation failure.
        sum = -1;
    }
    clipboard.close();
    return sum > 0 ? sum : -1;
}

bool ClipboardCapture::get(FileList& list, ClipboardState& state, const ProgramSettings& settings) {
    if (!m_clipboard.open()) {
        m_messages.showMessage(helpMessage(
            "Another program appears to have the Clipboard tied up.  Corvena cannot access it.",
            topic::Clipboard));
        return false;
    }
    const bool hasText = m_clipboard.availableText() != ClipboardAccess::TextFormat::None;
    m_clipboard.close();
    if (!hasText) {
        m_messages.showMessage(helpMessage(
            "There is no text in the clipboard that Corvena can print.", topic::Clipboard));
        // With no text, the old clipboard entry is removed, but the call still counts as handled
        // and returns true.
        removeClipboardEntry(list, state);
        state.description.clear();
        return true;
    }
    if (!m_format.describe(state)) {
        return false;
    }
    // Only the value 1 clears the list.
    if (settings.ClearFileList == 1) {
        list.clear();
        state.entryText.clear();
    }
    removeClipboardEntry(list, state);
    const TimeOfDay now = m_clock.timeOfDay();
    char stamp[32];
    // At 9:05:07, with no description, the entry reads "From Clipboard, Rtrvd 09:05:07".
    std::snprintf(stamp, sizeof stamp, ", Rtrvd %02d:%02d:%02d", now.hour, now.minute, now.second);
    state.entryText =
        (state.description.empty() ? std::string("From Clipboard") : state.description) + stamp;
    list.addEntry(state.entryText);
    list.select(0);
    // Taken after the entry is added, through a fresh open of the clipboard.
    state.checksum = computeClipboardChecksum(m_clipboard);
    return true;
}

}  // namespace corvena
