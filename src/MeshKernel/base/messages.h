// The kernel's text messages on standard error.
//
//   enable_messages(on)   the process-wide verbose switch (on at start; the application turns it off)
//   verbose_printf(...)   progress line, silent while the switch is off
//   error_printf(...)     error line, always printed
//   TimeMeasure           stopwatch; force = true prints even while the switch is off
//   ErrorLines            while one lives, the error lines its thread prints are kept as well, in order
//                         (without their line ends), so that a caller can show a reader's reason
//
// Each message is formatted into its own 1024-byte buffer (1023 characters kept) and written in one call,
// so messages from several threads interleave only as whole messages.
#pragma once

#include <string>
#include <vector>

namespace meshkernel {

void enable_messages(bool on);
bool messages_enabled();

void verbose_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Lines printed on other threads (inside a parallel loop) are not kept. Nested captures pass their
// lines on to the enclosing one when they end.
class ErrorLines {
public:
    ErrorLines();
    ~ErrorLines();
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines kept, one per line; empty when none.
    std::string text() const;

private:
    friend void keepErrorLine(const char* text);
    std::vector<std::string> lines_;
    ErrorLines* outer_;
};

}  // namespace meshkernel

class TimeMeasure {
public:
    TimeMeasure();
    void print(const char* label, bool force = false) const;
    void printElapsed(const char* label, bool force = false) const;
    double elapsed() const;

private:
    double start_;
};
