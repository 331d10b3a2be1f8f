// The structure collapsibility test of the command base on four selected areas of 250 k vertices each
// (wavy scan-like patches; TAVRO_BENCH_SMALL=1: 2 500) and twelve arms of 500 points (50), beside the
// KD-tree builds it needs the straightforward way (one tree over each group's merged areas):
//   Collapsible   isStructureCollapsible: group A's two areas lie against each other (the arms only need
//                 to reach them), group B's lie apart (its border scan, merge and face components run too);
//                 four arms on A, four on B, four reaching B only through those. The test asks the areas'
//                 own trees instead of building merged ones. Counter "first_call_ms": the first call,
//                 which also builds the vertex lists of group B's smaller area that later calls find made
//   KDtreeBuilds  the two merged trees alone, over the same vertices
// Aim: Collapsible within 2x KDtreeBuilds. The scene has no display and its view no context: the
// elements' own trees are built when they are added, as in the application.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/glwidget.h"
#include "Commands/command.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/kdtree.h"
#include "bench_meshes.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The base command on a scene of its own.
class SceneCommand : public Command {
public:
    explicit SceneCommand(CustomOpenGLScene* s) : Command(nullptr, nullptr, false, 0, 0, nullptr) {
        scene = s;
    }
};

struct Data {
    std::unique_ptr<glWidget> view;
    std::unique_ptr<CustomOpenGLScene> scene;
    std::unique_ptr<SceneCommand> command;
    std::vector<point> groupA, groupB;
    double firstCallMs = 0;
};

Data& data() {
    static Data d;
    return d;
}

Mesh* shifted(const Mesh& m, point by) {
    auto* copy = new Mesh;
    copy->vertices = m.vertices;
    copy->faces = m.faces;
    for (point& v : copy->vertices)
        v += by;
    return copy;
}

// Row j of the patch 0.5 above it.
std::vector<point> rowArm(const Mesh& patch, int side, int j, point by) {
    std::vector<point> arm;
    for (int i = 0; i < side; ++i)
        arm.push_back(patch.vertices[std::size_t(j * side + i)] + by + point(0, 0, 0.5f));
    return arm;
}

void prepare() {
    Data& d = data();
    d.view = std::make_unique<glWidget>();
    d.scene = std::make_unique<CustomOpenGLScene>(d.view.get());
    d.command = std::make_unique<SceneCommand>(d.scene.get());
    const Mesh patch = benchdata::wavySurface(benchdata::size(250000, 2500));
    const int side = int(std::lround(std::sqrt(double(patch.vertices.size()))));
    // Group A ("0" and "2"): a second layer 0.15 above the first. Group B: 100 apart in y.
    const point offsets[4] = {point(0, 0, 0), point(0, 200, 0), point(0, 0, 0.15f), point(0, 400, 0)};
    for (int k = 0; k < 4; ++k) {
        Mesh* m = shifted(patch, offsets[k]);
        (k == 0 || k == 2 ? d.groupA : d.groupB)
            .insert((k == 0 || k == 2 ? d.groupA : d.groupB).end(), m->vertices.begin(), m->vertices.end());
        d.scene->addObject3D(m, QStringLiteral("selection_%1").arg(k), false, false);
    }
    int n = 0;
    const auto addArm = [&](std::vector<point> points) {
        d.scene->addCurve3D(std::move(points), QColor(Qt::blue), QStringLiteral("armAdd_%1").arg(n++), 1);
    };
    const int rows[4] = {side / 5, 2 * side / 5, 3 * side / 5, 4 * side / 5};
    for (int j : rows)
        addArm(rowArm(patch, side, j, offsets[0]));
    for (int k = 0; k < 4; ++k)
        addArm(rowArm(patch, side, rows[k], offsets[k < 2 ? 1 : 3]));
    // Beyond the patch's edge, in line with the last four arms: reaching them, not the areas.
    for (int k = 0; k < 4; ++k) {
        const point end = rowArm(patch, side, rows[k], offsets[k < 2 ? 1 : 3]).back();
        std::vector<point> arm;
        for (int i = 0; i < side; ++i)
            arm.push_back(end + point(1.35f + 0.2f * float(i), 0, 0));
        addArm(arm);
    }
    QElapsedTimer clock;
    clock.start();
    d.command->isStructureCollapsible();
    d.firstCallMs = double(clock.nsecsElapsed()) / 1e6;
}

void BM_Collapsible(benchmark::State& state) {
    bool answer = false;
    for (auto _ : state) {
        answer = data().command->isStructureCollapsible();
        benchmark::DoNotOptimize(answer);
    }
    if (!answer) state.SkipWithError("the two groups were not found as two pieces");
    state.counters["vertices"] = double(data().groupA.size() + data().groupB.size());
    state.counters["first_call_ms"] = data().firstCallMs;
}

void BM_KDtreeBuilds(benchmark::State& state) {
    for (auto _ : state) {
        meshkernel::KDtree a(data().groupA), b(data().groupB);
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
    }
}

BENCHMARK(BM_Collapsible)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KDtreeBuilds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    meshkernel::enable_messages(false);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The scene and its elements read the settings store: keep it off the user's settings.
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Data& d = data();
    d.command.reset();
    d.scene.reset();
    d.view.reset();
    return 0;
}
