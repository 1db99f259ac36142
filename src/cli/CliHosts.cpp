#include "cli/CliHosts.h"

#include "core/app/TextEncoding.h"
#include "core/dialogs/ContentWarningDialog.h"

namespace corvena::cli {

int ConsoleDialogHost::runModal(DialogBehaviour& dialog) {
    auto* warning = dynamic_cast<ContentWarningDialog*>(&dialog);
    if (warning == nullptr) {
        return 2;
    }
    const bool go = warning->kind() == ContentWarningKind::Binary ? printBinary : printFormFeeds;
    std::string line = "corvena: " + warning->message() + (go ? " Yes.\n" : " No.\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    return go ? ContentWarningDialog::kYes : ContentWarningDialog::kNo;
}

void ConsoleProgress::begin(std::string_view displayName) {
    m_name.clear();
    appendFileNameForTerminal(m_name, displayName);
    m_shown = ~0u;
    setPercent(0);
}

void ConsoleProgress::setPercent(unsigned percent) {
    if (!m_show || percent == m_shown) {
        return;
    }
    m_shown = percent;
    std::fprintf(m_out, "\r%s: %u%%", m_name.c_str(), percent);
    std::fflush(m_out);
}

void ConsoleProgress::end() {
    if (m_show) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
    }
}

}  // namespace corvena::cli
