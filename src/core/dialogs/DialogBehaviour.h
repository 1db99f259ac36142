#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvena {

/// A dialog's controls, addressed by their ids. The GUI implements it over
/// real widgets; tests over a map.
class DialogControls {
public:
    virtual ~DialogControls() = default;
    virtual std::string text(int id) const = 0;
    virtual void setText(int id, std::string_view text) = 0;
    virtual bool isChecked(int id) const = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual void setEnabled(int id, bool enabled) = 0;
    /// Gives the control the focus with its whole text selected.
    virtual void focusAndSelectAll(int id) = 0;
    virtual void setCaption(std::string_view caption) = 0;
    /// Ends the dialog with a result.
    virtual void end(int result) = 0;
};

/// What a dialog does, apart from its looks: opening, buttons, closing.
class DialogBehaviour {
public:
    virtual ~DialogBehaviour() = default;
    /// The template the dialog is built from ("Warning", "Clipboard", ...).
    virtual std::string_view templateName() const = 0;
    virtual void init(DialogControls& controls) = 0;
    /// A button (or menu command) with this id was pressed.
    virtual void command(int id, DialogControls& controls) = 0;
};

/// Runs dialogs modally, owned by the main window.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    /// Returns the result the dialog ended with.
    virtual int runModal(DialogBehaviour& dialog) = 0;
};

/// Opens a topic of the program's help.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(int topic) = 0;
};

}  // namespace corvena
