#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvena {

enum class ContentWarningKind { Binary, FormFeed };

/// The text of a content warning: what was found (the byte or character
/// code, for binary content) and the question whether to go on.
std::string contentWarningText(ContentWarningKind kind, std::uint32_t code);

/// The help topic of a content warning.
int contentWarningTopic(ContentWarningKind kind);

/// Asks the user whether to go on printing a source in which a content
/// warning was found. The prompt may also let the user choose when the
/// warning shows again, and keep that choice.
class ContentWarningPrompt {
public:
    virtual ~ContentWarningPrompt() = default;
    /// True to go on printing the source.
    virtual bool continuePrinting(ContentWarningKind kind, std::uint32_t code,
                                  std::string_view displayName) = 0;
};

}  // namespace corvena
