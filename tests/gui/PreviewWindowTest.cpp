/*
 * Checks that the print preview window shows the same pages that printing produces. Each test
 * starts the desktop program over generated C sources, opens the preview with the main window's
 * preview command, and then drives the window through its own methods or through key presses. The
 * first test renders the printed PDF with pdftoppm and compares its ink with the preview's page
 * images. The other tests check page bounds, zoom sizes, refresh after a settings change, a
 * content warning answered No, and printing from inside the preview.
 */
#include "gui/PreviewWindow.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "core/dialogs/ContentWarningDialog.h"
#include "gui/DesktopFixture.h"
#include "gui/DesktopProgram.h"
#include "support/PageImages.h"
#include "support/Process.h"

namespace corvena {
namespace {

class PreviewWindowTest : public test::DesktopFixture {
protected:
    // Writes a C file with a comment line holding the name, followed by the given number of
    // numbered declarations, each with a trailing comment, and returns the path that dir.write
    // gives. Eighty such lines fill exactly two pages under the default settings, as the first
    // test asserts.
    std::string listing(const std::string& name, int lines) {
        std::string text = "/* " + name + " */\n";
        for (int i = 0; i < lines; ++i) {
            text += "int value" + std::to_string(i) + "; /* note " + std::to_string(i) + " */\n";
        }
        return dir.write(name, text);
    }
    // Sends the preview command through the main window's binding and processes events so the
    // window can appear before the program is asked for it. The result is nullptr when no preview
    // opened, for example when a warning was answered No.
    PreviewWindow* openPreview() {
        program->window().binding()->command(MainWindow::kPreview);
        QApplication::processEvents();
        return program->preview();
    }
};

TEST_F(PreviewWindowTest, ThePagesShownAreThePagesPrinted) {
    start({listing("two.c", 80)});
    PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->pageCount(), 2);
    EXPECT_EQ(preview->pageText(), "Page 1 of 2");
    // The reference below is rendered at 100 dpi, and ZoomsGiveTheirSizes shows that zoom 50 gives
    // 50 pixels per inch. Zoom 100 should therefore give 850 pixels across Letter, the same as the
    // reference to within one pixel.
    preview->zoomTo(100);
    // copy() keeps the first page's pixels apart from whatever the window shows after showPage(2).
    const QImage first = preview->image().copy();
    preview->showPage(2);
    const QImage second = preview->image().copy();

    program->window().binding()->command(MainWindow::kPrint);
    const std::string pdf = dir.file("pdf/two.c.pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // With the prefix "ref", pdftoppm writes one PNG per page, named ref-1.png and ref-2.png.
    test::runTool({"pdftoppm", "-r", "100", "-png", pdf, dir.file("ref")});
    const QImage firstRef(QString::fromStdString(dir.file("ref-1.png")));
    const QImage secondRef(QString::fromStdString(dir.file("ref-2.png")));
    EXPECT_NEAR(first.width(), firstRef.width(), 1);
    EXPECT_NEAR(first.height(), firstRef.height(), 1);
    EXPECT_LT(test::inkDifference(first, firstRef), 0.001);
    EXPECT_LT(test::inkDifference(second, secondRef), 0.001);
    // Page one against the other page's reference must differ by more than 0.005, which shows that
    // the measure can tell the pages apart at all.
    EXPECT_GT(test::inkDifference(first, secondRef), 0.005);
}

TEST_F(PreviewWindowTest, PageKeysStayWithinTheSource) {
    start({listing("three.c", 150)});
    PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const int last = preview->pageCount();
    // At least three pages are needed so that PageDown from page 1 lands on a middle page rather
    // than on the last one.
    ASSERT_GE(last, 3);
    // PageUp on the first page stays on page 1. Later, PageDown on the last page stays on the last
    // page, and showPage clamps numbers outside 1..last, so last+10 gives last and -3 gives 1.
    press(preview, Qt::Key_PageUp);
    EXPECT_EQ(preview->page(), 1);
    press(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->page(), 2);
    press(preview, Qt::Key_End);
    EXPECT_EQ(preview->page(), last);
    press(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->page(), last);
    EXPECT_EQ(preview->pageText(), QStringLiteral("Page %1 of %1").arg(last));
    press(preview, Qt::Key_Home);
    EXPECT_EQ(preview->page(), 1);
    preview->showPage(last + 10);
    EXPECT_EQ(preview->page(), last);
    preview->showPage(-3);
    EXPECT_EQ(preview->page(), 1);
}

TEST_F(PreviewWindowTest, ZoomsGiveTheirSizes) {
    // The PdfPaper setting fixes the paper to Letter whatever the system uses, so the 50% width is
    // 8.5 × 50 = 425 pixels.
    start({listing("one.c", 10)}, {{"Platform", "PdfPaper", "Letter"}});
    PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    preview->setZoom(PreviewWindow::Zoom::WholePage);
    const QSize whole = preview->image().size();
    preview->setZoom(PreviewWindow::Zoom::PageWidth);
    const QSize width = preview->image().size();
    EXPECT_GT(width.width(), whole.width());
    preview->zoomTo(50);
    EXPECT_NEAR(preview->image().width(), 425, 1);  // 8.5 inches of Letter paper
}

TEST_F(PreviewWindowTest, RefreshShowsTheSettingsAsTheyAreNow) {
    start({listing("long.c", 150)});
    PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    const int before = preview->pageCount();
    // The setting is changed behind the open preview. Only F5 makes it re-lay the 150 lines, which
    // at double spacing take more pages than before.
    program->configuration().settings.LineSpacingFactor = 2.0;
    press(preview, Qt::Key_F5);
    EXPECT_GT(preview->pageCount(), before);
}

TEST_F(PreviewWindowTest, AWarningAnsweredNoClosesThePreview) {
    // The control byte in the source makes the program show a content warning before the preview.
    // The hook counts the warning and answers it with No.
    start({dir.write("data.c", "int a;\n\x01\n")});
    int warnings = 0;
    program->dialogs().onShown = [&](TemplateDialog& dialog) {
        ++warnings;
        qobject_cast<QAbstractButton*>(dialog.binding()->widget(ContentWarningDialog::kNo))
            ->click();
    };
    EXPECT_EQ(openPreview(), nullptr);
    EXPECT_EQ(warnings, 1);
}

TEST_F(PreviewWindowTest, PrintInThePreviewPrintsThisSourceOnly) {
    start({listing("a.c", 5), listing("b.c", 5)});
    // Setting the index and then reporting the selection change makes the second row, b.c, the
    // source that the preview shows.
    program->window().binding()->setSelectedIndex(MainWindow::kList, 1);
    program->mainWindow().selectionChanged(MainWindow::kList, *program->window().binding());
    PreviewWindow* preview = openPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Print Preview: b.c"));
    // Finds the preview's own Print button by its mnemonic text. Only b.c's PDF may appear
    // afterwards, not a.c's.
    auto buttons = preview->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        if (button->text() == "&Print") {
            button->click();
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("pdf/b.c.pdf")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("pdf/a.c.pdf")));
}

}  // namespace
}  // namespace corvena
