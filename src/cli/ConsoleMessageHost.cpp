/*
 * Closes any open progress line first, so the message starts on a line of its own. It writes
 * "corvena: " and the text, and answers with the declining answer for the message's buttons.
 */
#include "cli/ConsoleMessageHost.h"

#include <string>

namespace corvena::cli {

MessageAnswer ConsoleMessageHost::showMessage(const Message& message) {
    if (m_progress != nullptr) {
        m_progress->breakLine();
    }
    const std::string line = "corvena: " + message.text + "\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
    return decliningAnswer(message.buttons);
}

}  // namespace corvena::cli
