// The expander positioner on the real main window with the synthetic upper arch and a palate (synthetic,
// not clinical): the model lists and the selector by scheme and position, the activation read-out, the
// placement from the reference point and the screws with its refusals, the edited expander's collision
// set-up and handles, the swap of variants at the same pose with and without the vertical correction, and
// the reset.
#include "positioner_fixture.h"

using namespace positionertest;

// Scheme 40 mixes two lists: firstModelNames() serves its starting position 5 and
// otherModelNames() its side position 6. expanderModelName() and expanderModelMesh() read
// expanderPosition at each call, so assigning that field is enough to switch both to the other
// list.
TEST_F(RPEPositionerTest, ListsFollowTheSchemeAndThePosition) {
    Positioner& c = make(40);
    EXPECT_EQ(c.expanderPosition, 5);
    EXPECT_EQ(c.firstModelNames(), expanderModelNames(40, 5));
    EXPECT_EQ(c.otherModelNames(), expanderModelNames(40, 6));
    EXPECT_EQ(c.firstModelNames().size(), 3);
    EXPECT_EQ(c.expanderModelName(1), c.firstModelNames()[1]);
    // The list holds three names, so valid indices are 0 to 2. One below and one above that range
    // both give an empty name instead of reading outside the list.
    EXPECT_EQ(c.expanderModelName(-1), "");
    EXPECT_EQ(c.expanderModelName(3), "");
    // At the anterior position the K2720 with arm radius 0; off it the K3811.
    EXPECT_EQ(c.expanderModelMesh(2)->vertices.size(),
              std::unique_ptr<Mesh>(k2720ModelMesh2())->vertices.size());
    c.expanderPosition = 6;
    EXPECT_EQ(c.expanderModelName(1), c.otherModelNames()[1]);
    // Equal vertex counts serve as the sign that the mesh comes from the expected catalogue
    // function; the coordinates are not compared here.
    EXPECT_EQ(c.expanderModelMesh(1)->vertices.size(),
              std::unique_ptr<Mesh>(k3811ModelMesh1())->vertices.size());

    Positioner& single = make(0);
    EXPECT_EQ(single.expanderPosition, 0);
    EXPECT_TRUE(single.otherModelNames().isEmpty());
    EXPECT_EQ(make(36).expanderPosition, 4);
    EXPECT_EQ(make(32).expanderPosition, 1);
}

// Names from a project are compared as they stand: a name that would match as a pattern finds nothing.
TEST_F(RPEPositionerTest, ModelIndexComparesNamesAsTheyAre) {
    Positioner& c = make(0);
    const QString second = c.firstModelNames()[1];
    EXPECT_EQ(c.expanderModelIndex(second), 1);
    EXPECT_EQ(c.expanderModelIndex(""), -1);
    // Read as a regular expression, the dot would match the underscore of a listed name. The cases
    // below try a wildcard, an unclosed bracket, a shortened name, an alternation and anchors; a
    // literal comparison answers -1 to each of them.
    EXPECT_EQ(c.expanderModelIndex("expander_K2720.10D"), -1);
    EXPECT_EQ(c.expanderModelIndex("expander_K2720_1.*"), -1);
    EXPECT_EQ(c.expanderModelIndex(".*"), -1);
    EXPECT_EQ(c.expanderModelIndex("expander_K2720_10D("), -1);
    EXPECT_EQ(c.expanderModelIndex(second.left(second.size() - 1)), -1);
    EXPECT_EQ(c.expanderModelIndex(c.firstModelNames()[4]), 4);
    EXPECT_EQ(c.expanderModelIndex(c.firstModelNames()[1] + "|.*"), -1);
    EXPECT_EQ(c.expanderModelIndex("^" + c.firstModelNames()[1] + "$"), -1);

    // Finished expanders' names as their lists have them.
    const struct {
        const char* scene;
        const char* listed;
    } names[] = {
        {"exp-r_K3811_10D", "expander_K3811_10D"}, {"expander_K2720_08Dp", "expander_K2720_08Dp"}, {"", ""}};
    // A side prefix such as "exp-r_" is exchanged for "expander_" with the code after it kept. A
    // name that already has the listed form, and an empty one, come back unchanged.
    for (const auto& k : names)
        EXPECT_EQ(CmdRPEPositioner::listedModelName(k.scene), k.listed) << k.scene;
}

TEST_F(RPEPositionerTest, SelectorShowsTheCodesAndThePositionsModel) {
    Positioner& c = make(0);
    c.fillExpanderSelector(8);
    QComboBox& selector = *ui.cbExpanderSelector;
    ASSERT_EQ(selector.count(), 6);
    for (int i = 0; i < 6; ++i) {
        // "expander_" is nine characters long, so mid(9) leaves the bare code. A trailing "p" is
        // shown apart: "expander_K2720_08Dp" becomes "K2720_08D (p)".
        QString code = c.firstModelNames()[i].mid(9);
        if (code.endsWith('p')) {
            code.chop(1);
            EXPECT_EQ(selector.itemText(i), code + " (p)");
        } else {
            EXPECT_EQ(selector.itemText(i), code);
        }
    }
    // A finished expander of a position is found in that position's list under its "expander_" name.
    Positioner& mixed = make(40);
    // The two finished expanders take different indices in different lists, 1 in the list of
    // position 6 and 2 in that of position 5, so a lookup in the wrong list or under the wrong
    // prefix would show in currentIndex().
    add("exp-l_" + mixed.otherModelNames()[1].mid(9));
    add("exp-a_" + mixed.firstModelNames()[2].mid(9));
    // Recording starts before the refills. The index goes to 1, 2 and -1 below, yet no change may
    // be signalled, because a change of this selector is what starts a swap of the expander.
    SignalRecord<int> changes(&selector, &QComboBox::currentIndexChanged);
    mixed.fillExpanderSelector(6);
    EXPECT_EQ(selector.count(), 3);
    EXPECT_EQ(selector.currentIndex(), 1);
    EXPECT_EQ(selector.itemText(0), mixed.otherModelNames()[0].mid(9));
    mixed.fillExpanderSelector(5);
    EXPECT_EQ(selector.currentIndex(), 2);
    EXPECT_EQ(selector.itemText(0), mixed.firstModelNames()[0].mid(9));
    // Position 7 has no finished expander in the scene, so the list is filled but nothing is
    // selected.
    mixed.fillExpanderSelector(7);
    EXPECT_EQ(selector.currentIndex(), -1);
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(RPEPositionerTest, PreactivationTextsByScheme) {
    Positioner& c = make(0);
    const struct {
        int scheme, index;
        const char* text;
    } cases[] = {
        {45, 4, "4 activations = 1mm"},
        {2, 4, "5 activations = 1mm"},
        {0, 2, "None"},
        {45, 2, "None"},
        {11, 3, "None"},
        {-1, 5, "5 activations = 1mm"},
    };
    for (const auto& k : cases) {
        // The positioner was made for scheme 0 and is kept through the loop: the text follows the
        // wizard's scheme at the time of the call. Index 4 gives four activations per millimetre
        // under scheme 45 and five under scheme 2.
        wizard.setScheme(k.scheme);
        EXPECT_EQ(c.preactivationText(k.index), k.text) << k.scheme << " " << k.index;
    }
}

TEST_F(RPEPositionerTest, RunPlacesTheFirstExpanderUnderThePalate) {
    addMarker();
    Positioner& c = make(0);
    SignalRecord<> added(&c, &Command::definitionAdded);
    c.initWithPreselections();
    EXPECT_EQ(pages.currentWidget(), ui.pageRPEPositioner);
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(c.editedExpander(), e);
    EXPECT_EQ(e->getColor(), QColor(Qt::green));
    // An expander in editing is not stored with the project; it becomes persistent when it is
    // finished.
    EXPECT_FALSE(e->persistent);
    EXPECT_EQ(e->collisionName, "expander_" + c.firstModelNames()[0].mid(9));
    EXPECT_EQ(e->collisionBoxes.size(), expanderBoxes({0, 0, wizard.armRadius(), false}, 0).size());
    ASSERT_EQ(e->collisionPartners.size(), 1u);
    EXPECT_EQ(e->collisionPartners[0], scene.getObject3D("upperArch"));
    // The arch is a one-way partner: the expander is tested against it, but the pair is not marked
    // as mutual, unlike the pairing with finished expanders.
    EXPECT_FALSE(e->mutualCollision[0]);
    // One step short of the palate: clear of it, and the next step would not be.
    EXPECT_FALSE(e->inCollision);
    // The boxes are tested at the present pose, shifted by nothing, and then shifted by one
    // contact step. Together the two checks pin the height to the last free step of the search.
    EXPECT_FALSE(boxesHoldArchVertex(e, point(0, 0, 0)));
    EXPECT_TRUE(boxesHoldArchVertex(e, expanderplacement::contactStep(false)));
    EXPECT_GT(e->mesh->getReferencePoint()[1], kMarker[1]);
    // The seven handles, see-through.
    for (int kind : {5, 6, 7, 2, 3, 4, 0}) {
        Handler3D* h = scene.findObjectHandler(e, kind);
        ASSERT_NE(h, nullptr) << kind;
        EXPECT_TRUE(h->isSeeThrough()) << kind;
    }
    // The command points at the scene's own handles and not at copies, so these pointers must be
    // cleared when the scene destroys the expander.
    EXPECT_EQ(c.handleTrnX, scene.findObjectHandler(e, 5));
    EXPECT_EQ(c.handleViewPan, scene.findObjectHandler(e, 0));
    EXPECT_EQ(ui.cbExpanderSelector->currentIndex(), c.defaultModel());
    EXPECT_EQ(ui.lbPreactivation_RPE->text(), "None");
    EXPECT_TRUE(c.asksVerticalCorrection());
    EXPECT_TRUE(c.isDefined());
    // An expander in editing is enough for the step to be defined; completion needs it finished.
    EXPECT_FALSE(c.isCompleted());
    EXPECT_EQ(added.count(), 1);
    EXPECT_TRUE(window.isModified());
    // Starting again with an expander in editing takes that one up and announces no new
    // definition, so the count stays at 1.
    c.initWithPreselections();
    EXPECT_EQ(added.count(), 1);

    // Leaving finishes it; coming back shows the finished expander, nothing placed again.
    c.leaveCommand();
    EXPECT_EQ(expander(), nullptr);
    const QString finished = "expander_" + c.firstModelNames()[0].mid(9);
    ASSERT_NE(scene.getObject3D(finished), nullptr);
    EXPECT_TRUE(c.isCompleted());
    c.initWithPreselections();
    EXPECT_EQ(expander(), nullptr);
    EXPECT_EQ(c.editedExpander(), nullptr);
    EXPECT_TRUE(ui.pbRedefineExpander->isEnabled());
    EXPECT_FALSE(ui.cbExpanderSelector->isEnabled());
    // The count has risen from 1 to 2 across the finishing and the restart, so showing a finished
    // expander does not add a definition on each visit.
    EXPECT_EQ(added.count(), 2);
}

TEST_F(RPEPositionerTest, PlacementRefusesWithoutItsInputs) {
    const struct {
        const char* what;
        int scheme;
        bool marker;
        std::vector<int> screws;
        const char* text;
    } cases[] = {
        {"no reference point", 0, false, {}, "The expander reference point is missing."},
        {"a screw the rule reads", 2, true, {0}, "The TAD screw \"screw_1\" is missing."},
        {"four TAD arms", 6, true, {0, 1, 2}, "The TAD screw \"screw_3\" is missing."},
    };
    for (const auto& k : cases) {
        // The cases share one scene, so the marker and the screws of the previous case are taken
        // out first. Otherwise a leftover input would satisfy the check that the next case wants
        // refused.
        scene.removeMarker3D(scene.getMarker3D("expRefPts"), false);
        for (int n = 0; n < 4; ++n)
            scene.removeObject3DNamed(QString("screw_%1").arg(n), false);
        if (k.marker) addMarker();
        for (int n : k.screws)
            addScrew(n, point(float(2 * n - 3), 0, -20));
        Positioner& c = make(k.scheme);
        BoxAnswerer boxes;
        SignalRecord<> added(&c, &Command::definitionAdded);
        c.runCommand();
        ASSERT_EQ(boxes.seen.size(), 1) << k.what;
        EXPECT_EQ(boxes.seen[0].text, k.text) << k.what;
        EXPECT_EQ(expander(), nullptr) << k.what;
        EXPECT_EQ(c.editedExpander(), nullptr) << k.what;
        EXPECT_EQ(added.count(), 0) << k.what;
        EXPECT_FALSE(c.isDefined()) << k.what;
    }
    // With every screw the rule reads, the TAD expander goes in.
    addScrew(3, point(3, 0, -30));
    // The last case left the marker and screws 0 to 2 in the scene, so the screw just added
    // completes the four that scheme 6 reads.
    Positioner& c = make(6);
    c.runCommand();
    EXPECT_NE(expander(), nullptr);
}

TEST_F(RPEPositionerTest, SwapKeepsThePoseUnlessTheCorrectionIsAccepted) {
    addMarker();
    Positioner& c = make(0, false);
    c.runCommand();
    Object3D* first = expander();
    ASSERT_NE(first, nullptr);
    // The user has moved and turned it.
    const xform moved =
        xform::trans(1.5f, -0.5f, 2) * meshkernel::rotation_from_to({0, 0, 1}, {0.2, 0.1, 1}, 1e-6);
    first->transformMesh(moved, true, true);
    // A made-up entry that no collision test would produce: finding it on the new object later
    // proves that the list was carried over by the swap.
    first->setCollisionList({"exp-r_elsewhere"});
    // The mesh is copied by value because the swap puts another object in place of this one, after
    // which `first` must not be read.
    const Mesh pose = *first->mesh;

    c.onExpanderChangedInternal(2);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
              "Reset expander vertical position? | Do you want to automatically correct the "
              "vertical position of the expander?");
    Object3D* second = expander();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(c.editedExpander(), second);
    expectNear(second->mesh->getFrameOrigin(), pose.getFrameOrigin(), "origin kept");
    expectNear(second->mesh->getFrameAxisX(), pose.getFrameAxisX(), "X kept");
    expectNear(second->mesh->getFrameAxisY(), pose.getFrameAxisY(), "Y kept");
    // The body is the catalogue's variant 2 at that pose.
    std::unique_ptr<Mesh> expected = expanderBody({0, 0, wizard.armRadius(), false}, 2);
    // The editing frame has to be set before the move: the pose was taken from an expander in
    // editing, and the transform below maps frame onto frame. With the catalogue frame still in
    // place the expected body would be turned differently.
    expanderplacement::setEditingFrame(*expected);
    std::vector<ClearanceBox> none;
    expanderplacement::moveExpander(
        meshkernel::frameToFrameXform(expected->getFrameOrigin(), expected->getFrameAxisX(),
                                      expected->getFrameAxisY(), pose.getFrameOrigin(), pose.getFrameAxisX(),
                                      pose.getFrameAxisY()),
        *expected, none);
    ASSERT_EQ(second->mesh->vertices.size(), expected->vertices.size());
    // Every 97th vertex is compared, which samples the whole body at little cost; the wider
    // tolerance of 1e-3 allows for rounding in the chained transforms.
    for (std::size_t i = 0; i < expected->vertices.size(); i += 97)
        expectNear(second->mesh->vertices[i], expected->vertices[i], "vertex", 1e-3f);
    EXPECT_TRUE(second->getCollisionList().contains("exp-r_elsewhere"));
    EXPECT_EQ(second->collisionName, "expander_" + c.firstModelNames()[2].mid(9));
    EXPECT_TRUE(scene.hasObjectHandlers(second));
    EXPECT_EQ(scene.getObjects3DContaining("Expander").size(), 1);
    // Declined: the next swap asks again.
    EXPECT_TRUE(c.asksVerticalCorrection());
    c.onExpanderChangedInternal(1);
    EXPECT_EQ(questions.size(), 2);
}

TEST_F(RPEPositionerTest, AcceptedCorrectionLowersTheSwappedVariantOntoThePalate) {
    addMarker();
    Positioner& c = make(0, true);
    c.runCommand();
    // The shift takes the expander away from its resting height, so a swap that merely kept the
    // pose would fail the two contact checks below.
    expander()->transformMesh(xform::trans(0, -4, 0), true, true);
    c.onExpanderChangedInternal(4);
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(c.asksVerticalCorrection());
    EXPECT_FALSE(boxesHoldArchVertex(e, point(0, 0, 0)));
    EXPECT_TRUE(boxesHoldArchVertex(e, expanderplacement::contactStep(false)));
    EXPECT_EQ(ui.lbPreactivation_RPE->text(), "5 activations = 1mm");
    // Accepted once, not asked again.
    c.onExpanderChangedInternal(3);
    EXPECT_EQ(questions.size(), 1);
    // The selector's change in a single-expander scheme asks again.
    ui.cbExpanderSelector->setCurrentIndex(1);
    EXPECT_EQ(questions.size(), 2);
}

// The working arch carries the search and the tilts: without it nothing is placed and a swap keeps its pose.
TEST_F(RPEPositionerTest, WithoutTheWorkingArchNothingMoves) {
    addMarker();
    Positioner& c = make(0, true);
    c.runCommand();
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    e->transformMesh(xform::trans(0, -4, 0), true, true);
    const point pose = e->mesh->getFrameOrigin();
    // The arch is removed only after the first placement, which needs it. The swap below still
    // asks its question and gets a yes, but without the arch there is nothing to correct against.
    scene.removeObject3DNamed("upperArch", false);

    c.onExpanderChangedInternal(1);
    EXPECT_EQ(questions.size(), 1);
    ASSERT_NE(expander(), nullptr);
    expectNear(expander()->mesh->getFrameOrigin(), pose, "pose kept");

    BoxAnswerer boxes;
    c.onResetExpanderPosition();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The arch model is missing.");
    ASSERT_NE(expander(), nullptr);
    expectNear(expander()->mesh->getFrameOrigin(), pose, "not placed");

    Positioner& fresh = make(0);
    // The expander left from the first part is removed so that the new command starts with none in
    // editing. The message count then goes on from 1 to 2, as the same BoxAnswerer is still
    // recording.
    scene.removeObject3D(expander(), false);
    SignalRecord<> added(&fresh, &Command::definitionAdded);
    fresh.runCommand();
    EXPECT_EQ(boxes.seen.size(), 2);
    EXPECT_EQ(expander(), nullptr);
    EXPECT_EQ(added.count(), 0);
}

TEST_F(RPEPositionerTest, FinishedExpandersAreMutualPartners) {
    addMarker();
    Positioner& c = make(0);
    c.runCommand();
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    // A finished expander reaching into the edited one's first box.
    const point inside = e->collisionBoxes[0].centre;
    Object3D* other = add("exp-l_K2720_10D", octahedron(inside, 0.1f));
    // The partners are gathered when an expander is set up, so one added afterwards is not seen
    // yet. Choosing variant 0 again sets the expander up anew, and the pointer has to be fetched
    // again.
    c.onExpanderChangedInternal(0);
    e = expander();
    EXPECT_TRUE(e->inCollision);
    EXPECT_EQ(e->getColor(), QColor(Qt::red));
    EXPECT_TRUE(e->getCollisionList().contains("exp-l_K2720_10D"));
    // Being mutual, the collision is entered on both sides: each expander lists the other by its
    // collision name.
    EXPECT_TRUE(other->getCollisionList().contains(e->collisionName));
}

TEST_F(RPEPositionerTest, ResetPlacesTheEditedExpanderAfresh) {
    addMarker();
    Positioner& c = make(0);
    c.runCommand();
    const point placed = expander()->mesh->getReferencePoint();
    expander()->transformMesh(xform::trans(2, 3, 4), true, true);
    // Typing a value also moves the expander, on top of the shift above. The reset has to undo the
    // whole displacement and return the field to zero, or the next typed move would count from a
    // stale number.
    ui.dsbTransf0_RPE->setValue(2);
    c.setMovementUI(1);
    ui.pbResetExpanderPosition->click();
    ASSERT_NE(expander(), nullptr);
    expectNear(expander()->mesh->getReferencePoint(), placed, "placed again");
    EXPECT_EQ(ui.dsbTransf0_RPE->value(), 0.0);
    EXPECT_FALSE(ui.dsbTransf0_RPE->isHidden());
    EXPECT_EQ(ui.lbTransf1_RPE->text(), "Longitudinal");
    EXPECT_TRUE(scene.hasObjectHandlers(expander()));

    // Without its reference point a reset leaves the expander as it was, handles and all.
    expander()->transformMesh(xform::trans(0, 0, 1), true, true);
    // Taken after the extra shift, so the check tells an expander left alone from one that was
    // placed again.
    const point movedTo = expander()->mesh->getReferencePoint();
    scene.removeMarker3D(scene.getMarker3D("expRefPts"), false);
    BoxAnswerer boxes;
    c.onResetExpanderPosition();
    EXPECT_EQ(boxes.seen.size(), 1);
    ASSERT_NE(expander(), nullptr);
    expectNear(expander()->mesh->getReferencePoint(), movedTo, "kept");
    EXPECT_TRUE(scene.hasObjectHandlers(expander()));
}

TEST_F(RPEPositionerTest, VariantsWithoutABodyChangeNothing) {
    addMarker();
    Positioner& c = make(49);
    c.runCommand();
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    SignalRecord<> added(&c, &Command::definitionAdded);
    c.onExpanderChangedInternal(3);
    // The same pointer means that the object was not rebuilt. The missing body is noticed before
    // the vertical question is asked, hence no entry in `questions` either.
    EXPECT_EQ(expander(), e);
    EXPECT_EQ(added.count(), 0);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(RPEPositionerTest, TheSceneMayDestroyTheEditedExpander) {
    addMarker();
    Positioner& c = make(0);
    c.runCommand();
    // The removal goes through the scene and not through the command, which must notice it by
    // itself: its expander and handle pointers turn null and the step is no longer defined.
    scene.removeObject3D(expander(), false);
    EXPECT_EQ(c.editedExpander(), nullptr);
    EXPECT_EQ(c.handleRotXY, nullptr);
    EXPECT_FALSE(c.isDefined());
    c.onResetExpanderPosition();  // nothing to reset
    EXPECT_EQ(expander(), nullptr);
}
