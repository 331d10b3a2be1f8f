// The transfer bite command on the real main window, its questions and dialogs answered by script: the
// button rules, refused questions, a missing bite definition, the holes offset, the arch switch, and the
// build and export of the upper transfer bite of the synthetic arch.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "3DObjects/Object3D.h"
#include "Commands/bonding/cmdtransferbite.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/boxframescale.h"
#include "MeshKernel/filter.h"
#include "bite_blocks.h"
#include "forms/mainwindowform.h"
#include "synthetic_arch.h"
#include "transfer_bite_fixture.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

using bitetest::block;
using bitetest::box;

point extent(const Mesh& m, point& lo) {
    point hi(-1e9f, -1e9f, -1e9f);
    lo = point(1e9f, 1e9f, 1e9f);
    for (const point& p : m.vertices) {
        lo = lo.min(p);
        hi = hi.max(p);
    }
    return hi;
}

TEST(ScaleMeshInBoxFrame, StretchesTheLongestAxisAndWidensTheOthers) {
    const struct {
        const char* what;
        point half;
        float margin;
        point expected;
    } cases[] = {{"box 2,1,1 margin 0.1", point(2, 1, 1), 0.1f, point(3, 1.1f, 1.1f)},
                 {"margin 0", point(2, 1, 1), 0.0f, point(3, 1, 1)},
                 {"longest along z", point(1, 1.5f, 3), 0.2f, point(1.2f, 1.7f, 4.5f)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const point centre(5, -2, 1);
        std::unique_ptr<Mesh> in(box(centre, c.half, 2));
        const std::vector<point> before = in->vertices;
        std::unique_ptr<Mesh> out(meshkernel::scaleMeshInBoxFrame(*in, c.margin));
        EXPECT_EQ(in->vertices, before);
        ASSERT_EQ(out->vertices.size(), before.size());
        point lo;
        const point hi = extent(*out, lo);
        // The box axes may come back in any order and sense: compare the sorted half extents.
        std::vector<float> got = {(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2};
        std::vector<float> want = {c.expected[0], c.expected[1], c.expected[2]};
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 1e-3f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR((hi[i] + lo[i]) / 2, centre[i], 1e-3f);
    }
}

TEST(ScaleMeshInBoxFrame, AnEmptyMeshStaysEmpty) {
    const Mesh empty;
    std::unique_ptr<Mesh> out(meshkernel::scaleMeshInBoxFrame(empty, 0.1f));
    EXPECT_TRUE(out->vertices.empty());
}

// Two equal longest axes: the earlier one takes the stretch and the other one the margin.
TEST(ScaleMeshInBoxFrame, OfTwoEqualLongestAxesOnlyOneIsStretched) {
    std::unique_ptr<Mesh> in(box(point(1, 2, 3), point(2, 2, 1), 2));
    std::unique_ptr<Mesh> out(meshkernel::scaleMeshInBoxFrame(*in, 0.1f));
    point lo;
    const point hi = extent(*out, lo);
    std::vector<float> got = {(hi[0] - lo[0]) / 2, (hi[1] - lo[1]) / 2, (hi[2] - lo[2]) / 2};
    std::sort(got.begin(), got.end());
    EXPECT_NEAR(got[0], 1.1f, 1e-3f);
    EXPECT_NEAR(got[1], 2.1f, 1e-3f);
    EXPECT_NEAR(got[2], 3.0f, 1e-3f);
}

// The frame is the mesh's own: turned in space, the inflated shape turns alike, vertex by vertex.
TEST(ScaleMeshInBoxFrame, ATurnedMeshGivesTheTurnedResult) {
    const point centre(4, -1, 2);
    std::unique_ptr<Mesh> in(box(centre, point(2, 1, 0.6f), 2));
    const xform turn =
        xform::trans(centre[0], centre[1], centre[2]) *
        meshkernel::rotation_from_to(meshkernel::dpoint(1, 0, 0), meshkernel::dpoint(0.48, 0.6, 0.64), 1e-6) *
        xform::trans(-centre[0], -centre[1], -centre[2]);
    Mesh turned(*in);
    meshkernel::apply_xform(&turned, turn, true, true);
    std::unique_ptr<Mesh> plain(meshkernel::scaleMeshInBoxFrame(*in, 0.15f));
    std::unique_ptr<Mesh> inflated(meshkernel::scaleMeshInBoxFrame(turned, 0.15f));
    ASSERT_EQ(plain->vertices.size(), inflated->vertices.size());
    for (size_t i = 0; i < plain->vertices.size(); ++i)
        ASSERT_LT(meshkernel::dist(turn * plain->vertices[i], inflated->vertices[i]), 2e-3f) << i;
}

// A flat cut has nothing on one side of its centre along the thin axis: that axis keeps factor 1 instead of
// a division by zero, and the plate stays a finite plate.
TEST(ScaleMeshInBoxFrame, AFlatMeshStaysFlatAndFinite) {
    Mesh plate;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            plate.vertices.push_back(point(float(i), 0.5f * float(j), 2.0f));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const int v = 3 * i + j;
            plate.faces.push_back({v, v + 3, v + 1});
            plate.faces.push_back({v + 1, v + 3, v + 4});
        }
    std::unique_ptr<Mesh> out(meshkernel::scaleMeshInBoxFrame(plate, 0.1f));
    ASSERT_EQ(out->vertices.size(), plate.vertices.size());
    for (const point& p : out->vertices) {
        ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]));
        EXPECT_NEAR(p[2], 2.0f, 1e-4f);
    }
    point lo;
    const point hi = extent(*out, lo);
    EXPECT_NEAR(hi[0] - lo[0], 3.0f, 1e-3f) << "the longest axis stretched by 1.5";
    EXPECT_NEAR(hi[1] - lo[1], 1.2f, 1e-3f) << "the other one widened by the margin on each side";
}

class TransferBiteTest : public TransferBiteCommandTest {
protected:
    // A bite definition as the bracket placer stores it is not needed for the rules: any vertex list does.
    void addBiteDefinition(const char* arch) {
        auto* def = new Mesh;
        def->vertices = {point(0, 0, 0), point(1, 0, 0)};
        scene()->addObject3D(def, QString("bite_def_") + arch, false, true);
    }
    void run() {
        command->runCommand();
        settle();
    }
    bool finalizeOn() { return ui->pbPreviewTransferBite->isEnabled(); }
    bool exportOn() { return ui->pbExportTransferBite->isEnabled(); }

    FileDialogAnswerer dialogs;
};

TEST_F(TransferBiteTest, ButtonsFollowTheTransferBiteOfTheChosenArch) {
    add(box(point(0, 0, 0), point(1, 1, 1)), "bite_upper");
    add(box(point(0, 0, 0), point(1, 1, 1)), "bite_lower");
    add(box(point(0, 0, 0), point(1, 1, 1)), "transfer_bite_upper");
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTransferBite);
    EXPECT_FALSE(finalizeOn());
    EXPECT_TRUE(exportOn());
    EXPECT_FALSE(ui->pbSculptTransfeBite->isEnabled());
    EXPECT_FALSE(scene()->getObject3D("bite_upper")->isVisible());
    EXPECT_TRUE(scene()->getObject3D("transfer_bite_upper")->isVisible());
    EXPECT_NEAR(ui->dsbTransferBiteHolesOffset->value(), 0.03, 1e-6);

    ui->pbEditLowerTransferBite->click();
    settle();
    EXPECT_TRUE(finalizeOn());
    EXPECT_FALSE(exportOn());
    EXPECT_FALSE(ui->pbSculptTransfeBite->isEnabled());
    EXPECT_TRUE(scene()->getObject3D("bite_lower")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("transfer_bite_upper")->isVisible());
}

TEST_F(TransferBiteTest, WithoutABiteDefinitionEditAndOffsetChangeOnlyTellTheUser) {
    add(box(point(0, 0, 0), point(1, 1, 1)), "bite_upper");
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    boxes.queue(QMessageBox::Ok);
    ui->pbEditTransferBite->click();
    settle();
    EXPECT_EQ(boxes.seen.size(), 1);
    EXPECT_FALSE(ui->pbEditTransferBite->isChecked());
    EXPECT_FALSE(command->isEditing());

    boxes.queue(QMessageBox::Ok);
    ui->dsbTransferBiteHolesOffset->setValue(0.1);
    settle();
    EXPECT_EQ(boxes.seen.size(), 2);
    EXPECT_NEAR(ui->dsbTransferBiteHolesOffset->value(), 0.03, 1e-6);
    EXPECT_TRUE(scene()->getObject3D("bite_upper") != nullptr);
}

TEST_F(TransferBiteTest, RefusedQuestionsKeepTheTransferBite) {
    addBiteDefinition("upper");
    add(box(point(0, 0, 0), point(1, 1, 1)), "transfer_bite_upper");
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    const struct {
        const char* what;
        std::function<void()> act;
        int boxes;
    } cases[] = {{"edit", [&] { ui->pbEditTransferBite->click(); }, 1},
                 {"reset", [&] { ui->pbResetTransferBite->click(); }, 1},
                 {"offset", [&] { ui->dsbTransferBiteHolesOffset->setValue(0.1); }, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.seen.clear();
        boxes.queue(QMessageBox::Cancel);
        c.act();
        settle();
        EXPECT_EQ(boxes.seen.size(), c.boxes);
        EXPECT_NE(scene()->getObject3D("transfer_bite_upper"), nullptr);
        EXPECT_FALSE(ui->pbEditTransferBite->isChecked());
        EXPECT_FALSE(command->isEditing());
        EXPECT_NEAR(ui->dsbTransferBiteHolesOffset->value(), 0.03, 1e-6);
        EXPECT_FALSE(finalizeOn());
    }
}

TEST_F(TransferBiteTest, AcceptedResetAndOffsetChangeDropTheTransferBite) {
    addBiteDefinition("upper");
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    const struct {
        const char* what;
        bool withBite;
        std::function<void()> act;
        QStringList questions;
    } cases[] = {
        {"reset: the confirmation, then the plane (closed: the local plane)",
         true,
         [&] { ui->pbResetTransferBite->click(); },
         {"Reset transfer bite?", "Transfer bite reference plane"}},
        {"offset with a transfer bite",
         true,
         [&] { ui->dsbTransferBiteHolesOffset->setValue(0.1); },
         {"Change holes offset"}},
        {"offset without one: no question",
         false,
         [&] { ui->dsbTransferBiteHolesOffset->setValue(0.15); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.withBite) add(box(point(0, 0, 0), point(1, 1, 1)), "transfer_bite_upper");
        command->runCommand();
        settle();
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        c.act();
        settle();
        QStringList asked;
        for (const auto& seen : boxes.seen)
            asked << seen.text;
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr);
        EXPECT_TRUE(finalizeOn());
        EXPECT_FALSE(exportOn());
        EXPECT_FALSE(command->isEditing());
    }
    EXPECT_NEAR(ui->dsbTransferBiteHolesOffset->value(), 0.15, 1e-6);
}

// Switching arch while the curve is edited ends the editor and writes the curve back to the arch it
// belonged to; the other arch's definition is left alone.
TEST_F(TransferBiteTest, SwitchingArchWhileEditingWritesTheCurveBack) {
    // Four points along x with square sections: centres, tangents, four extents, radii.
    std::vector<point> straight;
    for (int i = 0; i < 4; ++i)
        straight.emplace_back(i * 5.0f, 0, 0);
    for (const point& row : {point(1, 0, 0), point(0, 1, 0), point(0, 0, 1), point(0, -1, 0), point(0, 0, -1),
                             point(0.2f, 0, 0)})
        for (int i = 0; i < 4; ++i)
            straight.push_back(row);
    for (const char* arch : {"upper", "lower"}) {
        auto* def = new Mesh;
        def->vertices = straight;
        scene()->addObject3D(def, QString("bite_def_") + arch, false, true);
    }
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    ui->pbEditTransferBite->click();
    settle();
    ASSERT_TRUE(command->isEditing());
    EXPECT_NE(scene()->getObject3D("bite_upper"), nullptr) << "the editor builds the bite body";
    scene()->getObject3D("bite_def_upper")->mesh->vertices.clear();

    ui->pbEditLowerTransferBite->click();
    settle();
    EXPECT_FALSE(command->isEditing());
    EXPECT_FALSE(ui->pbEditTransferBite->isChecked());
    const std::vector<point>& back = scene()->getObject3D("bite_def_upper")->mesh->vertices;
    ASSERT_EQ(back.size(), straight.size());
    for (size_t i = 0; i < back.size(); ++i)
        EXPECT_LT(meshkernel::dist(back[i], straight[i]), 1e-4f) << i;
    EXPECT_EQ(scene()->getObject3D("bite_def_lower")->mesh->vertices, straight);
}

// The done-when path: the synthetic upper arch under a bite block, openings at the used brackets 11 and
// 23 (13 has a cut but no marker, 33 belongs to the other arch), built through Finalize and exported.
TEST_F(TransferBiteTest, BuildsAndExportsTheUpperTransferBiteOfTheSyntheticArch) {
    const synthetic::ArchParams params;
    const std::vector<synthetic::Tooth> teeth = synthetic::teeth(params);
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, teeth, TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);
    const bitetest::ArchBlock over = bitetest::archBlock(*arch);
    const point centre = over.centre, half = over.half;
    add(new Mesh(*arch), "upper_undercut");
    // Turned a little so that no face lies on a grid plane of the polygoniser.
    add(block(centre, half, 1.5f, 1.0f), "bite_upper");
    for (const synthetic::Tooth& t : teeth) {
        const QString n = QString::fromStdString(t.number);
        if (n != "11" && n != "23" && n != "13") continue;
        add(box(point(t.origin[0], centre[1], t.origin[2]), point(1.0f, half[1] + 2, 0.8f)), "cut_" + n);
        if (n != "13") scene()->addMarker3D(point(), 0.5f, Qt::red, "bracketUsed_" + n, "", "", 1);
    }
    // The cut of 33, a lower tooth, goes through the block beside the teeth, where the bite is solid.
    const point lowerCut(centre[0] + half[0] - 1.5f, centre[1], centre[2] + half[2] - 1.5f);
    add(box(lowerCut, point(0.5f, half[1] + 2, 0.5f)), "cut_33");
    scene()->addMarker3D(point(), 0.5f, Qt::red, "bracketUsed_33", "", "", 1);
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    ASSERT_TRUE(finalizeOn());

    ui->pbPreviewTransferBite->click();
    EXPECT_TRUE(command->isBuilding());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0) << "the busy page";
    EXPECT_TRUE(window->isSceneReadBusy());
    EXPECT_FALSE(!window->isCommandRunning());
    EXPECT_FALSE(ui->wizardframe->isEnabled());
    ASSERT_TRUE(finished());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    Object3D* result = scene()->getObject3D("transfer_bite_upper");
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->mesh->faces.empty());
    EXPECT_TRUE(!window->isCommandRunning());
    EXPECT_TRUE(ui->wizardframe->isEnabled());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentWidget(), ui->pageTransferBite);
    EXPECT_FALSE(finalizeOn());
    EXPECT_TRUE(exportOn());

    // The openings: along the middle of the cuts of 11 and 23 the bite has no material from its bottom to
    // its top; along those of 13 (no bracket used) and 33 (the other arch) it has some.
    {
        const meshkernel::SDF_SurfClosedDist bite(result->mesh, nullptr, 0.0f);
        const auto solidAlong = [&](point at) {
            int solid = 0;
            for (float y = centre[1] - half[1]; y <= centre[1] + half[1]; y += 0.25f)
                solid += bite.distance(meshkernel::dpoint(at[0], y, at[2])) < 0;
            return solid;
        };
        for (const synthetic::Tooth& t : teeth) {
            const std::string& n = t.number;
            if (n != "11" && n != "23" && n != "13") continue;
            SCOPED_TRACE(n);
            if (n == "13")
                EXPECT_GT(solidAlong(t.origin), 0);
            else
                EXPECT_EQ(solidAlong(t.origin), 0);
        }
        EXPECT_GT(solidAlong(lowerCut), 0) << "33";
    }

    for (const char* suffix : {"stl", "ply"}) {
        SCOPED_TRACE(suffix);
        const QString path = file(QString("bite.") + suffix);
        dialogs.queue(path);
        ui->pbExportTransferBite->click();
        settle();
        Mesh back;
        ASSERT_TRUE(Mesh::read_file(path.toLocal8Bit().constData(), &back));
        EXPECT_EQ(back.faces.size(), result->mesh->faces.size());
    }
    ASSERT_FALSE(dialogs.proposed.isEmpty());
    EXPECT_FALSE(dialogs.proposed[0].contains('\\'));

    // A file that cannot be written is reported, not passed over.
    boxes.seen.clear();
    boxes.queue(QMessageBox::Ok);
    dialogs.queue(file("missing/bite.stl"));
    ui->pbExportTransferBite->click();
    settle();
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The transfer bite has not been exported.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("bite.stl"));
}

// A build that gives nothing (the model swallows the whole bite) says so and leaves no transfer bite.
TEST_F(TransferBiteTest, ABuildWithoutResultIsReported) {
    add(box(point(0, 0, 0), point(3, 3, 3)), "upper_undercut");
    add(block(point(0, 0, 0), point(1, 1, 1), 1.5f, 1.0f), "bite_upper");
    ui->pbEditUpperTransferBite->setChecked(true);
    run();
    boxes.queue(QMessageBox::Ok);
    ui->pbPreviewTransferBite->click();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The transfer bite has not been built.");
    EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr);
    EXPECT_TRUE(finalizeOn());
    EXPECT_FALSE(window->isCommandRunning());
    EXPECT_FALSE(window->isSceneReadBusy());
}

}  // namespace
