#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "core/base/MessageHost.h"

namespace corvena::test {

/// Records every message box and answers from a script; with the script
/// empty it answers with the first button (OK or Yes).
class FakeMessageHost : public MessageHost {
public:
    MessageAnswer showMessage(const Message& message) override {
        shown.push_back(message);
        if (onShow) {
            onShow(message);
        }
        if (!answers.empty()) {
            MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return message.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

    std::vector<Message> shown;
    std::deque<MessageAnswer> answers;
    /// Runs while a box is up, as the user's keys would.
    std::function<void(const Message&)> onShow;
};

}  // namespace corvena::test
