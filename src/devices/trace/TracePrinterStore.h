#pragma once

#include <memory>

#include "core/engine/PrinterStore.h"
#include "devices/trace/TraceDevice.h"

namespace corvena {

/// A printer whose device contexts are test devices writing one trace, in
/// the order of their operations.
class TracePrinterStore : public PrinterStore {
public:
    explicit TracePrinterStore(TraceSink& sink, TraceGeometry geometry = {},
                               TraceFailures failures = {})
        : m_sink(sink), geometry(geometry), failures(failures) {}

    std::unique_ptr<PrintDevice> createPrinterDC() override {
        return std::make_unique<TraceDevice>(m_sink, geometry, failures);
    }

private:
    TraceSink& m_sink;

public:
    TraceGeometry geometry;
    TraceFailures failures;
};

}  // namespace corvena
