#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace corvena {

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

/// Caption of every message box that has a help topic.
inline constexpr std::string_view kHelpCaption = "F1 for Help";
/// Caption of start-up failures and refused numeric entries.
inline constexpr std::string_view kErrorCaption = "Oh Oh";
/// Caption of questions that end a batch or a second start.
inline constexpr std::string_view kProgramCaption = "Corvena";

/// One message box. While it is up, F1 opens helpTopic (0: none).
struct Message {
    std::string text;
    std::string caption{kHelpCaption};
    MessageButtons buttons = MessageButtons::Ok;
    int helpTopic = 0;
    bool ownedByMainWindow = true;

    friend bool operator==(const Message&, const Message&) = default;
};

/// Shows message boxes. The GUI shows real boxes; the command line prints the
/// text and answers by its options; tests record and answer from a script.
class MessageHost {
public:
    virtual ~MessageHost() = default;
    virtual MessageAnswer showMessage(const Message& message) = 0;
};

/// The answer that declines a box with these buttons: Cancel, No, or OK
/// where OK is all there is.
constexpr MessageAnswer decliningAnswer(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::OkCancel:
            return MessageAnswer::Cancel;
        case MessageButtons::YesNo:
            return MessageAnswer::No;
        case MessageButtons::Ok:
            break;
    }
    return MessageAnswer::Ok;
}

/// A message box of the help convention: caption "F1 for Help" and a topic.
inline Message helpMessage(std::string text, int topic,
                           MessageButtons buttons = MessageButtons::Ok) {
    return Message{std::move(text), std::string(kHelpCaption), buttons, topic, true};
}

}  // namespace corvena
