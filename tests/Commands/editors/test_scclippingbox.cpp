// The clipping box on the real scene: fitted to its target, its faces moved by their handles, and the
// target cut on the screen at an enabled face.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/scClippingBox.h"
#include "gl_test_support.h"
#include "scene_view_fixture.h"
#include "signal_record.h"

namespace {

using meshkernel::point;

// A closed box from lo to hi, outward faces.
meshkernel::Mesh* boxMesh(const point& lo, const point& hi) {
    // The mesh goes back as a raw pointer; open() passes it straight to addObject3D and the test
    // keeps no copy of it.
    auto* m = new meshkernel::Mesh;
    // Bit 0 of i chooses x, bit 1 y and bit 2 z, so i = 5 (binary 101) is the corner (hi x, lo y,
    // hi z). The index table below relies on this numbering.
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(point(i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]));
    // Seen from outside, the corners of a quad run counter-clockwise. For {0, 2, 3, 1} the edges
    // 0-2 and 0-3 have a cross product along -z, which is outward for the bottom face.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        // Both triangles share the diagonal q[0]-q[2] and keep the quad's winding, so the normals
        // computed afterwards point outwards.
        m->faces.push_back({q[0], q[1], q[2]});
        m->faces.push_back({q[0], q[2], q[3]});
    }
    m->need_normals(true);
    return m;
}

class ClippingBoxTest : public SceneViewFixture {
protected:
    // Builds the editor without resetting it. The handles come only with resetClippingBox(), so a
    // test calls that itself before it asks for one.
    void open() {
        target = scene()->addObject3D(boxMesh(point(0, 0, 0), point(10, 20, 30)), "model", false, false);
        editor = std::make_unique<scClippingBox>("clip_box", target, scene());
    }
    void TearDown() override {
        // The editor's destructor takes its handles and edges out of the scene, so it has to run
        // before the base class tears down.
        editor.reset();
        SceneViewFixture::TearDown();
    }
    // A drag step of handle n by d along its axis.
    void drag(int n, const point& d) {
        // Moving the handle alone tells the editor nothing; updateHandler(n) makes it read the new
        // position. n is a handle number, not a face number.
        Handler3D* h = editor->getHandle(n);
        h->setPosition(h->getPosition() + d);
        editor->updateHandler(n);
    }
    Object3D* target = nullptr;
    std::unique_ptr<scClippingBox> editor;
};

TEST_F(ClippingBoxTest, TheResetFitsTheBoxToTheTarget) {
    open();
    EXPECT_FALSE(scene()->hasHandlers()) << "nothing before the first reset";
    // Plane 3 is switched on beforehand, so the zeros checked in clipActives show that the reset
    // switches planes off rather than finding them off.
    target->setClipPlaneActive(3, true);
    SignalRecord<int, bool> spy(editor.get(), &scClippingBox::planeEnabled);
    editor->resetClippingBox();
    EXPECT_EQ(editor->getCentre(), point(5, 10, 15));
    // Extents are distances from the centre, in the order +X, -X, +Y, -Y, +Z, -Z: the 10 x 20 x 30
    // target gives 5, 10 and 15, each twice.
    EXPECT_EQ(editor->getExtents(), (std::array<float, 6>{5, 5, 10, 10, 15, 15}));
    // Handles run in another order than the extents: first the three plus faces, then the three
    // minus faces. Handle 1 therefore stands on +Y, whose extent has index 2.
    const point places[6] = {{10, 10, 15}, {5, 20, 15}, {5, 10, 30}, {0, 10, 15}, {5, 0, 15}, {5, 10, 0}};
    const float limits[6] = {5, 10, 15, 5, 10, 15};
    // The underscore in "clip_box" turns into a hyphen, which leaves the underscore as the mark
    // between the editor's name and the handle's kind and number.
    const char* names[6] = {"clip-box_TRNX000", "clip-box_TRNY001", "clip-box_TRNZ002",
                            "clip-box_TRNX003", "clip-box_TRNY004", "clip-box_TRNZ005"};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        Handler3D* h = editor->getHandle(n);
        ASSERT_TRUE(h);
        EXPECT_EQ(h->name, names[n]);
        EXPECT_EQ(h->getPosition(), places[n]);
        EXPECT_EQ(h->getTravelLimit(), limits[n]);
        // The offset carries the side: +5 for the +X handle, -5 for the -X handle, while the limit
        // is 5 for both.
        EXPECT_EQ(h->getTravelOffset(), n < 3 ? limits[n] : -limits[n]);
        EXPECT_TRUE(h->isSeeThrough());
    }
    EXPECT_EQ(editor->faceOfHandle(1), scClippingBox::PlusY);
    EXPECT_EQ(editor->faceOfHandle(3), scClippingBox::MinusX);
    EXPECT_TRUE(target->clipping);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(target->clipActives[i], 0);
    // The reset reports each plane once, in index order and as off, including those that were off
    // already.
    ASSERT_EQ(spy.count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::get<0>(spy.calls[std::size_t(i)]), i);
        EXPECT_FALSE(std::get<1>(spy.calls[std::size_t(i)]));
    }
    // Twelve green edges outline the box: their end points are its corners, each corner met three times.
    std::map<std::array<float, 3>, int> corners;
    // Twelve edges have 24 end points, and a box corner belongs to three edges, hence 8 distinct
    // keys counted 3 times. Keys are compared as exact floats, so a corner computed with the
    // slightest rounding would show up as a ninth.
    for (Axis3D* a : editor->getEdges()) {
        ASSERT_TRUE(a);
        EXPECT_EQ(a->getColor(), QColor(Qt::green));
        for (const point& p : {a->getOrigin(), a->getOrigin() + a->getLength() * a->getDirection()})
            ++corners[{p[0], p[1], p[2]}];
    }
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& [p, count] : corners) {
        EXPECT_EQ(count, 3);
        EXPECT_TRUE((p[0] == 0 || p[0] == 10) && (p[1] == 0 || p[1] == 20) && (p[2] == 0 || p[2] == 30));
    }
}

TEST_F(ClippingBoxTest, FacesMoveThroughPointsAndOddIdsAreIgnored) {
    open();
    editor->resetClippingBox();
    // The pointers are copied before the moves. Equal pointers afterwards mean the edge objects
    // were kept; their coordinates are not compared.
    const std::vector<Axis3D*> edges(editor->getEdges().begin(), editor->getEdges().end());
    // Only the coordinate along the face's axis counts, measured from the unmoved centre (5, 10,
    // 15): 8 - 5 = 3 here, and 15 - 4 = 11 for the -Z face below.
    editor->setPlanePoint(scClippingBox::PlusX, point(8, 0, 0));
    EXPECT_EQ(editor->getExtents()[0], 3);
    editor->setPlanePoint(scClippingBox::MinusZ, point(0, 0, 4));
    EXPECT_EQ(editor->getExtents()[5], 11);
    EXPECT_EQ(std::vector<Axis3D*>(editor->getEdges().begin(), editor->getEdges().end()), edges)
        << "not redrawn";
    const auto extents = editor->getExtents();
    // Valid numbers are 0 to 5. The point (100, 100, 100) would change an extent if either id were
    // mapped to a face.
    for (int id : {7, -1}) {
        editor->setPlanePoint(scClippingBox::ClippingPlane(id), point(100, 100, 100));
        editor->updateHandler(id);
        editor->setPlaneEnabled(id, true);
    }
    EXPECT_EQ(editor->getExtents(), extents);
    // A second reset brings the box back to the target.
    editor->resetClippingBox();
    EXPECT_EQ(editor->getExtents(), (std::array<float, 6>{5, 5, 10, 10, 15, 15}));
}

// An enabled plane goes through its face, and follows the face when its handle moves it.
TEST_F(ClippingBoxTest, AnEnabledPlaneLiesOnItsFace) {
    open();
    editor->resetClippingBox();
    // Both probe points below lie on the same side of this plane at y = -50. They can only get
    // different answers if enabling the plane puts it on the face.
    target->setClipPlane(2, point(0, 1, 0), point(0, -50, 0));  // left over from elsewhere
    SignalRecord<int, bool> spy(editor.get(), &scClippingBox::planeEnabled);
    editor->setPlaneEnabled(2, true);
    EXPECT_EQ(spy.count(), 0) << "only a reset announces the planes";
    EXPECT_EQ(target->clipActives[2], 1);
    // The +Y face is at 10 + 10 = 20, and the probes stand one unit before and one unit beyond it.
    EXPECT_TRUE(target->isPointUnclipped(point(5, 19, 15)));
    EXPECT_FALSE(target->isPointUnclipped(point(5, 21, 15)));
    drag(1, point(0, -8, 0));  // handle 1 stands on +Y
    // 10 - 8 = 2 puts the face at y = 12, between the probes at 11 and 13. The plane has to move
    // with it without being enabled again.
    EXPECT_EQ(editor->getExtents()[2], 2);
    EXPECT_FALSE(target->isPointUnclipped(point(5, 13, 15)));
    EXPECT_TRUE(target->isPointUnclipped(point(5, 11, 15)));
    // A disabled face moves without cutting.
    drag(0, point(-4, 0, 0));
    // The +X face now stands at 5 + 1 = 6. The point at x = 9 is beyond it but still whole, since
    // that plane is off.
    EXPECT_EQ(editor->getExtents()[0], 1);
    EXPECT_TRUE(target->isPointUnclipped(point(9, 11, 15)));
    // y = 19 is beyond the face at 12, so it counts as unclipped again only because the plane is
    // off.
    editor->setPlaneEnabled(2, false);
    EXPECT_TRUE(target->isPointUnclipped(point(5, 19, 15)));
}

TEST_F(ClippingBoxTest, DestructionTakesHandlesAndEdges) {
    open();
    editor->resetClippingBox();
    // Counting the twelve edges first gives the empty result after the reset its meaning: they
    // were there and were removed.
    EXPECT_EQ(scene()->getAxes3DContaining("Cube").size(), 12);
    editor.reset();
    EXPECT_FALSE(scene()->hasHandlers());
    EXPECT_TRUE(scene()->getAxes3DContaining("Cube").isEmpty());
}

// Drawn: with the +X face moved to the middle and enabled, the target's far half is gone.
TEST_F(ClippingBoxTest, TheTargetIsDrawnCutAtAnEnabledFace) {
    open();
    editor->resetClippingBox();
    scene()->setViewDirection(point(1, 0, 0), point(0, 0, 1), point(0, 1, 0));
    scene()->fitViewToBox(point(-5, -5, -5), point(15, 25, 35), false);
    // Asks for a repaint, runs the event loop three times so the paint can take place, then reads
    // the pixels back.
    auto frame = [&] {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    };
    frame();
    const QImage whole = frame();
    // The pixels are worked out once and used for both images, which holds as long as the view
    // does not change in between.
    const QPoint inside = pixelOf(point(8, 0, 24)), kept = pixelOf(point(2, 0, 20)), background(5, 5);
    ASSERT_NE(whole.pixelColor(inside), whole.pixelColor(background)) << "the target is drawn there at first";
    // The face moves from x = 10 to x = 5, so the probe at x = 8 falls in the cut half and the one
    // at x = 2 in the kept half. Moving alone cuts nothing; the next line does.
    drag(0, point(-5, 0, 0));
    editor->setPlaneEnabled(scClippingBox::PlusX, true);
    const QImage cut = frame();
    EXPECT_EQ(cut.pixelColor(inside), cut.pixelColor(background)) << "cut away beyond x = 5";
    EXPECT_NE(cut.pixelColor(kept), cut.pixelColor(background)) << "kept before x = 5";
}

}  // namespace
