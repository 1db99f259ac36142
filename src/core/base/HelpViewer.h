#pragma once

namespace corvena {

/// Opens a topic of the program's help by its number (see HelpTopics.h).
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual void showTopic(int topic) = 0;
    /// Closes the help window when it is open (the program ends).
    virtual void close() {}
};

}  // namespace corvena
