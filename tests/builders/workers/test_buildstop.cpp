// Stopping pool builds: a stop set before or while a body is polygonised or a transfer bite is built ends
// the build with no result and "The build was stopped."; the registry sets the flags of the running builds.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent>
#include <atomic>
#include <memory>

#include "3DObjects/Object3D.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "bite_blocks.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/transferbite.h"
#include "builders/workers/workpool.h"
#include "stopping_field.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
// A definition passed in by the build wins; this fallback is what archModel receives as its last
// argument.
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;

using bitetest::block;
using bitetest::box;
using bitetest::object;

// The field and the polygoniser share one flag, so the field can raise it from inside the
// sampling, with no second thread and no timing involved. A body must be missing exactly in the
// stopped rows, and the error must stay empty in the row that runs to its end.
TEST(BuildStop, APolygonisationStoppedBeforeOrWhileSamplingGivesNoBody) {
    const struct {
        const char* what;
        bool before;
        // 0 leaves the flag alone: the "never" row passes it and still expects a body.
        long raiseAt;
        bool stopped;
    } cases[] = {{"never", false, 0, false},
                 {"set before", true, 0, true},
                 {"raised while sampling", false, 2000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, so that a stop raised in one cannot carry over into the next.
        std::atomic<bool> stop{c.before};
        const StoppingSphere root(stop, c.raiseAt);
        QString error;
        std::unique_ptr<Mesh> body(frameworkconstructors::polygoniseBody(&root, 0.05, &error, &stop));
        EXPECT_EQ(body == nullptr, c.stopped);
        EXPECT_EQ(error, c.stopped ? kBuildStoppedText : QString());
    }
}

TEST(BuildStop, TransferBitesStoppedBeforeTheyRunGiveNothing) {
    // The records below take plain pointers into this fixture, so it has to outlive both of them.
    bitetest::SmallBite f;
    {
        SCOPED_TRACE("arch bite");
        WorkerMakeTransferBite record;
        record.undercutModel = f.undercut.get();
        record.bite = f.left.get();
        record.cutMeshes.push_back(box(point(0, 4, 0), point(0.5f, 3, 0.5f)));
        // Set before a direct call on this thread, so the outcome does not depend on scheduling.
        record.stop = true;
        workerTransferBite(&record);
        EXPECT_EQ(record.result, nullptr);
        EXPECT_EQ(record.error, kBuildStoppedText);
    }
    {
        SCOPED_TRACE("distalizer bites");
        // One flag and one error text serve both sides: a stop has to leave the left and the right
        // result empty.
        WorkerMakeDigitalDistalizerTransferBite record;
        record.undercutModel = f.undercut.get();
        record.leftBite = f.left.get();
        record.rightBite = f.right.get();
        record.stop = true;
        workerDigitalDistalizerTransferBite(&record);
        EXPECT_EQ(record.leftResult, nullptr);
        EXPECT_EQ(record.rightResult, nullptr);
        EXPECT_EQ(record.error, kBuildStoppedText);
    }
}

// The synthetic arch's bite takes seconds; the stop is set as soon as it has been handed to the pool.
TEST(BuildStop, ATransferBiteStoppedWhileItRunsGivesNothing) {
    const synthetic::ArchParams params;
    const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);
    const bitetest::ArchBlock over = bitetest::archBlock(*arch);
    // A copy, since arch keeps ownership of its own mesh.
    auto undercut = object(new Mesh(*arch), "upper_undercut");
    auto bite = object(block(over.centre, over.half, 1.5f, 1.0f), "bite_upper");
    WorkerMakeTransferBite record;
    record.undercutModel = undercut.get();
    record.bite = bite.get();
    // Done on the test's thread before the record is handed over; after that the test touches only
    // the stop flag until the worker has finished.
    prepareTransferBite(&record);
    QFuture<WorkerMakeTransferBite*> running = QtConcurrent::run(workPool(), workerTransferBite, &record);
    // Whether this lands before the worker's first step or in the middle of its work, the expected
    // outcome is the same.
    record.stop = true;
    // The worker holds the address of a local record that points to other locals, so the wait must
    // come before the results are read and before the scope ends.
    running.waitForFinished();
    EXPECT_EQ(record.result, nullptr);
    EXPECT_EQ(record.error, kBuildStoppedText);
}

// Apart from the flag the record is left as constructed, with no model or design set, and the call
// must still return that same record with the stop text.
TEST(BuildStop, AFrameworkRecordStoppedBeforeItsBodyKeepsNoResult) {
    WorkerMakeFramework record;
    record.stop = true;
    EXPECT_EQ(runFrameworkWorker(&record), &record);
    EXPECT_EQ(record.frameworkMesh, nullptr);
    EXPECT_EQ(record.supportsMesh, nullptr);
    EXPECT_EQ(record.error, kBuildStoppedText);
}

// Three flags cover the cases: still registered, registered and then removed, and never
// registered.
TEST(BuildStop, StoppingSetsTheFlagsOfTheRegisteredBuildsOnly) {
    std::atomic<bool> running{false}, ended{false}, other{false};
    addBuildStop(&running);
    addBuildStop(&ended);
    removeBuildStop(&ended);
    EXPECT_TRUE(stopBuilds(10000)) << "nothing holds the pool";
    // The registry was given the address of a local, so it is taken out before the test returns.
    // Removal does not reset the flag, as the next check shows.
    removeBuildStop(&running);
    EXPECT_TRUE(running.load());
    EXPECT_FALSE(ended.load());
    EXPECT_FALSE(other.load());
    // A null flag counts as no stop requested.
    EXPECT_FALSE(isStopRequested(nullptr));
}

}  // namespace
