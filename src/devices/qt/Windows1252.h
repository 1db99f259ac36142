#pragma once

#include <QString>
#include <string_view>

namespace corvena {

/// The Unicode character a Windows-1252 byte stands for. The five bytes the
/// code page leaves unassigned keep their C1 value (U+0081, U+008D, U+008F,
/// U+0090, U+009D): U+FFFD would send Qt to a fallback font of another width.
char16_t windows1252ToUnicode(unsigned char byte);

/// Windows-1252 bytes as a QString, one character per byte.
QString windows1252ToQString(std::string_view bytes);

/// A name that is normally UTF-8 (a file's name); bytes that are not valid
/// UTF-8 are taken as Windows-1252.
QString nameToQString(std::string_view bytes);

}  // namespace corvena
