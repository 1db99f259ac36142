#include "core/engine/SourceReading.h"

#include <array>
#include <memory>
#include <utility>

namespace corvena {
namespace {

constexpr std::size_t kPieceSize = 64 * 1024;

bool startsWithByteOrderMark(std::span<const char> bytes) {
    return bytes.size() >= kUtf8ByteOrderMark.size() &&
           std::string_view(bytes.data(), kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark;
}

}  // namespace

std::optional<SourceReading> chooseSourceReading(ByteSource& source, EncodingSetting setting) {
    SourceReading reading;
    if (setting == EncodingSetting::Windows1252) {
        return reading;
    }
    if (setting == EncodingSetting::Utf8) {
        std::array<char, kUtf8ByteOrderMark.size()> start{};
        const std::optional<std::size_t> got = source.read(start);
        if (!got) {
            return std::nullopt;
        }
        reading.encoding = TextEncoding::Utf8;
        reading.skipped = startsWithByteOrderMark(std::span(start.data(), *got)) ? start.size() : 0;
        if (!source.seek(reading.skipped)) {
            return std::nullopt;
        }
        return reading;
    }

    auto piece = std::make_unique<std::array<char, kPieceSize>>();
    Utf8Validator validator;
    bool byteOrderMark = false;
    bool first = true;
    while (true) {
        const std::optional<std::size_t> got = source.read(*piece);
        if (!got) {
            return std::nullopt;
        }
        const std::span<const char> bytes(piece->data(), *got);
        if (std::exchange(first, false)) {
            byteOrderMark = startsWithByteOrderMark(bytes);
        }
        // The first byte that is no UTF-8 settles it: the rest need not be read.
        if (!validator.feed(bytes) || *got < piece->size()) {
            break;
        }
    }
    if (validator.valid() && validator.sawNonAscii()) {
        reading.encoding = TextEncoding::Utf8;
        reading.skipped = byteOrderMark ? kUtf8ByteOrderMark.size() : 0;
    }
    if (!source.seek(reading.skipped)) {
        return std::nullopt;
    }
    return reading;
}

}  // namespace corvena
