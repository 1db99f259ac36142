/*
 * Answers the batch's questions in one of two ways. With no preset, it shows the question and
 * returns the user's choice. Under a preset, it shows the question with only an OK button and the
 * preset's word appended, then returns the preset.
 */
#include "core/engine/PrintPolicy.h"

#include <string>

#include "core/base/HelpTopics.h"

namespace corvena {

// Example: the cancel question under a Yes preset shows "Cancel rest of print jobs? Yes." and
// returns true.
bool PrintPolicy::tell(Message message, bool answer, std::string_view yes, std::string_view no) {
    message.text += ' ';
    message.text += answer ? yes : no;
    message.text += '.';
    message.buttons = MessageButtons::Ok;
    m_messages.showMessage(message);
    return answer;
}

bool PrintPolicy::printUnknownLanguage(std::string_view displayName) {
    Message question =
        helpMessage("Don't know how to handle comments for " + std::string(displayName) +
                        ".  Press OK to print using the 'normal' font, or Cancel to skip.",
                    topic::UnknownLanguage, MessageButtons::OkCancel);
    if (m_answers.unknownLanguage == PresetAnswer::Ask) {
        return m_messages.showMessage(question) == MessageAnswer::Ok;
    }
    return tell(std::move(question), m_answers.unknownLanguage == PresetAnswer::Yes, "OK",
                "Cancel");
}

bool PrintPolicy::continueAfterWarning(ContentWarningKind kind, std::uint32_t code,
                                       std::string_view displayName) {
    const PresetAnswer preset =
        kind == ContentWarningKind::Binary ? m_answers.binaryContent : m_answers.formFeeds;
    // When asking, a missing prompt answers No. Binary content uses its own preset; every other
    // kind uses the form-feed preset.
    if (preset == PresetAnswer::Ask) {
        return m_warningPrompt != nullptr &&
               m_warningPrompt->continuePrinting(kind, code, displayName);
    }
    return tell(helpMessage(contentWarningText(kind, code), contentWarningTopic(kind)),
                preset == PresetAnswer::Yes, "Yes", "No");
}

bool PrintPolicy::cancelRest() {
    Message question{"Cancel rest of print jobs?", std::string(kProgramCaption),
                     MessageButtons::YesNo, 0};
    if (m_answers.cancelRest == PresetAnswer::Ask) {
        return m_messages.showMessage(question) == MessageAnswer::Yes;
    }
    return tell(std::move(question), m_answers.cancelRest == PresetAnswer::Yes, "Yes", "No");
}

}  // namespace corvena
