/*
 * Opens the Headers and Footers, Preferences and User Defined Comments dialogs through the main
 * window's menu actions and works each with a script. It then checks CORV20.INI, the in-memory
 * settings, the main window and the PDFs printed, which are read back with pdftotext and pdffonts.
 * Message boxes take answers from the answers queue in order and are recorded in boxes. openDialog
 * installs the dialogs hook for a single command and clears it afterwards, so a dialog shown
 * later, such as a content warning, needs a hook of its own. Parameterized cases check the help
 * topics that F1 and the Help buttons open.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/ContentWarningDialog.h"
#include "core/dialogs/HeaderFooterDialog.h"
#include "core/dialogs/PreferencesDialog.h"
#include "core/dialogs/UserDefinedCommentsDialog.h"
#include "gui/DesktopFixture.h"
#include "gui/DesktopProgram.h"
#include "support/Process.h"

namespace corvena {
namespace {

using HF = HeaderFooterDialog;
using UD = UserDefinedCommentsDialog;
using PD = PreferencesDialog;
using test::clickAsUser;
using test::typeInto;

/// The desktop program over a configuration in a folder of its own, printing
/// on the built-in PDF printer into that folder; its settings dialogs are
/// opened from the menu and worked by a script.
class SettingsDialogsTest : public test::DesktopFixture {
protected:
    void start(const std::vector<std::string>& names = {}) {
        DesktopFixture::start(names);
        // Records every box. When no answer is queued, it fails the test and closes the box with
        // its default button so that the program can go on.
        program->messageBoxes().onShown = [this](QMessageBox& box) {
            boxes.push_back(box.text().toStdString());
            if (answers.empty()) {
                ADD_FAILURE() << "unexpected message: " << box.text().toStdString();
                box.defaultButton()->click();
                return;
            }
            // The front answer is used up first, so {Ok, Ok} answers two boxes in the order they
            // appear.
            QAbstractButton* answer = box.button(answers.front());
            answers.erase(answers.begin());
            clickAsUser(answer);
        };
    }

    ControlBinding& controls() { return *program->window().binding(); }
    QAbstractButton* button(int id) {
        return qobject_cast<QAbstractButton*>(controls().widget(id));
    }

    /// Chooses the menu command and runs the script on the dialog it opens;
    /// returns the dialog's caption ("" when none opened).
    std::string openDialog(int command, const std::function<void(TemplateDialog&)>& script) {
        std::string caption;
        program->dialogs().onShown = [&](TemplateDialog& dialog) {
            caption = dialog.windowTitle().toStdString();
            // As a window manager does with a new window.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&dialog] {
                return QApplication::focusWidget() != nullptr &&
                       QApplication::focusWidget()->window() == &dialog;
            }));
            script(dialog);
            if (dialog.isVisible()) {
                ADD_FAILURE() << caption << " still open";
                QTest::keyClick(&dialog, Qt::Key_Escape);
            }
        };
        QAction* action = nullptr;
        for (QAction* candidate : program->window().findChildren<QAction*>()) {
            if (ControlBinding::idOf(candidate) == command) {
                action = candidate;
            }
        }
        EXPECT_NE(action, nullptr);
        if (action != nullptr) {
            EXPECT_TRUE(action->isEnabled()) << command;
            action->trigger();
        }
        // The hook refers to the local caption, so it must not outlive this call; a later dialog
        // would otherwise write to a dead variable.
        program->dialogs().onShown = nullptr;
        QApplication::processEvents();
        return caption;
    }

    void print() {
        button(MainWindow::kPrint)->click();
        QApplication::processEvents();
    }
    std::string ini() { return test::readFile(dir.file("CORV20.INI")); }
    std::string pdfText(const std::string& name) {
        return test::runTool({"pdftotext", "-layout", dir.file("pdf/" + name), "-"}).out;
    }
    std::string pdfFonts(const std::string& name) {
        return test::runTool({"pdffonts", dir.file("pdf/" + name)}).out;
    }
    // Returns 0 when the help window is hidden, so a missing topic shows up as 0 in the
    // comparison.
    int topicShown() {
        QApplication::processEvents();
        return program->helpWindow().isVisible() ? program->helpWindow().currentTopic() : 0;
    }

    std::vector<std::string> boxes;
    std::vector<QMessageBox::StandardButton> answers;
};

QWidget* control(TemplateDialog& dialog, int id) {
    return dialog.binding()->widget(id);
}

TEST_F(SettingsDialogsTest, TheMenuCommandsOpenTheirDialogs) {
    start();
    EXPECT_EQ(openDialog(MainWindow::kMenuHeaderFooter,
                         [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }),
              "Headers and Footers");
    EXPECT_EQ(openDialog(MainWindow::kMenuPreferences,
                         [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }),
              "Preferences");
    EXPECT_EQ(openDialog(MainWindow::kMenuUserDefinedComments,
                         [](TemplateDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }),
              "User Defined Comments");
}

// A new configuration puts the page number at the bottom right. Choosing center and top must be
// saved as PageNumHorz=2 and PageNumVert=1, and must print "Page 1" before the first source line.
TEST_F(SettingsDialogsTest, ThePageNumberMovedToTheHeaderPrintsAboveTheSource) {
    start({dir.write("moved.c", "int first_line; /* one */\nint second_line;\n")});
    openDialog(MainWindow::kMenuHeaderFooter, [](TemplateDialog& d) {
        // A new file has the number at the bottom right.
        EXPECT_TRUE(d.binding()->isChecked(HF::kPageNumRight));
        EXPECT_TRUE(d.binding()->isChecked(HF::kPageNumBottom));
        clickAsUser(control(d, HF::kPageNumCenter));
        clickAsUser(control(d, HF::kPageNumTop));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_NE(ini().find("PageNumHorz=2\nPageNumVert=1\n"), std::string::npos) << ini();
    print();
    const std::string text = pdfText("moved.c.pdf");
    const std::size_t page = text.find("Page 1");
    const std::size_t first = text.find("int first_line;");
    ASSERT_NE(page, std::string::npos) << text;
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_LT(page, first) << text;
    // The header's line holds the name, the number and the date.
    const std::string header =
        text.substr(text.rfind('\n', page) + 1, text.find('\n', page) - text.rfind('\n', page) - 1);
    EXPECT_NE(header.find("moved.c"), std::string::npos) << header;
}

TEST_F(SettingsDialogsTest, TheFileNameTurnedOffIsNotPrinted) {
    start({dir.write("zebra.c", "int stripes;\n")});
    print();
    EXPECT_NE(pdfText("zebra.c.pdf").find("zebra.c"), std::string::npos);
    // Removing the first PDF means the next check reads only the second print.
    std::filesystem::remove(dir.file("pdf/zebra.c.pdf"));
    openDialog(MainWindow::kMenuHeaderFooter, [](TemplateDialog& d) {
        EXPECT_TRUE(d.binding()->isChecked(HF::kWantTitle));
        // Alt+P toggles the Print Filename check box. The wait lets the shortcut fire before
        // Return accepts with OK.
        QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);  // "&Print Filename"
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.binding()->isChecked(HF::kWantTitle); }));
        QTest::keyClick(&d, Qt::Key_Return);  // OK, the default button
    });
    EXPECT_NE(ini().find("WantTitle=0\n"), std::string::npos) << ini();
    print();
    const std::string text = pdfText("zebra.c.pdf");
    EXPECT_NE(text.find("int stripes;"), std::string::npos) << text;
    // Neither "zebra" nor "zebra.c" may appear anywhere once the name is turned off.
    EXPECT_EQ(text.find("zebra"), std::string::npos) << text;
}

TEST_F(SettingsDialogsTest, AUserDefinedCommentPrintsInTheBoldFont) {
    const std::string source = "value = 1\n## note\n";
    start({dir.write("first.xyz", source)});
    // Nothing on the page but the source: no header or footer items.
    openDialog(MainWindow::kMenuHeaderFooter, [](TemplateDialog& d) {
        for (const int id : {HF::kWantPageNum, HF::kWantTitle, HF::kWantDate}) {
            clickAsUser(control(d, id));
        }
        clickAsUser(control(d, kOkButton));
    });
    // Activating single-line comments alone asks whether block comments are wanted; No is the
    // queued answer.
    answers = {QMessageBox::No};  // no block comments
    openDialog(MainWindow::kMenuUserDefinedComments, [](TemplateDialog& d) {
        EXPECT_EQ(d.binding()->text(UD::kExtension), ".XXX");
        EXPECT_EQ(d.focusWidget(), control(d, UD::kExtension));
        typeInto(control(d, UD::kExtension), QStringLiteral(".xyz"));
        typeInto(control(d, UD::kSingle), QStringLiteral("##"));
        clickAsUser(control(d, UD::kActivate));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_EQ(boxes, std::vector<std::string>{std::string(UD::kWantBlocks)});
    // The extension typed as .xyz is saved as .XYZ, and block markers stay empty.
    EXPECT_NE(ini().find("[Custom]\nCustomExtension=.XYZ\nCustomSingle=##\nCustomStart=\n"
                         "CustomEnd=\nCustomUse=1\n"),
              std::string::npos)
        << ini();
    print();
    const std::string withSyntax = pdfFonts("first.xyz.pdf");
    EXPECT_NE(pdfText("first.xyz.pdf").find("## note"), std::string::npos);
    EXPECT_NE(withSyntax.find("Bold"), std::string::npos) << withSyntax;

    // The syntax turned off: the same text prints in the normal font alone.
    openDialog(MainWindow::kMenuUserDefinedComments, [](TemplateDialog& d) {
        EXPECT_TRUE(d.binding()->isChecked(UD::kActivate));
        EXPECT_EQ(d.binding()->text(UD::kSingle), "##");
        clickAsUser(control(d, UD::kActivate));
        clickAsUser(control(d, kOkButton));
    });
    // A fresh file replaces the list, so the file is printed again under the syntax now turned
    // off.
    dir.write("second.xyz", source);
    controls().command(MainWindow::kClearAll);
    program->mainWindow().filesDropped({dir.file("second.xyz")});
    // With the syntax off, the program asks how to print the unknown file; OK picks the normal
    // font, which must be LiberationMono with no Bold face.
    answers = {QMessageBox::Ok};  // print in the normal font
    print();
    EXPECT_EQ(boxes.back(),
              "Don't know how to handle comments for second.xyz.  Press OK to print using the "
              "'normal' font, or Cancel to skip.");
    const std::string withoutSyntax = pdfFonts("second.xyz.pdf");
    EXPECT_NE(pdfText("second.xyz.pdf").find("## note"), std::string::npos);
    EXPECT_NE(withoutSyntax.find("LiberationMono"), std::string::npos) << withoutSyntax;
    EXPECT_EQ(withoutSyntax.find("Bold"), std::string::npos) << withoutSyntax;
}

// A Start marker without an End is refused, with focus moved to End. Equal markers are refused
// next, with Start focused and its text selected. Different markers are then accepted and switch
// block comments on.
TEST_F(SettingsDialogsTest, ARefusedFieldIsSelectedAndTheDialogStays) {
    start();
    answers = {QMessageBox::Ok, QMessageBox::Ok};
    openDialog(MainWindow::kMenuUserDefinedComments, [this](TemplateDialog& d) {
        typeInto(control(d, UD::kStart), QStringLiteral("(*"));
        clickAsUser(control(d, kOkButton));
        ASSERT_TRUE(d.isVisible());
        auto* end = qobject_cast<QLineEdit*>(control(d, UD::kEnd));
        EXPECT_EQ(d.focusWidget(), end);
        typeInto(end, QStringLiteral("(*"));
        clickAsUser(control(d, kOkButton));
        ASSERT_TRUE(d.isVisible());
        auto* start = qobject_cast<QLineEdit*>(control(d, UD::kStart));
        EXPECT_EQ(d.focusWidget(), start);
        EXPECT_EQ(start->selectedText(), QStringLiteral("(*"));
        EXPECT_EQ(boxes, (std::vector<std::string>{std::string(UD::kBothOrNeither),
                                                   std::string(UD::kMustDiffer)}));
        typeInto(end, QStringLiteral("*)"));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_EQ(program->configuration().settings.CustomStart, "(*");
    EXPECT_EQ(program->configuration().settings.CustomEnd, "*)");
    EXPECT_EQ(program->configuration().settings.CustomBlockOn, 1);
}

TEST_F(SettingsDialogsTest, PreferencesApplyToTheMainWindowAtOnce) {
    start();
    EXPECT_TRUE(button(MainWindow::kClearAll)->isEnabled());
    EXPECT_FALSE(program->window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Maximized stay-on-top sets the window flag at once, and ClearFileList disables Clear All.
    // The second pass clicks both again and restores them.
    openDialog(MainWindow::kMenuPreferences, [](TemplateDialog& d) {
        EXPECT_TRUE(d.binding()->isChecked(PD::kTopMostMinimized));  // a new file's choice
        clickAsUser(control(d, PD::kTopMostMaximized));
        clickAsUser(control(d, PD::kClearFileList));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_FALSE(button(MainWindow::kClearAll)->isEnabled());
    EXPECT_TRUE(program->window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing the window flags must not leave the main window hidden.
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_NE(ini().find("TopMostMaximized=1\n"), std::string::npos) << ini();
    EXPECT_NE(ini().find("ClearFileList=1\n"), std::string::npos) << ini();

    openDialog(MainWindow::kMenuPreferences, [](TemplateDialog& d) {
        clickAsUser(control(d, PD::kTopMostMaximized));
        clickAsUser(control(d, PD::kClearFileList));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_TRUE(button(MainWindow::kClearAll)->isEnabled());
    EXPECT_FALSE(program->window().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(SettingsDialogsTest, PreferencesMakeAWarningQuietForTheSessionShowAgain) {
    start({dir.write("odd.c", "a\x01\n")});
    int warnings = 0;
    // captures warnings by reference and choice by value, since the installed hook outlives each
    // call of answerWarning. Each warning gets the chosen mode and then Yes.
    const auto answerWarning = [&](int choice) {
        program->dialogs().onShown = [&warnings, choice](TemplateDialog& d) {
            ++warnings;
            clickAsUser(control(d, choice));
            clickAsUser(control(d, ContentWarningDialog::kYes));
        };
    };
    answerWarning(ContentWarningDialog::kQuietForSession);
    print();
    print();
    // QuietForSession suppresses the warning on the second print of the same session.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(program->mainWindow().warningModes().binary, WarningMode::QuietForSession);

    // OK in Preferences with Never Warn unchecked puts the binary mode back to WarnPerFile, so the
    // next print warns again.
    openDialog(MainWindow::kMenuPreferences, [](TemplateDialog& d) {
        EXPECT_FALSE(d.binding()->isChecked(PD::kNeverWarnBinary));
        clickAsUser(control(d, kOkButton));
    });
    EXPECT_EQ(program->mainWindow().warningModes().binary, WarningMode::WarnPerFile);
    answerWarning(ContentWarningDialog::kWarnPerFile);
    print();
    EXPECT_EQ(warnings, 2);
}

// Cancel, Escape and the close box each discard the changes, so the INI text, the settings and the
// window stay equal to the snapshot.
TEST_F(SettingsDialogsTest, CancelLeavesTheSettingsAndTheFileAsTheyWere) {
    start();
    const std::string before = ini();
    const ProgramSettings settings = program->configuration().settings;
    openDialog(MainWindow::kMenuHeaderFooter, [](TemplateDialog& d) {
        clickAsUser(control(d, HF::kWantPageNum));
        clickAsUser(control(d, HF::kFileDate));
        clickAsUser(control(d, kCancelButton));
    });
    openDialog(MainWindow::kMenuPreferences, [](TemplateDialog& d) {
        clickAsUser(control(d, PD::kClearFileList));
        clickAsUser(control(d, PD::kNeverWarnBinary));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    openDialog(MainWindow::kMenuUserDefinedComments, [](TemplateDialog& d) {
        typeInto(control(d, UD::kExtension), QStringLiteral("pas"));
        typeInto(control(d, UD::kStart), QStringLiteral("{"));
        clickAsUser(control(d, UD::kActivate));
        d.close();  // the close box
    });
    EXPECT_EQ(ini(), before);
    EXPECT_EQ(program->configuration().settings, settings);
    EXPECT_TRUE(button(MainWindow::kClearAll)->isEnabled());
    EXPECT_EQ(program->mainWindow().warningModes().binary, WarningMode::WarnPerFile);
}

// One dialog's help map: f1 pairs a control id with the topic F1 must open there, and helpButton
// is the Help button's topic.
struct HelpCase {
    const char* name;
    int command;
    std::vector<std::pair<int, int>> f1;  ///< focused control, topic F1 opens
    int helpButton;                       ///< topic of the Help button
};

void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogHelp : public SettingsDialogsTest, public testing::WithParamInterface<HelpCase> {};

// Focuses each listed control, presses F1 and records the topic shown, then presses Help. The
// dialog must stay open throughout, and the recorded list must equal the expected one in order.
TEST_P(DialogHelp, F1AndTheHelpButtonOpenTheirTopics) {
    const HelpCase& c = GetParam();
    start();
    std::vector<int> topics;
    std::vector<int> expected;
    openDialog(c.command, [&](TemplateDialog& d) {
        for (const auto& [id, topic] : c.f1) {
            QWidget* widget = control(d, id);
            ASSERT_NE(widget, nullptr) << id;
            widget->setFocus();
            QTest::keyClick(widget, Qt::Key_F1);
            topics.push_back(topicShown());
            expected.push_back(topic);
        }
        clickAsUser(control(d, kHelpButton));
        topics.push_back(topicShown());
        expected.push_back(c.helpButton);
        EXPECT_TRUE(d.isVisible());
        clickAsUser(control(d, kCancelButton));
    });
    EXPECT_EQ(topics, expected);
}

// The ids and topics are used exactly as the dialogs define them.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogHelp,
    testing::Values(HelpCase{"HeaderFooter",
                             MainWindow::kMenuHeaderFooter,
                             {{400, 95}, {405, 95}, {413, 95}, {421, 95}, {419, 95}, {1, 145}},
                             95},
                    HelpCase{"Preferences",
                             MainWindow::kMenuPreferences,
                             {{700, 70}, {701, 70}, {704, 215}, {705, 70}, {706, 70}, {2, 145}},
                             70},
                    HelpCase{"UserDefinedComments",
                             MainWindow::kMenuUserDefinedComments,
                             {{501, 85}, {503, 85}, {505, 85}, {998, 145}},
                             85}),
    [](const auto& info) { return std::string(info.param.name); });

// An End marker without a Start makes OK show a box. F1 pressed on the box's focused widget must
// open topic 85; OK then closes the box and Cancel closes the dialog.
TEST_F(SettingsDialogsTest, F1InTheDialogsMessageBoxOpensItsTopic) {
    start();
    std::vector<int> topics;
    program->messageBoxes().onShown = [&](QMessageBox& box) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        topics.push_back(topicShown());
        box.button(QMessageBox::Ok)->click();
    };
    openDialog(MainWindow::kMenuUserDefinedComments, [](TemplateDialog& d) {
        typeInto(control(d, UD::kEnd), QStringLiteral("*/"));
        clickAsUser(control(d, kOkButton));
        clickAsUser(control(d, kCancelButton));
    });
    EXPECT_EQ(topics, std::vector<int>{85});
}

// Alt with each label's letter must move focus to its field, and Alt+A must check Activate.
TEST_F(SettingsDialogsTest, LabelMnemonicsMoveTheFocusToTheirFields) {
    start();
    openDialog(MainWindow::kMenuUserDefinedComments, [](TemplateDialog& d) {
        const std::pair<Qt::Key, int> keys[] = {{Qt::Key_L, UD::kSingle},
                                                {Qt::Key_S, UD::kStart},
                                                {Qt::Key_E, UD::kEnd},
                                                {Qt::Key_F, UD::kExtension}};
        for (const auto& [key, id] : keys) {
            // Keys go to the control with the focus.
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
            EXPECT_TRUE(QTest::qWaitFor([&d, id = id] {
                return QApplication::focusWidget() == control(d, id);
            })) << id;
        }
        QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&d] { return d.binding()->isChecked(UD::kActivate); }));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
}

}  // namespace
}  // namespace corvena
