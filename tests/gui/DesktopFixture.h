#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gui/DesktopProgram.h"
#include "support/Process.h"

namespace corvena::test {

/// A click on the widget as the window system delivers it: lost when a
/// modal window blocks the widget's window. A check box or radio button is
/// clicked on its indicator, which a stretched one does not have in its
/// middle.
inline void clickAsUser(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QWidget* window = widget->window();
    QPoint at = widget->rect().center();
    if (qobject_cast<QCheckBox*>(widget) != nullptr ||
        qobject_cast<QRadioButton*>(widget) != nullptr) {
        at.setX(std::min(8, widget->width() / 2));
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(window, at));
    QApplication::processEvents();
}

/// Types into a field as the user would: the old text selected and replaced.
inline void typeInto(QWidget* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QApplication::processEvents();
}

/// A key written over a new file's settings: section, key, value.
using SettingKey = std::array<std::string, 3>;

/// The desktop program over a configuration in a folder of its own (a new
/// file's settings and what a test adds), printing on the built-in PDF
/// printer into that folder's "pdf". A message box a test does not expect
/// fails it, and is closed.
class DesktopFixture : public testing::Test {
protected:
    /// Starts with the names given at start, over a new file's settings with
    /// the keys written over them.
    void start(const std::vector<std::string>& names = {},
               const std::vector<SettingKey>& keys = {}) {
        {
            auto configuration = Configuration::open(dir.file("CORV20.INI"));
            configuration->file().writeString("Platform", "PdfFolder", dir.file("pdf"));
            for (const auto& [section, key, value] : keys) {
                configuration->file().writeString(section, key, value);
            }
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
