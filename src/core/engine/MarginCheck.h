#pragma once

#include <string>
#include <string_view>

#include "core/app/ProgramSettings.h"
#include "core/engine/PrintDevice.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// Margins are inches in memory; millimetres are shown and stored when Units
/// says so.
inline constexpr double kMillimetresPerInch = 25.4;

/// The printer's smallest margins and the page size, in inches.
struct PrinterMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    friend bool operator==(const PrinterMargins&, const PrinterMargins&) = default;
};

/// Measures the printable area of a device.
PrinterMargins minimumMargins(const PrintDevice& device);

/// A margin in the display unit with its format: inches "%5.2f", millimetres
/// (any Units other than 1) "%5.1f".
std::string formatMargin(double inches, int units);

/// A margin as the Margins dialog shows it, read back in inches.
double displayedMargin(double inches, int units);

/// What the settings dialogs say when no device for the printer can be made.
inline constexpr std::string_view kNoPrinterInfoText =
    "Problems accessing information about your printer.";

/// Whether the stored margins fit the stored printer.
enum class MarginFit {
    Fits = 0,
    NoPrinter = -1,  ///< no device for the printer
    /// A margin is below the printer's minimum (as displayed) or two margins
    /// are wider or taller than the page.
    Outside = -2,
};

MarginFit checkPrinterMargins(PrinterStore& printer, const ProgramSettings& settings);

/// True when a typed number is refused: after leading blanks, and with the
/// trailing blanks cut from the buffer, anything but digits, "." and "+".
bool checkNumericEntry(std::string& buffer);

}  // namespace corvena
