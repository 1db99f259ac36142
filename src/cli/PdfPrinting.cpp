#include "cli/PdfPrinting.h"

#include "qt/GuiApplication.h"

namespace corvena::cli {
namespace {

// Qt's own notes ("XDG_RUNTIME_DIR not set", ...) are not the program's
// messages; they only show when asked for.
void quietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    static const bool wanted = !qEnvironmentVariableIsEmpty("CORVENA_QT_MESSAGES");
    if (wanted || type == QtFatalMsg) {
        qt_message_output(type, context, text);
    }
}

QtMessageHandler installQuietHandler() {
    return qInstallMessageHandler(quietQtMessages);
}

}  // namespace

PdfPrinting::PdfPrinting(std::string folder, bool reproducible)
    : m_previousHandler(installQuietHandler()),
      m_application(ensureGuiApplication()),
      m_printer(std::move(folder)) {
    m_printer.setDeterministic(reproducible);
}

}  // namespace corvena::cli
