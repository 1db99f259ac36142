#pragma once

#include <set>
#include <string>
#include <string_view>

namespace corvena {

/// Gives each document of a batch its own file name, so that two sources of
/// the same name never overwrite each other: MAIN.C, then MAIN.C (2), ...
class DocumentNamer {
public:
    /// The name to use for a document, never one handed out before.
    std::string claim(std::string_view documentName);
    /// Hands a name out again: its document was never made.
    void release(const std::string& name) { m_used.erase(name); }
    /// Forgets the names handed out (a new batch).
    void reset() { m_used.clear(); }

private:
    std::set<std::string> m_used;
};

}  // namespace corvena
