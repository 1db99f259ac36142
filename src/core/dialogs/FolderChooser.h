#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvena {

/// Lets the user pick a folder; the desktop program shows a folder dialog.
class FolderChooser {
public:
    virtual ~FolderChooser() = default;
    /// The folder the user chose, starting in `start`; none when cancelled.
    virtual std::optional<std::string> chooseFolder(std::string_view caption,
                                                    std::string_view start) = 0;
};

}  // namespace corvena
