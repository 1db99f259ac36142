#pragma once

namespace corvena {

/// How many cells of a fixed-pitch font a character takes: 2 for East Asian
/// wide and fullwidth characters, 0 for combining marks and other characters
/// without width of their own, 1 for every other (controls included). The
/// tables are the C library's, under its C.UTF-8 locale.
int characterCells(char32_t code);

}  // namespace corvena
