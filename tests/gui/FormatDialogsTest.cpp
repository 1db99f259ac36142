/*
 * Exercises the Margins dialog, the Font Summary, its font chooser and its note inside the desktop
 * program, and, last, a DialogBehaviour run straight on a QtDialogHost. FormatDialogsTest replaces
 * the fixture's hooks. Every message box is recorded in boxes and closed with its default button,
 * failing the test unless its text is in expectedBoxes. Every template dialog is recorded in shown
 * by object name, and the matching entry in turns does what the user would, which must include
 * closing it. Results are read from settings(), from CORV20.INI through ini(), and from the PDFs
 * through pdftotext and pdffonts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/dialogs/FontChooserDialog.h"
#include "core/dialogs/FontNoteDialog.h"
#include "core/dialogs/FontSummaryDialog.h"
#include "core/dialogs/MarginsDialog.h"
#include "gui/DesktopFixture.h"
#include "gui/DesktopProgram.h"
#include "support/Process.h"

// The Margins dialog, the Font Summary, its chooser and note in the desktop
// program, offscreen, printing on the built-in PDF printer.

namespace corvena {
namespace {

using testing::HasSubstr;
using M = MarginsDialog;
using test::clickAsUser;
using F = FontSummaryDialog;
using C = FontChooserDialog;

/// Replaces an edit's text as typing would.
void type(QWidget* widget, const QString& text) {
    // A widget that is not a QLineEdit fails here, and ASSERT returns from this function.
    auto* edit = qobject_cast<QLineEdit*>(widget);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The old text is selected first, so the typed keys replace it rather than append to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Exactly one row must match the text exactly; a missing or doubled family or style fails with
// that text.
void selectRow(QWidget* widget, const QString& text) {
    auto* list = qobject_cast<QListWidget*>(widget);
    ASSERT_NE(list, nullptr);
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

class FormatDialogsTest : public test::DesktopFixture {
protected:
    /// keys: section, key and value written over a new file's settings.
    void start(const std::vector<std::string>& names,
               const std::vector<test::SettingKey>& keys = {}) {
        // The fixture installs its hooks on start, so they are replaced only after its start
        // returns.
        DesktopFixture::start(names, keys);
        program->messageBoxes().onShown = [this](QMessageBox& box) {
            const std::string text = box.text().toStdString();
            boxes.push_back(text);
            // An unexpected text fails the test, but the box is still closed, so the test goes on
            // instead of hanging.
            if (expectedBoxes.count(text) == 0) {
                ADD_FAILURE() << "message: " << text;
            }
            box.defaultButton()->click();
        };
        program->dialogs().onShown = [this](TemplateDialog& dialog) {
            const std::string name = dialog.objectName().toStdString();
            shown.push_back(name);
            const auto turn = turns.find(name);
            // A dialog with no turn fails here, and the hook returns without running anything for
            // it.
            ASSERT_NE(turn, turns.end()) << name;
            turn->second(dialog);
        };
    }

    std::string file(const std::string& name, const std::string& text) {
        return dir.write(name, text);
    }
    // The in-memory settings, which show what a dialog stored at once; ini() shows only what
    // reached the file.
    ProgramSettings& settings() { return program->configuration().settings; }
    void command(int id) { program->window().binding()->command(id); }
    // Sends the print command straight to the binding, then lets queued events run.
    void print() {
        program->window().binding()->command(MainWindow::kPrint);
        QApplication::processEvents();
    }
    std::string ini() { return test::readFile(dir.file("CORV20.INI")); }

    /// What the user does in each dialog, by template name.
    std::map<std::string, std::function<void(TemplateDialog&)>> turns;
    std::vector<std::string> shown;
    std::set<std::string> expectedBoxes;
    std::vector<std::string> boxes;
};

// Clicking Units switches the shown values at once: " 1.00" inches becomes " 25.4" mm (1.00 ×
// 25.4), and Units becomes 2 while the dialog is open. Escape takes that back to 1, both in memory
// and in the file.
TEST_F(FormatDialogsTest, MarginsShowThePrintersMinimumsAndSwitchUnits) {
    start({});
    turns["Margins"] = [&](TemplateDialog& d) {
        ControlBinding& b = *d.binding();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Margins"));
        EXPECT_EQ(b.text(M::kLeft), " 1.00");
        EXPECT_EQ(b.text(M::kMinimumLeft), " 0.00");  // the PDF printer prints to the edge
        EXPECT_EQ(b.text(M::kTabStops), "3");
        EXPECT_EQ(b.text(M::kUnits), "inches");
        EXPECT_EQ(b.text(M::kOrientation), "Portrait");
        clickAsUser(b.widget(M::kUnits));
        EXPECT_EQ(b.text(M::kUnits), "millimeters");
        EXPECT_EQ(b.text(M::kLeft), " 25.4");
        EXPECT_EQ(settings().Units, 2);
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    command(MainWindow::kMenuMargins);
    EXPECT_EQ(shown, (std::vector<std::string>{"Margins"}));
    EXPECT_EQ(settings().Units, 1);
    EXPECT_THAT(ini(), HasSubstr("Units=1\n"));
}

TEST_F(FormatDialogsTest, MarginsSavedAreWhatTheNextPrintUses) {
    start({file("wide.c", "int left_edge;\n")});
    turns["Margins"] = [&](TemplateDialog& d) {
        type(d.binding()->widget(M::kLeft), QStringLiteral("2"));
        // Return in the field presses the default button, which accepts the dialog.
        QTest::keyClick(d.binding()->widget(M::kLeft), Qt::Key_Return);  // the default button
    };
    command(MainWindow::kMenuMargins);
    EXPECT_EQ(settings().LeftMargin, 2.0);
    EXPECT_THAT(ini(), HasSubstr("LeftMargin=2\n"));
    print();
    const std::string bbox =
        test::runTool({"pdftotext", "-bbox", dir.file("pdf/wide.c.pdf"), "-"}).out;
    // The first word starts two inches (144 points) from the sheet's edge.
    const auto word = bbox.find("<word xMin=\"");
    ASSERT_NE(word, std::string::npos) << bbox;
    const double xMin = std::stod(bbox.substr(word + 12));
    EXPECT_NEAR(xMin, 144.0, 1.5) << bbox;
}

// Left and right margins of 5 inches each are set in the file before start, so printing opens
// Margins itself. Two messages are expected. OK with the margins still too wide keeps the dialog
// open with focus on Right. With Right set to 1, OK accepts and the print completes.
TEST_F(FormatDialogsTest, PrintOpensTheMarginsDialogWhenTheMarginsDoNotFit) {
    start({file("fit.c", "int fit;\n")},
          {{"PageLayout", "LeftMargin", "5"}, {"PageLayout", "RightMargin", "5"}});
    expectedBoxes = {
        "The margins specified are outwith the margins allowed by the printer driver.  This "
        "might have been caused by changing the printer without changing Format-Margins/Tabs.",
        "Left margin plus right margin is greater than page width."};
    int opened = 0;
    turns["Margins"] = [&](TemplateDialog& d) {
        ++opened;
        ControlBinding& b = *d.binding();
        clickAsUser(b.widget(kOkButton));  // still too wide: the dialog stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.focusWidget(), b.widget(M::kRight));
        type(b.widget(M::kRight), QStringLiteral("1"));
        clickAsUser(b.widget(kOkButton));
    };
    print();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("pdf/fit.c.pdf")));
    EXPECT_EQ(settings().RightMargin, 1.0);
}

// Each F1 records the help window's topic. Three come from Margins and five from the Font Summary,
// the last on its OK button.
TEST_F(FormatDialogsTest, F1InTheDialogsOpensTheTopicOfTheField) {
    start({});
    std::vector<int> topics;
    auto f1 = [&](QWidget* widget) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F1);
        QApplication::processEvents();
        topics.push_back(program->helpWindow().currentTopic());
    };
    turns["Margins"] = [&](TemplateDialog& d) {
        f1(d.binding()->widget(M::kTop));
        f1(d.binding()->widget(M::kTabStops));
        f1(d.binding()->widget(M::kUnits));
        // Escape now closes the help window, which F1 made active.
        program->helpWindow().close();
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    turns["Fonts"] = [&](TemplateDialog& d) {
        f1(d.binding()->widget(F::kChangeComment));
        f1(d.binding()->widget(F::kFixedPitchOnly));
        f1(d.binding()->widget(F::kLineSpacing));
        f1(d.binding()->widget(F::kCharSpacing));
        f1(d.binding()->widget(kOkButton));
        program->helpWindow().close();
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    command(MainWindow::kMenuMargins);
    command(MainWindow::kMenuFonts);
    EXPECT_EQ(topics, (std::vector<int>{45, 50, 205, 170, 175, 180, 185, 145}));
}

// With fixed pitch only, Change Normal opens the chooser. DejaVu Sans Mono, Bold, 12 is picked
// there, and the note follows because ShowFontWarning is on by default. Ticking Don't Show Again
// stores 0. The summary then shows the new face, size, weight and the "(Fixed Pitch)" tag.
TEST_F(FormatDialogsTest, AFontChosenInTheChooserPrintsEmbedded) {
    start({file("pick.c", "int chosen; /* in the comment font */\n")});
    expectedBoxes = {};
    std::vector<std::string> families;
    turns["Fonts"] = [&](TemplateDialog& d) {
        ControlBinding& b = *d.binding();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Font Summary"));
        EXPECT_TRUE(b.isChecked(F::kFixedPitchOnly));
        EXPECT_EQ(b.text(F::kNormalName), "Courier New");
        clickAsUser(b.widget(F::kChangeNormal));
        EXPECT_EQ(b.text(F::kNormalName), "DejaVu Sans Mono");
        EXPECT_EQ(b.text(F::kNormalPoints), "12");
        EXPECT_EQ(b.text(F::kNormalWeight), "Bold");
        EXPECT_EQ(b.text(F::kNormalStyle), "  (Fixed Pitch)");
        clickAsUser(b.widget(kOkButton));
    };
    turns["BWCCChooseFont"] = [&](TemplateDialog& d) {
        ControlBinding& b = *d.binding();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Change Font - Un-Commented Code"));
        families = b.items(C::kFamily);
        EXPECT_EQ(b.text(C::kSample), "Un-commented Code 123");
        selectRow(b.widget(C::kFamily), QStringLiteral("DejaVu Sans Mono"));
        selectRow(b.widget(C::kStyle), QStringLiteral("Bold"));
        auto* size = qobject_cast<QComboBox*>(b.widget(C::kSize));
        ASSERT_NE(size, nullptr);
        size->setCurrentText(QStringLiteral("12"));
        // The sample shows the font as it stands.
        const QFontInfo sample(b.widget(C::kSample)->font());
        EXPECT_EQ(sample.family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_TRUE(sample.bold());
        clickAsUser(b.widget(kOkButton));
    };
    turns["FontWarnDlg"] = [&](TemplateDialog& d) {
        ControlBinding& b = *d.binding();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Note"));
        EXPECT_EQ(b.text(FontNoteDialog::kText), FontNoteDialog::kNoteText);
        clickAsUser(b.widget(FontNoteDialog::kDontShowAgain));
        clickAsUser(b.widget(kOkButton));
    };
    command(MainWindow::kMenuFonts);
    EXPECT_EQ(shown, (std::vector<std::string>{"Fonts", "BWCCChooseFont", "FontWarnDlg"}));
    EXPECT_EQ(settings().ShowFontWarning, 0);
    EXPECT_EQ(settings().NormalFont.FaceName, "DejaVu Sans Mono");
    EXPECT_EQ(settings().NormalFont.Points, 12);

    // Only fixed-pitch families were offered, and all of them.
    ASSERT_FALSE(families.empty());
    EXPECT_THAT(families, testing::Contains("Liberation Mono"));
    EXPECT_THAT(families, testing::Not(testing::Contains("Liberation Sans")));
    EXPECT_THAT(families, testing::Not(testing::Contains("DejaVu Sans")));
    // Every offered family must be fixed pitch according to QFontDatabase. Noto Sans Mono is let
    // through by name.
    for (const std::string& family : families) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(QString::fromStdString(family)) ||
                    family == "Noto Sans Mono")
            << family;
    }

    // The next print, without a restart, is in the chosen font.
    print();
    const std::string fonts = test::runTool({"pdffonts", dir.file("pdf/pick.c.pdf")}).out;
    // pdffonts columns: font name, type CID TrueType, encoding Identity-H, and yes under emb.
    EXPECT_THAT(fonts, testing::ContainsRegex("DejaVuSansMono-Bold +CID TrueType +Identity-H +yes"))
        << fonts;
    // The note is off for good.
    EXPECT_THAT(ini(), HasSubstr("ShowFontWarning=0\n"));
}

// FixedPitchOnly=0 lets a proportional family such as Nimbus Roman be offered. ShowFontWarning=0
// keeps the note from showing, and it has no turn, so it would fail if it did. Change Comment
// stores its pick in BoldFont.
TEST_F(FormatDialogsTest, AFontWithoutTrueTypeOutlinesPrintsEmbeddedToo) {
    start({file("urw.c", "int urw; /* comment */\n")},
          {{"Misc", "ShowFontWarning", "0"}, {"Preferences", "FixedPitchOnly", "0"}});
    turns["Fonts"] = [&](TemplateDialog& d) {
        clickAsUser(d.binding()->widget(F::kChangeComment));
        clickAsUser(d.binding()->widget(kOkButton));
    };
    turns["BWCCChooseFont"] = [&](TemplateDialog& d) {
        selectRow(d.binding()->widget(C::kFamily), QStringLiteral("Nimbus Roman"));
        selectRow(d.binding()->widget(C::kStyle), QStringLiteral("Italic"));
        clickAsUser(d.binding()->widget(kOkButton));
    };
    command(MainWindow::kMenuFonts);
    ASSERT_EQ(settings().BoldFont.FaceName, "Nimbus Roman");
    print();
    const std::string fonts = test::runTool({"pdffonts", dir.file("pdf/urw.c.pdf")}).out;
    std::istringstream lines(fonts);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("NimbusRoman") != std::string::npos) {
            found = true;
            // After the name, the line must end with yes for embedded, two yes/no columns and two
            // numbers.
            EXPECT_THAT(line, testing::ContainsRegex(" yes +(yes|no) +(yes|no) +[0-9]+ +[0-9]+$"))
                << fonts;
        }
    }
    EXPECT_TRUE(found) << fonts;
}

TEST_F(FormatDialogsTest, AFaceThatIsGoneGetsThePrintFontMessage) {
    const std::string message =
        "Could not create font for 'normal' uncommented code.  Try re-specifying font using "
        "Format - Fonts from the main window.";
    // The face name is set to one that is not installed, so print stops with the message and
    // writes no PDF.
    start({file("gone.c", "int gone;\n")}, {{"NormalFont", "FaceName", "Gone Sans Corvena"}});
    expectedBoxes = {message};
    print();
    EXPECT_EQ(boxes, (std::vector<std::string>{message}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pdf/gone.c.pdf")));
}

// Accepting the chooser with Return in the size field changes the summary's comment name. Cancel
// in the summary then leaves BoldFont and the INI file exactly as before.
TEST_F(FormatDialogsTest, CancelInTheFontSummaryTakesTheChoiceBack) {
    start({}, {{"Preferences", "FixedPitchOnly", "0"}});
    const FontSpec before = settings().BoldFont;
    turns["Fonts"] = [&](TemplateDialog& d) {
        clickAsUser(d.binding()->widget(F::kChangeComment));
        EXPECT_EQ(d.binding()->text(F::kCommentName), "Liberation Serif");
        clickAsUser(d.binding()->widget(kCancelButton));
    };
    turns["BWCCChooseFont"] = [&](TemplateDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Change Font - Commented Code"));
        selectRow(d.binding()->widget(C::kFamily), QStringLiteral("Liberation Serif"));
        // Enter in the size's field accepts the chooser.
        QTest::keyClick(d.binding()->widget(C::kSize), Qt::Key_Return);
    };
    const std::string file = ini();
    command(MainWindow::kMenuFonts);
    EXPECT_EQ(shown, (std::vector<std::string>{"Fonts", "BWCCChooseFont"}));
    EXPECT_EQ(settings().BoldFont, before);
    EXPECT_EQ(ini(), file);
}

TEST_F(FormatDialogsTest, LabelMnemonicsMoveTheFocusToTheirFields) {
    start({});
    using Keys = std::vector<std::pair<Qt::Key, int>>;
    // Each Alt+letter must move focus to the given control. QTRY waits for activation and focus,
    // which arrive through the window system.
    auto tryKeys = [](TemplateDialog& d, const Keys& keys) {
        // Shortcuts go to the active window.
        d.activateWindow();
        QTRY_VERIFY(d.isActiveWindow());
        for (const auto& [key, id] : keys) {
            QTest::keyClick(&d, key, Qt::AltModifier);
            QTRY_COMPARE(d.focusWidget(), d.binding()->widget(id));
        }
    };
    turns["Margins"] = [&](TemplateDialog& d) {
        tryKeys(d, {{Qt::Key_R, M::kRight}, {Qt::Key_B, M::kBottom}, {Qt::Key_S, M::kTabStops}});
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    turns["Fonts"] = [&](TemplateDialog& d) {
        tryKeys(d, {{Qt::Key_S, F::kLineSpacing},
                    {Qt::Key_P, F::kCharSpacing},
                    {Qt::Key_C, F::kChangeComment}});
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    turns["BWCCChooseFont"] = [&](TemplateDialog& d) {
        tryKeys(d, {{Qt::Key_Y, C::kStyle}, {Qt::Key_S, C::kSize}, {Qt::Key_F, C::kFamily}});
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    // Alt+C only focuses Change Comment, so neither of these runs opens the chooser.
    command(MainWindow::kMenuMargins);
    command(MainWindow::kMenuFonts);
    // Space on a focused Change button presses it.
    turns["Fonts"] = [&](TemplateDialog& d) {
        d.binding()->widget(F::kChangeNormal)->setFocus();
        QTest::keyClick(d.binding()->widget(F::kChangeNormal), Qt::Key_Space);
        QTest::keyClick(&d, Qt::Key_Escape);
    };
    command(MainWindow::kMenuFonts);
    // The chooser appears once, opened by Space on Change Normal in the third run.
    EXPECT_EQ(shown, (std::vector<std::string>{"Margins", "Fonts", "Fonts", "BWCCChooseFont"}));
}

/// Ends in init(), as the Margins dialog does when the printer cannot be
/// measured.
class EndsWhileOpening : public DialogBehaviour {
public:
    std::string_view templateName() const override { return "Margins"; }
    // end() is called before the dialog is shown.
    void init(DialogControls& controls) override { controls.end(kCancelButton); }
    void command(int, DialogControls&) override {}
};

// runModal returns the id passed to end(). onShown never runs, since the dialog ended while
// opening; had it run, done(-5) would have changed the result as well.
TEST(TemplateDialogHost, ADialogEndedWhileOpeningIsNotShown) {
    QtDialogHost host;
    bool shown = false;
    host.onShown = [&](TemplateDialog& dialog) {
        shown = true;
        dialog.done(-5);
    };
    EndsWhileOpening dialog;
    EXPECT_EQ(host.runModal(dialog), kCancelButton);
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace corvena
