/*
 * Provides the Qt main window that carries the MainWindow behaviour. It is built from a template,
 * then bind() attaches the behaviour through a ControlBinding and runs its init(). Drops, closing
 * and changes to the minimised state are forwarded to the behaviour, and each menu's hover and
 * open state is reported to the help requests for F1. It also supplies the file selection dialog,
 * the stay-on-top flag and restoring the window.
 */
#include "gui/MainWindowWidget.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include "core/base/HelpTopics.h"
#include "core/program/HelpRequests.h"
#include "core/program/MainWindow.h"
#include "gui/TemplateRegistry.h"

namespace corvena {
namespace {

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    // Null data or data without URLs gives an empty list, and URLs that are not local files are
    // skipped.
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
        }
    }
    return paths;
}

}  // namespace

MainWindowWidget::MainWindowWidget(HelpRequests& help) : m_help(help) {
    // bind() may still clear m_built later if required controls are missing.
    m_built = buildMainWindowTemplate(*this);
    setAcceptDrops(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowIcon(QIcon(QStringLiteral(":/icons/corvena-64.png")));
    followMenus();
}

void MainWindowWidget::bind(MainWindow& behaviour) {
    m_behaviour = &behaviour;
    // The main window is given an empty end callback.
    m_binding = new ControlBinding(*this, behaviour, {});
    // The window counts as built only if both the list and the count controls exist.
    m_built = m_built && m_binding->widget(MainWindow::kList) != nullptr &&
              m_binding->widget(MainWindow::kCount) != nullptr;
    behaviour.init(*m_binding);
    m_binding->connectControls();
    // The size is fixed after init(), so whatever init() sets on the controls is taken into
    // account.
    setFixedSize(sizeHint());
}

void MainWindowWidget::followMenus() {
    const int codes[] = {menu::kFilePopup, menu::kFormatPopup, menu::kOptionsPopup,
                         menu::kHelpPopup};
    int index = 0;
    for (QAction* entry : menuBar()->actions()) {
        QMenu* popup = entry->menu();
        if (popup == nullptr) {
            continue;
        }
        // Menus are matched to codes in menu-bar order, counting only entries that have a popup;
        // any fifth or later popup gets kNothing.
        const int code = index < 4 ? codes[index] : menu::kNothing;
        ++index;
        connect(popup, &QMenu::aboutToShow, this, [this, code] { m_help.setMenuSelection(code); });
        connect(popup, &QMenu::aboutToHide, this,
                [this] { m_help.setMenuSelection(menu::kNothing); });
        connect(popup, &QMenu::hovered, this, [this, code](QAction* action) {
            const int id = ControlBinding::idOf(action);
            // A hovered item without an id reports its popup's code instead.
            m_help.setMenuSelection(id != 0 ? id : code);
        });
    }
}

FileSelection MainWindowWidget::selectFiles(const FileSelectionRequest& request) {
    // When set, fileSelector replaces the dialog entirely.
    if (fileSelector) {
        return fileSelector(request);
    }
    QFileDialog dialog(this, QString::fromStdString(request.caption));
    // The non-native dialog consists of Qt widgets, which the findChild call below depends on.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    for (const auto& [name, patterns] : request.filters) {
        filters << QString::fromStdString(name + " (" + patterns + ")");
    }
    dialog.setNameFilters(filters);
    // request.filter is 1-based; a value outside the list leaves the dialog's default filter
    // selected.
    if (request.filter >= 1 && request.filter <= filters.size()) {
        dialog.selectNameFilter(filters.at(request.filter - 1));
    }
    if (request.folder) {
        dialog.setDirectory(QString::fromStdString(*request.folder));
    }
    dialog.resize(760, 480);
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* help = buttons->addButton(QDialogButtonBox::Help);
        help->setText(QStringLiteral("&Help"));
        help->setIcon(QIcon::fromTheme("help-contents", QIcon(":/icons/buttons/help.svg")));
        // The id lets idOf identify the Help button like any control.
        help->setProperty(ControlBinding::kIdProperty, kHelpButton);
        const int topic = request.helpTopic;
        connect(buttons, &QDialogButtonBox::helpRequested, this,
                [this, topic] { m_help.showTopic(topic); });
    }
    FileSelection result;
    result.accepted = dialog.exec() == QDialog::Accepted;
    const int chosen = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
    // Reported 1-based even on cancel; choosing the second filter gives index 1 and result 2, and
    // a filter not in the list keeps request.filter.
    result.filter = chosen >= 0 ? chosen + 1 : request.filter;
    if (result.accepted) {
        for (const QString& file : dialog.selectedFiles()) {
            result.paths.push_back(file.toStdString());
        }
    }
    return result;
}

void MainWindowWidget::setTopMost(bool topMost) {
    // Changing the flag hides the window, so nothing is done when the value does not change.
    if (topMost == m_topMost) {
        return;
    }
    m_topMost = topMost;
    // Changing a window's flags hides it; it comes back in the state it had.
    const bool shown = isVisible();
    const Qt::WindowStates state = windowState();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (shown) {
        // The saved state, minimised for example, is restored before the window is shown again.
        setWindowState(state);
        show();
    }
}

void MainWindowWidget::restore() {
    showNormal();
    raise();
    activateWindow();
}

void MainWindowWidget::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when it carries at least one local file.
    if (!localFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void MainWindowWidget::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = localFiles(event->mimeData());
    // Drops are ignored until a behaviour is bound.
    if (paths.empty() || m_behaviour == nullptr) {
        return;
    }
    event->acceptProposedAction();
    m_behaviour->filesDropped(paths);
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
    // The behaviour is told first, but the close itself is never refused.
    if (m_behaviour != nullptr) {
        m_behaviour->closing();
    }
    event->accept();
}

void MainWindowWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && m_behaviour != nullptr) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool minimized = QMainWindow::isMinimized();
        // Fires only when the minimised flag really flips; a change from maximised to normal does
        // not call the behaviour.
        if (minimized != change->oldState().testFlag(Qt::WindowMinimized)) {
            // Not from inside the state change: the top-most rule changes flags.
            QTimer::singleShot(0, this,
                               [this, minimized] { m_behaviour->minimizedChanged(minimized); });
        }
    }
    QMainWindow::changeEvent(event);
}

}  // namespace corvena
