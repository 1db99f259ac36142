/*
 * Drives one source through the same chain the print job uses: fonts are made on a trace device,
 * metrics are taken, a document and first page are started, and each line is tab-expanded, tagged
 * by the language's comment scanner, given character widths when the encoding is UTF-8, and handed
 * to the page layout. The device writes into a local trace sink whose text is returned, and the
 * stop, page-end and font-count results are left in the run's fields.
 */
#include "support/LayoutHarness.h"

#include <gtest/gtest.h>

#include <array>

#include "core/app/ProfileFile.h"
#include "core/app/Settings.h"
#include "core/comments/CommentScanner.h"
#include "core/engine/CharMetrics.h"
#include "core/engine/CharacterWidths.h"
#include "core/engine/ExpandTabs.h"
#include "core/engine/PageLayout.h"
#include "core/engine/PrintFonts.h"
#include "support/FakeMessageHost.h"
#include "support/MemoryProfileStorage.h"

namespace corvena::test {

std::string LayoutRun::print(const std::vector<std::string>& lines) {
    StringTraceSink sink;
    {
        TraceDevice device(sink, geometry, failures);
        FakeMessageHost messages;
        std::optional<PrintFonts> fonts =
            createPrintFonts(device, settings.NormalFont, settings.BoldFont, messages);
        if (!fonts) {
            ADD_FAILURE() << "fonts could not be made";
            return sink.text;
        }
        const CharMetrics metrics = prepareCharMetrics(device, fonts->normal(), fonts->comment(),
                                                       settings.CharSpacingFactor);
        bool cancelRequested = false;
        int pagesOut = 0;
        // Each call counts one output page, and the count starts at 1, so a cancelOnEndPage of 0
        // never matches; the flag is handed to the layout below, which is how a cancel reaches it.
        device.setAbortProc([&] {
            if (++pagesOut == cancelOnEndPage) {
                cancelRequested = true;
            }
            return true;
        });
        device.startDoc(header.title);
        device.startPage();
        HeaderFooter headerFooter(settings, header);
        PageLayout layout(device, settings, fonts->normal(), fonts->comment(), metrics,
                          headerFooter, cancelRequested);
        layout.setTextEncoding(encoding);
        device.setTextEncoding(encoding);
        layout.start();
        CharacterWidths characterWidths(device, fonts->normal(), fonts->comment(),
                                        settings.CharSpacingFactor);

        std::array<char, kExpandedLineCapacity + 1> text;
        std::array<FontRole, kExpandedLineCapacity> tags;
        std::array<std::int16_t, kExpandedLineCapacity> widths;
        const ScanContext context;
        // One scan state runs across all lines, so a comment left open on one line carries into
        // the next.
        ScanState state;
        const CommentScanner scanner = scannerFor(language);
        for (const std::string& raw : lines) {
            const std::size_t length = expandTabs(raw, settings.TabStop, text, encoding);
            LineMarker marker(std::string_view(text.data(), length), tags.data(), widths.data(),
                              metrics.normalWidths, metrics.commentWidths, encoding);
            scanner(marker, state, context);
            if (encoding == TextEncoding::Utf8) {
                characterWidths.apply(marker.text(), std::span(tags.data(), length),
                                      std::span(widths.data(), length));
            }
            if (layout.layoutLine(marker.text(), std::span(tags.data(), length),
                                  std::span(widths.data(), length)) ==
                PageLayout::LineResult::Stop) {
                stopped = true;
                break;
            }
        }
        pageEndFailed = layout.pageEndFailed();
        // After a Stop, endPage and endDoc are skipped, so the trace ends where the layout
        // stopped.
        if (!stopped) {
            device.endPage();
            device.endDoc();
        }
        // Freeing the fonts first makes liveFontsAfter count only what is still alive once the
        // job's fonts are gone, so a nonzero count shows fonts the run left behind.
        fonts.reset();
        liveFontsAfter = device.liveFonts();
    }
    return sink.text;
}

}  // namespace corvena::test
