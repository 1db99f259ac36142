#include "support/JobHarness.h"

#include "support/TraceReader.h"

namespace corvena::test {

JobHarness::JobHarness() {
    warnings.armForSource();
}

PrintJobResult JobHarness::print(const SourceEntry& entry) {
    return printSource(entry, services);
}

BatchReport JobHarness::printBatch() {
    PrintBatch batch(services, list, [this] {
        ++marginsDialogOpened;
        return marginsDialogOk;
    });
    return batch.run();
}

std::vector<std::string> JobHarness::ops() const {
    return summarizeTrace(printer.sink.text);
}

FakeDialogHost::Turn answerWarning(int radio, int button) {
    return [radio, button](DialogBehaviour& dialog, FakeDialogControls& controls) {
        controls.checkOnly(radio, {750, 751, 752, 753});
        dialog.command(button, controls);
    };
}

}  // namespace corvena::test
