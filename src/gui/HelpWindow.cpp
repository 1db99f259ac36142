/*
 * Provides a top-level help window that shows one resource page per topic number in a text
 * browser, with a toolbar for Back, Forward and Contents. pageOf turns a topic number into a page
 * address, and currentTopic turns the page on show back into a number. close only hides the
 * window, so the browser and its history remain for the next showTopic.
 */
#include "gui/HelpWindow.h"

#include <QAction>
#include <QIcon>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/base/HelpTopics.h"

namespace corvena {

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window), m_browser(new QTextBrowser(this)) {
    setWindowTitle(QStringLiteral("Corvena Help"));
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back =
        bar->addAction(QIcon::fromTheme("go-previous", QIcon(":/icons/buttons/back.svg")), "&Back");
    QAction* forward = bar->addAction(
        QIcon::fromTheme("go-next", QIcon(":/icons/buttons/forward.svg")), "&Forward");
    QAction* contents = bar->addAction(
        QIcon::fromTheme("help-contents", QIcon(":/icons/buttons/contents.svg")), "&Contents");
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // Both start disabled; the browser's availability signals enable them as history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(contents, &QAction::triggered, this, [this] { showTopic(topic::Contents); });
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({QStringLiteral(":/help")});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    auto* hide = new QAction(this);
    // Escape hides the window through an action added to the window itself.
    hide->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(hide, &QAction::triggered, this, &HelpWindow::close);
    addAction(hide);
    resize(640, 560);
}

QString HelpWindow::pageOf(int topic) {
    // Topic 12, for example, becomes qrc:/help/12.html.
    return QStringLiteral("qrc:/help/%1.html").arg(topic);
}

void HelpWindow::showTopic(int topic) {
    m_browser->setSource(QUrl(pageOf(topic)));
    show();
    raise();
    activateWindow();
}

void HelpWindow::close() {
    hide();
}

int HelpWindow::currentTopic() const {
    const QString name = m_browser->source().fileName();
    // Takes the file name up to its first dot, so "12.html" gives 12; with no source yet the name
    // is empty and toInt gives 0.
    return name.section('.', 0, 0).toInt();
}

}  // namespace corvena
