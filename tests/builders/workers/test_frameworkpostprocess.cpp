// The post-processing of a polygonised framework body on a gridded cube built in code: the connector cut
// boxes and when they are left out, the connector union, the fairing next to the handles and in which
// schemes, failures that keep the body, the tube holes cut beside it and joined in (or cut after it where
// the two meet), and the same result on one and eight threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/boolean.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/frameworkpostprocess.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The cube -5 to 5 with 32 x 32 grids on its faces (vertex spacing 0.3125); each listed top-face vertex
// (z = 5) is raised 0.3 into a spike.
std::unique_ptr<Mesh> gridCube(const std::vector<point>& spikes = {}) {
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().cube(32));
    meshkernel::apply_xform(m.get(), meshkernel::xform::scale(5, 5, 5), true, true);
    for (const point& s : spikes)
        for (point& v : m->vertices)
            if (meshkernel::dist(v, point(s[0], s[1], 5)) < 1e-3f) v[2] += 0.3f;
    m->need_normals(true);
    return m;
}

std::unique_ptr<Mesh> boxMesh(const point& lo, const point& hi) {
    const float b[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
    return std::unique_ptr<Mesh>(meshkernel::MeshGenerator().box(b));
}

std::unique_ptr<Object3D> object(std::unique_ptr<Mesh> mesh) {
    return std::make_unique<Object3D>(mesh.release(), "con-a", QString(), 1, 1, 1, true);
}

// A connector bar on the cube's -x face: x -5.5 to -4.5, y -2 to 2, z -1 to 1.
std::unique_ptr<Object3D> sideConnector() {
    return object(boxMesh(point(-5.5f, -2, -1), point(-4.5f, 2, 1)));
}

// Handle points on the top face: H0 (2.5, 2.5), H1 3 towards -x, H2 3 towards -y, H3 both.
std::unique_ptr<Mesh> handle(bool coincident = false) {
    auto m = std::make_unique<Mesh>();
    const point h0(2.5f, 2.5f, 5);
    if (coincident)
        m->vertices.assign(4, h0);
    else
        m->vertices = {h0, h0 - point(3, 0, 0), h0 - point(0, 3, 0), h0 - point(3, 3, 0)};
    return m;
}

bool inside(const Mesh& m, const point& p) {
    return meshkernel::TriangleBVH(&m).signedDistance(p) < 0;
}

// The highest vertex above the top-face grid point (x, y).
float heightAt(const Mesh& m, float x, float y) {
    float z = -1e9f;
    for (const point& v : m.vertices)
        if (std::abs(v[0] - x) < 0.05f && std::abs(v[1] - y) < 0.05f) z = std::max(z, v[2]);
    return z;
}

struct Job {
    std::unique_ptr<Object3D> connector = sideConnector();
    std::unique_ptr<Mesh> handleMesh = handle();
    Mesh definition;
    WorkerMakeFramework record;
    Job(int scheme, bool definitions = false) {
        record.scheme = scheme;
        record.connectorObjects = {connector.get()};
        record.expanderCodes = {5};
        record.expanderFlags = {true};
        record.handlerMeshes = {handleMesh.get()};
        if (definitions) record.frameworkArmDefinitions = {&definition};
    }
};

TEST(FrameworkPostProcess, NullInGivesNullOut) {
    Job job(5);
    EXPECT_EQ(postProcessModels(nullptr, job.record), nullptr);
    EXPECT_TRUE(job.record.error.isEmpty());
}

TEST(FrameworkPostProcess, ConnectorBoxesOnlyOutsideBoreSchemesAndWithoutFrameworkDefinitions) {
    // The key axis of the connector (true flag) is its longest, along y; the cut box grows across it, so
    // (-4.2, 0, 0) in the body beside the bar is cut away with the boxes.
    const struct {
        int scheme;
        bool definitions;
        bool boxes;
    } cases[] = {{5, false, true},   {0, false, true},   {42, false, true},
                 {50, false, true},  {43, false, false}, {46, false, false},
                 {49, false, false}, {5, true, false},   {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << (c.definitions ? " with" : " without")
                                        << " framework definitions");
        Job job(c.scheme, c.definitions);
        const std::unique_ptr<Mesh> out = postProcessModels(gridCube(), job.record);
        ASSERT_NE(out, nullptr);
        EXPECT_TRUE(job.record.error.isEmpty()) << job.record.error.toStdString();
        EXPECT_EQ(meshchecks::borderEdges(*out), 0);
        EXPECT_EQ(inside(*out, point(-4.2f, 0, 0)), !c.boxes);
        EXPECT_TRUE(inside(*out, point(-5.3f, 0, 0))) << "the connector is joined in every case";
        EXPECT_TRUE(inside(*out, point(0, 0, 0)));
    }
}

TEST(FrameworkPostProcess, WithoutConnectorsOnlyTheLargestComponentsStay) {
    // The cube, 199 boxes of 12 faces and three single triangles: the 200 largest are the cube and the
    // boxes. Scheme 11 with a handle but no connectors: nothing is faired either.
    auto islands = gridCube({point(2.5f, 2.5f, 5)});
    for (int i = 0; i < 199; ++i) {
        const point lo(20.0f + 2.0f * float(i), 0, 0);
        meshkernel::appendMesh(islands.get(), boxMesh(lo, lo + point(1, 1, 1)).release(), true);
    }
    for (int i = 0; i < 3; ++i) {
        auto triangle = std::make_unique<Mesh>();
        triangle->vertices = {point(0, 20.0f + float(i), 0), point(1, 20.0f + float(i), 0),
                              point(0, 21.0f + float(i), 0)};
        triangle->faces = {Mesh::Face(0, 1, 2)};
        meshkernel::appendMesh(islands.get(), triangle.release(), true);
    }
    const auto handleMesh = handle();
    WorkerMakeFramework record;
    record.scheme = 11;
    record.handlerMeshes = {handleMesh.get()};
    const std::unique_ptr<Mesh> out = postProcessModels(std::move(islands), record);
    ASSERT_NE(out, nullptr);
    std::vector<int> components, sizes;
    meshkernel::findComponents(out.get(), components, sizes, 0);
    EXPECT_EQ(sizes.size(), 200u);
    EXPECT_EQ(out->faces.size(), std::size_t(12 * 32 * 32 + 199 * 12));
    EXPECT_TRUE(record.error.isEmpty());
    EXPECT_FLOAT_EQ(heightAt(*out, 2.5f, 2.5f), 5.3f);
}

TEST(FrameworkPostProcess, FairingOnlyInItsSchemes) {
    const struct {
        int scheme;
        bool faired;
    } cases[] = {{11, true},  {12, true},  {16, true},  {17, true},  {18, true},
                 {24, true},  {25, true},  {26, true},  {0, false},  {5, false},
                 {13, false}, {19, false}, {27, false}, {43, false}, {10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        Job job(c.scheme, true);
        const std::unique_ptr<Mesh> out = postProcessModels(gridCube({point(2.5f, 2.5f, 5)}), job.record);
        ASSERT_NE(out, nullptr);
        const float h = heightAt(*out, 2.5f, 2.5f);
        if (c.faired)
            EXPECT_LT(h, 5.1f);
        else
            EXPECT_FLOAT_EQ(h, 5.3f);
        EXPECT_TRUE(out->vertex_selection.empty() && out->face_selection.empty());
    }
}

TEST(FrameworkPostProcess, FairingPlaneFollowsTheHandleDirection) {
    // The plane through each handle point lies across H0 - H1 in schemes 11 and 12 (here x), across
    // H0 - H2 otherwise (here y), across (1, 0, 0) when the handle points coincide. A spike two grid steps
    // from H0 is faired when it lies in the plane.
    const struct {
        int scheme;
        bool coincident;
        point spike;
        bool faired;
        const char* what;
    } cases[] = {
        {11, false, point(2.5f, 3.125f, 5), true, "scheme 11, spike along y, in the x plane"},
        {11, false, point(3.125f, 2.5f, 5), false, "scheme 11, spike along x"},
        {16, false, point(3.125f, 2.5f, 5), true, "scheme 16, spike along x, in the y plane"},
        {16, false, point(2.5f, 3.125f, 5), false, "scheme 16, spike along y"},
        {16, true, point(2.5f, 3.125f, 5), true, "coincident points: the x plane"},
        {12, true, point(3.125f, 2.5f, 5), false, "coincident points: not across x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(c.scheme, true);
        job.handleMesh = handle(c.coincident);
        job.record.handlerMeshes = {job.handleMesh.get()};
        const std::unique_ptr<Mesh> out = postProcessModels(gridCube({c.spike}), job.record);
        ASSERT_NE(out, nullptr);
        for (const point& v : out->vertices)
            ASSERT_TRUE(meshkernel::isFinite(v));
        const float h = heightAt(*out, c.spike[0], c.spike[1]);
        if (c.faired)
            EXPECT_LT(h, 5.1f);
        else
            EXPECT_FLOAT_EQ(h, 5.3f);
    }
}

TEST(FrameworkPostProcess, NoFairingWithoutAFirstHandleMeshOfFourPoints) {
    auto three = handle();
    three->vertices.resize(3);
    auto second = handle();
    const struct {
        std::vector<Mesh*> handles;
        const char* what;
    } cases[] = {{{}, "no handle meshes"},
                 {{nullptr, second.get()}, "a null first handle mesh"},
                 {{three.get(), second.get()}, "three points in the first"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(11, true);
        job.record.handlerMeshes = c.handles;
        const std::unique_ptr<Mesh> out = postProcessModels(gridCube({point(2.5f, 2.5f, 5)}), job.record);
        ASSERT_NE(out, nullptr);
        EXPECT_FLOAT_EQ(heightAt(*out, 2.5f, 2.5f), 5.3f);
        EXPECT_TRUE(inside(*out, point(-5.3f, 0, 0)));
    }
}

// Two overlapping boxes in one mesh intersect themselves; the boolean refuses such a mesh.
std::unique_ptr<Mesh> selfIntersecting(const point& offset) {
    auto m = boxMesh(point(-5.5f, -2, -1) + offset, point(-4.5f, 2, 1) + offset);
    meshkernel::appendMesh(
        m.get(), boxMesh(point(-5.8f, -1, -0.5f) + offset, point(-4.8f, 1, 0.5f) + offset).release(), true);
    return m;
}

TEST(FrameworkPostProcess, FailedBooleansKeepTheBodyAndAreNoted) {
    const struct {
        bool badBody;
        QString notes;
        bool cut;
        bool joined;
        const char* what;
    } cases[] = {
        // The refused connector's cut box (of all its vertices) is still subtracted.
        {false, QStringLiteral("earlier note. ") + kConnectorUnionFailedText, true, false,
         "a refused connector"},
        {true,
         QStringLiteral("earlier note. ") + kConnectorCutFailedText + QLatin1Char(' ') +
             kConnectorUnionFailedText,
         false, false, "a refused body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(5);
        if (!c.badBody) {
            job.connector = object(selfIntersecting(point(0, 0, 0)));
            job.record.connectorObjects = {job.connector.get()};
        }
        job.record.error = QStringLiteral("earlier note.");
        auto body = gridCube();
        // A refused body: the cube with a self-intersecting pair of boxes inside it, apart from the cube.
        if (c.badBody) meshkernel::appendMesh(body.get(), selfIntersecting(point(20, 0, 0)).release(), true);
        const std::size_t faces = body->faces.size();
        const std::unique_ptr<Mesh> out = postProcessModels(std::move(body), job.record);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(job.record.error, c.notes);
        if (c.badBody) {
            EXPECT_EQ(out->faces.size(), faces) << "the body is kept as it came";
        }
        EXPECT_EQ(inside(*out, point(-4.2f, 0, 0)), !c.cut);
        EXPECT_EQ(inside(*out, point(-5.3f, 0, 0)), c.joined);
        EXPECT_TRUE(inside(*out, point(0, 0, 0)));
    }
}

TEST(FrameworkPostProcess, SceneMeshesAreOnlyRead) {
    Job job(11);
    const Mesh before(*job.connector->mesh);
    const Mesh handleBefore(*job.handleMesh);
    postProcessModels(gridCube({point(2.5f, 2.5f, 5)}), job.record);
    EXPECT_EQ(job.connector->mesh->vertices, before.vertices);
    EXPECT_EQ(job.connector->mesh->faces, before.faces);
    EXPECT_EQ(job.connector->mesh->normals.size(), before.normals.size());
    EXPECT_EQ(job.handleMesh->vertices, handleBefore.vertices);
}

// Round holes of diameter 1 along z through the cube, one per centre x (at y = 0): tube poses of width 2
// on the positive side, so each pose lies 1 short of its hole's centre.
void addTubeHoles(WorkerMakeFramework& record, const std::vector<float>& centres) {
    for (float x : centres) {
        record.tubePoses.push_back(meshkernel::xform::trans(x - 1.0f, 0.0f, 0.0f));
        record.tubeSides.push_back(1.0f);
    }
    record.tubeWidth = 2.0f;
    record.tubeHoleWidth = 1.0f;
    record.tubeHoleLength = 10.0f;
}

TEST(FrameworkPostProcess, SameResultOnOneAndEightThreads) {
    // The post-processing alone, and with tube holes cut beside it and joined in.
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes ? "with holes" : "post-processing alone");
        const int before = omp_get_max_threads();
        std::vector<std::unique_ptr<Mesh>> results;
        for (int threads : {1, 8}) {
            omp_set_num_threads(threads);
            Job job(16);
            auto body = gridCube({point(2.5f, 2.5f, 5), point(3.125f, 2.5f, 5)});
            if (holes) addTubeHoles(job.record, {2.5f, -1.5f});
            results.push_back(holes ? finishFrameworkBody(std::move(body), job.record)
                                    : postProcessModels(std::move(body), job.record));
        }
        omp_set_num_threads(before);
        ASSERT_NE(results[0], nullptr);
        ASSERT_NE(results[1], nullptr);
        EXPECT_EQ(results[0]->vertices, results[1]->vertices);
        EXPECT_EQ(results[0]->faces, results[1]->faces);
    }
}

TEST(FrameworkPostProcess, HolesCutTheSameWayEachTime) {
    // The cube with a connector floating above it, where the hole's cutter ends. Many of the boxes the
    // boolean pairs start at the same coordinate there, and which of a tied pair came first once hung on
    // where the heap put them: blocks freed between the runs leave holes of several sizes for the next.
    auto body = gridCube();
    meshkernel::appendMesh(body.get(), boxMesh(point(2.2f, -0.2f, 5.2f), point(2.8f, 0.2f, 6)).release(),
                           true);
    WorkerMakeFramework record;
    addTubeHoles(record, {2.5f});
    const std::unique_ptr<Mesh> holes = frameworkconstructors::tubeHoleCutters(record);
    std::unique_ptr<Mesh> first;
    std::vector<std::unique_ptr<char[]>> kept;
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE(run);
        {
            const auto freed = std::make_unique<char[]>(std::size_t(64 << 10) << (run % 6));
            kept.push_back(std::make_unique<char[]>(64));
        }
        std::unique_ptr<Mesh> cut =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, body.get(), holes.get());
        ASSERT_NE(cut, nullptr);
        if (!first) {
            first = std::move(cut);
            continue;
        }
        ASSERT_EQ(cut->vertices, first->vertices);
        ASSERT_EQ(cut->faces, first->faces);
    }
}

std::size_t componentCount(const Mesh& m) {
    Mesh copy(m);
    std::vector<int> components, sizes;
    meshkernel::findComponents(&copy, components, sizes, 0);
    return sizes.size();
}

TEST(FrameworkPostProcess, HolesCutBesideThePostProcessingGiveTheStepsInTurn) {
    // The side connector (x -5.5 to -4.5) and its cut box change the cube's -x face only. Holes apart
    // from those changes are joined in; a hole through them, a second connector floating above the body
    // where the hole's cutter reaches out of it, or a body the booleans refuse, makes the holes be cut
    // after the post-processing. Either way the faces are those of the two steps in turn.
    const struct {
        std::vector<float> holes;
        bool floating;
        bool badBody;
        bool joined;
        const char* what;
    } cases[] = {
        {{2.5f, -1.5f}, false, false, true, "two holes apart from the connector"},
        {{-4.8f}, false, false, false, "a hole through the connector"},
        {{2.5f}, true, false, false, "a connector above the hole, within its cutter"},
        {{2.5f}, false, true, false, "a body the booleans refuse"},
    };
    const auto floating = object(boxMesh(point(2.2f, -0.2f, 5.2f), point(2.8f, 0.2f, 6)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto body = [&c] {
            auto m = gridCube();
            if (c.badBody) meshkernel::appendMesh(m.get(), selfIntersecting(point(20, 0, 0)).release(), true);
            return m;
        };
        Job inTurn(5), beside(5), direct(5);
        for (Job* job : {&inTurn, &beside, &direct}) {
            addTubeHoles(job->record, c.holes);
            if (c.floating) job->record.connectorObjects.push_back(floating.get());
        }

        std::unique_ptr<Mesh> expected = postProcessModels(body(), inTurn.record);
        ASSERT_NE(expected, nullptr);
        Mesh* raw = expected.release();
        QString holesError;
        const bool holesCut = frameworkconstructors::cutTubeHoles(raw, inTurn.record, &holesError);
        expected.reset(raw);
        if (!holesCut) appendErrorNote(inTurn.record.error, holesError);
        EXPECT_EQ(holesCut, !c.badBody);

        const std::unique_ptr<Mesh> out = finishFrameworkBody(body(), beside.record);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(beside.record.error, inTurn.record.error);
        EXPECT_NEAR(meshchecks::signedVolume(*out), meshchecks::signedVolume(*expected),
                    1e-9 * std::abs(meshchecks::signedVolume(*expected)));
        EXPECT_EQ(out->faces.size(), expected->faces.size());
        EXPECT_EQ(componentCount(*out), componentCount(*expected));
        if (!c.badBody) {
            meshchecks::expectClosedOutward(*out);
            for (float x : c.holes)
                EXPECT_FALSE(inside(*out, point(x, 0, 0))) << "the hole at x " << x;
            EXPECT_TRUE(inside(*out, point(-5.3f, 1.5f, 0))) << "the connector is joined";
        }
        // Holes joined in come from other booleans than holes cut after, and so in another order; cut
        // after, they are the same booleans on the same operands, and the very same mesh.
        EXPECT_TRUE(meshchecks::faceSet(*out) == meshchecks::faceSet(*expected)) << "the same faces";
        if (!c.joined) {
            EXPECT_EQ(out->vertices, expected->vertices);
            EXPECT_EQ(out->faces, expected->faces);
        }

        // The join on its own: the holes' boxes as the zone.
        auto base = body();
        const std::unique_ptr<Mesh> processed = postProcessModels(body(), direct.record);
        const std::unique_ptr<Mesh> cutters = frameworkconstructors::tubeHoleCutters(direct.record);
        const std::unique_ptr<Mesh> cut =
            meshkernel::booleanToMesh(meshkernel::BooleanOp::Difference, base.get(), cutters.get());
        if (!cut) {
            EXPECT_TRUE(c.badBody);
            continue;
        }
        std::vector<meshkernel::BoundingBox> zone;
        for (float x : c.holes)
            zone.push_back({point(x - 0.51f, -0.51f, -5.51f), point(x + 0.51f, 0.51f, 5.51f), true});
        const std::unique_ptr<Mesh> joined = joinSeparateEdits(*base, *processed, *cut, zone);
        EXPECT_EQ(joined != nullptr, c.joined);
    }
}

}  // namespace
