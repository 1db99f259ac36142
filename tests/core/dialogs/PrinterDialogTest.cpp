/*
 * Drives the Printer dialog and its nested Printer Setup dialog over fakes. These are a printer
 * system with the queues Office and Lab plus the built-in PDF printer, a dialog host that plays
 * scripted turns in the order the dialogs open, a message host, a help viewer and an in-memory
 * profile file. Some tests open one dialog and read its controls. Others run whole sessions
 * through StoredPrinter::getPrinterSettings, loading Default settings first and then asking for
 * Dialog, and check the stored choice, the configuration and that Cancel at either level changes
 * nothing. The last test checks that the main window's orientation label follows the dialogs.
 */
#include "core/dialogs/PrinterDialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogs/PrinterSetupDialog.h"
#include "core/engine/StoredPrinter.h"
#include "core/program/MainWindow.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/FakePrinterSystem.h"
#include "support/JobHarness.h"
#include "support/MemoryProfileStorage.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::FakeDialogControls;
using SetupDlg = PrinterSetupDialog;

// The Lab mode equals the PDF mode, so only the device names tell those two choices apart.
const PrinterDevMode kLabMode{Orientation::Portrait, "Letter", 600};
const PrinterDevMode kOfficeMode{Orientation::Portrait, "A4", 300};
const PrinterDevMode kPdfMode{Orientation::Portrait, "Letter", 600};
const std::string kDocuments = "/home/user/Documents";

// An offer lists papers and sources as key and label pairs, then resolutions; the empty source key
// is the automatic source.
const PrinterOffer kLabOffer{
    {{"Letter", "US Letter"}, {"Legal", "US Legal"}}, {{"", "Automatically Select"}}, {600, 1200}};
const PrinterOffer kOfficeOffer{
    {{"A4", "A4"}, {"Letter", "US Letter"}, {"Legal", "US Legal"}},
    {{"", "Automatically Select"}, {"Lower", "Lower Tray"}, {"Manual", "Manual Feed"}},
    {300, 600}};

// isDefault marks a choice of the system default rather than of this queue by name; a queue has no
// folder.
PrinterChoice lab(bool isDefault, PrinterDevMode mode = kLabMode) {
    return {PrinterDevNames{PrinterKind::System, "Lab", {}, isDefault}, mode};
}
PrinterChoice office(PrinterDevMode mode = kOfficeMode) {
    return {PrinterDevNames{PrinterKind::System, "Office", {}, false}, mode};
}
// Only the built-in printer carries a folder.
PrinterChoice pdf(std::string folder, bool isDefault = false, PrinterDevMode mode = kPdfMode) {
    return {PrinterDevNames{PrinterKind::Pdf, "PDF", std::move(folder), isDefault}, mode};
}
// The source defaults to the empty key, matching each offer's automatic source.
PrinterDevMode mode(Orientation orientation, std::string paper, int resolution,
                    std::string source = "") {
    return {orientation, std::move(paper), resolution, std::move(source)};
}

class FakeFolderChooser : public FolderChooser {
public:
    // Records each request as caption and start folder, then returns answer; while answer is empty
    // it acts as a cancelled choice.
    std::optional<std::string> chooseFolder(std::string_view caption,
                                            std::string_view start) override {
        asked.push_back(std::string(caption) + " from " + std::string(start));
        return answer;
    }
    std::optional<std::string> answer;
    std::vector<std::string> asked;
};

// What the user does in a dialog, through its controls as the window would
// report it.
void click(DialogBehaviour& dialog, FakeDialogControls& controls, int id) {
    // A radio pair is updated before the command, as the window does for a click, so the dialog
    // reads the new state when it handles the command.
    if (id == SetupDlg::kPortrait || id == SetupDlg::kLandscape) {
        controls.checkOnly(id, {SetupDlg::kPortrait, SetupDlg::kLandscape});
    } else if (id == SetupDlg::kDefaultPrinter || id == SetupDlg::kSpecificPrinter) {
        controls.checkOnly(id, {SetupDlg::kDefaultPrinter, SetupDlg::kSpecificPrinter});
    }
    dialog.command(id, controls);
}
void choose(DialogBehaviour& dialog, FakeDialogControls& controls, int id, std::size_t index) {
    // Selection first, then the notification, so the dialog reads the new index.
    controls.setSelectedIndex(id, index);
    dialog.selectionChanged(id, controls);
}
void type(DialogBehaviour& dialog, FakeDialogControls& controls, int id, const std::string& text) {
    // Text first, then the edit report, for the same reason.
    controls.setText(id, text);
    dialog.edited(id, controls);
}

using Actions = std::function<void(DialogBehaviour&, FakeDialogControls&)>;

/// Two print queues, "Office" and the default "Lab", and the built-in
/// printer; the Printer dialog runs over fake controls.
class PrinterDialogTest : public testing::Test {
protected:
    PrinterDialogTest() {
        // The queue order fixes the Setup list as Office then Lab, with the built-in printer after
        // them; Lab is the default.
        system.queues = {{"Office", kOfficeMode}, {"Lab", kLabMode}};
        system.defaultQueueName = "Lab";
        system.offers = {{"Office", kOfficeOffer}, {"Lab", kLabOffer}};
    }

    // The folder chooser goes by pointer; tests that pass nullptr have none.
    PrinterDialogServices services() { return {system, dialogs, messages, help, &folders}; }

    /// The stored printer's Printer dialog runs once with these turns: the
    /// user's actions in the Printer dialog, and in Printer Setup when the
    /// first opens it.
    void nextDialog(std::vector<test::FakeDialogHost::Turn> turns) {
        // When StoredPrinter asks the system for its dialog, this runs the real Printer dialog
        // over the choice it is handed, with the printers available at that moment.
        system.turns.push_back([this](PrinterChoice& choice) {
            return PrinterDialog::run(choice, printer.availablePrinters(), services());
        });
        // The host uses the turns in the order the dialogs open: the first goes to the Printer
        // dialog, the next to Setup once that turn clicks Setup.
        for (auto& turn : turns) {
            dialogs.turns.push_back(std::move(turn));
        }
    }

    /// The Printer dialog: opens Setup (where the user acts), then presses
    /// the button that ends it.
    static test::FakeDialogHost::Turn printerTurn(int endWith, Actions before = {}) {
        return [endWith, before](DialogBehaviour& dialog, FakeDialogControls& controls) {
            // Setup runs modally inside this click and uses the next turn, so its actions come
            // before the Printer dialog's own.
            click(dialog, controls, PrinterDialog::kSetup);
            if (before) {
                before(dialog, controls);
            }
            click(dialog, controls, endWith);
        };
    }
    static test::FakeDialogHost::Turn setupTurn(Actions actions, int endWith) {
        // The actions come first, then the end button; OK or Cancel decides whether the Printer
        // dialog sees the change.
        return [actions, endWith](DialogBehaviour& dialog, FakeDialogControls& controls) {
            actions(dialog, controls);
            click(dialog, controls, endWith);
        };
    }

    /// The controls of a dialog just opened over the choice.
    FakeDialogControls opened(DialogBehaviour& dialog) {
        // Fresh controls, so nothing shown comes from another dialog.
        FakeDialogControls controls;
        dialog.init(controls);
        return controls;
    }

    test::FakePrinterSystem system;
    test::FakeMessageHost messages;
    test::MemoryProfileStorage storage;
    ProfileFile config{"CORV20.INI", storage};
    // Built after the fake system, messages and config it is given; kDocuments is the built-in
    // printer's starting folder, as the Choices cases expect.
    StoredPrinter printer{system, messages, config, kDocuments};
    test::FakeDialogHost dialogs;
    test::FakeHelpViewer help;
    FakeFolderChooser folders;
};

// ---- the Printer dialog as it opens ------------------------------------------

struct PrinterOpening {
    const char* name;
    PrinterChoice choice;
    std::string printerName;
    // Expected quality list, and the selected index, which is absent when nothing is selected.
    std::vector<std::string> qualities;
    std::optional<std::size_t> quality;
};

void PrintTo(const PrinterOpening& c, std::ostream* os) {
    *os << c.name;
}

class PrinterDialogOpening : public PrinterDialogTest,
                             public testing::WithParamInterface<PrinterOpening> {};

TEST_P(PrinterDialogOpening, ShowsThePrinterAndTheResolutionsItOffers) {
    const PrinterOpening& c = GetParam();
    // An unreachable queue with no mode, added before availablePrinters reads the queues, for the
    // Broken case.
    system.queues.push_back({"Broken", std::nullopt});
    PrinterChoice choice = c.choice;
    PrinterDialog dialog(choice, printer.availablePrinters(), services());
    const FakeDialogControls controls = opened(dialog);
    EXPECT_EQ(controls.text(PrinterDialog::kPrinterName), c.printerName);
    EXPECT_EQ(controls.items(PrinterDialog::kQuality), c.qualities);
    EXPECT_EQ(controls.selectedIndex(PrinterDialog::kQuality), c.quality);
    // The quality list is enabled just when it has entries.
    EXPECT_EQ(controls.isEnabled(PrinterDialog::kQuality), !c.qualities.empty());
    // Opening must not alter the choice it was given.
    EXPECT_EQ(choice, c.choice);
}

// The default printer shows as System Default with the queue's name. A resolution the printer
// doesn't offer is appended after the offered ones and selected, so Office at 1200 gets index 2.
// An unreachable printer, or a default-built choice, leaves the list empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterDialogOpening,
    testing::Values(
        PrinterOpening{
            "TheDefaultPrinter", lab(true), "System Default (Lab)", {"600 dpi", "1200 dpi"}, 0},
        PrinterOpening{"ASpecificPrinter",
                       lab(false, mode(Orientation::Portrait, "Letter", 1200)),
                       "Lab",
                       {"600 dpi", "1200 dpi"},
                       1},
        PrinterOpening{"TheBuiltInPrinter", pdf(kDocuments), "PDF", {"600 dpi"}, 0},
        PrinterOpening{"AResolutionNotOfferedIsShownAsItIs",
                       office(mode(Orientation::Portrait, "A4", 1200)),
                       "Office",
                       {"300 dpi", "600 dpi", "1200 dpi"},
                       2},
        PrinterOpening{"APrinterThatCannotBeReachedOffersNothing",
                       {PrinterDevNames{PrinterKind::System, "Broken", {}, false}, std::nullopt},
                       "Broken",
                       {},
                       std::nullopt},
        PrinterOpening{"NoPrinter", {}, "System Default", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Printer Setup as it opens -----------------------------------------------

struct SetupOpening {
    const char* name;
    PrinterChoice choice;
    // Profile text put in storage before the dialog opens.
    std::string config;
    // False drops the built-in printer's mode and the default queue, giving a system without a
    // default printer.
    bool pdfHasMode;
    std::string defaultName;
    bool defaultEnabled;
    bool defaultChecked;
    // Index into the list Office, Lab, PDF.
    std::optional<std::size_t> printer;
    bool landscape;
    std::vector<std::string> papers;
    std::optional<std::size_t> paper;
    std::vector<std::string> sources;
    std::optional<std::size_t> source;
    std::string folder;
    // The folder field and Browse are expected enabled together, and only for the built-in
    // printer.
    bool folderEnabled;
};

void PrintTo(const SetupOpening& c, std::ostream* os) {
    *os << c.name;
}

class SetupOpenings : public PrinterDialogTest, public testing::WithParamInterface<SetupOpening> {};

TEST_P(SetupOpenings, ShowThePrinterItsOrientationAndWhatItOffers) {
    const SetupOpening& c = GetParam();
    storage.files["CORV20.INI"] = c.config;
    if (!c.pdfHasMode) {
        system.pdfMode.reset();
        system.defaultQueueName.reset();
    }
    PrinterChoice choice = c.choice;
    SetupDlg dialog(choice, printer.availablePrinters(), services());
    const FakeDialogControls controls = opened(dialog);

    EXPECT_EQ(controls.text(SetupDlg::kDefaultName), c.defaultName);
    EXPECT_EQ(controls.isEnabled(SetupDlg::kDefaultPrinter), c.defaultEnabled);
    EXPECT_EQ(controls.isChecked(SetupDlg::kDefaultPrinter), c.defaultChecked);
    EXPECT_EQ(controls.isChecked(SetupDlg::kSpecificPrinter), !c.defaultChecked);
    // The list is set by the queues and the built-in printer, whatever the choice.
    EXPECT_EQ(controls.items(SetupDlg::kPrinterList),
              (std::vector<std::string>{"Office", "Lab", "PDF"}));
    EXPECT_EQ(controls.selectedIndex(SetupDlg::kPrinterList), c.printer);
    EXPECT_EQ(controls.isChecked(SetupDlg::kPortrait), !c.landscape);
    EXPECT_EQ(controls.isChecked(SetupDlg::kLandscape), c.landscape);
    // The orientation picture is read through its text.
    EXPECT_EQ(controls.text(SetupDlg::kOrientationPicture), c.landscape ? "landscape" : "portrait");
    EXPECT_EQ(controls.items(SetupDlg::kPaperSize), c.papers);
    EXPECT_EQ(controls.selectedIndex(SetupDlg::kPaperSize), c.paper);
    EXPECT_EQ(controls.items(SetupDlg::kPaperSource), c.sources);
    EXPECT_EQ(controls.selectedIndex(SetupDlg::kPaperSource), c.source);
    EXPECT_EQ(controls.text(SetupDlg::kPdfFolder), c.folder);
    EXPECT_EQ(controls.isEnabled(SetupDlg::kPdfPrinter), c.folderEnabled);
    EXPECT_EQ(controls.isEnabled(SetupDlg::kBrowse), c.folderEnabled);
    EXPECT_EQ(choice, c.choice);
}

// TheBuiltInPrinterWithItsFolder shows the choice's folder, not the PdfFolder key in the file, and
// the built-in printer offers Letter then A4. A paper that isn't offered is appended and selected.
// Lab chosen by name checks Specific yet still selects Lab. With no default, the Default radio is
// disabled and Specific is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupOpenings,
    testing::Values(SetupOpening{"TheDefaultPrinter",
                                 lab(true),
                                 "",
                                 true,
                                 "(currently Lab)",
                                 true,
                                 true,
                                 1,
                                 false,
                                 {"US Letter", "US Legal"},
                                 0,
                                 {"Automatically Select"},
                                 0,
                                 kDocuments,
                                 false},
                    SetupOpening{"ASpecificPrinterInLandscapeFromItsLowerTray",
                                 office(mode(Orientation::Landscape, "Legal", 300, "Lower")),
                                 "",
                                 true,
                                 "(currently Lab)",
                                 true,
                                 false,
                                 0,
                                 true,
                                 {"A4", "US Letter", "US Legal"},
                                 2,
                                 {"Automatically Select", "Lower Tray", "Manual Feed"},
                                 1,
                                 kDocuments,
                                 false},
                    SetupOpening{"TheDefaultPrinterChosenAsASpecificOne",
                                 lab(false),
                                 "",
                                 true,
                                 "(currently Lab)",
                                 true,
                                 false,
                                 1,
                                 false,
                                 {"US Letter", "US Legal"},
                                 0,
                                 {"Automatically Select"},
                                 0,
                                 kDocuments,
                                 false},
                    SetupOpening{"TheBuiltInPrinterWithItsFolder",
                                 pdf("/srv/print"),
                                 "[Platform]\nPdfFolder=/srv/old\n",
                                 true,
                                 "(currently Lab)",
                                 true,
                                 false,
                                 2,
                                 false,
                                 {"Letter", "A4"},
                                 0,
                                 {"Automatically Select"},
                                 0,
                                 "/srv/print",
                                 true},
                    SetupOpening{
                        "APaperThePrinterDoesNotOfferIsShownAsItIs",
                        pdf(kDocuments, false, mode(Orientation::Portrait, "Tabloid", 600)),
                        "",
                        true,
                        "(currently Lab)",
                        true,
                        false,
                        2,
                        false,
                        {"Letter", "A4", "Tabloid"},
                        2,
                        {"Automatically Select"},
                        0,
                        kDocuments,
                        true},
                    SetupOpening{"NoDefaultPrinter",
                                 office(),
                                 "",
                                 false,
                                 "(No Default Printer)",
                                 false,
                                 false,
                                 0,
                                 false,
                                 {"A4", "US Letter", "US Legal"},
                                 0,
                                 {"Automatically Select", "Lower Tray", "Manual Feed"},
                                 0,
                                 kDocuments,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterDialogTest, DefaultPrinterMeansTheDefaultOfNowWhenTheStoredOneIsGone) {
    PrinterChoice choice{PrinterDevNames{PrinterKind::System, "Retired", {}, true}, kLabMode};
    // The stored default queue no longer exists, so the dialog selects today's default, Lab, at
    // index 1.
    SetupDlg dialog(choice, printer.availablePrinters(), services());
    const FakeDialogControls controls = opened(dialog);
    EXPECT_TRUE(controls.isChecked(SetupDlg::kDefaultPrinter));
    EXPECT_EQ(controls.selectedIndex(SetupDlg::kPrinterList), 1u);
    // working() is the dialog's edited copy: the retired name is replaced by Lab, still marked
    // default, and the stored mode is kept.
    EXPECT_EQ(dialog.working(), lab(true));
}

// ---- choices made in the dialogs, kept by OK in both ---------------------------

struct ChoiceCase {
    const char* name;
    Actions inSetup;
    Actions inPrinter;  ///< after Setup, before OK
    PrinterChoice stored;
    // Text of StoredPrinter's orientation after the run.
    std::string_view orientation;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class Choices : public PrinterDialogTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choices, AreStoredByOkInBothDialogs) {
    const ChoiceCase& c = GetParam();
    // The answer for the Browse case; the other cases never ask.
    folders.answer = "/srv/chosen";
    // ASSERT, since every later expectation needs a loaded printer; the starting choice is Lab as
    // default.
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::Done);
    // The Printer turn opens Setup at once, so c.inSetup runs before c.inPrinter.
    nextDialog({printerTurn(kOkButton, c.inPrinter), setupTurn(c.inSetup, kOkButton)});

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(dialogs.opened, (std::vector<std::string>{"Printer", "PrintSetup"}));
    EXPECT_EQ(printer.choice(), c.stored);
    EXPECT_EQ(printer.orientation().text, c.orientation);
    // No case shows a message, including the cases with folders.
    EXPECT_TRUE(messages.shown.empty());
}

// Switching printers keeps the orientation, and keeps the paper when the new printer offers it,
// else takes that printer's own paper. Resolution and source come from the new printer's own mode.
// A printer picked from the list is stored by name, not as default. The Default radio brings back
// Lab as default.
INSTANTIATE_TEST_SUITE_P(
    Cases, Choices,
    testing::Values(ChoiceCase{"Landscape",
                               [](auto& d, auto& c) { click(d, c, SetupDlg::kLandscape); },
                               {},
                               lab(true, mode(Orientation::Landscape, "Letter", 600)),
                               "Landscape"},
                    ChoiceCase{"LandscapeAndBackToPortrait",
                               [](auto& d, auto& c) {
                                   click(d, c, SetupDlg::kLandscape);
                                   // Back to portrait gives exactly the starting choice.
                                   click(d, c, SetupDlg::kPortrait);
                               },
                               {},
                               lab(true),
                               "Portrait"},
                    ChoiceCase{"ASpecificPrinterWithItsResolution",
                               [](auto& d, auto& c) { choose(d, c, SetupDlg::kPrinterList, 0); },
                               {},
                               office(mode(Orientation::Portrait, "Letter", 300)),
                               "Portrait"},
                    ChoiceCase{"AnotherPrinterKeepsTheOrientationAndAPaperItHas",
                               [](auto& d, auto& c) {
                                   click(d, c, SetupDlg::kLandscape);
                                   // Lab's papers are US Letter and US Legal, so index 1 is Legal,
                                   // which Office also offers.
                                   choose(d, c, SetupDlg::kPaperSize, 1);
                                   // Index 0 is Office; Legal and landscape carry over, and the
                                   // resolution becomes Office's 300.
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                               },
                               {},
                               office(mode(Orientation::Landscape, "Legal", 300)),
                               "Landscape"},
                    ChoiceCase{"AnotherPrinterWithoutThePaperTakesItsOwn",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                                   // Index 0 is A4, Office's first paper.
                                   choose(d, c, SetupDlg::kPaperSize, 0);
                                   // Lab has no A4, so its own Letter comes back, stored by name.
                                   choose(d, c, SetupDlg::kPrinterList, 1);
                               },
                               {},
                               lab(false),
                               "Portrait"},
                    ChoiceCase{"TheDefaultPrinterAsASpecificOne",
                               [](auto& d, auto& c) { click(d, c, SetupDlg::kSpecificPrinter); },
                               {},
                               lab(false),
                               "Portrait"},
                    ChoiceCase{"BackToTheDefaultPrinter",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                                   // The Default radio drops the Office choice for Lab as default.
                                   click(d, c, SetupDlg::kDefaultPrinter);
                               },
                               {},
                               lab(true),
                               "Portrait"},
                    ChoiceCase{"PaperAndSource",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                                   // Office's third paper is Legal; its third source is Manual
                                   // Feed, stored by its key.
                                   choose(d, c, SetupDlg::kPaperSize, 2);
                                   choose(d, c, SetupDlg::kPaperSource, 2);
                               },
                               {},
                               office(mode(Orientation::Portrait, "Legal", 300, "Manual")),
                               "Portrait"},
                    ChoiceCase{"ASourceThenAnotherPrinterTakesItsOwnSource",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                                   // Lower Tray, lost on the next switch: the built-in printer
                                   // gets the automatic source, while Letter carries over.
                                   choose(d, c, SetupDlg::kPaperSource, 1);
                                   choose(d, c, SetupDlg::kPrinterList, 2);
                               },
                               {},
                               pdf(kDocuments, false, mode(Orientation::Portrait, "Letter", 600)),
                               "Portrait"},
                    ChoiceCase{"PrintQualityAfterSetup", [](auto&, auto&) {},
                               [](auto& d, auto& c) { choose(d, c, PrinterDialog::kQuality, 1); },
                               lab(true, mode(Orientation::Portrait, "Letter", 1200)), "Portrait"},
                    ChoiceCase{"TheBuiltInPrinterWithAFolderTyped",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 2);
                                   // The typed folder goes into the built-in printer's choice.
                                   type(d, c, SetupDlg::kPdfFolder, "/srv/typed");
                               },
                               {},
                               pdf("/srv/typed"),
                               "Portrait"},
                    ChoiceCase{"TheBuiltInPrinterWithAFolderBrowsedTo",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 2);
                                   // Browse takes the chooser's answer set at the start of the
                                   // test.
                                   click(d, c, SetupDlg::kBrowse);
                               },
                               {},
                               pdf("/srv/chosen"),
                               "Portrait"},
                    ChoiceCase{"ATypedFolderOutlivesAnotherPrinterChosenMeanwhile",
                               [](auto& d, auto& c) {
                                   choose(d, c, SetupDlg::kPrinterList, 2);
                                   type(d, c, SetupDlg::kPdfFolder, "/srv/later");
                                   // Leaving for Office and coming back keeps the typed folder
                                   // rather than resetting it.
                                   choose(d, c, SetupDlg::kPrinterList, 0);
                                   choose(d, c, SetupDlg::kPrinterList, 2);
                               },
                               {},
                               pdf("/srv/later"),
                               "Portrait"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RememberedCase {
    const char* name;
    Actions inSetup;
    std::string saved;  ///< the configuration file afterwards
};

void PrintTo(const RememberedCase& c, std::ostream* os) {
    *os << c.name;
}

class Remembered : public PrinterDialogTest, public testing::WithParamInterface<RememberedCase> {};

TEST_P(Remembered, AreTheBuiltInPrintersFolderAndPaperWhenOkChangesThem) {
    printer.getPrinterSettings(PrinterSettingsMode::Default);
    nextDialog({printerTurn(kOkButton), setupTurn(GetParam().inSetup, kOkButton)});
    printer.getPrinterSettings(PrinterSettingsMode::Dialog);
    EXPECT_EQ(storage.files["CORV20.INI"], GetParam().saved);
    // At most one write over the Default load and the Dialog run together.
    EXPECT_LE(storage.replaces, 1);
}

// The built-in printer's folder and paper go under Platform, folder before paper, when OK changes
// them; index 1 in its paper list is A4. Choosing it without changing either writes nothing, and
// neither does a changed paper on a queue.
INSTANTIATE_TEST_SUITE_P(
    Cases, Remembered,
    testing::Values(RememberedCase{"AFolder",
                                   [](auto& d, auto& c) {
                                       choose(d, c, SetupDlg::kPrinterList, 2);
                                       type(d, c, SetupDlg::kPdfFolder, "/srv/typed");
                                   },
                                   "[Platform]\nPdfFolder=/srv/typed\n"},
                    RememberedCase{"APaper",
                                   [](auto& d, auto& c) {
                                       choose(d, c, SetupDlg::kPrinterList, 2);
                                       choose(d, c, SetupDlg::kPaperSize, 1);
                                   },
                                   "[Platform]\nPdfPaper=A4\n"},
                    RememberedCase{"Both",
                                   [](auto& d, auto& c) {
                                       choose(d, c, SetupDlg::kPrinterList, 2);
                                       choose(d, c, SetupDlg::kPaperSize, 1);
                                       type(d, c, SetupDlg::kPdfFolder, "/srv/typed");
                                   },
                                   "[Platform]\nPdfFolder=/srv/typed\nPdfPaper=A4\n"},
                    RememberedCase{
                        "ItsOwnFolderAndPaper",
                        [](auto& d, auto& c) { choose(d, c, SetupDlg::kPrinterList, 2); }, ""},
                    RememberedCase{"AQueuesPaper",
                                   [](auto& d, auto& c) {
                                       choose(d, c, SetupDlg::kPrinterList, 0);
                                       choose(d, c, SetupDlg::kPaperSize, 0);
                                   },
                                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterDialogTest, OkInSetupShowsTheNewPrinterInThePrinterDialog) {
    printer.getPrinterSettings(PrinterSettingsMode::Default);
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> qualities;
    // One Printer turn opening Setup twice, then two Setup turns: the first picks Office and OKs,
    // the second picks the built-in printer and cancels.
    dialogs.turns = {
        [&](DialogBehaviour& d, FakeDialogControls& c) {
            click(d, c, PrinterDialog::kSetup);
            // Read after Setup has returned, so the Printer dialog has already taken in what Setup
            // chose.
            names.push_back(c.text(PrinterDialog::kPrinterName));
            qualities.push_back(c.items(PrinterDialog::kQuality));
            click(d, c, PrinterDialog::kSetup);
            names.push_back(c.text(PrinterDialog::kPrinterName));
            qualities.push_back(c.items(PrinterDialog::kQuality));
            click(d, c, kCancelButton);
        },
        setupTurn([](auto& d, auto& c) { choose(d, c, SetupDlg::kPrinterList, 0); }, kOkButton),
        setupTurn([](auto& d, auto& c) { choose(d, c, SetupDlg::kPrinterList, 2); },
                  kCancelButton)};
    PrinterChoice choice = printer.choice();
    EXPECT_EQ(PrinterDialog::run(choice, printer.availablePrinters(), services()),
              PrinterDialogResult::Cancelled);
    EXPECT_EQ(names, (std::vector<std::string>{"Office", "Office"}));
    EXPECT_EQ(qualities, (std::vector<std::vector<std::string>>{{"300 dpi", "600 dpi"},
                                                                {"300 dpi", "600 dpi"}}));
    // The Printer dialog's Cancel leaves the choice it was given.
    EXPECT_EQ(choice, lab(true));
    // Setup opened the second time over what the first one chose.
    EXPECT_EQ(dialogs.lastControls[2].selectedIndex(SetupDlg::kPrinterList), 0u);
}

// ---- Cancel ------------------------------------------------------------------

struct CancelCase {
    const char* name;
    // Button that ends Setup, then the one that ends the Printer dialog.
    int setupEnd;
    int printerEnd;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class Cancels : public PrinterDialogTest, public testing::WithParamInterface<CancelCase> {};

TEST_P(Cancels, LeaveThePrinterAsItWas) {
    const CancelCase& c = GetParam();
    printer.getPrinterSettings(PrinterSettingsMode::Default);
    const PrinterChoice before = printer.choice();
    // Setup changes the orientation, the printer and the folder, so any of them leaking through a
    // Cancel would show.
    nextDialog({printerTurn(c.printerEnd), setupTurn(
                                               [](auto& d, auto& ctl) {
                                                   click(d, ctl, SetupDlg::kLandscape);
                                                   choose(d, ctl, SetupDlg::kPrinterList, 2);
                                                   type(d, ctl, SetupDlg::kPdfFolder, "/srv/x");
                                               },
                                               c.setupEnd)});
    // Cancelling is no failure: getPrinterSettings still reports Done.
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(printer.choice(), before);
    EXPECT_EQ(printer.orientation().text, "Portrait");
    // Nothing is saved, not even the typed folder.
    EXPECT_EQ(storage.files["CORV20.INI"], "");
}

// OK in Setup still loses to Cancel in the Printer dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cancels,
    testing::Values(CancelCase{"CancelInSetupThenOk", kCancelButton, kOkButton},
                    CancelCase{"OkInSetupThenCancel", kOkButton, kCancelButton},
                    CancelCase{"CancelInBoth", kCancelButton, kCancelButton}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterDialogTest, CancelInSetupKeepsWhatThePrinterDialogHas) {
    printer.getPrinterSettings(PrinterSettingsMode::Default);
    std::string name;
    dialogs.turns = {[&](DialogBehaviour& d, FakeDialogControls& c) {
                         // Index 1 is Lab's 1200 dpi, picked before Setup opens.
                         choose(d, c, PrinterDialog::kQuality, 1);
                         click(d, c, PrinterDialog::kSetup);
                         name = c.text(PrinterDialog::kPrinterName);
                         click(d, c, kOkButton);
                     },
                     setupTurn([](auto& d, auto& c) { choose(d, c, SetupDlg::kPrinterList, 0); },
                               kCancelButton)};
    PrinterChoice choice = printer.choice();
    EXPECT_EQ(PrinterDialog::run(choice, printer.availablePrinters(), services()),
              PrinterDialogResult::Ok);
    // Setup's Cancel leaves the Printer dialog on the default Lab.
    EXPECT_EQ(name, "System Default (Lab)");
    // The quality picked before Setup survives and is stored by OK.
    EXPECT_EQ(choice, lab(true, mode(Orientation::Portrait, "Letter", 1200)));
}

TEST_F(PrinterDialogTest, ADialogThatCannotBeShownFails) {
    class NoDialogs : public DialogHost {
    public:
        // A host whose runModal reports -1, as for a dialog that could not be shown.
        int runModal(DialogBehaviour&) override { return -1; }
    } none;
    PrinterChoice choice = lab(true);
    // No printers and no folder chooser are given, since nothing opens.
    EXPECT_EQ(PrinterDialog::run(choice, {}, {system, none, messages, help, nullptr}),
              PrinterDialogResult::Failed);
    EXPECT_EQ(choice, lab(true));
}

// ---- the folder of the built-in printer, help ---------------------------------

TEST_F(PrinterDialogTest, AnEmptyFolderIsRefusedUntilOneIsEntered) {
    PrinterChoice choice = pdf(kDocuments);
    SetupDlg dialog(choice, printer.availablePrinters(), services());
    FakeDialogControls controls = opened(dialog);
    type(dialog, controls, SetupDlg::kPdfFolder, "");
    click(dialog, controls, kOkButton);
    // OK with an empty folder shows this message with help topic 75 instead of closing.
    EXPECT_EQ(
        messages.shown,
        (std::vector<Message>{helpMessage("Please enter the folder for the PDF files.", 75)}));
    // The dialog stays open, focus moves to the folder field and the choice is untouched.
    EXPECT_EQ(controls.result, 0);
    EXPECT_EQ(controls.focused, SetupDlg::kPdfFolder);
    EXPECT_EQ(choice, pdf(kDocuments));

    // With a folder entered, the same OK closes the dialog and writes the choice.
    type(dialog, controls, SetupDlg::kPdfFolder, "/srv/new");
    click(dialog, controls, kOkButton);
    EXPECT_EQ(controls.result, kOkButton);
    EXPECT_EQ(choice, pdf("/srv/new"));
}

TEST_F(PrinterDialogTest, AnEmptyFolderDoesNotMatterForAQueue) {
    PrinterChoice choice = office();
    SetupDlg dialog(choice, printer.availablePrinters(), services());
    FakeDialogControls controls = opened(dialog);
    // The folder is checked only for the built-in printer; a queue's OK passes with it empty.
    type(dialog, controls, SetupDlg::kPdfFolder, "");
    click(dialog, controls, kOkButton);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(controls.result, kOkButton);
}

TEST_F(PrinterDialogTest, BrowseStartsInTheFolderAndACancelledChoiceChangesNothing) {
    PrinterChoice choice = pdf("/srv/print");
    SetupDlg dialog(choice, printer.availablePrinters(), services());
    FakeDialogControls controls = opened(dialog);
    // answer was never set, so the chooser returns nothing, as if cancelled.
    click(dialog, controls, SetupDlg::kBrowse);
    // The chooser gets its caption and the current folder as its start.
    EXPECT_EQ(folders.asked, std::vector<std::string>{"Folder for PDF Files from /srv/print"});
    EXPECT_EQ(controls.text(SetupDlg::kPdfFolder), "/srv/print");
    // A cancelled choice leaves both the field and the working choice as they were.
    EXPECT_EQ(dialog.working(), pdf("/srv/print"));
}

TEST_F(PrinterDialogTest, WithoutAFolderChooserThereIsNoBrowsing) {
    PrinterChoice choice = pdf(kDocuments);
    SetupDlg dialog(choice, printer.availablePrinters(),
                    {system, dialogs, messages, help, nullptr});
    const FakeDialogControls controls = opened(dialog);
    // Typing a folder stays possible; only Browse needs the chooser.
    EXPECT_TRUE(controls.isEnabled(SetupDlg::kPdfPrinter));
    EXPECT_FALSE(controls.isEnabled(SetupDlg::kBrowse));
}

TEST_F(PrinterDialogTest, HelpInEitherDialogOpensTheTopicAndKeepsItOpen) {
    PrinterChoice choice = lab(true);
    PrinterDialog printerDialog(choice, printer.availablePrinters(), services());
    FakeDialogControls printerControls = opened(printerDialog);
    // Each dialog is opened on its own here, not nested.
    click(printerDialog, printerControls, kHelpButton);
    SetupDlg setup(choice, printer.availablePrinters(), services());
    FakeDialogControls setupControls = opened(setup);
    click(setup, setupControls, kHelpButton);
    // Both dialogs show topic 75, and neither one ends.
    EXPECT_EQ(help.topics, (std::vector<int>{75, 75}));
    EXPECT_EQ(printerControls.result, 0);
    EXPECT_EQ(setupControls.result, 0);
}

// ---- the main window's orientation --------------------------------------------

/// The main window over the stored printer, whose "PrintSetup..." runs the
/// Printer dialog.
class OrientationLabel : public PrinterDialogTest {
protected:
    // Must run before printSetup, since window is null until then; the printer loads Default
    // settings first, so the label starts at Portrait.
    void start() {
        configuration.load();
        printer.getPrinterSettings(PrinterSettingsMode::Default);
        window = std::make_unique<MainWindow>(
            MainWindowServices{configuration, printer, helpRequests, messages, dialogs, platform,
                               progress, nullptr, clock},
            std::vector<std::string>{}, false, dir.path());
        // Called before init; the test expects the menu item enabled once init has run.
        window->enablePrintSetup(true);
        window->init(controls);
    }
    void printSetup(Actions inSetup, int setupEnd, int printerEnd) {
        nextDialog({printerTurn(printerEnd), setupTurn(std::move(inSetup), setupEnd)});
        // The menu command runs the stored printer's dialog through the queued turns.
        window->command(MainWindow::kMenuPrintSetup, controls);
    }

    class Platform : public MainWindowPlatform {
    public:
        // Stub platform: no files are selected, the window is never minimized and the other calls
        // do nothing.
        FileSelection selectFiles(const FileSelectionRequest&) override { return {}; }
        void setTopMost(bool) override {}
        bool isMinimized() const override { return false; }
        void restore() override {}
        void close() override {}
    } platform;
    test::TempDir dir;
    // Owns a storage of its own, separate from the fixture's storage, which the printer writes to.
    Configuration configuration{"CORV20.INI", std::make_unique<test::MemoryProfileStorage>()};
    HelpRequests helpRequests{help};
    test::FakeProgress progress;
    test::FakeClock clock;
    FakeDialogControls controls;
    // Declared last, so it is destroyed before every object it was built over.
    std::unique_ptr<MainWindow> window;
};

TEST_F(OrientationLabel, FollowsTheDialogsAndNotACancelledOne) {
    start();
    EXPECT_TRUE(controls.isEnabled(MainWindow::kMenuPrintSetup));
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Portrait");
    // OK in both dialogs: the label turns Landscape.
    printSetup([](auto& d, auto& c) { click(d, c, SetupDlg::kLandscape); }, kOkButton, kOkButton);
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Landscape");
    // OK in Setup but Cancel in the Printer dialog: the label stays.
    printSetup([](auto& d, auto& c) { click(d, c, SetupDlg::kPortrait); }, kOkButton,
               kCancelButton);
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Landscape");
    // Cancel in Setup, then OK in the Printer dialog, which stores only what it had: still
    // Landscape.
    printSetup([](auto& d, auto& c) { click(d, c, SetupDlg::kPortrait); }, kCancelButton,
               kOkButton);
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Landscape");
    EXPECT_EQ(printer.choice(), lab(true, mode(Orientation::Landscape, "Letter", 600)));
    printSetup([](auto& d, auto& c) { click(d, c, SetupDlg::kPortrait); }, kOkButton, kOkButton);
    EXPECT_EQ(controls.text(MainWindow::kOrientation), "Portrait");
    // Four runs, each opening the Printer dialog and then Setup.
    EXPECT_EQ(dialogs.opened.size(), 8u);
}

}  // namespace
}  // namespace corvena
