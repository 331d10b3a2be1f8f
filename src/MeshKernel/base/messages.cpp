/*
 * Formats verbose and error messages through one shared emit step, and times work with a stopwatch
 * that prints through the verbose path. Error lines also go to the innermost ErrorLines on the
 * calling thread; captures form a stack linked by outer_, with t_capture as its top. The verbose
 * switch is atomic and shared by all threads, while each thread has its own capture stack.
 */
#include "MeshKernel/base/messages.h"

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace meshkernel {
namespace {

std::atomic<bool> g_verbose{true};
thread_local ErrorLines* t_capture = nullptr;

// Formats into the buffer and writes it in one call.
void emit(char (&buffer)[1024], const char* format, va_list args) {
    std::vsnprintf(buffer, sizeof buffer, format, args);
    // The text goes through "%s" so that a percent sign brought in by the arguments is not read as
    // a format again.
    std::fprintf(stderr, "%s", buffer);
    std::fflush(stderr);
}

}  // namespace

void enable_messages(bool on) {
    g_verbose.store(on);
}
bool messages_enabled() {
    return g_verbose.load();
}

void verbose_printf(const char* format, ...) {
    if (!g_verbose.load()) return;
    char buffer[1024];
    va_list args;
    va_start(args, format);
    emit(buffer, format, args);
    va_end(args);
}

void keepErrorLine(const char* text) {
    if (!t_capture) return;
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    t_capture->lines_.push_back(std::move(line));
}

void error_printf(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    emit(buffer, format, args);
    va_end(args);
    keepErrorLine(buffer);
}

// Captures on a thread must end in reverse order of their start, because the destructor puts
// outer_ back as the top.
ErrorLines::ErrorLines() : outer_(t_capture) {
    t_capture = this;
}

ErrorLines::~ErrorLines() {
    t_capture = outer_;
    // The outer capture received nothing while this one was on top, so appending at its end keeps
    // the printed order.
    if (outer_) outer_->lines_.insert(outer_->lines_.end(), lines_.begin(), lines_.end());
}

std::string ErrorLines::text() const {
    std::string out;
    for (const std::string& line : lines_)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

}  // namespace meshkernel

namespace {

double nowSeconds() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // For example, 1234567 ms gives 1234 + 0.567 = 1234.567 s.
    return double(ms / 1000) + double(ms % 1000) / 1000.0;
}

// Runs print with messages on when forced, restoring the switch afterwards.
template <class Print>
void timingLine(bool force, Print print) {
    if (!force) {
        print();
        return;
    }
    bool saved = meshkernel::messages_enabled();
    meshkernel::enable_messages(true);
    print();
    meshkernel::enable_messages(saved);
}

}  // namespace

TimeMeasure::TimeMeasure() : start_(nowSeconds()) {}

double TimeMeasure::elapsed() const {
    return nowSeconds() - start_;
}

void TimeMeasure::print(const char* label, bool force) const {
    timingLine(force, [&] { meshkernel::verbose_printf("TimeMeasure : %s\n", label); });
}

void TimeMeasure::printElapsed(const char* label, bool force) const {
    double seconds = elapsed();
    timingLine(force, [&] { meshkernel::verbose_printf("TimeMeasure : %s %f sec\n", label, seconds); });
}
