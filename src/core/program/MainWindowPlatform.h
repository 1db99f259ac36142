#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvena {

/// What the file selection dialog is opened with.
struct FileSelectionRequest {
    std::string caption;
    /// Shown name and patterns (blank-separated), in order.
    std::vector<std::pair<std::string, std::string>> filters;
    int filter = 1;  ///< the filter to preselect, from 1
    /// The folder to start in; none: where the last selection left off.
    std::optional<std::string> folder;
    int helpTopic = 0;  ///< opened by the dialog's Help button
};

/// What the user did in the file selection dialog.
struct FileSelection {
    bool accepted = false;
    std::vector<std::string> paths;  ///< full paths, in the order chosen
    int filter = 1;                  ///< the filter chosen last, from 1
};

/// What the main window asks of the window system beyond its controls.
class MainWindowPlatform {
public:
    virtual ~MainWindowPlatform() = default;
    virtual FileSelection selectFiles(const FileSelectionRequest& request) = 0;
    /// Keeps the window above all others, or not; nothing fails where the
    /// window system ignores it.
    virtual void setTopMost(bool topMost) = 0;
    virtual bool isMinimized() const = 0;
    /// Shows a minimized window again.
    virtual void restore() = 0;
    /// Closes the window, as its close box does.
    virtual void close() = 0;
};

}  // namespace corvena
