#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "core/dialogs/DialogBehaviour.h"

class QWidget;

namespace corvena {

/// The controls interface over the widgets (and menu actions) of a built
/// template, found by their "controlId" property; forwards clicks, edits and
/// selection changes to the dialog's behaviour. Where several objects carry
/// one id (a button and the menu command of the same number), reading takes
/// the first widget and changing changes them all.
class ControlBinding : public QObject, public DialogControls {
public:
    /// The property that carries a control's id in the templates.
    static constexpr const char* kIdProperty = "controlId";
    /// A label with this property is a picture: the text set on it names the
    /// picture it shows, whose resource path is the property with %1
    /// replaced by that name (":/icons/orientation-%1.svg").
    static constexpr const char* kPictureProperty = "picture";

    /// onEnd is called when the behaviour ends the dialog.
    ControlBinding(QWidget& root, DialogBehaviour& behaviour, std::function<void(int)> onEnd);

    /// Connects the controls' signals to the behaviour. Call after init(),
    /// so that what init() sets is not taken for the user's doing.
    void connectControls();

    /// The id a widget carries, or that of the nearest parent that carries
    /// one; 0 when none does.
    static int idOf(const QObject* object);

    std::string text(int id) const override;
    void setText(int id, std::string_view text) override;
    bool isChecked(int id) const override;
    void setChecked(int id, bool checked) override;
    bool isEnabled(int id) const override;
    void setEnabled(int id, bool enabled) override;
    bool isVisible(int id) const override;
    void setVisible(int id, bool visible) override;
    std::vector<std::string> items(int id) const override;
    void setItems(int id, const std::vector<std::string>& items) override;
    std::optional<std::size_t> selectedIndex(int id) const override;
    void setSelectedIndex(int id, std::optional<std::size_t> index) override;
    void setFont(int id, const LogicalFont& font) override;
    void focusAndSelectAll(int id) override;
    void setCaption(std::string_view caption) override;
    void end(int result) override;

    /// Sends a command to the behaviour as if its control were pressed.
    void command(int id);
    /// The first widget with the id; none when the template has none.
    QWidget* widget(int id) const;

private:
    const std::vector<QPointer<QObject>>& objects(int id) const;

    QWidget& m_root;
    DialogBehaviour& m_behaviour;
    std::function<void(int)> m_onEnd;
    std::map<int, std::vector<QPointer<QObject>>> m_controls;
};

}  // namespace corvena
