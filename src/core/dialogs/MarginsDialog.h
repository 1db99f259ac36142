#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/PrintDevice.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// The Margins dialog: the four margins in the display unit beside the
/// printer's smallest ones, the unit switch and the tab stop. OK checks the
/// entries, then the margins against the printer, and saves; it ends with 1.
/// Cancel (and a printer that cannot be measured) ends with 2 and changes
/// nothing, the unit included.
class MarginsDialog : public OkCancelHelpDialog {
public:
    static constexpr int kLeft = 300;
    static constexpr int kTop = 301;
    static constexpr int kRight = 302;
    static constexpr int kBottom = 303;
    static constexpr int kTabStops = 304;
    static constexpr int kMinimumLeft = 305;
    static constexpr int kMinimumTop = 306;
    static constexpr int kMinimumRight = 307;
    static constexpr int kMinimumBottom = 308;
    static constexpr int kOrientation = 309;
    static constexpr int kUnits = 310;
    static constexpr int kHelp = kHelpButton;

    /// Characters read from an entry, and from the Units button.
    static constexpr std::size_t kEntryLength = 14;
    static constexpr std::size_t kUnitsLength = 19;
    static constexpr std::string_view kInches = "inches";
    static constexpr std::string_view kMillimeters = "millimeters";

    /// orientation: the printer's orientation as the main window words it.
    MarginsDialog(ProgramSettings& settings, ProfileFile& config, PrinterStore& printer,
                  std::string orientation, MessageHost& messages, HelpViewer& help);

    std::string_view templateName() const override { return "Margins"; }
    void init(DialogControls& controls) override;
    void otherCommand(int id, DialogControls& controls) override;

private:
    void showMinimumMargins(const PrintDevice& device, DialogControls& controls) const;
    void switchUnits(DialogControls& controls);
    void accept(DialogControls& controls) override;
    /// Ends with 2, the unit as it was on opening.
    void cancel(DialogControls& controls) override;

    ProgramSettings& m_settings;
    ProfileFile& m_config;
    PrinterStore& m_printer;
    std::string m_orientation;
    MessageHost& m_messages;
    std::int16_t m_openingUnits = 1;
};

}  // namespace corvena
