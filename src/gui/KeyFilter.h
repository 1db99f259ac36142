#pragma once

#include <QObject>
#include <functional>

namespace corvena {

class HelpRequests;

/// Sees F1 and Delete in every window, dialog, message box and menu of the
/// program before the controls do. F1 opens the help that belongs to what is
/// on screen; Delete in the main window's file list removes the highlighted
/// entry, and elsewhere reaches the control as usual. Both are carried out
/// once the key's own handling is over, as posted requests.
class KeyFilter : public QObject {
public:
    /// deleteInList runs when Delete is pressed while the list has the focus.
    KeyFilter(HelpRequests& help, QObject* fileList, std::function<void()> deleteInList);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpRequests& m_help;
    QObject* m_fileList;
    std::function<void()> m_deleteInList;
};

}  // namespace corvena
