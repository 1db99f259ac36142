#pragma once

#include <cstdio>

#include "core/app/MessageHost.h"

namespace corvena::cli {

/// Prints every message box to standard error as "corvena: <text>" and
/// answers it without asking: OK, or the answer set for questions.
class ConsoleMessageHost : public MessageHost {
public:
    explicit ConsoleMessageHost(std::FILE* out = stderr) : m_out(out) {}

    MessageAnswer showMessage(const Message& message) override;

    /// How OK/Cancel and Yes/No questions are answered.
    MessageAnswer okCancelAnswer = MessageAnswer::Ok;
    MessageAnswer yesNoAnswer = MessageAnswer::Yes;

private:
    std::FILE* m_out;
};

}  // namespace corvena::cli
