#include "qt/SystemPaper.h"

#include <paper.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "qt/QtPrinterSystem.h"

namespace corvena {

// Asks libpaper for the system's paper name, or for libpaper's default name when none is set, and
// maps that name to a Qt page size, falling back to Letter.
QPageSize systemDefaultPaper() {
    std::string name;
    if (paperinit() == 0) {
        // The name libpaper returns is released with free once it has been copied into name.
        const std::unique_ptr<char, decltype(&std::free)> chosen(systempapername(), &std::free);
        name = chosen ? chosen.get() : defaultpapername();
        paperdone();
    }
    // If paperinit fails, name stays empty, paperNamed rejects it, and the result is Letter.
    if (auto size = QtPrinterSystem::paperNamed(name)) {
        return *size;
    }
    return QPageSize(QPageSize::Letter);
}

}  // namespace corvena
