#pragma once

#include <string>
#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/base/HelpTopics.h"
#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The User Defined Comments dialog: the extension that selects the user's
/// comment syntax, its single-line identifier, its block start and end
/// identifiers, and whether it is active. OK checks the entries in a fixed
/// order, asking or refusing as it goes (a refused field is selected and
/// focused, and the dialog stays); only when every check has passed does it
/// store the syntax, write the five keys of section "Custom" and end with 1.
/// Cancel ends with 2 and changes nothing. Every box it shows has topic 85.
///
/// The identifiers are kept as the program's text, Windows-1252 bytes, so
/// that they match the bytes of the sources they are looked for in; the
/// extension keeps the encoding of file names. Each field gives at most its
/// first 8 characters.
class UserDefinedCommentsDialog : public OkCancelHelpDialog {
public:
    static constexpr std::string_view kCaption = "User Defined Comments";

    static constexpr int kExtension = 501;
    static constexpr int kSingle = 502;
    static constexpr int kStart = 503;
    static constexpr int kEnd = 504;
    static constexpr int kActivate = 505;
    static constexpr int kHelp = kHelpButton;

    /// The most characters read from each field.
    static constexpr std::size_t kFieldLength = 8;

    // The dialog's messages.
    static constexpr std::string_view kVerifyXxx =
        "Please verify that you intend files with  a .XXX extension to be printed using the "
        "comment identifiers you have specified.";
    static constexpr std::string_view kInvalidExtension = "Invalid extension.";
    static constexpr std::string_view kBothOrNeither =
        "Must specify both start and end identifiers for multiline comments (or both must be "
        "empty).";
    static constexpr std::string_view kMustDiffer =
        "The start and end identifiers for multiline comments must be different";
    static constexpr std::string_view kWantBlocks =
        "To define multi-line or nested comments, you must enter unique non-empty strings in the "
        "multi-line boxes.  Do you want to do this? (Press No if you do not want to define block "
        "comments)";
    static constexpr std::string_view kSingleCollides =
        "The identifier for single comment lines is the same as one of the identifiers for "
        "multiple comment lines.  This will give unpredictable printouts.  Do you want to change "
        "this?.";
    static constexpr std::string_view kDoubleQuote =
        "Comment identifiers should be entered without double quotes unless you actually want a "
        "double quote to be iterpreted as part of a comment.  Do you want to change you entry?";

    UserDefinedCommentsDialog(ProgramSettings& settings, ProfileFile& config, MessageHost& messages,
                              HelpViewer& help)
        : OkCancelHelpDialog(help, topic::UserDefinedComments),
          m_settings(settings),
          m_config(config),
          m_messages(messages) {}

    std::string_view templateName() const override { return "CustomComments"; }
    void init(DialogControls& controls) override;

    /// The extension a field's text stands for: of its first 8 characters the
    /// first word, with a point in front when it has none, in capitals, a "*"
    /// and what follows it becoming "???" within four characters. A field
    /// without a word gives ".".
    static std::string extensionOf(std::string_view entry);

private:
    void accept(DialogControls& controls) override;
    bool ask(std::string_view text);
    void tell(std::string_view text);

    ProgramSettings& m_settings;
    ProfileFile& m_config;
    MessageHost& m_messages;
};

}  // namespace corvena
