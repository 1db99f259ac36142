#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/DesktopProgram.h"
#include "support/Process.h"

namespace corvena::test {

/// A click on the widget as the window system delivers it: lost when a
/// modal window blocks the widget's window.
inline void clickAsUser(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, widget->rect().center()));
    QApplication::processEvents();
}

/// The desktop program over a configuration in a folder of its own (a new
/// file's settings and what a test adds), printing on the built-in PDF
/// printer into that folder's "pdf". A message box a test does not expect
/// fails it, and is closed.
class DesktopFixture : public testing::Test {
protected:
    void start(const std::vector<std::string>& names = {}, const std::string& extraConfig = "") {
        // A new file's settings, what the test adds, and the PDF folder last
        // (so that it joins a [Platform] section the test may have written).
        Configuration::open(dir.file("CORV20.INI"));
        dir.write("CORV20.INI", readFile(dir.file("CORV20.INI")) + extraConfig);
        {
            auto configuration = Configuration::open(dir.file("CORV20.INI"));
            configuration->file().writeString("Platform", "PdfFolder", dir.file("pdf"));
            ASSERT_TRUE(configuration->file().flush(nullptr));
        }
        DesktopProgram::Options options;
        options.configPath = dir.file("CORV20.INI");
        options.names = names;
        options.namesGiven = !names.empty();
        options.currentDir = dir.path();
        options.version = "0.1.0";
        program = std::make_unique<DesktopProgram>(std::move(options));
        ASSERT_TRUE(program->ready());
        program->messageBoxes().onShown = [](QMessageBox& box) {
            ADD_FAILURE() << "message: " << box.text().toStdString();
            box.defaultButton()->click();
        };
        program->show();
        QApplication::processEvents();
    }

    void press(QWidget* widget, Qt::Key key) {
        QTest::keyClick(widget, key);
        QApplication::processEvents();
    }

    TempDir dir;
    std::unique_ptr<DesktopProgram> program;
};

}  // namespace corvena::test
