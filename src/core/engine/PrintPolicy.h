#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/MessageHost.h"
#include "core/engine/ContentWarningPrompt.h"

namespace corvena {

/// How one of the batch's questions is answered: by the user, or by a rule
/// set before the batch starts.
enum class PresetAnswer { Ask, Yes, No };

/// The answers a batch gives itself. Yes means: print the source anyway
/// (unknown language, binary content, form feeds), or stop the batch (after
/// a cancelled source).
struct PresetAnswers {
    PresetAnswer unknownLanguage = PresetAnswer::Ask;
    PresetAnswer binaryContent = PresetAnswer::Ask;
    PresetAnswer formFeeds = PresetAnswer::Ask;
    PresetAnswer cancelRest = PresetAnswer::Ask;

    friend bool operator==(const PresetAnswers&, const PresetAnswers&) = default;
};

/// The questions a print batch meets while it runs, answered by the user or
/// by the preset answers. The desktop program asks everything; the command
/// line answers from its options. A question answered by a preset answer is
/// still shown, as a message with an OK button that ends with the answer, so
/// that the user learns what was decided.
class PrintPolicy {
public:
    /// A content warning found with no prompt given is answered No.
    PrintPolicy(PresetAnswers answers, MessageHost& messages,
                ContentWarningPrompt* warningPrompt = nullptr)
        : m_answers(answers), m_messages(messages), m_warningPrompt(warningPrompt) {}

    /// No comment syntax is known for the source: print it in the normal font?
    bool printUnknownLanguage(std::string_view displayName);
    /// A content warning was found in the source: go on printing it?
    bool continueAfterWarning(ContentWarningKind kind, std::uint32_t code,
                              std::string_view displayName);
    /// A source was cancelled or could not be started: stop the batch?
    bool cancelRest();

    const PresetAnswers& answers() const { return m_answers; }

private:
    bool tell(Message message, bool answer, std::string_view yes, std::string_view no);

    PresetAnswers m_answers;
    MessageHost& m_messages;
    ContentWarningPrompt* m_warningPrompt;
};

}  // namespace corvena
