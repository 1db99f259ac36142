#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/PrintProgress.h"
#include "gui/DialogHost.h"

namespace corvena {

/// The progress dialog of a print job ("PROGRESS_DLG"): the source's name as
/// caption, the percentage done and Cancel. It is modal to the main window,
/// which so takes no input while it is up; the program stays responsive
/// because the job pumps events through it.
class ProgressWindow : public PrintProgress, private DialogBehaviour {
public:
    static constexpr int kPercent = 800;

    explicit ProgressWindow(QWidget* mainWindow) : m_mainWindow(mainWindow) {}
    ~ProgressWindow() override;

    void begin(std::string_view displayName) override;
    void setPercent(unsigned percent) override;
    bool pumpCancelled() override;
    void end() override;

    /// The dialog while a job runs; none otherwise.
    TemplateDialog* dialog() const { return m_dialog.get(); }

private:
    std::string_view templateName() const override { return "PROGRESS_DLG"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;

    QWidget* m_mainWindow;
    std::unique_ptr<TemplateDialog> m_dialog;
    std::string m_caption;
    bool m_cancelled = false;
    unsigned m_shown = ~0u;
    QElapsedTimer m_sincePump;
};

}  // namespace corvena
