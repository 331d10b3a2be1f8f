// The project writer on scene elements and the reader on files: which elements are stored, how a save
// and a refused file behave, and what the reader derives from older projects.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <limits>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/glwidget.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/components.h"
#include "MeshKernel/filter.h"
#include "catalogue/distalizermodels.h"
#include "documents/note.h"
#include "documents/projectfile.h"
#include "documents/projectreader.h"
#include "documents/projectwriter.h"
#include "log_capture.h"
#include "mesh_checks.h"
#include "scene_test_support.h"
#include "special_files.h"

namespace {

using meshkernel::point;

// A flat strip of 2 x n triangles with edges of the given length.
meshkernel::Mesh* strip(int n, float edge) {
    auto* m = new meshkernel::Mesh;
    for (int i = 0; i <= n; ++i) {
        m->vertices.push_back(point(i * edge, 0, 0));
        m->vertices.push_back(point(i * edge, edge, 0));
    }
    for (int i = 0; i < n; ++i) {
        m->faces.push_back(meshkernel::Mesh::Face(2 * i, 2 * i + 2, 2 * i + 1));
        m->faces.push_back(meshkernel::Mesh::Face(2 * i + 1, 2 * i + 2, 2 * i + 3));
    }
    return m;
}

class ProjectIoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes a project of the named meshes and the scheme, and reads it back.
    std::unique_ptr<WorkerDataIM> roundTripMeshes(
        const std::vector<std::pair<QString, const meshkernel::Mesh*>>& objects, int scheme) {
        ProjectWriteData data;
        for (const auto& [name, mesh] : objects)
            data.objects.push_back({name, mesh, QColor(200, 200, 200), 1.0f, true, false, false});
        data.scheme = scheme;
        QFile file(path("p.3dw"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(project::encodeProject(data));
        file.close();
        return std::unique_ptr<WorkerDataIM>(loadProjectFile(path("p.3dw"), "p"));
    }

    // The same with a strip under each name.
    std::unique_ptr<WorkerDataIM> roundTrip(const QStringList& names, int scheme, float edge = 0.5f) {
        std::vector<std::unique_ptr<meshkernel::Mesh>> meshes;
        std::vector<std::pair<QString, const meshkernel::Mesh*>> objects;
        for (const QString& name : names) {
            meshes.emplace_back(strip(2, edge));
            objects.emplace_back(name, meshes.back().get());
        }
        return roundTripMeshes(objects, scheme);
    }

    static const ObjectRecord* find(const WorkerDataIM& data, const QString& name) {
        for (const ObjectRecord& r : data.objects)
            if (r.name == name) return &r;
        return nullptr;
    }
};

TEST_F(ProjectIoTest, UnreadableFilesDeliverNothingButTheReason) {
    std::unique_ptr<WorkerDataIM> missing(loadProjectFile(path("none.3dw"), "none"));
    EXPECT_FALSE(missing->error.isEmpty());
    EXPECT_EQ(missing->fileName, path("none.3dw"));

    QFile file(path("bad.3dw"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromHex("dadac0c0 00000019 00000001 00000002"));
    file.close();
    std::unique_ptr<WorkerDataIM> bad(loadProjectFile(path("bad.3dw"), "bad"));
    EXPECT_TRUE(bad->error.contains("bad.3dw"));
    EXPECT_TRUE(bad->objects.empty());
    EXPECT_EQ(bad->scheme, 0);
    EXPECT_EQ(bad->mesh, nullptr);
}

TEST_F(ProjectIoTest, AnUnreadableProjectIsToldInTheUsersWordsBeforeTheReason) {
    const QByteArray valid = project::encodeProject(ProjectWriteData());
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* lead;    // after the quoted path
        const char* reason;  // the technical reason, after the lead; none when empty
    };
    const Case cases[] = {
        {"one byte", "x", "is not a project file.", ""},
        {"an ASCII STL", "solid arch\nfacet normal 0 0 1\n", "is not a project file.", ""},
        {"a lying mesh record", QByteArray::fromHex("dadac0c0 00000019 00000001 00000002 00000000004b3378"),
         "is damaged and cannot be opened.", "mesh record 0 claims a body of 4928376 bytes"},
        {"cut short", valid.left(valid.size() - 3), "is damaged and cannot be opened.", "ends or is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path("p.3dw"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        std::unique_ptr<WorkerDataIM> read(loadProjectFile(path("p.3dw"), "p"));
        const QString lead = QStringLiteral("\"%1\" %2").arg(path("p.3dw"), QLatin1String(c.lead));
        const qsizetype at = read->error.indexOf(lead);
        EXPECT_GE(at, 0) << read->error.toStdString();
        EXPECT_LT(at, 20) << "the lead comes first: " << read->error.toStdString();
        if (*c.reason)
            EXPECT_GT(read->error.indexOf(QLatin1String(c.reason)), at) << read->error.toStdString();
    }
}

TEST_F(ProjectIoTest, ReadMeshesGetNormalsAndBounds) {
    auto data = roundTrip({"upperArch"}, 3);
    ASSERT_TRUE(data->error.isEmpty()) << data->error.toStdString();
    ASSERT_EQ(data->objects.size(), 1u);
    EXPECT_EQ(data->objects[0].mesh->normals.size(), data->objects[0].mesh->vertices.size());
    EXPECT_TRUE(data->objects[0].mesh->bounding_sphere.valid);
    EXPECT_EQ(data->scheme, 3);
}

TEST_F(ProjectIoTest, BandsAreRebuiltFromTheirSelections) {
    struct Case {
        QString stored;
        QString selection;  // the stored record's name after reading
        QString band;       // the generated record
        QColor colour;
        bool refines;
    } cases[] = {
        {"band16", "selection16", "band16", Qt::blue, false},
        {"selection_16", "selection_16", "band16", Qt::cyan, false},
        {"selection_0_16", "selection_0_16", "band_0_16", Qt::blue, true},
        {"selection_2_16", "selection_2_16", "band_2_16", Qt::cyan, true},
        // The generated name keeps "selection": the generated record is not taken for a selection.
        {"a_selection_b", "a_selection_b", "band_selection_b", Qt::blue, true},
        {"x_y_selection", "x_y_selection", "band_y_selection", Qt::blue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        auto data = roundTrip({"upperArch", c.stored}, 1);
        const ObjectRecord* selection = find(*data, c.selection);
        ASSERT_TRUE(selection);
        EXPECT_EQ(selection->visible, c.stored == c.selection);
        const ObjectRecord* band = find(*data, c.band);
        ASSERT_TRUE(band);
        EXPECT_EQ(band->color, c.colour);
        EXPECT_TRUE(band->visible);
        // Smoothed and subdivided once.
        EXPECT_EQ(band->mesh->faces.size(), 4 * selection->mesh->faces.size());
        EXPECT_EQ(find(*data, "upper_refined") != nullptr, c.refines);
        // One band per selection, and nothing generated from a generated band.
        EXPECT_EQ(data->objects.size(), size_t(c.refines ? 4 : 3));
    }
}

TEST_F(ProjectIoTest, ArchesWithUndercutsGainARefinedCopy) {
    auto data = roundTrip({"upperArch", "upper_undercut", "lowerArch"}, 1, 0.5f);
    const ObjectRecord* refined = find(*data, "upper_refined");
    ASSERT_TRUE(refined);
    EXPECT_FALSE(refined->visible);
    EXPECT_EQ(refined->color, QColor(230, 230, 230));
    EXPECT_LE(refined->mesh->statistic(meshkernel::Mesh::STAT_MEAN, meshkernel::Mesh::STAT_EDGELEN), 0.195f);
    EXPECT_EQ(find(*data, "lower_refined"), nullptr);

    // An edge of infinite length ends the refinement at once instead of never.
    auto huge = roundTrip({"lowerArch", "lower_undercut"}, 1, std::numeric_limits<float>::infinity());
    const ObjectRecord* copy = find(*huge, "lower_refined");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->mesh->faces.size(), 4u);
}

// A legacy project of a few hundred bytes whose arch is a few huge triangles would need hundreds of
// millions of faces to reach the target edge; its arch is kept as read, with a warning, while an arch
// of many small triangles is refined as before.
TEST_F(ProjectIoTest, RefinementStaysWithinWhatAnArchCanNeed) {
    const struct {
        const char* name;
        int columns;  // of the strip, two triangles each
        float edge;
        size_t faces;  // of "upper_refined"
        bool warned;
    } cases[] = {
        {"four triangles with edges of a metre", 2, 1000.0f, 4, true},
        {"a thousand triangles with edges of 0.6 mm, two passes", 500, 0.6f, 16 * 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<meshkernel::Mesh> arch(strip(c.columns, c.edge));
        logcapture::startCapture();
        auto data = roundTripMeshes({{"upperArch", arch.get()},
                                     {"upper_undercut", arch.get()},
                                     {"lowerArch", arch.get()},
                                     {"lower_undercut", arch.get()}},
                                    1);
        if (c.warned) {
            EXPECT_LT(QFileInfo(path("p.3dw")).size(), 2048);
        }
        const ObjectRecord* refined = find(*data, "upper_refined");
        ASSERT_TRUE(refined);
        EXPECT_EQ(refined->mesh->faces.size(), c.faces);
        EXPECT_EQ(logcapture::loggedLineWith({"upper_refined", "kept as read"}), c.warned);
        // The user is told once, whichever arches were kept.
        EXPECT_EQ(data->notices.size(), c.warned ? 1 : 0);
        if (!c.warned) {
            EXPECT_LE(refined->mesh->statistic(meshkernel::Mesh::STAT_MEAN, meshkernel::Mesh::STAT_EDGELEN),
                      project::kRefinedEdgeLength);
        }
    }
}

// Each pass quadruples the faces and halves the edges; a scan needs four million faces at most, or one
// pass over a larger one.
TEST(ProjectRefinement, TheBudgetHoldsScansAndStopsHugeTriangles) {
    const struct {
        const char* name;
        size_t faces;
        float meanEdge;
        size_t refinedFaces;  // past kMaxRefinedFaces: kMaxRefinedFaces + 1
        bool refines;         // within the budget, or nothing to refine
    } cases[] = {
        {"scan, one pass", 300'000, 0.3f, 1'200'000, true},
        {"coarse scan, three passes", 50'000, 1.2f, 3'200'000, true},
        {"large scan, one pass", 1'500'000, 0.25f, 6'000'000, true},
        {"large scan, two passes", 1'500'000, 0.5f, project::kMaxRefinedFaces + 1, false},
        {"very large scan, one pass", 5'000'000, 0.3f, project::kMaxRefinedFaces + 1, false},
        {"fine already", 20'000'000, 0.1f, 20'000'000, true},
        {"two huge triangles", 2, 1000.0f, project::kMaxRefinedFaces + 1, false},
        {"edge not a number", 12, std::numeric_limits<float>::quiet_NaN(), 12, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project::refinedFaceCount(c.faces, c.meanEdge), c.refinedFaces);
        EXPECT_EQ(project::refinementWithinBudget(c.faces, c.meanEdge), c.refines);
    }
}

TEST_F(ProjectIoTest, DistalizerSchemeWithoutItsPartsIsLeftAsRead) {
    auto data = roundTrip({"upperArch", "jig_99"}, 54);
    ASSERT_EQ(data->objects.size(), 2u);
    EXPECT_EQ(data->objects[1].mesh->faces.size(), 4u);
    // Coordinates that are not numbers never reach the exact booleans.
    auto broken = roundTrip({"upperArch", "jig_13", "DDBands"}, 54, std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(broken->error.isEmpty());
    ASSERT_EQ(broken->objects.size(), 3u);
    EXPECT_EQ(broken->objects[1].mesh->faces.size(), 4u);
}

// The distalizer's bands get the seats of the molar tubes cut where the tube attachments "bracket_16" and
// "bracket_26" stand, as their frame markers say.
TEST_F(ProjectIoTest, DistalizerBandsGetTheMolarTubeSeatsCut) {
    using meshkernel::xform;
    struct Molar {
        QString tooth;
        xform pose;  // where the design moved the catalogue attachment
    };
    const Molar molars[2] = {
        {"16", xform::trans(-20, 3, 1) * meshkernel::rotation_from_to({0, 1, 0}, {0.3, 1, 0.2}, 1e-9)},
        {"26", xform::trans(22, -2, 4) * meshkernel::rotation_from_to({1, 0, 0}, {1, 0.4, -0.3}, 1e-9)},
    };
    const meshkernel::MeshGenerator shapes;
    std::vector<std::unique_ptr<meshkernel::Mesh>> owned;
    auto bands = std::make_unique<meshkernel::Mesh>();
    double tubeVolume = 0;
    std::vector<point> seatCentres;
    for (const Molar& m : molars) {
        const std::string tooth = m.tooth.toStdString();
        owned.emplace_back(ddAttachmentMesh(tooth, 0));
        ASSERT_TRUE(owned.back());
        meshkernel::apply_xform(owned.back().get(), m.pose, false, true);
        // The seat is centred on the attachment's frame origin; a band box of 8 mm around it holds it whole.
        const std::vector<point>& v = owned.back()->vertices;
        const point centre = v[v.size() - 4];
        seatCentres.push_back(centre);
        const float box[6] = {centre[0] - 4, centre[1] - 4, centre[2] - 4,
                              centre[0] + 4, centre[1] + 4, centre[2] + 4};
        appendMesh(bands.get(), shapes.box(box), true);
        std::unique_ptr<meshkernel::Mesh> tube(ddMolarTubeMesh(tooth));
        tubeVolume += meshchecks::signedVolume(*tube);
    }
    const double bandVolume = meshchecks::signedVolume(*bands);
    const std::vector<std::pair<QString, const meshkernel::Mesh*>> objects = {
        {"bracket_16", owned[0].get()}, {"bracket_26", owned[1].get()}, {"DDBands", bands.get()}};
    auto data = roundTripMeshes(objects, 54);
    ASSERT_TRUE(data->error.isEmpty()) << data->error.toStdString();
    const ObjectRecord* cut = find(*data, "DDBands");
    ASSERT_TRUE(cut);
    // Each seat lies inside its band, so the cut takes exactly the tubes' volume and leaves a cavity where
    // each seat's centre was solid before.
    EXPECT_NEAR(meshchecks::signedVolume(*cut->mesh), bandVolume - tubeVolume, 1e-4 * bandVolume);
    EXPECT_EQ(meshchecks::borderEdges(*cut->mesh), 0);
    meshkernel::TriangleBVH before(bands.get()), after(cut->mesh.get());
    for (const point& c : seatCentres) {
        EXPECT_LT(before.signedDistance(c), 0.0f);
        EXPECT_GT(after.signedDistance(c), 0.5f);
    }
}

class ProjectWriterTest : public ProjectIoTest {
protected:
    glWidget view;
    TestScene scene{&view};
    WorkerDataEM save;

    void fillSave() {
        save.objects = scene.getObjects3D(false);
        save.planes = scene.getPlanes3D();
        save.axes = scene.getAxes3D();
        save.curves = scene.getCurves3D();
        save.markers = scene.getMarkers3D();
    }
};

TEST_F(ProjectWriterTest, StoresOnlyWhatTheFileKeeps) {
    Object3D* arch = scene.addObject3D(octahedron(point(0, 0, 0), 1), "upperArch", false, false);
    arch->setColor(QColor(0, 0, 255));
    arch->inCollision = true;  // shown red for now; stored in its own colour
    arch->positioned = true;
    scene.addObject3D(octahedron(point(0, 0, 0), 1), "preview", false, false)->persistent = false;
    scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 1, Qt::red, 2, "plain");
    scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 1, Qt::red, 2, "helper")->persistent = false;
    scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 1, Qt::red, 2, "measure")->setMeasureAxis(true);
    Axis3D* hidden = scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 1, Qt::red, 2, "measure2");
    hidden->setMeasureAxis(true);
    hidden->persistent = false;
    scene.addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "kept", 6);
    scene.addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::green, "temporary", 6)->persistent = false;
    scene.addMarker3D(point(0, 0, 0), 1, Qt::blue, "pin", "", "", 1)->setPersistent(true);
    scene.addMarker3D(point(0, 0, 0), 1, Qt::blue, "pick", "", "", 1);
    fillSave();

    const ProjectWriteData w = project::writeDataOf(save);
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_EQ(w.objects[0].color, QColor(0, 0, 255));
    EXPECT_TRUE(w.objects[0].everPositioned && w.objects[0].positioned);
    ASSERT_EQ(w.axes.size(), 1u);
    EXPECT_EQ(w.axes[0].name, "plain");
    ASSERT_EQ(w.measureAxes.size(), 1u);
    EXPECT_EQ(w.measureAxes[0].name, "measure");
    ASSERT_EQ(w.curves.size(), 1u);
    EXPECT_EQ(w.curves[0].name, "kept");
    ASSERT_EQ(w.markers.size(), 1u);
    EXPECT_EQ(w.markers[0].name, "pin");
}

TEST_F(ProjectWriterTest, SavedFileOpensAgain) {
    scene.addObject3D(octahedron(point(0, 0, 0), 1), "upperArch", false, false);
    fillSave();
    note n;
    n.setTitle("Q");
    save.notes = {&n};
    save.scheme = 9;
    save.designerName = "Ann";
    save.fileName = path("saved.3dw");
    EXPECT_EQ(saveProjectFile(&save), &save);
    ASSERT_TRUE(save.saved);

    std::unique_ptr<WorkerDataIM> back(loadProjectFile(save.fileName, "saved"));
    ASSERT_TRUE(back->error.isEmpty()) << back->error.toStdString();
    ASSERT_EQ(back->objects.size(), 1u);
    EXPECT_EQ(back->objects[0].mesh->vertices.size(), 6u);
    ASSERT_EQ(back->notes.size(), 1);
    EXPECT_EQ(back->notes[0]->title(), "Q");
    EXPECT_EQ(back->scheme, 9);
    EXPECT_EQ(back->designerName, "Ann");
}

// A project stores a measurement as its line; a holder letting go of a shown measurement (an undo record
// dropping off the stack) must leave that line for the next save.
TEST_F(ProjectWriterTest, AShownMeasurementIsSavedAfterAnExtraHolderLetsGo) {
    scene.addObject3D(octahedron(point(0, 0, 0), 1), "upperArch", false, false);
    Measure3D* measure = scene.addMeasure3D(point(1, 2, 3), point(4, 6, 3), "gap", "", "mm");
    measure->setAxisFlag(true);
    measure->retain()->release();
    fillSave();
    save.fileName = path("measured.3dw");
    EXPECT_EQ(saveProjectFile(&save), &save);
    ASSERT_TRUE(save.saved);

    std::unique_ptr<WorkerDataIM> back(loadProjectFile(save.fileName, "measured"));
    ASSERT_TRUE(back->error.isEmpty()) << back->error.toStdString();
    EXPECT_TRUE(back->axes.empty());
    ASSERT_EQ(back->measureAxes.size(), 1u);
    const AxisRecord& line = back->measureAxes[0];
    EXPECT_EQ(line.name, "gap-axis");
    EXPECT_EQ(line.origin, point(1, 2, 3));
    EXPECT_FLOAT_EQ(line.length, 5.0f);
    EXPECT_TRUE(line.seeThrough);
    EXPECT_TRUE(line.axisFlag);
}

TEST_F(ProjectWriterTest, FailedSaveReportsItAndLeavesNoFile) {
    save.fileName = path("missing/folder/p.3dw");
    saveProjectFile(&save);
    EXPECT_FALSE(save.saved);
    EXPECT_FALSE(QFile::exists(save.fileName));
}

}  // namespace

// A FIFO named as a project would block the opening for good and a link to /dev/zero would be read until
// memory runs out: each is refused at once, saying why.
TEST_F(ProjectIoTest, OnlyARegularFileIsOpened) {
    specialfiles::SpecialFiles special(std::filesystem::path(dir.path().toStdString()), "x.3dw");
    for (const specialfiles::Special& s : special.paths) {
        SCOPED_TRACE(s.what);
        std::unique_ptr<WorkerDataIM> read;
        ASSERT_TRUE(
            special.returnsInTime([&] { read.reset(loadProjectFile(QString::fromStdString(s.path), "x")); }));
        EXPECT_EQ(read->error,
                  QStringLiteral("The project file \"%1\" cannot be opened: it is not a regular file.")
                      .arg(QString::fromStdString(s.path)));
        EXPECT_TRUE(read->objects.empty());
    }
}
