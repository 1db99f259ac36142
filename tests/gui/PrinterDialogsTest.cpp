/*
 * Drives the Printer and Printer Setup dialogs as a user would, with keys, mnemonics and clicks,
 * and then checks the main window's orientation, CORV20.INI and the PDFs printed. The fixture's
 * start installs a dialogs hook that records each caption and passes the dialog to inPrinter when
 * the caption is "Printer" and to inSetup otherwise. A test must set those scripts before Ctrl+P
 * opens the Printer dialog. Page sizes are read back with pdfinfo in points. The CUPS tests at the
 * end run only when the environment names a capture queue, and are skipped otherwise.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/dialogs/PrinterDialog.h"
#include "core/dialogs/PrinterSetupDialog.h"
#include "gui/DesktopFixture.h"
#include "gui/DesktopProgram.h"
#include "support/Process.h"

namespace corvena {
namespace {

using SetupDlg = PrinterSetupDialog;
using test::clickAsUser;

// Processing events after the key lets the shortcuts and slots it triggers run before the caller
// checks their effect.
void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(widget, key, modifiers);
    QApplication::processEvents();
}

/// Chooses an item of a drop-down by its text, as a user picking it.
void chooseItem(TemplateDialog& dialog, int id, const std::string& text) {
    // A failed ASSERT here returns from this helper only. The failure is recorded and the calling
    // script goes on.
    auto* combo = qobject_cast<QComboBox*>(dialog.binding()->widget(id));
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(QString::fromStdString(text));
    ASSERT_GE(index, 0) << text << " is not in list " << id;
    combo->setCurrentIndex(index);
    QApplication::processEvents();
}

/// Types into an edit field in place of its text.
void typeInto(TemplateDialog& dialog, int id, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(dialog.binding()->widget(id));
    ASSERT_NE(edit, nullptr);
    // Select-all followed by Delete empties the field, and keyClicks then sends each character as
    // a key event. An empty text therefore leaves the field empty, as
    // AnEmptyFolderIsRefusedAndHelpOpensTheTopic needs.
    edit->setFocus();
    edit->selectAll();
    key(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromStdString(text));
    QApplication::processEvents();
}

/// The desktop program over a configuration in a folder of its own, with the
/// built-in PDF printer writing into that folder; the Printer dialog and its
/// Printer Setup act as the test tells them.
class PrinterDialogsTest : public test::DesktopFixture {
protected:
    void start(const std::vector<std::string>& names = {}) {
        // Letter whatever the system's paper.
        DesktopFixture::start(names, {{"Platform", "PdfPaper", "Letter"}});
        // The hook runs while the dialog is shown, so each script works the dialog from inside its
        // modal run. It fails the test when the script for that caption was never set.
        program->dialogs().onShown = [this](TemplateDialog& dialog) {
            captions.push_back(dialog.windowTitle().toStdString());
            auto& act = dialog.windowTitle() == QStringLiteral("Printer") ? inPrinter : inSetup;
            ASSERT_TRUE(act) << "unexpected dialog " << captions.back();
            // Keys reach the active window, as they would from the keyboard.
            dialog.activateWindow();
            // Waits up to 2000 ms for the dialog to become the active window before the script
            // sends keys to it.
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000));
            act(dialog);
        };
    }

    ControlBinding& controls() { return *program->window().binding(); }
    std::string orientation() { return controls().text(MainWindow::kOrientation); }
    // Ctrl+P on the main window opens the Printer dialog, whose Setup button leads on to Printer
    // Setup.
    void printSetupFromTheKeyboard() { key(&program->window(), Qt::Key_P, Qt::ControlModifier); }
    // Clicks the main window's Print button as a user would.
    void print() { clickAsUser(controls().widget(MainWindow::kPrint)); }
    // Writes a source into the test folder and returns its path.
    std::string file(const std::string& name, const std::string& text) {
        return dir.write(name, text);
    }
    // Returns pdfinfo's standard output, which includes the page size in points.
    std::string pdfInfo(const std::string& pdf) { return test::runTool({"pdfinfo", pdf}).out; }

    // Captions of the dialogs shown, in the order they appeared.
    std::vector<std::string> captions;
    std::function<void(TemplateDialog&)> inPrinter;
    std::function<void(TemplateDialog&)> inSetup;
};

// In Printer, Alt+S opens Setup. In Setup, Alt+L picks Landscape, A4 is chosen and Return accepts;
// Return then accepts Printer as well. The window's orientation and the printed page must follow.
TEST_F(PrinterDialogsTest, TheKeyboardChoosesLandscapeAndTheWindowAndPagesFollow) {
    start({file("wide.c", "int wide; /* landscape */\n")});
    EXPECT_EQ(orientation(), "Portrait");
    std::vector<std::string> seen;
    inPrinter = [&](TemplateDialog& dialog) {
        seen.push_back(dialog.binding()->text(PrinterDialog::kPrinterName));
        EXPECT_EQ(dialog.binding()->items(PrinterDialog::kQuality),
                  std::vector<std::string>{"600 dpi"});
        // A mnemonic's shortcut fires a moment after its key.
        key(&dialog, Qt::Key_S, Qt::AltModifier);  // Setup...
        // Waits until the hook has seen a second dialog, since the mnemonic's shortcut fires after
        // its key event has been handled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return captions.size() == 2; }, 2000));
        key(&dialog, Qt::Key_Return);
    };
    inSetup = [&](TemplateDialog& dialog) {
        ControlBinding& c = *dialog.binding();
        EXPECT_TRUE(c.isChecked(SetupDlg::kDefaultPrinter));
        EXPECT_EQ(c.text(SetupDlg::kDefaultName), "(currently PDF)");
        EXPECT_EQ(c.items(SetupDlg::kPrinterList), std::vector<std::string>{"PDF"});
        EXPECT_EQ(c.text(SetupDlg::kPdfFolder), dir.file("pdf"));
        EXPECT_TRUE(c.isChecked(SetupDlg::kPortrait));
        EXPECT_EQ(c.text(SetupDlg::kOrientationPicture), "portrait");
        key(&dialog, Qt::Key_L, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.isChecked(SetupDlg::kLandscape); }, 2000));
        EXPECT_FALSE(c.isChecked(SetupDlg::kPortrait));
        EXPECT_EQ(c.text(SetupDlg::kOrientationPicture), "landscape");
        chooseItem(dialog, SetupDlg::kPaperSize, "A4");
        key(&dialog, Qt::Key_Return);
    };
    printSetupFromTheKeyboard();
    EXPECT_EQ(captions, (std::vector<std::string>{"Printer", "Printer Setup"}));
    EXPECT_EQ(seen, std::vector<std::string>{"System Default (PDF)"});
    EXPECT_EQ(orientation(), "Landscape");

    print();
    const std::string pdf = dir.file("pdf/wide.c.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
    // A4 turned on its side.
    EXPECT_NE(pdfInfo(pdf).find("842 x 595 pts"), std::string::npos) << pdfInfo(pdf);
}

// One cancellation path: name becomes the test's suffix through PrintTo and the generator below,
// and okInSetup chooses between OK and Escape in Setup.
struct CancelCase {
    const char* name;
    bool okInSetup;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelledDialogs : public PrinterDialogsTest,
                         public testing::WithParamInterface<CancelCase> {};

// Printer is always left with Escape, so Landscape, Legal and the new folder chosen in Setup must
// reach neither the window, the INI file nor the printed page. Letter portrait is 8.5 × 72 = 612
// by 11 × 72 = 792 points.
TEST_P(CancelledDialogs, LeaveThePrinterAsItWas) {
    start({file("tall.c", "int tall; /* portrait */\n")});
    inPrinter = [&](TemplateDialog& dialog) {
        clickAsUser(dialog.binding()->widget(PrinterDialog::kSetup));
        key(&dialog, Qt::Key_Escape);
    };
    inSetup = [&](TemplateDialog& dialog) {
        clickAsUser(dialog.binding()->widget(SetupDlg::kLandscape));
        chooseItem(dialog, SetupDlg::kPaperSize, "Legal");
        typeInto(dialog, SetupDlg::kPdfFolder, dir.file("elsewhere"));
        if (GetParam().okInSetup) {
            clickAsUser(dialog.binding()->widget(kOkButton));
        } else {
            key(&dialog, Qt::Key_Escape);
        }
    };
    printSetupFromTheKeyboard();
    EXPECT_EQ(captions, (std::vector<std::string>{"Printer", "Printer Setup"}));
    EXPECT_EQ(orientation(), "Portrait");
    // The absence of "elsewhere" shows that the folder typed in Setup was not saved.
    EXPECT_EQ(test::readFile(dir.file("CORV20.INI")).find("elsewhere"), std::string::npos);

    print();
    const std::string pdf = dir.file("pdf/tall.c.pdf");
    ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
    EXPECT_NE(pdfInfo(pdf).find("612 x 792 pts"), std::string::npos) << pdfInfo(pdf);
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelledDialogs,
                         testing::Values(CancelCase{"OkInSetupCancelInPrinter", true},
                                         CancelCase{"CancelInBoth", false}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Printer Setup changes the PDF printer's folder, and OK in both.
class FolderChoice : public PrinterDialogsTest {
protected:
    // Confirms both dialogs with OK. The setup script captures folder by value because it stays
    // stored in inSetup after this call returns.
    void chooseFolder(const std::string& folder) {
        inPrinter = [](TemplateDialog& dialog) {
            clickAsUser(dialog.binding()->widget(PrinterDialog::kSetup));
            clickAsUser(dialog.binding()->widget(kOkButton));
        };
        inSetup = [folder](TemplateDialog& dialog) {
            typeInto(dialog, SetupDlg::kPdfFolder, folder);
            clickAsUser(dialog.binding()->widget(kOkButton));
        };
        printSetupFromTheKeyboard();
    }
};

TEST_F(FolderChoice, AFolderThatDoesNotExistIsMadeAtTheStartOfTheBatch) {
    start({file("deep.c", "int deep; /* nested */\n")});
    const std::string folder = dir.file("made/for/pdf");
    chooseFolder(folder);
    // The saved line must end right after the path, so the whole folder name was stored as typed.
    EXPECT_NE(test::readFile(dir.file("CORV20.INI")).find("PdfFolder=" + folder + "\n"),
              std::string::npos);
    print();
    // The nested folder did not exist before the batch; the PDF landing in it shows that printing
    // made it.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/deep.c.pdf"));
}

TEST_F(FolderChoice, AFolderThatCannotBeMadeIsReportedAndTheWindowGoesOn) {
    start({file("lost.c", "int lost;\n")});
    // A regular file named blocker stands where a folder would be needed, so blocker/pdf cannot be
    // created.
    file("blocker", "a file where a folder should be\n");
    const std::string folder = dir.file("blocker/pdf");
    chooseFolder(folder);
    std::string said;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        said = box.text().toStdString();
        clickAsUser(box.button(QMessageBox::Ok));
    };
    print();
    // rfind with position 0 checks only that the message starts with this text; whatever follows
    // the colon is not checked.
    EXPECT_EQ(said.rfind("The folder " + folder + " for the PDF files could not be made: ", 0), 0u)
        << said;
    // After OK in the box, no modal widget remains, the window is enabled and no folder was left
    // behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(program->window().isEnabled());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// An emptied folder field makes Setup's OK show a box titled "F1 for Help" and keep the dialog
// open, with focus back in the field. Help then opens topic 75, and Cancel in both dialogs leaves
// the orientation as it was.
TEST_F(PrinterDialogsTest, AnEmptyFolderIsRefusedAndHelpOpensTheTopic) {
    start();
    std::string said;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        said = box.text().toStdString();
        EXPECT_EQ(box.windowTitle(), QStringLiteral("F1 for Help"));
        clickAsUser(box.button(QMessageBox::Ok));
    };
    bool stillOpen = false;
    inPrinter = [&](TemplateDialog& dialog) {
        clickAsUser(dialog.binding()->widget(PrinterDialog::kSetup));
        clickAsUser(dialog.binding()->widget(kCancelButton));
    };
    inSetup = [&](TemplateDialog& dialog) {
        typeInto(dialog, SetupDlg::kPdfFolder, "");
        clickAsUser(dialog.binding()->widget(kOkButton));
        // Recorded right after the refused OK, before Help and Cancel change what is shown.
        stillOpen = dialog.isVisible();
        EXPECT_EQ(dialog.focusWidget(), dialog.binding()->widget(SetupDlg::kPdfFolder));
        clickAsUser(dialog.binding()->widget(kHelpButton));
        EXPECT_TRUE(program->helpWindow().isVisible());
        EXPECT_EQ(program->helpWindow().currentTopic(), 75);
        // The help window has the keyboard now.
        clickAsUser(dialog.binding()->widget(kCancelButton));
    };
    printSetupFromTheKeyboard();
    EXPECT_EQ(said, "Please enter the folder for the PDF files.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(orientation(), "Portrait");
}

// ---- real print queues: run by scripts/cups-test.sh ------------------------------

/// The capture queue that scripts/cups-test.sh makes: CORVENA_CUPS_TEST_QUEUE
/// names it and CORVENA_CUPS_TEST_CAPTURE the folder its jobs' PDFs go to.
/// Skipped when they are not set, so that the usual run needs no CUPS.
class CupsPrinterDialogs : public PrinterDialogsTest {
protected:
    // When either variable is unset, GTEST_SKIP ends SetUp and the test body does not run, so the
    // usual run needs no CUPS.
    void SetUp() override {
        const char* queueName = std::getenv("CORVENA_CUPS_TEST_QUEUE");
        const char* captureDir = std::getenv("CORVENA_CUPS_TEST_CAPTURE");
        if (queueName == nullptr || captureDir == nullptr) {
            GTEST_SKIP() << "CORVENA_CUPS_TEST_QUEUE and CORVENA_CUPS_TEST_CAPTURE name no queue";
        }
        queue = queueName;
        capture = captureDir;
    }

    /// Printer Setup chooses the queue as a specific printer on A4 paper.
    void chooseQueue(const std::string& name) {
        // shownName is read after Setup returns, so it holds the name that Printer shows for the
        // Setup choice.
        inPrinter = [this, name](TemplateDialog& dialog) {
            clickAsUser(dialog.binding()->widget(PrinterDialog::kSetup));
            shownName = dialog.binding()->text(PrinterDialog::kPrinterName);
            clickAsUser(dialog.binding()->widget(kOkButton));
        };
        inSetup = [name](TemplateDialog& dialog) {
            clickAsUser(dialog.binding()->widget(SetupDlg::kSpecificPrinter));
            chooseItem(dialog, SetupDlg::kPrinterList, name);
            // Choosing a specific printer disables the PDF folder field.
            EXPECT_FALSE(dialog.binding()->widget(SetupDlg::kPdfFolder)->isEnabled());
            chooseItem(dialog, SetupDlg::kPaperSize, "A4");
            clickAsUser(dialog.binding()->widget(kOkButton));
        };
        printSetupFromTheKeyboard();
    }

    /// The captured document whose job has the title, once the queue has
    /// passed it on; "" when none comes within a minute.
    std::string capturedDocument(const std::string& title) {
        // Polls up to 300 times at 200 ms, about a minute. It matches a .title file whose text is
        // the title plus a newline, takes the .pdf with the same stem, and returns it only once
        // "lpstat -o" lists no jobs left on the queue.
        for (int wait = 0; wait < 300; ++wait) {
            for (const auto& entry : std::filesystem::directory_iterator(capture)) {
                const std::filesystem::path path = entry.path();
                if (path.extension() == ".title" && test::readFile(path.string()) == title + "\n") {
                    const std::string pdf = path.parent_path() / (path.stem().string() + ".pdf");
                    if (std::filesystem::exists(pdf) &&
                        test::runTool({"lpstat", "-o", queue}).out.empty()) {
                        return pdf;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return {};
    }

    std::string queue;
    std::string capture;
    std::string shownName;
};

TEST_F(CupsPrinterDialogs, TheQueueChosenInSetupPrintsTheSource) {
    start({file("window_job.c", "int from_window; /* chosen in Printer Setup */\n")});
    chooseQueue(queue);
    EXPECT_EQ(shownName, queue);
    // The chosen queue must also be stored in the program's printer choice as devNames.
    ASSERT_TRUE(program->printer().choice().devNames);
    EXPECT_EQ(program->printer().choice().devNames->name, queue);

    print();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const std::string pdf = capturedDocument("window_job.c");
    ASSERT_FALSE(pdf.empty()) << "no job titled window_job.c reached " << capture;
    const std::string text = test::runTool({"pdftotext", "-layout", pdf, "-"}).out;
    EXPECT_NE(text.find("int from_window; /* chosen in Printer Setup */"), std::string::npos)
        << text;
    // Portrait A4, as chosen in Setup.
    EXPECT_NE(pdfInfo(pdf).find("595 x 842 pts"), std::string::npos) << pdfInfo(pdf);
}

TEST_F(CupsPrinterDialogs, AQueueRemovedAfterTheDialogIsReportedWhenPrinting) {
    const char* spare = std::getenv("CORVENA_CUPS_TEST_SPARE_QUEUE");
    if (spare == nullptr) {
        GTEST_SKIP() << "CORVENA_CUPS_TEST_SPARE_QUEUE names no queue that may be removed";
    }
    start({file("orphan.c", "int orphan;\n")});
    chooseQueue(spare);
    // The spare queue is deleted with "lpadmin -x" after the dialogs accepted it, so the failure
    // only shows when printing.
    ASSERT_EQ(test::runTool({"lpadmin", "-x", spare}).exitStatus, 0);
    std::vector<std::string> said;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        said.push_back(box.text().toStdString());
        clickAsUser(box.button(QMessageBox::Ok));
    };
    print();
    // Exactly one box is expected, and the window must stay usable afterwards.
    EXPECT_EQ(said, std::vector<std::string>{"Problems accessing information about your printer."});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(program->window().isEnabled());
}

}  // namespace
}  // namespace corvena
