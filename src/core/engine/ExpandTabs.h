#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "core/base/TextEncoding.h"

namespace corvena {

/// Room of the expanded line (and of its tags and widths). A raw line holds
/// at most 499 characters; with tab stops up to 8 even a line of tabs fits.
inline constexpr std::size_t kExpandedLineCapacity = 4096;

/// Replaces each tab by blanks up to the next multiple of tabStop (at least
/// one blank; a tabStop below 1 counts as 1) and removes trailing blanks.
/// Columns count characters: in a UTF-8 line a character of several bytes
/// takes one column. Writes at most out.size() - 1 bytes and a terminating
/// NUL; characters beyond that are dropped whole. Returns the bytes written.
std::size_t expandTabs(std::string_view raw, int tabStop, std::span<char> out,
                       TextEncoding encoding = TextEncoding::Windows1252);

}  // namespace corvena
