#include "core/dialogs/UserDefinedCommentsDialog.h"

#include <array>

#include "core/base/AsciiCase.h"
#include "core/base/HelpTopics.h"
#include "core/base/TextEncoding.h"

namespace corvena {
namespace {

constexpr std::string_view kSection = "Custom";
constexpr std::string_view kXxx = ".XXX";
/// The characters an extension with "*" keeps, its point and "?" included.
constexpr std::size_t kPatternLength = 4;
/// The longest extension the syntax can be bound to while it is active.
constexpr std::size_t kActiveExtensionLength = 4;
/// What the settings hold of a text, in bytes, as the configuration file
/// gives it back at the next start. The extension is held as file names are,
/// in UTF-8.
constexpr std::size_t kStoredLength = 8;

/// The length in bytes of the character of UTF-8 text at pos; a byte that
/// starts no valid sequence is a character of its own.
std::size_t characterAt(std::string_view text, std::size_t pos) {
    char32_t code = 0;
    const std::size_t length = decodeUtf8(text.substr(pos), code);
    return length == 0 ? 1 : length;
}

/// The first count characters of UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t n = 0; n < count && end < text.size(); ++n) {
        end += characterAt(text, end);
    }
    return std::string(text.substr(0, end));
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += characterAt(text, pos)) {
        ++count;
    }
    return count;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    for (const char byte : bytes) {
        appendUtf8(out, windows1252ToUnicode(static_cast<unsigned char>(byte)));
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::string UserDefinedCommentsDialog::extensionOf(std::string_view entry) {
    const std::string read = firstCharacters(entry, kFieldLength);
    std::string_view word = read;
    while (!word.empty() && isBlank(word.front())) {
        word.remove_prefix(1);
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (isBlank(word[i])) {
            word = word.substr(0, i);
            break;
        }
    }
    std::string extension;
    if (word.find('.') == std::string_view::npos) {
        extension = ".";
    }
    extension += word;
    for (char& c : extension) {
        c = asciiUpper(c);
    }
    if (const std::size_t star = extension.find('*'); star != std::string::npos) {
        extension.replace(star, std::string::npos, "???");
        extension = firstCharacters(extension, kPatternLength);
    }
    return extension;
}

void UserDefinedCommentsDialog::init(DialogControls& controls) {
    controls.setCaption(kCaption);
    controls.setChecked(kActivate, m_settings.CustomUse == 1);
    controls.setText(kExtension, m_settings.CustomExtension);
    controls.setText(kSingle, windows1252ToUtf8(m_settings.CustomSingle));
    controls.setText(kStart, windows1252ToUtf8(m_settings.CustomStart));
    controls.setText(kEnd, windows1252ToUtf8(m_settings.CustomEnd));
    controls.focusAndSelectAll(kExtension);
}

bool UserDefinedCommentsDialog::ask(std::string_view text) {
    return m_messages.showMessage(helpMessage(std::string(text), topic::UserDefinedComments,
                                              MessageButtons::YesNo)) == MessageAnswer::Yes;
}

void UserDefinedCommentsDialog::tell(std::string_view text) {
    m_messages.showMessage(helpMessage(std::string(text), topic::UserDefinedComments));
}

void UserDefinedCommentsDialog::accept(DialogControls& controls) {
    // Every check comes before the first change: a refusal leaves the
    // settings and the file as they were.
    const bool active = controls.isChecked(kActivate);
    const std::string extension = extensionOf(controls.text(kExtension));
    if (active) {
        if (extension == kXxx && !ask(kVerifyXxx)) {
            controls.focusAndSelectAll(kExtension);
            return;
        }
        if (characterCount(extension) > kActiveExtensionLength) {
            tell(kInvalidExtension);
            controls.focusAndSelectAll(kExtension);
            return;
        }
    }
    // Eight characters without a point gain one, and a letter outside ASCII
    // takes more than one byte: more than the settings hold.
    if (extension.size() > kStoredLength) {
        tell(kInvalidExtension);
        controls.focusAndSelectAll(kExtension);
        return;
    }

    const auto identifier = [&controls](int id) {
        return utf8ToWindows1252(firstCharacters(controls.text(id), kFieldLength));
    };
    const std::string single = identifier(kSingle);
    const std::string start = identifier(kStart);
    const std::string end = identifier(kEnd);
    if (!start.empty() && end.empty()) {
        tell(kBothOrNeither);
        controls.focusAndSelectAll(kEnd);
        return;
    }
    if (start.empty() && !end.empty()) {
        tell(kBothOrNeither);
        controls.focusAndSelectAll(kStart);
        return;
    }
    if (!start.empty() && start == end) {
        tell(kMustDiffer);
        controls.focusAndSelectAll(kStart);
        return;
    }
    if (active && start.empty() && ask(kWantBlocks)) {
        controls.focusAndSelectAll(kStart);
        return;
    }
    if (!single.empty() && !start.empty() && !end.empty() && (single == start || single == end) &&
        ask(kSingleCollides)) {
        controls.focusAndSelectAll(kSingle);
        return;
    }
    const std::array<std::pair<const std::string*, int>, 3> fields{
        {{&single, kSingle}, {&start, kStart}, {&end, kEnd}}};
    for (const auto& [text, id] : fields) {
        if (text->find('"') != std::string::npos && ask(kDoubleQuote)) {
            controls.focusAndSelectAll(id);
            return;
        }
    }

    ProgramSettings& s = m_settings;
    s.CustomUse = active ? 1 : 0;
    s.CustomExtension = extension;
    s.CustomSingle = single;
    s.CustomStart = start;
    s.CustomEnd = end;
    deriveCustomFlags(s);
    m_config.writeString(kSection, "CustomExtension", s.CustomExtension);
    m_config.writeString(kSection, "CustomSingle", s.CustomSingle);
    m_config.writeString(kSection, "CustomStart", s.CustomStart);
    m_config.writeString(kSection, "CustomEnd", s.CustomEnd);
    m_config.writeString(kSection, "CustomUse", std::to_string(s.CustomUse));
    m_config.flush(nullptr);
    controls.end(kOkButton);
}

}  // namespace corvena
