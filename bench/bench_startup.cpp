// Start-up: from the construction of the application object (settings, log, fonts, splash, settings
// store, main window) to the first frame painted in the main window: its first paint, and when the
// window holds OpenGL views, their first swapped frame. One OS_application per iteration, as the program
// makes one per run; its destruction is not timed. TAVRO_BENCH_SMALL=1 runs a single start. Needs a
// display (xcb, Xvfb + Mesa under CI); every per-user file goes to a temporary home.
// The stages, as counters in ms (the mean over the starts), each from the end of the one before:
//   application_ms, resources_and_style_ms, fonts_and_log_ms, splash_ms, translators_and_preferences_ms,
//   main_window_ms (the constructor's stages), window_shown_ms (the queued start up to the window shown),
//   started_ms (the start document and the splash closed), first_frame_ms (from there to the first
//   frame). Aim: the whole under 0.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QOpenGLWidget>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/os_application.h"
#include "app/startup.h"
#include "bench_meshes.h"
#include "temporary_home.h"

// The main window as whatever the application builds: only its widget side is looked at.
#include "app/mainwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> g_arguments;

// Notices the first paint of a window.
class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

std::string counterName(const char* stage) {
    std::string name(stage);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + "_ms";
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    std::vector<std::pair<std::string, double>> stages;  // summed over the starts
    int starts = 0;
    for (auto _ : state) {
        std::vector<std::string> storage = g_arguments;
        std::vector<char*> argv;
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        int argc = int(storage.size());

        const auto start = Clock::now();
        auto application = std::make_unique<OS_application>(argc, argv.data());
        QMainWindow* window = application->getMainWindow();
        PaintWatch watch;
        window->installEventFilter(&watch);
        const QList<QOpenGLWidget*> views = window->findChildren<QOpenGLWidget*>();
        bool swapped = views.isEmpty();
        for (QOpenGLWidget* view : views)
            QObject::connect(view, &QOpenGLWidget::frameSwapped, &watch, [&swapped] { swapped = true; });
        QElapsedTimer limit;
        limit.start();
        while (!(watch.painted && swapped) && limit.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        if (!(watch.painted && swapped)) {
            state.SkipWithError("the main window painted no frame within 30 s");
            break;
        }
        state.SetIterationTime(seconds);
        auto before = start;
        std::size_t k = 0;
        auto add = [&](const std::string& name, Clock::time_point until) {
            const double ms = std::chrono::duration<double, std::milli>(until - before).count();
            if (k == stages.size()) stages.emplace_back(name, 0.0);
            stages[k++].second += ms;
            before = until;
        };
        for (const auto& [stage, at] : application->startupMarks())
            add(counterName(stage), at);
        add("first_frame_ms", end);
        ++starts;

        window->removeEventFilter(&watch);
        application.reset();
    }
    for (const auto& [name, ms] : stages)
        state.counters[name] = starts ? ms / starts : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display (run it under xvfb-run)\n");
        return 1;
    }
    QTemporaryDir home;
    if (!useTemporaryHome(home)) {
        std::fprintf(stderr, "bench_startup: no temporary home\n");
        return 1;
    }

    prepareProcess(argc, argv);
    g_arguments = {argc > 0 ? argv[0] : "bench_startup"};

    benchmark::RegisterBenchmark("StartUpToFirstFrame", BM_StartUpToFirstFrame)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(benchdata::size(10, 1));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
