/*
 * Binds a tree of Qt widgets and actions to a DialogBehaviour through integer control ids. The
 * constructor maps each id found in the id property, on the root and every descendant, to the
 * objects carrying it; connectControls then turns clicks, triggers, edits and selection changes
 * into calls on the behaviour, and the other methods read or write controls by id. The text,
 * check, item and selection setters block the signals of what they change, so changes from code
 * are not reported as user actions. A picture label shows an icon and reports its name as its
 * text; end passes a result to the callback given at construction.
 */
#include "gui/ControlBinding.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>
#include <cstdlib>

#include "devices/qt/DeviceFont.h"

namespace corvena {
namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Empty list handed out for ids with no controls, so objects() can return a reference without
// adding to the map.
const std::vector<QPointer<QObject>> kNone;

// The name of the picture a picture label shows.
constexpr const char* kPictureName = "pictureName";

// A label counts as a picture when the property is set at all, whatever its value.
bool isPicture(const QLabel* label) {
    return label->property(ControlBinding::kPictureProperty).isValid();
}

void showPicture(QLabel& label, const QString& name) {
    // The property holds a path pattern whose %1 takes the name: "pics/%1.svg" with "ok" gives
    // "pics/ok.svg"; a label without a minimum size draws at 48 by 48.
    const QString path = label.property(ControlBinding::kPictureProperty).toString().arg(name);
    const QSize size = label.minimumSize().isEmpty() ? QSize(48, 48) : label.minimumSize();
    // Kept so text() returns the name of the picture shown.
    label.setProperty(kPictureName, name);
    label.setPixmap(QIcon(path).pixmap(size));
}

}  // namespace

// Parented to the root, so the binding goes when the dialog goes; the root is prepended so it too
// can carry an id. One id may gather several objects, say a button and an action, in findChildren
// order.
ControlBinding::ControlBinding(QWidget& root, DialogBehaviour& behaviour,
                               std::function<void(int)> onEnd)
    : QObject(&root), m_root(root), m_behaviour(behaviour), m_onEnd(std::move(onEnd)) {
    QList<QObject*> found = root.findChildren<QObject*>();
    found.prepend(&root);
    for (QObject* object : found) {
        const QVariant id = object->property(kIdProperty);
        if (id.isValid()) {
            m_controls[id.toInt()].emplace_back(object);
        }
    }
}

int ControlBinding::idOf(const QObject* object) {
    // Walks up to the first object with an id; a window's own id still counts, but the walk stops
    // there, so a control in a nested window never takes an id from outside it. No id gives 0.
    for (; object != nullptr; object = object->parent()) {
        const QVariant id = object->property(kIdProperty);
        if (id.isValid()) {
            return id.toInt();
        }
        if (object->isWidgetType() && static_cast<const QWidget*>(object)->isWindow()) {
            break;
        }
    }
    return 0;
}

const std::vector<QPointer<QObject>>& ControlBinding::objects(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? kNone : found->second;
}

QWidget* ControlBinding::widget(int id) const {
    // A QPointer is null once its object is destroyed, so dead controls are passed over; the first
    // live widget wins.
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            return static_cast<QWidget*>(object.data());
        }
    }
    return nullptr;
}

void ControlBinding::connectControls() {
    for (const auto& [id, list] : m_controls) {
        for (const QPointer<QObject>& object : list) {
            // A plain int copy for the lambdas to capture.
            const int controlId = id;
            // Each call adds another set of connections; with the binding as context object they
            // end when it is destroyed.
            if (auto* button = qobject_cast<QAbstractButton*>(object)) {
                connect(button, &QAbstractButton::clicked, this,
                        [this, controlId] { m_behaviour.command(controlId, *this); });
            } else if (auto* action = qobject_cast<QAction*>(object)) {
                connect(action, &QAction::triggered, this,
                        [this, controlId] { m_behaviour.command(controlId, *this); });
            } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
                connect(edit, &QLineEdit::textEdited, this,
                        [this, controlId] { m_behaviour.edited(controlId, *this); });
            } else if (auto* list = qobject_cast<QListWidget*>(object)) {
                // A mouse click makes the row current before it selects it:
                // the selection's own signal is the one that sees both.
                connect(list, &QListWidget::currentRowChanged, this,
                        [this, controlId] { m_behaviour.selectionChanged(controlId, *this); });
                connect(list, &QListWidget::itemSelectionChanged, this,
                        [this, controlId] { m_behaviour.selectionChanged(controlId, *this); });
            } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
                connect(combo, &QComboBox::currentIndexChanged, this,
                        [this, controlId] { m_behaviour.selectionChanged(controlId, *this); });
                // A combo box with an edit field: what is typed there is an edit.
                if (combo->isEditable()) {
                    connect(combo, &QComboBox::editTextChanged, this,
                            [this, controlId] { m_behaviour.edited(controlId, *this); });
                }
            }
        }
    }
}

void ControlBinding::command(int id) {
    // Lets code run a control's command as if it had been used.
    m_behaviour.command(id, *this);
}

std::string ControlBinding::text(int id) const {
    // Only the first widget with the id is read; an unknown kind or no widget gives an empty
    // string, and the text comes back as UTF-8.
    QWidget* w = widget(id);
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        text = edit->text();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        text = isPicture(label) ? label->property(kPictureName).toString() : label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        text = group->title();
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        text = combo->currentText();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        text = plain->toPlainText();
    }
    return text.toStdString();
}

void ControlBinding::setText(int id, std::string_view value) {
    // Unlike text(), every object with the id is written, actions included; the value is read as
    // UTF-8.
    const QString text = toQString(value);
    for (const QPointer<QObject>& object : objects(id)) {
        // Blocked so a change from code is not reported back to the behaviour as an edit.
        const QSignalBlocker quiet(object);
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            edit->setText(text);
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            if (isPicture(label)) {
                showPicture(*label, text);
            } else {
                label->setText(text);
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            button->setText(text);
        } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
            group->setTitle(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            combo->setCurrentText(text);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
            plain->setPlainText(text);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setText(text);
        }
    }
}

bool ControlBinding::isChecked(int id) const {
    // The first button or action decides; neither gives false.
    for (const QPointer<QObject>& object : objects(id)) {
        if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            return button->isChecked();
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            return action->isChecked();
        }
    }
    return false;
}

void ControlBinding::setChecked(int id, bool checked) {
    for (const QPointer<QObject>& object : objects(id)) {
        const QSignalBlocker quiet(object);
        if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            // Radio buttons of one group take turns; clearing one must not wait
            // for another to be checked.
            const bool exclusive = button->autoExclusive();
            button->setAutoExclusive(false);
            button->setChecked(checked);
            // The old setting comes back so the group behaves as before for the user.
            button->setAutoExclusive(exclusive);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setChecked(checked);
        }
    }
}

bool ControlBinding::isEnabled(int id) const {
    // The first widget or action decides; a widget also reads as disabled when a parent is.
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            return static_cast<QWidget*>(object.data())->isEnabled();
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            return action->isEnabled();
        }
    }
    return false;
}

void ControlBinding::setEnabled(int id, bool enabled) {
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            static_cast<QWidget*>(object.data())->setEnabled(enabled);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setEnabled(enabled);
        }
    }
}

bool ControlBinding::isVisible(int id) const {
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            // isHidden rather than isVisible, so a control counts as visible while its window is
            // not yet shown.
            return !static_cast<QWidget*>(object.data())->isHidden();
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            return action->isVisible();
        }
    }
    return false;
}

void ControlBinding::setVisible(int id, bool visible) {
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            static_cast<QWidget*>(object.data())->setVisible(visible);
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            action->setVisible(visible);
        }
    }
}

std::vector<std::string> ControlBinding::items(int id) const {
    // Only list widgets and combo boxes have items; any other control gives an empty list.
    std::vector<std::string> result;
    QWidget* w = widget(id);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        for (int row = 0; row < list->count(); ++row) {
            result.push_back(list->item(row)->text().toStdString());
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int row = 0; row < combo->count(); ++row) {
            result.push_back(combo->itemText(row).toStdString());
        }
    }
    return result;
}

void ControlBinding::setItems(int id, const std::vector<std::string>& values) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string& value : values) {
        texts.append(toQString(value));
    }
    QWidget* w = widget(id);
    const QSignalBlocker quiet(w);
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        list->clear();
        list->addItems(texts);
        // The new contents start with no row current, and the behaviour is not told, as signals
        // are blocked.
        list->setCurrentRow(-1);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->clear();
        combo->addItems(texts);
        combo->setCurrentIndex(-1);
    }
}

std::optional<std::size_t> ControlBinding::selectedIndex(int id) const {
    QWidget* w = widget(id);
    int row = -1;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        row = list->currentRow();
        // A list can keep a current row with nothing selected; that counts as no selection.
        if (row >= 0 && !list->item(row)->isSelected()) {
            row = -1;
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        row = combo->currentIndex();
    }
    return row < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(row));
}

void ControlBinding::setSelectedIndex(int id, std::optional<std::size_t> index) {
    QWidget* w = widget(id);
    const QSignalBlocker quiet(w);
    // No index, or one past the end, clears the selection: a combo of 3 items given 5 shows none.
    const int row = index ? static_cast<int>(*index) : -1;
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (row >= 0 && row < list->count()) {
            list->setCurrentRow(row);
            // Scrolls so the chosen row is in view.
            list->scrollToItem(list->item(row));
        } else {
            list->setCurrentRow(-1);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        combo->setCurrentIndex(row < combo->count() ? row : -1);
    }
}

void ControlBinding::setFont(int id, const LogicalFont& description) {
    QFont font = qtFontOf(description);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    // A nonzero height sets the pixel size from its size, -20 giving 20 pixels; 0 keeps the size
    // qtFontOf chose.
    if (description.Height != 0) {
        font.setPixelSize(std::abs(description.Height));
    }
    // Only widgets take the font; actions with the id keep theirs.
    for (const QPointer<QObject>& object : objects(id)) {
        if (object && object->isWidgetType()) {
            static_cast<QWidget*>(object.data())->setFont(font);
        }
    }
}

void ControlBinding::focusAndSelectAll(int id) {
    QWidget* w = widget(id);
    if (w == nullptr) {
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Only line edits have their text selected; other widgets just take focus.
        edit->selectAll();
    }
}

void ControlBinding::setCaption(std::string_view caption) {
    m_root.setWindowTitle(toQString(caption));
}

void ControlBinding::end(int result) {
    // Without a callback, end does nothing.
    if (m_onEnd) {
        m_onEnd(result);
    }
}

}  // namespace corvena
