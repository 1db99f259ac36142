#pragma once

#include "core/app/ClipboardAccess.h"

namespace corvena {

/// The desktop's clipboard. Its text is handed on as Windows-1252 bytes, a
/// character without a byte becoming "?"; nothing is held between calls.
class QtClipboard : public ClipboardAccess {
public:
    bool open() override { return true; }
    void close() override {}
    TextFormat availableText() const override;
    std::optional<std::string> data(TextFormat format) override;
};

}  // namespace corvena
