#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

bool startsLineComment(unsigned char c) {
    return c == ';' || c == '\\';
}

// In a UTF-8 line an invalid byte b stands in the state as 0xDC00 + b, a
// value no character has.
constexpr char32_t kInvalidByteBase = 0xDC00;

// The character at pos as the state keeps it, and its length.
char32_t delimiterAt(const LineMarker& line, std::size_t pos, std::size_t& length) {
    length = 1;
    if (line.encoding() == TextEncoding::Windows1252 || line.at(pos) < 0x80) {
        return line.at(pos);
    }
    const Utf8Character character = nextUtf8Character(line.text().substr(pos));
    length = character.length;
    return character.valid ? character.code : kInvalidByteBase + line.at(pos);
}

// Where the delimiter next occurs from pos, and its length; npos when it
// does not. In a UTF-8 line only whole characters are compared, so a byte
// inside another character never closes the block.
std::size_t findDelimiter(const LineMarker& line, char32_t delimiter, std::size_t pos,
                          std::size_t& length) {
    length = 1;
    if (line.encoding() == TextEncoding::Windows1252) {
        return line.text().find(static_cast<char>(delimiter & 0xFF), pos);
    }
    while (pos < line.size()) {
        if (delimiterAt(line, pos, length) == delimiter) {
            return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

}  // namespace

void scanAssembler(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    const std::string_view text = line.text();
    const std::size_t n = text.size();

    // A COMMENT directive names its delimiter before the pass, so that an
    // open block already closes at the new delimiter, even before the word.
    bool armed = false;
    std::size_t armedAt = 0;
    std::size_t armedLength = 1;
    if (const std::size_t word = text.find("COMMENT "); word != std::string_view::npos) {
        std::size_t pos = word + 7;
        while (pos < n && text[pos] == ' ') {
            ++pos;
        }
        if (pos < n) {
            state.delimiter = delimiterAt(line, pos, armedLength);
            armedAt = pos;
            armed = true;
        }
    }

    std::size_t i = 0;
    while (i < n) {
        if (state.depth > 0) {
            std::size_t length = 1;
            const std::size_t close = findDelimiter(line, state.delimiter, i, length);
            if (close == std::string_view::npos) {
                line.markRange(i, n, FontRole::Comment);
                return;
            }
            // The closing delimiter is comment; what follows it is code again,
            // and no block opens a second time on this line.
            const std::size_t after = close + length;
            line.markRange(i, after, FontRole::Comment);
            state.depth = 0;
            state.delimiter = 0;
            armed = false;
            i = after;
            continue;
        }
        if (startsLineComment(line.at(i))) {
            line.markRange(i, n, FontRole::Comment);
            return;
        }
        if (armed && i == armedAt) {
            line.markRange(i, i + armedLength, FontRole::Comment);
            state.depth = 1;
            armed = false;
            i += armedLength;
            continue;
        }
        const std::size_t limit = armed && armedAt > i ? armedAt : n;
        std::size_t stop = i + 1;
        while (stop < limit && !startsLineComment(line.at(stop))) {
            ++stop;
        }
        line.markRange(i, stop, FontRole::Normal);
        i = stop;
    }
}

}  // namespace corvena
