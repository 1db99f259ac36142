#include "gui/DialogHost.h"

#include <QApplication>
#include <QTimer>

#include "gui/TemplateRegistry.h"

namespace corvena {

TemplateDialog::TemplateDialog(QWidget* owner, std::string_view templateName) : QDialog(owner) {
    m_built = buildDialogTemplate(templateName, *this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

ControlBinding& TemplateDialog::bind(DialogBehaviour& behaviour) {
    m_binding = new ControlBinding(*this, behaviour, [this](int result) {
        m_ended = true;
        done(result);
    });
    behaviour.init(*m_binding);
    m_binding->connectControls();
    return *m_binding;
}

void TemplateDialog::reject() {
    if (m_binding != nullptr) {
        m_binding->command(kCancelButton);
    } else {
        QDialog::reject();
    }
}

QWidget* topOwner(QWidget* owner) {
    // Over a window that is modal itself (the progress dialog of a print)
    // the new one goes on top of it, or neither would take input.
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr ? modal : owner;
}

int QtDialogHost::runModal(DialogBehaviour& behaviour) {
    QWidget* owner = topOwner(m_owner);
    TemplateDialog dialog(owner, behaviour.templateName());
    if (!dialog.built()) {
        return -1;
    }
    dialog.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    dialog.bind(behaviour);
    if (dialog.ended()) {
        // Ended while opening (nothing to show it for): exec() would show it
        // again and wait.
        return dialog.result();
    }
    dialog.setFixedSize(dialog.sizeHint());
    if (onShown) {
        QTimer::singleShot(0, &dialog, [this, &dialog] { onShown(dialog); });
    }
    return dialog.exec();
}

}  // namespace corvena
