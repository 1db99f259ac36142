/*
 * Prints batch entries on worker threads before the batch reaches them. The batch gets each
 * finished document only if it still matches what printing in turn would give. Workers and take()
 * share State under one mutex. Each slot moves from Waiting to Running to Done, and take marks it
 * Taken. take also moves reached forward, which lets workers start up to window entries past it.
 * Each worker prints with its own message host, policy, warnings and progress, so nothing it does
 * is shown to the user.
 */
#include "core/engine/PrintAhead.h"

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

namespace corvena {
namespace {

/// Shows nothing: a source that has anything to say is printed in turn.
class RefusingMessages : public MessageHost {
public:
    // Any message at all marks the source as interrupted. This cancels its printing through
    // AheadProgress and makes work drop its document.
    MessageAnswer showMessage(const Message& message) override {
        interrupted = true;
        return decliningAnswer(message.buttons);
    }
    bool interrupted = false;
};

/// Shows no progress; ends the job once its document is of no use.
class AheadProgress : public PrintProgress {
public:
    AheadProgress(const std::atomic<bool>& stopping, const RefusingMessages& messages)
        : m_stopping(stopping), m_messages(messages) {}
    void begin(std::string_view) override {}
    void setPercent(unsigned) override {}
    bool pumpCancelled() override {
        return m_stopping.load(std::memory_order_relaxed) || m_messages.interrupted;
    }
    void end() override {}

private:
    const std::atomic<bool>& m_stopping;
    const RefusingMessages& m_messages;
};

/// What tells a file changed since it was read.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    time_t seconds = 0;
    long nanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// take requires an engaged stamp, so the document of a file that stat cannot read is never placed.
std::optional<FileStamp> stampOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec};
}

// Waiting: no thread has it. Running: a thread is printing it. Done: its result is in the slot.
// Taken: the batch has reached it, or it is the clipboard's, and no thread will start it.
enum class SlotState { Waiting, Running, Done, Taken };

/// One entry of the batch as the threads see it.
struct Slot {
    SlotState state = SlotState::Waiting;
    std::optional<HeldDocument> held;  ///< printed in full, with nothing said
    WarningModes modes;                ///< the modes it was printed in
    CalendarDate today;
    std::optional<FileStamp> stamp;
};

}  // namespace

void dropHeld(const HeldDocument& document) {
    std::remove(document.path.c_str());
}

struct PrintAhead::State {
    // slots is sized from entries, so entries must stay declared before slots.
    State(PrintServices& batchServices, std::vector<SourceEntry> batchEntries)
        : services(batchServices),
          settings(batchServices.settings),
          entries(std::move(batchEntries)),
          slots(entries.size()),
          modes(batchServices.warnings.modes()) {}

    void work(AheadPrinter& printer);

    PrintServices& services;
    const ProgramSettings settings;  // the batch's, as it began
    const std::vector<SourceEntry> entries;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Slot> slots;
    std::size_t next = 0;     // the next entry a thread may take up
    std::size_t reached = 0;  // the entry the batch is at
    std::size_t window = 0;   // how far past it the threads go
    WarningModes modes;       // the batch's, as of its last entry
    std::atomic<bool> stopping{false};
    std::vector<std::unique_ptr<AheadPrinter>> printers;
    std::vector<std::thread> threads;
};

void PrintAhead::State::work(AheadPrinter& printer) {
    RefusingMessages messages;
    PrintPolicy policy(PresetAnswers{}, messages);
    WarningModes ownModes;
    ContentWarnings warnings(ownModes, policy);
    ClipboardState clipboard;
    AheadProgress progress(stopping, messages);
    PrintServices own{settings,  messages, policy,   printer,  nullptr,
                      clipboard, nullptr,  warnings, progress, services.clock};
    for (;;) {
        std::size_t index = 0;
        {
            std::unique_lock lock(mutex);
            // The predicate skips slots no longer Waiting, then lets a thread start only while
            // next is below reached + window. For example, two printers give a window of 16: with
            // the batch at entry 0, threads take entries 0 to 15, and wait for take(1) before
            // starting 16.
            changed.wait(lock, [this] {
                while (next < slots.size() && slots[next].state != SlotState::Waiting) {
                    ++next;
                }
                return stopping || next >= slots.size() || next < reached + window;
            });
            if (stopping || next >= slots.size()) {
                return;
            }
            index = next++;
            slots[index].state = SlotState::Running;
            // The batch's modes are copied under the lock and kept in the slot, so take can tell
            // whether they changed after this entry started.
            ownModes = modes;
        }
        Slot done;
        done.modes = ownModes;
        // The date and file stamp are taken before printing, so a change made while the source
        // prints also makes take drop the document.
        done.today = services.clock.today();
        done.stamp = stampOf(entries[index].text);
        messages.interrupted = false;
        warnings.armForSource();
        const PrintJobResult result = printSource(entries[index], own);
        done.held = printer.takeHeld();
        // Anything short of a full print with no message leaves the entry for the batch to print,
        // so the held document is removed now.
        if (done.held && (result != PrintJobResult::Printed || messages.interrupted)) {
            dropHeld(*done.held);
            done.held.reset();
        }
        {
            std::lock_guard lock(mutex);
            done.state = SlotState::Done;
            slots[index] = std::move(done);
        }
        changed.notify_all();
    }
}

PrintAhead::PrintAhead(PrintServices& services, std::vector<SourceEntry> entries, int workers)
    : m_state(std::make_unique<State>(services, std::move(entries))) {
    State& state = *m_state;
    for (std::size_t k = 0; k < state.entries.size(); ++k) {
        if (state.entries[k].isClipboard) {
            // Marked Taken from the start, so no worker ever picks up the clipboard's entry.
            state.slots[k].state = SlotState::Taken;
        }
    }
    for (int k = 0; k < workers; ++k) {
        // A printer that cannot hold documents gives none and adds no thread. With no printers,
        // the window is 0, and take leaves every entry to the batch.
        if (auto printer = services.printer.printAhead()) {
            state.printers.push_back(std::move(printer));
        }
    }
    // Far enough ahead that a long source in turn does not leave the other
    // threads waiting, no further: a source the batch prints itself may
    // change what follows (a warning answered for the batch).
    constexpr std::size_t kAheadPerThread = 8;
    state.window = kAheadPerThread * state.printers.size();
    for (const auto& printer : state.printers) {
        state.threads.emplace_back([&state, &printer] { state.work(*printer); });
    }
}

PrintAhead::~PrintAhead() {
    State& state = *m_state;
    state.stopping = true;
    { std::lock_guard lock(state.mutex); }
    state.changed.notify_all();
    for (std::thread& thread : state.threads) {
        thread.join();
    }
    // Documents already taken were moved out of their slots, so only those never handed over are
    // removed.
    for (Slot& slot : state.slots) {
        if (slot.held) {
            dropHeld(*slot.held);
        }
    }
}

std::optional<HeldDocument> PrintAhead::take(std::size_t index) {
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    if (index >= state.slots.size()) {
        return std::nullopt;
    }
    // Setting reached lets workers go further. Refreshing modes makes later entries start with any
    // warning choices the batch has made so far.
    state.reached = index;
    state.modes = state.services.warnings.modes();
    state.changed.notify_all();
    Slot& slot = state.slots[index];
    // An entry no thread started is claimed for the batch, so no worker prints it later.
    if (slot.state == SlotState::Waiting || slot.state == SlotState::Taken) {
        slot.state = SlotState::Taken;
        return std::nullopt;
    }
    state.changed.wait(lock, [&slot] { return slot.state == SlotState::Done; });
    slot.state = SlotState::Taken;
    std::optional<HeldDocument> held = std::exchange(slot.held, std::nullopt);
    // Unlocked before stat so workers are not held up. The slot is now Taken, so no worker writes
    // to it.
    lock.unlock();
    if (!held) {
        return std::nullopt;
    }
    const bool stillSo = slot.modes == state.services.warnings.modes() &&
                         slot.today == state.services.clock.today() && slot.stamp &&
                         slot.stamp == stampOf(state.entries[index].text);
    if (!stillSo) {
        dropHeld(*held);
        return std::nullopt;
    }
    return held;
}

}  // namespace corvena
