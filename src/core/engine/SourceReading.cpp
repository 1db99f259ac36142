/*
 * Decides how a source's bytes are to be read as text, and checks whether the rest of a source is
 * UTF-8. Both paths run the source through a Utf8Validator in 64 KiB pieces via feedToTheEnd.
 * chooseSourceReading then seeks the source back, so that the caller's next read starts at the
 * first byte of text.
 */
#include "core/engine/SourceReading.h"

#include <array>
#include <memory>

namespace corvena {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

bool startsWithByteOrderMark(std::span<const char> bytes) {
    return bytes.size() >= kUtf8ByteOrderMark.size() &&
           std::string_view(bytes.data(), kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
}

// Feeds the source from where it stands to the validator, up to its end or
// the first byte that is no UTF-8; false when a read failed.
bool feedToTheEnd(ByteSource& source, Utf8Validator& validator) {
    auto piece = std::make_unique<std::array<char, kPieceSize>>();
    while (true) {
        const std::optional<std::size_t> got = source.read(*piece);
        if (!got) {
            return false;
        }
        // Stops when the validator rejects a byte, or after a short read, which is taken as the
        // end. A source of exactly 64 KiB therefore needs a second read that returns 0 bytes.
        if (!validator.feed(std::span<const char>(piece->data(), *got)) || *got < piece->size()) {
            return true;
        }
    }
}

}  // namespace

std::optional<bool> remainderIsUtf8(ByteSource& source) {
    Utf8Validator validator;
    if (!feedToTheEnd(source, validator)) {
        return std::nullopt;
    }
    return validator.valid();
}

std::optional<SourceReading> chooseSourceReading(ByteSource& source, EncodingSetting setting) {
    SourceReading reading;
    if (setting == EncodingSetting::Windows1252) {
        return reading;
    }
    if (setting == EncodingSetting::Utf8) {
        // Under the Utf8 setting only the first bytes, as many as the mark has, are looked at.
        std::array<char, kUtf8ByteOrderMark.size()> start{};
        const std::optional<std::size_t> got = source.read(start);
        if (!got) {
            return std::nullopt;
        }
        reading.encoding = TextEncoding::Utf8;
        // A source shorter than the mark cannot start with it, so a 2-byte source skips 0.
        reading.skipped = startsWithByteOrderMark(std::span(start.data(), *got)) ? start.size() : 0;
        if (!source.seek(reading.skipped)) {
            return std::nullopt;
        }
        return reading;
    }

    // Auto: the start is kept for the mark test, the source is rewound, and then it is validated
    // to its end.
    std::array<char, kUtf8ByteOrderMark.size()> start{};
    const std::optional<std::size_t> got = source.read(start);
    if (!got || !source.seek(0)) {
        return std::nullopt;
    }
    Utf8Validator validator;
    if (!feedToTheEnd(source, validator)) {
        return std::nullopt;
    }
    const bool byteOrderMark = startsWithByteOrderMark(std::span(start.data(), *got));
    // If validation stopped at an invalid byte, the defaults stand: Windows-1252 with nothing
    // skipped, so a mark in front of such a source stays in the text.
    if (validator.valid() && validator.sawNonAscii()) {
        reading.encoding = TextEncoding::Utf8;
        reading.skipped = byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    }
    // Seeks back whatever the outcome, either to 0 or just past the mark.
    if (!source.seek(reading.skipped)) {
        return std::nullopt;
    }
    return reading;
}

}  // namespace corvena
