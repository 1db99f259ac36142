#pragma once

#include <cstdint>
#include <string>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/ProgramSettings.h"
#include "core/base/MessageHost.h"
#include "core/engine/ClipboardFormatPrompt.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintPolicy.h"
#include "core/engine/PrintProgress.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// What became of one source; the batch decides from it whether to go on.
enum class PrintJobResult : int {
    Printed = 0,
    SkippedUnknownLanguage = -1,
    PrinterUnavailable = -2,
    ClipboardUnavailable = -3,
    FileUnavailable = -4,
    Cancelled = -5,
    LineTooLong = -6,
    DocumentNotStarted = -7,
    StoppedAtWarning = -8,
    /// A page could not be output: the batch goes on as after Printed, but
    /// the source did not reach the printer whole.
    PageFailed = -9,
};

/// The run-long objects a print job uses.
struct PrintServices {
    const ProgramSettings& settings;
    MessageHost& messages;
    PrintPolicy& policy;
    PrinterStore& printer;
    ClipboardAccess* clipboard;  ///< none where the platform has no clipboard
    ClipboardState& clipboardState;
    ClipboardFormatPrompt* clipboardFormat;  ///< none where there is no clipboard
    ContentWarnings& warnings;
    PrintProgress& progress;
    const Clock& clock;
};

/// One entry of the list: a file's path, or the clipboard's entry.
struct SourceEntry {
    std::string text;
    bool isClipboard = false;
};

/// The part of an entry's path after its last "/"; "Clipboard" for the clipboard.
std::string displayNameFor(const SourceEntry& entry);
/// The display name cut after its 31st character, as documents are named
/// (characters of UTF-8 when the name is valid UTF-8, otherwise bytes).
std::string documentNameFor(const std::string& displayName);

/// The percentage of a source done: bytes consumed x 100 / size, worked out
/// without overflow for any source size; 100 for an empty source.
unsigned percentDone(std::uint64_t bytesDone, std::uint64_t sourceSize);

/// Prints one source as one document: chooses its comment syntax, makes the
/// device and fonts, reads the source in 500-byte chunks, scans and lays out
/// every line, and ends or abandons the document. Shows its own messages and
/// releases everything it made on every path.
PrintJobResult printSource(const SourceEntry& entry, PrintServices& services);

}  // namespace corvena
