// TEMPORARY: replaced by the real scanners.
#include "core/comments/CommentScanner.h"
namespace corvena {
// Each of these marks the whole line as normal code and ignores both the state and the context.
void scanPascal(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanAssembler(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanBasic(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanCobol(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanFortran(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanLisp(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
// On an empty line markRange(0, 0) writes nothing.
void scanGeneric(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
void scanUserDefined(LineMarker& l, ScanState&, const ScanContext&) { l.markRange(0, l.size(), FontRole::Normal); }
}
