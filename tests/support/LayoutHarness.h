#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/app/ProgramSettings.h"
#include "core/app/Settings.h"
#include "core/comments/LanguageId.h"
#include "core/engine/HeaderFooter.h"
#include "devices/trace/TraceDevice.h"

namespace corvena::test {

/// Prints lines as one source on the trace device the way the print job
/// does (fonts, metrics, document, layout, scanner of the language) and
/// returns the trace.
struct LayoutRun {
    ProgramSettings settings = newFileSettings();
    TraceGeometry geometry;
    TraceFailures failures;
    LanguageId language = LanguageId::C;
    HeaderInputs header{"t.c", CalendarDate{1995, 11, 5}};
    /// Set from the device's abort procedure when its page is output.
    int cancelOnEndPage = 0;
    /// How the lines' bytes are read, as the job would have chosen.
    TextEncoding encoding = TextEncoding::Windows1252;

    std::string print(const std::vector<std::string>& lines);

    // Filled by print().
    bool stopped = false;
    bool pageEndFailed = false;
    int liveFontsAfter = -1;
};

}  // namespace corvena::test
