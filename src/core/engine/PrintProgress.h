#pragma once

#include <string_view>

namespace corvena {

/// The progress dialog of a print job: the percentage done and a Cancel
/// button. While it is up the main window takes no input.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void begin(std::string_view displayName) = 0;
    virtual void setPercent(unsigned percent) = 0;
    /// Lets the program respond (the abort procedure); true when Cancel was
    /// pressed since the last call.
    virtual bool pumpCancelled() = 0;
    virtual void end() = 0;
};

}  // namespace corvena
