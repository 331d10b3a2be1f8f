// The distalizer point editor on the real scene: the point follows the turned handle's ray onto the
// axis, within its two limits, and a ray that misses leaves it where it was.
#include <gtest/gtest.h>

#include <memory>

#include "3DObjects/Handler3D.h"
#include "Commands/editors/scDigitalDistalizerCurve.h"
#include "scene_view_fixture.h"
#include "signal_record.h"

namespace {

using meshkernel::point;

class DistalizerPointTest : public SceneViewFixture {
protected:
    // The axis is the x axis from the origin; the pivot lies 5 beside it at x = pivotX, so the lowest
    // position is pivotX + 5.3. The point starts at x = start.
    void open(float pivotX, float start) {
        pivot = point(pivotX, -5, 0);
        // The scene hands out a present handle again under its name, so a second editor made while the
        // first lives would get the first's handles, which the first then deletes on its way out.
        editor.reset();
        editor =
            std::make_unique<scDigitalDistalizerCurve>(point(start, 0, 0), point(0, 1, 0), point(0, 0, 1),
                                                       point(1, 0, 0), point(0, 0, 0), pivot, scene());
    }
    void TearDown() override {
        editor.reset();
        SceneViewFixture::TearDown();
    }
    // The handle turned to aim at a point, then the controller's step slot.
    void aimAt(const point& p) {
        Handler3D* h = editor->getDirectionHandler();
        h->setPosition(pivot + 7.5f * meshkernel::normalized(p - pivot));
        editor->updateHandler(1);
    }
    point pivot;
    std::unique_ptr<scDigitalDistalizerCurve> editor;
};

TEST_F(DistalizerPointTest, TheHandlesAndTheirNames) {
    open(-25.3f, -15);
    Handler3D* p = editor->getPointHandler();
    Handler3D* d = editor->getDirectionHandler();
    EXPECT_EQ(p->name, "DigitalDistalizerSC_TRNZ000");
    EXPECT_EQ(d->name, "DigitalDistalizerSC_ROTZX001");
    EXPECT_TRUE(p->isHidden());
    EXPECT_TRUE(d->isSeeThrough());
    EXPECT_EQ(d->getPivot(), pivot);
    EXPECT_NEAR(meshkernel::dist(d->getPosition(), pivot + 7.5f * meshkernel::normalized(point(10.3f, 5, 0))),
                0, 1e-4f);
    editor.reset();
    EXPECT_FALSE(scene()->hasHandlers());
}

// Where the ray lands, and where the point ends after the limits (-0.35 first, the pivot's second).
TEST_F(DistalizerPointTest, ThePointFollowsTheRayWithinItsLimits) {
    const struct {
        const char* what;
        float pivotX, aim, expected;
    } rows[] = {
        {"inside the limits", -25.3f, -10, -10},
        {"beyond the upper limit", -25.3f, -0.2f, -0.35f},
        {"below the pivot's limit", -25.3f, -30, -20},
        {"a pivot behind the origin: aMin 1 above -0.35", -4.3f, -2, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        open(row.pivotX, -5);
        SignalRecord<float> spy(editor.get(), &scDigitalDistalizerCurve::updateDigitalDistalizer);
        aimAt(point(row.aim, 0, 0));
        ASSERT_EQ(spy.count(), 1);
        EXPECT_NEAR(std::get<0>(spy.calls[std::size_t(0)]), row.expected, 1e-3f);
        EXPECT_NEAR(meshkernel::dist(editor->getPointHandler()->getPosition(), point(row.expected, 0, 0)), 0,
                    1e-3f);
        // The handle points at the point again.
        const point V = meshkernel::normalized(point(row.expected, 0, 0) - pivot);
        EXPECT_NEAR(meshkernel::dist(editor->getDirectionHandler()->getPosition(), pivot + 7.5f * V), 0,
                    1e-3f);
        EXPECT_NEAR(meshkernel::dist(editor->getDirectionHandler()->getAxisX(), V), 0, 1e-4f);
    }
}

// A ray away from the axis, or parallel to it, leaves the point; the old position is reported again.
TEST_F(DistalizerPointTest, AMissKeepsThePoint) {
    for (point aim : {point(-10, -20, 0), point(10, -5, 0), point(-10, -5, 3)}) {
        open(-25.3f, -12);
        SignalRecord<float> spy(editor.get(), &scDigitalDistalizerCurve::updateDigitalDistalizer);
        aimAt(aim);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_NEAR(std::get<0>(spy.calls[std::size_t(0)]), -12, 1e-4f);
        EXPECT_EQ(editor->getPointHandler()->getPosition(), point(-12, 0, 0));
        EXPECT_NEAR(meshkernel::dist(editor->getDirectionHandler()->getPosition(),
                                     pivot + 7.5f * meshkernel::normalized(point(-12, 0, 0) - pivot)),
                    0, 1e-4f);
    }
}

TEST_F(DistalizerPointTest, OtherIdsDoNothing) {
    open(-25.3f, -12);
    SignalRecord<float> spy(editor.get(), &scDigitalDistalizerCurve::updateDigitalDistalizer);
    const point before = editor->getDirectionHandler()->getPosition();
    for (int id : {2, -1})
        editor->updateHandler(id);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor->getDirectionHandler()->getPosition(), before);
}

}  // namespace
