// The expander positioner's page and life cycle on the real main window with the synthetic upper arch and
// a palate (synthetic, not clinical): the position buttons per scheme family, a pair's model change, the
// finished parts of a position, the refusal of a colliding expander, the read-outs and typed moves, and a
// finished expander of an opened project taken back into editing.
#include <QFrame>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "Commands/expander/frameworkjobcollect.h"
#include "builders/workers/frameworkjob.h"
#include "positioner_fixture.h"

using namespace positionertest;

namespace {

class PositionerPageTest : public RPEPositionerTest {
protected:
    Positioner& start(int scheme, bool answer = true) {
        addMarkerAndScrews();
        Positioner& c = make(scheme, answer);
        c.runCommand();
        return c;
    }
    QPushButton* button(const char* name) { return ui.pageRPEPositioner->findChild<QPushButton*>(name); }
    QStringList checkedButtons() {
        QStringList on;
        for (const char* name : {"pbRightRPE", "pbAnteriorRPE", "pbPosteriorRPE", "pbLeftRPE"})
            if (button(name)->isChecked()) on << name;
        return on;
    }
    QStringList enabledButtons() {
        QStringList on;
        for (const char* name : {"pbRightRPE", "pbAnteriorRPE", "pbPosteriorRPE", "pbLeftRPE"})
            if (button(name)->isEnabled()) on << name;
        return on;
    }
    point boxCentre() { return expander()->collisionBoxes.at(0).centre; }
};

// The signed angle turning a onto b about axis, both taken perpendicular to it.
double turnAbout(point a, point b, point axis) {
    meshkernel::normalize(axis);
    a = a - axis * meshkernel::dot(a, axis);
    b = b - axis * meshkernel::dot(b, axis);
    return std::atan2(double(meshkernel::dot(axis, meshkernel::cross(a, b))), double(meshkernel::dot(a, b)));
}

}  // namespace

TEST_F(PositionerPageTest, PositionButtonsPerFamily) {
    const struct {
        int scheme;
        int first;
        const char* click;
        int code;
        QStringList enabled;
        const char* firstPrefix;
    } cases[] = {
        {32, 1, "pbPosteriorRPE", 2, {"pbAnteriorRPE", "pbPosteriorRPE"}, "exp-a_"},
        {36, 4, "pbLeftRPE", 3, {"pbRightRPE", "pbLeftRPE"}, "exp-r_"},
        {40, 5, "pbRightRPE", 7, {"pbRightRPE", "pbAnteriorRPE", "pbLeftRPE"}, "exp-a_"},
        {40, 5, "pbLeftRPE", 6, {"pbRightRPE", "pbAnteriorRPE", "pbLeftRPE"}, "exp-a_"},
    };
    for (const auto& k : cases) {
        scene.clearAll();
        SetUp();
        Positioner& c = start(k.scheme);
        EXPECT_EQ(c.expanderPosition, k.first) << k.scheme;
        EXPECT_FALSE(ui.frRPESelector->isHidden()) << k.scheme;
        EXPECT_EQ(enabledButtons(), k.enabled) << k.scheme;
        ASSERT_NE(expander(), nullptr) << k.scheme;
        EXPECT_FALSE(c.isDefined()) << k.scheme << ": the other positions have none yet";
        questions.clear();
        button(k.click)->click();
        EXPECT_EQ(c.expanderPosition, k.code) << k.scheme;
        EXPECT_EQ(checkedButtons(), QStringList{k.click}) << k.scheme;
        // The first position finished, the new one placed in editing.
        EXPECT_NE(c.findExpanderObject(k.first), nullptr) << k.scheme;
        EXPECT_EQ(scene.getObjects3DContaining(k.firstPrefix).size(), 1) << k.scheme;
        EXPECT_EQ(c.findExpanderObject(k.code), nullptr)
            << k.scheme << ": the new position is only in editing";
        ASSERT_NE(expander(), nullptr) << k.scheme;
        EXPECT_EQ(expander()->collisionName.left(6), Command::expanderObjectPrefix(k.code)) << k.scheme;
        EXPECT_TRUE(scene.hasObjectHandlers(expander())) << k.scheme;
        // Back to the first: it is edited again without the vertical question; the second is finished.
        const char* firstButton = k.first == 4 ? "pbRightRPE" : "pbAnteriorRPE";
        button(firstButton)->click();
        EXPECT_EQ(c.expanderPosition, k.first) << k.scheme;
        EXPECT_EQ(checkedButtons(), QStringList{firstButton}) << k.scheme;
        EXPECT_EQ(c.findExpanderObject(k.first), nullptr) << k.scheme;
        EXPECT_NE(c.findExpanderObject(k.code), nullptr) << k.scheme;
        ASSERT_NE(expander(), nullptr) << k.scheme;
        // The fixture's Wizard stands on its review step, whose next step (the workflow, its arch in the
        // scene) is completed, so the question of a completed next step may come; the shown window's test
        // covers that one.
        EXPECT_TRUE(questions.filter("vertical").isEmpty())
            << k.scheme << ": " << questions.value(0).toStdString();
    }
    // One expander: no buttons.
    for (int scheme : {0, 56}) {
        start(scheme);
        EXPECT_TRUE(ui.frRPESelector->isHidden()) << scheme;
    }
}

TEST_F(PositionerPageTest, APairTakesTheModelOnBothExpanders) {
    Positioner& c = start(36);
    // The partner has no expander yet: it is placed with the model when it is opened.
    ui.cbExpanderSelector->setCurrentIndex(2);
    EXPECT_EQ(c.findExpanderObject(3), nullptr);
    EXPECT_EQ(c.expanderPosition, 4);
    ASSERT_NE(expander(), nullptr);
    button("pbLeftRPE")->click();
    EXPECT_EQ(ui.cbExpanderSelector->currentIndex(), 2);
    EXPECT_EQ(expander()->collisionName, "exp-l_" + c.firstModelNames()[2].mid(9));

    // Both there: the change at 3 rebuilds and finishes 4, and 3 ends in editing.
    ui.cbExpanderSelector->setCurrentIndex(1);
    EXPECT_EQ(c.expanderPosition, 3);
    EXPECT_EQ(c.expanderObjectName(4), "exp-r_" + c.firstModelNames()[1].mid(9));
    ASSERT_NE(expander(), nullptr);
    EXPECT_EQ(expander()->collisionName, "exp-l_" + c.firstModelNames()[1].mid(9));
    EXPECT_EQ(c.findExpanderObject(3), nullptr);
    EXPECT_EQ(scene.getObjects3DContaining("Expander").size(), 1);
    EXPECT_TRUE(c.isDefined());
    EXPECT_FALSE(c.isCompleted());
    // Cleaned, the next start begins at the scheme's first position again.
    c.leaveCommand();
    c.cleanResults();
    EXPECT_FALSE(c.isDefined());
    c.runCommand();
    EXPECT_EQ(c.expanderPosition, 4);
    EXPECT_EQ(checkedButtons(), QStringList{"pbRightRPE"});
    ASSERT_NE(expander(), nullptr);
    EXPECT_EQ(expander()->collisionName.left(6), "exp-r_");

    // Scheme 40 at its anterior position: a model change does nothing.
    scene.clearAll();
    SetUp();
    Positioner& mixed = start(40);
    Object3D* anterior = expander();
    ASSERT_NE(anterior, nullptr);
    const QStringList before = objectNames();
    mixed.onExpanderChanged(1);
    EXPECT_EQ(expander(), anterior);
    EXPECT_EQ(objectNames(), before);
}

TEST_F(PositionerPageTest, FinishingGivesThePositionsNamedParts) {
    const struct {
        int scheme;
        int position;
        const char *body, *connectors, *handlers, *supports;
    } cases[] = {
        {0, 0, "expander_", "connectors", "handlers", nullptr},
        {56, 3, "exp-l_", "con-l", "han-l", "supports-l"},
        {59, 4, "exp-r_", "con-r", "han-r", "supports-r"},
    };
    for (const auto& k : cases) {
        scene.clearAll();
        SetUp();
        Positioner& c = start(k.scheme);
        // The screws of the fixture put the side expanders into the teeth: the parts are what counts here.
        wizard.setSecurityChecksDisabled(true);
        ASSERT_EQ(c.expanderPosition, k.position) << k.scheme;
        Object3D* edited = expander();
        ASSERT_NE(edited, nullptr) << k.scheme;
        const Mesh pose = *edited->mesh;
        const int model = ui.cbExpanderSelector->currentIndex();
        ASSERT_TRUE(c.applyRPE()) << k.scheme << " " << sceneMessage().toStdString();
        EXPECT_EQ(expander(), nullptr) << k.scheme;
        EXPECT_EQ(c.editedExpander(), nullptr) << k.scheme;
        Object3D* body = scene.getObject3D(k.body + c.firstModelNames()[model].mid(9));
        ASSERT_NE(body, nullptr) << k.scheme;
        // A body finished in collision keeps it and shows red.
        EXPECT_EQ(body->getColor(), body->inCollision ? QColor(Qt::red) : QColor(53, 231, 76, 255))
            << k.scheme;
        EXPECT_EQ(body->inCollision, k.scheme != 0) << k.scheme;
        EXPECT_TRUE(body->positioned) << k.scheme;
        EXPECT_TRUE(body->persistent) << k.scheme;
        EXPECT_TRUE(body->isVisible()) << k.scheme;
        EXPECT_TRUE(body->flatShading) << k.scheme;
        EXPECT_EQ(body->collisionName, body->name) << k.scheme;
        // The catalogue frame posed: origin and X of the edited expander, Y reversed.
        expectNear(body->mesh->getFrameOrigin(), pose.getFrameOrigin(), "origin");
        expectNear(body->mesh->getFrameAxisX(), pose.getFrameAxisX(), "X");
        expectNear(body->mesh->getFrameAxisY(), -pose.getFrameAxisY(), "Y");
        Object3D* connectors = scene.getObject3D(k.connectors);
        ASSERT_NE(connectors, nullptr) << k.scheme;
        EXPECT_FALSE(connectors->isVisible()) << k.scheme;
        EXPECT_EQ(connectors->getColor(), QColor(Qt::magenta)) << k.scheme;
        Object3D* handlers = scene.getObject3D(k.handlers);
        ASSERT_NE(handlers, nullptr) << k.scheme;
        EXPECT_FALSE(handlers->isVisible()) << k.scheme;
        if (k.supports) {
            Object3D* supports = scene.getObject3D(k.supports);
            ASSERT_NE(supports, nullptr) << k.scheme;
            EXPECT_FALSE(supports->isVisible()) << k.scheme;
        }
        EXPECT_FALSE(scene.getObject3D("supports")) << k.scheme;
        EXPECT_TRUE(c.isCompleted()) << k.scheme;

        // The framework job reads the expander of the position.
        wizard.setUndercutsCorrectionDisabled(true);
        QString refusal;
        const auto job = collectFrameworkJob(scene, wizard, c, 0.5f, FrameworkPageState{}, refusal);
        ASSERT_TRUE(job) << refusal.toStdString();
        ASSERT_EQ(job->connectorObjects.size(), 1u) << k.scheme;
        EXPECT_EQ(job->connectorObjects[0], connectors) << k.scheme;
        EXPECT_EQ(job->handlerMeshes[0], handlers->mesh) << k.scheme;
        EXPECT_EQ(job->expanderCodes, std::vector<int>{k.scheme});
        wizard.setUndercutsCorrectionDisabled(false);
        wizard.setSecurityChecksDisabled(false);

        // Nothing more to finish; cleaning takes every part.
        EXPECT_FALSE(c.applyRPE());
        c.cleanResults();
        for (const char* name : {k.connectors, k.handlers})
            EXPECT_EQ(scene.getObject3D(name), nullptr) << name;
        EXPECT_EQ(c.findExpanderObject(k.position), nullptr);
        EXPECT_FALSE(c.isDefined());
    }
}

TEST_F(PositionerPageTest, ACollidingExpanderIsRefusedWithAMessage) {
    Positioner& c = start(0);
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    // Two steps into the palate.
    const point into = expanderplacement::contactStep(false) * 2.0f;
    e->applyTransform(xform::trans(into[0], into[1], into[2]), false, false);
    e->setInCollision(e->testCollisions());
    ASSERT_EQ(e->getColor(), QColor(Qt::red));

    SignalRecord<> added(&c, &Command::definitionAdded);
    c.onApply();
    EXPECT_EQ(expander(), e);
    EXPECT_EQ(c.editedExpander(), e);
    EXPECT_TRUE(sceneMessage().contains("collides")) << sceneMessage().toStdString();
    EXPECT_EQ(added.count(), 0);
    EXPECT_FALSE(c.isCompleted());
    // Leaving keeps it in editing, not stored with the project.
    c.leaveCommand();
    EXPECT_EQ(expander(), e);
    EXPECT_FALSE(e->persistent);
    EXPECT_FALSE(scene.hasObjectHandlers(e));
    EXPECT_FALSE(c.isCompleted());
    EXPECT_TRUE(c.isDefined());

    // With the checks off it is finished as it is, its collision kept.
    wizard.setSecurityChecksDisabled(true);
    c.initWithPreselections();
    EXPECT_TRUE(scene.hasObjectHandlers(e));
    c.onApply();
    EXPECT_EQ(expander(), nullptr);
    Object3D* finished = c.findExpanderObject(0);
    ASSERT_NE(finished, nullptr);
    EXPECT_TRUE(finished->inCollision);
    EXPECT_TRUE(finished->getCollisionList().contains("upperArch"));
    EXPECT_TRUE(c.isCompleted());
    EXPECT_TRUE(ui.pbRedefineExpander->isVisible() || ui.pbRedefineExpander->isEnabled());
}

TEST_F(PositionerPageTest, ReadoutsAndTypedMoves) {
    Positioner& c = start(0);
    ASSERT_NE(expander(), nullptr);
    const Mesh& frame = *expander()->mesh;
    const point X = frame.getFrameAxisX(), Y = frame.getFrameAxisY(), Z = frame.getFrameAxisZ();
    const point reference = frame.getReferencePoint();
    EXPECT_EQ(ui.dsbTransf2_RPE->minimum(), -999.99);

    const meshkernel::KDtree* tree = scene.getObject3D("upperArch")->kdTree.get();
    ASSERT_NE(tree, nullptr);
    // A drag of the Z handle by +2 reads -2.00 in the Sagittal field; typing -1.5 moves -0.5 along Z.
    emit scene.handlerTranslation(7, 2.0f);
    EXPECT_DOUBLE_EQ(ui.dsbTransf2_RPE->value(), -2.0);
    EXPECT_EQ(sceneMessage(), "Sagittal 2.00 mm");
    point before = boxCentre();
    ui.dsbTransf2_RPE->setValue(-1.5);
    expectNear(boxCentre(), before + Z * -0.5f, "typed Sagittal");
    // The middle field after a translation drag moves through the Y handle.
    before = boxCentre();
    ui.dsbTransf1_RPE->setValue(0.75);
    expectNear(boxCentre(), before + Y * 0.75f, "typed Longitudinal");
    EXPECT_EQ(c.readouts.currentKind, 6);

    // A rotation read-out: only the middle field, in degrees, the others zeroed.
    emit scene.handlerRotation(3, 0.1f);
    EXPECT_TRUE(ui.dsbTransf0_RPE->isHidden());
    EXPECT_FALSE(ui.dsbTransf1_RPE->isHidden());
    EXPECT_EQ(ui.lbTransf1_RPE->text(), "Transversal angle");
    EXPECT_EQ(ui.dsbTransf1_RPE->suffix(), "\u00b0");
    EXPECT_NEAR(ui.dsbTransf1_RPE->value(), 5.73, 1e-9);
    EXPECT_EQ(ui.dsbTransf2_RPE->value(), 0.0);
    EXPECT_EQ(sceneMessage(), "Transversal angle 5.73 deg");
    // Typing 10 turns through the YZ handle (about X) by 10 degrees less the angle shown.
    before = boxCentre();
    ui.dsbTransf1_RPE->setValue(10.0);
    EXPECT_NEAR(turnAbout(before - reference, boxCentre() - reference, X), (10.0 - 5.73) * M_PI / 180.0,
                1e-4);

    // Selecting a translation handle after a rotation zeroes the fields and shows all three.
    emit scene.handlerSelected(5);
    EXPECT_FALSE(ui.dsbTransf0_RPE->isHidden());
    EXPECT_EQ(ui.dsbTransf1_RPE->value(), 0.0);
    EXPECT_EQ(ui.lbTransf1_RPE->text(), "Longitudinal");
    emit scene.handlerMovement(0, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(ui.dsbTransf0_RPE->value(), 1.0);
    EXPECT_EQ(ui.dsbTransf1_RPE->value(), 2.0);
    EXPECT_EQ(ui.dsbTransf2_RPE->value(), 3.0);
    EXPECT_EQ(sceneMessage(), "Movement (1.00,2.00,3.00)mm");
    SignalRecord<> changed(&c, &Command::definitionChanged);
    emit scene.handlerMovementCompleted(0);
    EXPECT_TRUE(sceneMessage().isEmpty());
    EXPECT_EQ(changed.count(), 1);

    // A value that is not finite moves nothing and is not taken as the value shown.
    for (double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        before = boxCentre();
        emit ui.dsbTransf0_RPE->valueChanged(odd);
        expectNear(boxCentre(), before, "not finite");
        EXPECT_EQ(c.readouts.values[0], 1.0f);
    }
    before = boxCentre();
    ui.dsbTransf0_RPE->setValue(1.25);
    expectNear(boxCentre(), before + X * 0.25f, "typed Transversal after the odd values");
    // The value already shown moves nothing.
    before = boxCentre();
    emit ui.dsbTransf0_RPE->valueChanged(1.25);
    expectNear(boxCentre(), before, "same value");

    EXPECT_EQ(scene.getObject3D("upperArch")->kdTree.get(), tree) << "the arch's tree was built again";
    // After a reset the typed move counts from the zero shown.
    ui.pbResetExpanderPosition->click();
    before = boxCentre();
    ui.dsbTransf0_RPE->setValue(1.0);
    expectNear(boxCentre(), before + expander()->mesh->getFrameAxisX() * 1.0f, "typed after the reset");

    const struct {
        int kind;
        const char* label;
    } labels[] = {{0, "Movement"},
                  {1, ""},
                  {2, "Sagittal angle"},
                  {3, "Transversal angle"},
                  {4, "Longitudinal angle"},
                  {5, "Transversal"},
                  {6, "Longitudinal"},
                  {7, "Sagittal"},
                  {8, ""}};
    for (const auto& k : labels)
        EXPECT_EQ(CmdRPEPositioner::handlerKindLabel(k.kind), k.label) << k.kind;
}

// A project opened again holds the finished parts and no expander in editing: the page shows them
// finished, and redefining takes the stored body back into editing at its pose.
TEST_F(PositionerPageTest, AnOpenedProjectEditsItsStoredExpander) {
    Positioner& first = start(0);
    ui.cbExpanderSelector->setCurrentIndex(3);
    ASSERT_TRUE(first.applyRPE());
    const QString name = first.expanderObjectName(0);
    const Mesh stored = *first.findExpanderObject(0)->mesh;
    command.reset();

    // The arch of the opened project has no search structures yet: the start builds the tree the collision
    // tests of the handle moves read.
    Object3D* arch = scene.getObject3D("upperArch");
    arch->transformMesh(xform::identity(), false, true);
    ASSERT_FALSE(arch->kdReady.load());
    Positioner& c = make(0, true);
    questions.clear();
    c.runCommand();
    EXPECT_TRUE(arch->kdReady.load());
    EXPECT_EQ(expander(), nullptr) << "nothing placed over the stored expander";
    EXPECT_EQ(ui.cbExpanderSelector->currentIndex(), 3);
    EXPECT_TRUE(ui.pbRedefineExpander->isEnabled());
    EXPECT_TRUE(c.isCompleted());
    ui.pbRedefineExpander->click();
    ASSERT_FALSE(questions.isEmpty());
    EXPECT_TRUE(questions[0].startsWith("Redefine Expander? | "));
    Object3D* e = expander();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(c.findExpanderObject(0), nullptr);
    EXPECT_EQ(scene.getObject3D("connectors"), nullptr);
    EXPECT_EQ(scene.getObject3D("handlers"), nullptr);
    EXPECT_EQ(e->collisionName, name);
    EXPECT_EQ(ui.cbExpanderSelector->currentIndex(), 3);
    EXPECT_TRUE(ui.cbExpanderSelector->isEnabled());
    // The editing frame of the stored pose: Y and Z reversed.
    expectNear(e->mesh->getFrameOrigin(), stored.getFrameOrigin(), "origin");
    expectNear(e->mesh->getFrameAxisY(), -stored.getFrameAxisY(), "Y");
    EXPECT_TRUE(scene.hasObjectHandlers(e));

    // A stored body of a model the scheme does not list stays as it is, with a message.
    c.cleanResults();
    add("expander_K9999_00D");
    BoxAnswerer boxes;
    c.editExpander(true);
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_NE(scene.getObject3D("expander_K9999_00D"), nullptr);
    EXPECT_EQ(expander(), nullptr);
}
