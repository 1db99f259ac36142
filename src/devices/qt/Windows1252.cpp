/*
 * Turns byte strings into QString: one maps every byte through Windows-1252, the other decodes
 * UTF-8 and reads a lone byte as Windows-1252 wherever decoding fails, so no byte is lost.
 */
#include "devices/qt/Windows1252.h"

#include "core/base/TextEncoding.h"

namespace corvena {

QString windows1252ToQString(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        text.append(
            QChar(static_cast<char16_t>(windows1252ToUnicode(static_cast<unsigned char>(byte)))));
    }
    return text;
}

QString nameToQString(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t code = 0;
        std::size_t length = decodeUtf8(bytes, code);
        // A length of 0 marks bytes that are not UTF-8; taking one byte as Windows-1252 keeps the
        // loop moving.
        if (length == 0) {
            code = windows1252ToUnicode(static_cast<unsigned char>(bytes[0]));
            length = 1;
        }
        text.append(QString::fromUcs4(&code, 1));
        bytes.remove_prefix(length);
    }
    return text;
}

}  // namespace corvena
