// Prints one source, a file or the clipboard, on the test device with
// settings, device geometry and user answers taken from the input. The job
// must not crash, hang or leak whatever it is given, must release its fonts
// and end or abandon its document as its result says.
//
// Sources are read as the encoding setting chooses (auto, UTF-8 or
// Windows-1252); a source that is valid UTF-8 never shows U+FFFD, so no
// chunk, tab expansion, run or row ever cuts a character in two.
//
// One input must not run for minutes: the source is kept small, and a
// degenerate page (a body too small for one character) turns every
// character into a page of its own, so after a budget of device operations
// the harness presses the progress dialog's Cancel, which the job honours
// at the next line or page.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/ProfileFile.h"
#include "core/app/Settings.h"
#include "core/base/TextEncoding.h"
#include "core/dialogs/ClipboardFormatDialog.h"
#include "core/dialogs/ClipboardFormatDialogPrompt.h"
#include "core/dialogs/WarningDialogPrompt.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintJob.h"
#include "devices/trace/TraceDevice.h"
#include "fuzz/FuzzCheck.h"
#include "support/FakeDialogs.h"
#include "support/MemoryProfileStorage.h"

namespace corvena::fuzz {
namespace {

using test::FakeDialogControls;
using test::FakeDialogHost;
using test::FakeHelpViewer;

constexpr std::size_t kControlBytes = 160;
constexpr std::size_t kMaxSource = 6000;         // a dozen chunks
constexpr std::size_t kOperationBudget = 20000;  // device operations before Cancel

/// Counts the device's operations and checks their order: drawing and pages
/// only inside a document.
class CheckingSink : public TraceSink {
public:
    void write(std::string_view line) override {
        ++operations;
        FUZZ_REQUIRE(isValidUtf8(line));
        if (line.find("\xEF\xBF\xBD") != std::string_view::npos) {
            sawReplacement = true;
        }
        if (line.starts_with(R"({"op":"startdoc")")) {
            ++startDocs;
            inDocument = true;
        } else if (line.starts_with(R"({"op":"enddoc")")) {
            FUZZ_REQUIRE(inDocument);
            ++endDocs;
            inDocument = false;
        } else if (line.starts_with(R"({"op":"abortdoc")")) {
            FUZZ_REQUIRE(inDocument);
            ++abortDocs;
            inDocument = false;
        } else if (line.starts_with(R"({"op":"startpage")")) {
            FUZZ_REQUIRE(inDocument && !inPage);
            inPage = true;
            ++pages;
        } else if (line.starts_with(R"({"op":"endpage")")) {
            FUZZ_REQUIRE(inDocument && inPage);
            inPage = false;
        } else {
            FUZZ_REQUIRE(inDocument && inPage);
        }
    }

    std::size_t operations = 0;
    bool sawReplacement = false;  ///< some text showed U+FFFD
    int startDocs = 0;
    int endDocs = 0;
    int abortDocs = 0;
    int pages = 0;
    bool inDocument = false;
    bool inPage = false;
};

/// A test device that checks, when the job lets it go, that every font the
/// job made is gone and the device's own font is selected again.
class CheckedDevice : public TraceDevice {
public:
    CheckedDevice(TraceSink& sink, const TraceGeometry& geometry)
        : TraceDevice(sink, geometry), m_initial(selectedFont()) {}
    ~CheckedDevice() override {
        FUZZ_REQUIRE(liveFonts() == 0);
        FUZZ_REQUIRE(selectedFont() == m_initial);
    }

private:
    FontHandle m_initial;
};

class CheckedPrinterStore : public PrinterStore {
public:
    CheckedPrinterStore(TraceSink& sink, const TraceGeometry& geometry)
        : m_sink(sink), m_geometry(geometry) {}
    std::unique_ptr<PrintDevice> createPrinterDC() override {
        ++devices;
        return std::make_unique<CheckedDevice>(m_sink, m_geometry);
    }
    int devices = 0;

private:
    TraceSink& m_sink;
    TraceGeometry m_geometry;
};

/// Answers every message box with one of its own buttons, as the input says.
class ScriptedMessages : public MessageHost {
public:
    explicit ScriptedMessages(std::uint32_t answers) : m_answers(answers) {}
    MessageAnswer showMessage(const Message& message) override {
        const bool first = (m_answers & 1U) == 0;
        m_answers = (m_answers >> 1) | (m_answers << 31);
        switch (message.buttons) {
            case MessageButtons::OkCancel:
                return first ? MessageAnswer::Ok : MessageAnswer::Cancel;
            case MessageButtons::YesNo:
                return first ? MessageAnswer::Yes : MessageAnswer::No;
            case MessageButtons::Ok:
                break;
        }
        return MessageAnswer::Ok;
    }

private:
    std::uint32_t m_answers;
};

/// Cancel at a given pump, or once the device has had its budget.
class BudgetProgress : public PrintProgress {
public:
    BudgetProgress(const CheckingSink& sink, int cancelAtPump)
        : m_sink(sink), m_cancelAtPump(cancelAtPump) {}
    void begin(std::string_view) override {
        FUZZ_REQUIRE(!open);
        open = true;
        ++begun;
    }
    void setPercent(unsigned) override { FUZZ_REQUIRE(open); }
    bool pumpCancelled() override {
        return ++m_pumps == m_cancelAtPump || m_sink.operations > kOperationBudget;
    }
    void end() override {
        FUZZ_REQUIRE(open);
        open = false;
    }
    bool open = false;
    int begun = 0;

private:
    const CheckingSink& m_sink;
    int m_cancelAtPump;
    int m_pumps = 0;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(CalendarDate date) : m_date(date) {}
    CalendarDate today() const override { return m_date; }
    TimeOfDay timeOfDay() const override { return {}; }

private:
    CalendarDate m_date;
};

class MemoryClipboard : public ClipboardAccess {
public:
    bool open() override { return !busy; }
    void close() override {}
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
};

/// A directory of this process for the source files (under $TMPDIR), removed
/// at exit.
const std::string& sourceDirectory() {
    static const std::string directory = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/corvena-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return pattern;
    }();
    static const bool removeAtExit = [] {
        std::atexit([] { ::rmdir(sourceDirectory().c_str()); });
        return true;
    }();
    (void)removeAtExit;
    return directory;
}

// Every choice below reads a value of 0 as the usual setting, so a control
// block of zero bytes prints with the settings of a new configuration file.

double chooseDouble(FuzzedDataProvider& input, double usual) {
    switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return usual;
        case 1:
            return 0.0;
        case 2:
            return -input.ConsumeFloatingPointInRange(0.0, 10.0);
        case 3:
            // Anything finite: a hand-edited file can hold any 8-character number.
            return input.ConsumeFloatingPoint<double>();
        case 4:
            return input.ConsumeFloatingPointInRange(1e6, 1e300);
        case 5:
            return input.ConsumeFloatingPointInRange(0.0, 1e-6);
        default:
            return usual * input.ConsumeFloatingPointInRange(0.0, 3.0);
    }
}

std::int16_t chooseInt(FuzzedDataProvider& input, std::int16_t usual, std::int16_t low,
                       std::int16_t high) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0:
            return usual;
        case 1:
            return input.ConsumeIntegral<std::int16_t>();
        case 2:
            return input.PickValueInArray<std::int16_t>({0, -1, 1, 32767, -32768});
        default:
            return input.ConsumeIntegralInRange(low, high);
    }
}

void chooseFont(FuzzedDataProvider& input, FontSpec& font) {
    font.Points = chooseInt(input, font.Points, 4, 72);
    if (input.ConsumeBool()) {
        font.PitchAndFamily = input.ConsumeIntegral<std::uint8_t>();
    }
    font.Weight = chooseInt(input, font.Weight, 0, 1000);
    font.Width = chooseInt(input, font.Width, 0, 100);
    font.Italic = input.ConsumeIntegral<std::uint8_t>();
    font.Underline = input.ConsumeIntegral<std::uint8_t>();
}

std::string chooseIdentifier(FuzzedDataProvider& input) {
    const int pick = input.ConsumeIntegralInRange(0, 15);
    if (pick < 8) {
        return input.PickValueInArray<std::string>({"", "//", "/*", "*/", "#", "(*", "*)", "--"});
    }
    // Up to 8 bytes from a small alphabet, so that identifiers meet in the text.
    std::string identifier;
    for (int i = pick - 8; i >= 0; --i) {
        identifier += input.PickValueInArray({'/', '*', '#', ';', ' ', 'a', '{', '}'});
    }
    return identifier;
}

void chooseSettings(FuzzedDataProvider& input, ProgramSettings& s) {
    s.LeftMargin = chooseDouble(input, s.LeftMargin);
    s.RightMargin = chooseDouble(input, s.RightMargin);
    s.TopMargin = chooseDouble(input, s.TopMargin);
    s.BottomMargin = chooseDouble(input, s.BottomMargin);
    s.TabStop = chooseInt(input, s.TabStop, 1, 8);
    if (input.ConsumeBool()) {
        s.TabStop = input.PickValueInArray<std::int16_t>({4095, 4096, 4097, 32767});
    }
    chooseFont(input, s.NormalFont);
    chooseFont(input, s.BoldFont);
    s.LineSpacingFactor = chooseDouble(input, s.LineSpacingFactor);
    s.CharSpacingFactor = chooseDouble(input, s.CharSpacingFactor);

    for (std::int16_t* value : {&s.WantTitle, &s.WantPageNum, &s.WantDate, &s.WantHeaderSep,
                                &s.WantFooterSep, &s.UseTodaysDate}) {
        *value = chooseInt(input, *value, 0, 1);
    }
    for (std::int16_t* value : {&s.TitleHorz, &s.PageNumHorz, &s.DateHorz}) {
        *value = chooseInt(input, *value, 0, 4);
    }
    for (std::int16_t* value : {&s.TitleVert, &s.PageNumVert, &s.DateVert}) {
        *value = chooseInt(input, *value, 0, 3);
    }

    s.Encoding = input.PickValueInArray(
        {EncodingSetting::Auto, EncodingSetting::Utf8, EncodingSetting::Windows1252});
    s.CustomUse = chooseInt(input, s.CustomUse, 0, 2);
    s.CustomSingle = chooseIdentifier(input);
    s.CustomStart = chooseIdentifier(input);
    s.CustomEnd = chooseIdentifier(input);
    deriveCustomFlags(s);
}

int chooseDeviceValue(FuzzedDataProvider& input, int usual) {
    // What the command line accepts for the test device: 0 to 1,000,000.
    switch (input.ConsumeIntegralInRange(0, 5)) {
        case 1:
            return input.ConsumeIntegralInRange(0, 1000000);
        case 2:
            return input.PickValueInArray({0, 1, 2, 1000000});
        default:
            return usual;
    }
}

TraceGeometry chooseGeometry(FuzzedDataProvider& input) {
    TraceGeometry g;
    g.dpiX = std::max(1, chooseDeviceValue(input, g.dpiX));  // the command line refuses 0
    g.dpiY = chooseDeviceValue(input, g.dpiY);
    g.page = Point{chooseDeviceValue(input, g.page.x), chooseDeviceValue(input, g.page.y)};
    g.offset = Point{chooseDeviceValue(input, g.offset.x), chooseDeviceValue(input, g.offset.y)};
    g.horzRes = chooseDeviceValue(input, g.horzRes);
    g.vertRes = chooseDeviceValue(input, g.vertRes);
    return g;
}

/// A button of the Clipboard Format dialog (C first), now and then none or
/// a number no button has.
int chooseLanguageButton(FuzzedDataProvider& input) {
    const int pick = input.ConsumeIntegralInRange(0, 15);
    if (pick >= 14) {
        return pick == 14 ? 0 : ClipboardFormatDialog::kLastButton + 1;
    }
    return ClipboardFormatDialog::kFirstButton + (pick + 2) % 14;
}

FakeDialogHost::Turn chooseTurn(FuzzedDataProvider& input) {
    const int radio = ContentWarningDialog::kWarnPerFile - input.ConsumeIntegralInRange(0, 3);
    const bool yes = input.ConsumeIntegralInRange(0, 3) != 3;
    const int language = chooseLanguageButton(input);
    return [radio, yes, language](DialogBehaviour& dialog, FakeDialogControls& controls) {
        if (dialog.templateName() == "Warning") {
            controls.checkOnly(
                radio,
                {ContentWarningDialog::kNeverWarn, ContentWarningDialog::kQuietForBatch,
                 ContentWarningDialog::kQuietForSession, ContentWarningDialog::kWarnPerFile});
            dialog.command(yes ? ContentWarningDialog::kYes : ContentWarningDialog::kNo, controls);
        } else {
            for (int id = ClipboardFormatDialog::kFirstButton;
                 id <= ClipboardFormatDialog::kLastButton; ++id) {
                controls.setChecked(id, id == language);
            }
            controls.setText(ClipboardFormatDialog::kDescription, "pasted text");
            dialog.command(yes ? 1 : 2, controls);
        }
    };
}

bool isResult(PrintJobResult result) {
    switch (result) {
        case PrintJobResult::Printed:
        case PrintJobResult::SkippedUnknownLanguage:
        case PrintJobResult::PrinterUnavailable:
        case PrintJobResult::ClipboardUnavailable:
        case PrintJobResult::FileUnavailable:
        case PrintJobResult::Cancelled:
        case PrintJobResult::LineTooLong:
        case PrintJobResult::DocumentNotStarted:
        case PrintJobResult::StoppedAtWarning:
        case PrintJobResult::PageFailed:
            return true;
    }
    return false;
}

// The input: a control block of kControlBytes bytes that chooses the
// settings, the device, the answers and the source's name, then the source.
int runOne(const std::uint8_t* data, std::size_t size) {
    const std::size_t controlSize = std::min(size, kControlBytes);
    FuzzedDataProvider input(data, controlSize);
    std::string source(reinterpret_cast<const char*>(data) + controlSize,
                       std::min(size - controlSize, kMaxSource));

    test::MemoryProfileStorage storage;
    ProfileFile config("CORV20.INI", storage);
    ProgramSettings settings = loadSettings(config);
    chooseSettings(input, settings);
    const TraceGeometry geometry = chooseGeometry(input);

    WarningModes modes;
    modes.binary = static_cast<WarningMode>(input.ConsumeIntegralInRange(100, 103));
    modes.formFeed = static_cast<WarningMode>(input.ConsumeIntegralInRange(100, 103));
    FakeDialogHost dialogs;
    for (int i = 0; i < 3; ++i) {
        dialogs.turns.push_back(chooseTurn(input));
    }
    FakeHelpViewer help;
    ContentWarningHelpState helpState;
    ScriptedMessages messages(input.ConsumeIntegral<std::uint32_t>());
    WarningDialogPrompt warningPrompt(dialogs, help, modes, config, helpState);
    ClipboardFormatDialogPrompt clipboardPrompt(dialogs, help);
    PrintPolicy policy(PresetAnswers{}, messages, &warningPrompt);
    ContentWarnings warnings(modes, policy);
    warnings.armForSource();

    CheckingSink sink;
    CheckedPrinterStore printer(sink, geometry);
    const int cancelAtPump = input.ConsumeIntegralInRange(0, 60);
    BudgetProgress progress(sink, cancelAtPump > 50 ? 0 : cancelAtPump);
    const FixedClock clock(CalendarDate{2026 - input.ConsumeIntegralInRange(0, 100),
                                        input.PickValueInArray({12, 1, 0, 13, 6}),
                                        input.PickValueInArray({12, 1, 31, 0, 32})});

    MemoryClipboard clipboard;
    ClipboardState clipboardState;
    clipboardState.languageButton = chooseLanguageButton(input);
    clipboardState.description =
        input.PickValueInArray<std::string>({"pasted text", "", "a description of 19c"});

    const bool fromClipboard = input.ConsumeIntegralInRange(0, 3) == 3;
    const int clipboardFault = input.ConsumeIntegralInRange(0, 15);
    const std::string name = input.PickValueInArray<std::string>(
        {"MAIN.C", "util.cpp", "defs.h", "Ledger.pas", "units.inc", "BOOT.ASM", "PAY.BAS",
         "report.prg", "PAYROLL.CBL", "orbit.for", "lists.lsp", "scene.pov", "notes.xxx", "README",
         "data.bin", "a-name-longer-than-thirty-one-characters.c"});
    const bool missing = input.ConsumeIntegralInRange(0, 31) == 31;

    SourceEntry entry;
    std::string path;
    if (fromClipboard) {
        entry.isClipboard = true;
        entry.text = "Clipboard";
        clipboard.text = source;
        clipboard.busy = clipboardFault == 1;
        clipboard.noData = clipboardFault == 2;
        clipboard.format = clipboardFault == 3   ? ClipboardAccess::TextFormat::None
                           : clipboardFault == 4 ? ClipboardAccess::TextFormat::OemText
                                                 : ClipboardAccess::TextFormat::Text;
        // Mostly the text taken by Get; sometimes it has changed since.
        clipboardState.checksum = clipboardFault == 5 ? -1 : clipboardChecksum(source);
    } else {
        path = sourceDirectory() + "/" + name;
        entry.text = path;
        if (!missing) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(source.data(), static_cast<std::streamsize>(source.size()));
            FUZZ_REQUIRE(out.good());
        }
    }

    PrintServices services{settings,       messages,         policy,   printer,  &clipboard,
                           clipboardState, &clipboardPrompt, warnings, progress, clock};
    const PrintJobResult result = printSource(entry, services);
    if (!path.empty()) {
        ::unlink(path.c_str());
    }

    FUZZ_REQUIRE(isResult(result));
    FUZZ_REQUIRE(!progress.open);
    FUZZ_REQUIRE(printer.devices <= 1);
    FUZZ_REQUIRE(sink.startDocs <= 1);
    FUZZ_REQUIRE(sink.endDocs + sink.abortDocs <= 1);
    switch (result) {
        case PrintJobResult::Printed:
            FUZZ_REQUIRE(sink.endDocs == 1 && !sink.inPage);
            break;
        case PrintJobResult::LineTooLong:
        case PrintJobResult::StoppedAtWarning:
            FUZZ_REQUIRE(sink.abortDocs == 1);
            break;
        case PrintJobResult::Cancelled:
        case PrintJobResult::PageFailed:
            FUZZ_REQUIRE(sink.endDocs == 0);
            break;
        case PrintJobResult::DocumentNotStarted:
            break;
        default:
            // Stopped before the document.
            FUZZ_REQUIRE(sink.startDocs == 0 && progress.begun == 0);
            break;
    }
    if (isValidUtf8(source)) {
        FUZZ_REQUIRE(!sink.sawReplacement);
    }
    return 0;
}

}  // namespace
}  // namespace corvena::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return corvena::fuzz::runOne(data, size);
}
