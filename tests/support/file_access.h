// Writers checked in folders they may not write to, and the files a folder holds.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_dir.h"

// Takes the file-system identity of an ordinary user on this thread, so that folder permissions hold
// even when the tests run as root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() {
        if (::geteuid() != 0) return;
        previous_ = ::setfsuid(65534);
        active_ = ::setfsuid(65534) == 65534;
    }
    ~AsOrdinaryUser() {
        if (::geteuid() == 0) ::setfsuid(previous_);
    }
    bool works() const { return ::geteuid() != 0 || active_; }

private:
    int previous_ = 0;
    bool active_ = false;
};

// What `write` returns while the folder is read-only, or nothing when root's access cannot be given up.
template <typename Write>
std::optional<bool> inReadOnlyFolder(const TempDir& dir, Write&& write) {
    ::chmod(dir.file("").c_str(), 0555);
    std::optional<bool> result;
    {
        AsOrdinaryUser user;
        if (user.works()) result = write();
    }
    ::chmod(dir.file("").c_str(), 0755);
    return result;
}

inline std::vector<std::string> filesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("")))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
