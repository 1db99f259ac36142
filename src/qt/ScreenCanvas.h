#pragma once

#include <QImage>
#include <memory>

#include "core/engine/PrinterStore.h"
#include "core/program/PrintPreview.h"

namespace corvena {

/// Pages of the stored printer painted on an image for the screen: each
/// device has the printer's measures and fonts and paints one page.
class ScreenCanvas : public PreviewCanvas {
public:
    /// The printer whose pages are shown.
    explicit ScreenCanvas(PrinterStore& printer) : m_printer(printer) {}

    /// Image pixels per inch of paper.
    void setResolution(double dotsPerInch) { m_resolution = dotsPerInch; }
    double resolution() const { return m_resolution; }

    std::unique_ptr<PrintDevice> deviceFor(int page) override;
    int pagesEnded() const override { return m_pagesEnded; }

    /// The page the last device painted; null before one was.
    const QImage& image() const { return m_image; }
    /// The paper's size in inches of the last device.
    QSizeF paperInches() const { return m_paperInches; }

private:
    PrinterStore& m_printer;
    double m_resolution = 96;
    int m_pagesEnded = 0;
    QImage m_image;
    QSizeF m_paperInches;
};

}  // namespace corvena
