#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/FileList.h"
#include "core/app/ProfileFile.h"
#include "core/dialogs/ClipboardFormatDialogPrompt.h"
#include "core/dialogs/WarningDialogPrompt.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintBatch.h"
#include "core/engine/PrintJob.h"
#include "devices/trace/TraceDevice.h"
#include "devices/trace/TracePrinterStore.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/LayoutHarness.h"
#include "support/MemoryProfileStorage.h"

namespace corvena::test {

/// Makes trace devices that all write to one trace; can be told to make none.
class FakePrinterStore : public TracePrinterStore {
public:
    FakePrinterStore() : TracePrinterStore(sink) {}

    std::unique_ptr<PrintDevice> createPrinterDC() override {
        ++devicesMade;
        if (devicesMade == noDeviceOnCall || noDevice) {
            return nullptr;
        }
        return TracePrinterStore::createPrinterDC();
    }

    bool beginBatch(std::string& problem) override {
        ++batchesBegun;
        problem = refuseBatch;
        return refuseBatch.empty();
    }

    /// When heldFolder is set: printers whose devices each write a trace of
    /// their own, held as a file in that folder until placed, where it joins
    /// the one trace as if printed then.
    std::unique_ptr<AheadPrinter> printAhead() override;
    bool placeHeld(const HeldDocument& document) override;

    StringTraceSink sink;
    int batchesBegun = 0;
    std::string refuseBatch;  ///< the problem beginBatch() reports; empty: none
    bool noDevice = false;
    int noDeviceOnCall = 0;
    int devicesMade = 0;
    std::string heldFolder;
    int placed = 0;
};

/// Records the percentages; presses Cancel at the n-th pump when told to.
class FakeProgress : public PrintProgress {
public:
    void begin(std::string_view displayName) override {
        captions.push_back(std::string(displayName));
        open = true;
    }
    void setPercent(unsigned percent) override { percents.push_back(percent); }
    bool pumpCancelled() override {
        ++pumps;
        if (onPump) {
            onPump(pumps);
        }
        return pumps == cancelAtPump;
    }
    void end() override { open = false; }

    std::vector<std::string> captions;
    std::vector<unsigned> percents;
    int pumps = 0;
    int cancelAtPump = 0;
    std::function<void(int)> onPump;  ///< runs at every pump, as the user's other programs would
    bool open = false;
};

class FakeClock : public Clock {
public:
    CalendarDate today() const override { return date; }
    TimeOfDay timeOfDay() const override { return time; }
    CalendarDate date{2026, 12, 12};
    TimeOfDay time{9, 5, 7};
};

class FakeClipboard : public ClipboardAccess {
public:
    bool open() override {
        ++opens;
        if (opens == failOpenOnCall || busy) {
            return false;
        }
        isOpen = true;
        return true;
    }
    void close() override { isOpen = false; }
    TextFormat availableText() const override { return format; }
    std::optional<std::string> data(TextFormat) override {
        if (noData) {
            return std::nullopt;
        }
        return text;
    }

    std::string text;
    TextFormat format = TextFormat::Text;
    bool busy = false;
    bool noData = false;
    int failOpenOnCall = 0;
    int opens = 0;
    bool isOpen = false;
};

/// Everything a print job or batch needs, as fakes, with the settings of a
/// new configuration file.
struct JobHarness {
    JobHarness();

    PrintJobResult print(const SourceEntry& entry);
    /// aheadThreads: see PrintBatch::setAheadThreads().
    BatchReport printBatch(int aheadThreads = 0);
    /// The operations of the trace in short form.
    std::vector<std::string> ops() const;

    ProgramSettings settings = newFileSettings();
    MemoryProfileStorage storage;
    ProfileFile config{"CORV20.INI", storage};
    WarningModes modes;
    FakeMessageHost messages;
    FakeDialogHost dialogs;
    FakeHelpViewer help;
    FakePrinterStore printer;
    FakeClipboard clipboard;
    ClipboardState clipboardState;
    ContentWarningHelpState helpState;
    WarningDialogPrompt warningPrompt{dialogs, help, modes, config, helpState};
    ClipboardFormatDialogPrompt clipboardPrompt{dialogs, help};
    PrintPolicy policy{PresetAnswers{}, messages, &warningPrompt};
    ContentWarnings warnings{modes, policy};
    FakeProgress progress;
    FakeClock clock;
    PrintServices services{settings,       messages,         policy,   printer,  &clipboard,
                           clipboardState, &clipboardPrompt, warnings, progress, clock};
    FileList list;
    bool marginsDialogOk = false;
    int marginsDialogOpened = 0;
};

/// A scripted answer to the Warning dialog: check a radio, press Yes or No.
FakeDialogHost::Turn answerWarning(int radio, int button);

}  // namespace corvena::test
