/*
 * Draws one page of a source at a time through PrintPreview onto a ScreenCanvas and shows that
 * image in a label inside a scroll area. Page buttons, keys, the page field, the zoom box and
 * Ctrl+wheel all lead to showPage, setZoom, zoomTo or zoomBy, and each of these ends in draw().
 * draw() sets the canvas resolution from the current zoom, asks the preview for the page, then
 * calls updateControls() to bring the controls in line without firing their signals. start() opens
 * the preview and draws page 1. Show and resize events redraw only once there are pages.
 */
#include "gui/PreviewWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/program/MainWindow.h"
#include "gui/ControlBinding.h"

namespace corvena {
namespace {

// Each zoom step multiplies or divides the resolution by this factor: from 96 dpi, in gives 120
// and out gives 76.8.
constexpr double kZoomStep = 1.25;
// Bounds in pixels per inch of paper. Every computed or requested zoom is clamped into them, so a
// request for 1000 draws at 600.
constexpr double kMinResolution = 12;
constexpr double kMaxResolution = 600;

// The text-only style keeps the theme icon from showing on the button; only the text with its
// mnemonic appears.
QToolButton* pageButton(QWidget* parent, const QString& text, const char* theme,
                        const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(theme)));
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    return button;
}

}  // namespace

// m_canvas is declared before m_preview, so it is built first and the reference handed to the
// preview is valid. Reordering those members would break this.
PreviewWindow::PreviewWindow(QWidget* owner, PreviewServices services, PrinterStore& printer,
                             SourceEntry entry, std::function<void(const SourceEntry&)> print)
    : QDialog(owner),
      m_canvas(printer),
      m_preview(services, m_canvas, std::move(entry)),
      m_print(std::move(print)),
      m_scroll(new QScrollArea(this)),
      m_sheet(new QLabel),
      m_pageLabel(new QLabel(this)),
      m_pageField(new QSpinBox(this)),
      m_zoomBox(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // F1 anywhere in the window opens the preview's help.
    setProperty(ControlBinding::kIdProperty, MainWindow::kPreview);

    // The ampersands give the Alt mnemonics, and each tip names the key that addKey binds below.
    m_first = pageButton(this, QStringLiteral("&First"), "go-first", "First page (Home)");
    m_previous =
        pageButton(this, QStringLiteral("Pre&vious"), "go-previous", "Previous page (Page Up)");
    m_next = pageButton(this, QStringLiteral("&Next"), "go-next", "Next page (Page Down)");
    m_last = pageButton(this, QStringLiteral("&Last"), "go-last", "Last page (End)");
    auto* pageName = new QLabel(QStringLiteral("P&age:"), this);
    pageName->setBuddy(m_pageField);
    // setKeyboardTracking(false) at the next line makes typed digits emit valueChanged only on
    // Enter or focus loss. Typing "12" therefore does not jump to page 1 first.
    m_pageField->setMinimum(1);
    m_pageField->setKeyboardTracking(false);
    auto* zoomName = new QLabel(QStringLiteral("&Zoom:"), this);
    zoomName->setBuddy(m_zoomBox);
    // The item order must match Zoom's first three enumerators, because the activated index is
    // cast straight to Zoom below. Custom has no item.
    m_zoomBox->addItems(
        {QStringLiteral("Whole page"), QStringLiteral("Page width"), QStringLiteral("100 %")});
    auto* printButton =
        new QPushButton(QIcon::fromTheme("document-print", QIcon(":/icons/buttons/print.svg")),
                        QStringLiteral("&Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Without auto-default, a focused push button does not become the dialog's default, so Enter
    // in the page field does not press Print or Close.
    printButton->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(6);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_first, m_previous}) {
        bar->addWidget(widget);
    }
    bar->addSpacing(8);
    bar->addWidget(pageName);
    bar->addWidget(m_pageField);
    bar->addWidget(m_pageLabel);
    bar->addSpacing(8);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(16);
    bar->addWidget(zoomName);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(close);

    m_sheet->setAlignment(Qt::AlignCenter);
    // setWidget reparents the sheet, made without a parent, to the scroll area, which then owns
    // it.
    m_scroll->setWidget(m_sheet);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The viewport, not the scroll area, receives wheel events over the page. The filter catches
    // Ctrl+wheel there before the area scrolls.
    m_scroll->viewport()->installEventFilter(this);
    addKey(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    addKey(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    addKey(QKeySequence(Qt::Key_Home), [this] { showPage(1); });
    // showPage clamps, so End with no pages still lands on page 1.
    addKey(QKeySequence(Qt::Key_End), [this] { showPage(pageCount()); });
    addKey(QKeySequence(Qt::Key_F5), [this] { refresh(); });
    addKey(QKeySequence::ZoomIn, [this] { zoomBy(true); });
    addKey(QKeySequence::ZoomOut, [this] { zoomBy(false); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    // Tall enough for a whole page at a readable size, within the screen.
    const QRect available = owner != nullptr && owner->screen() != nullptr
                                ? owner->screen()->availableGeometry()
                                : QRect(0, 0, 1024, 768);
    // With the 1024x768 fallback this gives min(760, 984) by min(980, 728), a 760x728 window.
    resize(std::min(760, available.width() - 40), std::min(980, available.height() - 40));

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
    // valueChanged also fires on programmatic setValue. updateControls blocks the field's signals
    // so that its sync does not loop back here.
    connect(m_pageField, &QSpinBox::valueChanged, this, [this](int value) { showPage(value); });
    // activated fires only on a user's choice, not on setCurrentIndex.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(static_cast<Zoom>(index)); });
    connect(printButton, &QPushButton::clicked, this, [this] {
        if (m_print) {
            m_print(m_preview.entry());
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

PreviewWindow::~PreviewWindow() = default;

bool PreviewWindow::start() {
    // The preview opens with the canvas at the smallest resolution; draw() sets the zoom's own
    // resolution before the first page is shown.
    m_canvas.setResolution(kMinResolution);
    if (!m_preview.open()) {
        return false;
    }
    setWindowTitle(QStringLiteral("Print Preview: ") +
                   QString::fromStdString(displayNameFor(m_preview.entry())));
    m_page = 1;
    draw();
    return true;
}

void PreviewWindow::refresh() {
    // The page number is kept across the refresh and clamped to the new count: page 12 of a source
    // that now has 8 pages shows page 8. A failed refresh closes the window.
    const int page = m_page;
    if (!m_preview.refresh()) {
        reject();
        return;
    }
    m_page = std::clamp(page, 1, pageCount());
    draw();
}

QString PreviewWindow::pageText() const {
    return QStringLiteral("Page %1 of %2").arg(m_page).arg(pageCount());
}

// The view is the viewport less a 16-pixel margin. With a 744x900 view and 8.5x11 in paper,
// WholePage takes min(87.5, 81.8), so 81.8 dpi. PageWidth also subtracts a vertical scroll bar's
// width. Zero-sized paper keeps 96.
double PreviewWindow::resolutionFor(Zoom zoom) const {
    const QSizeF paper = m_canvas.paperInches();
    const QSize view = m_scroll->viewport()->size() - QSize(16, 16);
    double resolution = 96;
    switch (zoom) {
        case Zoom::WholePage:
            if (paper.width() > 0 && paper.height() > 0) {
                resolution = std::min(view.width() / paper.width(), view.height() / paper.height());
            }
            break;
        case Zoom::PageWidth:
            if (paper.width() > 0) {
                resolution = (view.width() - m_scroll->verticalScrollBar()->sizeHint().width()) /
                             paper.width();
            }
            break;
        case Zoom::Actual:
            resolution = screen() != nullptr ? screen()->logicalDotsPerInchX() : 96;
            break;
        case Zoom::Custom:
            resolution = m_customResolution;
            break;
    }
    return std::clamp(resolution, kMinResolution, kMaxResolution);
}

void PreviewWindow::showPage(int page) {
    // Clamped to at least 1 even with no pages. The same page is not drawn again while an image
    // exists; only the controls are refreshed.
    const int wanted = std::clamp(page, 1, std::max(1, pageCount()));
    if (wanted == m_page && !m_canvas.image().isNull()) {
        updateControls();
        return;
    }
    m_page = wanted;
    draw();
}

void PreviewWindow::setZoom(Zoom zoom) {
    if (zoom != Zoom::Custom) {
        // Recording the fixed zoom's resolution means a later setZoom(Custom) starts from the last
        // fixed zoom's size.
        m_customResolution = resolutionFor(zoom);
    }
    m_zoom = zoom;
    draw();
}

void PreviewWindow::draw() {
    m_canvas.setResolution(resolutionFor(m_zoom));
    if (m_preview.show(m_page)) {
        m_sheet->setPixmap(QPixmap::fromImage(m_canvas.image()));
    } else {
        m_sheet->setText(
            QStringLiteral("This page cannot be shown: the source or the printer "
                           "has changed. Press F5 to draw the source again."));
    }
    updateControls();
}

void PreviewWindow::updateControls() {
    // Both blockers last to the end of the function, so setValue and setCurrentIndex cannot call
    // back into showPage or setZoom.
    const QSignalBlocker quietField(m_pageField);
    const QSignalBlocker quietZoom(m_zoomBox);
    m_pageField->setMaximum(std::max(1, pageCount()));
    m_pageField->setValue(m_page);
    m_pageLabel->setText(QStringLiteral("of %1").arg(pageCount()));
    // Index -1 leaves no item selected while a custom zoom is in use.
    m_zoomBox->setCurrentIndex(m_zoom == Zoom::Custom ? -1 : static_cast<int>(m_zoom));
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < pageCount());
    m_last->setEnabled(m_page < pageCount());
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zoom that fits the page needs the window's real size.
    if (pageCount() > 0) {
        draw();
    }
}

void PreviewWindow::addKey(QKeySequence key, std::function<void()> action) {
    // Window-wide: the page keys turn pages wherever the focus is, the
    // scroll area's own paging included (the page field keeps Home and End).
    auto* shortcut = new QAction(this);
    shortcut->setShortcut(key);
    connect(shortcut, &QAction::triggered, this, std::move(action));
    addAction(shortcut);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Wheel up (positive y) zooms in and wheel down zooms out. Returning true stops the scroll
        // area from also scrolling; without Ctrl the event passes on.
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomBy(wheel->angleDelta().y() > 0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::zoomTo(double dotsPerInch) {
    // Out-of-range requests are clamped: 5 dpi draws at 12.
    m_customResolution = std::clamp(dotsPerInch, kMinResolution, kMaxResolution);
    m_zoom = Zoom::Custom;
    draw();
}

void PreviewWindow::zoomBy(bool in) {
    // The step starts from the resolution in effect now, so from WholePage at 81.8 dpi one step in
    // gives about 102.3 dpi in Custom.
    const double current = resolutionFor(m_zoom);
    m_customResolution =
        std::clamp(in ? current * kZoomStep : current / kZoomStep, kMinResolution, kMaxResolution);
    m_zoom = Zoom::Custom;
    draw();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Only the two zooms that depend on the view's size are redrawn; Actual and Custom keep their
    // resolution on resize.
    if ((m_zoom == Zoom::WholePage || m_zoom == Zoom::PageWidth) && pageCount() > 0) {
        draw();
    }
}

}  // namespace corvena
