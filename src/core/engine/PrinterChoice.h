#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvena {

/// The name of the built-in printer that writes each document to a PDF file.
inline constexpr std::string_view kPdfPrinterName = "PDF";

/// The orientation a device mode holds; other values are unknown ones.
enum class Orientation : std::int16_t { Portrait = 1, Landscape = 2 };

enum class PrinterKind { System, Pdf };

/// Which printer: a system print queue by its name, or the built-in PDF
/// printer with the folder its documents go to.
struct PrinterDevNames {
    PrinterKind kind = PrinterKind::System;
    std::string name;        ///< the queue's name; kPdfPrinterName for the built-in printer
    std::string folder;      ///< the built-in printer's folder; empty for a queue
    bool isDefault = false;  ///< these are the names of the system's default printer

    friend bool operator==(const PrinterDevNames&, const PrinterDevNames&) = default;
};

/// How the printer prints.
struct PrinterDevMode {
    Orientation orientation = Orientation::Portrait;
    std::string paper;     ///< a paper name such as "Letter" or "A4"; empty: the printer's own
    int resolution = 0;    ///< dots per inch; 0: the printer's own
    std::string source{};  ///< a paper source by its PrinterOption key; empty: the printer's own

    friend bool operator==(const PrinterDevMode&, const PrinterDevMode&) = default;
};

/// The stored printer as one value: its names and its device mode, either of
/// which may be missing. Without names there is no printer.
struct PrinterChoice {
    std::optional<PrinterDevNames> devNames;
    std::optional<PrinterDevMode> devMode;

    bool hasPrinter() const { return devNames.has_value(); }
    friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

}  // namespace corvena
