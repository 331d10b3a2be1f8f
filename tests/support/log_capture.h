// The lines written to the default log (easylogging++) while a test runs: install the callback once,
// clear the lines before the step whose lines the test reads.
#pragma once

#include <easylogging++.h>

#include <algorithm>
#include <string>
#include <vector>

namespace logcapture {

inline std::vector<std::string>& logLines() {
    static std::vector<std::string> lines;
    return lines;
}

class LogCapture : public el::LogDispatchCallback {
protected:
    void handle(const el::LogDispatchData* data) override {
        logLines().push_back(data->logMessage()->message());
    }
};

// Installs the callback (again is harmless) and clears the lines.
inline void startCapture() {
    el::Helpers::installLogDispatchCallback<LogCapture>("capture");
    logLines().clear();
}

// Whether a line holds every one of the words.
inline bool loggedLineWith(const std::vector<std::string>& words) {
    return std::any_of(logLines().begin(), logLines().end(), [&](const std::string& line) {
        return std::all_of(words.begin(), words.end(),
                           [&](const std::string& w) { return line.find(w) != std::string::npos; });
    });
}

}  // namespace logcapture
