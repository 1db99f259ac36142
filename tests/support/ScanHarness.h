#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/comments/CommentScanner.h"
#include "support/TestNames.h"

namespace corvena::test {

/// Width tables whose entries tell the font apart: normal c -> c, comment c -> 1000 + c.
const CharWidthTable& distinctNormalWidths();
const CharWidthTable& distinctCommentWidths();

/// Runs the scanner over one line and returns its tags as letters, N for
/// normal and C for comment, one per character: in UTF-8 one per character
/// of several bytes, whose bytes must all carry its tag. Fails the current
/// test when a position is left unmarked, carries the width of the other
/// font, or a write lands past the line's end.
std::string scanTags(CommentScanner scanner, std::string_view line, ScanState& state,
                     const ScanContext& context = {},
                     TextEncoding encoding = TextEncoding::Windows1252);

/// Scans the lines in order with one state; returns one tag string per line.
std::vector<std::string> scanLines(CommentScanner scanner, const std::vector<std::string>& lines,
                                   ScanState& state, const ScanContext& context = {},
                                   TextEncoding encoding = TextEncoding::Windows1252);

/// One row of a scanner table: lines scanned in order with one state, the
/// expected tags of each line and the depth left at the end.
struct ScanCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> tags;
    std::int16_t depthAfter = 0;
    std::int16_t depthBefore = 0;
    TextEncoding encoding = TextEncoding::Windows1252;
};

void PrintTo(const ScanCase& scanCase, std::ostream* os);

/// Checks one row against the scanner (tags of every line, final depth).
void expectScanCase(CommentScanner scanner, const ScanCase& scanCase,
                    const ScanContext& context = {});

}  // namespace corvena::test
