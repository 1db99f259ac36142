#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The Headers and Footers dialog: whether each page carries its number, the
/// source's name and a date, where each stands, which date, and the two
/// separator rules. OK stores and writes all twelve settings and ends with 1;
/// Cancel ends with 2 and changes nothing. It checks nothing.
class HeaderFooterDialog : public OkCancelHelpDialog {
public:
    static constexpr std::string_view kCaption = "Headers and Footers";

    static constexpr int kWantPageNum = 400;
    static constexpr int kPageNumLeft = 401;
    static constexpr int kPageNumCenter = 402;
    static constexpr int kPageNumRight = 403;
    static constexpr int kPageNumTop = 404;
    static constexpr int kPageNumBottom = 405;
    static constexpr int kWantTitle = 406;
    static constexpr int kTitleLeft = 407;
    static constexpr int kTitleCenter = 408;
    static constexpr int kTitleRight = 409;
    static constexpr int kTitleTop = 410;
    static constexpr int kTitleBottom = 411;
    static constexpr int kWantDate = 412;
    static constexpr int kDateLeft = 413;
    static constexpr int kDateCenter = 414;
    static constexpr int kDateRight = 415;
    static constexpr int kDateTop = 416;
    static constexpr int kDateBottom = 417;
    static constexpr int kHeaderSep = 418;
    static constexpr int kFooterSep = 419;
    static constexpr int kTodaysDate = 420;
    static constexpr int kFileDate = 421;
    static constexpr int kHelp = kHelpButton;

    HeaderFooterDialog(ProgramSettings& settings, ProfileFile& config, HelpViewer& help)
        : OkCancelHelpDialog(help, topic::HeadersFooters), m_settings(settings), m_config(config) {}

    std::string_view templateName() const override { return "HeaderFooter"; }
    void init(DialogControls& controls) override;

private:
    void accept(DialogControls& controls) override;

    ProgramSettings& m_settings;
    ProfileFile& m_config;
};

}  // namespace corvena
