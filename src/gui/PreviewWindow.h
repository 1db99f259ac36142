#pragma once

#include <QDialog>
#include <QKeySequence>
#include <functional>
#include <memory>

#include "core/program/PrintPreview.h"
#include "qt/ScreenCanvas.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QPushButton;

namespace corvena {

/// The print preview: one source's pages as they will print on the current
/// printer, drawn by the print job itself, one page at a time. Page keys,
/// a page field, zoom (whole page, page width, 100 %, Ctrl+wheel), Print
/// and Close; F5 draws it again with the settings as they are now.
class PreviewWindow : public QDialog {
public:
    enum class Zoom { WholePage, PageWidth, Actual, Custom };

    /// print runs when the user presses Print.
    PreviewWindow(QWidget* owner, PreviewServices services, PrinterStore& printer,
                  SourceEntry entry, std::function<void(const SourceEntry&)> print);
    ~PreviewWindow() override;

    /// The first run, with the job's questions; false when there is nothing
    /// to show (the window should not open).
    bool start();
    /// Shows a page, from 1; out-of-range pages are brought into range.
    void showPage(int page);
    void setZoom(Zoom zoom);
    /// A zoom of its own: pixels per inch of paper.
    void zoomTo(double dotsPerInch);
    /// Draws the source again with the current settings (F5).
    void refresh();

    int page() const { return m_page; }
    int pageCount() const { return m_preview.pageCount(); }
    Zoom zoom() const { return m_zoom; }
    /// The page as drawn, at the zoom's resolution.
    const QImage& image() const { return m_canvas.image(); }
    /// The page text, "Page 3 of 12".
    QString pageText() const;

protected:
    void showEvent(QShowEvent* event) override;
    /// Ctrl+wheel over the page zooms, before the scroll area scrolls.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
public:
    /// The resolution the zoom draws at, in pixels per inch of paper.
    double resolutionFor(Zoom zoom) const;

private:
    void zoomBy(bool in);
    void addKey(QKeySequence key, std::function<void()> action);
    void draw();
    void updateControls();

    ScreenCanvas m_canvas;
    PrintPreview m_preview;
    std::function<void(const SourceEntry&)> m_print;
    int m_page = 1;
    Zoom m_zoom = Zoom::WholePage;
    double m_customResolution = 96;
    QScrollArea* m_scroll;
    QLabel* m_sheet;
    QLabel* m_pageLabel;
    QSpinBox* m_pageField;
    QComboBox* m_zoomBox;
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
};

}  // namespace corvena
