/*
 * Builds the question text and picks the help topic for each content warning kind; any kind but
 * Binary gets the form-feed text and topic.
 */
#include "core/engine/ContentWarningPrompt.h"

#include "core/base/HelpTopics.h"

namespace corvena {

std::string contentWarningText(ContentWarningKind kind, std::uint32_t code) {
    if (kind == ContentWarningKind::Binary) {
        // The code is printed in decimal.
        return "Source file might be binary (non-text).  Character found is ASCII " +
               std::to_string(code) +
               ".  Unless you know that this character is printable, continuing is not "
               "recommended.  Do you wish to continue printing this file?";
    }
    return "Source file contains hard page breaks (ASCII 0x0C - form feed).  All form feeds are "
           "converted to single space characters.  Do you wish to continue printing this file?";
}

int contentWarningTopic(ContentWarningKind kind) {
    return kind == ContentWarningKind::Binary ? topic::BinaryContent : topic::FormFeeds;
}

}  // namespace corvena
