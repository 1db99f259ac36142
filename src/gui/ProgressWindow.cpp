#include "gui/ProgressWindow.h"

#include <QApplication>
#include <QProgressBar>

namespace corvena {
namespace {

// Events are looked at this often while a job prints: often enough for
// Cancel and repaints, rarely enough to cost nothing next to the printing.
constexpr qint64 kPumpIntervalMs = 15;

}  // namespace

ProgressWindow::~ProgressWindow() {
    end();
}

void ProgressWindow::init(DialogControls& controls) {
    controls.setCaption(m_caption);
    controls.setText(kPercent, "0");
}

void ProgressWindow::command(int id, DialogControls&) {
    if (id == kCancelButton) {
        m_cancelled = true;
    }
}

void ProgressWindow::begin(std::string_view displayName) {
    m_caption = std::string(displayName);
    m_cancelled = false;
    m_shown = ~0u;
    m_dialog = std::make_unique<TemplateDialog>(m_mainWindow, templateName());
    // Modal to the main window, which so takes no input while a source
    // prints; the help window stays usable.
    m_dialog->setWindowModality(m_mainWindow != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    m_dialog->bind(*this);
    m_dialog->setFixedSize(m_dialog->sizeHint());
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
    m_sincePump.start();
    QApplication::processEvents();
}

void ProgressWindow::setPercent(unsigned percent) {
    if (!m_dialog || percent == m_shown) {
        return;
    }
    m_shown = percent;
    m_dialog->binding()->setText(kPercent, std::to_string(percent));
    if (auto* bar = m_dialog->findChild<QProgressBar*>()) {
        bar->setValue(static_cast<int>(std::min(percent, 100u)));
    }
}

bool ProgressWindow::pumpCancelled() {
    if (!m_sincePump.isValid() || m_sincePump.elapsed() >= kPumpIntervalMs) {
        QApplication::processEvents();
        m_sincePump.restart();
    }
    return std::exchange(m_cancelled, false);
}

void ProgressWindow::end() {
    m_dialog.reset();
}

}  // namespace corvena
