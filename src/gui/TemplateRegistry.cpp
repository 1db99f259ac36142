#include "gui/TemplateRegistry.h"

#include <QDialog>
#include <QMainWindow>
#include <functional>
#include <map>

#include "ui_About.h"
#include "ui_PAGELAYOUTDIALOG.h"
#include "ui_PROGRESS_DLG.h"
#include "ui_StartupDialog.h"
#include "ui_Warning.h"

namespace corvena {
namespace {

// uic's classes only hold pointers to the widgets they make, which the
// dialog owns; the class itself may go once the widgets exist.
template <typename Ui>
void build(QDialog& dialog) {
    Ui ui;
    ui.setupUi(&dialog);
}

using Builder = void (*)(QDialog&);

const std::map<std::string_view, Builder>& dialogTemplates() {
    static const std::map<std::string_view, Builder> templates{
        {"About", &build<Ui::About>},
        {"PROGRESS_DLG", &build<Ui::PROGRESS_DLG>},
        {"StartupDialog", &build<Ui::StartupDialog>},
        {"Warning", &build<Ui::Warning>},
    };
    return templates;
}

}  // namespace

bool buildDialogTemplate(std::string_view name, QDialog& into) {
    const auto& templates = dialogTemplates();
    const auto found = templates.find(name);
    if (found == templates.end()) {
        return false;
    }
    found->second(into);
    return true;
}

bool buildMainWindowTemplate(QMainWindow& into) {
    Ui::PAGELAYOUTDIALOG ui;
    ui.setupUi(&into);
    return true;
}

}  // namespace corvena
