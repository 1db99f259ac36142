/*
 * Checks that printing a batch with threads that print documents ahead gives what a one-at-a-time
 * batch gives: the same device trace, messages, dialogs, results, progress captions and final list
 * selection. Each scenario fills a fresh harness with sources, scripted answers and device
 * failures, and run() prints it once with no threads and once with two. The first message shown is
 * the pause point: its handler waits until the threads have left enough documents in the held
 * folder, then runs the scenario's meanwhile step. The batch must then use or redo that early work
 * so the output still matches, and both runs must end with the held folder empty.
 */
#include "core/engine/PrintAhead.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/JobHarness.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::JobHarness;

/// A batch, set up the same way before each run.
struct Scenario {
    // Used by PrintTo and by the instantiation as the test name suffix, so it must be a valid
    // gtest name.
    const char* name;
    /// Writes the sources and adds them to the list; sets answers and failures.
    std::function<void(test::TempDir&, JobHarness&)> setUp;
    /// While the first message is up, the batch waits until this many
    /// documents are held: the threads have printed ahead by then.
    int heldBeforeFirstAnswer = 0;
    /// Runs once those are held, as another program would.
    std::function<void(test::TempDir&)> meanwhile;
    // Lower bound on the held documents the printer placed in the threaded run; the serial run
    // must place none.
    int leastPlaced = 0;
};

// Lets gtest print the scenario's name in failure output instead of a byte dump of the struct.
void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

/// What the user and the printer saw of one run.
struct Outcome {
    // The printer sink's full text, compared byte for byte between the two runs.
    std::string trace;
    std::vector<Message> messages;
    std::size_t dialogsOpened = 0;
    std::vector<PrintJobResult> results;
    std::vector<std::string> captions;
    // The list's selection after the batch, which may be empty.
    std::optional<std::size_t> selection;
    int placed = 0;
};

// Counts every entry directly inside the folder without recursing;
// std::filesystem::directory_iterator throws if the folder is missing, so run() makes it first.
std::size_t filesIn(const std::string& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

class PrintAheadBatch : public ::testing::TestWithParam<Scenario> {
protected:
    // Prints the current scenario's batch with the given number of print-ahead threads and gathers
    // what the user and device saw; zero threads is the serial reference.
    Outcome run(int aheadThreads) {
        const Scenario& scenario = GetParam();
        // Both runs share one temporary folder, so the held folder is emptied and remade to start
        // each run from nothing.
        std::filesystem::remove_all(dir.file("held"));
        std::filesystem::create_directory(dir.file("held"));
        JobHarness h;
        h.printer.heldFolder = dir.file("held");
        // Set up after the held folder is assigned, so whatever the scenario arranges sees the
        // harness already pointing at it.
        scenario.setUp(dir, h);
        bool first = true;
        h.messages.onShow = [&](const Message&) {
            // std::exchange returns the old value and stores false, so only the first message
            // shown pauses; later messages return at once.
            if (!std::exchange(first, false)) {
                return;
            }
            // A ten-second limit turns threads that never print ahead into a test failure instead
            // of a hang.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // With zero threads nothing prints ahead, so the wait is skipped; otherwise it polls
            // every 2 ms until, say, 3 files are held when heldBeforeFirstAnswer is 3.
            while (aheadThreads > 0 &&
                   filesIn(dir.file("held")) < std::size_t(scenario.heldBeforeFirstAnswer)) {
                if (std::chrono::steady_clock::now() > until) {
                    ADD_FAILURE() << "the threads did not print ahead";
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Runs in the serial run too, so both runs see the same change to the sources at the
            // same point in the batch.
            if (scenario.meanwhile) {
                scenario.meanwhile(dir);
            }
        };
        Outcome outcome;
        // The onShow handler above fires inside this call, while the batch is waiting on the first
        // message.
        const BatchReport report = h.printBatch(aheadThreads);
        outcome.trace = h.printer.sink.text;
        outcome.messages = h.messages.shown;
        outcome.dialogsOpened = h.dialogs.opened.size();
        outcome.results = report.results;
        outcome.captions = h.progress.captions;
        outcome.selection = h.list.selection();
        outcome.placed = h.printer.placed;
        // Checked after every run, serial or not: each document a thread held must have been
        // placed or dropped by the end of the batch.
        EXPECT_EQ(filesIn(dir.file("held")), 0u) << "every held document placed or dropped";
        return outcome;
    }

    test::TempDir dir;
};

// Runs the scenario serially and then with two threads, and requires every visible outcome to
// match.
TEST_P(PrintAheadBatch, ShowsAndPrintsWhatTheOneByOneBatchDoes) {
    const Outcome serial = run(0);
    const Outcome ahead = run(2);
    // Nothing is ever held without threads, so the serial run places nothing.
    EXPECT_EQ(serial.placed, 0);
    EXPECT_GE(ahead.placed, GetParam().leastPlaced);
    EXPECT_EQ(ahead.trace, serial.trace);
    EXPECT_EQ(ahead.messages, serial.messages);
    EXPECT_EQ(ahead.dialogsOpened, serial.dialogsOpened);
    EXPECT_EQ(ahead.results, serial.results);
    EXPECT_EQ(ahead.captions, serial.captions);
    EXPECT_EQ(ahead.selection, serial.selection);
}

// Writes the source into the temporary folder and adds its path to the harness list with "/" as
// the second argument.
void add(test::TempDir& dir, JobHarness& h, const std::string& name, const std::string& text) {
    h.list.addFile(dir.write(name, text), "/");
}

/// Enough lines for a few pages of the test device.
std::string pages(const std::string& word, int lines) {
    std::string text;
    for (int k = 0; k < lines; ++k) {
        text += "int " + word + std::to_string(k) + "; /* line " + std::to_string(k) + " */\n";
    }
    return text;
}

// The first source of most scenarios asks whether to print a file of no
// known language: while it is asked, the threads print the rest.
const Scenario kScenarios[] = {
    {"CleanSourcesSharingNames",
     [](test::TempDir& dir, JobHarness& h) {
         ::mkdir(dir.file("a").c_str(), 0755);
         ::mkdir(dir.file("b").c_str(), 0755);
         // The file with no known language comes first, so its question is the first message and
         // the pause point.
         add(dir, h, "1.unknown", "first\n");
         // Two sources named MAIN.C in different folders, of 150 and 20 lines, so a mix-up between
         // them would change the trace.
         add(dir, h, "a/MAIN.C", pages("a", 150));
         add(dir, h, "b/MAIN.C", pages("b", 20));
         add(dir, h, "c.c", pages("c", 90));
         add(dir, h, "d.pas", "{ d } begin end.\n");
     },
     3, nullptr, 3},
    {"QuestionsWarningsAndMissingFilesBetweenCleanSources",
     [](test::TempDir& dir, JobHarness& h) {
         add(dir, h, "1.unknown", "first\n");
         add(dir, h, "a.c", pages("a", 40));
         add(dir, h, "b.c", "b\x01 binary\n");
         add(dir, h, "c.c", pages("c", 40));
         // Never written, so this entry names a missing file in the middle of the batch.
         h.list.addFile(dir.file("d-missing.c"), "/");
         add(dir, h, "e.c", "e\f form feed\n");
         add(dir, h, "f.c", pages("f", 40));
         // One scripted turn for each warning dialog, taken in order: the binary byte in b.c and
         // then the form feed in e.c.
         h.dialogs.turns.push_back(test::answerWarning(753, 6));
         h.dialogs.turns.push_back(test::answerWarning(753, 6));
     },
     2, nullptr, 2},
    {"AWarningAnsweredForTheBatchChangesWhatFollows",
     [](test::TempDir& dir, JobHarness& h) {
         // No unknown-language file leads here, and heldBeforeFirstAnswer is 0, so the first
         // message does not wait for the threads.
         add(dir, h, "a.c", "a\x01\n");
         add(dir, h, "b.c", pages("b", 30));
         add(dir, h, "c.c", "c\x01\n");
         add(dir, h, "d.c", "d\x01\n");
         h.dialogs.turns.push_back(test::answerWarning(751, 6));
     },
     0, nullptr, 0},
    {"ACancelledSourceStopsWhatFollows",
     [](test::TempDir& dir, JobHarness& h) {
         add(dir, h, "1.unknown", "first\nsecond\n");
         add(dir, h, "a.c", pages("a", 40));
         add(dir, h, "b.c", pages("b", 40));
         add(dir, h, "c.c", pages("c", 40));
         // Cancels during the first source printed; Ok answers the language question and Yes
         // answers the question about the rest, so nothing after is printed.
         h.progress.cancelAtPump = 1;
         h.messages.answers = {MessageAnswer::Ok, MessageAnswer::Yes};
     },
     3, nullptr, 0},
    {"APageFailingMidBatch",
     [](test::TempDir& dir, JobHarness& h) {
         add(dir, h, "1.unknown", "first\n");
         add(dir, h, "a.c", pages("a", 10));
         add(dir, h, "b.c", pages("b", 200));
         add(dir, h, "c.c", pages("c", 10));
         add(dir, h, "d.c", pages("d", 200));
         // The device fails to end the second page it prints.
         h.printer.failures.endPageOnPage = 2;
     },
     2, nullptr, 1},
    {"NoDocumentCanBeStarted",
     [](test::TempDir& dir, JobHarness& h) {
         add(dir, h, "a.c", "a\n");
         add(dir, h, "b.c", "b\n");
         add(dir, h, "c.c", "c\n");
         // Every document fails to start: Ok dismisses the device's reason and No goes on for a.c;
         // for b.c, Ok and then Yes stop the batch, so c.c is never tried.
         h.printer.failures.startDoc = true;
         h.messages.answers = {MessageAnswer::Ok, MessageAnswer::No, MessageAnswer::Ok,
                               MessageAnswer::Yes};
     },
     0, nullptr, 0},
    {"AFileChangedAfterItWasPrintedAheadIsPrintedAsItIsNow",
     [](test::TempDir& dir, JobHarness& h) {
         add(dir, h, "1.unknown", "first\n");
         add(dir, h, "a.c", pages("a", 30));
         // b.c is held by a thread before the meanwhile step rewrites it with 50 different lines;
         // the batch must print the file as it is when its turn comes.
         add(dir, h, "b.c", pages("b", 30));
     },
     2, [](test::TempDir& dir) { dir.write("b.c", pages("changed", 50)); }, 1},
};

// Names each instance after its scenario, so a failure reads as the scenario that broke.
INSTANTIATE_TEST_SUITE_P(Scenarios, PrintAheadBatch, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
