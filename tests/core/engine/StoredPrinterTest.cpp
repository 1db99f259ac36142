/*
 * Exercises StoredPrinter, which keeps the current printer choice (device names plus an optional
 * device mode). It fills the choice from the system default or a printer dialog, keeps the PDF
 * folder in the CORV20.INI profile, and makes printing devices. The fixture wires it to a
 * FakePrinterSystem with queues "Office" and "Lab" (default "Lab"), a FakeMessageHost, an
 * in-memory profile, a counter of posted commands, and "/home/user" as the fallback PDF folder.
 * Dialog tests script the user as turns: each turn may edit the choice handed to the dialog and
 * returns a result. This checks what the dialog was given, what is kept after Ok, Cancel, Failed
 * or PrinterNotFound, and when a reopening command is posted.
 */
#include "core/engine/StoredPrinter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/FakePrinterSystem.h"
#include "support/MemoryProfileStorage.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::FakePrinterSystem;
using Turn = FakePrinterSystem::DialogTurn;

// kLetter and kPdfMode hold equal fields; keeping them as separate names lets a queue's mode and
// the built-in printer's mode be told apart when reading the cases.
const PrinterDevMode kLetter{Orientation::Portrait, "Letter", 600};
const PrinterDevMode kA4{Orientation::Portrait, "A4", 300};
const PrinterDevMode kPdfMode{Orientation::Portrait, "Letter", 600};
constexpr const char* kNoDefaultText =
    "Cannot get information for default printer.  Make sure one has been installed (try "
    "Window's Control Panel).";

// A System printer with an empty folder field. isDefault must match what StoredPrinter derives
// from the fake system's default name, or the equality checks fail.
PrinterChoice queueChoice(std::string name, PrinterDevMode mode, bool isDefault) {
    return {PrinterDevNames{PrinterKind::System, std::move(name), {}, isDefault}, mode};
}

// The built-in printer is always named "PDF", carries its output folder in the third field, and
// uses kPdfMode.
PrinterChoice pdfChoice(std::string folder, bool isDefault) {
    return {PrinterDevNames{PrinterKind::Pdf, "PDF", std::move(folder), isDefault}, kPdfMode};
}

/// A user who changes the choice and then ends the dialog with the result.
Turn change(PrinterChoice to, PrinterDialogResult result) {
    // The target choice is moved into the lambda so each turn owns its copy after the helper
    // returns.
    return [to = std::move(to), result](PrinterChoice& choice) {
        choice = to;
        return result;
    };
}

// A user who ends the dialog without touching the choice it was given.
Turn answer(PrinterDialogResult result) {
    return [result](PrinterChoice&) { return result; };
}

class StoredPrinterTest : public ::testing::Test {
protected:
    // Default world for most tests; the parameterised DefaultPrinter cases overwrite the queues
    // and the default name.
    StoredPrinterTest() {
        system.queues = {{"Office", kA4}, {"Lab", kLetter}};
        system.defaultQueueName = "Lab";
    }

    // The text last stored under CORV20.INI; the PdfFolderKey cases compare it with the expected
    // file contents.
    std::string savedConfig() { return storage.files["CORV20.INI"]; }

    FakePrinterSystem system;
    test::FakeMessageHost messages;
    test::MemoryProfileStorage storage;
    // Members are initialised in declaration order, so storage must come before config, and
    // system, messages, config and posted before printer, which refers to them all.
    ProfileFile config{"CORV20.INI", storage};
    int posted = 0;
    // The callback is how StoredPrinter posts the command that reopens the dialog; tests count
    // those posts in posted.
    StoredPrinter printer{system, messages, config, "/home/user", [this] { ++posted; }};
};

// ---- mode 1: the default printer -------------------------------------------

struct DefaultCase {
    const char* name;
    std::vector<FakePrinterSystem::Queue> queues;
    // nullopt means the system names no default queue.
    std::optional<std::string> defaultQueue;
    // nullopt means the built-in printer is unavailable as well.
    std::optional<PrinterDevMode> pdfMode;
    // The profile contents before the call, e.g. a PdfFolder key under [Platform].
    std::string config;
    PrinterSettingsResult result;
    PrinterChoice expected;
};

void PrintTo(const DefaultCase& c, std::ostream* os) {
    *os << c.name;
}

class DefaultPrinter : public StoredPrinterTest,
                       public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DefaultPrinter, ModeOneTakesIt) {
    const DefaultCase& c = GetParam();
    system.queues = c.queues;
    system.defaultQueueName = c.defaultQueue;
    system.pdfMode = c.pdfMode;
    storage.files["CORV20.INI"] = c.config;
    // Whatever was stored before is replaced.
    printer.setChoice(queueChoice("Office", {Orientation::Landscape, "A5", 150}, false));

    // Default mode takes the default queue when it has a mode. Otherwise it takes the built-in
    // printer with the configured or fallback folder. Otherwise it returns NoDefaultPrinter,
    // leaves an empty choice and shows one help message with topic 75.
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default), c.result);
    EXPECT_EQ(printer.choice(), c.expected);
    // Default mode never posts a reopening command, whatever the outcome.
    EXPECT_EQ(posted, 0);
    if (c.result == PrinterSettingsResult::Done) {
        EXPECT_TRUE(messages.shown.empty());
    } else {
        EXPECT_EQ(messages.shown, std::vector<Message>{helpMessage(kNoDefaultText, 75)});
    }
}

// "Broken" has no mode, so naming it the default falls through to the PDF printer. An empty
// PdfFolder value counts as absent and gives "/home/user", and a folder containing a space is kept
// whole.
INSTANTIATE_TEST_SUITE_P(Cases, DefaultPrinter,
                         ::testing::Values(DefaultCase{"TheDefaultQueue",
                                                       {{"Office", kA4}, {"Lab", kLetter}},
                                                       "Lab",
                                                       kPdfMode,
                                                       "",
                                                       PrinterSettingsResult::Done,
                                                       queueChoice("Lab", kLetter, true)},
                                           DefaultCase{"NoQueueGivesTheBuiltInPrinter",
                                                       {},
                                                       std::nullopt,
                                                       kPdfMode,
                                                       "",
                                                       PrinterSettingsResult::Done,
                                                       pdfChoice("/home/user", true)},
                                           DefaultCase{"QueuesButNoDefaultGiveTheBuiltInPrinter",
                                                       {{"Office", kA4}},
                                                       std::nullopt,
                                                       kPdfMode,
                                                       "",
                                                       PrinterSettingsResult::Done,
                                                       pdfChoice("/home/user", true)},
                                           DefaultCase{
                                               "AnUnreachableDefaultQueueGivesTheBuiltInPrinter",
                                               {{"Office", kA4}, {"Broken", std::nullopt}},
                                               "Broken",
                                               kPdfMode,
                                               "",
                                               PrinterSettingsResult::Done,
                                               pdfChoice("/home/user", true)},
                                           DefaultCase{"TheConfiguredFolder",
                                                       {},
                                                       std::nullopt,
                                                       kPdfMode,
                                                       "[Platform]\nPdfFolder=/srv/print out\n",
                                                       PrinterSettingsResult::Done,
                                                       pdfChoice("/srv/print out", true)},
                                           DefaultCase{"AnEmptyFolderKeyGivesTheDefaultFolder",
                                                       {},
                                                       std::nullopt,
                                                       kPdfMode,
                                                       "[Platform]\nPdfFolder=\n",
                                                       PrinterSettingsResult::Done,
                                                       pdfChoice("/home/user", true)},
                                           DefaultCase{"NoDefaultAtAll",
                                                       {},
                                                       std::nullopt,
                                                       std::nullopt,
                                                       "",
                                                       PrinterSettingsResult::NoDefaultPrinter,
                                                       PrinterChoice{}},
                                           DefaultCase{"NoDefaultWhenTheOnlyQueueIsUnreachable",
                                                       {{"Broken", std::nullopt}},
                                                       "Broken",
                                                       std::nullopt,
                                                       "",
                                                       PrinterSettingsResult::NoDefaultPrinter,
                                                       PrinterChoice{}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no printer at all, the orientation label reports "Orientation?" with -1, and
// createPrinterDC returns nullptr without asking the system for a device.
TEST_F(StoredPrinterTest, WithoutAnyPrinterThereIsNoDeviceAndNoOrientation) {
    system.queues.clear();
    system.defaultQueueName.reset();
    system.pdfMode.reset();
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::NoDefaultPrinter);
    EXPECT_EQ(printer.orientation(), (OrientationLabel{"Orientation?", -1}));
    EXPECT_EQ(printer.createPrinterDC(), nullptr);
    EXPECT_TRUE(system.devicesAsked.empty());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(StoredPrinterTest, TheDeviceIsMadeForTheStoredPrinterAndMode) {
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::Done);
    PrinterChoice landscape = printer.choice();
    // Lab's choice carries kLetter, so devMode holds a value here.
    landscape.devMode->orientation = Orientation::Landscape;
    printer.setChoice(landscape);
    EXPECT_NE(printer.createPrinterDC(), nullptr);
    // The request carries the stored names together with the changed mode, so createPrinterDC
    // builds from the current choice rather than looking up the default again.
    const std::vector<FakePrinterSystem::DeviceRequest> expected{
        {*landscape.devNames, landscape.devMode}};
    EXPECT_EQ(system.devicesAsked, expected);
}

TEST_F(StoredPrinterTest, ADeviceThatCannotBeMadeIsNone) {
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::Done);
    // The system is still asked once; the failure shows up only as the nullptr result.
    system.canMakeDevices = false;
    EXPECT_EQ(printer.createPrinterDC(), nullptr);
    EXPECT_EQ(system.devicesAsked.size(), 1u);
}

// ---- mode 2: the Printer dialog --------------------------------------------

TEST_F(StoredPrinterTest, DialogOkStoresWhatWasChosen) {
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::Done);
    const PrinterChoice before = printer.choice();
    const PrinterChoice chosen =
        queueChoice("Office", {Orientation::Landscape, "Legal", 300}, false);
    system.turns = {change(chosen, PrinterDialogResult::Ok)};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(printer.choice(), chosen);
    // The dialog receives the choice held before it opened.
    EXPECT_EQ(system.dialogGiven, std::vector<PrinterChoice>{before});
    // Known orientations report result 0 alongside their label.
    EXPECT_EQ(printer.orientation(), (OrientationLabel{"Landscape", 0}));
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(messages.shown.empty());
}

// The dialog edits the choice in place, so Cancel must bring back every field, including isDefault
// and the whole mode.
TEST_F(StoredPrinterTest, CancelAfterChangesRestoresThePrinterExactly) {
    // A non-default choice with every field set, so that any field lost on
    // the way back shows.
    const PrinterChoice before = queueChoice("Office", {Orientation::Portrait, "A4", 300}, false);
    printer.setChoice(before);
    // Printer, orientation and paper changed in the Printer Setup, then Cancel.
    system.turns = {[](PrinterChoice& choice) {
        choice.devNames->name = "Lab";
        choice.devNames->isDefault = true;
        choice.devMode = PrinterDevMode{Orientation::Landscape, "Letter", 600};
        return PrinterDialogResult::Cancelled;
    }};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(printer.choice(), before);
    EXPECT_EQ(printer.orientation(), (OrientationLabel{"Portrait", 0}));
    EXPECT_EQ(posted, 0);
}

TEST_F(StoredPrinterTest, CancelWithoutAStoredPrinterLeavesNone) {
    // Without a stored choice, Cancel leaves neither a printer nor a mode, not what the dialog
    // held when cancelled.
    system.turns = {change(queueChoice("Lab", kLetter, true), PrinterDialogResult::Cancelled)};
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_FALSE(printer.choice().hasPrinter());
    EXPECT_FALSE(printer.choice().devMode.has_value());
}

struct FolderCase {
    const char* name;
    std::string startConfig;
    std::string chosenFolder;
    PrinterDialogResult result;
    std::string savedConfig;  ///< empty: the file is never written
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfFolderKey : public StoredPrinterTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(PdfFolderKey, IsWrittenOnlyWhenTheDialogChangesIt) {
    const FolderCase& c = GetParam();
    if (!c.startConfig.empty()) {
        storage.files["CORV20.INI"] = c.startConfig;
    }
    // With no default queue, the Default step makes the PDF printer current, so the dialog starts
    // from the configured folder or "/home/user".
    system.defaultQueueName.reset();
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Default),
              PrinterSettingsResult::Done);
    system.turns = {change(pdfChoice(c.chosenFolder, false), c.result)};
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    if (c.savedConfig.empty()) {
        // replaces counts whole rewrites of the profile; 0 proves nothing was saved.
        EXPECT_EQ(storage.replaces, 0);
    } else {
        EXPECT_EQ(storage.replaces, 1);
        EXPECT_EQ(savedConfig(), c.savedConfig);
    }
}

// The profile is rewritten only on Ok with a different folder. For example,
// OkReplacesTheKeyInPlace keeps [Misc] and B=2 where they were, while OkWithTheSameFolder picks
// "/home/user", the folder already in use, and writes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PdfFolderKey,
    ::testing::Values(
        FolderCase{"OkWithANewFolder", "", "/srv/pdf", PrinterDialogResult::Ok,
                   "[Platform]\nPdfFolder=/srv/pdf\n"},
        FolderCase{"OkReplacesTheKeyInPlace", "[Misc]\nA=1\n[Platform]\nPdfFolder=/old\nB=2\n",
                   "/new", PrinterDialogResult::Ok,
                   "[Misc]\nA=1\n[Platform]\nPdfFolder=/new\nB=2\n"},
        FolderCase{"OkWithTheSameFolder", "", "/home/user", PrinterDialogResult::Ok, ""},
        FolderCase{"CancelledNewFolder", "", "/srv/pdf", PrinterDialogResult::Cancelled, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A Failed dialog falls back to the default queue Lab, returns DefaultAfterFailedDialog and posts
// one reopening command, without any message.
TEST_F(StoredPrinterTest, AFailedDialogTakesTheDefaultAndOpensAgain) {
    printer.setChoice(queueChoice("Office", {Orientation::Landscape, "A4", 300}, false));
    system.turns = {change(queueChoice("Office", kA4, false), PrinterDialogResult::Failed)};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::DefaultAfterFailedDialog);
    EXPECT_EQ(printer.choice(), queueChoice("Lab", kLetter, true));
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(messages.shown.empty());
}

// When a Failed dialog finds no default either, the choice is emptied, nothing is posted and the
// no-default message is shown once.
TEST_F(StoredPrinterTest, AFailedDialogWithoutAnyDefaultGivesMinusTwo) {
    printer.setChoice(queueChoice("Office", kA4, false));
    system.defaultQueueName.reset();
    system.pdfMode.reset();
    system.turns = {answer(PrinterDialogResult::Failed)};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::NoPrinter);
    EXPECT_FALSE(printer.choice().hasPrinter());
    EXPECT_FALSE(printer.choice().devMode.has_value());
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(messages.shown, std::vector<Message>{helpMessage(kNoDefaultText, 75)});
}

// Three turns cover three runs. The first fails and posts. The reopened run fails again, returns
// Done and does not post. A later run counts as a fresh start and posts again, bringing posted to
// 2.
TEST_F(StoredPrinterTest, TheReopenedDialogFailingAgainDoesNotReopenItself) {
    printer.setChoice(queueChoice("Office", kA4, false));
    system.turns = {answer(PrinterDialogResult::Failed), answer(PrinterDialogResult::Failed),
                    answer(PrinterDialogResult::Failed)};
    ASSERT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::DefaultAfterFailedDialog);
    ASSERT_EQ(posted, 1);
    // The posted command runs the dialog again, which fails again.
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(printer.choice(), queueChoice("Lab", kLetter, true));
    // The user opening it later is a new start.
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::DefaultAfterFailedDialog);
    EXPECT_EQ(posted, 2);
}

// Five more turns than retries are queued, so running out of turns cannot end the loop; the
// expected list shows exactly one first run plus kPrinterNotFoundRetries retries.
TEST_F(StoredPrinterTest, APrinterNotFoundIsRetriedByNameThenTheDefaultIsTaken) {
    const PrinterChoice office = queueChoice("Office", kA4, true);
    printer.setChoice(office);
    for (int i = 0; i < StoredPrinter::kPrinterNotFoundRetries + 5; ++i) {
        system.turns.push_back(answer(PrinterDialogResult::PrinterNotFound));
    }

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::DefaultAfterFailedDialog);
    // The first run, then the bounded retries; each retry looks the printer
    // up by its name rather than as the default.
    PrinterChoice byName = office;
    // Retries clear isDefault, so the printer is looked up by its name.
    byName.devNames->isDefault = false;
    std::vector<PrinterChoice> expected{office};
    expected.insert(expected.end(), StoredPrinter::kPrinterNotFoundRetries, byName);
    EXPECT_EQ(system.dialogGiven, expected);
    EXPECT_EQ(printer.choice(), queueChoice("Lab", kLetter, true));
    EXPECT_EQ(posted, 1);
}

// The second turn answers Ok, so the retry's result is kept and nothing is posted.
TEST_F(StoredPrinterTest, APrinterFoundOnTheRetryIsKept) {
    const PrinterChoice office = queueChoice("Office", kA4, true);
    printer.setChoice(office);
    const PrinterChoice chosen = queueChoice("Office", {Orientation::Landscape, "A4", 300}, false);
    system.turns = {answer(PrinterDialogResult::PrinterNotFound),
                    change(chosen, PrinterDialogResult::Ok)};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    ASSERT_EQ(system.dialogGiven.size(), 2u);
    EXPECT_FALSE(system.dialogGiven[1].devNames->isDefault);
    EXPECT_EQ(printer.choice(), chosen);
    EXPECT_EQ(posted, 0);
}

// The first turn edits the choice to "Gone" before PrinterNotFound, and the retry is given that
// edited choice with isDefault cleared. Cancel then restores office, the choice stored before the
// first run.
TEST_F(StoredPrinterTest, ACancelOnTheRetryRestoresTheStateFromBeforeTheFirstRun) {
    const PrinterChoice office = queueChoice("Office", kA4, true);
    printer.setChoice(office);
    system.turns = {
        change(queueChoice("Gone", kLetter, true), PrinterDialogResult::PrinterNotFound),
        answer(PrinterDialogResult::Cancelled)};

    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog), PrinterSettingsResult::Done);
    EXPECT_EQ(system.dialogGiven[1], queueChoice("Gone", kLetter, false));
    EXPECT_EQ(printer.choice(), office);
}

// Without a stored printer there is nothing to retry by name: after one run the default is taken,
// and the queued Ok turn is never used.
TEST_F(StoredPrinterTest, PrinterNotFoundWithoutAStoredPrinterFallsBackAtOnce) {
    system.turns = {answer(PrinterDialogResult::PrinterNotFound), answer(PrinterDialogResult::Ok)};
    EXPECT_EQ(printer.getPrinterSettings(PrinterSettingsMode::Dialog),
              PrinterSettingsResult::DefaultAfterFailedDialog);
    EXPECT_EQ(system.dialogGiven.size(), 1u);
    EXPECT_EQ(printer.choice(), queueChoice("Lab", kLetter, true));
}

TEST_F(StoredPrinterTest, AnUnknownModeChangesNothing) {
    printer.setChoice(queueChoice("Office", kA4, false));
    // Values outside the two known modes return NoPrinter, leave the stored choice alone, open no
    // dialog and show no message.
    for (int mode : {0, 3, -1}) {
        EXPECT_EQ(printer.getPrinterSettings(static_cast<PrinterSettingsMode>(mode)),
                  PrinterSettingsResult::NoPrinter)
            << mode;
    }
    EXPECT_EQ(printer.choice(), queueChoice("Office", kA4, false));
    EXPECT_TRUE(system.dialogGiven.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// ---- the built-in printer's folder and paper ---------------------------------

TEST_F(StoredPrinterTest, ABatchOnTheBuiltInPrinterMakesItsFolderWithItsParents) {
    // beginBatch creates the folder together with every missing parent before the system batch
    // begins.
    test::TempDir dir;
    printer.setChoice(pdfChoice(dir.file("listings/2026/december"), false));
    std::string problem;
    EXPECT_TRUE(printer.beginBatch(problem)) << problem;
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("listings/2026/december")));
    EXPECT_EQ(system.batchesBegun, 1);
}

TEST_F(StoredPrinterTest, AFolderThatCannotBeMadeRefusesTheBatch) {
    test::TempDir dir;
    // A regular file in the folder path makes creation fail. The problem text names the folder and
    // the system error, the file stays untouched and no batch begins.
    const std::string file = dir.write("plain", "not a folder\n");
    printer.setChoice(pdfChoice(file + "/sub", false));
    std::string problem;
    EXPECT_FALSE(printer.beginBatch(problem));
    EXPECT_EQ(problem,
              "The folder " + file + "/sub for the PDF files could not be made: Not a directory.");
    EXPECT_EQ(system.batchesBegun, 0);
    EXPECT_EQ(test::readFile(file), "not a folder\n");
}

TEST_F(StoredPrinterTest, AQueueNeedsNoFolder) {
    // A queue has no folder, so beginBatch succeeds and leaves problem empty.
    printer.setChoice(queueChoice("Office", kA4, false));
    std::string problem;
    EXPECT_TRUE(printer.beginBatch(problem));
    EXPECT_EQ(problem, "");
}

TEST_F(StoredPrinterTest, TheConfiguredPaperReplacesTheBuiltInPrintersOwn) {
    // PdfPaper replaces only the built-in printer's paper.
    storage.files["CORV20.INI"] = "[Platform]\nPdfPaper=Legal\n";
    ASSERT_TRUE(printer.selectPrinter("PDF"));
    EXPECT_EQ(printer.choice().devMode->paper, "Legal");
    // A queue keeps its own paper.
    ASSERT_TRUE(printer.selectPrinter("Office"));
    EXPECT_EQ(printer.choice().devMode->paper, "A4");
}

// ---- orientation ------------------------------------------------------------

struct OrientationCase {
    const char* name;
    std::optional<PrinterDevMode> mode;
    std::string text;
    int result;
};

void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowOrientation : public StoredPrinterTest,
                        public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(ShowOrientation, TextAndResult) {
    const OrientationCase& c = GetParam();
    // The names are fixed; only the mode varies, including values cast to orientations the label
    // does not recognise.
    printer.setChoice({PrinterDevNames{PrinterKind::System, "Lab", {}, true}, c.mode});
    EXPECT_EQ(printer.orientation(), (OrientationLabel{c.text, c.result}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShowOrientation,
    ::testing::Values(
        OrientationCase{"Portrait", PrinterDevMode{Orientation::Portrait, "A4", 300}, "Portrait",
                        0},
        OrientationCase{"Landscape", PrinterDevMode{Orientation::Landscape, "A4", 300}, "Landscape",
                        0},
        OrientationCase{"NoDeviceMode", std::nullopt, "Orientation?", -1},
        OrientationCase{"UnknownValue", PrinterDevMode{static_cast<Orientation>(3), "A4", 300},
                        "Orientation?", -1},
        OrientationCase{"ZeroValue", PrinterDevMode{static_cast<Orientation>(0), "A4", 300},
                        "Orientation?", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- choosing by name and listing ----------------------------------------

struct SelectCase {
    const char* name;
    std::string printer;
    bool found;
    PrinterChoice expected;  ///< when not found: the choice stays the one before
};

void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

class SelectPrinter : public StoredPrinterTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectPrinter, ByName) {
    const SelectCase& c = GetParam();
    // "Broken" has no mode, so selecting it by name must fail.
    system.queues.push_back({"Broken", std::nullopt});
    const PrinterChoice before = queueChoice("Office", {Orientation::Landscape, "A5", 150}, false);
    printer.setChoice(before);
    EXPECT_EQ(printer.selectPrinter(c.printer), c.found);
    // A failed selection keeps the choice set before it.
    EXPECT_EQ(printer.choice(), c.found ? c.expected : before);
}

// Names match exactly, so "office" fails. PDF selected while Lab is the default gets isDefault
// false.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectPrinter,
    ::testing::Values(SelectCase{"TheDefaultQueue", "Lab", true, queueChoice("Lab", kLetter, true)},
                      SelectCase{"AnotherQueueWithItsOwnMode", "Office", true,
                                 queueChoice("Office", kA4, false)},
                      SelectCase{"TheBuiltInPrinter", "PDF", true, pdfChoice("/home/user", false)},
                      SelectCase{"NamesAreExact", "office", false, {}},
                      SelectCase{"NoSuchQueue", "Nowhere", false, {}},
                      SelectCase{"AnUnreachableQueue", "Broken", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no default queue, the PDF printer chosen by name is marked default, as the Default mode
// fallback would choose it.
TEST_F(StoredPrinterTest, TheBuiltInPrinterIsTheDefaultWhenChosenByNameWithoutQueues) {
    system.defaultQueueName.reset();
    ASSERT_TRUE(printer.selectPrinter("PDF"));
    EXPECT_EQ(printer.choice(), pdfChoice("/home/user", true));
}

TEST_F(StoredPrinterTest, ListsQueuesThenTheBuiltInPrinterWithTheDefaultMarked) {
    system.queues.push_back({"Broken", std::nullopt});
    // The list holds the queues in system order, unreachable ones with no mode, then the PDF
    // printer last; only the system default is marked.
    EXPECT_EQ(printer.availablePrinters(),
              (std::vector<PrinterChoice>{
                  queueChoice("Office", kA4, false),
                  queueChoice("Lab", kLetter, true),
                  {PrinterDevNames{PrinterKind::System, "Broken", {}, false}, std::nullopt},
                  pdfChoice("/home/user", false)}));

    // When the default queue is unreachable, the PDF printer is marked default and no queue is.
    system.defaultQueueName = "Broken";
    const auto printers = printer.availablePrinters();
    ASSERT_EQ(printers.size(), 4u);
    for (const PrinterChoice& listed : printers) {
        EXPECT_EQ(listed.devNames->isDefault, listed.devNames->kind == PrinterKind::Pdf)
            << listed.devNames->name;
    }
}

TEST_F(StoredPrinterTest, ListingChangesNothingStored) {
    const PrinterChoice before = queueChoice("Office", kA4, false);
    printer.setChoice(before);
    // Listing neither changes the stored choice nor rewrites the profile.
    printer.availablePrinters();
    EXPECT_EQ(printer.choice(), before);
    EXPECT_EQ(storage.replaces, 0);
}

}  // namespace
}  // namespace corvena
