#pragma once

#include <QMainWindow>
#include <functional>

#include "core/program/MainWindowPlatform.h"
#include "gui/ControlBinding.h"

namespace corvena {

class HelpRequests;
class MainWindow;

/// The main window on screen: built from "PAGELAYOUTDIALOG" with its menu,
/// of fixed size; takes dropped files; tells the behaviour when it is
/// minimized, closed, or the desktop session ends; follows the menus'
/// highlighted items for F1.
class MainWindowWidget : public QMainWindow, public MainWindowPlatform {
public:
    MainWindowWidget(HelpRequests& help);

    /// False when the template could not be built or lacks the list.
    bool built() const { return m_built; }
    /// Binds the behaviour, runs its init() and connects the controls.
    void bind(MainWindow& behaviour);
    ControlBinding* binding() { return m_binding; }

    FileSelection selectFiles(const FileSelectionRequest& request) override;
    void setTopMost(bool topMost) override;
    bool isMinimized() const override { return QMainWindow::isMinimized(); }
    void restore() override;
    void close() override { QMainWindow::close(); }

    /// Runs instead of the file selection dialog when set (tests).
    std::function<FileSelection(const FileSelectionRequest&)> fileSelector;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void followMenus();

    HelpRequests& m_help;
    MainWindow* m_behaviour = nullptr;
    ControlBinding* m_binding = nullptr;
    bool m_built = false;
    bool m_topMost = false;
};

}  // namespace corvena
