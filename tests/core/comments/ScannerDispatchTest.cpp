/*
 * Checks that scannerFor gives each LanguageId from 100 to 114 its comment scanner, with several
 * ids sharing one. Every other value, negative, zero or large, down to INT16_MIN, falls back to
 * the generic scanner.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

struct DispatchCase {
    std::int16_t id;
    CommentScanner scanner;
    const char* scannerName;
};

TEST(ScannerFor, GivesEachLanguageItsScanner) {
    const DispatchCase cases[] = {
        {100, scanAssembler, "scanAssembler"},
        {101, scanBasic, "scanBasic"},
        {102, scanCFamily, "scanCFamily"},
        {103, scanCFamily, "scanCFamily"},
        {104, scanPascal, "scanPascal"},
        {105, scanCFamily, "scanCFamily"},
        {106, scanGeneric, "scanGeneric"},
        {107, scanGeneric, "scanGeneric"},
        {108, scanUserDefined, "scanUserDefined"},
        {109, scanCFamily, "scanCFamily"},
        {110, scanClipper, "scanClipper"},
        {111, scanCobol, "scanCobol"},
        {112, scanFortran, "scanFortran"},
        {113, scanPascal, "scanPascal"},
        {114, scanLisp, "scanLisp"},
        {-1, scanGeneric, "scanGeneric"},
        {0, scanGeneric, "scanGeneric"},
        {99, scanGeneric, "scanGeneric"},
        {115, scanGeneric, "scanGeneric"},
        {4242, scanGeneric, "scanGeneric"},
        {INT16_MIN, scanGeneric, "scanGeneric"},
    };
    for (const DispatchCase& c : cases) {
        // The scanners are compared as function pointers; the id and the expected scanner's name
        // are printed on failure because a pointer value alone would say nothing.
        EXPECT_TRUE(scannerFor(static_cast<LanguageId>(c.id)) == c.scanner)
            << "LanguageId " << c.id << " should use " << c.scannerName;
    }
}

}  // namespace
}  // namespace corvena
