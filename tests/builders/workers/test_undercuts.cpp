// The undercut colouring job without a GUI: its record per arch, the colours it computes into the record
// (the mesh untouched), and the launch's refusals.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "builders/workers/scenereadlock.h"
#include "builders/workers/undercuts.h"

namespace {

using meshkernel::Color;
using meshkernel::Mesh;
using meshkernel::point;

const Color kUndercut(0.9f, 0.9f, 0.4f);
const Color kWhite(1.0f, 1.0f, 1.0f);
const Color kScan(0.2f, 0.3f, 0.4f);

// Three squares across x and z: A of half side 2 at y = 0 (vertices 0-3), B of half side 3 at y = -1
// (4-7), C of half side 2 at y = -2 (8-11), and a vertex far aside (12). Along -y A's corners meet B;
// along +y C's do; B's corners stick out beyond A and C and meet nothing.
Mesh threeSquares() {
    Mesh m;
    for (const auto& [y, h] : {std::pair{0.0f, 2.0f}, {-1.0f, 3.0f}, {-2.0f, 2.0f}}) {
        const int base = int(m.vertices.size());
        for (const auto& [x, z] : {std::pair{-h, -h}, {h, -h}, {h, h}, {-h, h}})
            m.vertices.emplace_back(x, y, z);
        m.faces.push_back({base, base + 1, base + 2});
        m.faces.push_back({base, base + 2, base + 3});
    }
    m.vertices.emplace_back(10.0f, 0.0f, 10.0f);
    return m;
}

class Lock : public SceneReadLock {
public:
    void holdSceneRead(bool hold) override { holds += hold ? 1 : -1; }
    int holds = 0;
};

TEST(UndercutsJob, TheRayDirectionAndPaintedVerticesPerArch) {
    Mesh m = threeSquares();
    const struct {
        bool upper;
        point direction;
        int firstPainted;
    } cases[] = {{true, point(0, -1, 0), 0}, {false, point(0, 1, 0), 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper ? "upper" : "lower");
        std::unique_ptr<WorkerUndercuts> record = undercutsRecord(&m, c.upper);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->direction, c.direction);
        EXPECT_EQ(record->undercutColor, kUndercut);
        EXPECT_EQ(undercutsWorker(record.get()), record.get());
        ASSERT_EQ(record->colors.size(), m.vertices.size());
        for (int v = 0; v < int(m.vertices.size()); ++v) {
            const bool painted = v >= c.firstPainted && v < c.firstPainted + 4;
            EXPECT_EQ(record->colors[v], painted ? kUndercut : kWhite) << "vertex " << v;
        }
        EXPECT_TRUE(m.colors.empty());
    }
}

TEST(UndercutsJob, TheScanColoursStayOutsideTheUndercutsAndTheMeshIsOnlyRead) {
    Mesh m = threeSquares();
    m.colors.assign(m.vertices.size(), kScan);
    std::unique_ptr<WorkerUndercuts> record = undercutsRecord(&m, true);
    EXPECT_EQ(record->colors, m.colors);
    // Fewer colours than vertices: the missing ones are white before the rays run.
    record->colors.resize(4);
    undercutsWorker(record.get());
    ASSERT_EQ(record->colors.size(), m.vertices.size());
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(record->colors[v], kUndercut) << "vertex " << v;
    for (int v = 4; v < int(m.vertices.size()); ++v)
        EXPECT_EQ(record->colors[v], kWhite) << "vertex " << v;
    for (const Color& c : m.colors)
        EXPECT_EQ(c, kScan);
}

TEST(UndercutsJob, EmptyAndMissingInputs) {
    EXPECT_EQ(undercutsRecord(nullptr, true), nullptr);
    EXPECT_EQ(undercutsWorker(nullptr), nullptr);
    Mesh empty;
    std::unique_ptr<WorkerUndercuts> record = undercutsRecord(&empty, false);
    undercutsWorker(record.get());
    EXPECT_TRUE(record->colors.empty());

    Lock lock;
    QObject owner;
    EXPECT_EQ(launchUndercutsJob(nullptr, &owner, &lock, nullptr), nullptr);
    EXPECT_EQ(launchUndercutsJob(std::make_unique<WorkerUndercuts>(), &owner, &lock, nullptr), nullptr);
    EXPECT_EQ(launchUndercutsJob(undercutsRecord(&empty, true), nullptr, &lock, nullptr), nullptr);
    EXPECT_EQ(launchUndercutsJob(undercutsRecord(&empty, true), &owner, nullptr, nullptr), nullptr);
    EXPECT_EQ(lock.holds, 0);
}

TEST(UndercutsJob, TheLaunchHoldsTheSceneUntilTheCompletionHasTheRecord) {
    Mesh m = threeSquares();
    Lock lock;
    QObject owner;
    std::unique_ptr<WorkerUndercuts> received;
    int heldAtCompletion = -1;
    ASSERT_NE(launchUndercutsJob(undercutsRecord(&m, true), &owner, &lock,
                                 [&](std::unique_ptr<WorkerUndercuts> done) {
                                     heldAtCompletion = lock.holds;
                                     received = std::move(done);
                                 }),
              nullptr);
    EXPECT_EQ(lock.holds, 1);
    QElapsedTimer clock;
    clock.start();
    while (!received && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(heldAtCompletion, 0);
    EXPECT_EQ(received->colors.size(), m.vertices.size());
    EXPECT_EQ(received->colors[0], kUndercut);
}

}  // namespace
