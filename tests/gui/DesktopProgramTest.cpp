/*
 * Drives the desktop program's main window the way a user would, on top of DesktopFixture: each
 * test writes sources into the fixture's folder, starts the program with their names, then works
 * the list, buttons, menus, drag and drop, clipboard and help keys. Printing is judged by the
 * files that appear in the folder's "pdf" directory, read back with pdftotext. Saved state is
 * judged by reading CORV20.INI. Modal windows are answered through the onShown hooks of
 * messageBoxes() and dialogs(), which run while the window is up; each hook here ends with a click
 * or key that closes it.
 */
#include "gui/DesktopProgram.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/ContentWarningDialog.h"
#include "gui/DesktopFixture.h"
#include "gui/PreviewWindow.h"
#include "support/FakeMessageHost.h"
#include "support/Process.h"

namespace corvena {
namespace {

/// The desktop program with its main window's controls at hand.
class DesktopTest : public test::DesktopFixture {
protected:
    // Every main-window control is reached through this ControlBinding by its MainWindow id,
    // whether the test reads a text, reads the items or sends a command.
    ControlBinding& controls() { return *program->window().binding(); }
    // qobject_cast gives null if the kList widget is not a QListWidget, and the tests dereference
    // the result without a check.
    QListWidget* list() { return qobject_cast<QListWidget*>(controls().widget(MainWindow::kList)); }
    // The list's items as strings; the tests compare them with full paths from dir.file, so
    // entries are stored as full paths, not as the names given.
    std::vector<std::string> entries() { return controls().items(MainWindow::kList); }
    QAbstractButton* button(int id) {
        return qobject_cast<QAbstractButton*>(controls().widget(id));
    }
    // Pending events are processed first so that an F1 press has reached the help window before it
    // is read.
    int topicShown() {
        QApplication::processEvents();
        // A hidden help window yields 0, so a press that opened no topic fails against any
        // expected topic.
        return program->helpWindow().isVisible() ? program->helpWindow().currentTopic() : 0;
    }
    // Writes the source into the fixture folder and returns the path dir.write gives; the default
    // text is one C declaration with a comment, enough for a printable source.
    std::string file(const std::string& name, const std::string& text = "int x; /* x */\n") {
        return dir.write(name, text);
    }
};

using test::clickAsUser;

// Four names give three entries because "./zed.c" is the same file as "zed.c". The entries come
// back as full paths in the order ABC.c, my file.c, zed.c, the count reads "3" and the first row
// is current.
TEST_F(DesktopTest, NamesGivenAtStartAreListedSortedWithTheirCount) {
    file("zed.c");
    file("my file.c");
    file("ABC.c");
    start({"zed.c", "my file.c", "ABC.c", "./zed.c"});
    EXPECT_EQ(entries(), (std::vector<std::string>{dir.file("ABC.c"), dir.file("my file.c"),
                                                   dir.file("zed.c")}));
    EXPECT_EQ(controls().text(MainWindow::kCount), "3");
    EXPECT_EQ(list()->currentRow(), 0);
    EXPECT_EQ(program->window().windowTitle(), "Corvena");
}

// The drop carries three URLs: b.c, which is new; a.c, which is already listed; and a non-local
// https URL. Only b.c is added, giving two entries.
TEST_F(DesktopTest, DroppedFilesAreAddedOnceAndOtherDropsIgnored) {
    start({file("a.c")});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file("b.c"))),
                  QUrl::fromLocalFile(QString::fromStdString(dir.file("a.c"))),
                  QUrl(QStringLiteral("https://example.org/c.c"))});
    // A drop reaches the window whose drag-enter it accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&program->window(), &enter);
    // The drop below is only acted on because this drag-enter was accepted first.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&program->window(), &drop);
    EXPECT_EQ(entries(), (std::vector<std::string>{dir.file("a.c"), dir.file("b.c")}));
    QMimeData text;
    text.setText(QStringLiteral("just text"));
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // ignore() clears the accepted flag before sending, so isAccepted afterwards shows only what
    // the window decided for a text-only drag.
    refused.ignore();
    QApplication::sendEvent(&program->window(), &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(entries().size(), 2u);
}

// Row 1 is b.c. After Delete, row 1 stays current and now holds c.c, and the count label follows
// to "2".
TEST_F(DesktopTest, DeleteInTheListRemovesTheHighlightedEntry) {
    start({file("a.c"), file("b.c"), file("c.c")});
    list()->setFocus();
    list()->setCurrentRow(1);
    press(list(), Qt::Key_Delete);
    EXPECT_EQ(entries(), (std::vector<std::string>{dir.file("a.c"), dir.file("c.c")}));
    EXPECT_EQ(list()->currentRow(), 1);
    EXPECT_EQ(controls().text(MainWindow::kCount), "2");
}

// Rows are clicked in the viewport rather than set with setCurrentRow, so preview and clear act on
// the row the mouse chose. Row 1 previews as b.c. Row 2 (c.c) is cleared, leaving a.c and b.c.
TEST_F(DesktopTest, AnEntryClickedWithTheMouseIsTheOnePreviewedAndCleared) {
    start({file("a.c"), file("b.c"), file("c.c")});
    auto click = [&](int row) {
        const QRect place = list()->visualItemRect(list()->item(row));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
        QApplication::processEvents();
    };
    click(1);
    program->window().binding()->command(MainWindow::kPreview);
    QApplication::processEvents();
    ASSERT_NE(program->preview(), nullptr);
    EXPECT_EQ(program->preview()->windowTitle(), QStringLiteral("Print Preview: b.c"));
    // The preview is closed before the next click, so a later check sees only the main window.
    program->preview()->close();

    click(2);
    program->window().binding()->command(MainWindow::kClearHighlighted);
    EXPECT_EQ(entries(), (std::vector<std::string>{dir.file("a.c"), dir.file("b.c")}));
}

// Delete in an ordinary edit of the program removes the character after the cursor ("abc" to
// "bc"), and the list stays empty.
TEST_F(DesktopTest, DeleteInAnEditDeletesACharacterAsUsual) {
    start();
    QLineEdit edit(QStringLiteral("abc"));
    edit.show();
    edit.setFocus();
    edit.setCursorPosition(0);
    press(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("bc"));
    EXPECT_EQ(entries().size(), 0u);
}

// The expected numbers are the help topics the program assigns to each control, compared as given.
TEST_F(DesktopTest, F1OpensTheTopicOfTheFocusedControl) {
    start({file("a.c")});
    button(MainWindow::kPrint)->setFocus();
    press(button(MainWindow::kPrint), Qt::Key_F1);
    EXPECT_EQ(topicShown(), 55);
    list()->setFocus();
    press(list(), Qt::Key_F1);
    EXPECT_EQ(topicShown(), 150);
    button(MainWindow::kClearAll)->setFocus();
    press(button(MainWindow::kClearAll), Qt::Key_F1);
    EXPECT_EQ(topicShown(), 215);
}

// Top-level menus are found by their text, including the & mnemonic marker. F1 on a menu with no
// active item gives the menu's topic. Making About active first gives that item's topic. Each menu
// is hidden before the next one pops up.
TEST_F(DesktopTest, F1InAMenuOpensTheTopicOfWhatIsHighlighted) {
    start();
    QMenu* format = nullptr;
    QMenu* options = nullptr;
    QMenu* help = nullptr;
    for (QAction* entry : program->window().menuBar()->actions()) {
        if (entry->text() == "Forma&t") {
            format = entry->menu();
        } else if (entry->text() == "&Options") {
            options = entry->menu();
        } else if (entry->text() == "&Help") {
            help = entry->menu();
        }
    }
    ASSERT_NE(format, nullptr);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(help, nullptr);
    format->popup(QPoint(10, 10));
    QApplication::processEvents();
    press(format, Qt::Key_F1);
    EXPECT_EQ(topicShown(), 165);
    format->hide();
    help->popup(QPoint(10, 10));
    QApplication::processEvents();
    for (QAction* item : help->actions()) {
        if (item->text() == "&About") {
            help->setActiveAction(item);
        }
    }
    press(help, Qt::Key_F1);
    EXPECT_EQ(topicShown(), 220);
    help->hide();
    options->popup(QPoint(10, 10));
    QApplication::processEvents();
    press(options, Qt::Key_F1);
    EXPECT_EQ(topicShown(), 145);
    options->hide();
}

// Print with an empty list raises "No filename entered." Each F1 goes to whichever widget has
// focus at that moment, and the two presses must give topics 20 and then 145. The box is then
// closed with Ok.
TEST_F(DesktopTest, F1InAMessageBoxOpensItsTopicThenThatOfItsButton) {
    start();
    std::vector<int> topics;
    std::string text;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        text = box.text().toStdString();
        press(QApplication::focusWidget(), Qt::Key_F1);
        topics.push_back(topicShown());
        press(QApplication::focusWidget(), Qt::Key_F1);
        topics.push_back(topicShown());
        box.button(QMessageBox::Ok)->click();
    };
    button(MainWindow::kPrint)->click();
    EXPECT_EQ(text, "No filename entered.");
    EXPECT_EQ(topics, (std::vector<int>{20, 145}));
}

// Each source is printed to its own PDF, named as the source plus ".pdf". No modal window is left
// open after the click returns.
TEST_F(DesktopTest, ThePrintButtonPrintsEverySourceToPdf) {
    start(
        {file("queue.c", "int ring[8]; /* storage */\n"), file("Stack.pas", "var top; { top }\n")});
    button(MainWindow::kPrint)->click();
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("pdf/queue.c.pdf")));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("pdf/Stack.pas.pdf")));
    const std::string text = test::runTool({"pdftotext", dir.file("pdf/queue.c.pdf"), "-"}).out;
    EXPECT_NE(text.find("int ring[8]; /* storage */"), std::string::npos) << text;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Twenty thousand lines keep a.c printing long enough for the progress dialog to be up when the
// zero-delay timer fires inside the print's event loop.
TEST_F(DesktopTest, CancelInTheProgressDialogAbandonsTheSourceAndAsksAboutTheRest) {
    std::string big;
    for (int i = 0; i < 20000; ++i) {
        big += "int line" + std::to_string(i) + "; /* comment */\n";
    }
    start({file("a.c", big), file("b.c")});
    std::string question;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        question = box.text().toStdString();
        // Yes to the question cancels the remaining jobs, so b.c is never printed either.
        clickAsUser(box.button(QMessageBox::Yes));
    };
    std::string caption;
    // Runs once events are processed while the print is under way. It records the progress caption
    // and checks that the dialog is modal, then cancels it with a click that a modal block would
    // swallow.
    QTimer::singleShot(0, &program->window(), [&] {
        TemplateDialog* progress = program->progress().dialog();
        ASSERT_NE(progress, nullptr);
        caption = progress->windowTitle().toStdString();
        // The main window takes no input while a source prints.
        EXPECT_EQ(QApplication::activeModalWidget(), progress);
        clickAsUser(progress->binding()->widget(kCancelButton));
    });
    // The click returns only after printing ends, so by the checks below the timer and the message
    // hook have both run.
    button(MainWindow::kPrint)->click();
    EXPECT_EQ(caption, "a.c");
    EXPECT_EQ(question, "Cancel rest of print jobs?");
    EXPECT_FALSE(std::filesystem::exists(dir.file("pdf/a.c.pdf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pdf/b.c.pdf")));
    EXPECT_EQ(program->progress().dialog(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// One choice in the content warning: radio and button are ContentWarningDialog control ids,
// clicked in that order in the first warning.
struct WarningCase {
    const char* name;
    int radio;
    int button;
    bool printed;        ///< the first source
    bool secondAsked;    ///< the second binary source of the batch asks again
    const char* stored;  ///< NeverWarnBinary afterwards
};

// Lets gtest print a case by its name instead of by its raw bytes.
void PrintTo(const WarningCase& c, std::ostream* os) {
    *os << c.name;
}

class WarningChoices : public DesktopTest, public testing::WithParamInterface<WarningCase> {};

// Both sources hold a control character (0x01 and 0x02), so each is a candidate for the binary
// warning. The first warning must start with the per-file radio checked and a message naming ASCII
// 1. Any later warning is answered Yes, so two.c prints in every case.
TEST_P(WarningChoices, DecideThisSourceAndTheNextWarnings) {
    const WarningCase& c = GetParam();
    start({file("one.c", "a\x01\n"), file("two.c", "b\x02\n")});
    std::vector<std::string> captions;
    program->dialogs().onShown = [&](TemplateDialog& dialog) {
        captions.push_back(dialog.windowTitle().toStdString());
        if (captions.size() == 1) {
            EXPECT_TRUE(dialog.binding()->isChecked(ContentWarningDialog::kWarnPerFile));
            EXPECT_EQ(
                dialog.binding()
                    ->text(ContentWarningDialog::kMessage)
                    .rfind("Source file might be binary (non-text).  Character found is ASCII 1.",
                           0),
                0u);
            // As the user would: input that a modal window blocks is lost.
            clickAsUser(dialog.binding()->widget(c.radio));
            // The radio is clicked before the button, because the button ends the dialog.
            clickAsUser(dialog.binding()->widget(c.button));
        } else {
            clickAsUser(dialog.binding()->widget(ContentWarningDialog::kYes));
        }
    };
    button(MainWindow::kPrint)->click();
    EXPECT_EQ(captions.front(), "one.c");
    // A second caption appears only when the choice made for one.c still warns on the next source
    // of the batch.
    EXPECT_EQ(captions.size(), c.secondAsked ? 2u : 1u);
    EXPECT_EQ(std::filesystem::exists(dir.file("pdf/one.c.pdf")), c.printed);
    EXPECT_TRUE(std::filesystem::exists(dir.file("pdf/two.c.pdf")));
    EXPECT_NE(
        test::readFile(dir.file("CORV20.INI")).find(std::string("NeverWarnBinary=") + c.stored),
        std::string::npos);
}

// Four choices: per-file warns again; quiet-for-batch and quiet-for-session skip the second
// warning; never-warn skips it and stores NeverWarnBinary=1. The case name becomes the test's
// suffix.
INSTANTIATE_TEST_SUITE_P(
    Choices, WarningChoices,
    testing::Values(WarningCase{"PerFileYes", ContentWarningDialog::kWarnPerFile,
                                ContentWarningDialog::kYes, true, true, "0"},
                    WarningCase{"QuietForBatchYes", ContentWarningDialog::kQuietForBatch,
                                ContentWarningDialog::kYes, true, false, "0"},
                    WarningCase{"QuietForSessionNo", ContentWarningDialog::kQuietForSession,
                                ContentWarningDialog::kNo, false, false, "0"},
                    WarningCase{"NeverNo", ContentWarningDialog::kNeverWarn,
                                ContentWarningDialog::kNo, false, false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first run is closed so its list, saved.c, is written. Arguments holding "*.c" produce
// exactly one message and still yield the config path. A program built from them shows the saved
// list.
TEST_F(DesktopTest, ArgumentsWithAWildcardAreRefusedAndTheSavedListComesBack) {
    start({file("saved.c")});
    program->window().close();
    program.reset();

    test::FakeMessageHost messages;
    const std::vector<std::string> arguments{"--config", dir.file("CORV20.INI"), "my file.c",
                                             "*.c"};
    DesktopProgram::Options options =
        DesktopProgram::optionsFor(arguments, dir.path(), "0.1.0", messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Wild card characters are not allowed on command line.  No files will be added to "
              "list box.");
    EXPECT_EQ(options.configPath, dir.file("CORV20.INI"));
    program = std::make_unique<DesktopProgram>(std::move(options));
    EXPECT_EQ(entries(), std::vector<std::string>{dir.file("saved.c")});

    // Names with blanks in them, accepted, take the saved list's place.
    const std::vector<std::string> named{"--config", dir.file("CORV20.INI"), "my file.c"};
    // The second argument list has only "my file.c", so its entry replaces the saved list and no
    // further message is shown.
    program.reset();
    program = std::make_unique<DesktopProgram>(
        DesktopProgram::optionsFor(named, dir.path(), "0.1.0", messages));
    EXPECT_EQ(entries(), std::vector<std::string>{dir.file("my file.c")});
    EXPECT_EQ(messages.shown.size(), 1u);
}

// Get adds a clipboard entry as a third row. Closing then writes only the two files, sorted, as
// Number=2, File0 and File1, and no line containing "Clipboard".
TEST_F(DesktopTest, ClosingSavesTheListWithoutTheClipboardsEntry) {
    start({file("b.c"), file("a.c")});
    QGuiApplication::clipboard()->setText(QStringLiteral("int clip;\n"));
    program->dialogs().onShown = [&](TemplateDialog& dialog) {
        clickAsUser(dialog.binding()->widget(kOkButton));
    };
    button(MainWindow::kGet)->click();
    ASSERT_EQ(entries().size(), 3u);
    program->window().close();
    const std::string ini = test::readFile(dir.file("CORV20.INI"));
    EXPECT_NE(ini.find("Number=2\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("File0=" + dir.file("a.c") + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("File1=" + dir.file("b.c") + "\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Clipboard"), std::string::npos) << ini;
}

// Control 1001 of the About dialog shows the program name with the version passed in the options,
// "0.1.0".
TEST_F(DesktopTest, AboutShowsTheVersion) {
    start();
    std::string name;
    program->dialogs().onShown = [&](TemplateDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Corvena"));
        name = dialog.binding()->text(1001);
        QTest::keyClick(&dialog, Qt::Key_Escape);
    };
    controls().command(MainWindow::kMenuAbout);
    EXPECT_EQ(name, "Corvena v0.1.0");
}

// The first Get shows the Clipboard Format dialog with control 163 checked and 171 empty. The test
// picks C and types a description. The entry starts with the first 19 characters of that
// description followed by ", Rtrvd ". After printing, Clipboard.pdf holds both the clipboard text
// and the description, and the entry's ", Rtrvd " becomes ", Prntd ".
TEST_F(DesktopTest, GetTakesTheClipboardTextWhichThenPrints) {
    start();
    QGuiApplication::clipboard()->setText(QStringLiteral("int clip; /* from the clipboard */\n"));
    std::vector<std::string> shown;
    program->dialogs().onShown = [&](TemplateDialog& dialog) {
        shown.push_back(dialog.windowTitle().toStdString());
        EXPECT_TRUE(dialog.binding()->isChecked(163));  // Generic, the first time
        EXPECT_EQ(dialog.binding()->text(171), "");
        clickAsUser(dialog.binding()->widget(152));  // C
        QTest::keyClicks(dialog.binding()->widget(171), "Sort routine and more text");
        clickAsUser(dialog.binding()->widget(kOkButton));
    };
    clickAsUser(button(MainWindow::kGet));
    EXPECT_EQ(shown, std::vector<std::string>{"Clipboard Format"});
    ASSERT_EQ(entries().size(), 1u);
    EXPECT_EQ(entries()[0].rfind("Sort routine and mo, Rtrvd ", 0), 0u) << entries()[0];
    EXPECT_EQ(controls().text(MainWindow::kCount), "1");

    button(MainWindow::kPrint)->click();
    const std::string pdf = dir.file("pdf/Clipboard.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
    const std::string text = test::runTool({"pdftotext", pdf, "-"}).out;
    EXPECT_NE(text.find("int clip; /* from the clipboard */"), std::string::npos) << text;
    EXPECT_NE(text.find("Sort routine and mo"), std::string::npos) << text;
    EXPECT_EQ(entries()[0].rfind("Sort routine and mo, Prntd ", 0), 0u) << entries()[0];
}

// This hook replaces the fixture's failing one, because the message here is expected. The list
// stays empty.
TEST_F(DesktopTest, GetWithNoTextOnTheClipboardSaysSo) {
    start();
    QGuiApplication::clipboard()->clear();
    std::string said;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        said = box.text().toStdString();
        box.defaultButton()->click();
    };
    button(MainWindow::kGet)->click();
    EXPECT_EQ(said, "There is no text in the clipboard that Corvena can print.");
    EXPECT_TRUE(entries().empty());
}

}  // namespace
}  // namespace corvena
