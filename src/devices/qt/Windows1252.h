#pragma once

#include <QString>
#include <string_view>

namespace corvena {

/// Windows-1252 bytes as a QString, one character per byte.
QString windows1252ToQString(std::string_view bytes);

/// A name that is normally UTF-8 (a file's name); bytes that are not valid
/// UTF-8 are taken as Windows-1252.
QString nameToQString(std::string_view bytes);

}  // namespace corvena
