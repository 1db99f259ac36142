#pragma once

#include <QWidget>

#include "core/base/HelpViewer.h"

class QTextBrowser;

namespace corvena {

/// The program's help: one page per topic number, from the program's
/// resources, with Back, Forward and Contents and links between topics.
class HelpWindow : public QWidget, public HelpViewer {
public:
    HelpWindow();

    void showTopic(int topic) override;
    void close() override;

    /// The page on show, as its topic number; 0 before the first.
    int currentTopic() const;
    /// The address of a topic's page.
    static QString pageOf(int topic);

private:
    QTextBrowser* m_browser;
};

}  // namespace corvena
