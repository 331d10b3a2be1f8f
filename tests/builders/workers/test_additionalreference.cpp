// The additional reference model's jobs: the numbered files gathered, the model refined to the arch's
// edge length, the alignment error, and the registration onto the synthetic arch (synthetic, not
// clinical; its union cached in the build folder).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"
#include "builders/workers/additionalreference.h"
#include "synthetic_arch.h"

#ifndef TAVRO_TEST_CACHE
// Folder name handed to archModel as its cache when the build defines none.
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// A sphere of radius 10 about c with its normals.
std::unique_ptr<Mesh> ball(const point& c = point(0, 0, 0), int segments = 24) {
    // The mesh gets half as many rings as segments, so the argument also sets the vertex count,
    // which the test of the number order makes use of.
    std::unique_ptr<Mesh> m(meshkernel::MeshGenerator().sphere(segments, segments / 2));
    for (point& v : m->vertices)
        v = c + 10.0f * v;
    // Filled before the mesh is handed out, because the distance test reads the normals directly
    // to shift the vertices.
    m->need_normals(true);
    return m;
}

float meanEdge(Mesh& m) {
    return m.statistic(Mesh::STAT_MEAN, Mesh::STAT_EDGELEN);
}

// Runs the import job in place, on the calling thread, and returns the whole record so that its
// model stays alive for the checks. A target edge of 0 stands for no arch, and the model then
// keeps its faces.
std::unique_ptr<WorkerAdditionalRef> imported(const QString& file, float targetEdge) {
    auto record = std::make_unique<WorkerAdditionalRef>();
    record->fileName = file;
    record->targetEdge = targetEdge;
    workerAdditionalRef(record.get());
    return record;
}

// Prepares what distanceRMS reads from the target, its normals and its vertex-to-face map, then
// builds the tree over the target's vertices. The target needs at least one vertex, since the
// address of the first is taken; the measured mesh may be empty.
float rmsOf(Mesh& mesh, const xform& xf, Mesh& target) {
    target.need_normals();
    target.need_vertex_faces();
    const meshkernel::KDtree tree(&target.vertices[0][0], target.vertices.size());
    return distanceRMS(&mesh, xf, &target, &tree);
}

// Gathering starts from the chosen file's name: what stands before the last underscore has to
// match, and the numbers 1 to 6 are looked for. Choosing scan_7 therefore yields scan_1 and scan_2
// without scan_7 itself. An empty list, as for a lone scan_2, leaves the chosen file to be loaded
// by itself.
TEST(AdditionalReference, NumberedFilesAreGatheredFromOneToSix) {
    const struct {
        const char* what;
        QStringList present;
        const char* chosen;
        QStringList gathered;  // in order; empty: the chosen file alone
    } cases[] = {
        {"three of six",
         {"scan_1.ply", "scan_2.ply", "scan_5.ply"},
         "scan_2.ply",
         {"scan_1.ply", "scan_2.ply", "scan_5.ply"}},
        {"only 1 to 6",
         {"scan_1.ply", "scan_2.ply", "scan_7.ply"},
         "scan_7.ply",
         {"scan_1.ply", "scan_2.ply"}},
        {"no other numbered file", {"scan_2.ply"}, "scan_2.ply", {}},
        {"not a number", {"scan_1.ply", "scan_2.ply", "scan_a.ply"}, "scan_a.ply", {}},
        {"no underscore", {"scan.ply", "scan_1.ply", "scan_2.ply"}, "scan.ply", {}},
        {"every part but the last kept",
         {"my_jaw_1.ply", "my_jaw_3.ply", "jaw_2.ply"},
         "my_jaw_3.ply",
         {"my_jaw_1.ply", "my_jaw_3.ply"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& name : c.present) {
            std::unique_ptr<Mesh> m(ball());
            ASSERT_TRUE(m->saveString(dir.filePath(name).toStdString()));
        }
        // The lists are compared as a whole, so the order of the paths counts as well as their
        // presence.
        QStringList expected;
        for (const QString& name : c.gathered)
            expected << QDir(dir.path()).filePath(name);
        EXPECT_EQ(numberedModelFiles(dir.filePath(c.chosen)), expected) << c.what;
    }
}

TEST(AdditionalReference, NumberedFilesMakeOneModelInNumberOrder) {
    QTemporaryDir dir;
    const point centres[] = {{0, 0, 0}, {30, 0, 0}, {0, 30, 0}};
    const char* names[] = {"scan_5.ply", "scan_1.ply", "scan_2.ply"};  // written out of order
    // Indices into names, in the order the pieces should follow: scan_1, scan_2, scan_5.
    const int order[] = {1, 2, 0};                                     // 1, 2, 5
    for (int i = 0; i < 3; ++i) {
        // The segments are 8, 12 and 16, so the pieces differ in vertex count and a wrong order
        // shifts the offsets checked below. The centres lie at least 30 apart, which keeps the
        // balls of radius 10 from touching.
        std::unique_ptr<Mesh> m(ball(centres[i], 8 + 4 * i));
        ASSERT_TRUE(m->saveString(dir.filePath(names[i]).toStdString()));
    }
    // The chosen file is the middle one, so starting from it rather than from scan_1 would show.
    // The target edge of 0 leaves the vertices unrefined and comparable with the files.
    std::unique_ptr<WorkerAdditionalRef> record = imported(dir.filePath("scan_2.ply"), 0.0f);
    ASSERT_NE(record->model, nullptr);
    // Running offset of the current piece in the joined model. The first vertex of each file must
    // stand there, and after the last piece the offset must equal the total, so no vertices are
    // lost or added.
    std::size_t first = 0;
    for (int k : order) {
        std::unique_ptr<Mesh> piece(Mesh::loadString(dir.filePath(names[k]).toStdString()));
        ASSERT_NE(piece, nullptr);
        ASSERT_LT(first, record->model->vertices.size());
        EXPECT_LT(meshkernel::dist(record->model->vertices[first], piece->vertices[0]), 1e-5f) << names[k];
        first += piece->vertices.size();
    }
    EXPECT_EQ(first, record->model->vertices.size());
}

TEST(AdditionalReference, ACoarserModelIsRefinedToTheArchsEdgeLength) {
    QTemporaryDir dir;
    const QString file = dir.filePath("model.ply");
    std::unique_ptr<Mesh> model(ball());
    ASSERT_TRUE(model->saveString(file.toStdString()));
    const float d = meanEdge(*model);
    const std::size_t faces = model->faces.size();
    // One subdivision makes four faces of one and about halves the edges. A model 1.5 times too
    // coarse comes to 0.75 after one step; 2.5 times needs two, through 1.25 to about 0.63, hence
    // 16 times the faces. At 1.05 times the model is still the coarser one, yet close enough to be
    // left alone.
    const struct {
        const char* what;
        float targetEdge;
        std::size_t faces;
    } cases[] = {
        {"1.5 times the arch's: subdivided once", d / 1.5f, 4 * faces},
        {"2.5 times the arch's: twice", d / 2.5f, 16 * faces},
        {"1.05 times the arch's: left", d / 1.05f, faces},
        {"finer than the arch", 2.0f * d, faces},
        {"no arch", 0.0f, faces},
    };
    for (const auto& c : cases) {
        std::unique_ptr<WorkerAdditionalRef> record = imported(file, c.targetEdge);
        ASSERT_NE(record->model, nullptr) << c.what;
        EXPECT_EQ(record->model->faces.size(), c.faces) << c.what;
        // The edge check holds for refined models alone: the 1.05 case keeps a mean edge above its
        // target on purpose.
        if (c.faces != faces) {
            EXPECT_LE(meanEdge(*record->model), c.targetEdge) << c.what;
            EXPECT_EQ(record->model->normals.size(), record->model->vertices.size()) << c.what;
        }
    }
}

// A model in other units would be split step after step, four times the faces each time.
TEST(AdditionalReference, TheRefinementStopsBeforeTheFaceCap) {
    QTemporaryDir dir;
    const QString file = dir.filePath("model.ply");
    std::unique_ptr<Mesh> model(ball());
    ASSERT_TRUE(model->saveString(file.toStdString()));
    // An edge a million times shorter would take about 20 halvings and some 10^12 times the faces,
    // so the cap has to end the refinement.
    std::unique_ptr<WorkerAdditionalRef> record = imported(file, meanEdge(*model) * 1e-6f);
    ASSERT_NE(record->model, nullptr);
    EXPECT_LE(record->model->faces.size(), kAdditionalRefMaxFaces);
    // Stopping just before the step that would pass the cap leaves more than a quarter of it; a
    // sixteenth allows for one step less. Without this bound, a model left unrefined could pass
    // too.
    EXPECT_GT(record->model->faces.size(), kAdditionalRefMaxFaces / 16);
}

TEST(AdditionalReference, AnUnreadableFileOrAFacelessMeshGivesNoModel) {
    QTemporaryDir dir;
    const QString garbage = dir.filePath("garbage.stl");
    QFile out(garbage);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a mesh");
    // Closing writes the buffered bytes to disk before the import opens the file.
    out.close();
    // Three vertices and no face: the file itself is well formed, so the refusal has to come from
    // the missing faces.
    Mesh points;
    points.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const QString faceless = dir.filePath("points.ply");
    ASSERT_TRUE(points.saveString(faceless.toStdString()));
    for (const QString& file : {garbage, faceless, dir.filePath("missing.ply")})
        EXPECT_EQ(imported(file, 0.5f)->model, nullptr) << file.toStdString();
}

TEST(AdditionalReference, DistanceIsZeroOnItselfAndAboutTheShiftAlongTheNormals) {
    std::unique_ptr<Mesh> target = ball();
    std::unique_ptr<Mesh> same = ball();
    std::unique_ptr<Mesh> shifted = ball();
    // Moves every vertex outward by its unit normal, which turns the radius of 10 into about 11
    // and gives the expected distance of 1.
    for (std::size_t i = 0; i < shifted->vertices.size(); ++i)
        shifted->vertices[i] += shifted->normals[i];
    // Values saved with the meshes are no scratch space.
    const std::vector<float> saved = {0.25f, 1.5f, 3.0f};
    // Three values on meshes with far more vertices: a measurement that stored its distances here
    // would change the contents or the length, and the comparison at the end would show it.
    target->vertex_values = saved;
    same->vertex_values = saved;
    shifted->vertex_values = saved;
    EXPECT_NEAR(rmsOf(*same, xform(), *target), 0.0f, 1e-5f);
    EXPECT_NEAR(rmsOf(*shifted, xform(), *target), 1.0f, 0.02f);
    // The transform moves the measured mesh: the ball grown by a tenth lies 1 mm outside.
    EXPECT_NEAR(rmsOf(*same, xform::scale(1.1, 1.1, 1.1), *target), 1.0f, 0.02f);
    for (const Mesh* m : {target.get(), same.get(), shifted.get()})
        EXPECT_EQ(m->vertex_values, saved);
}

// Covers three ways of having nothing to measure: no vertices, no face map and no elements. Each
// must give kNotMeasured and not 0, which would read as a perfect fit.
TEST(AdditionalReference, WhatCannotBeMeasuredGivesMinusOne) {
    std::unique_ptr<Mesh> target = ball();
    Mesh empty;
    EXPECT_EQ(rmsOf(empty, xform(), *target), kNotMeasured) << "no vertex";
    std::unique_ptr<Mesh> bare = ball();
    // distanceRMS is called directly here, because rmsOf would fill the face map again. The tree
    // is built as usual, so the missing map is the one thing that differs.
    bare->vertex_faces.clear();
    const meshkernel::KDtree tree(&bare->vertices[0][0], bare->vertices.size());
    EXPECT_EQ(distanceRMS(target.get(), xform(), bare.get(), &tree), kNotMeasured) << "no face map";
    EXPECT_EQ(alignmentRMS(nullptr, nullptr), kNotMeasured) << "no elements";
}

// The cases fit a budget of ten in which a success costs one and a failure two: 0.5, fail, 0.4,
// fail, 0.2, fail, 0.1 spends 1+2+1+2+1+2+1 = 10 in seven runs. The budget is checked between
// runs, so nine successes and a failure may reach 11. A distance near zero ends the runs early.
TEST(AdditionalReference, TheRunsKeepTheBestSuccessfulPose) {
    // Each scripted run moves the pose by 1 mm along x and reports its distance; a negative one fails.
    const struct {
        const char* what;
        std::vector<float> distances;
        int runs;          // how many were made
        // Runs move the pose on from where the last one left it, failed runs included, so x counts
        // the runs made up to the kept one. In the case where a failure costs two, the seventh run
        // has the least distance and x is 7.
        double candidate;  // x of the kept pose
        bool succeeded;
    } cases[] = {
        {"the least of ten", {0.5f, 0.3f, 0.4f, 0.6f, 0.7f, 0.8f, 0.9f, 0.9f, 0.9f, 0.9f}, 10, 2, true},
        {"failures after successes keep the best", {0.5f, 0.3f, -1, -1, -1, -1}, 6, 2, true},
        {"a failure spending past the budget keeps the best",
         {0.5f, 0.3f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f, -1},
         10,
         2,
         true},
        {"a failure costs two", {0.5f, -1, 0.4f, -1, 0.2f, -1, 0.1f}, 7, 7, true},
        {"none succeeded: the identity", {-1, -1, -1, -1, -1}, 5, 0, false},
        {"an exact fit ends them", {0.5f, 1e-8f, 0.01f}, 2, 2, true},
    };
    for (const auto& c : cases) {
        int made = 0;
        // A pose that no case expects. It shows that bestIcpPose starts from the identity and
        // overwrites the argument, even when no run succeeds.
        xform candidate = xform::trans(9.0, 9.0, 9.0);
        const bool succeeded = bestIcpPose(
            [&](xform& pose, float& d) {
                // Past the end of the script a run reports 1, so too many runs end in a wrong
                // count below and not in a read beyond the vector.
                const float scripted =
                    std::size_t(made) < c.distances.size() ? c.distances[std::size_t(made)] : 1;
                ++made;
                // Done before the failure is reported, so a failed run leaves a moved pose behind
                // and the kept one has to be stored apart from it.
                pose = xform::trans(1.0, 0.0, 0.0) * pose;
                if (scripted < 0) return false;
                d = scripted;
                return true;
            },
            candidate, nullptr);
        EXPECT_EQ(made, c.runs) << c.what;
        EXPECT_EQ(succeeded, c.succeeded) << c.what;
        // Exact comparison is fine here, since the shifts are sums of whole numbers.
        EXPECT_EQ(candidate, xform::trans(c.candidate, 0.0, 0.0)) << c.what;
    }
}

// The synthetic arch and a copy moved off it, as scene elements.
struct ArchPair {
    std::unique_ptr<Object3D> arch, model;
};

ArchPair archAndCopy(const xform& motion) {
    synthetic::ArchParams params;
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    // ASSERT_NE needs a function that returns void, so a failed arch is reported here and an empty
    // pair returned; the callers then stop on the null arch.
    EXPECT_NE(arch, nullptr);
    if (!arch) return {};
    auto copy = std::make_unique<Mesh>(*arch);
    for (point& v : copy->vertices)
        v = motion * v;
    // The normals were copied from the arch before the motion and would no longer fit the turned
    // vertices.
    copy->normals.clear();
    ArchPair pair;
    // release() gives the mesh up to the element, so the local pointer is null from here on; the
    // copy has to be made before this.
    pair.arch = std::make_unique<Object3D>(arch.release(), "upperArch", QString(), 1, 1, 1, true);
    pair.model = std::make_unique<Object3D>(copy.release(), "upperArch_T_add", QString(), 1, 1, 1, true);
    // Both tests read the pair right after this call, so the preparation belongs here, after the
    // vertices have reached their final place.
    prepareRegistrationReads(pair.arch.get(), pair.model.get());
    return pair;
}

TEST(AdditionalReference, RegistrationCarriesTheModelBackOntoTheArch) {
    const double a = 2.0 * M_PI / 180.0;
    xform turn;
    turn(0, 0) = std::cos(a), turn(0, 1) = -std::sin(a), turn(1, 0) = std::sin(a), turn(1, 1) = std::cos(a);
    // The turn of 2 degrees about z acts first and the shift second, so a vertex v lands at turn *
    // v plus (0.4, -0.3, 0.5).
    const xform motion = xform::trans(0.4, -0.3, 0.5) * turn;
    ArchPair pair = archAndCopy(motion);
    ASSERT_NE(pair.arch, nullptr);
    const float before = alignmentRMS(pair.arch.get(), pair.model.get());
    // Makes sure there is a misalignment to remove; without it the checks of the gain below would
    // mean little.
    ASSERT_GT(before, 0.1f);

    WorkerAdditionalRefAlign record;
    record.arch = pair.arch.get();
    record.model = pair.model.get();
    ASSERT_EQ(workerAdditionalRefAlign(&record), &record);
    EXPECT_TRUE(record.improved);
    EXPECT_LT(record.distance, 0.02f);
    EXPECT_LT(record.distance, before);
    // The registration undoes the motion: a vertex of the copy goes back to its original.
    const point original = pair.arch->mesh->vertices[100];
    EXPECT_LT(meshkernel::dist(record.transform * pair.model->mesh->vertices[100], original), 0.05f);
    // The job only reads the elements.
    EXPECT_LT(meshkernel::dist(pair.model->mesh->vertices[100], motion * original), 1e-4f);
}

// In both cases the transform must be exactly the identity, so a caller that applies it regardless
// leaves the model unmoved. The first has nothing to gain; the second is 0.4 off but is told to
// stop before it starts.
TEST(AdditionalReference, ARegistrationWithoutGainOrStoppedKeepsTheModelWhereItIs) {
    const struct {
        const char* what;
        xform motion;
        bool stop;
    } cases[] = {
        {"already in place", xform(), false},
        {"stopped", xform::trans(0.4, 0.0, 0.0), true},
    };
    for (const auto& c : cases) {
        ArchPair pair = archAndCopy(c.motion);
        ASSERT_NE(pair.arch, nullptr) << c.what;
        WorkerAdditionalRefAlign record;
        record.arch = pair.arch.get();
        record.model = pair.model.get();
        record.stop = c.stop;
        workerAdditionalRefAlign(&record);
        EXPECT_FALSE(record.improved) << c.what;
        EXPECT_EQ(record.transform, xform()) << c.what;
    }
}

}  // namespace
