// Paths that name no regular file, for the readers' tests: a FIFO (whose opening blocks until a writer
// comes, and whose reading waits for bytes), a link to /dev/zero (which never ends) and a folder. A reader
// that wrongly reads one is released after a while instead of hanging the test: the FIFO's writer, which
// this fixture holds, is closed.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace specialfiles {

struct Special {
    const char* what;
    std::string path;
};

class SpecialFiles {
public:
    // Each kind under `folder`, named `name` (the reader is chosen by the name's suffix).
    SpecialFiles(const std::filesystem::path& folder, const std::string& name) {
        const std::filesystem::path base = folder / ("special-" + std::to_string(serial()++));
        std::filesystem::create_directories(base / "fifo");
        std::filesystem::create_directories(base / "zero");
        std::filesystem::create_directories(base / "folder" / name);
        const std::string fifo = (base / "fifo" / name).string();
        if (::mkfifo(fifo.c_str(), 0600) == 0) {
            // Read and write: the opening does not wait, and the FIFO stays open for the reader.
            holder = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
            paths.push_back({"a FIFO", fifo});
        }
        std::error_code ec;
        std::filesystem::create_symlink("/dev/zero", base / "zero" / name, ec);
        if (!ec) paths.push_back({"a link to /dev/zero", (base / "zero" / name).string()});
        paths.push_back({"a folder", (base / "folder" / name).string()});
    }
    ~SpecialFiles() { release(); }
    SpecialFiles(const SpecialFiles&) = delete;
    SpecialFiles& operator=(const SpecialFiles&) = delete;

    // Runs the read; false when it did not return within the limit (the FIFO is then let go, so that it
    // ends, and a /dev/zero reader ends by running out of what it may allocate).
    bool returnsInTime(const std::function<void()>& read,
                       std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::future<void> done = std::async(std::launch::async, read);
        if (done.wait_for(limit) == std::future_status::ready) return true;
        release();
        done.wait();
        return false;
    }

    std::vector<Special> paths;

private:
    void release() {
        if (holder >= 0) ::close(holder);
        holder = -1;
    }
    static int& serial() {
        static int n = 0;
        return n;
    }
    int holder = -1;
};

}  // namespace specialfiles
