// The generated TAD support, the ends of the edited support kept on the TAD rings, and the distalizer
// lines, on the real main window with screws whose frames are set by hand.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <cmath>

#include "3DObjects/Handler3D.h"
#include "Commands/checkquietly.h"
#include "Commands/editors/scEditableCurve.h"
#include "supports_fixture.h"

namespace {

using meshkernel::point;

struct SceneAccess : CustomOpenGLScene {
    static constexpr auto handlers = &SceneAccess::handlers3D;
};

bool near(const point& a, const point& b, float tolerance = 1e-4f) {
    return meshkernel::dist(a, b) < tolerance;
}

class SupportTadsTest : public SupportsTest {
protected:
    void screw(int n, point origin, point axis = point(0, 1, 0)) {
        auto* mesh = octahedron(origin, 0.5f);
        mesh->frame_origin = origin;
        mesh->frame_axis_y = axis;
        scene()->addObject3D(mesh, QStringLiteral("screw_%1").arg(n), false, false);
    }
    // Support 1 as a definition of four points with its line, the inner points at y = -8 and -6.
    void supportOne() {
        auto* mesh = new meshkernel::Mesh;
        mesh->vertices = {{-6, -10, 0}, {-4, -8, 0}, {4, -6, 0}, {6, -10, 0}};
        scene()->addObject3D(mesh, "bar_def_1", false, true);
        scene()->addCurve3D(mesh->vertices, QColor(Qt::green), "bar_1", 0);
    }
    void generateLines() { QMetaObject::invokeMethod(command.get(), "generateDistalizerSupport"); }
    float ring() const { return wizard->tadRingRadius() + 0.05f * wizard->supportsDiameter(); }
};

// Scheme 2: a TAD scheme, neither distalizer nor four TAD arms.
TEST_F(SupportTadsTest, AnteriorSupportJoinsTheRingsOnTheSidesFacingEachOther) {
    struct Case {
        const char* name;
        point origin1, axis0;
        bool customRing;
        point P0, Q0;  // expected first two definition points; P1 and Q1 follow from the case
    };
    wizard->setScheme(2);
    wizard->loadLocalPrefs(true);
    const float R = ring();
    const Case cases[] = {
        {"facing screws", {5, 0, 0}, {0, 1, 0}, false, {-5 + R, 0, 0}, {-5 + R + (10 - 2 * R) / 3, 0, 0}},
        {"hand-made ring 2.4 on screw 0",
         {5, 0, 0},
         {0, 1, 0},
         true,
         {-5 + 2.3f, 0, 0},
         {-5 + 2.3f + (10 - 2.3f - R) / 3, 0, 0}},
        // Screw 0 points at screw 1: its end and inner point are its origin.
        {"axis along the bar", {5, 0, 0}, {1, 0, 0}, false, {-5, 0, 0}, {-5, 0, 0}},
        // Coincident origins take d = (1, 0, 0).
        {"coincident origins", {-5, 0, 0}, {0, 1, 0}, false, {-5 + R, 0, 0}, {-5 + R + 2 * R / 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screw(0, {-5, 0, 0}, c.axis0);
        screw(1, c.origin1);
        if (c.customRing) {
            auto* mesh = octahedron({-5, 0, 0}, 2.4f);
            mesh->vertex_values = {2.4f};
            scene()->addObject3D(mesh, "custom_ring_0", false, false);
        }
        start();
        ASSERT_TRUE(ui->frTadRingSupport->isEnabled());
        ui->cbRingSupport->setChecked(true);
        Curve3D* bar = scene()->getCurve3D("bar_0");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getColor(), QColor(Qt::gray));
        EXPECT_FALSE(bar->getPoints(false).empty());
        const std::vector<point> d = definition(0);
        ASSERT_EQ(d.size(), 4u);
        EXPECT_TRUE(near(d[0], c.P0)) << d[0][0] << " " << d[0][1] << " " << d[0][2];
        EXPECT_TRUE(near(d[1], c.Q0)) << d[1][0];
        EXPECT_FALSE(scene()->getObject3D("bar_def_0")->isVisible());
        EXPECT_GE(changed->count(), 1);
        EXPECT_TRUE(window->isModified());
        EXPECT_TRUE(boxes.seen.isEmpty());
        // Unchecked: support 0 goes, however it was made.
        ui->cbRingSupport->setChecked(false);
        EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr);
        EXPECT_TRUE(definition(0).empty());
        command->leaveCommand();
        for (const char* name : {"screw_0", "screw_1", "custom_ring_0"})
            scene()->removeObject3DNamed(name, false);
    }
}

// On reopening the page the box shows whether support 0 exists, whatever it showed when last left.
TEST_F(SupportTadsTest, TheAnteriorSupportBoxShowsSupportZeroOnReopen) {
    const struct {
        const char* name;
        int scheme;
        bool bar, boxBefore, checked;
    } cases[] = {
        {"an opened project with the support", 2, true, false, true},
        {"support 0 cleaned away", 2, false, true, false},
        {"no TAD scheme", 0, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wizard->setScheme(c.scheme);
        if (c.bar) scene()->addCurve3D({{-5, 0, 0}, {5, 0, 0}}, QColor(Qt::gray), "bar_0", 0);
        setCheckedQuietly(ui->cbRingSupport, c.boxBefore);
        start();
        EXPECT_EQ(ui->cbRingSupport->isChecked(), c.checked);
        EXPECT_EQ(scene()->getCurve3D("bar_0") != nullptr, c.bar) << "showing the state changes nothing";
        command->leaveCommand();
        scene()->removeCurve3D(scene()->getCurve3D("bar_0"), false);
    }
}

TEST_F(SupportTadsTest, WithoutBothScrewsNothingIsBuiltAndTheBoxIsUncheckedAgain) {
    wizard->setScheme(2);
    screw(0, {-5, 0, 0});
    start();
    pickSupport(0);
    const std::size_t picked = scene()->getCurve3D("bar_0")->getPoints(false).size();
    boxes.queue(QMessageBox::Ok);
    ui->cbRingSupport->setChecked(true);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The anterior support cannot be generated.");
    EXPECT_FALSE(ui->cbRingSupport->isChecked());
    // Checking removes the old support first, as the unchecking would.
    EXPECT_EQ(scene()->getCurve3D("bar_0"), nullptr);
    EXPECT_GT(picked, 0u);
    EXPECT_TRUE(definition(0).empty());
}

TEST_F(SupportTadsTest, DistalizerSchemesDrawThreePathsKeepTheMinusPathAndAddTheLines) {
    wizard->setScheme(16);
    wizard->loadLocalPrefs(true);
    screw(0, {-5, 0, 0});
    screw(1, {5, 0, 0});
    supportOne();
    start();
    ui->cbRingSupport->setChecked(true);
    const float R = ring(), k = 0.25f * wizard->supportsDiameter();
    const std::vector<point> d = definition(0);
    ASSERT_EQ(d.size(), 4u);
    // The minus path runs from screw 1 to screw 0, on the +z side of the central path.
    EXPECT_TRUE(near(d[0], point(5 - R, 0, k)));
    EXPECT_TRUE(near(d[3], point(-5 + R, 0, k)));
    const std::vector<point> line = scene()->getCurve3D("bar_0")->getPoints(false);
    ASSERT_GE(line.size(), 6u);
    EXPECT_NEAR(line.front()[2], -k, 1e-3f) << "the plus path first";
    EXPECT_NEAR(line.back()[2], k, 1e-3f) << "the minus path last";

    // The lines leave the middle of the drawn support and end at the inner points of support 1.
    Curve3D* left = scene()->getCurve3D("bar_2");
    Curve3D* right = scene()->getCurve3D("bar_3");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->getColor(), QColor(Qt::green));
    const std::vector<point> l = left->getPoints(false);
    const std::size_t n = line.size();
    const point A = line[std::size_t(double(n) * 0.5 - 2.0)];
    ASSERT_GE(l.size(), 3u);
    EXPECT_TRUE(near(l.back(), point(-4, -8, 0)));
    EXPECT_TRUE(near(right->getPoints(false).back(), point(4, -6, 0)));
    // Down at the source's x and z to the inner points' mean height -7, the first two samples dropped.
    EXPECT_TRUE(near(l.front(), point(A[0], A[1] - 0.4f, A[2]), 1e-3f));
    bool corner = false;
    for (const point& p : l)
        corner = corner || near(p, point(A[0], -7, A[2]), 1e-3f);
    EXPECT_TRUE(corner);
}

TEST_F(SupportTadsTest, TheDistalizerLinesNeedTheirSchemeSupportOneAndFiveSourcePoints) {
    struct Case {
        const char* name;
        int scheme;
        bool supportOne;
        std::vector<point> source;
        bool made;
    };
    const std::vector<point> five = {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Case cases[] = {
        {"five points", 16, true, five, true},
        {"four points", 16, true, {five.begin(), five.begin() + 4}, false},
        {"scheme 52", 52, true, five, false},
        {"no support 1", 16, false, five, false},
        {"K2720K3811 scheme", 39, true, five, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wizard->setScheme(c.scheme);
        scene()->addCurve3D(c.source, QColor(Qt::green), "bar_0", 0);
        if (c.supportOne) supportOne();
        // Earlier lines stay when nothing is generated.
        scene()->addCurve3D({{9, 9, 9}, {9, 9, 10}}, QColor(Qt::red), "bar_2", 0);
        start();
        generateLines();
        Curve3D* left = scene()->getCurve3D("bar_2");
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->getColor() == QColor(Qt::green), c.made);
        if (c.made) {
            // A = point int(5 * 0.5 - 2) = 0, B = point int(5 * 0.5 + 2) = 4.
            EXPECT_NEAR(left->getPoints(false).front()[0], -2.0f, 1e-4f);
            EXPECT_NEAR(scene()->getCurve3D("bar_3")->getPoints(false).front()[0], 2.0f, 1e-4f);
        }
        command->leaveCommand();
        command->cleanResults();
        scene()->removeCurve3D(scene()->getCurve3D("bar_2"), false);
    }
}

// While support 0 is edited its changes draw the lines again, to the inner points of "bar_def_1".
TEST_F(SupportTadsTest, EditingSupportZeroRedrawsTheLinesToTheDefinitionOfSupportOne) {
    wizard->setScheme(16);
    start();
    pickSupport(0, 2.0f);
    supportOne();
    answers = {true};
    ui->pbSupport0->click();
    scEditableCurve* editor = command->editor();
    ASSERT_NE(editor, nullptr);
    scene()->removeCurve3D(scene()->getCurve3D("bar_2"), false);
    editor->setPoint(0, point(-20, 3, 0));
    Curve3D* left = scene()->getCurve3D("bar_2");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(near(left->getPoints(false).back(), point(-4, -8, 0)));
    EXPECT_TRUE(near(scene()->getCurve3D("bar_3")->getPoints(false).back(), point(4, -6, 0)));
}

// Scheme 7: four TAD arms, no distalizer. The edited support 1 keeps its ends on the rings of screws 2
// and 3.
TEST_F(SupportTadsTest, TheEditedSupportsEndsReturnToTheRings) {
    wizard->setScheme(7);
    wizard->loadLocalPrefs(true);
    screw(2, {-10, 0, 0});
    screw(3, {10, 0, 0});
    auto* mesh = new meshkernel::Mesh;
    mesh->vertices = {{-8, 0, 0}, {-6, 0, 2}, {-2, 0, 4}, {2, 0, 4}, {6, 0, 2}, {8, 0, 0}};
    scene()->addObject3D(mesh, "bar_def_1", false, true);
    scene()->addCurve3D(mesh->vertices, QColor(Qt::green), "bar_1", 0);
    start();
    answers = {true};
    ui->pbSupport1->click();
    scEditableCurve* editor = command->editor();
    ASSERT_NE(editor, nullptr);
    int handlesAcross = 0;
    for (Handler3D* h : scene()->*SceneAccess::handlers)
        handlesAcross += h->name.contains("_TRNXZ") ? 1 : 0;
    EXPECT_EQ(handlesAcross, 2) << "the handles of points 1 and 4 move across the screw axes";

    const float radius = command->tadRingRadius(true) + 0.3f;
    // An end dragged off the ring comes back, on the side of its neighbour: (-6, 0, 2) from (-10, 0, 0).
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(editor, &scEditableCurve::curveChanged, [&changes] { ++changes; });
    editor->setPoint(0, point(-20, 5, -3));
    QObject::disconnect(counting);
    const point expected0 = point(-10, 0, 0) + meshkernel::normalized(point(4, 0, 2)) * radius;
    EXPECT_TRUE(near(editor->pointAt(0), expected0));
    const point expected5 = point(10, 0, 0) + meshkernel::normalized(point(-4, 0, 2)) * radius;
    EXPECT_TRUE(near(editor->pointAt(5), expected5));
    EXPECT_LE(changes, 4) << "the snap's own change finds the end in place";

    // Without screw 3 the far end stays where it is, with a message.
    scene()->removeObject3DNamed("screw_3", false);
    editor->setPoint(5, point(20, 0, 0));
    EXPECT_TRUE(near(editor->pointAt(5), point(20, 0, 0)));
    EXPECT_TRUE(near(editor->pointAt(0), expected0));
    EXPECT_TRUE(sceneMessage().contains("screw_3"));
}

}  // namespace
