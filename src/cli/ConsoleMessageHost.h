#pragma once

#include <cstdio>

#include "cli/CliHosts.h"
#include "core/base/MessageHost.h"

namespace corvena::cli {

/// Prints every message box to standard error as "corvena: <text>". The
/// batch's questions are answered by its policy before they get here; any
/// other question is answered Cancel or No, the answers that change nothing.
class ConsoleMessageHost : public MessageHost {
public:
    explicit ConsoleMessageHost(std::FILE* out = stderr, ConsoleProgress* progress = nullptr)
        : m_out(out), m_progress(progress) {}

    MessageAnswer showMessage(const Message& message) override;

private:
    std::FILE* m_out;
    ConsoleProgress* m_progress;
};

}  // namespace corvena::cli
