// The Wexa's road, walked in the shown window: the workflow page with the arches imported, the orientation
// from five double-clicked reference points, an unloading area painted over both first molars of each arch
// and previewed, an upper right bar double-clicked from the first molar to the first premolar, the
// internal models made by Next, closed, and the Wexa editor's limit curves double-clicked round each
// internal model, the side surface following them; the design saved, the program closed and started
// again and the project opened with every step's result. The Wexa model is not reached yet (see where
// the road ends).
#include <QPushButton>
#include <QToolButton>

#include "3DObjects/Curve3D.h"
#include "mesh_checks.h"
#include "road_window.h"

namespace roads {
namespace {

class WexaRoad : public RoadTest {
protected:
    // Vertices of an arch's imported model nearest to points of its standard frame (the teeth's and the
    // palate's), taken before the orientation moves the model and read after it.
    std::vector<std::size_t> archVertices(const RoadArch& a, const std::vector<point>& standard) {
        std::vector<std::size_t> found;
        const Mesh& m = *scene().getObject3D(&a == &upperArch ? "upperArch" : "lowerArch")->mesh;
        const meshkernel::KDtree tree(m.vertices);
        for (const point& p : standard)
            found.push_back(std::size_t(tree.nearest_index((a.arch.turn * p).data(), 100.0f)));
        return found;
    }
    std::vector<point> positions(const char* model, const std::vector<std::size_t>& vertices) {
        const Mesh& m = *scene().getObject3D(model)->mesh;
        std::vector<point> at;
        for (std::size_t v : vertices)
            at.push_back(m.vertices[v]);
        return at;
    }
    // A limit curve round an arch, in its standard frame: from the middle of the palate (in front of its
    // back row, which the second molars may lie behind) out to the left, along the crown tips of the
    // second molars and the canines round the front, and back onto the palate on the right. The curve
    // closes itself when its gap is shorter than its mean step, and a pick within some millimetres of the
    // curve drawn goes into it: the last point lies clear of it and nearer the first than the steps are
    // long.
    std::vector<point> limitCurve(const RoadArch& a) {
        const bool upper = &a == &upperArch;
        const int right = upper ? 10 : 40, left = upper ? 20 : 30;
        const auto tip = [&a](int number) {
            return turnedarch::crownTip(*turnedarch::tooth(a.arch.teeth, number));
        };
        const auto onPalate = [upper](float x, float z) {
            return point(x, synthetic::palateLevel(upper, x, z), z);
        };
        const float z =
            std::max(0.5f * (tip(right + 7)[2] + tip(left + 7)[2]), synthetic::kPalateBack + 2.0f);
        const float w = synthetic::palateHalfWidth(z);
        return {onPalate(-0.05f * w, z), onPalate(0.6f * w, z), tip(left + 7),         tip(left + 3),
                tip(right + 3),          tip(right + 7),        onPalate(-0.6f * w, z)};
    }
    // The curve's points shown (a standard view, turned before the pick starts: the picks hold the view's
    // menu), the define button, a double-click on the internal model at each point, the button again.
    void drawLimitCurve(QPushButton* define, const char* model, const std::vector<point>& points) {
        ASSERT_TRUE(viewShowing(model, points, 3.0f)) << "no standard view shows the curve's points";
        ASSERT_NO_FATAL_FAILURE(click(define));
        ASSERT_TRUE(define->isChecked());
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(model, points[i], 3.0f));
        }
        shot(QStringLiteral("wexa-curve-") + model);
        ASSERT_NO_FATAL_FAILURE(click(define));
        EXPECT_FALSE(define->isChecked());
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    }
};

TEST_F(WexaRoad, FromTheArchesToTheSideSurfaceSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbWeXA, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 23);
    const std::vector<std::size_t> molars = firstMolars();
    const std::vector<std::size_t> barEnds = toothVertices({16, 14});
    std::vector<point> lowerMolarCentres;
    for (int number : {36, 46})
        lowerMolarCentres.push_back(turnedarch::tooth(lowerArch.arch.teeth, number)->origin);
    const std::vector<std::size_t> lowerMolars = archVertices(lowerArch, lowerMolarCentres);
    const std::vector<std::size_t> upperCurve = archVertices(upperArch, limitCurve(upperArch));
    const std::vector<std::size_t> lowerCurve = archVertices(lowerArch, limitCurve(lowerArch));
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    for (const char* name : {"upper_refined", "lower_refined"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;

    // The unloading areas over both first molars, on the refined models, previewed as their shells.
    ASSERT_EQ(currentPage(), ui().pageUnloadingArea);
    ASSERT_NO_FATAL_FAILURE(
        paintOn("upper_refined", positions("upperArch", molars), ui().hsLocalSelectionRadius_UBands, 3.0f));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_UBands));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("udisc"), nullptr);
    ASSERT_NO_FATAL_FAILURE(click(ui().pbLowerActiveBands));
    ASSERT_NO_FATAL_FAILURE(paintOn("lower_refined", positions("lowerArch", lowerMolars),
                                    ui().hsLocalSelectionRadius_UBands, 3.0f, false));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_UBands));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("ldisc"), nullptr);
    shot("wexa-0-areas");

    // The bars: an upper right bar from the first molar to the first premolar.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageUnloadingBars));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbUBarRight));
    for (const point& p : positions("upperArch", barEnds))
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel("upperArch", p, 4.0f));
    EXPECT_NE(scene().getObject3D("bar_def_0"), nullptr);
    shot("wexa-1-bar");

    // Next makes the internal models, closed solids, and opens them for their local changes.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"upper_internal", "lower_internal"}) {
        const Object3D* internal = scene().getObject3D(name);
        ASSERT_NE(internal, nullptr) << name;
        meshchecks::expectClosedOutward(*internal->mesh, name);
    }
    ASSERT_EQ(currentPage(), ui().pageLocalChanges);
    shot("wexa-2-internal");

    // The Wexa editor: each limit curve double-clicked round its internal model; the side surface follows.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageWexaEditor2));
    ASSERT_NO_FATAL_FAILURE(
        drawLimitCurve(ui().pbDefineUpperBound, "upper_internal", positions("upperArch", upperCurve)));
    ASSERT_NO_FATAL_FAILURE(
        drawLimitCurve(ui().pbDefineLowerBound, "lower_internal", positions("lowerArch", lowerCurve)));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NE(scene().getObject3D("wexa_side"), nullptr)
        << "no side surface from the two limit curves: " << scene().shownMessage().toStdString();
    // The road ends here: the side surface made of these curves has no faces yet, and the Wexa model
    // is refused for it ("There is no side surface to make the model of.").
    shot("wexa-3-side");

    // Saved, closed, started again and opened: every step's result is back.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("wexa.3dw"));
    EXPECT_EQ(wizard().scheme(), 23);
    for (const char* name : {"udisc", "ldisc", "bar_def_0", "upper_internal", "lower_internal",
                             "wexa_side_cu_def", "wexa_side_cl_def", "wexa_side"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
}

}  // namespace
}  // namespace roads
