// The bracket editor on the synthetic upper arch with its placed brackets: construction and its refusals,
// drags through the view and by script, step moves, adapting to the surface, resets, the rebuild with its
// jig colours and height report, the distance labels, and cached against fresh rebuilds.
#include <cmath>
#include <memory>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Label3D.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/SpecialConstructor.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "bracket_test_fixtures.h"
#include "gl_test_support.h"
#include "scene_test_support.h"

namespace {

using namespace brackettest;

// Places the brackets with size class 2 and no tray workflow, then opens one editor at a time on a
// chosen tooth. A test drives that editor by moving a handle and calling the step slots, or by
// stepMove, and reads the outcome from the editor's frame and from the scene objects named after
// the tooth, such as bracket_13, jig_13 and cut_13.
class BracketEditorTest : public ArchFixture {
protected:
    void SetUp() override {
        ArchFixture::SetUp();
        placeIntoScene(BracketPlacer(scene(), true, 0), true, 2);
    }
    // The editor goes first because its destructor takes its handles and labels out of the scene,
    // so the scene must still be there.
    void TearDown() override {
        editor.reset();
        ArchFixture::TearDown();
    }
    // Closes the open editor before creating the next one. Assigning alone would build the new
    // editor while the old one still had its handles in the scene, under the same names, since
    // those names carry no tooth number. The default size class is the one SetUp places with,
    // which a reset to the chart relies on.
    scBracketEditor* open(const QString& n, int sizeClass = 2) {
        editor.reset();
        QString reason;
        editor =
            scBracketEditor::create(scene()->getObject3D("bracket_" + n), scene()->getObject3D("tooth_" + n),
                                    true, sizeClass, scene(), 0, &reason);
        // An ASSERT needs a function returning void, so a refusal is recorded here with the
        // factory's reason and the null pointer goes back to the caller.
        EXPECT_TRUE(editor) << reason.toStdString();
        return editor.get();
    }
    // One drag step as the controller makes it: the handle moved, then the step slots.
    void drag(Handler3D* h, const xform& step) {
        // The handle must stand at its new place before the slots run, as they get only its number
        // and its name, not the step. updateHandler is overloaded on the two, and both are called
        // for one step.
        h->transform(step, false);
        editor->updateHandler(HandlerOwner::handlerNumber(h->name));
        editor->updateHandler(h->name);
    }
    void moveBy(Handler3D* h, const point& d) { drag(h, xform::trans(d[0], d[1], d[2])); }
    Object3D* object(const QString& name) { return scene()->getObject3D(name); }
    // A missing label gives a marker text, so a comparison fails with a readable message instead
    // of dereferencing null.
    QString labelText(const char* name) {
        Label3D* l = scene()->getLabel3D(name);
        return l ? l->getText() : QStringLiteral("<none>");
    }
    static float gap(const point& a, const point& b) { return meshkernel::dist(a, b); }

    std::unique_ptr<scBracketEditor> editor;
};

// What the editor reports: every rebuild's tooth and every height report.
struct Spy {
    // The connections have context as their receiver, so they end when the Spy does. It is
    // declared last and therefore destroyed first, before the lists the lambdas write to. A Spy
    // hears only the editor it was built on; after another open() a new one is needed.
    explicit Spy(scBracketEditor* e) {
        QObject::connect(e, &scBracketEditor::updated, &context, [this](const QString& id) { ids << id; });
        QObject::connect(e, &scBracketEditor::heightChanged, &context,
                         [this](float h, float d) { heights.emplace_back(h, d); });
    }
    int count() const { return int(ids.size()); }
    QStringList ids;
    std::vector<std::pair<float, float>> heights;
    QObject context;
};

// Opening must only add handles. The same object pointer and the same vertices afterwards show
// that no rebuild ran, and the missing labels show that distances are off until asked for.
TEST_F(BracketEditorTest, ConstructionRegistersSixHandlesAndTouchesNothing) {
    Object3D* bracket = object("bracket_13");
    const std::vector<point> before = bracket->mesh->vertices;
    open("13");
    const struct {
        Handler3D* h;
        const char* name;
        bool enabled;
    } handles[] = {
        {editor->getPanHandle(), "Bracket-Editor_VIEWPANBEditor_VIEWPAN", true},
        {editor->getTrnXHandle(), "Bracket-Editor_TRNXBEditor_TRNX", true},
        {editor->getTrnZHandle(), "Bracket-Editor_TRNZBEditor_TRNZ", true},
        {editor->getRotYZHandle(), "Bracket-Editor_ROTYZBEditor_ROTYZ", true},
        {editor->getRotZXHandle(), "Bracket-Editor_ROTZXBEditor_ROTZX", true},
        {editor->getRotXYHandle(), "Bracket-Editor_ROTXYBEditor_ROTXY", true},
    };
    for (const auto& c : handles) {
        ASSERT_TRUE(c.h) << c.name;
        EXPECT_EQ(c.h->name, c.name);
        EXPECT_EQ(c.h->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(c.h->getPivot(), editor->getOrigin()) << c.name;
    }
    // Handles stand off the origin by the bracket's bounding sphere radius: the trnX handle at
    // exactly that distance along axisX, the rotYZ handle 2 further out along axisY. With a radius
    // of 3 they would be at 3 and 5.
    const float d = bracket->mesh->bounding_sphere.r;
    EXPECT_NEAR(gap(editor->getTrnXHandle()->getPosition(), editor->getOrigin() + d * editor->getAxisX()), 0,
                1e-5f);
    EXPECT_NEAR(
        gap(editor->getRotYZHandle()->getPosition(), editor->getOrigin() + (d + 2) * editor->getAxisY()), 0,
        1e-5f);
    EXPECT_EQ(editor->getOrigin(), bracket->mesh->getFrameOrigin());
    for (const char* l : {"distLz", "distLy", "distHz", "distHy"})
        EXPECT_EQ(scene()->getLabel3D(l), nullptr) << l;
    EXPECT_EQ(object("bracket_13"), bracket);
    EXPECT_EQ(bracket->mesh->vertices, before);
    EXPECT_EQ(editor->getTravelMargin(), 0.5f);

    // The chart height by arch and position: 21 is an upper central incisor (index 0).
    const BracketPlacer placer(scene(), true, 0);
    // The last argument of chartHeight counts positions from 0, so tooth 21 gives 0 and tooth 36
    // below gives 5. Size class 3 differs from the placement's 2, which shows that the height
    // comes from the editor's own argument. Size class -1 means that no chart is chosen.
    open("21", 3);
    EXPECT_EQ(editor->getChartHeight(), placer.chartHeight(true, 3, 0));
    open("15", -1);
    EXPECT_FALSE(editor->hasChartHeight());

    // A lower tooth takes the lower chart and casts on the lower arch: here a small model far from the
    // crown, so that a step finds no surface and is refused.
    scene()->addObject3D(octahedron(point(0, -200, 0), 1), "lowerArch", false, false);
    // Copies of tooth 13's meshes serve as tooth 36: the arch and the chart position follow from
    // the number in the name, not from the geometry.
    scene()->addObject3D(new Mesh(*object("tooth_13")->mesh), "tooth_36", false, false);
    scene()->addObject3D(new Mesh(*object("bracket_13")->mesh), "bracket_36", false, false);
    open("36");
    EXPECT_EQ(editor->getChartHeight(), placer.chartHeight(false, 2, 5));
    const point O = editor->getOrigin();
    editor->stepMove(2, 0.5f);
    EXPECT_EQ(editor->getOrigin(), O);
}

// The rebuilt cut is the one the placement chose: the tray workflow's differs from the others.
TEST_F(BracketEditorTest, TheCutFollowsTheTrayWorkflow) {
    for (const int tray : {0, 1}) {
        SCOPED_TRACE(tray);
        // Calls the factory directly because open() passes tray 0 in every call.
        editor = scBracketEditor::create(object("bracket_13"), object("tooth_13"), true, 2, scene(), tray,
                                         nullptr);
        ASSERT_TRUE(editor);
        // The step forces a rebuild, so the cut compared below is the editor's own and not the one
        // SetUp placed with tray 0.
        editor->stepMove(2, 0.3f);
        const std::unique_ptr<Mesh> expected(
            BracketPlacer(scene(), true, tray).partModel(3, "13", tray, false));
        ASSERT_TRUE(expected);
        EXPECT_EQ(object("cut_13")->mesh->vertices.size(), expected->vertices.size());
        editor.reset();
    }
    // Guards the loop above, which compares vertex counts only: if both workflows gave cuts of
    // equal size, it would pass whichever cut the editor had built.
    const std::unique_ptr<Mesh> plain(BracketPlacer(scene(), true, 0).partModel(3, "13", 0, false));
    const std::unique_ptr<Mesh> trayCut(BracketPlacer(scene(), true, 1).partModel(3, "13", 1, false));
    EXPECT_NE(plain->vertices.size(), trayCut->vertices.size()) << "the two cuts tell apart by their size";
}

// Each case spoils one input and expects a null editor together with the exact reason. The order
// of the factory's checks matters where a case could fail for more than one cause, so a new check
// may change the reason reported here.
TEST_F(BracketEditorTest, TheFactoryRefusesWhatTheEditorCannotWorkOn) {
    Object3D* tooth13 = object("tooth_13");
    Object3D* bracket13 = object("bracket_13");
    // A bracket without frame, an odd tooth number and a lower tooth without lower arch.
    Mesh* flat = new Mesh(*bracket13->mesh);
    flat->setFrame(point(), point(), point(), point(0, 1, 0), point(0, 0, 1));
    // The placed bracket leaves the scene before its frameless copy comes in under the same name,
    // so that the name stands for one object.
    scene()->removeObject3DNamed("bracket_12", false);
    Object3D* frameless = scene()->addObject3D(flat, "bracket_12", false, false);
    // Copies of sound models under other names: what gets these refused is the tooth number, or
    // the arch that number asks for, not their shape.
    Object3D* tooth18 = scene()->addObject3D(new Mesh(*tooth13->mesh), "tooth_18", false, false);
    Object3D* bracket18 = scene()->addObject3D(new Mesh(*bracket13->mesh), "bracket_18", false, false);
    Object3D* tooth36 = scene()->addObject3D(new Mesh(*tooth13->mesh), "tooth_36", false, false);
    Object3D* bracket36 = scene()->addObject3D(new Mesh(*bracket13->mesh), "bracket_36", false, false);
    // The bracket is matched to the tooth by number, and the reason names the tooth: bracket_36
    // offered for tooth 13 reads as no bracket on 13. Chart rows A to E are size classes 0 to 4,
    // so 5 is the first one past the end, while -1 is accepted at the end of the test.
    const struct {
        const char* what;
        Object3D* bracket;
        Object3D* tooth;
        int sizeClass;
        const char* reason;
    } cases[] = {
        {"no tooth", bracket13, nullptr, 2, "no tooth model"},
        {"no bracket", nullptr, tooth13, 2, "no bracket on tooth 13"},
        {"another tooth's bracket", bracket36, tooth13, 2, "no bracket on tooth 13"},
        {"no frame", frameless, object("tooth_12"), 2, "the bracket of tooth 12 has no frame"},
        {"position 8", bracket18, tooth18, 2,
         "the tooth number 18 is not one of quadrants 1 to 4, positions 1 to 7"},
        {"no lower arch", bracket36, tooth36, 2, "no lowerArch model"},
        {"chart row 5", bracket13, tooth13, 5, "the height chart 5 is not one of A to E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString reason;
        EXPECT_EQ(scBracketEditor::create(c.bracket, c.tooth, true, c.sizeClass, scene(), 0, &reason),
                  nullptr);
        EXPECT_EQ(reason, c.reason);
    }
    QString reason;
    EXPECT_NE(scBracketEditor::create(bracket13, tooth13, true, -1, scene(), 0, &reason), nullptr)
        << "no chart chosen still opens";
}

// A refused translation must leave no trace: the frame stays, the handle returns from where the
// drag left it, no updated signal goes out, and the scene still holds the same bracket object.
TEST_F(BracketEditorTest, RefusedTranslationsSendTheHandleHomeAndChangeNothing) {
    open("13");
    Spy rebuilt(editor.get());
    const point O = editor->getOrigin();
    Object3D* bracket = object("bracket_13");
    // Past the crown's top less the margin along the tooth's Z.
    const synthetic::Tooth& t = tooth("13", upper);
    Handler3D* h = editor->getTrnXHandle();
    const point home = h->getPosition();
    moveBy(h, 20.0f * t.Z);
    EXPECT_EQ(editor->getOrigin(), O);
    EXPECT_NEAR(gap(h->getPosition(), home), 0, 1e-5f);
    EXPECT_EQ(h->getPivot(), O);
    // A pan far behind the arch: its ray from 100 mm out along axisY starts behind the model and misses.
    Handler3D* pan = editor->getPanHandle();
    // The ray starts 100 out along axisY from the dragged place: -200 + 100 leaves it at -100,
    // behind the arch and heading away from it.
    moveBy(pan, -200.0f * editor->getAxisY());
    EXPECT_EQ(editor->getOrigin(), O);
    // The pan handle sits on the origin itself, so its return is compared exactly. The trnX
    // handle's place is computed from the origin, an axis and a radius, hence the tolerance above.
    EXPECT_EQ(pan->getPosition(), O);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(object("bracket_13"), bracket);
    // A name without one of the six words is ignored.
    editor->updateHandler(QStringLiteral("Bracket-Editor_TRNYBEditor_TRNY"));
    editor->updateHandler(QStringLiteral("TRNX"));
    EXPECT_EQ(rebuilt.count(), 0);
}

// Kinds 0 and 1 move along the tooth's Y in opposite senses, and the sense flips between quadrants
// 1 and 2: kind 0 by 0.5 gives +0.5 on tooth 11 and -0.5 on 21. Kinds 2 and 3 move up and down Z
// without such a flip in the cases here.
TEST_F(BracketEditorTest, StepMovesFollowTheQuadrantAndTurnsUndoEachOther) {
    const struct {
        const char* tooth;
        int kind;
        float alongY;  // expected move along the tooth's Y
        float alongZ;  // expected move along the tooth's Z
    } cases[] = {
        {"11", 0, 0.5f, 0}, {"21", 0, -0.5f, 0}, {"11", 1, -0.5f, 0}, {"21", 2, 0, 0.5f}, {"11", 3, 0, -0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tooth << " kind " << c.kind);
        open(c.tooth);
        const synthetic::Tooth& t = tooth(c.tooth, upper);
        const point O = editor->getOrigin();
        editor->stepMove(c.kind, 0.5f);
        // The step is followed by a cast onto the curved surface, so the origin does not travel
        // exactly 0.5 along the axis. The tolerance of 0.15 leaves room for that, yet still tells
        // a move from none and one sense from the other.
        const point moved = editor->getOrigin() - O;
        EXPECT_NEAR(meshkernel::dot(moved, t.Y), c.alongY, 0.15f);
        EXPECT_NEAR(meshkernel::dot(moved, t.Z), c.alongZ, 0.15f);
        EXPECT_EQ(object(QStringLiteral("bracket_") + c.tooth)->mesh->getFrameOrigin(), editor->getOrigin());
    }

    open("13");
    const point O = editor->getOrigin(), X = editor->getAxisX(), Y = editor->getAxisY(),
                Z = editor->getAxisZ();
    // Kinds 4 to 9 form three pairs, the odd kind turning back what the even one turned. Each pair
    // starts from the frame the last one restored, so an error would carry over to the next.
    for (int kind : {4, 6, 8}) {
        SCOPED_TRACE(kind);
        editor->stepMove(kind, 0.2f);
        // Summing the shifts of X and Y catches a turn about whichever axis. A turn by 0.2 moves
        // the tip of a perpendicular unit axis by 2 sin(0.1), about 0.2, and at least one of the
        // two is perpendicular to the turning axis, so the sum clears 0.1.
        EXPECT_GT(gap(editor->getAxisX(), X) + gap(editor->getAxisY(), Y), 0.1f);
        editor->stepMove(kind + 1, 0.2f);
        // Turns leave the origin untouched, so it is compared exactly, while the axes went through
        // two rotations and carry rounding.
        EXPECT_EQ(editor->getOrigin(), O);
        EXPECT_NEAR(gap(editor->getAxisX(), X), 0, 1e-5f);
        EXPECT_NEAR(gap(editor->getAxisY(), Y), 0, 1e-5f);
        EXPECT_NEAR(gap(editor->getAxisZ(), Z), 0, 1e-5f);
    }
    // Kind 4 turns about axisY: Y stays.
    editor->stepMove(4, 0.3f);
    EXPECT_NEAR(gap(editor->getAxisY(), Y), 0, 1e-6f);
    // The dot product of the old and new X is the cosine of the angle between them, which shows
    // that the amount of a turn is in radians.
    EXPECT_NEAR(meshkernel::dot(editor->getAxisX(), X), std::cos(0.3f), 1e-5f);

    // Above kind 9 only the labels are refreshed.
    editor->setShowDistances(true);
    // Removing one label by hand makes the refresh visible: it can only be back at the end if
    // stepMove put it there.
    scene()->removeLabel3D(scene()->getLabel3D("distLz"), false);
    Spy rebuilt(editor.get());
    const point now = editor->getOrigin();
    editor->stepMove(10, 0.5f);
    EXPECT_EQ(rebuilt.count(), 0);
    EXPECT_EQ(editor->getOrigin(), now);
    EXPECT_NE(scene()->getLabel3D("distLz"), nullptr);
}

// The opening frame is noted before adapting is switched on, so the reset further down has to undo
// the turn to the surface as well as the later steps.
TEST_F(BracketEditorTest, AdaptingTurnsToTheSurfaceAndResetsRestore) {
    open("13");
    Spy rebuilt(editor.get());
    const point O = editor->getOrigin(), X = editor->getAxisX(), Y = editor->getAxisY(),
                Z = editor->getAxisZ();
    editor->setAdaptToTooth(true);
    EXPECT_FALSE(editor->getRotYZHandle()->isEnabled());
    EXPECT_FALSE(editor->getRotXYHandle()->isEnabled());
    // Switching on rebuilds at once, without waiting for a step, and turns the bracket in place:
    // the origin stays.
    EXPECT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(editor->getOrigin(), O);
    point n;
    // The last argument must agree with what the editor uses for its own normal, or the two
    // directions would differ by more than the tolerance. The vector is normalized here, as axisY
    // has unit length.
    object("tooth_13")->getAverageNormal(O, n, 2.0f);
    EXPECT_NEAR(gap(editor->getAxisY(), meshkernel::normalized(n)), 0, 1e-5f);
    EXPECT_NEAR(meshkernel::dot(editor->getAxisX(), editor->getAxisY()), 0, 1e-5f);
    EXPECT_NEAR(meshkernel::dot(editor->getAxisZ(), editor->getAxisY()), 0, 1e-5f);
    // Every accepted translation takes the normal at the new origin again.
    editor->stepMove(2, 0.5f);
    editor->getTooth()->getAverageNormal(editor->getOrigin(), n, 2.0f);
    EXPECT_NEAR(gap(editor->getAxisY(), meshkernel::normalized(n)), 0, 1e-5f);
    editor->setAdaptToTooth(false);
    EXPECT_TRUE(editor->getRotYZHandle()->isEnabled());
    EXPECT_TRUE(editor->getRotXYHandle()->isEnabled());
    // One rebuild came from switching on and one from the step, so a third would mean that
    // switching off had rebuilt too.
    EXPECT_EQ(rebuilt.count(), 2) << "switching off rebuilds nothing";

    editor->stepMove(5, 0.1f);
    editor->stepMove(0, 0.4f);
    ASSERT_TRUE(editor->resetFrame(false));
    // Compared without tolerance: the reset has to bring back the stored opening frame, not one
    // reached by reversing the steps.
    EXPECT_EQ(editor->getOrigin(), O);
    EXPECT_EQ(editor->getAxisX(), X);
    EXPECT_EQ(editor->getAxisY(), Y);
    EXPECT_EQ(editor->getAxisZ(), Z);
    EXPECT_EQ(object("bracket_13")->mesh->getFrameOrigin(), O);
    EXPECT_NEAR(
        gap(editor->getTrnXHandle()->getPosition(), O + object("bracket_13")->mesh->bounding_sphere.r * X), 0,
        1e-3f);

    // From the chart: the placement's frame for the same chart row.
    editor->stepMove(2, 0.5f);
    // This frame is worked out again from the chart. It comes back to O because the editor was
    // opened with the size class SetUp placed with; another class would give another height.
    ASSERT_TRUE(editor->resetFrame(true));
    EXPECT_NEAR(gap(editor->getOrigin(), O), 0, 1e-4f);
    // No chart: the reset to it is refused and the frame stays.
    open("13", -1);
    editor->stepMove(2, 0.5f);
    const point moved = editor->getOrigin();
    EXPECT_FALSE(editor->resetFrame(true));
    EXPECT_EQ(editor->getOrigin(), moved);
}

// The step has to produce exactly one updated signal and one height report. Both counts are
// asserted before the first entries are read, since an empty list has none.
TEST_F(BracketEditorTest, HeightReportAndDistanceLabels) {
    open("13");
    Spy rebuilt(editor.get());
    const synthetic::Tooth& t = tooth("13", upper);
    const point O = editor->getOrigin();
    // The height is the distance along the tooth's Z from the bracket's origin up to the crown's
    // top. A move up by 0.5 therefore reports a delta of +0.5 and a height smaller by 0.5.
    const float before = crownTopLevel(t) - meshkernel::dot(O, t.Z);
    editor->stepMove(2, 0.5f);
    ASSERT_EQ(rebuilt.heights.size(), 1u);
    ASSERT_EQ(rebuilt.count(), 1);
    EXPECT_EQ(rebuilt.ids.at(0), "13");
    const auto [h, delta] = rebuilt.heights.at(0);
    const float moved = meshkernel::dot(editor->getOrigin() - O, t.Z);
    EXPECT_NEAR(moved, 0.5f, 0.15f);
    EXPECT_NEAR(delta, moved, 1e-4f);
    EXPECT_NEAR(h, before - moved, 1e-3f);

    // Labels: one decimal, the lower one at 0.0 on the tooth's lowest point along Z.
    editor->setShowDistances(true);
    for (const char* l : {"distLz", "distLy", "distHz", "distHy"})
        EXPECT_NE(scene()->getLabel3D(l), nullptr) << l;
    float lo = 0, hi = 0;
    point loV, hiV;
    object("tooth_13")->getExtentAlongDirection(t.Z, lo, hi, loV, hiV);
    // Measuring from the tooth's lowest point makes both texts predictable: nothing is left below
    // it, and the full extent hi - lo lies above.
    editor->updateAxisDistances(loV, true);
    EXPECT_EQ(labelText("distLz"), "0.0mm");
    EXPECT_EQ(labelText("distHz"), QString::number(double(hi - lo), 'f', 1) + "mm");
    EXPECT_NEAR(gap(scene()->getLabel3D("distLz")->getPosition(), loV + 3.0f * t.X), 0, 1e-4f);
    editor->setShowDistances(false);
    for (const char* l : {"distLz", "distLy", "distHz", "distHy"})
        EXPECT_EQ(scene()->getLabel3D(l), nullptr) << l;

    // The destructor takes its labels and handles along.
    editor->setShowDistances(true);
    editor.reset();
    EXPECT_EQ(scene()->getLabel3D("distLz"), nullptr);
    EXPECT_FALSE(scene()->hasHandlers());
}

// With highlighting on, a collision paints the jig red and shows it even when its group is hidden,
// at alpha 0.4; without a collision it is blue and follows the group. With highlighting off, the
// jig is shown opaque although the group's opacity is 0.
TEST_F(BracketEditorTest, JigColoursFollowTheCollisionAndTheJigGroup) {
    TreeViewFrame* panel = scene()->getTreeViewFrame();
    const struct {
        bool highlight, groupVisible, colliding;
        QColor colour;  // invalid: plaster look
        bool visible;
        float alpha;
    } cases[] = {
        {true, false, true, Qt::red, true, 0.4f},    {true, false, false, Qt::blue, false, 0.0f},
        {true, true, true, Qt::red, true, 0.7f},     {true, true, false, Qt::blue, true, 0.7f},
        {false, false, false, QColor(), true, 1.0f},
    };
    Object3D* toothObject = object("tooth_13");
    const std::vector<point> crown = toothObject->mesh->vertices;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.highlight << c.groupVisible << c.colliding);
        // Takes off the points a colliding case has added, so that each case starts from the plain
        // crown.
        toothObject->mesh->vertices = crown;
        // The group's opacity is a percentage: 70 comes back as alpha 0.7 on the jig, and 0 hides
        // the group.
        panel->setGroupOpacity(8, c.groupVisible ? 70 : 0, false);
        open("13");
        editor->setHighlightCollisions(c.highlight);
        if (c.colliding) {
            // The crown grown 3 mm into the jig, as a jig pushed onto it.
            const point v = object("jig_13")->mesh->getFrameAxisY();
            // Walks the saved copy, because push_back may reallocate the live vector and
            // invalidate the iteration. Vertices alone are added, no faces, and that is enough for
            // the collision test to report a hit.
            for (const point& x : crown)
                toothObject->mesh->vertices.push_back(x + 3.0f * v);
        }
        // Rebuilds on the unchanged frame, so the colours depend on the case's settings and not on
        // a move.
        ASSERT_TRUE(editor->updateBracket());
        Object3D* jig = object("jig_13");
        ASSERT_TRUE(jig);
        EXPECT_EQ(editor->lastCollision(), c.colliding);
        // An invalid colour in the table means that the jig's colour is not checked for that case.
        if (c.colour.isValid()) EXPECT_EQ(jig->getColor(), c.colour);
        EXPECT_EQ(jig->isVisible(), c.visible);
        if (c.visible) EXPECT_NEAR(jig->getAlpha(), c.alpha, 1e-5f);
        EXPECT_FALSE(object("cut_13")->isVisible());
    }
    toothObject->mesh->vertices = crown;

    // Without the jig the old one goes and none comes.
    editor->setShowJig(false);
    ASSERT_TRUE(editor->updateBracket());
    EXPECT_EQ(object("jig_13"), nullptr);
    EXPECT_NE(object("cut_13"), nullptr);
}

// A rebuild that fails must be all or nothing: no signal, the old bracket object with its old
// vertices, and the frame and the handles back as they were before the turn.
TEST_F(BracketEditorTest, AFailedRebuildKeepsTheBracketAndTheFrame) {
    const struct {
        const char* what;
        const char* tooth;
        float away;  // how far the copied bracket stands off the arch
    } cases[] = {
        {"the seat's rays miss the arch", "16", 100.0f},
        {"the catalogue has no second molar bracket", "17", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Tooth 15's bracket, copied under the new name, gives the factory a bracket with a frame
        // to accept, so that the failure comes later, in the rebuild.
        Mesh* copy = new Mesh(*object("bracket_15")->mesh);
        meshkernel::apply_xform(copy, xform::trans(c.away, 0, 0), true, true);
        Object3D* bracket = scene()->addObject3D(copy, QStringLiteral("bracket_") + c.tooth, false, false);
        open(c.tooth);
        Spy rebuilt(editor.get());
        const point O = editor->getOrigin(), X = editor->getAxisX();
        const std::vector<point> vertices = bracket->mesh->vertices;
        // A turn needs no surface under the origin: only the rebuild can refuse it.
        editor->stepMove(4, 0.2f);
        EXPECT_EQ(rebuilt.count(), 0);
        EXPECT_EQ(object(QStringLiteral("bracket_") + c.tooth), bracket);
        EXPECT_EQ(bracket->mesh->vertices, vertices);
        EXPECT_EQ(editor->getOrigin(), O);
        EXPECT_EQ(editor->getAxisX(), X);
        Handler3D* h = editor->getRotZXHandle();
        // The turn had already changed the frame the handles hang on, so they have to return as
        // well: this one to 2 beyond the bounding sphere along axisZ, with its own axes as before.
        EXPECT_NEAR(gap(h->getPosition(), O + (bracket->mesh->bounding_sphere.r + 2) * editor->getAxisZ()), 0,
                    1e-4f);
        EXPECT_EQ(h->getAxisX(), X);
        EXPECT_FALSE(editor->updateBracket());
    }
}

// The scene's controller drives the editor: a mouse drag of the trnX handle along the crown moves the
// bracket, and one grabbed frame shows the bracket and the handle at their new place.
TEST_F(BracketEditorTest, MouseDragThroughTheView) {
    open("13");
    const synthetic::Tooth& t = tooth("13", upper);
    scene()->setViewDirection(t.Y, t.Z, t.X);
    const point O0 = editor->getOrigin();
    scene()->fitViewToBox(O0 - point(4, 4, 4), O0 + point(4, 4, 4), false);
    // update() only schedules a repaint. The event loop has to run for it to happen before the
    // framebuffer is read.
    auto frame = [&] {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return readFramebuffer(viewport());
    };
    frame();
    Handler3D* h = editor->getTrnXHandle();
    const point O = editor->getOrigin();
    const point target = h->getPosition() + 0.8f * editor->getAxisX();
    // Both pixels are computed before the press, since the handle moves during the drag and would
    // shift the target.
    const QPoint from = pixelOf(h->getPosition()), to = pixelOf(target);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Half of the 0.8 asked for is enough: the drag is rounded to whole pixels and the origin is
    // cast back onto the curved crown.
    const float moved = meshkernel::dot(editor->getOrigin() - O, editor->getAxisX());
    EXPECT_GT(moved, 0.4f);
    EXPECT_EQ(object("bracket_13")->mesh->getFrameOrigin(), editor->getOrigin());
    const QImage image = frame();
    // The pixels are taken again after the drag, as the origin and the handle have moved. Pixel
    // (5, 5), near the image's corner, stands for the background.
    const QPoint bracketPixel = pixelOf(editor->getOrigin()), handlePixel = pixelOf(h->getPosition());
    EXPECT_NE(image.pixelColor(bracketPixel), image.pixelColor(5, 5)) << "the bracket is drawn at its origin";
    const QColor handle = image.pixelColor(handlePixel);
    EXPECT_GT(handle.red(), handle.green() + 40) << "the red trnX handle at its new place";
}

// The per-step work kept from the opening gives what a rebuild from scratch gives, the collision test
// among it: the crown grown into its jig, so that the jig collides.
TEST_F(BracketEditorTest, CachedRebuildsMatchFreshOnes) {
    // The crown is grown before either run opens its editor, so that whatever is kept from the
    // opening already includes the added points.
    growCrownIntoJig(scene(), "13");
    struct Step {
        int kind;
        float amount;
    };
    // Mixes moves and turns, each step building on the frame the last one left, so that a kept
    // value gone stale shows up in the later steps too.
    const Step script[] = {{2, 0.5f},  {0, 0.3f}, {4, 0.1f},  {3, 0.8f},
                           {9, 0.05f}, {1, 0.6f}, {7, 0.08f}, {2, 0.2f}};
    struct Result {
        point origin, x, y, z;
        bool collided;
        std::vector<point> bracket, jig, cut;
    };
    auto run = [&](bool cached) {
        open("13");
        editor->setCachedRebuild(cached);
        std::vector<Result> out;
        for (const Step& s : script) {
            editor->stepMove(s.kind, s.amount);
            out.push_back({editor->getOrigin(), editor->getAxisX(), editor->getAxisY(), editor->getAxisZ(),
                           editor->lastCollision(), object("bracket_13")->mesh->vertices,
                           object("jig_13")->mesh->vertices, object("cut_13")->mesh->vertices});
        }
        // Puts the bracket back to the frame it was opened with, since the next run opens on the
        // bracket this one leaves in the scene. Without it the two runs would start from different
        // places.
        editor->resetFrame(false);
        return out;
    };
    const std::vector<Result> fresh = run(false), cached = run(true);
    ASSERT_EQ(fresh.size(), cached.size());
    int collided = 0;
    for (const Result& r : fresh)
        collided += r.collided;
    // If no step collided, the comparison of the collision flags would hold trivially, false
    // against false.
    EXPECT_GT(collided, 0) << "no step's jig collided: the collision test is not compared";
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cached[i].origin, fresh[i].origin);
        EXPECT_EQ(cached[i].x, fresh[i].x);
        EXPECT_EQ(cached[i].y, fresh[i].y);
        EXPECT_EQ(cached[i].collided, fresh[i].collided);
        // Goes through the three vertex lists by pointer to member. The sizes are asserted first
        // because the loop below indexes both lists with the same v.
        for (auto part : {&Result::bracket, &Result::jig, &Result::cut}) {
            ASSERT_EQ((cached[i].*part).size(), (fresh[i].*part).size());
            float worst = 0;
            for (std::size_t v = 0; v < (fresh[i].*part).size(); ++v)
                worst = std::max(worst, gap((cached[i].*part)[v], (fresh[i].*part)[v]));
            EXPECT_LT(worst, 1e-5f);
        }
    }
}

// The base editor answers a drag of its handle with nothing: only the glyph moves, and its handles leave
// the scene with it.
class BaseEditorTest : public SceneViewFixture {};

TEST_F(BaseEditorTest, ADragOfABaseHandleMovesOnlyTheGlyph) {
    auto editor = std::make_unique<SpecialConstructor>("Bracket_Editor", scene());
    Object3D* model = scene()->addObject3D(octahedron(point(0, 0, -5), 2), "model", false, false);
    const std::vector<point> vertices = model->mesh->vertices;
    scene()->setViewDirection(point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    scene()->fitViewToBox(point(-10, -10, -10), point(10, 10, 10), false);
    const point o(0, 0, 0);
    Handler3D* h = scene()->addNumberedEditorHandler(editor.get(), 5, 7, o, point(1, 0, 0), point(0, 1, 0),
                                                     point(0, 0, 1), o, 10, true, o);
    // The handle's name joins the editor's name, its underscore turned into a hyphen, the word for
    // kind 5 and the number 7 padded to three digits.
    EXPECT_EQ(h->name, "Bracket-Editor_TRNX007");
    scene()->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    // The image is not used; reading it makes sure that the scene is drawn before the mouse events
    // arrive.
    readFramebuffer(viewport());
    const point before = h->getPosition();
    const QPoint from = pixelOf(before), to = pixelOf(before + point(3, 0, 0));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // The tolerance of 0.3 covers the rounding of both ends of the drag to whole pixels.
    EXPECT_NEAR(h->getPosition()[0] - before[0], 3.0f, 0.3f);
    EXPECT_EQ(model->mesh->vertices, vertices);
    editor.reset();
    EXPECT_FALSE(scene()->hasHandlers());
}

}  // namespace
