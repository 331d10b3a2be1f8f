// The scene's lists of the elements that make GPU data when they are built (axes, labels, and the
// measures made of markers and an axis), on a real context.
#include <gtest/gtest.h>

#include <QImage>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "3DObjects/measure3d_standin.h"
#include "gl_test_support.h"
#include "gl_test_view.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

class SceneElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(160, 120);
        view.show();
        ASSERT_TRUE(waitUntilValid(&view));
        scene = std::make_unique<TestScene>(&view);
    }
    void TearDown() override { scene.reset(); }

    int labelItems() {
        int n = 0;
        for (QGraphicsItem* item : scene->items())
            n += dynamic_cast<QGraphicsLabel*>(item) != nullptr;
        return n;
    }

    glWidget view;
    std::unique_ptr<TestScene> scene;
};

TEST_F(SceneElementsTest, AxesMayShareANameAndTheFirstIsFound) {
    Axis3D* first = scene->addAxis3D(point(0, 0, 0), point(0, 0, 1), 4, QColor(255, 0, 0), 2, "axis");
    Axis3D* second = scene->addAxis3DFromPoints(point(0, 0, 0), point(1, 0, 0), QColor(0, 0, 255), 1, "axis");
    EXPECT_NE(first, second);
    EXPECT_EQ(scene->getAxes3D().size(), 2);
    EXPECT_EQ(scene->getAxis3D("axis"), first);
    EXPECT_EQ(scene->getAxes3DContaining("xi").size(), 2);
    EXPECT_EQ(scene->uniqueAxis3DName("axis"), "axis_0");
    EXPECT_EQ(first->getColor(), QColor(255, 0, 0));

    second->retain();
    scene->removeAxis3D(second, true);
    EXPECT_EQ(scene->getAxes3D().size(), 1);
    scene->insertAxis3D(second);
    EXPECT_EQ(scene->getAxes3D().back(), second);
    second->release();
}

TEST_F(SceneElementsTest, LabelsOfTextAndImage) {
    Label3D* text = scene->addLabel3D(point(0, 0, 0), "2.5 mm", "NoteLabel", Qt::black, Qt::white);
    QImage picture(8, 8, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    Label3D* image = scene->addImageLabel3D(point(1, 0, 0), picture, "NoteLabel_0");
    EXPECT_EQ(scene->getLabel3D("NoteLabel"), text);
    EXPECT_EQ(scene->getLabel3D("NoteLabel_0"), image);
    EXPECT_EQ(scene->uniqueLabel3DName("NoteLabel"), "NoteLabel_1");
    EXPECT_EQ(scene->getLabels3DContaining("Note").size(), 2);
    scene->removeLabel3D(text, true);
    EXPECT_EQ(scene->getLabel3D("NoteLabel"), nullptr);
}

TEST_F(SceneElementsTest, MeasureBringsThreeMarkersAndAnAxisAndTakesThemAway) {
    Measure3D* measure = scene->addMeasure3D(point(0, 0, 0), point(10, 0, 0), "width", "10", " mm");
    EXPECT_EQ(scene->measures3D.size(), 1u);
    ASSERT_EQ(scene->getMarkers3D().size(), 3);
    EXPECT_NE(scene->getMarker3D("width-from"), nullptr);
    EXPECT_NE(scene->getMarker3D("width-to"), nullptr);
    EXPECT_NE(scene->getMarker3D("width-label"), nullptr);
    EXPECT_NE(scene->getAxis3D("width-axis"), nullptr);
    EXPECT_EQ(labelItems(), 3);

    // Kept alive by an undo record, taken out, and put back with new label items.
    measure->retain();
    scene->removeMeasure3D(measure, true);
    EXPECT_TRUE(scene->measures3D.empty());
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
    EXPECT_EQ(labelItems(), 0);
    scene->insertMeasure3D(measure);
    EXPECT_EQ(scene->measures3D.size(), 1u);
    EXPECT_EQ(scene->getMarkers3D().size(), 3);
    EXPECT_EQ(scene->getAxes3D().size(), 1);
    EXPECT_EQ(labelItems(), 3);
    measure->release();

    scene->removeMeasure3D(measure, true);
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
}

TEST_F(SceneElementsTest, ClearAllTakesMeasuresWithTheirParts) {
    scene->addMeasure3D(point(0, 0, 0), point(0, 5, 0), "gap", "5", " mm");
    scene->addAxis3D(point(0, 0, 0), point(1, 0, 0), 1, QColor(), 1, "loose");
    scene->addLabel3D(point(0, 0, 0), "t", "label", Qt::black, Qt::white);
    scene->clearAll();
    EXPECT_TRUE(scene->measures3D.empty());
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
    EXPECT_TRUE(scene->labels3D.empty());
    EXPECT_EQ(labelItems(), 0);
}

}  // namespace
