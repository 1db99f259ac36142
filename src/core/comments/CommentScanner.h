#pragma once

#include <string_view>

#include "core/comments/LanguageId.h"
#include "core/comments/LineMarker.h"
#include "core/comments/ScanState.h"

namespace corvena {

/// The user's own comment identifiers, each possibly empty. A block identifier
/// without its partner is not used (blockOn false).
struct UserDefinedComments {
    std::string_view single;
    std::string_view start;
    std::string_view end;
    bool singleOn = false;
    bool blockOn = false;
};

/// What a scanner may read besides the line and its state.
struct ScanContext {
    UserDefinedComments user;
};

/// Marks every position of the line as code or comment and updates the state
/// carried to the next line. Writes nothing at or past the line's end.
using CommentScanner = void (*)(LineMarker& line, ScanState& state, const ScanContext& context);

void scanCFamily(LineMarker& line, ScanState& state, const ScanContext& context);
void scanClipper(LineMarker& line, ScanState& state, const ScanContext& context);
void scanPascal(LineMarker& line, ScanState& state, const ScanContext& context);
void scanAssembler(LineMarker& line, ScanState& state, const ScanContext& context);
void scanBasic(LineMarker& line, ScanState& state, const ScanContext& context);
void scanCobol(LineMarker& line, ScanState& state, const ScanContext& context);
void scanFortran(LineMarker& line, ScanState& state, const ScanContext& context);
void scanLisp(LineMarker& line, ScanState& state, const ScanContext& context);
void scanGeneric(LineMarker& line, ScanState& state, const ScanContext& context);
void scanUserDefined(LineMarker& line, ScanState& state, const ScanContext& context);

/// The scanner of a language; every value without one of its own gets scanGeneric.
CommentScanner scannerFor(LanguageId id);

}  // namespace corvena
