#include "cli/ConsoleMessageHost.h"

#include <string>

namespace corvena::cli {

MessageAnswer ConsoleMessageHost::showMessage(const Message& message) {
    const std::string line = "corvena: " + message.text + "\n";
    std::fwrite(line.data(), 1, line.size(), m_out);
    std::fflush(m_out);
    switch (message.buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return okCancelAnswer;
        case MessageButtons::YesNo:
            return yesNoAnswer;
    }
    return MessageAnswer::Ok;
}

}  // namespace corvena::cli
