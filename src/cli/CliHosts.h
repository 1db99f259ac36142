#pragma once

#include <cstdio>
#include <string>

#include "core/engine/PrintProgress.h"

namespace corvena::cli {

/// A progress line per source on a terminal; nothing when quiet. The line
/// is rewritten in place until the source ends.
class ConsoleProgress : public PrintProgress {
public:
    ConsoleProgress(std::FILE* out, bool show) : m_out(out), m_show(show) {}
    void begin(std::string_view displayName) override;
    void setPercent(unsigned percent) override;
    bool pumpCancelled() override { return false; }
    void end() override;

    /// Ends a progress line that is on the terminal, so that what is written
    /// next starts on a line of its own; the next percentage starts a new one.
    void breakLine();

private:
    std::FILE* m_out;
    bool m_show;
    bool m_lineOpen = false;
    std::string m_name;
    unsigned m_shown = 0;
};

}  // namespace corvena::cli
