#pragma once

#include <string>

#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The About dialog: the program's name with its version and release date;
/// OK ends it.
class AboutDialog : public DialogBehaviour {
public:
    static constexpr int kName = 1001;
    static constexpr int kDate = 1002;

    AboutDialog(std::string version, std::string releaseDate)
        : m_version(std::move(version)), m_releaseDate(std::move(releaseDate)) {}

    std::string_view templateName() const override { return "About"; }
    void init(DialogControls& controls) override {
        controls.setText(kName, "Corvena v" + m_version);
        controls.setText(kDate, m_releaseDate);
    }
    void command(int id, DialogControls& controls) override {
        if (id == kOkButton || id == kCancelButton) {
            controls.end(kOkButton);
        }
    }

private:
    std::string m_version;
    std::string m_releaseDate;
};

}  // namespace corvena
