/*
 * Chooses the scanner function for a language id. C, Cpp, PovRay and CHeader share the C-family
 * scanner, and both Pascal ids share the Pascal one.
 */
#include "core/comments/CommentScanner.h"

namespace corvena {

CommentScanner scannerFor(LanguageId id) {
    switch (id) {
        case LanguageId::Assembler:
            return scanAssembler;
        case LanguageId::Basic:
            return scanBasic;
        case LanguageId::C:
        case LanguageId::Cpp:
        case LanguageId::PovRay:
        case LanguageId::CHeader:
            return scanCFamily;
        case LanguageId::Pascal:
        case LanguageId::PascalHeader:
            return scanPascal;
        case LanguageId::UserDefined:
            return scanUserDefined;
        case LanguageId::Clipper:
            return scanClipper;
        case LanguageId::Cobol:
            return scanCobol;
        case LanguageId::Fortran:
            return scanFortran;
        case LanguageId::Lisp:
            return scanLisp;
        // Unknown, Generic and every unnamed number land here.
        default:
            return scanGeneric;
    }
}

}  // namespace corvena
