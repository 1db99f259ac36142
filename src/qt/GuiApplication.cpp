/*
 * Creates a QGuiApplication only when none exists and returns it for the caller to own.
 */
#include "qt/GuiApplication.h"

#include <QGuiApplication>
#include <cstdlib>

namespace corvena {

std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QGuiApplication::instance() != nullptr) {
        return nullptr;
    }
    const bool hasDisplay =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    // The offscreen platform is chosen only when QT_QPA_PLATFORM is empty and neither display
    // variable exists. A set but empty DISPLAY still counts as present here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // These are static because QGuiApplication keeps references to argc and argv, which must
    // outlive it.
    static int argc = 1;
    static char name[] = "corvena";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace corvena
