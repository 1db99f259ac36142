#pragma once

#include "core/dialogs/FolderChooser.h"

class QWidget;

namespace corvena {

/// Qt's own (non-native) folder dialog, so that the program's keys work in
/// it, over the modal window on top or the owner.
class QtFolderChooser : public FolderChooser {
public:
    explicit QtFolderChooser(QWidget* owner) : m_owner(owner) {}
    std::optional<std::string> chooseFolder(std::string_view caption,
                                            std::string_view start) override;

private:
    QWidget* m_owner;
};

}  // namespace corvena
