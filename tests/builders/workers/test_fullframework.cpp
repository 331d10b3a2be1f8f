// The full framework worker on the synthetic framework design (tests/support/framework_design.h) over the
// coarse synthetic upper arch: what the body and the supports hold, read from the polygonised meshes at
// coarse cells and, where a piece of the tree is in question, from the tree itself.
#include <gtest/gtest.h>
#include <omp.h>

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/frameworkconstructors/retentions.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/fullframeworkworker.h"
#include "framework_design.h"
#include "mesh_checks.h"
#include "mesh_hash.h"

namespace {

using meshchecks::expectClosedOutward;
using meshchecks::insideness;

using frameworkdesign::Design;
using frameworkdesign::Options;
using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;

std::unique_ptr<Design> design(const Options& options) {
    std::unique_ptr<Design> d = frameworkdesign::makeDesign(options);
    EXPECT_NE(d, nullptr) << "the synthetic arch could not be made";
    return d;
}

Options fullScheme() {
    Options o;
    o.scheme = 11;
    o.expander = true;
    o.cellSize = 0.3;
    return o;
}

// A body tree with its build, for tests that read the tree rather than a mesh.
struct Tree {
    frameworkconstructors::BodyBuild build;
    FullFrameworkTree roots;
    double body(const point& p) const { return roots.body->distance(dpoint(p)); }
    double supports(const point& p) const {
        return roots.supports ? roots.supports->distance(dpoint(p)) : 1.0;
    }
};

std::unique_ptr<Tree> treeOf(WorkerMakeFramework& record) {
    auto t = std::make_unique<Tree>();
    EXPECT_TRUE(fullFrameworkPatches(record, t->build)) << record.error.toStdString();
    t->roots = buildFullFrameworkTree(record, t->build);
    return t;
}

// Free space in the palate, away from the design's pieces: a straight run across the midline.
std::unique_ptr<Curve3D> palateRun(const Design& d, float forward, const char* name) {
    const synthetic::Tooth* t16 = d.crown("16").tooth;
    const float z = t16->origin[2] + forward, y = synthetic::gumLevel(true) - 4.0f;
    std::vector<point> points;
    for (int i = 0; i <= 6; ++i)
        points.emplace_back(-3.0f + float(i), y, z);
    return std::make_unique<Curve3D>(points, Curve3D::RGB{0, 0, 1}, QString::fromLatin1(name), false,
                                     nullptr);
}

// The same steps as the worker, polygonised at a coarse cell of the test's choosing (the worker's own
// cell rule asks 0.12 as soon as framework TAD arms are present).
struct Built {
    std::unique_ptr<Mesh> body, supports;
};
Built buildAt(WorkerMakeFramework& record, double cell) {
    Built b;
    frameworkconstructors::BodyBuild build;
    if (!fullFrameworkPatches(record, build)) return b;
    const FullFrameworkTree tree = buildFullFrameworkTree(record, build);
    b.body.reset(frameworkconstructors::polygoniseBody(tree.body, cell));
    if (tree.supports) b.supports.reset(frameworkconstructors::polygoniseBody(tree.supports, cell));
    return b;
}

TEST(FullFramework, BuildsClosedBodyAndSupportsApartWithHolesThroughTheTubeBlocks) {
    Options o = fullScheme();
    o.expander = false;  // the connectors would join the body across the palate
    const auto d = design(o);
    ASSERT_NE(d, nullptr);
    auto record = d->record();
    workerFrameWorkFull(record.get());
    ASSERT_NE(record->frameworkMesh, nullptr) << record->error.toStdString();
    ASSERT_NE(record->supportsMesh, nullptr) << record->error.toStdString();
    EXPECT_TRUE(record->error.isEmpty()) << record->error.toStdString();
    const Mesh& body = *record->frameworkMesh;
    const Mesh& supports = *record->supportsMesh;
    expectClosedOutward(body);
    expectClosedOutward(supports);

    // The bar across the palate is a support, not part of the body.
    const std::vector<point> bar = d->supportCurves.front()->getPoints(false);
    const point middle = bar[bar.size() / 2];
    EXPECT_LT(insideness(supports, middle), 0.0);
    EXPECT_GT(insideness(body, middle), 0.0);
    // The band shells, the extra arm and the plain arm are in the body.
    const frameworkdesign::Crown k16 = d->crown("16");
    EXPECT_LT(insideness(body, k16.surface(0.6f, k16.bandMiddle(), 0.25f)), 0.0) << "band 0";
    for (const auto* arm : {d->extraArms.front().get(), d->plainArms.front().get()}) {
        const std::vector<point> p = arm->getPoints(false);
        EXPECT_LT(insideness(body, p[p.size() / 2]), 0.0) << arm->getName().toStdString();
    }

    // Each tube's hole runs through its block along the tube: the axis is open end to end, the wall
    // beside the hole is solid.
    ASSERT_EQ(d->tubePoses.size(), 2u);
    for (std::size_t i = 0; i < d->tubePoses.size(); ++i) {
        SCOPED_TRACE(i);
        const meshkernel::xform& pose = d->tubePoses[i];
        const float side = d->tubeSides[i];
        for (float along : {-1.8f, 0.0f, 1.8f})
            EXPECT_GT(insideness(body, pose * point(side, 0, along)), 0.0) << "hole at " << along;
        EXPECT_LT(insideness(body, pose * point(side, 0.62f, 0)), 0.0) << "wall";
    }
}

TEST(FullFramework, PiecesOfTheTreeByDesignRow) {
    // Each row builds one tree and probes it: `inside` points must lie in the body (or the supports),
    // `outside` points outside it.
    struct Probe {
        const char* what;
        std::function<point(const Design&, const WorkerMakeFramework&)> at;
        bool supports;  // probe the supports tree instead of the body
        bool inside;
    };
    const auto bandPoint = [](const Design& d, const WorkerMakeFramework&) {
        const frameworkdesign::Crown k = d.crown("16");
        return k.surface(0.6f, k.bandMiddle(), 0.25f);
    };
    const auto curveMiddle = [](std::vector<Curve3D*> WorkerMakeFramework::*list, std::size_t i, float lift) {
        return [list, i, lift](const Design&, const WorkerMakeFramework& r) {
            const std::vector<point> p = (r.*list)[i]->getPoints(false);
            return p[p.size() / 2] + point(0, lift, 0);
        };
    };
    // The bar to TAD 0 just before it reaches the ring centre (about 1.2 from it, inside the ring).
    const auto barNearRing = [](const Design&, const WorkerMakeFramework& r) {
        const std::vector<point> p = r.tadBars.front()->getPoints(true);
        return p[p.size() - 2];
    };
    const auto tads = [](bool frameworkArms, bool tadArms, bool tadBars) {
        return [=](Options& o) {
            o.tadScrews = true;
            o.frameworkTadArms = frameworkArms;
            o.tadArms = tadArms;
            o.tadBars = tadBars;
        };
    };
    using R = WorkerMakeFramework;
    struct Row {
        const char* what;
        std::function<void(Options&)> options;
        std::function<void(const Design&, WorkerMakeFramework&, std::vector<std::unique_ptr<Curve3D>>&)> edit;
        std::vector<Probe> probes;
    };
    const std::vector<Row> rows = {
        {"with bands: shells, extra arm and supports",
         [](Options&) {},
         nullptr,
         {{"band 0 shell", bandPoint, false, true},
          {"extra arm", curveMiddle(&R::extraArms, 0, 0), false, true},
          {"support bar", curveMiddle(&R::supportCurves, 0, 0), true, true}}},
        {"no bands: no shells, but extra arms and supports",
         [](Options& o) { o.bands = false; },
         nullptr,
         {{"band 0 shell", bandPoint, false, false},
          {"extra arm", curveMiddle(&R::extraArms, 0, 0), false, true},
          {"support bar", curveMiddle(&R::supportCurves, 0, 0), true, true}}},
        {"TAD arms beside framework TAD arm definitions are plain tubes of the arm radius",
         tads(true, true, false),
         [](const Design& d, WorkerMakeFramework& r, std::vector<std::unique_ptr<Curve3D>>& own) {
             own.push_back(palateRun(d, 14.0f, "arm_7"));
             r.tadArms = {own.back().get()};
             r.tadArmDefinitions.resize(1);
         },
         {{"on the TAD arm", curveMiddle(&R::tadArms, 0, 0.3f), false, true},
          {"beyond its radius", curveMiddle(&R::tadArms, 0, 1.3f), false, false}}},
        {"TAD arms without framework definitions: the bar to the TAD keeps its length",
         tads(false, true, true),
         nullptr,
         {{"the bar inside the ring", barNearRing, true, true}}},
        {"framework TAD arms: the bar to the TAD is cut back at the ring",
         tads(true, false, true),
         nullptr,
         {{"the bar inside the ring", barNearRing, true, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Options o = fullScheme();
        o.expander = false;
        row.options(o);
        const auto d = design(o);
        ASSERT_NE(d, nullptr);
        auto record = d->record();
        std::vector<std::unique_ptr<Curve3D>> own;
        if (row.edit) row.edit(*d, *record, own);
        const auto tree = treeOf(*record);
        for (const Probe& probe : row.probes) {
            const point p = probe.at(*d, *record);
            const double v = probe.supports ? tree->supports(p) : tree->body(p);
            EXPECT_TRUE(std::isfinite(v)) << probe.what;
            if (probe.inside)
                EXPECT_LT(v, 0.0) << probe.what;
            else
                EXPECT_GT(v, 0.0) << probe.what;
        }
    }
}

TEST(FullFramework, WithoutBandsTheGridStaysAroundThePieces) {
    // The empty frame's box is a point at the origin; the body's box must not reach out to it.
    Options o = fullScheme();
    o.bands = false;
    const auto d = design(o);
    ASSERT_NE(d, nullptr);
    auto record = d->record();
    // The pieces are moved far from the origin, as a scan may place them.
    const meshkernel::xform away = meshkernel::xform::trans(200, 0, 0);
    std::vector<std::unique_ptr<Curve3D>> moved;
    for (Curve3D*& c : record->extraArms) {
        std::vector<point> p = c->getPoints(false);
        for (point& q : p)
            q = away * q;
        moved.push_back(std::make_unique<Curve3D>(p, Curve3D::RGB{0, 0, 1}, c->getName(), false, nullptr));
        c = moved.back().get();
    }
    record->supportCurves.clear();
    const auto tree = treeOf(*record);
    const meshkernel::SDF_Bounds b = tree->roots.body->getBounds();
    EXPECT_GT(b.min[0], 150.0) << "the box reaches to x = " << b.min[0];
}

TEST(FullFramework, SpheresEndOnlyTheBarsNamedWith_0InSchemes19And63) {
    const struct {
        int scheme;
        const char* name;
        bool spheres;
    } cases[] = {{19, "bar_0", true},
                 {63, "bar_0", true},
                 {19, "bar_7", false},
                 {11, "bar_0", false},
                 {63, "bar_10", false}};
    Options o = fullScheme();
    o.expander = false;
    const auto d = design(o);
    ASSERT_NE(d, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scheme << " " << c.name);
        auto record = d->record();
        record->scheme = c.scheme;
        const auto bar = palateRun(*d, 10.0f, c.name);
        record->supportCurves.push_back(bar.get());
        const auto tree = treeOf(*record);
        // 0.8 beyond either end, inside a sphere of 0.95 and outside the bar's tube.
        const std::vector<point> p = bar->getPoints(false);
        for (const point& end : {p.front() + 0.8f * meshkernel::normalized(p.front() - p[1]),
                                 p.back() + 0.8f * meshkernel::normalized(p.back() - p[p.size() - 2])}) {
            if (c.spheres)
                EXPECT_LT(tree->body(end), 0.0);
            else
                EXPECT_GT(tree->body(end), 0.0);
        }
    }
}

TEST(FullFramework, RetentionsAreDimplesOfTheRadiusTheBuilderLeaves) {
    Options o = fullScheme();
    o.expander = false;
    const auto d = design(o);
    ASSERT_NE(d, nullptr);
    auto plain = d->record();
    auto dimpled = d->record();
    dimpled->retentionsEnabled = true;
    dimpled->retentionRadius = 0.5f;
    dimpled->retentionDepth = 0.2f;

    // What the builder makes of these patches, asked apart.
    float radius = dimpled->retentionRadius;
    std::vector<point> centres;
    {
        frameworkconstructors::BodyBuild build;
        ASSERT_TRUE(fullFrameworkPatches(*dimpled, build));
        centres =
            frameworkconstructors::makeRetentionCenters(build.patches, radius, dimpled->retentionDepth,
                                                        dimpled->bandIntOffset, dimpled->extensionIntOffset);
    }
    ASSERT_FALSE(centres.empty());

    const auto without = treeOf(*plain);
    const auto with = treeOf(*dimpled);
    EXPECT_EQ(dimpled->retentionRadius, radius) << "the spheres take the radius the builder leaves";
    // Inside every sphere the body is open; where a band lies there, the sphere takes its material away.
    int dimples = 0;
    for (const point& c : centres) {
        int carved = 0;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j)
                for (int k = -1; k <= 1; ++k) {
                    if (!i && !j && !k) continue;
                    const point direction = meshkernel::normalized(point(float(i), float(j), float(k)));
                    for (float f = 0.5f; f < 0.96f; f += 0.05f) {
                        const point p = c + (f * radius) * direction;
                        EXPECT_GT(with->body(p), 0.0);
                        if (without->body(p) < 0.0) ++carved;
                    }
                }
        if (carved) ++dimples;
    }
    EXPECT_GT(dimples, 0);
    const std::vector<point> arm = d->extraArms.front()->getPoints(false);
    EXPECT_EQ(with->body(arm[arm.size() / 2]), without->body(arm[arm.size() / 2]));
}

TEST(FullFramework, SameMeshesOnOneAndSeveralThreads) {
    Options tadArms = fullScheme();
    tadArms.tadScrews = tadArms.frameworkTadArms = tadArms.tadToTadArm = tadArms.tadBars = true;
    const struct {
        const char* what;
        Options options;
        bool worker;  // else the stages at cell 0.3 (the worker's cell rule asks 0.12 with TAD arms)
    } cases[] = {
        {"the worker with bands, tubes, arms, retentions and an expander", fullScheme(), true},
        {"framework TAD arms, a TAD-to-TAD arm, a TAD bar and expander seats", tadArms, false},
    };
    const int before = omp_get_max_threads();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto d = design(c.options);
        ASSERT_NE(d, nullptr);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> hashes;
        // An odd count as well: pieces handed out by count would then split differently.
        const int counts[] = {1, 3, 8};
        for (int threads : counts) {
            omp_set_num_threads(threads);
            auto record = d->record();
            record->retentionsEnabled = c.worker;
            Built b;
            if (c.worker) {
                workerFrameWorkFull(record.get());
                b.body = std::move(record->frameworkMesh);
                b.supports = std::move(record->supportsMesh);
            } else {
                EXPECT_EQ(fullFrameworkCell(*record), 0.12);
                b = buildAt(*record, 0.3);
            }
            ASSERT_NE(b.body, nullptr) << record->error.toStdString();
            ASSERT_NE(b.supports, nullptr) << record->error.toStdString();
            expectClosedOutward(*b.body);
            expectClosedOutward(*b.supports);
            hashes.emplace_back(meshhash::of(b.body.get()), meshhash::of(b.supports.get()));
        }
        for (std::size_t i = 1; i < hashes.size(); ++i)
            EXPECT_EQ(hashes[0], hashes[i]) << "on " << counts[i] << " threads";
    }
    omp_set_num_threads(before);
}

TEST(FullFramework, StopsAndFailuresGiveNoResultAndSayWhy) {
    // Band areas that give no band: one without a vertex, one lifted off the model.
    const auto lifted = [] {
        auto* m = new Mesh;
        for (int i = 0; i < 3; ++i)
            m->vertices.push_back(point(float(i), 0, 100));
        m->faces.push_back({0, 1, 2});
        return m;
    };
    Object3D emptyArea(new Mesh, "selection_1", QString(), 1, 1, 1, true);
    Object3D offModel(lifted(), "selection_2", QString(), 1, 1, 1, true);
    const auto replaceArea = [](Object3D* area) {
        return [area](WorkerMakeFramework& r) {
            for (Object3D*& a : r.bandSelections)
                if (a->name == area->name) a = area;
        };
    };
    const auto noParts = [](Options& o) {
        o.bands = o.tubes = o.plainArms = o.extraArms = o.hooks = o.supportBars = false;
    };
    const struct {
        const char* what;
        std::function<void(Options&)> options;
        std::function<void(WorkerMakeFramework&)> edit;
        QString error;         // empty: any text
        QStringList mentions;  // what the text must name
    } cases[] = {
        {"stopped before the build",
         [](Options&) {},
         [](WorkerMakeFramework& r) { r.stop = true; },
         kBuildStoppedText,
         {}},
        {"band areas without the refined model",
         [](Options&) {},
         [](WorkerMakeFramework& r) { r.refinedModel = nullptr; },
         QString(),
         {}},
        {"a band area without a vertex",
         [](Options&) {},
         replaceArea(&emptyArea),
         QString(),
         {"the left band (selection_1)", "Band areas step"}},
        {"an extension area off the model",
         [](Options&) {},
         replaceArea(&offModel),
         QString(),
         {"the right extension (selection_2)", "Band areas step"}},
        {"nothing to build",
         noParts,
         nullptr,
         QString(),
         {frameworkconstructors::kEmptyBodyText, "no band and no arm", "Band areas step",
          "Arms definition step"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Options o = fullScheme();
        c.options(o);
        const auto d = design(o);
        ASSERT_NE(d, nullptr);
        auto record = d->record();
        if (c.edit) c.edit(*record);
        EXPECT_EQ(workerFrameWorkFull(record.get()), record.get());
        EXPECT_EQ(record->frameworkMesh, nullptr);
        EXPECT_EQ(record->supportsMesh, nullptr);
        EXPECT_FALSE(record->error.isEmpty());
        if (!c.error.isEmpty()) {
            EXPECT_EQ(record->error, c.error);
        }
        for (const QString& text : c.mentions)
            EXPECT_TRUE(record->error.contains(text)) << record->error.toStdString();
    }
    EXPECT_EQ(workerFrameWorkFull(nullptr), nullptr);

    // A stop while the bands are being cut ends the build there.
    const auto d = design(fullScheme());
    ASSERT_NE(d, nullptr);
    auto record = d->record();
    record->stop = true;
    frameworkconstructors::BodyBuild build;
    EXPECT_FALSE(fullFrameworkPatches(*record, build));
    EXPECT_TRUE(build.patches.empty());
    EXPECT_EQ(record->error, kBuildStoppedText);
}

// Sets the record's stop flag when the worker logs a curve without points, which it does while it builds
// the tree.
WorkerMakeFramework* stopAtMessage = nullptr;
bool messageSeen = false;

void stopOnEmptyCurveMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.contains(QLatin1String("no points on"))) return;
    messageSeen = true;
    if (stopAtMessage) stopAtMessage->stop = true;
}

TEST(FullFramework, AStopSetWhileTheTreeIsBuiltDropsTheResult) {
    Options o = fullScheme();
    o.expander = false;
    o.tadScrews = true;
    o.frameworkTadArms = true;
    const auto d = design(o);
    ASSERT_NE(d, nullptr);
    auto record = d->record();
    Curve3D empty({}, Curve3D::RGB{0, 0, 1}, QStringLiteral("bar_4"), false, nullptr);
    record->tadBars = {&empty};
    stopAtMessage = record.get();
    messageSeen = false;
    const QtMessageHandler previous = qInstallMessageHandler(stopOnEmptyCurveMessage);
    workerFrameWorkFull(record.get());
    qInstallMessageHandler(previous);
    stopAtMessage = nullptr;
    EXPECT_TRUE(messageSeen);
    EXPECT_EQ(record->frameworkMesh, nullptr);
    EXPECT_EQ(record->supportsMesh, nullptr);
    EXPECT_EQ(record->error, kBuildStoppedText);
}

TEST(FullFramework, AFullSchemeRunsThroughTheDispatch) {
    const auto d = design(fullScheme());
    ASSERT_NE(d, nullptr);
    auto record = d->record();
    ASSERT_EQ(frameworkWorkerFor(record->scheme), &workerFrameWorkFull);
    EXPECT_EQ(runFrameworkWorker(record.get()), record.get());
    ASSERT_NE(record->frameworkMesh, nullptr) << record->error.toStdString();
    ASSERT_NE(record->supportsMesh, nullptr);
    EXPECT_TRUE(record->error.isEmpty()) << record->error.toStdString();
    expectClosedOutward(*record->frameworkMesh);
    // The connectors are joined to the body.
    const Mesh& connector = *d->connectors.front()->mesh;
    point centre(0, 0, 0);
    for (const point& p : connector.vertices)
        centre += p;
    centre /= float(connector.vertices.size());
    EXPECT_LT(insideness(*record->frameworkMesh, centre), 0.0);
}

}  // namespace
