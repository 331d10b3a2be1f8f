// The kernel's text messages on standard error.
//
//   enable_messages(on)   the process-wide verbose switch (on at start; the application turns it off)
//   verbose_printf(...)   progress line, silent while the switch is off
//   error_printf(...)     error line, always printed
//   TimeMeasure           stopwatch; force = true prints even while the switch is off
//
// Each message is formatted into its own 1024-byte buffer (1023 characters kept) and written in one call,
// so messages from several threads interleave only as whole messages.
#pragma once

namespace meshkernel {

void enable_messages(bool on);
bool messages_enabled();

void verbose_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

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
