#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/HelpViewer.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// A dialog's controls, addressed by their ids. The desktop program
/// implements it over the widgets of the dialog's template; tests over maps.
/// A control that the template lacks reads as empty and ignores changes.
class DialogControls {
public:
    virtual ~DialogControls() = default;

    virtual std::string text(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;
    virtual bool isChecked(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isEnabled(int id) const = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    virtual bool isVisible(int id) const = 0;
    virtual void setVisible(int id, bool visible) = 0;

    /// The items of a list or drop-down, in their order.
    virtual std::vector<std::string> items(int id) const = 0;
    /// Replaces the items; nothing is selected afterwards.
    virtual void setItems(int id, const std::vector<std::string>& items) = 0;
    /// The selected item of a list or drop-down; none when nothing is.
    virtual std::optional<std::size_t> selectedIndex(int id) const = 0;
    /// Selects an item (none clears the selection). Selecting by program
    /// sends no selection notification.
    virtual void setSelectedIndex(int id, std::optional<std::size_t> index) = 0;

    /// Shows the control's text in the font (a sample of it); the height is
    /// in screen pixels. Controls that cannot show fonts ignore it.
    virtual void setFont(int /*id*/, const LogicalFont& /*font*/) {}

    /// Gives the control the focus with its whole text selected.
    virtual void focusAndSelectAll(int id) = 0;
    virtual void setCaption(std::string_view caption) = 0;
    /// Ends the dialog with a result.
    virtual void end(int result) = 0;
};

/// What a dialog does, apart from its looks: opening, buttons, edits,
/// selections, closing.
class DialogBehaviour {
public:
    virtual ~DialogBehaviour() = default;
    /// The template the dialog is built from ("Warning", "Clipboard", ...).
    virtual std::string_view templateName() const = 0;
    virtual void init(DialogControls& controls) = 0;
    /// A button (or menu command) with this id was pressed, or a check box or
    /// radio button with this id was clicked.
    virtual void command(int id, DialogControls& controls) = 0;
    /// The user changed the text of an edit field (or of an editable list).
    virtual void edited(int /*id*/, DialogControls& /*controls*/) {}
    /// The user changed the selection of a list or drop-down.
    virtual void selectionChanged(int /*id*/, DialogControls& /*controls*/) {}
};

/// A dialog with OK, Cancel and Help: OK runs accept(), which ends the dialog
/// when its checks pass; Cancel runs cancel(), which ends it with nothing
/// changed; Help opens the dialog's topic and the dialog stays. Every other
/// command goes to otherCommand().
class OkCancelHelpDialog : public DialogBehaviour {
public:
    void command(int id, DialogControls& controls) final;

protected:
    OkCancelHelpDialog(HelpViewer& help, int helpTopic) : m_help(help), m_topic(helpTopic) {}

    virtual void accept(DialogControls& controls) = 0;
    /// Ends the dialog with kCancelButton; a dialog that changed something
    /// while it was open puts it back first.
    virtual void cancel(DialogControls& controls);
    virtual void otherCommand(int /*id*/, DialogControls& /*controls*/) {}

    HelpViewer& help() { return m_help; }

private:
    HelpViewer& m_help;
    int m_topic;
};

/// Runs dialogs modally, owned by the main window.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    /// Returns the result the dialog ended with.
    virtual int runModal(DialogBehaviour& dialog) = 0;
};

/// Results of the standard buttons, which end a dialog with their own id.
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
/// Every dialog's Help button.
inline constexpr int kHelpButton = 998;

}  // namespace corvena
