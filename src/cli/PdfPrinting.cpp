#include "cli/PdfPrinting.h"

#include <QHashSeed>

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

// Qt writes a PDF's fonts in the order of a hash table, which a random seed
// shuffles from run to run; a fixed seed gives the same file every time.
bool fixHashSeed(bool reproducible) {
    if (reproducible) {
        QHashSeed::setDeterministicGlobalSeed();
    }
    return reproducible;
}

}  // namespace

PdfPrinting::PdfPrinting(std::string folder, bool reproducible)
    : m_reproducible(fixHashSeed(reproducible)),
      m_previousHandler(installQuietHandler()),
      m_application(ensureGuiApplication()),
      m_printer(std::move(folder)) {
    m_printer.setDeterministic(m_reproducible);
}

PdfPrinting::~PdfPrinting() {
    m_application.reset();
    qInstallMessageHandler(m_previousHandler);
}

}  // namespace corvena::cli
