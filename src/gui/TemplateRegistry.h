#pragma once

#include <string_view>

class QDialog;
class QMainWindow;

namespace corvena {

/// Builds a dialog template's controls into a dialog; false when there is no
/// template of that name.
bool buildDialogTemplate(std::string_view name, QDialog& into);

/// Builds the main window's template "PAGELAYOUTDIALOG" with its menu.
bool buildMainWindowTemplate(QMainWindow& into);

}  // namespace corvena
