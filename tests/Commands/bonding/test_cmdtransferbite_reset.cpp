// The transfer bite command's reset on placed brackets: the answer to the reference-plane question
// decides the plane the bite definition is built on, the occlusal plane or the teeth's own.
#include <gtest/gtest.h>

#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "transfer_bite_fixture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

class TransferBiteResetTest : public TransferBiteCommandTest {
protected:
    // A box of half size h about centre, framed at the centre with the scene's axes.
    void box(const QString& name, point centre, float h) {
        Mesh* m = meshkernel::MeshGenerator().cube(4);
        for (point& v : m->vertices)
            v = centre + v * h;
        m->need_normals(true);
        m->setFrame(centre, centre, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        add(m, name);
    }
};

TEST_F(TransferBiteResetTest, TheReferencePlaneAnswerChoosesThePlaneOfTheBite) {
    // Teeth 13, 12, 11 on a plane tilted away from the occlusal one; a used bracket on 12 with its jig.
    const point origins[3] = {point(-10, -3, -3), point(0, 0, 0), point(10, 3, -3)};
    const char* teeth[3] = {"tooth_13", "tooth_12", "tooth_11"};
    for (int i = 0; i < 3; ++i)
        box(teeth[i], origins[i], 0.2f);
    box("bracket_12", point(0, -1, 0.5f), 0.5f);
    box("jig_12", point(0, -2.5f, 0.5f), 0.5f);
    scene()->addMarker3D(point(), 0.5f, Qt::red, "bracketUsed_12", "", "", 1);
    point local = meshkernel::normalized(meshkernel::cross(origins[1] - origins[0], origins[2] - origins[0]));
    if (local[1] > 0) local = -local;
    ASSERT_GT(local[0] * local[0], 0.01f) << "the teeth's plane differs from the occlusal one";

    ui->pbEditUpperTransferBite->setChecked(true);
    command->runCommand();
    settle();
    const struct {
        const char* answer;
        point normal;
    } cases[] = {{"Yes", point(0, -1, 0)}, {"No", local}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        boxes.queueChoice(c.answer);
        ui->pbResetTransferBite->click();
        settle();
        ASSERT_EQ(boxes.seen.size(), 2);
        EXPECT_EQ(boxes.seen[1].text, "Transfer bite reference plane");
        Object3D* definition = scene()->getObject3D("bite_def_upper");
        ASSERT_TRUE(definition && definition->mesh);
        // Seven rows of sections; the fourth holds the plane's normal.
        const std::vector<point>& rows = definition->mesh->vertices;
        ASSERT_EQ(rows.size() % 7, 0u);
        const point n = meshkernel::normalized(rows[3 * (rows.size() / 7)]);
        EXPECT_LT(meshkernel::dist(n, c.normal), 1e-3f);
        EXPECT_NE(scene()->getObject3D("bite_upper"), nullptr);
        EXPECT_TRUE(ui->pbPreviewTransferBite->isEnabled());
    }
}

}  // namespace
