#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/PrinterSystem.h"
#include "devices/trace/TraceDevice.h"
#include "devices/trace/TraceSink.h"

namespace corvena::test {

/// Print queues held in memory and a Printer dialog that answers from a
/// script. Records what the dialog was given and every device asked for.
class FakePrinterSystem : public PrinterSystem {
public:
    /// A user's run of the Printer dialog: may change the choice, then ends.
    using DialogTurn = std::function<PrinterDialogResult(PrinterChoice&)>;

    struct Queue {
        std::string name;
        std::optional<PrinterDevMode> mode;  ///< none: the queue cannot be reached
    };

    struct DeviceRequest {
        PrinterDevNames printer;
        std::optional<PrinterDevMode> mode;
        friend bool operator==(const DeviceRequest&, const DeviceRequest&) = default;
    };

    std::optional<std::string> defaultQueue() override { return defaultQueueName; }

    std::vector<std::string> queueNames() override {
        std::vector<std::string> names;
        for (const Queue& queue : queues) {
            names.push_back(queue.name);
        }
        return names;
    }

    bool hasQueue(std::string_view name) override { return find(name) != nullptr; }

    std::optional<PrinterDevMode> defaultDevMode(const PrinterDevNames& printer) override {
        if (printer.kind == PrinterKind::Pdf) {
            return pdfMode;
        }
        const Queue* queue = find(printer.name);
        return queue != nullptr ? queue->mode : std::nullopt;
    }

    PrinterOffer printerOffer(const PrinterDevNames& printer) override {
        if (printer.kind == PrinterKind::Pdf) {
            return pdfMode ? pdfOffer : PrinterOffer{};
        }
        const Queue* queue = find(printer.name);
        if (queue == nullptr || !queue->mode) {
            return {};
        }
        const auto offer = offers.find(printer.name);
        return offer != offers.end() ? offer->second : PrinterOffer{};
    }

    PrinterDialogResult runPrinterDialog(PrinterChoice& choice) override {
        dialogGiven.push_back(choice);
        if (turns.empty()) {
            return PrinterDialogResult::Cancelled;
        }
        DialogTurn turn = std::move(turns.front());
        turns.pop_front();
        return turn(choice);
    }

    std::unique_ptr<PrintDevice> createDevice(const PrinterDevNames& printer,
                                              const std::optional<PrinterDevMode>& mode) override {
        devicesAsked.push_back({printer, mode});
        if (!canMakeDevices) {
            return nullptr;
        }
        return std::make_unique<TraceDevice>(sink);
    }

    void beginBatch() override { ++batchesBegun; }

    std::vector<Queue> queues;
    std::optional<std::string> defaultQueueName;
    /// The built-in printer's own device mode; none: it cannot be made.
    std::optional<PrinterDevMode> pdfMode = PrinterDevMode{Orientation::Portrait, "Letter", 600};
    bool canMakeDevices = true;
    /// What each queue offers, by its name; a queue without an entry offers
    /// nothing.
    std::map<std::string, PrinterOffer> offers;
    PrinterOffer pdfOffer{
        {{"Letter", "Letter"}, {"A4", "A4"}}, {{"", "Automatically Select"}}, {600}};
    std::deque<DialogTurn> turns;

    std::vector<PrinterChoice> dialogGiven;
    std::vector<DeviceRequest> devicesAsked;
    int batchesBegun = 0;
    StringTraceSink sink;

private:
    const Queue* find(std::string_view name) const {
        for (const Queue& queue : queues) {
            if (queue.name == name) {
                return &queue;
            }
        }
        return nullptr;
    }
};

}  // namespace corvena::test
