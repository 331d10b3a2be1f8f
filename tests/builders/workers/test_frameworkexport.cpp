#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <array>
#include <memory>

#include "3DTools/Tools3d.h"
#include "arch_sheet.h"
#include "builders/workers/exportmeshes.h"
#include "builders/workers/frameworkexport.h"
#include "builders/workers/workpool.h"
#include "catalogue/ringsglyphs.h"
#include "documents/workerexporter.h"
#include "export_scene.h"

using exportscene::box;
using exportscene::closed;
using exportscene::components;
using exportscene::inside;
using meshchecks::signedVolume;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

struct FrameworkScene : exportscene::SceneHolder {
    WorkerExporter record;
    FrameworkScene() {
        record.scene = &scene;
        record.fileName = QStringLiteral("/out/case.stl");
    }
    void setFramework(Mesh* mesh) {
        add(mesh, QStringLiteral("frameWork"));
        record.framework = scene.getObject3D(QStringLiteral("frameWork"));
    }
    void setSupports(Mesh* mesh) {
        add(mesh, QStringLiteral("supports"));
        record.supports = scene.getObject3D(QStringLiteral("supports"));
    }
};

// What a mesh holds and which of its caches are filled, to tell a mesh that was only read.
struct MeshState {
    std::vector<point> vertices, normals;
    std::vector<Mesh::Face> faces;
    // vertex neighbours, vertex faces, across edge, edges, flags, vertex and face selections
    std::array<std::size_t, 7> caches;
    std::array<bool, 2> bounds;  // box, sphere

    explicit MeshState(const Mesh& m)
        : vertices(m.vertices),
          normals(m.normals),
          faces(m.faces),
          caches{m.vertex_neighbors.size(),
                 m.vertex_faces.size(),
                 m.across_edge.size(),
                 m.edges.size(),
                 m.flags.size(),
                 m.vertex_selection.size(),
                 m.face_selection.size()},
          bounds{m.bounding_box.valid, m.bounding_sphere.valid} {}

    void expectSameAs(const Mesh& m, const char* what) const {
        SCOPED_TRACE(what);
        const MeshState now(m);
        EXPECT_EQ(now.vertices, vertices);
        EXPECT_EQ(now.normals, normals);
        EXPECT_EQ(now.faces, faces);
        EXPECT_EQ(now.caches, caches);
        EXPECT_EQ(now.bounds, bounds);
    }
};

double tagVolume() {
    std::unique_ptr<Mesh> tag(barTagBaseMesh());
    return signedVolume(*tag);
}

}  // namespace

TEST(FrameworkExport, FrameworkBodyCases) {
    enum Extra { none, supports, smallPiece, smallPieceAndModelTag, label, barTag };
    const struct {
        const char* name;
        int scheme;
        bool compacted;
        Extra extra;
        int components;
        double volume;
        bool noted;
    } cases[] = {
        {"no supports: the framework copied", 10, false, none, 1, 240, false},
        {"supports united", 10, false, supports, 1, 256, false},
        {"compacted Mirvo ignores the supports", 21, true, supports, 1, 240, true},
        {"small pieces dropped when nothing was merged", 10, false, smallPiece, 1, 240, false},
        {"a merged model tag keeps them", 10, false, smallPieceAndModelTag, 3, 249, false},
        {"a Mirvo label is united directly", 21, false, label, 1, 252, false},
        {"a one-point bar_0 carries the tag", 0, false, barTag, 3, 240 + tagVolume(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameworkScene s;
        // More than 200 faces: a framework is no small piece.
        Mesh* framework = exportscene::gridBox({-10, 0, -2}, {10, 3, 2}, 6);
        if (c.extra == smallPiece || c.extra == smallPieceAndModelTag) {
            std::unique_ptr<Mesh> piece(box({30, 30, 30}, {31, 31, 31}));
            meshkernel::appendMesh(framework, piece.get(), false);
        }
        s.setFramework(framework);
        s.record.scheme = c.scheme;
        s.record.compacted = c.compacted;
        if (c.extra == supports) s.setSupports(box({-2, -2, -1}, {2, 1, 1}));
        if (c.extra == smallPieceAndModelTag) {
            s.add(box({-30, -30, -30}, {-28, -28, -28}), QStringLiteral("model_tag"));
            s.record.addModelTag = true;
        }
        if (c.extra == label) s.add(box({8, 2, -1}, {12, 4, 1}), QStringLiteral("label_A1"));
        if (c.extra == barTag) s.scene.addCurve3D({point(30, 0, 0)}, Qt::gray, QStringLiteral("bar_0"), 6);

        exporter(&s.record);
        ASSERT_TRUE(s.record.frameworkMesh);
        const Mesh& result = *s.record.frameworkMesh;
        EXPECT_TRUE(closed(result));
        EXPECT_EQ(components(result), c.components);
        EXPECT_NEAR(signedVolume(result), c.volume, 0.05);
        EXPECT_EQ(s.record.frameworkName, s.record.fileName);
        EXPECT_EQ(!s.record.notes.isEmpty(), c.noted) << s.record.notes.join(' ').toStdString();
        EXPECT_FALSE(s.record.archMesh);
        EXPECT_TRUE(s.record.archName.isEmpty());
        if (c.extra == barTag) {
            // The tag turned onto -x at the bar's only point: x -1.07 .. 1.60 becomes -1.60 .. 1.07.
            float lo = 1e9f, hi = -1e9f;
            for (const point& v : result.vertices)
                if (v[0] > 20) lo = std::min(lo, v[0]), hi = std::max(hi, v[0]);
            EXPECT_NEAR(lo, 30 - 1.60, 0.05);
            EXPECT_NEAR(hi, 30 + 1.07, 0.05);
        }
    }
}

TEST(FrameworkExport, TubeSeatsAreCutAtTheTubeFrames) {
    // Both tubes sit with the standard axes; which side of the frame the asymmetric block takes shows
    // the axis it was turned onto (the block reaches -2.13 .. 0.98 along it, its mirror -0.98 .. 2.13).
    const struct {
        bool upper;
        point leftCut, leftKept, rightCut, rightKept;
    } cases[] = {
        {true, {-10, 1.5f, 0}, {-10, -1.5f, 0}, {11.5f, 0, 0}, {8.5f, 0, 0}},   // left: -y, right: x
        {false, {-8.5f, 0, 0}, {-11.5f, 0, 0}, {10, 1.5f, 0}, {10, -1.5f, 0}},  // left: -x, right: y
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper ? "upper" : "lower");
        FrameworkScene s;
        // Thin enough across z for the seats (5.7 long) to pass through.
        s.setFramework(exportscene::gridBox({-20, -10, -2}, {20, 10, 2}, 4));
        s.record.scheme = 10;
        s.record.cutTubes = true;
        s.record.upperScheme = c.upper;
        s.addAt(box({-1, -1, -1}, {1, 1, 1}), QStringLiteral("tube_left"), {-10, 0, 0}, {1, 0, 0}, {0, 1, 0},
                {0, 0, 1});
        s.addAt(box({-1, -1, -1}, {1, 1, 1}), QStringLiteral("tube_right"), {10, 0, 0}, {1, 0, 0}, {0, 1, 0},
                {0, 0, 1});
        exporter(&s.record);
        ASSERT_TRUE(s.record.frameworkMesh);
        const Mesh& result = *s.record.frameworkMesh;
        EXPECT_TRUE(closed(result));
        EXPECT_EQ(components(result), 1);
        EXPECT_FALSE(inside(result, {-10, 0, 0}));
        EXPECT_FALSE(inside(result, {10, 0, 0}));
        EXPECT_FALSE(inside(result, c.leftCut));
        EXPECT_TRUE(inside(result, c.leftKept));
        EXPECT_FALSE(inside(result, c.rightCut));
        EXPECT_TRUE(inside(result, c.rightKept));
        EXPECT_TRUE(inside(result, {0, 0, 0}));
    }
}

namespace {

// The upper arch as the working arch of an upper-arch scheme, the lower one opposing it.
struct ArchScene : FrameworkScene {
    ArchScene(int scheme, bool closeArches, float heightScale = 1.0f) {
        setFramework(box({-10, 0, -2}, {10, 3, 2}));
        Mesh sheet = archSheet(40, 6);
        for (point& v : sheet.vertices)
            v[1] *= heightScale;
        add(new Mesh(exportscene::upperSheet(sheet)), QStringLiteral("upperArch"));
        add(new Mesh(sheet), QStringLiteral("lowerArch"));
        record.scheme = scheme;
        record.upperScheme = true;
        record.exportArches = true;
        record.exportModels = true;
        record.closeArches = closeArches;
    }
    // A screw below the upper arch at x = 0, its axis up into the model; the mesh is given in scene
    // coordinates. (Based, the sheet keeps y -5.6 .. -4 there.)
    void addScrew(Mesh* mesh) {
        addAt(mesh, QStringLiteral("screw_0"), {0, -9.5f, 25}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }
};

}  // namespace

TEST(FrameworkExport, ArchModelCases) {
    enum Variant { plain, screwed, tadHeads, analogHoles, missingArch, noAntagonist };
    const struct {
        const char* name;
        int scheme;
        bool closeArches;
        Variant variant;
        const char* file;
        bool archClosed;
        bool secondExpected;
    } cases[] = {
        {"plain arches copied, .ply kept", 10, false, plain, "/out/case.ply", false, true},
        {"plain arches based", 10, true, plain, "/out/case.stl", true, true},
        {"screwed scheme: based and united with the screws", 31, false, screwed, "/out/case.stl", true, true},
        {"both options: the TAD heads variant", 2, false, tadHeads, "/out/case.stl", true, true},
        {"analog holes cut", 2, false, analogHoles, "/out/case.stl", true, true},
        {"no working arch", 10, true, missingArch, "/out/case.stl", false, true},
        {"opposing arch not asked for", 10, false, noAntagonist, "/out/case.stl", false, false},
    };
    const point headPoint(0, -11, 25), holePoint(0, -4.5f, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArchScene s(c.scheme, c.closeArches);
        s.record.fileName = QString::fromLatin1(c.file);
        if (c.variant == screwed || c.variant == tadHeads) s.addScrew(box({-1, -12, 24}, {1, -4.5f, 26}));
        if (c.variant == tadHeads) s.record.exportModelsWithTads = true;
        if (c.variant == analogHoles) s.addScrew(box({-1, -1, -1}, {1, 1, 1}));
        if (c.variant == missingArch) s.scene.removeObject3DNamed(QStringLiteral("upperArch"), false);
        if (c.variant == noAntagonist) s.record.exportAntagonist = false;

        exporter(&s.record);
        const QString stem = QString::fromLatin1(c.file).chopped(4),
                      suffix = QString::fromLatin1(c.file).right(4);
        EXPECT_EQ(s.record.archName, stem + "_upper" + suffix);
        EXPECT_EQ(s.record.secondArchName, c.secondExpected ? stem + "_lower" + suffix : QString());
        EXPECT_EQ(bool(s.record.secondArchMesh), c.secondExpected);
        if (c.variant == missingArch) {
            EXPECT_FALSE(s.record.archMesh);
            EXPECT_FALSE(s.record.notes.isEmpty());
            continue;
        }
        ASSERT_TRUE(s.record.archMesh);
        EXPECT_TRUE(s.record.notes.isEmpty()) << s.record.notes.join(' ').toStdString();
        const Mesh& arch = *s.record.archMesh;
        EXPECT_EQ(closed(arch), c.archClosed);
        if (c.archClosed) {
            EXPECT_EQ(components(arch), 1);
        }
        if (c.variant == screwed) {
            EXPECT_TRUE(inside(arch, headPoint));
        }
        if (c.variant == analogHoles) {
            EXPECT_FALSE(inside(arch, holePoint));
        }
        if (c.variant == plain || c.variant == analogHoles) {
            // Nothing but the base is added to a plain arch; holes only where the screws are.
            EXPECT_EQ(closed(*s.record.secondArchMesh), c.closeArches);
        }
    }
}

TEST(FrameworkExport, HolesCompensationWidensTheAnalogHole) {
    // The hole is 3 across; compensation 0.3 widens it by (0.3 + 3) / 3 = 1.1 to 3.3.
    const point rim(1.58f, -4.5f, 25);
    for (const float compensation : {0.0f, 0.3f}) {
        SCOPED_TRACE(compensation);
        ArchScene s(2, false);
        s.addScrew(box({-1, -1, -1}, {1, 1, 1}));
        s.record.holesCompensation = compensation;
        exporter(&s.record);
        ASSERT_TRUE(s.record.archMesh);
        EXPECT_EQ(inside(*s.record.archMesh, rim), compensation == 0.0f);
    }
}

TEST(FrameworkExport, TheNameIsEngravedInTheBaseOfBothArches) {
    // The same export with and without the name; the vertices only the engraved models have must lie in
    // their bases: the top of the upper arch, the bottom of the opposing lower arch, never its teeth.
    // Sheets four times as high: the based models are over 3 thick, the text far less deep.
    ArchScene plainScene(10, true, 4.0f), named(10, true, 4.0f);
    named.scene.addMarker3D({0, 0, 0}, 1, Qt::red, QStringLiteral("my_name_BH"), QString(), QString(), 1);
    exporter(&plainScene.record);
    exporter(&named.record);
    ASSERT_TRUE(named.record.notes.isEmpty()) << named.record.notes.join(' ').toStdString();
    const struct {
        const Mesh* plainMesh;
        const Mesh* engraved;
        float side;  // +1: the base is the top, -1: the bottom
    } arches[] = {{plainScene.record.archMesh.get(), named.record.archMesh.get(), 1.0f},
                  {plainScene.record.secondArchMesh.get(), named.record.secondArchMesh.get(), -1.0f}};
    for (const auto& a : arches) {
        ASSERT_TRUE(a.plainMesh && a.engraved);
        EXPECT_TRUE(closed(*a.engraved));
        float base = -1e9f, far = 1e9f;
        for (const point& v : a.engraved->vertices)
            base = std::max(base, a.side * v[1]), far = std::min(far, a.side * v[1]);
        ASSERT_GT(base - far, 3.0f);
        const meshkernel::KDtree before(a.plainMesh->vertices);
        int added = 0;
        for (const point& v : a.engraved->vertices) {
            if (before.nearest_point(v.data(), 1e-6f)) continue;
            ++added;
            EXPECT_LT(base - a.side * v[1], 1.0f) << v[0] << " " << v[1] << " " << v[2];
        }
        EXPECT_GT(added, 0);
    }
}

TEST(FrameworkExport, RunsOnThePool) {
    FrameworkScene s;
    s.setFramework(box({-10, 0, -2}, {10, 3, 2}));
    s.setSupports(box({-2, -2, -1}, {2, 1, 1}));
    s.record.scheme = 10;
    const MeshState framework(*s.record.framework->mesh), supports(*s.record.supports->mesh);
    WorkerExporter* done = QtConcurrent::run(workPool(), exporter, &s.record).result();
    EXPECT_EQ(done, &s.record);
    ASSERT_TRUE(s.record.frameworkMesh);
    EXPECT_NEAR(signedVolume(*s.record.frameworkMesh), 256, 0.05);
    // The scene's meshes were only read: a boolean run on one of them would keep its faces and fill its
    // caches, which the GUI thread may be reading meanwhile.
    framework.expectSameAs(*s.record.framework->mesh, "framework");
    supports.expectSameAs(*s.record.supports->mesh, "supports");
}

TEST(FrameworkExport, TextFollowsTheFirstPrefix) {
    const struct {
        const char* name;
        const char* prefix;
        const char* text;
    } cases[] = {{"name_Ann", "name_", "Ann"},
                 {"x_name_Ann_name_B", "name_", "Ann_name_B"},
                 {"label_R2-D", "label_", "R2-D"},
                 {"label_", "label_", ""},
                 {"plain", "label_", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(exportmeshes::textAfter(c.name, c.prefix).toStdString(), c.text) << c.name;
}
