// Quitting during a build: the stop that the quit sets reaches the transfer bite and framework builds,
// which then give nothing; destroying the command or the window mid-build stops the build, waits for it
// (also past the interval of its log lines, for a build slow to see its stop) and frees its record once,
// with no completion running on freed objects.
#include <easylogging++.h>
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QtConcurrent>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "3DObjects/Object3D.h"
#include "bite_blocks.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/workpool.h"
#include "synthetic_arch.h"
#include "transfer_bite_fixture.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The warnings written to the default log while it lives (GUI thread only).
class LogCapture : public el::LogDispatchCallback {
public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> all;
        return all;
    }

protected:
    void handle(const el::LogDispatchData* data) override {
        if (data->logMessage()->level() == el::Level::Warning)
            lines().push_back(data->logMessage()->message());
    }
};

class LogLines {
public:
    LogLines() {
        LogCapture::lines().clear();
        el::Helpers::installLogDispatchCallback<LogCapture>("quit-test");
    }
    ~LogLines() { el::Helpers::uninstallLogDispatchCallback<LogCapture>("quit-test"); }
    int containing(const std::string& text) const {
        int n = 0;
        for (const std::string& line : LogCapture::lines())
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

class QuitDuringBuildTest : public TransferBiteCommandTest {
protected:
    // A cube under a turned block: a build of a moment.
    void addSmallScene() {
        add(bitetest::smallModel(), "upper_undercut");
        add(bitetest::smallBlock(3), "bite_upper");
    }
    // The synthetic upper arch under its bite block: a build of seconds.
    void addArchScene() {
        const synthetic::ArchParams params;
        std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
        ASSERT_NE(arch, nullptr);
        const bitetest::ArchBlock over = bitetest::archBlock(*arch);
        add(arch.release(), "upper_undercut");
        add(bitetest::block(over.centre, over.half, 1.5f, 1.0f), "bite_upper");
    }
    void openPage() {
        ui->pbEditUpperTransferBite->setChecked(true);
        command->runCommand();
        settle();
        ASSERT_TRUE(ui->pbPreviewTransferBite->isEnabled());
    }
    // Handing the build to the pool processes no events, so it may happen while the pool is held.
    void clickFinalize() {
        ui->pbPreviewTransferBite->click();
        ASSERT_TRUE(command->isBuilding());
    }
};

// The build waits behind a held pool while the quit's stop is set, so it is stopped before it runs.
TEST_F(QuitDuringBuildTest, AStoppedTransferBiteBuildIsReportedAndAddsNothing) {
    addSmallScene();
    openPage();
    {
        PoolHold hold;
        clickFinalize();
        EXPECT_FALSE(stopBuilds(0)) << "the pool is held";
    }
    boxes.queue(QMessageBox::Ok);
    ASSERT_TRUE(finished());
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The transfer bite has not been built.");
    EXPECT_EQ(boxes.seen[0].informative, kBuildStoppedText);
    EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr);
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_FALSE(window->isCommandRunning());
}

TEST_F(QuitDuringBuildTest, AStoppedFrameworkBuildReachesItsCompletionWithoutResult) {
    std::unique_ptr<WorkerMakeFramework> received;
    {
        PoolHold hold;
        launchFrameworkJob(std::make_unique<WorkerMakeFramework>(), window.get(), window.get(),
                           [&](std::unique_ptr<WorkerMakeFramework> done) { received = std::move(done); });
        EXPECT_FALSE(stopBuilds(0));
    }
    ASSERT_TRUE(waitUntil([&] { return received != nullptr; }));
    EXPECT_EQ(received->error, kBuildStoppedText);
    EXPECT_EQ(received->frameworkMesh, nullptr);
    EXPECT_FALSE(window->isSceneReadBusy());
}

TEST_F(QuitDuringBuildTest, DestroyingTheCommandMidBuildStopsItAndAddsNothing) {
    addArchScene();
    openPage();
    clickFinalize();
    command.reset();
    settle();
    EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr);
    EXPECT_TRUE(boxes.seen.isEmpty());
}

// The quit: the window goes while both builds run; the command outlives it and frees its record after.
TEST_F(QuitDuringBuildTest, ClosingTheWindowMidBuildEndsTheBuildsBeforeTheSceneGoes) {
    addArchScene();
    openPage();
    clickFinalize();
    bool completed = false;
    QPointer<QFutureWatcher<WorkerMakeFramework*>> job =
        launchFrameworkJob(std::make_unique<WorkerMakeFramework>(), window.get(), window.get(),
                           [&](std::unique_ptr<WorkerMakeFramework>) { completed = true; });
    ASSERT_TRUE(job);
    window.reset();
    EXPECT_FALSE(job) << "the watcher went with the window, and its record with it";
    command.reset();
    settle();
    EXPECT_FALSE(completed);
}

// A build slow to see the quit's stop holds the window past many intervals of the quit's wait: the window
// waits however long it takes, saying so in the log, and frees the scene only once the build has read it
// to the end (under AddressSanitizer a read of the freed scene stops the test).
TEST_F(QuitDuringBuildTest, TheQuitWaitsPastItsIntervalForABuildSlowToStop) {
    using namespace std::chrono_literals;
    addSmallScene();
    const Object3D* model = scene()->getObject3D("upper_undercut");
    ASSERT_NE(model, nullptr);
    const std::vector<point> expected = model->mesh->vertices;
    std::atomic<bool> stop = false;
    addBuildStop(&stop);
    window->setBuildStopLogInterval(20);
    std::vector<point> seen;
    QFuture<void> build = QtConcurrent::run(workPool(), [&stop, &seen, model] {
        for (int waited = 0; !stop.load() && waited < 60000; ++waited)
            std::this_thread::sleep_for(1ms);
        // Ten intervals of the wait pass before it reads the scene once more.
        std::this_thread::sleep_for(200ms);
        seen = model->mesh->vertices;
    });
    LogLines log;
    window.reset();
    removeBuildStop(&stop);
    EXPECT_TRUE(stop.load());
    EXPECT_TRUE(build.isFinished()) << "the window went while the build still ran";
    build.waitForFinished();
    EXPECT_EQ(seen, expected);
    EXPECT_GE(log.containing("A build is still running"), 1);
}

}  // namespace
