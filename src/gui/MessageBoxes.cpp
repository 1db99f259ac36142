/*
 * Shows a program message in a QMessageBox and turns the button pressed back into a MessageAnswer.
 * The message's button set picks the icon, the standard buttons with their ids, and the default
 * and escape buttons. exec() runs the box modally. When onShown is set, it gets the box once the
 * box's event loop is running, so a caller can answer it from there.
 */
#include "gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "gui/ControlBinding.h"
#include "gui/DialogHost.h"

namespace corvena {
namespace {

// Stores the id on the button under ControlBinding's id property, so code that looks buttons up by
// that property finds it.
QAbstractButton* addButton(QMessageBox& box, QMessageBox::StandardButton which, int id) {
    QAbstractButton* button = box.addButton(which);
    button->setProperty(ControlBinding::kIdProperty, id);
    return button;
}

}  // namespace

MessageAnswer QtMessageHost::showMessage(const Message& message) {
    // Only a message owned by the main window gets a parent, chosen by topOwner. One without a
    // parent falls back to application-wide modality below.
    QWidget* owner = message.ownedByMainWindow ? topOwner(m_mainWindow) : nullptr;
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(message.caption));
    box.setText(QString::fromStdString(message.text));
    box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    // The icon choice rests on comparing caption text. An Ok box gets the warning icon only when
    // its caption equals kErrorCaption, and the information icon otherwise.
    const bool problem = message.caption == kErrorCaption;
    switch (message.buttons) {
        case MessageButtons::Ok:
            box.setIcon(problem ? QMessageBox::Warning : QMessageBox::Information);
            box.setDefaultButton(qobject_cast<QPushButton*>(addButton(box, QMessageBox::Ok, 1)));
            break;
        case MessageButtons::OkCancel:
            box.setIcon(QMessageBox::Question);
            box.setDefaultButton(qobject_cast<QPushButton*>(addButton(box, QMessageBox::Ok, 1)));
            box.setEscapeButton(addButton(box, QMessageBox::Cancel, 2));
            break;
        case MessageButtons::YesNo:
            box.setIcon(QMessageBox::Question);
            box.setDefaultButton(qobject_cast<QPushButton*>(addButton(box, QMessageBox::Yes, 6)));
            addButton(box, QMessageBox::No, 7);
            break;
    }
    if (onShown) {
        // The zero-delay timer fires only after exec() has started its event loop, so onShown sees
        // a box that is already shown. With the box as context, the call is dropped if the box is
        // gone.
        QTimer::singleShot(0, &box, [this, &box] { onShown(box); });
    }
    box.exec();
    // A box closed without a button click has a null clickedButton(), which maps to NoButton and
    // reaches the default branch.
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Cancel:
            return MessageAnswer::Cancel;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        default:
            // Closed some other way: the answer that changes nothing.
            return message.buttons == MessageButtons::OkCancel ? MessageAnswer::Cancel
                   : message.buttons == MessageButtons::YesNo  ? MessageAnswer::No
                                                               : MessageAnswer::Ok;
    }
}

}  // namespace corvena
