/*
 * Reads text from the desktop clipboard on each call through QGuiApplication. Plain text is the
 * only format reported.
 */
#include "gui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace corvena {

ClipboardAccess::TextFormat QtClipboard::availableText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText() ? TextFormat::Text : TextFormat::None;
}

// Returns no value for the None format, for a missing clipboard or for one without text.
// toStdString() yields UTF-8.
std::optional<std::string> QtClipboard::data(TextFormat format) {
    if (format == TextFormat::None) {
        return std::nullopt;
    }
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return std::nullopt;
    }
    return data->text().toStdString();
}

}  // namespace corvena
