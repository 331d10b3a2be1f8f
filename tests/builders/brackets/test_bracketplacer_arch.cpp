// The size class of an arch, the automatic placement and the height adjustment, on the synthetic
// arches and on box teeth.
#include <gtest/gtest.h>

#include <QThreadPool>
#include <map>
#include <memory>

#include "3DView/overlays/treeviewframe.h"
#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/rt/rtCore.h"

#include "bracket_test_fixtures.h"
#include "builders/workers/workpool.h"

namespace {

using namespace brackettest;

// Tests on the synthetic arches use this suite. The one below works on plain boxes, where a crown
// height can be set exactly.
class BracketPlacementTest : public ArchFixture {};
class BracketVoteTest : public BoxFixture {};

// Class C is row 2 of the chart. Each placed bracket is measured against the arch surface and the
// chart, then its seat is computed a second time through the placer's single steps to look at the
// base, which placeBrackets does not hand out.
TEST_F(BracketPlacementTest, ClassCSeatsCaninesAndPremolarsAtTheirChartHeights) {
    // The molars carry both markers, yet the expected list below stops at position 5: being marked
    // does not make a molar a candidate.
    for (const char* n : {"16", "17", "26"}) {
        marker(QString("toothUsed_") + n);
        marker(QString("bracketUsed_") + n);
    }
    const BracketPlacer placer(scene(), true, 0);
    Placed placed;
    ASSERT_TRUE(placer.placeBrackets(true, 2, placed.teeth, placed.brackets, placed.jigs, placed.cuts,
                                     placed.collisions, &placed.skipped));
    // A copy is sorted because the order of placed.teeth is the index into the brackets, jigs,
    // cuts and collisions.
    QStringList sorted = placed.teeth;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"11", "12", "13", "14", "15", "21", "22", "23", "24", "25"}));
    EXPECT_TRUE(placed.skipped.isEmpty()) << placed.skipped.join(",").toStdString();
    // The loop below indexes these lists with the position in placed.teeth, so a wrong length must
    // end the test here.
    ASSERT_EQ(placed.brackets.size(), 10u);
    ASSERT_EQ(placed.jigs.size(), 10u);
    ASSERT_EQ(placed.cuts.size(), 10u);
    ASSERT_EQ(placed.collisions.size(), 10u);

    Object3D* arch = scene()->getObject3D("upperArch");
    // Signed distances have a meaning only on a closed surface, where inside and outside are
    // defined.
    ASSERT_TRUE(arch->mesh->is_closed()) << "the synthetic arch is one closed surface";
    // The distance tree and the ray caster are built once for the arch and serve every tooth in
    // the loop.
    const meshkernel::TriangleBVH archDistance(arch->mesh);
    meshkernel::rtCore rays(arch->mesh);
    for (int i = 0; i < placed.teeth.size(); ++i) {
        const QString N = placed.teeth[i];
        const synthetic::Tooth& t = tooth(N.toStdString(), upper);
        const point p = placed.brackets[i]->getFrameOrigin();
        // The dot product gives the level of the bracket's origin along the tooth's Z axis, so the
        // difference is how far it sits below the crown top. For "13" in class C that is 5.0.
        const float below = crownTopLevel(t) - meshkernel::dot(p, t.Z);
        // The chart column is the position less one: "13" reads column 2, "15" column 4.
        EXPECT_NEAR(below, placer.chartHeight(true, 2, t.number[1] - '1'), 1e-3f) << N.toStdString();
        if (N == "13") {
            EXPECT_NEAR(below, 5.0f, 1e-3f);
        }
        if (N == "15") {
            EXPECT_NEAR(below, 4.0f, 1e-3f);
        }
        EXPECT_NEAR(archDistance.signedDistance(p), 0.0f, 1e-3f) << "the stored origin is the surface point";
        // Jig and cut carry exactly the origin of their bracket, compared without tolerance.
        for (const Mesh* part : {placed.jigs[i], placed.cuts[i]})
            EXPECT_EQ(part->getFrameOrigin(), p);

        // The base of the same seat touches the crown: nothing inside, the nearest vertex on it.
        point fp, fu, fv;
        // This repeats the seat in two steps: the margin line and the chart height give the frame
        // (fp, fu, fv), and fitBaseToTooth turns it into the transform for the base.
        ASSERT_TRUE(placer.toothFrameFromMarginLine(N, scene()->getObject3D("tooth_" + N), &rays,
                                                    placer.chartHeight(true, 2, t.number[1] - '1'), fp, fu,
                                                    fv));
        bool seated = false;
        const xform X = placer.fitBaseToTooth(N, &rays, fp, fu, fv, false, seated);
        ASSERT_TRUE(seated);
        // The caller owns the mesh that partModel returns. Part 1 is the base, still in its model
        // position until X is applied.
        std::unique_ptr<Mesh> base(placer.partModel(1, N, 0, false));
        meshkernel::apply_xform(base.get(), X, true, true);
        // Two minima are kept: deepest is signed, so a vertex inside the crown makes it negative,
        // while nearest ignores the sign. The large start values make any real distance replace
        // them.
        float nearest = 1e9f, deepest = 1e9f;
        for (const point& b : base->vertices) {
            const float d = archDistance.signedDistance(b);
            deepest = std::min(deepest, d);
            nearest = std::min(nearest, std::fabs(d));
        }
        // Together the two limits describe contact: no vertex lies more than 0.001 inside, and at
        // least one comes within 0.01 of the surface.
        EXPECT_GE(deepest, -1e-3f) << N.toStdString();
        EXPECT_LE(nearest, 0.01f) << N.toStdString();

        // The collision flag says whether any crown vertex has a negative signed distance to the jig.
        const meshkernel::TriangleBVH jigDistance(placed.jigs[i]);
        // The comparison is strict, so a crown vertex exactly on the jig's surface does not count
        // as a collision.
        bool inside = false;
        for (const point& x : t.crown->vertices)
            inside = inside || jigDistance.signedDistance(x) < 0;
        EXPECT_EQ(placed.collisions[i], inside) << N.toStdString();
    }
}

// The teeth are placed in parallel: one pool thread or many give the same parts in the same order. The
// arch keeps its ray caster between placements, and a move of the arch reaches it.
TEST_F(BracketPlacementTest, PlacementIsTheSameOnAnyThreadCountAndFollowsAMovedArch) {
    const BracketPlacer placer(scene(), true, 0);
    // A failed ASSERT leaves just this lambda, not the test; the size check on many below then
    // stops a run that placed nothing.
    auto place = [&](Placed& placed) {
        ASSERT_TRUE(placer.placeBrackets(true, 2, placed.teeth, placed.brackets, placed.jigs, placed.cuts,
                                         placed.collisions, &placed.skipped));
    };
    // Vertices are compared exactly, since the thread count must not change even the last bit.
    // Equal teeth lists come first, so that index i means the same tooth in both results.
    auto same = [](const Placed& a, const Placed& b) {
        if (a.teeth != b.teeth || a.collisions != b.collisions || a.skipped != b.skipped) return false;
        for (std::size_t i = 0; i < a.brackets.size(); ++i)
            if (a.brackets[i]->vertices != b.brackets[i]->vertices ||
                a.jigs[i]->vertices != b.jigs[i]->vertices || a.cuts[i]->vertices != b.cuts[i]->vertices)
                return false;
        return true;
    };
    QThreadPool* pool = workPool();
    // The pool is shared with other code, so its thread count is remembered here and restored
    // right after the single-threaded run.
    const int threads = pool->maxThreadCount();
    Placed many, one, moved, back;
    place(many);
    pool->setMaxThreadCount(1);
    place(one);
    pool->setMaxThreadCount(threads);
    // Without this check two empty results would count as the same.
    ASSERT_EQ(many.teeth.size(), 10);
    EXPECT_TRUE(same(many, one));

    Object3D* arch = scene()->getObject3D("upperArch");
    // The shift of 0.3 follows the X axis of tooth 11. The transform is called on the arch object
    // alone, so a changed result shows that the placement reads the arch's current surface.
    const meshkernel::point out = 0.3f * scene()->getObject3D("tooth_11")->mesh->getFrameAxisX();
    arch->transformMesh(meshkernel::xform::trans(out[0], out[1], out[2]), false, true);
    place(moved);
    EXPECT_FALSE(same(many, moved)) << "the brackets sit on the moved arch";
    // Moving out and back in float arithmetic need not restore every coordinate bit for bit, so
    // the last comparison allows 0.001 where same() would ask for equality.
    arch->transformMesh(meshkernel::xform::trans(-out[0], -out[1], -out[2]), false, true);
    place(back);
    // The loops below pair the two results by index, which needs the same teeth in the same order.
    ASSERT_EQ(back.teeth, many.teeth);
    for (std::size_t i = 0; i < many.brackets.size(); ++i)
        for (std::size_t v = 0; v < many.brackets[i]->vertices.size(); ++v)
            EXPECT_LT(meshkernel::dist(many.brackets[i]->vertices[v], back.brackets[i]->vertices[v]), 1e-3f)
                << many.teeth[int(i)].toStdString();
}

// The jig of "13" is shifted along its own Y axis, which points away from the crown: 3 against it
// pushes the jig into the tooth, 40 along it takes the jig clear.
TEST_F(BracketPlacementTest, AJigPushedIntoTheCrownCollides) {
    const BracketPlacer placer(scene(), true, 0);
    Placed placed;
    ASSERT_TRUE(placer.placeBrackets(true, 2, placed.teeth, placed.brackets, placed.jigs, placed.cuts,
                                     placed.collisions));
    const int i = int(placed.teeth.indexOf("13"));
    // indexOf gives -1 for a tooth that was not placed, which would index the lists out of range.
    ASSERT_GE(i, 0);
    const synthetic::Tooth& t = tooth("13", upper);
    const point v = placed.jigs[i]->getFrameAxisY();
    // Each call shifts a fresh copy, so the two shifts do not add up and the placed jig keeps its
    // position. The unique_ptr frees the copy at the end of the check.
    auto moved = [&](float along) {
        auto* jig = new Mesh(*placed.jigs[i]);
        meshkernel::apply_xform(jig, xform::trans(v[0] * along, v[1] * along, v[2] * along), true, true);
        return std::unique_ptr<Mesh>(jig);
    };
    EXPECT_TRUE(BracketPlacer::jigCollides(moved(-3.0f).get(), t.crown.get()));
    EXPECT_FALSE(BracketPlacer::jigCollides(moved(40.0f).get(), t.crown.get())) << "far outside";
}

// There are two kinds of refusal. A size class of -1 or a missing arch makes the call return false
// with empty lists; a single tooth that cannot be seated is named in skipped while the call still
// returns true.
TEST_F(BracketPlacementTest, PlacementRefusals) {
    const BracketPlacer placer(scene(), true, 0);
    Placed placed;
    EXPECT_FALSE(placer.placeBrackets(true, -1, placed.teeth, placed.brackets, placed.jigs, placed.cuts,
                                      placed.collisions));
    EXPECT_FALSE(placer.placeBrackets(false, 2, placed.teeth, placed.brackets, placed.jigs, placed.cuts,
                                      placed.collisions))
        << "no lower arch";
    EXPECT_TRUE(placed.teeth.isEmpty());

    // The frame of "14" fails without its crown surface in reach: it is named and the lists stay paired.
    // Neither a position-8 tooth nor an object that only contains "tooth" is a candidate.
    scene()->addObject3D(new Mesh(*tooth("17", upper).crown), "tooth_18", false, false);
    scene()->addObject3D(new Mesh(*tooth("11", upper).crown), "temp_tooth", false, false);
    Object3D* t14 = scene()->getObject3D("tooth_14");
    // Just the frame origin moves, 200 along the tooth's Y axis; the vertices stay. The frame
    // search then starts far from the crown, as the case needs.
    t14->mesh->frame_origin += 200.0f * t14->mesh->getFrameAxisY();
    Placed skipped;
    ASSERT_TRUE(placer.placeBrackets(true, 2, skipped.teeth, skipped.brackets, skipped.jigs, skipped.cuts,
                                     skipped.collisions, &skipped.skipped));
    // Of the ten candidates nine are placed and one is named, and the lists all shrink together,
    // so an index still means one tooth.
    EXPECT_EQ(skipped.teeth.size(), 9);
    EXPECT_EQ(skipped.brackets.size(), 9u);
    EXPECT_EQ(skipped.collisions.size(), 9u);
    EXPECT_EQ(skipped.skipped, QStringList({"14"})) << "18 is no position 1 to 5, temp_tooth no tooth";

    // The distalizer's parts exist for upper teeth only: every lower tooth is named, none placed.
    loadSyntheticArch(scene(), {false, kArchResolution, 2});
    const BracketPlacer distalizer(scene(), 2, 0, 0.0f);
    Placed lower;
    // The call succeeds although it places nothing: having no model for a tooth is reported per
    // tooth, not as a failure of the whole placement.
    ASSERT_TRUE(distalizer.placeBrackets(false, 2, lower.teeth, lower.brackets, lower.jigs, lower.cuts,
                                         lower.collisions, &lower.skipped));
    EXPECT_TRUE(lower.teeth.isEmpty());
    EXPECT_TRUE(lower.brackets.empty() && lower.jigs.empty() && lower.cuts.empty() &&
                lower.collisions.empty());
    // Five positions on two sides make ten.
    EXPECT_EQ(lower.skipped.size(), 10);
}

// Both arches get brackets and the upper one is adjusted twice, from tooth "11". Colour tags and
// object pointers then tell the brackets that were replaced from those that had to stay: the
// edited tooth, the molars and the other arch.
TEST_F(BracketPlacementTest, HeightAdjustmentMovesTheOtherBracketsOfTheArch) {
    loadSyntheticArch(scene(), {false, kArchResolution, 2});
    const BracketPlacer placer(scene(), true, 0);
    placeIntoScene(placer, true, 2);
    placeIntoScene(placer, false, 2);
    // The 40 set here comes back as an alpha of 0.4 on the jigs checked after the adjustment.
    scene()->getTreeViewFrame()->setGroupOpacity(8, 40, false);
    // Objects that must stay are tagged green: a replaced one would come back in the plaster colour.
    const QColor kept(Qt::green);
    for (Object3D* o : scene()->getObjects3DContaining("bracket_"))
        o->setColor(kept);
    Object3D* b12 = scene()->getObject3D("bracket_12");
    // Alpha and visibility get unusual values so that the replacement of this bracket can be seen
    // to take them over.
    b12->setAlpha(0.6f);
    b12->setVisible(false);
    scene()->removeObject3D(scene()->getObject3D("bracket_14"), false);  // a missing bracket is skipped
    Object3D* jig14 = scene()->getObject3D("jig_14");
    // With its bracket gone, this jig has nothing to follow. The tag and the pointer show later
    // that it was neither moved nor rebuilt.
    jig14->setColor(kept);
    // Molar parts of other origin are never touched.
    Object3D* molarBracket =
        scene()->addObject3D(new Mesh(*tooth("16", upper).crown), "bracket_16", false, false);
    Object3D* molarJig = scene()->addObject3D(new Mesh(*tooth("16", upper).crown), "jig_16", false, false);
    molarBracket->setColor(kept);
    molarJig->setColor(kept);

    // The origins are copied because a replaced bracket's mesh may no longer exist when they are
    // needed. The pointers in before serve for comparing identity and are not followed.
    std::map<QString, Object3D*> before;
    std::map<QString, point> origin;
    for (Object3D* o : scene()->getObjects3DContaining("bracket_")) {
        before[o->name] = o;
        origin[o->name] = o->mesh->getFrameOrigin();
    }
    Object3D* edited = scene()->getObject3D("bracket_11");

    // Delta 0 re-seats every bracket where it is.
    ASSERT_TRUE(placer.changeBracketHeight(true, 0.0f, "11"));
    // The object is looked up again by name: b12 points to the bracket that the call has replaced.
    Object3D* again = scene()->getObject3D("bracket_12");
    EXPECT_NE(again->getColor(), kept) << "replaced, in the plaster look";
    EXPECT_FALSE(again->isVisible());
    EXPECT_FLOAT_EQ(again->getAlpha(), 0.6f);
    EXPECT_NEAR(meshkernel::dist(again->mesh->getFrameOrigin(), origin["bracket_12"]), 0.0f, 1e-5f);

    // The step before left the brackets where they were, so the original origins are still the
    // base for this one. A positive delta moves toward the crown top: a bracket 5.0 below it ends
    // 4.5 below.
    ASSERT_TRUE(placer.changeBracketHeight(true, 0.5f, "11"));
    // "11" is absent as the edited tooth and "14" because its bracket was removed.
    for (const char* n : {"12", "13", "15", "21", "22", "23", "24", "25"}) {
        Object3D* b = scene()->getObject3D(QString("bracket_") + n);
        ASSERT_TRUE(b) << n;
        // The shift runs along each tooth's own Z axis, not along one direction for the whole
        // arch.
        const point expected = origin[QString("bracket_") + n] + 0.5f * tooth(n, upper).Z;
        EXPECT_NEAR(meshkernel::dist(b->mesh->getFrameOrigin(), expected), 0.0f, 1e-4f) << n;
        Object3D* jig = scene()->getObject3D(QString("jig_") + n);
        EXPECT_FLOAT_EQ(jig->getAlpha(), 0.4f) << n;
        // The collision is computed afresh from the moved jig, so the colour must match the new
        // position: red when it cuts into the crown, blue otherwise.
        const bool collides = BracketPlacer::jigCollides(jig->mesh, tooth(n, upper).crown.get());
        EXPECT_EQ(jig->getColor(), collides ? QColor(Qt::red) : QColor(Qt::blue)) << n;
        EXPECT_TRUE(scene()->getObject3D(QString("cut_") + n)) << n;
    }
    // The same pointer as before means the object was not rebuilt, which equal coordinates alone
    // would not show.
    EXPECT_EQ(scene()->getObject3D("bracket_11"), edited) << "the edited tooth stays";
    EXPECT_EQ(edited->getColor(), kept);
    EXPECT_EQ(scene()->getObject3D("bracket_11")->mesh->getFrameOrigin(), origin["bracket_11"]);
    EXPECT_EQ(scene()->getObject3D("bracket_14"), nullptr);
    EXPECT_EQ(scene()->getObject3D("jig_14"), jig14) << "its old jig stays";
    EXPECT_EQ(jig14->getColor(), kept);
    EXPECT_EQ(scene()->getObject3D("bracket_16"), molarBracket);
    EXPECT_EQ(scene()->getObject3D("jig_16"), molarJig);
    EXPECT_EQ(molarBracket->getColor(), kept);
    EXPECT_EQ(molarJig->getColor(), kept);
    for (const char* n : {"31", "33", "45"}) {
        Object3D* b = scene()->getObject3D(QString("bracket_") + n);
        EXPECT_EQ(b, before[QString("bracket_") + n]) << "other arch";
        EXPECT_EQ(b->getColor(), kept) << n;
    }
}

// Teeth count only once they are marked as used, and marks in the upper arch give the lower one no
// class.
TEST_F(BracketPlacementTest, SizeClassOfTheSyntheticArch) {
    const BracketPlacer placer(scene(), true, 0);
    EXPECT_EQ(placer.analyseTooth(true), -1) << "no tooth marked";
    for (const synthetic::Tooth& t : upper)
        marker(QString::fromStdString("toothUsed_" + t.number));
    EXPECT_EQ(placer.analyseTooth(true), 2);
    EXPECT_EQ(placer.analyseTooth(false), -1);
}

// Box teeth whose margin lines sit so that their half crown heights are the given values.
TEST_F(BracketVoteTest, SizeClassVotes) {
    // used decides whether the tooth gets its toothUsed_ marker, without which its height is
    // ignored.
    struct Tooth {
        const char* number;
        float halfCrownHeight;
        bool used;
    };
    struct Case {
        const char* what;
        std::vector<Tooth> teeth;
        int sizeClass;
    };
    // In the chart, position 1 of the upper arch reads 6.0, 5.5, 5.0, 4.5, 4.0 for classes 0 to 4.
    // A height of 4.75 lies midway, so classes 2 and 3 get one vote each, and the lower class wins
    // the draw. The second case likewise draws 1 against 3 and gives 1.
    const Case cases[] = {
        {"4.75 at position 1 votes for 5.0 and 4.5", {{"11", 4.75f, true}}, 2},
        {"classes 1 and 3", {{"11", 5.5f, true}, {"12", 4.0f, true}}, 1},
        {"three for 3 against one",
         {{"11", 4.5f, true}, {"21", 4.5f, true}, {"13", 4.5f, true}, {"12", 5.0f, true}},
         3},
        {"unmarked teeth do not vote", {{"11", 5.5f, false}}, -1},
        {"a position-8 tooth casts no vote", {{"18", 5.5f, true}}, -1},
        {"the other arch does not vote", {{"31", 5.0f, true}}, -1},
        {"none", {}, -1},
    };
    const BracketPlacer placer(scene(), true, 0);
    for (const Case& c : cases) {
        // Teeth and markers of the previous case would otherwise vote again.
        scene()->clearAll();
        float x = 0;
        for (const Tooth& t : c.teeth) {
            // The box reaches 3 to either side of x, so with a step of 10 neighbouring teeth stay
            // 4 apart.
            box(QString("tooth_") + t.number, point(x, 0, 0), point(3, 3, 6), point(0, 1, 0));
            // Z = X x Y = +z; the crown top at z = 6.
            const float z = 6 - 2 * t.halfCrownHeight;
            // The ring lies at the level that gives the wanted half height: for 4.75 it is 6 - 9.5
            // = -3.5, the crown measures 9.5 from there to the top, and half of that is 4.75.
            scene()->addCurve3D(
                {point(x + 3, -1, z), point(x + 3, 1, z), point(x - 3, 1, z), point(x - 3, -1, z)}, Qt::green,
                QString("marginLine_") + t.number, 1);
            if (t.used) marker(QString("toothUsed_") + t.number);
            x += 10;
        }
        // An object that only contains "tooth" is no tooth.
        box("temp_tooth", point(-20, 0, 0), point(3, 3, 6));
        // "th" is what the last two characters of "temp_tooth" would give as a number. With a
        // marker and a margin line under that name, just the check of the object's name keeps the
        // box from voting.
        marker("toothUsed_th");
        scene()->addCurve3D({point(-17, -1, 0), point(-17, 1, 0), point(-23, 1, 0)}, Qt::green,
                            "marginLine_th", 1);
        EXPECT_EQ(placer.analyseTooth(true), c.sizeClass) << c.what;
    }
}

}  // namespace
