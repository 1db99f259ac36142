#pragma once

#include <cstdio>
#include <string>

#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/PrintProgress.h"

namespace corvena::cli {

/// Answers the dialogs a headless batch meets without showing them: the
/// content warnings by the options, every other dialog with Cancel. A
/// warning answered this way changes neither its mode nor any key.
class ConsoleDialogHost : public DialogHost {
public:
    int runModal(DialogBehaviour& dialog) override;

    bool printBinary = false;
    bool printFormFeeds = true;
};

/// No help window on the command line.
class NoHelpViewer : public HelpViewer {
public:
    void showTopic(int) override {}
};

/// A progress line per source on a terminal; nothing when quiet.
class ConsoleProgress : public PrintProgress {
public:
    ConsoleProgress(std::FILE* out, bool show) : m_out(out), m_show(show) {}
    void begin(std::string_view displayName) override;
    void setPercent(unsigned percent) override;
    bool pumpCancelled() override { return false; }
    void end() override;

private:
    std::FILE* m_out;
    bool m_show;
    std::string m_name;
    unsigned m_shown = 0;
};

}  // namespace corvena::cli
