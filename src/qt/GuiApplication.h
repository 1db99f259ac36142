#pragma once

#include <memory>

class QGuiApplication;

namespace corvena {

/// Makes sure a QGuiApplication exists, as fonts need one; without a display
/// it runs on the offscreen platform. Returns the one it made (keep it for
/// as long as Qt is used), or none when one exists already.
std::unique_ptr<QGuiApplication> ensureGuiApplication();

}  // namespace corvena
