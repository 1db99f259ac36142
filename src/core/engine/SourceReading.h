#pragma once

#include <cstddef>
#include <optional>

#include "core/base/TextEncoding.h"
#include "core/engine/ByteSource.h"

namespace corvena {

/// How a source's bytes are read: their encoding, and the bytes at the start
/// that are no text (a UTF-8 byte-order mark).
struct SourceReading {
    TextEncoding encoding = TextEncoding::Windows1252;
    std::size_t skipped = 0;
    friend bool operator==(const SourceReading&, const SourceReading&) = default;
};

/// Reads the source from where it stands to its end: true when all of that
/// is valid UTF-8, none when it could not be read. Stops at the first byte
/// that is not, and leaves the source wherever it stopped.
std::optional<bool> remainderIsUtf8(ByteSource& source);

/// Chooses how to read a source, from its first byte, by the setting. Under
/// Auto the source is read once to its end: it is UTF-8 when all of it is
/// valid UTF-8 and some byte is above 127, and Windows-1252 otherwise, so
/// that ASCII and Windows-1252 sources are read exactly as the program
/// always read them. A UTF-8 source drops a leading byte-order mark. Leaves
/// the source at the first byte to read; none when it could not be read.
/// (The line reader decides Auto itself, reading an ASCII source only once;
/// this is for checks that must see the whole source first.)
std::optional<SourceReading> chooseSourceReading(ByteSource& source, EncodingSetting setting);

}  // namespace corvena
