#pragma once

#include <QPageSize>

namespace corvena {

/// The system's default paper, as Debian sets it: $PAPERSIZE, the file
/// $PAPERCONF names, /etc/papersize, else the locale's paper (LC_PAPER), read
/// through libpaper. Letter when the name is not a paper Qt knows.
QPageSize systemDefaultPaper();

}  // namespace corvena
