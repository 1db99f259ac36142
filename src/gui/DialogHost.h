#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "core/dialogs/DialogBehaviour.h"
#include "gui/ControlBinding.h"

class QWidget;

namespace corvena {

/// A dialog built from a template, whose Escape and close box go to the
/// behaviour as the Cancel command (2); the behaviour decides whether that
/// ends it.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(QWidget* owner, std::string_view templateName);
    bool built() const { return m_built; }
    /// Binds the behaviour, runs its init() and connects the controls.
    ControlBinding& bind(DialogBehaviour& behaviour);
    ControlBinding* binding() { return m_binding; }
    /// The behaviour has ended the dialog (it may do so while it opens).
    bool ended() const { return m_ended; }

    void reject() override;

private:
    bool m_built = false;
    bool m_ended = false;
    ControlBinding* m_binding = nullptr;
};

/// The window a new modal window belongs to: the modal window on top when
/// there is one, else the given owner.
QWidget* topOwner(QWidget* owner);

/// Runs dialogs modally over the main window: modal to that window only, so
/// that the help window stays usable beside them.
class QtDialogHost : public DialogHost {
public:
    explicit QtDialogHost(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    /// -1 when the dialog's template cannot be built.
    int runModal(DialogBehaviour& dialog) override;

    /// Called with each dialog once it is shown, before the user acts (tests
    /// use it to act on the dialog).
    std::function<void(TemplateDialog&)> onShown;

private:
    QWidget* m_owner;
};

}  // namespace corvena
