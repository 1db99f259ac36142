#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/ProfileStorage.h"

namespace corvena::test {

/// Files held in memory. Records how often each operation ran and can be
/// told that a file is unreadable or that the next replace fails.
class MemoryProfileStorage : public ProfileStorage {
public:
    std::optional<std::string> read(const std::string& path, std::string* error) override {
        ++reads;
        if (error != nullptr) {
            error->clear();
        }
        if (!readError.empty()) {
            if (error != nullptr) {
                *error = readError;
            }
            return std::nullopt;
        }
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    bool replace(const std::string& path, std::string_view contents, std::string* error) override {
        ++replaces;
        if (failNextReplace) {
            failNextReplace = false;
            if (error != nullptr) {
                *error = "disk full";
            }
            return false;
        }
        files[path] = std::string(contents);
        return true;
    }

    std::map<std::string, std::string> files;
    std::string readError;  ///< when set, every read fails with it
    bool failNextReplace = false;
    int reads = 0;
    int replaces = 0;
};

}  // namespace corvena::test
