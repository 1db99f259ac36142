#pragma once

#include <functional>

#include "core/base/MessageHost.h"

class QMessageBox;
class QWidget;

namespace corvena {

/// Message boxes on screen: the program's text, caption and buttons. A box
/// owned by the main window is modal to it alone; its buttons carry the ids
/// the help keys know (OK 1, Cancel 2, Yes 6, No 7).
class QtMessageHost : public MessageHost {
public:
    explicit QtMessageHost(QWidget* mainWindow = nullptr) : m_mainWindow(mainWindow) {}
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    MessageAnswer showMessage(const Message& message) override;

    /// Called with each box once it is shown (tests answer it from here).
    std::function<void(QMessageBox&)> onShown;

private:
    QWidget* m_mainWindow;
};

}  // namespace corvena
