/*
 * An application-wide event filter that takes F1 and Delete key presses before the widgets see
 * them. Both are consumed and their action is posted with a zero timer, so it runs after the key's
 * handling ends.
 */
#include "gui/KeyFilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "core/program/HelpRequests.h"
#include "gui/ControlBinding.h"

namespace corvena {
namespace {

bool within(const QObject* object, const QObject* ancestor) {
    // Walks up the parent chain; an object counts as within itself, and a null ancestor never
    // matches.
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

KeyFilter::KeyFilter(HelpRequests& help, QObject* fileList, std::function<void()> deleteInList)
    : m_help(help), m_fileList(fileList), m_deleteInList(std::move(deleteInList)) {}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on widgets are examined; every other event passes through unchanged.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        // With a menu popup open, the control id passed is 0 rather than that of the focused
        // widget.
        const bool inMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
        // The key goes to the control with the focus: the one F1 is about.
        const int focused = inMenu ? 0 : ControlBinding::idOf(watched);
        QTimer::singleShot(0, this, [this, inMenu, focused] { m_help.f1(inMenu, focused); });
        return true;
    }
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
        QApplication::activePopupWidget() == nullptr && within(watched, m_fileList)) {
        QTimer::singleShot(0, this, [this] { m_deleteInList(); });
        return true;
    }
    return false;
}

}  // namespace corvena
