#include "qt/QtPrinterSystem.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "devices/qt/QtPrintDevice.h"

namespace corvena {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPageLayout::Orientation toQt(Orientation orientation) {
    return orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// The page size a device mode asks for, else the printer's own.
QPageSize pageSizeFor(const std::optional<PrinterDevMode>& mode, const QPageSize& fallback) {
    if (mode && !mode->paper.empty()) {
        if (auto size = QtPrinterSystem::paperNamed(mode->paper)) {
            return *size;
        }
    }
    return fallback;
}

}  // namespace

std::optional<QPageSize> QtPrinterSystem::paperNamed(std::string_view name) {
    const QString wanted = toQString(name).trimmed();
    if (wanted.isEmpty()) {
        return std::nullopt;
    }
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
    return !name.empty() && QPrinterInfo::availablePrinterNames().contains(toQString(name));
}

std::optional<PrinterDevMode> QtPrinterSystem::defaultDevMode(const PrinterDevNames& printer) {
    if (printer.kind == PrinterKind::Pdf) {
        return PrinterDevMode{Orientation::Portrait, paperName(m_pdfPaper),
                              QtPrintDevice::kPdfResolution};
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(toQString(printer.name));
    if (info.isNull()) {
        return std::nullopt;
    }
    const QPrinter probe(info, QPrinter::HighResolution);
    if (!probe.isValid()) {
        return std::nullopt;
    }
    PrinterDevMode mode;
    mode.orientation = probe.pageLayout().orientation() == QPageLayout::Landscape
                           ? Orientation::Landscape
                           : Orientation::Portrait;
    mode.paper = paperName(info.defaultPageSize());
    mode.resolution = probe.resolution();
    return mode;
}

PrinterDialogResult QtPrinterSystem::runPrinterDialog(PrinterChoice& choice) {
    if (choice.devNames && choice.devNames->kind == PrinterKind::System &&
        !hasQueue(choice.devNames->name)) {
        return PrinterDialogResult::PrinterNotFound;
    }
    return m_dialog ? m_dialog(choice) : PrinterDialogResult::Failed;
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
    auto device = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!device->isValid()) {
        return nullptr;
    }
    // QPrinter starts with A4 whatever the queue says.
    device->setPageSize(pageSizeFor(mode, info.defaultPageSize()));
    device->setPageOrientation(orientation);
    if (mode && mode->resolution > 0) {
        device->setResolution(mode->resolution);
    }
    return std::make_unique<QtPrintDevice>(std::move(device));
}

}  // namespace corvena
