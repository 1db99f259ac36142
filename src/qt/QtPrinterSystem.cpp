/*
 * Answers the engine's questions about printers through Qt. System queues are found through
 * QPrinterInfo, and the built-in PDF printer is served by the one PdfPrinterStore, with m_pdfPaper
 * as its own paper. Device modes hold paper as a Qt page-size key and paper source as a key from
 * kSources; pageSizeFor and sourceNamed turn these back into Qt values when a device is made.
 * Because one store serves every PDF printer, each PDF call first sets the store's folder, and
 * where needed its page, from the chosen printer.
 */
#include "qt/QtPrinterSystem.h"

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>
#include <array>

#include "devices/qt/QtPrintDevice.h"

namespace corvena {
namespace {

QString toQString(std::string_view text) {
    // Passing the size explicitly means the view need not be NUL-terminated.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPageLayout::Orientation toQt(Orientation orientation) {
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The page size a device mode asks for (one of the printer's own sizes,
// else one Qt knows), else the printer's own.
QPageSize pageSizeFor(const std::optional<PrinterDevMode>& mode, const QPageSize& fallback,
                      const QList<QPageSize>& offered = {}) {
    // An empty paper name asks for nothing. Otherwise the printer's own sizes are searched first,
    // by key and without regard to case, then every size Qt knows. For example, "a4" on a queue
    // that offers A4 returns that queue's own A4 entry.
    if (mode && !mode->paper.empty()) {
        const QString wanted = toQString(mode->paper);
        for (const QPageSize& size : offered) {
            if (size.key().compare(wanted, Qt::CaseInsensitive) == 0) {
                return size;
            }
        }
        if (auto size = QtPrinterSystem::paperNamed(mode->paper)) {
            return *size;
        }
    }
    return fallback;
}

struct SourceName {
    // The source is the Qt value, key is what a device mode stores, and name is what is shown.
    QPrinter::PaperSource source;
    const char* key;
    const char* name;
};

// The paper sources a device mode names, by the key it holds.
constexpr std::array kSources{
    SourceName{QPrinter::Upper, "Upper", "Upper Tray"},
    SourceName{QPrinter::Lower, "Lower", "Lower Tray"},
    SourceName{QPrinter::Middle, "Middle", "Middle Tray"},
    SourceName{QPrinter::Manual, "Manual", "Manual Feed"},
    SourceName{QPrinter::Envelope, "Envelope", "Envelope"},
    SourceName{QPrinter::EnvelopeManual, "EnvelopeManual", "Manual Envelope"},
    SourceName{QPrinter::Auto, "Auto", "Automatically Select"},
    SourceName{QPrinter::Tractor, "Tractor", "Tractor"},
    SourceName{QPrinter::SmallFormat, "SmallFormat", "Small Format"},
    SourceName{QPrinter::LargeFormat, "LargeFormat", "Large Format"},
    SourceName{QPrinter::LargeCapacity, "LargeCapacity", "Large Capacity"},
    SourceName{QPrinter::Cassette, "Cassette", "Cassette"},
    SourceName{QPrinter::FormSource, "FormSource", "Form Source"},
};

// A key not in the table returns nullptr, which leaves the device's source as the queue set it.
// The empty key of the own source also returns nullptr.
const SourceName* sourceNamed(std::string_view key) {
    for (const SourceName& source : kSources) {
        if (key == source.key) {
            return &source;
        }
    }
    return nullptr;
}

// Takes an int because print engines report their sources as integers inside QVariants.
const SourceName* sourceOf(int value) {
    for (const SourceName& source : kSources) {
        if (source.source == value) {
            return &source;
        }
    }
    return nullptr;
}

// What the printer's own source is called: its own name, listed first with
// an empty key so that a device mode that names none keeps it.
PrinterOption ownSource(QPrinter::PaperSource source) {
    const SourceName* known = sourceOf(source);
    // A value missing from the table is still shown as "Automatically Select".
    return {"", known != nullptr ? known->name : "Automatically Select"};
}

// The common papers of the built-in printer, with its own paper when that is
// none of them.
std::vector<PrinterOption> pdfPapers(const QPageSize& own) {
    constexpr std::array kCommon{
        QPageSize::Letter,  QPageSize::Legal,  QPageSize::ExecutiveStandard,
        QPageSize::Tabloid, QPageSize::Ledger, QPageSize::A3,
        QPageSize::A4,      QPageSize::A5,     QPageSize::A6,
        QPageSize::B4,      QPageSize::B5};
    std::vector<PrinterOption> papers;
    bool ownListed = false;
    for (const QPageSize::PageSizeId id : kCommon) {
        const QPageSize size(id);
        // isEquivalentTo compares the sizes themselves, so an own paper that matches a common one
        // by size is not listed twice.
        ownListed = ownListed || size.isEquivalentTo(own);
        papers.push_back({QtPrinterSystem::paperName(size), QPageSize::name(id).toStdString()});
    }
    if (!ownListed) {
        papers.push_back({QtPrinterSystem::paperName(own), own.name().toStdString()});
    }
    return papers;
}

}  // namespace

std::optional<QPageSize> QtPrinterSystem::paperNamed(std::string_view name) {
    // Surrounding blanks are ignored, and an empty or all-blank name matches nothing.
    const QString wanted = toQString(name).trimmed();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
    // Every id up to LastPageSize is tried except Custom, with the key checked before the display
    // name; the first match wins.
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto sizeId = static_cast<QPageSize::PageSizeId>(id);
        if (sizeId == QPageSize::Custom) {
            continue;
        }
        if (QPageSize::key(sizeId).compare(wanted, Qt::CaseInsensitive) == 0 ||
            QPageSize::name(sizeId).compare(wanted, Qt::CaseInsensitive) == 0) {
            return QPageSize(sizeId);
        }
    }
    return std::nullopt;
}

std::string QtPrinterSystem::paperName(const QPageSize& size) {
    // Uses the key because paperNamed accepts it back, so a stored name always resolves to the
    // same size.
    return size.key().toStdString();
}

std::optional<std::string> QtPrinterSystem::defaultQueue() {
    const QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name.toStdString();
}

std::vector<std::string> QtPrinterSystem::queueNames() {
    std::vector<std::string> names;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) {
        names.push_back(name.toStdString());
    }
    return names;
}

bool QtPrinterSystem::hasQueue(std::string_view name) {
    // An empty name is refused before the system's list of queues is fetched.
    return !name.empty() && QPrinterInfo::availablePrinterNames().contains(toQString(name));
}

std::optional<PrinterDevMode> QtPrinterSystem::defaultDevMode(const PrinterDevNames& printer) {
    // The PDF printer needs no queue lookup: it is always portrait, on its own paper, at the fixed
    // PDF resolution.
    if (printer.kind == PrinterKind::Pdf) {
        return PrinterDevMode{Orientation::Portrait, paperName(m_pdfPaper),
                              QtPrintDevice::kPdfResolution};
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(printer.name));
    if (info.isNull()) {
        return std::nullopt;
    }
    // The probe is only read for its orientation and resolution; nothing is printed on it.
    const QPrinter probe(info, QPrinter::HighResolution);
    if (!probe.isValid()) {
        return std::nullopt;
    }
    PrinterDevMode mode;
    mode.orientation = probe.pageLayout().orientation() == QPageLayout::Landscape
                           ? Orientation::Landscape
                           : Orientation::Portrait;
    // The paper is taken from the queue's default rather than from the probe, for the reason noted
    // in createDevice.
    mode.paper = paperName(info.defaultPageSize());
    mode.resolution = probe.resolution();
    return mode;
}

PrinterOffer QtPrinterSystem::printerOffer(const PrinterDevNames& printer) {
    if (printer.kind == PrinterKind::Pdf) {
        return {
            pdfPapers(m_pdfPaper), {ownSource(QPrinter::Auto)}, {QtPrintDevice::kPdfResolution}};
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(printer.name));
    if (info.isNull()) {
        // An unknown queue, or one whose probe is invalid, offers nothing at all.
        return {};
    }
    QPrinter probe(info, QPrinter::HighResolution);
    if (!probe.isValid()) {
        return {};
    }
    PrinterOffer offer;
    for (const QPageSize& size : info.supportedPageSizes()) {
        offer.papers.push_back({paperName(size), size.name().toStdString()});
    }
    // The own source is listed first. Listed sources equal to it are skipped so it appears only
    // once, and values missing from kSources are dropped.
    offer.sources.push_back(ownSource(probe.paperSource()));
    // Only some platforms' print engines list the trays (CUPS does not).
    const QVariant sources = probe.printEngine()->property(QPrintEngine::PPK_PaperSources);
    for (const QVariant& value : sources.toList()) {
        const SourceName* known = sourceOf(value.toInt());
        if (known != nullptr && known->source != probe.paperSource()) {
            offer.sources.push_back({known->key, known->name});
        }
    }
    for (const int dpi : info.supportedResolutions()) {
        offer.resolutions.push_back(dpi);
    }
    // When the queue lists no resolutions, the probe's current resolution is the only one offered.
    if (offer.resolutions.empty()) {
        offer.resolutions.push_back(probe.resolution());
    }
    return offer;
}

PrinterDialogResult QtPrinterSystem::runPrinterDialog(PrinterChoice& choice) {
    // Only system queues are checked, so a PDF choice or a choice without a stored printer goes
    // straight to the dialog.
    if (choice.devNames && choice.devNames->kind == PrinterKind::System &&
        !hasQueue(choice.devNames->name)) {
        return PrinterDialogResult::PrinterNotFound;
    }
    return m_dialog ? m_dialog(choice) : PrinterDialogResult::Failed;
}

std::unique_ptr<AheadPrinter> QtPrinterSystem::printAhead(
    const PrinterDevNames& printer, const std::optional<PrinterDevMode>& mode) {
    // A nullptr here tells the caller that the printer cannot print ahead.
    if (printer.kind != PrinterKind::Pdf) {
        return nullptr;
    }
    m_pdf.setFolder(printer.folder);
    // The folder and page must be set before printAhead, because PdfAheadPrinter copies them when
    // it is built. Without a mode the page is the own paper in portrait.
    m_pdf.setPage(pageSizeFor(mode, m_pdfPaper),
                  toQt(mode ? mode->orientation : Orientation::Portrait));
    return m_pdf.printAhead();
}

bool QtPrinterSystem::placeHeld(const PrinterDevNames& printer, const HeldDocument& document) {
    if (printer.kind != PrinterKind::Pdf) {
        return false;
    }
    // The rename target is taken from the chosen printer's folder, so the folder is set first.
    m_pdf.setFolder(printer.folder);
    return m_pdf.placeHeld(document);
}

std::unique_ptr<PrintDevice> QtPrinterSystem::createDevice(
    const PrinterDevNames& printer, const std::optional<PrinterDevMode>& mode) {
    const QPageLayout::Orientation orientation =
        toQt(mode ? mode->orientation : Orientation::Portrait);
    if (printer.kind == PrinterKind::Pdf) {
        m_pdf.setFolder(printer.folder);
        m_pdf.setPage(pageSizeFor(mode, m_pdfPaper), orientation);
        return m_pdf.createPrinterDC();
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(printer.name));
    if (info.isNull()) {
        return nullptr;
    }
    // HighResolution uses the queue's native resolution, so measurements come from the queue
    // itself.
    auto device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!device->isValid()) {
        return nullptr;
    }
    // QPrinter starts with A4 whatever the queue says.
    device->setPageSize(pageSizeFor(mode, info.defaultPageSize(), info.supportedPageSizes()));
    device->setPageOrientation(orientation);
    // A resolution of zero or below keeps the queue's own resolution.
    if (mode && mode->resolution > 0) {
        device->setResolution(mode->resolution);
    }
    // A source is set only when the mode names a known key; otherwise the queue's current source
    // stays.
    if (const SourceName* source = mode ? sourceNamed(mode->source) : nullptr) {
        device->setPaperSource(source->source);
    }
    return std::make_unique<QtPrintDevice>(std::move(device));
}

}  // namespace corvena
