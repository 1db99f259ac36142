/*
 * Asks the user for a folder through Qt's own folder dialog, placed over the widget topOwner picks
 * for the owner, and returns its path.
 */
#include "gui/QtFolderChooser.h"

#include <QFileDialog>
#include <QString>

#include "gui/DialogHost.h"

namespace corvena {

std::optional<std::string> QtFolderChooser::chooseFolder(std::string_view caption,
                                                         std::string_view start) {
    // The caption and start are converted with their explicit sizes, since a string_view need not
    // end in a null.
    const QString folder = QFileDialog::getExistingDirectory(
        topOwner(m_owner),
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
        QString::fromUtf8(start.data(), static_cast<qsizetype>(start.size())),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty result means the user cancelled, which is returned as no value.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder.toStdString();
}

}  // namespace corvena
