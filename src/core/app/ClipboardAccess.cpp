/*
 * Sums the clipboard bytes, stopping at the first NUL so any bytes after it never count.
 */
#include "core/app/ClipboardAccess.h"

namespace corvena {

std::int32_t clipboardChecksum(std::string_view bytes) {
    std::uint32_t sum = 0;
    for (char byte : bytes) {
        if (byte == '\0') {
            break;
        }
        sum += static_cast<unsigned char>(byte);
    }
    return static_cast<std::int32_t>(sum);
}

}  // namespace corvena
