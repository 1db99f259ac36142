#pragma once

#include "core/app/ClipboardAccess.h"

namespace corvena {

/// The desktop's clipboard. Its text is handed on as UTF-8, every Unicode
/// character kept (the print job turns it into Windows-1252 bytes only when
/// the Encoding setting asks for that); nothing is held between calls.
class QtClipboard : public ClipboardAccess {
public:
    bool open() override { return true; }
    void close() override {}
    TextFormat availableText() const override;
    std::optional<std::string> data(TextFormat format) override;
};

}  // namespace corvena
