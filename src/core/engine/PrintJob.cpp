/*
 * Prints one source, a file or the clipboard, as one printer document. printSource builds a Job
 * whose run settles the comment language, makes the device, fonts and metrics, opens the source,
 * starts the document and hands over to printLines. For each line, that loop expands tabs, lets
 * the language's scanner mark comment characters, revises UTF-8 widths, lays the line out and
 * updates progress. finish then ends or abandons the document and reduces the outcome to one
 * PrintJobResult. The abort procedure, the loop, the layout and finish all share the cancel and
 * page-failure flags.
 */
#include "core/engine/PrintJob.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <new>
#include <optional>

#include "core/app/FileList.h"
#include "core/base/HelpTopics.h"
#include "core/comments/CommentScanner.h"
#include "core/comments/LanguageSelection.h"
#include "core/engine/CharMetrics.h"
#include "core/engine/CharacterWidths.h"
#include "core/engine/ExpandTabs.h"
#include "core/engine/FileSource.h"
#include "core/engine/JobMessages.h"
#include "core/engine/LineReader.h"
#include "core/engine/PageLayout.h"
#include "core/engine/PrintFonts.h"
#include "core/engine/SourceReading.h"

namespace corvena {
namespace {

constexpr int kClipboardTopic = topic::Clipboard;
constexpr int kPrinterTopic = topic::PrinterProblems;

Message clipboardMessage(const char* text) {
    return helpMessage(text, kClipboardTopic);
}

// The buffers of one job: nothing is allocated per line.
struct LineBuffers {
    std::array<char, kExpandedLineCapacity + 1> text{};
    // Each tag and width belongs to the text character at the same index. Only the first length
    // positions of a line are used, and they are read back as spans of that length.
    std::array<FontRole, kExpandedLineCapacity> tags{};
    std::array<std::int16_t, kExpandedLineCapacity> widths{};
};

// Every character of a Basic source saved as text is a text character.
bool savedAsText(FileSource& file, TextEncoding encoding) {
    // A UTF-8 character cut at a chunk end has at most three bytes before the cut, so three spare
    // bytes hold the carried start while the next chunk is read in behind it.
    std::array<char, LineReader::kChunkSize + 3> piece;
    std::size_t held = 0;  // the start of a sequence cut by the last read
    while (true) {
        std::optional<std::size_t> got =
            file.read(std::span(piece.data() + held, LineReader::kChunkSize));
        if (!got) {
            return false;
        }
        // A short read is the last one, and its tail is never held back, so a sequence cut by the
        // end of the file is checked as it is.
        const bool last = *got < LineReader::kChunkSize;
        std::string_view text(piece.data(), held + *got);
        // Example: a full chunk whose last two bytes open a three-byte character holds back 2.
        // Those bytes are left out of this check and copied to the front below, where the next
        // read completes them.
        held = !last && encoding == TextEncoding::Utf8 ? unfinishedUtf8Tail(text) : 0;
        if (firstBinaryCharacter(text.substr(0, text.size() - held), encoding)) {
            return false;
        }
        if (last) {
            return true;
        }
        std::copy(text.end() - static_cast<std::ptrdiff_t>(held), text.end(), piece.begin());
    }
}

// Runs one source through to a result. It keeps references to the entry and the services, so it
// must not outlive either.
class Job {
public:
    // m_documentName is built from m_displayName. This works only because m_displayName is
    // declared first; reordering those fields would read it before it is built.
    Job(const SourceEntry& entry, PrintServices& services)
        : m_entry(entry),
          m_s(services),
          m_displayName(displayNameFor(entry)),
          m_documentName(documentNameFor(m_displayName)) {}

    PrintJobResult run();

private:
    LanguageId chooseLanguage() const {
        return languageForSource(m_entry.isClipboard, m_displayName,
                                 m_s.clipboardState.languageButton, m_s.settings.CustomUse,
                                 m_s.settings.CustomExtension);
    }
    std::optional<PrintJobResult> checkClipboardAvailable();
    std::optional<PrintJobResult> openFile();
    std::optional<PrintJobResult> copyClipboard();
    std::optional<PrintJobResult> confirmChangedClipboard(LanguageId& language);
    /// Under the Windows-1252 setting, Unicode clipboard text becomes its
    /// bytes ("?" for a character without one), as the program always read it.
    void convertClipboardText();
    /// A Basic file must be text throughout before a line prints: its
    /// encoding is chosen from the whole file first.
    std::optional<PrintJobResult> checkBasicSavedAsText();
    /// Opens the file or copies the clipboard; the clipboard may change the language.
    std::optional<PrintJobResult> openSource(LanguageId& language);
    /// Installs the abort procedure and starts the document and its first page.
    bool startDocument(PrintDevice& device);
    PrintJobResult printLines(PrintDevice& device, const PrintFonts& fonts,
                              const CharMetrics& metrics, LanguageId language);
    PrintJobResult finish(PrintDevice& device, PrintJobResult reason);

    const SourceEntry& m_entry;
    PrintServices& m_s;
    std::string m_displayName;
    std::string m_documentName;
    FileSource m_file;
    std::string m_clipboardCopy;
    std::optional<MemorySource> m_clipboardSource;
    ClipboardAccess::TextFormat m_clipboardFormat = ClipboardAccess::TextFormat::None;
    /// How the line reader reads the source: the setting, or what the
    /// Basic check found.
    EncodingSetting m_reading = EncodingSetting::Auto;
    // This is the denominator of the progress percentage: the clipboard copy's byte count after
    // cutting and conversion, or the file's size. An unknown file size gives 0, which shows 100 %
    // throughout.
    std::uint64_t m_sourceSize = 0;
    std::optional<CalendarDate> m_sourceDate;
    // Set by the abort procedure, by the per-line cancel check and by every path that abandons the
    // document. Once it is set, finish skips endPage and endDoc.
    bool m_cancelRequested = false;
    bool m_pageEndFailed = false;
};

std::optional<PrintJobResult> Job::checkClipboardAvailable() {
    ClipboardAccess* clipboard = m_s.clipboard;
    // A missing clipboard object counts the same as a busy one. The clipboard is opened only to
    // see whether it holds text, and it is closed again before any message.
    if (clipboard == nullptr || !clipboard->open()) {
        m_s.messages.showMessage(clipboardMessage(
            "Another program appears to have the Clipboard tied up.  Corvena cannot access it."));
        return PrintJobResult::ClipboardUnavailable;
    }
    const bool hasText = clipboard->availableText() != ClipboardAccess::TextFormat::None;
    clipboard->close();
    if (!hasText) {
        m_s.messages.showMessage(
            clipboardMessage("There is no text in the clipboard that Corvena can print."));
        return PrintJobResult::ClipboardUnavailable;
    }
    return std::nullopt;
}

std::optional<PrintJobResult> Job::openFile() {
    struct stat info {};
    // Only a missing path or a non-directory in it gets the missing-file message. Any other stat
    // failure falls through to open, which reports cannot-open. errno is read only when stat
    // failed.
    if (::stat(m_entry.text.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
        m_s.messages.showMessage(messages::fileMissing(m_entry.text));
        return PrintJobResult::FileUnavailable;
    }
    if (m_file.open(m_entry.text) != FileSource::OpenError::None) {
        m_s.messages.showMessage(messages::cannotOpen());
        return PrintJobResult::FileUnavailable;
    }
    if (auto modified = m_file.modificationTime()) {
        m_sourceDate = localDateOf(*modified);
    }
    return std::nullopt;
}

std::optional<PrintJobResult> Job::copyClipboard() {
    // Dereferenced without a check, because checkClipboardAvailable runs first and has already
    // ended the job when there is no clipboard.
    ClipboardAccess& clipboard = *m_s.clipboard;
    if (!clipboard.open()) {
        m_s.messages.showMessage(clipboardMessage("Could not access clipboard"));
        return PrintJobResult::ClipboardUnavailable;
    }
    const ClipboardAccess::TextFormat format = clipboard.availableText();
    m_clipboardFormat = format;
    std::optional<std::string> data;
    try {
        if (format != ClipboardAccess::TextFormat::None) {
            data = clipboard.data(format);
        }
    } catch (const std::bad_alloc&) {
        clipboard.close();
        m_s.messages.showMessage(clipboardMessage("Cannot allocate enough memory for clipboard."));
        return PrintJobResult::ClipboardUnavailable;
    }
    clipboard.close();
    // Empty when the text format vanished after the availability check or when the fetch returned
    // nothing.
    if (!data) {
        m_s.messages.showMessage(
            clipboardMessage("There is no text in the clipboard that Corvena can read."));
        return PrintJobResult::ClipboardUnavailable;
    }
    m_clipboardCopy = std::move(*data);
    // The copy ends at its first NUL: a copy holding a, b, NUL, c, d keeps only "ab", and
    // m_sourceSize becomes 2.
    m_clipboardCopy.resize(m_clipboardCopy.find('\0') == std::string::npos
                               ? m_clipboardCopy.size()
                               : m_clipboardCopy.find('\0'));
    m_sourceSize = m_clipboardCopy.size();
    return std::nullopt;
}

std::optional<PrintJobResult> Job::confirmChangedClipboard(LanguageId& language) {
    // The checksum is taken before any Windows-1252 conversion and compared with the one stored at
    // the last Get Clip. When they match, nothing is asked.
    const std::int32_t checksum = clipboardChecksum(m_clipboardCopy);
    if (checksum == m_s.clipboardState.checksum) {
        return std::nullopt;
    }
    const MessageAnswer answer = m_s.messages.showMessage(helpMessage(
        "It appears the Clipboard contents have changed since you last pressed 'Get Clip'.  The "
        "current contents will be printed.",
        kClipboardTopic, MessageButtons::OkCancel));
    if (answer != MessageAnswer::Ok) {
        return PrintJobResult::ClipboardUnavailable;
    }
    // Cancel, a missing format prompt or a failed description all end the job. The stored checksum
    // is updated only after a new description, and then the language is chosen again; an unknown
    // one prints as Generic without asking the policy.
    if (m_s.clipboardFormat == nullptr || !m_s.clipboardFormat->describe(m_s.clipboardState)) {
        return PrintJobResult::ClipboardUnavailable;
    }
    m_s.clipboardState.checksum = checksum;
    language = chooseLanguage();
    if (language == LanguageId::Unknown) {
        language = LanguageId::Generic;
    }
    return std::nullopt;
}

void Job::convertClipboardText() {
    // Only the plain Text format is converted, and only when it holds non-ASCII bytes that form
    // valid UTF-8. The size is updated so that progress is measured against the converted bytes.
    if (m_s.settings.Encoding == EncodingSetting::Windows1252 &&
        m_clipboardFormat == ClipboardAccess::TextFormat::Text && hasNonAscii(m_clipboardCopy) &&
        isValidUtf8(m_clipboardCopy)) {
        m_clipboardCopy = utf8ToWindows1252(m_clipboardCopy);
        m_sourceSize = m_clipboardCopy.size();
    }
}

std::optional<PrintJobResult> Job::checkBasicSavedAsText() {
    // chooseSourceReading settles the encoding, and savedAsText then reads the file to its end.
    // That is why the file is rewound before the line reader starts, and why m_reading is fixed to
    // the encoding found, so the reader reads as the check did.
    const std::optional<SourceReading> reading = chooseSourceReading(m_file, m_reading);
    if (!reading) {
        m_s.messages.showMessage(messages::readFailed(m_displayName, m_file.lastError()));
        m_file.close();
        return PrintJobResult::FileUnavailable;
    }
    if (!savedAsText(m_file, reading->encoding)) {
        m_file.close();
        m_s.messages.showMessage(
            helpMessage("This .BAS file (" + m_displayName +
                            ") does not appear to have been 'saved as text'.  Skipping.",
                        topic::BasicLanguage));
        return PrintJobResult::FileUnavailable;
    }
    m_reading = reading->encoding == TextEncoding::Utf8 ? EncodingSetting::Utf8
                                                        : EncodingSetting::Windows1252;
    m_file.seek(0);
    return std::nullopt;
}

std::optional<PrintJobResult> Job::openSource(LanguageId& language) {
    m_reading = m_s.settings.Encoding;
    if (m_entry.isClipboard) {
        if (auto failed = checkClipboardAvailable()) {
            return failed;
        }
        if (auto failed = copyClipboard()) {
            return failed;
        }
        if (auto failed = confirmChangedClipboard(language)) {
            return failed;
        }
        convertClipboardText();
        m_clipboardSource.emplace(m_clipboardCopy);
        return std::nullopt;
    }
    if (auto failed = openFile()) {
        return failed;
    }
    if (language == LanguageId::Basic) {
        if (auto failed = checkBasicSavedAsText()) {
            return failed;
        }
    }
    m_sourceSize = m_file.size().value_or(0);
    return std::nullopt;
}

bool Job::startDocument(PrintDevice& device) {
    // The device calls this during output. It pumps the progress dialog, and once any part of the
    // job has set the cancel flag it returns false.
    device.setAbortProc([this] {
        if (m_s.progress.pumpCancelled()) {
            m_cancelRequested = true;
        }
        return !m_cancelRequested;
    });
    if (device.startDoc(m_documentName) < 0) {
        const std::string reason = device.lastError();
        if (!reason.empty()) {
            m_s.messages.showMessage(helpMessage(
                "The document " + m_documentName + " could not be started: " + reason + ".",
                kPrinterTopic));
        }
        return false;
    }
    device.startPage();
    m_cancelRequested = false;
    m_pageEndFailed = false;
    return true;
}

PrintJobResult Job::run() {
    LanguageId language = chooseLanguage();
    if (language == LanguageId::Unknown) {
        if (!m_s.policy.printUnknownLanguage(m_displayName)) {
            return PrintJobResult::SkippedUnknownLanguage;
        }
        language = LanguageId::Generic;
    }

    std::unique_ptr<PrintDevice> device = m_s.printer.createPrinterDC();
    if (!device) {
        m_s.messages.showMessage(
            helpMessage("Problems accessing information about your printer.", kPrinterTopic));
        return PrintJobResult::PrinterUnavailable;
    }
    // fonts is declared after device, so it is destroyed first: it restores the initial font and
    // deletes both fonts while the device still exists. Keep that order.
    std::optional<PrintFonts> fonts =
        createPrintFonts(*device, m_s.settings.NormalFont, m_s.settings.BoldFont, m_s.messages);
    if (!fonts) {
        return PrintJobResult::PrinterUnavailable;
    }
    const CharMetrics metrics = prepareCharMetrics(*device, fonts->normal(), fonts->comment(),
                                                   m_s.settings.CharSpacingFactor);
    if (auto failed = openSource(language)) {
        return *failed;
    }
    if (!startDocument(*device)) {
        return PrintJobResult::DocumentNotStarted;
    }

    m_s.progress.begin(m_displayName);
    m_s.progress.setPercent(0);
    const PrintJobResult result = printLines(*device, *fonts, metrics, language);
    m_s.progress.end();
    return result;
}

PrintJobResult Job::printLines(PrintDevice& device, const PrintFonts& fonts,
                               const CharMetrics& metrics, LanguageId language) {
    HeaderInputs header;
    header.title = m_entry.isClipboard ? m_s.clipboardState.description : m_displayName;
    header.titleEncoding = encodingOfName(header.title);
    // Today's date is used when the setting is 1 or the source is the clipboard. Otherwise the
    // file's date is used, which may be empty.
    if (m_s.settings.UseTodaysDate == 1 || m_entry.isClipboard) {
        header.date = m_s.clock.today();
    } else {
        header.date = m_sourceDate;
    }
    HeaderFooter headerFooter(m_s.settings, std::move(header));
    PageLayout layout(device, m_s.settings, fonts.normal(), fonts.comment(), metrics, headerFooter,
                      m_cancelRequested);
    const ScanContext context{userDefinedComments(m_s.settings)};
    const CommentScanner scanner = scannerFor(language);
    ScanState state;
    m_s.warnings.setDisplayName(m_displayName);
    ByteSource& source =
        m_entry.isClipboard ? static_cast<ByteSource&>(*m_clipboardSource) : m_file;
    LineReader reader(source, &m_s.warnings, m_reading);
    // The reader's encoding may turn to UTF-8 at its first character beyond
    // ASCII; the device, the layout and the widths follow it there.
    TextEncoding encoding = reader.encoding();
    std::optional<CharacterWidths> characterWidths;
    // Keeps the local encoding, the layout and the device in step. The UTF-8 widths are made the
    // first time UTF-8 is reached and are kept from then on.
    auto readAs = [&](TextEncoding now) {
        encoding = now;
        layout.setTextEncoding(now);
        device.setTextEncoding(now);
        if (now == TextEncoding::Utf8 && !characterWidths) {
            characterWidths.emplace(device, fonts.normal(), fonts.comment(),
                                    m_s.settings.CharSpacingFactor);
        }
    };
    readAs(encoding);
    layout.start();
    auto buffers = std::make_unique<LineBuffers>();
    std::uint64_t bytesDone = 0;

    SourceLine raw;
    while (true) {
        // Every status but Line ends the job here. A too-long line, a stop at a warning and a read
        // error all abandon the document and set the cancel flag, so finish skips endPage and
        // endDoc and returns the given reason unchanged.
        switch (reader.next(raw)) {
            case LineReader::Status::Line:
                break;
            case LineReader::Status::End:
                return finish(device, PrintJobResult::Printed);
            case LineReader::Status::LineTooLong:
                m_s.messages.showMessage(messages::lineTooLong(m_displayName));
                device.abortDoc();
                m_cancelRequested = true;
                return finish(device, PrintJobResult::LineTooLong);
            case LineReader::Status::Stopped:
                device.abortDoc();
                m_cancelRequested = true;
                return finish(device, PrintJobResult::StoppedAtWarning);
            case LineReader::Status::ReadError:
                m_s.messages.showMessage(messages::readFailed(m_displayName, m_file.lastError()));
                device.abortDoc();
                m_cancelRequested = true;
                return finish(device, PrintJobResult::FileUnavailable);
        }
        // The file is closed as soon as the reader reports that its last chunk has been read.
        if (reader.lastChunkRead()) {
            m_file.close();
        }
        // Checked before tab expansion, so the line that brought the change is already expanded
        // and measured in the new encoding.
        if (reader.encoding() != encoding) {
            readAs(reader.encoding());
        }
        const std::size_t length =
            expandTabs(raw.text, m_s.settings.TabStop, buffers->text, encoding);
        // The marker gets the buffers together with the normal and comment width tables. The
        // scanner marks the characters, using the state carried over from earlier lines.
        // CharacterWidths, present only once UTF-8 is reached, then revises the widths over the
        // same length.
        LineMarker marker(std::string_view(buffers->text.data(), length), buffers->tags.data(),
                          buffers->widths.data(), metrics.normalWidths, metrics.commentWidths,
                          encoding);
        scanner(marker, state, context);
        if (characterWidths) {
            characterWidths->apply(marker.text(), std::span(buffers->tags.data(), length),
                                   std::span(buffers->widths.data(), length));
        }
        // A Stop from the layout reaches finish as Printed. finish turns it into Cancelled when
        // the flag is set, or into PageFailed when the layout reported a failed page end.
        if (layout.layoutLine(marker.text(), std::span(buffers->tags.data(), length),
                              std::span(buffers->widths.data(), length)) ==
            PageLayout::LineResult::Stop) {
            m_pageEndFailed = layout.pageEndFailed();
            return finish(device, PrintJobResult::Printed);
        }
        // Example: a 1000-byte file with a 3-byte byte-order mark consumes 997 bytes of lines, and
        // 997 + 3 gives 100 % on the last line.
        bytesDone += raw.consumed;
        // A byte-order mark counts as read, so the last line reaches 100 %.
        m_s.progress.setPercent(percentDone(bytesDone + reader.skipped(), m_sourceSize));
        if (m_s.progress.pumpCancelled()) {
            m_cancelRequested = true;
        }
        if (m_cancelRequested) {
            device.abortDoc();
            return finish(device, PrintJobResult::Cancelled);
        }
    }
}

PrintJobResult Job::finish(PrintDevice& device, PrintJobResult reason) {
    // A live document gets endPage, and gets endDoc only if endPage worked; a failed endPage is
    // kept for the report below. A failed endDoc shows its message and returns DocumentNotStarted
    // at once.
    if (!m_pageEndFailed && !m_cancelRequested) {
        if (device.endPage() < 0) {
            m_pageEndFailed = true;
        } else if (device.endDoc() < 0) {
            m_s.messages.showMessage(
                helpMessage("The document " + m_documentName +
                                " could not be finished: " + device.lastError() + ".",
                            kPrinterTopic));
            return PrintJobResult::DocumentNotStarted;
        }
    }
    m_file.close();
    // Any reason but Printed comes back unchanged and shows no page message.
    if (reason != PrintJobResult::Printed) {
        return reason;
    }
    if (m_cancelRequested) {
        return PrintJobResult::Cancelled;
    }
    if (m_pageEndFailed) {
        const std::string reasonText = device.lastError();
        m_s.messages.showMessage(
            helpMessage("A page of " + m_documentName + " could not be output" +
                            (reasonText.empty() ? std::string(".") : ": " + reasonText + "."),
                        kPrinterTopic));
        return PrintJobResult::PageFailed;
    }
    return PrintJobResult::Printed;
}

}  // namespace

std::string displayNameFor(const SourceEntry& entry) {
    if (entry.isClipboard) {
        return "Clipboard";
    }
    return std::string(displayNameOf(entry.text));
}

std::string documentNameFor(const std::string& displayName) {
    // By characters in a UTF-8 name, so that no character is cut in two.
    return std::string(leadingCharactersOfName(displayName, 31));
}

// Example: 250 of 1000 bytes gives 25. More bytes than the counted size give more than 100, which
// is capped only at UINT32_MAX.
unsigned percentDone(std::uint64_t bytesDone, std::uint64_t sourceSize) {
    if (sourceSize == 0) {
        return 100;
    }
    // The product is wider than either factor, so no size overflows it.
    const unsigned __int128 percent = static_cast<unsigned __int128>(bytesDone) * 100 / sourceSize;
    return percent > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(percent);
}

PrintJobResult printSource(const SourceEntry& entry, PrintServices& services) {
    Job job(entry, services);
    return job.run();
}

}  // namespace corvena
