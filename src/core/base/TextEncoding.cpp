#include "core/base/TextEncoding.h"

#include <array>
#include <cstdint>

namespace corvena {
namespace {

void appendJsonCharacter(std::string& out, char32_t code) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (code) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (code < 0x20) {
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0xF];
        return;
    }
    appendUtf8(out, code);
}

// Windows-1252 0x80..0x9F; every other byte is the Unicode character of the
// same value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t decodeUtf8(std::string_view text, char32_t& code) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code = value;
    return length;
}

char32_t windows1252ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

std::optional<unsigned char> unicodeToWindows1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<unsigned char>(code);
    }
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == code) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code = 0;
        std::size_t length = decodeUtf8(utf8, code);
        if (length == 0) {
            length = 1;
            code = 0xFFFD;
        }
        const std::optional<unsigned char> byte = unicodeToWindows1252(code);
        bytes += byte ? static_cast<char>(*byte) : '?';
        utf8.remove_prefix(length);
    }
    return bytes;
}

void appendJsonBytes(std::string& out, std::string_view bytes) {
    out += '"';
    for (char byte : bytes) {
        appendJsonCharacter(out, static_cast<unsigned char>(byte));
    }
    out += '"';
}

void appendJsonUtf8(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(text.substr(pos), code);
        if (length <= 1) {
            appendJsonCharacter(out, static_cast<unsigned char>(text[pos]));
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    out += '"';
}

void appendWindows1252ForTerminal(std::string& out, std::string_view bytes) {
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) {
            appendUtf8(out, 0xFFFD);
        } else if (c >= 0x80 && c < 0xA0) {
            const char32_t code = windows1252ToUnicode(c);
            appendUtf8(out, code < 0xA0 ? 0xFFFD : code);
        } else {
            appendUtf8(out, c);
        }
    }
}

void appendFileNameForTerminal(std::string& out, std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(name.substr(pos), code);
        const auto lead = static_cast<unsigned char>(name[pos]);
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            appendUtf8(out, 0xFFFD);
            ++pos;
        } else {
            out.append(name.substr(pos, length));
            pos += length;
        }
    }
}

}  // namespace corvena
