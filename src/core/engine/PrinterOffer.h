#pragma once

#include <string>
#include <vector>

namespace corvena {

/// One paper or paper source a printer offers: the key a PrinterDevMode
/// holds for it and the name the user sees.
struct PrinterOption {
    std::string key;
    std::string name;

    friend bool operator==(const PrinterOption&, const PrinterOption&) = default;
};

/// What a printer offers to choose from in the Printer dialogs. All empty
/// when the printer cannot be reached.
struct PrinterOffer {
    std::vector<PrinterOption> papers;
    /// The first is the printer's own source, with an empty key.
    std::vector<PrinterOption> sources;
    std::vector<int> resolutions;  ///< dots per inch, in the printer's order

    friend bool operator==(const PrinterOffer&, const PrinterOffer&) = default;
};

}  // namespace corvena
