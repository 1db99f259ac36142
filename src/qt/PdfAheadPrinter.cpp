/*
 * Writes each document printed ahead into the store's folder under a hidden name that is unique to
 * this process, then hands the written file back for placing. The constructor copies the store's
 * folder, paper and settings as they are at that moment. createPrinterDC builds a PDF device whose
 * path callback records the document's name and hidden path in m_last. takeHeld then yields that
 * record once, and only if the file exists.
 */
#include "qt/PdfAheadPrinter.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "devices/qt/QtPrintDevice.h"

namespace corvena {
namespace {

std::string heldPath(const std::string& folder) {
    // The process id keeps names apart between processes writing to one folder, and the shared
    // atomic counter keeps them apart between threads and printers of one process; for example,
    // process 4321's third name is .corvena-ahead-4321-3.pdf.
    static std::atomic<unsigned long> made{0};
    return folder + "/.corvena-ahead-" + std::to_string(::getpid()) + "-" + std::to_string(++made) +
           ".pdf";
}

}  // namespace

PdfAheadPrinter::PdfAheadPrinter(const PdfPrinterStore& store)
    : m_folder(store.m_folder),
      m_pageSize(store.m_pageSize),
      m_orientation(store.m_orientation),
      m_deterministic(store.m_deterministic) {}

std::unique_ptr<PrintDevice> PdfAheadPrinter::createPrinterDC() {
    QtPrintDevice::PdfOptions options;
    options.pageSize = m_pageSize;
    options.orientation = m_orientation;
    options.deterministic = m_deterministic;
    options.compressInBackground = false;
    // The callback runs once for each document the device starts, so m_last always describes the
    // latest document and replaces any earlier record that was not taken.
    options.outputPathFor = [this](std::string_view documentName) {
        m_last = HeldDocument{std::string(documentName), heldPath(m_folder)};
        return QString::fromStdString(m_last->path);
    };
    return std::make_unique<QtPrintDevice>(std::move(options));
}

std::optional<HeldDocument> PdfAheadPrinter::takeHeld() {
    // Exchanging with nullopt empties m_last, so a second call without a new document yields
    // nothing. A record whose path is not a regular file, or whose check fails and sets error,
    // also yields nothing.
    std::optional<HeldDocument> held = std::exchange(m_last, std::nullopt);
    std::error_code error;
    if (held && !std::filesystem::is_regular_file(held->path, error)) {
        return std::nullopt;
    }
    return held;
}

}  // namespace corvena
