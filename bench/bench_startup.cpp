// Start-up: from the construction of the application object (settings, log, fonts, splash, settings
// store, main window) to the first frame painted in the main window: its first paint, and when the
// window holds OpenGL views, their first swapped frame. One OS_application per iteration, as the program
// makes one per run; its destruction is not timed. TAVRO_BENCH_SMALL=1 runs a single start. Needs a
// display (xcb, Xvfb + Mesa under CI); every per-user file goes to a temporary home.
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

void BM_StartUpToFirstFrame(benchmark::State& state) {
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
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!(watch.painted && swapped)) {
            state.SkipWithError("the main window painted no frame within 30 s");
            break;
        }
        state.SetIterationTime(seconds);

        window->removeEventFilter(&watch);
        application.reset();
    }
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
