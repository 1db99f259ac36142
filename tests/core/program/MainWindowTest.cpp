/*
 * Tests MainWindow end to end over fakes: a platform window, printer system, message and dialog
 * hosts, help viewer, progress, clock and dialog controls, with the configuration file held in
 * memory. Each test builds the window through start. It may seed the file text, then loads the
 * configuration and default printer settings, and only then constructs and initialises the window,
 * so the window starts from the stored keys. The tests drive the window through dropped files,
 * commands and selection changes. They then read back the controls, the saved configuration text
 * and what the fakes recorded.
 */
#include "core/program/MainWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/FakePrinterSystem.h"
#include "support/JobHarness.h"
#include "support/MemoryProfileStorage.h"
#include "support/Process.h"

namespace corvena {
namespace {

// Records each file-selection request and returns the prepared answer. A filter of 0 in that
// answer means the user kept the request's filter.
class FakeWindow : public MainWindowPlatform {
public:
    FileSelection selectFiles(const FileSelectionRequest& request) override {
        requests.push_back(request);
        FileSelection result = next;
        if (result.filter == 0) {
            result.filter = request.filter;
        }
        return result;
    }
    void setTopMost(bool on) override { topMost.push_back(on); }
    bool isMinimized() const override { return minimized; }
    // Restoring clears the minimized flag and counts the call, so a test can see that a drop
    // restored the window exactly once.
    void restore() override {
        minimized = false;
        ++restored;
    }
    void close() override { ++closed; }

    std::vector<FileSelectionRequest> requests;
    FileSelection next;
    std::vector<bool> topMost;
    bool minimized = false;
    int restored = 0;
    int closed = 0;
};

/// A main window over fakes, with a configuration file in memory.
class MainWindowTest : public testing::Test {
protected:
    // Keeps a raw pointer to the in-memory storage before handing ownership to the Configuration,
    // so tests can seed and read the file text later.
    std::unique_ptr<Configuration> makeConfiguration() {
        auto owned = std::make_unique<test::MemoryProfileStorage>();
        storage = owned.get();
        return std::make_unique<Configuration>("CORV20.INI", std::move(owned));
    }

    /// Starts the window with the configuration file's text (a new file when
    /// empty) and the names given on the command line.
    MainWindow& start(const std::string& ini = "", std::vector<std::string> names = {},
                      bool namesGiven = false) {
        // An empty text leaves the storage without the file, so the configuration loads as a new
        // file.
        if (!ini.empty()) {
            storage->files["CORV20.INI"] = ini;
        }
        configuration->load();
        printer.getPrinterSettings(PrinterSettingsMode::Default);
        // The window is built only after the configuration and printer settings are loaded, so it
        // starts from their stored values.
        window = std::make_unique<MainWindow>(
            MainWindowServices{*configuration, printer, help, messages, dialogs, platform, progress,
                               nullptr, clock},
            std::move(names), namesGiven, dir.path());
        window->init(controls);
        return *window;
    }

    // Reads the list box items straight from the fake controls, which is what the user would see.
    std::vector<std::string> shown() const { return controls.items(MainWindow::kList); }
    std::string saved() const { return storage->files.at("CORV20.INI"); }
    // Writes a file into the temp dir and returns its full path; the default body is one short
    // line.
    std::string file(const std::string& name, const std::string& text = "x;\n") {
        return dir.write(name, text);
    }

    test::TempDir dir;
    // Members initialise in declaration order, so storage must come before configuration.
    // Otherwise its null initialiser would overwrite the pointer that makeConfiguration sets.
    test::MemoryProfileStorage* storage = nullptr;
    std::unique_ptr<Configuration> configuration = makeConfiguration();
    test::FakePrinterSystem printerSystem;
    test::FakeMessageHost messages;
    // Takes configuration->file(), so printer must be declared after configuration.
    StoredPrinter printer{printerSystem, messages, configuration->file(), dir.path()};
    test::FakeHelpViewer viewer;
    HelpRequests help{viewer};
    test::FakeDialogHost dialogs;
    FakeWindow platform;
    test::FakeProgress progress;
    test::FakeClock clock;
    test::FakeDialogControls controls;
    // Stays null until start runs.
    std::unique_ptr<MainWindow> window;
};

TEST_F(MainWindowTest, TheListStaysSortedWithoutDuplicates) {
    MainWindow& w = start();
    const std::string zed = file("ZED.C");
    const std::string abc = file("abc.c");
    w.filesDropped({zed});
    // The second drop repeats ZED.C both directly and through a "/./" path, and neither copy is
    // added. abc.c ends up before ZED.C even though 'Z' precedes 'a' in byte order, so the sort is
    // not plain byte order.
    w.filesDropped({abc, zed, dir.path() + "/./ZED.C"});
    EXPECT_EQ(shown(), (std::vector<std::string>{abc, zed}));
    EXPECT_EQ(controls.text(MainWindow::kCount), "2");
    EXPECT_EQ(controls.selectedIndex(MainWindow::kList), 0u);
}

TEST_F(MainWindowTest, RemovingTheHighlightedEntryHighlightsTheNextOrTheLast) {
    MainWindow& w = start();
    w.filesDropped({file("a.c"), file("b.c"), file("c.c")});
    controls.setSelectedIndex(MainWindow::kList, 2);
    w.selectionChanged(MainWindow::kList, controls);
    // Removing the last of three entries moves the highlight to the new last entry, index 1.
    w.command(MainWindow::kClearHighlighted, controls);
    EXPECT_EQ(shown().size(), 2u);
    EXPECT_EQ(controls.selectedIndex(MainWindow::kList), 1u);
    controls.setSelectedIndex(MainWindow::kList, 0);
    w.selectionChanged(MainWindow::kList, controls);
    // Removing index 0 leaves the highlight at 0, now on the former next entry, b.c.
    w.command(MainWindow::kClearHighlighted, controls);
    EXPECT_EQ(shown(), std::vector<std::string>{dir.file("b.c")});
    EXPECT_EQ(controls.selectedIndex(MainWindow::kList), 0u);
    w.command(MainWindow::kClearHighlighted, controls);
    EXPECT_TRUE(shown().empty());
    // An empty list has no selection at all.
    EXPECT_EQ(controls.selectedIndex(MainWindow::kList), std::nullopt);
    EXPECT_EQ(controls.text(MainWindow::kCount), "0");
    // Nothing highlighted: nothing happens.
    w.command(MainWindow::kClearHighlighted, controls);
    EXPECT_EQ(controls.text(MainWindow::kCount), "0");
}

TEST_F(MainWindowTest, ClearAllEmptiesTheListUnlessTheSettingForbidsIt) {
    MainWindow& w = start();
    EXPECT_TRUE(controls.isEnabled(MainWindow::kClearAll));
    w.filesDropped({file("a.c"), file("b.c")});
    w.command(MainWindow::kClearAll, controls);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(controls.text(MainWindow::kCount), "0");
}

TEST_F(MainWindowTest, ClearAllIsGreyedWhileEveryAdditionClearsTheList) {
    start("[Preferences]\nClearFileList=1\n");
    EXPECT_FALSE(controls.isEnabled(MainWindow::kClearAll));
}

TEST_F(MainWindowTest, ClosingSavesTheFilesWithoutTheClipboardsEntry) {
    MainWindow& w = start();
    w.filesDropped({file("b.c"), file("a.c")});
    // An entry standing for the clipboard, as the Get command makes it.
    w.filesDropped({});
    // const_cast writes through the read-only accessors to stage the clipboard entry that Get
    // would make.
    const_cast<ClipboardState&>(w.clipboard()).entryText = "From Clipboard, Rtrvd 09:05:07";
    const_cast<FileList&>(w.list()).addEntry("From Clipboard, Rtrvd 09:05:07");
    w.closing();
    const std::string ini = saved();
    // Only the two real files are saved, numbered from File0 in list order, and nothing mentioning
    // Clipboard is written. Closing also closes the help viewer once.
    EXPECT_NE(ini.find("Number=2\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("File0=" + dir.file("a.c") + "\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("File1=" + dir.file("b.c") + "\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("Clipboard"), std::string::npos) << ini;
    EXPECT_EQ(viewer.closes, 1);
}

TEST_F(MainWindowTest, TheSavedListIsRestoredAsItWasWithoutTheDuplicateTest) {
    start(
        "[Files]\nNumber=4\nFile0=/src/b.c\nFile1=\nFile2=/src/A.C\nFile3=/src/b.c\n"
        "File4=/src/not-counted.c\n");
    // Number=4 limits reading to File0 through File3, so File4 is ignored and the blank File1 is
    // skipped. Both /src/b.c entries stay because the restored list is not checked for duplicates,
    // and the result is sorted with A.C first.
    EXPECT_EQ(shown(), (std::vector<std::string>{"/src/A.C", "/src/b.c", "/src/b.c"}));
    EXPECT_EQ(controls.text(MainWindow::kCount), "3");
    EXPECT_EQ(controls.selectedIndex(MainWindow::kList), 0u);
}

TEST_F(MainWindowTest, NamesGivenAtStartTakeThePlaceOfTheSavedList) {
    // The command-line names are relative and resolve against the folder passed to the window,
    // here the temp dir. The saved list is not loaded, and b.pas sorts before "my file.c".
    start("[Files]\nNumber=1\nFile0=/src/saved.c\n", {"my file.c", "b.pas"}, true);
    EXPECT_EQ(shown(), (std::vector<std::string>{dir.file("b.pas"), dir.file("my file.c")}));
}

TEST_F(MainWindowTest, FileSelectionStartsWhereTheLastOneEndedAndRemembersTheFilter) {
    MainWindow& w = start("[Preferences]\nStartupFilter=4\n[Files]\nLastSelectFileDir=/srv/src\n");
    // The fake dialog answers OK with two files and filter 4.
    platform.next = FileSelection{true, {file("one.c"), file("two.c")}, 4};
    w.command(MainWindow::kSelect, controls);
    ASSERT_EQ(platform.requests.size(), 1u);
    EXPECT_EQ(platform.requests[0].caption, "Select Source Code File");
    EXPECT_EQ(platform.requests[0].filter, 4);
    // The request uses the stored filter and folder, and help topic 20, the same topic that
    // Select's menu item maps to.
    EXPECT_EQ(platform.requests[0].folder, "/srv/src");
    EXPECT_EQ(platform.requests[0].helpTopic, 20);
    EXPECT_EQ(shown().size(), 2u);
    // After a confirmed selection, the folder of the chosen files is saved as the new starting
    // folder.
    EXPECT_NE(saved().find("LastSelectFileDir=" + dir.path() + "\n"), std::string::npos);

    // Cancelled with another filter chosen: only the filter is kept, and the
    // next opening starts where the last left off.
    platform.next = FileSelection{false, {}, 6};
    w.command(MainWindow::kMenuSelect, controls);
    // The second opening passes no folder, so the dialog stays where the last one ended. The
    // cancel still stores the newly chosen filter 6 and adds no files.
    EXPECT_EQ(platform.requests[1].folder, std::nullopt);
    EXPECT_NE(saved().find("StartupFilter=6\n"), std::string::npos);
    EXPECT_EQ(shown().size(), 2u);
    // A filter of 0 makes the fake echo the request's filter, which is now 6.
    platform.next = FileSelection{false, {}, 0};
    w.command(MainWindow::kSelect, controls);
    EXPECT_EQ(platform.requests[2].filter, 6);
}

TEST_F(MainWindowTest, TheFiltersEndWithTheUsersExtensionWhenItIsOn) {
    MainWindow& w = start("[Custom]\nCustomUse=1\nCustomExtension=.ABC\n");
    const auto filters = w.fileFilters();
    // Thirteen built-in filters plus the user's one. Each pattern lists the extension in lower and
    // upper case, so .ABC gives "*.abc *.ABC".
    ASSERT_EQ(filters.size(), 14u);
    EXPECT_EQ(filters.front(), (std::pair<std::string, std::string>{"All files(*.*)", "*"}));
    EXPECT_EQ(filters[3], (std::pair<std::string, std::string>{"C(*.c)", "*.c *.C"}));
    EXPECT_EQ(filters.back(), (std::pair<std::string, std::string>{"User(*.ABC)", "*.abc *.ABC"}));
}

TEST_F(MainWindowTest, WithoutTheUsersSyntaxThereAreThirteenFilters) {
    EXPECT_EQ(start("[Custom]\nCustomUse=0\nCustomExtension=.ABC\n").fileFilters().size(), 13u);
}

TEST_F(MainWindowTest, WithClearFileListEveryAdditionReplacesTheList) {
    MainWindow& w = start("[Preferences]\nClearFileList=1\n");
    w.filesDropped({file("a.c"), file("b.c")});
    // Each drop, and likewise each confirmed selection below, replaces the list rather than
    // merging into it.
    w.filesDropped({file("c.c")});
    EXPECT_EQ(shown(), std::vector<std::string>{dir.file("c.c")});
    platform.next = FileSelection{true, {file("d.c")}, 1};
    w.command(MainWindow::kSelect, controls);
    EXPECT_EQ(shown(), std::vector<std::string>{dir.file("d.c")});
}

TEST_F(MainWindowTest, DroppingOnTheMinimizedWindowRestoresIt) {
    MainWindow& w = start();
    platform.minimized = true;
    w.filesDropped({file("a.c")});
    EXPECT_EQ(platform.restored, 1);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(MainWindowTest, TopMostFollowsTheWindowsState) {
    MainWindow& w = start("[Preferences]\nTopMostMinimized=1\nTopMostMaximized=0\n");
    w.minimizedChanged(true);
    w.minimizedChanged(false);
    // The first false comes from start, with the window not minimized and TopMostMaximized off.
    // Minimizing applies TopMostMinimized=1, and restoring goes back to false.
    EXPECT_EQ(platform.topMost, (std::vector<bool>{false, true, false}));
}

TEST_F(MainWindowTest, CommandsWithoutTheirDialogAreDisabledUntilGiven) {
    MainWindow& w = start();
    // These commands stay disabled until setCommand supplies a handler. Setting one enables its
    // control, and the command then calls the handler.
    for (const int id : {MainWindow::kMenuFonts, MainWindow::kMenuMargins, MainWindow::kGet,
                         MainWindow::kPreview, MainWindow::kMenuPrintSetup}) {
        EXPECT_FALSE(controls.isEnabled(id)) << id;
    }
    int got = 0;
    w.setCommand(MainWindow::kGet, [&] { ++got; });
    EXPECT_TRUE(controls.isEnabled(MainWindow::kGet));
    w.command(MainWindow::kGet, controls);
    EXPECT_EQ(got, 1);
}

TEST_F(MainWindowTest, HelpCommandsOpenTheirTopics) {
    MainWindow& w = start();
    for (const int id : {MainWindow::kHelp, MainWindow::kMenuContents, MainWindow::kMenuQuickStart,
                         MainWindow::kMenuIntroduction}) {
        w.command(id, controls);
    }
    // Help and Contents both open 145, the same topic as the Contents item in the menu table.
    EXPECT_EQ(viewer.topics, (std::vector<int>{145, 145, 10, 5}));
    w.command(MainWindow::kExit, controls);
    EXPECT_EQ(platform.closed, 1);
}

TEST_F(MainWindowTest, ThePrintCommandPrintsTheListInItsOrder) {
    MainWindow& w = start();
    w.filesDropped({file("zed.c", "int z;\n"), file("abc.pas", "var a;\n")});
    w.command(MainWindow::kPrint, controls);
    std::vector<std::string> documents;
    // The sink text holds one line per print operation, so counting the lines with a startdoc op
    // gives one document per file.
    for (const std::string& line : test::splitLines(printerSystem.sink.text)) {
        if (line.find("\"op\":\"startdoc\"") != std::string::npos) {
            documents.push_back(line);
        }
    }
    ASSERT_EQ(documents.size(), 2u);
    // Printing follows the sorted list, so abc.pas comes first even though it was dropped second.
    // The progress captions show only the bare file names.
    EXPECT_NE(documents[0].find("abc.pas"), std::string::npos);
    EXPECT_NE(documents[1].find("zed.c"), std::string::npos);
    EXPECT_EQ(progress.captions, (std::vector<std::string>{"abc.pas", "zed.c"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowTest, TheOrientationOfThePrinterIsShown) {
    start();
    // The orientation comes from the default printer settings loaded in start.
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Portrait");
}

}  // namespace
}  // namespace corvena
