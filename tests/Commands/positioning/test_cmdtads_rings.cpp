// The TADs step's holders, custom rings, axes and ring parameters on the real main window, driven through
// the page's widgets and the scene's pick signal. No identification runs: the screws are placed by hand,
// and the workflow's next and last steps are recording steps whose completion the test sets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "builders/workers/tadpreparation.h"
#include "catalogue/tadmodels.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "pick_exit.h"
#include "project_load_support.h"
#include "scene_test_support.h"
#include "signal_record.h"
#include "tads_step_fixture.h"
#include "wizard_steps_access.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// In tests with this scheme the TADs come from addScrew or from a written project. With
// kManualScheme they come from rings picked on the arch or loaded as custom_ring objects.
constexpr int kScanBodyScheme = 2;
constexpr int kManualScheme = 4;
// Distances are in millimetres, so positions may differ by less than a thousandth of one. It is
// also the bound for unit directions.
constexpr float kTol = 1e-3f;

// A step after the TADs step: completed as the test says, its results cleaned as a real step's are.
class RecordingStep : public Command {
public:
    // The step does nothing when entered or left. What a test sees of it is the completed flag it
    // sets itself and the number of times the step was cleaned.
    explicit RecordingStep(MainWindow* window) : Command(nullptr, nullptr, false, 9, 0, window) {}
    // Completed and defined follow the same flag, so a test switches both with one assignment.
    bool isCompleted() override { return completed; }
    bool isDefined() override { return completed; }
    void initWithPreselections() override {}
    void leaveCommand() override {}
    // Cleaning also drops the completion. A test that needs a completed step must therefore set
    // the flag after the last action that may clean it, not before.
    void cleanResults() override {
        ++cleaned;
        completed = false;
    }
    bool completed = false;
    int cleaned = 0;
};

// A flat square of the arch surface in the plane y = 0, facing +y, 20 wide about the origin.
Mesh* flatPatch() {
    // The 21 by 21 grid has a vertex every millimetre, with i running along x and j along z.
    // Vertex i * n + j lies at (i - 10, 0, j - 10), so index 0 is the corner (-10, 0, -10) and
    // index 220 is the origin.
    auto* m = new Mesh;
    const int n = 21;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m->vertices.push_back(point(float(i) - 10.0f, 0.0f, float(j) - 10.0f));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            // The corners of one cell: b is one step along z from a, c one step along x, d both.
            // The order a, b, c gives z cross x, which is +y, and b, d, c turns the same way.
            // Swapping two corners would turn the patch's face down, and a ring picked on it would
            // no longer stand above y = 0.
            const int a = i * n + j, b = a + 1, c = a + n, d = c + 1;
            m->faces.push_back({a, b, c});
            m->faces.push_back({b, d, c});
        }
    // The normals come last because they depend on the finished faces.
    m->need_normals(true);
    return m;
}

// The signed distance of v from the origin measured along the axis, negative behind the origin.
// The axis must have unit length, or the result is scaled by it.
float along(const point& v, const point& origin, const point& axis) {
    return meshkernel::dot(v - origin, axis);
}

// The distance of v from the line through origin along axis: the part along the axis is subtracted
// and the length of the rest is taken. This too holds only for a unit axis. On a ring it gives the
// hole radius for inner vertices and the outer radius for outer ones.
float across(const point& v, const point& origin, const point& axis) {
    const point d = v - origin;
    return meshkernel::len(d - meshkernel::dot(d, axis) * axis);
}

// Compares by straight distance, not by component, and serves for positions and unit directions
// alike.
bool near(const point& a, const point& b, float tol = kTol) {
    return meshkernel::dist(a, b) < tol;
}

// Gives the tests the short moves they are built from: start enters the step, placeRing and
// confirmRing work the page as a user would, and addScrew puts in a TAD without any picking. A
// ring counts as a defined TAD only after both placeRing and confirmRing.
class TadsPartsTest : public TadsStepTest {
protected:
    // The workflow left at a stand-in of the step before; the recording steps follow.
    void start(int scheme) {
        // The scheme comes first and the recording steps are laid after it, as in switchScheme.
        // The TADs command is created last, so it meets the final list of steps when it starts.
        wizard->setScheme(scheme);
        wizard->goToStep(1);
        settle();
        layFollowingSteps();
        startCommand(command, createTads(window.get()));
    }
    void layFollowingSteps() {
        // New steps are made on every call, so their counters start at zero and pointers saved
        // from an earlier call no longer mean the current steps. The fixture keeps plain pointers
        // and does not delete the steps itself.
        before = new RecordingStep(window.get());
        next = new RecordingStep(window.get());
        last = new RecordingStep(window.get());
        WizardStepsAccess::lay(*wizard, {before, next, last});
    }
    // A new scheme for the running command, as its page shows it.
    void switchScheme(int scheme) {
        // The same command object goes on under the new scheme. The steps are laid again and
        // runCommand then brings the page up to date. Flags set on next or last before this call
        // are lost with the old steps.
        wizard->setScheme(scheme);
        layFollowingSteps();
        command->runCommand();
        settle();
    }
    QCheckBox* axisBox(int index) {
        // Positions count from 0 while the widgets count from 1, so index 0 is cbTADSaxis1. The
        // index must lie between 0 and 5.
        QCheckBox* boxes[] = {ui->cbTADSaxis1, ui->cbTADSaxis2, ui->cbTADSaxis3,
                              ui->cbTADSaxis4, ui->cbTADSaxis5, ui->cbTADSaxis6};
        return boxes[index];
    }
    // Picking position `index` on the flat arch at p: the ring is then in the handles.
    void placeRing(int index, const point& p) {
        // The click arms the picking for this position, and the pick signal then stands in for a
        // mouse click on the arch. The events are settled in between so that the step is already
        // waiting when the point arrives.
        pickButton(index)->click();
        settle();
        pick(p, "upperArch");
    }
    void confirmRing() {
        // Ends the placing begun by placeRing: the ring leaves the handles and its pin and axis
        // are made.
        ui->pbConfirmManualPosition->click();
        settle();
    }
    // A screw whose frame has the origin o and the device axis y (x across it).
    void addScrew(int index, const point& o, const point& y) {
        // The small octahedron only gives the screw a body. The step works from the frame set
        // below and finds the screw by its name, screw_ and the position.
        Mesh* m = octahedron(o, 0.5f);
        const point yn = meshkernel::normalized(y);
        // x is z cross y, which vanishes when y is parallel to z, so world x is used in that case.
        // For y = (0, 1, 0) it gives x = (-1, 0, 0) and then x cross y = (0, 0, -1), a
        // right-handed frame of unit axes.
        point x = meshkernel::cross(point(0, 0, 1), yn);
        x = meshkernel::len(x) < 1e-3f ? point(1, 0, 0) : meshkernel::normalized(x);
        m->setFrame(o, o, x, yn, meshkernel::cross(x, yn));
        scene()->addObject3D(m, QStringLiteral("screw_%1").arg(index), false, false);
    }
    Object3D* element(const QString& name) { return scene()->getObject3D(name); }
    Axis3D* axis(const QString& name) { return scene()->getAxis3D(name); }
    // The asterisk at the end of the window title marks unsaved changes.
    bool modified() { return window->windowTitle().endsWith("*"); }

    // These stay null until start has laid the steps.
    RecordingStep* before = nullptr;
    RecordingStep* next = nullptr;
    RecordingStep* last = nullptr;
};

// --- holders and custom rings ---

TEST_F(TadsPartsTest, APickPlacesTheRingOnTheSurfaceAndTheConfirmationSeatsAHiddenPinThatDefinesTheTad) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    // With no ring in the handles there is nothing to confirm.
    ASSERT_FALSE(ui->pbConfirmManualPosition->isEnabled());
    const point p(1, 0, 2);
    placeRing(0, p);

    Object3D* ring = element("custom_ring_0");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(command->isPlacingRing());
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(modified());
    // The page's default sizes: 4.3 outer diameter, 2.25 hole diameter and 1.0 height. The mesh
    // keeps radii, so the diameters are halved to 2.15 and 1.125.
    const float R = 4.3f / 2, r = 2.25f / 2, H = 1.0f;
    const Mesh& m = *ring->mesh;
    // The ring carries its own sizes in the order outer radius, hole radius, height. Later tests
    // read them by index to see what a ring was built with.
    EXPECT_EQ(m.vertex_values, (std::vector<float>{R, r, H}));
    // For the pick (1, 0, 2) and height 1 the centre is (1, 0.5, 2).
    EXPECT_TRUE(near(m.frame_origin, p + point(0, H / 2, 0))) << "the centre half a height above the pick";
    EXPECT_TRUE(near(m.frame_axis_z, point(0, 1, 0))) << "the ring axis away from the surface";
    // Measures the real vertices rather than the stored sizes: the extent along y gives the two
    // faces, and the distances from the ring axis give the hole and the outer wall.
    float low = 1e9f, high = -1e9f, inner = 1e9f, outer = 0;
    for (const point& v : m.vertices) {
        low = std::min(low, v[1]);
        high = std::max(high, v[1]);
        inner = std::min(inner, across(v, m.frame_origin, m.frame_axis_z));
        outer = std::max(outer, across(v, m.frame_origin, m.frame_axis_z));
    }
    EXPECT_NEAR(low, 0.0f, kTol) << "its lower face on the arch";
    EXPECT_NEAR(high, H, kTol);
    EXPECT_NEAR(inner, r, 0.01f);
    EXPECT_NEAR(outer, R, 0.01f);
    EXPECT_EQ(ring->getColor(), QColor(255, 191, 0));
    EXPECT_FLOAT_EQ(ring->getAlpha(), 0.75f);
    EXPECT_TRUE(ui->pbConfirmManualPosition->isEnabled());
    // Negating the "or" demands that both are disabled, the other pick buttons as well as the
    // wizard frame.
    EXPECT_FALSE(ui->pbPickTADS2->isEnabled() || ui->wizardframe->isEnabled()) << "placing locks the page";
    EXPECT_FALSE(command->isDefined()) << "no pin before the confirmation";

    confirmRing();
    Object3D* pin = element("screw_0");
    ASSERT_NE(pin, nullptr);
    // The pin exists to define the TAD and give it a frame; what the user sees is the ring.
    EXPECT_FALSE(pin->isVisible());
    EXPECT_EQ(pin->getColor(), QColor(255, 137, 0));
    EXPECT_TRUE(command->isDefined());
    EXPECT_EQ(ui->pbPickTADS1->text(), "Redefine");
    EXPECT_TRUE(near(pin->mesh->frame_origin, ring->mesh->frame_origin));
    // The pin's y axis is opposite to the ring's z axis: the ring faces out of the arch, the pin
    // goes in.
    EXPECT_TRUE(near(pin->mesh->frame_axis_y, point(0, -1, 0))) << "the pin runs into the arch";
    Axis3D* a = axis("tad_axis_0");
    ASSERT_NE(a, nullptr) << "the TAD gets its axis from the pin's frame";
    // The axis starts 10 behind the centre, against its own direction. Here the centre (1, 0.5, 2)
    // and the direction -y give the start (1, 10.5, 2), and a length of 30 puts the end at y =
    // -19.5.
    EXPECT_TRUE(near(a->getOrigin(), ring->mesh->frame_origin - 10.0f * point(0, -1, 0)));
    EXPECT_TRUE(near(a->getDirection(), point(0, -1, 0)));
    EXPECT_NEAR(a->getLength(), 30.0f, kTol);
    // One signal came with the ring and one with the confirmation.
    EXPECT_EQ(added->count(), 2);
    EXPECT_FALSE(command->isPlacingRing());
    EXPECT_FALSE(ui->pbConfirmManualPosition->isEnabled());
    EXPECT_TRUE(ui->pbPickTADS1->isEnabled() && ui->wizardframe->isEnabled()) << "the page is free again";
}

TEST_F(TadsPartsTest, ThePinTakesThePagesHoleDiameterAndHeightNotTheRings) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(1, point(0, 0, 0));
    {
        // Quietly, so that the ring keeps the values it was made with.
        const QSignalBlocker hole(ui->dsbCustomRingHoleDiameter), height(ui->dsbCustomRingHeight);
        // The page now says 2.0 and 3.0 while the ring in the handles was built with 2.25 and 1.0.
        // Without the blockers the ring would be rebuilt to match and the two sources could not be
        // told apart.
        ui->dsbCustomRingHoleDiameter->setValue(2.0);
        ui->dsbCustomRingHeight->setValue(3.0);
    }
    confirmRing();
    EXPECT_EQ(element("custom_ring_1")->mesh->vertex_values, (std::vector<float>{2.15f, 1.125f, 1.0f}));
    const Mesh& pin = *element("screw_1")->mesh;
    // From the page's values the shaft radius is 1.0 - 0.05 = 0.95, the head radius 1.0 + 0.1 =
    // 1.1, and the head begins at half the height, 1.5 along the axis.
    const float a = 2.0f / 2 - 0.05f, b = 2.0f / 2 + 0.1f, c = 3.0f / 2;
    float shaft = 0, head = 0, length = 0;
    for (const point& v : pin.vertices) {
        // Vertices short of 1.5 along the pin count as shaft and the rest as head, and the widest
        // of each is kept. The tolerance puts vertices lying exactly on the step into the head.
        const float t = along(v, pin.frame_origin, pin.frame_axis_y);
        const float w = across(v, pin.frame_origin, pin.frame_axis_y);
        (t < c - kTol ? shaft : head) = std::max(t < c - kTol ? shaft : head, w);
        length = std::max(length, t);
    }
    EXPECT_NEAR(shaft, a, 0.01f);
    EXPECT_NEAR(head, b, 0.01f);
    // The head reaches 2.5 beyond the half height, so the far end lies at 1.5 + 2.5 = 4.0 from the
    // pin's origin.
    EXPECT_NEAR(length, c + 2.5f, kTol);
    // The check is made on a copy, so the mesh in the scene is left as it is.
    Mesh closed(pin);
    EXPECT_TRUE(closed.is_closed()) << "the ends on the axis welded shut";
}

TEST_F(TadsPartsTest, RebuildingARingOfHeightThreeToOneMovesItsCentreOneMillimetreTowardsTheArch) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    ui->dsbCustomRingHeight->setValue(3.0);  // no ring yet: nothing to rebuild
    placeRing(0, point(2, 0, -1));
    confirmRing();
    // Copied by value, because the rebuild below may replace the ring and its mesh. The name hides
    // the fixture's step of the same name within this test.
    const point before = element("custom_ring_0")->mesh->frame_origin;
    // Half of the height 3 above the pick at (2, 0, -1).
    ASSERT_TRUE(near(before, point(2, 1.5f, -1)));
    const int changes = changed->count();

    ui->dsbCustomRingHeight->setValue(1.0);
    settle();
    // The ring is looked up again by name, since a pointer taken before the rebuild may no longer
    // be valid.
    Object3D* ring = element("custom_ring_0");
    ASSERT_NE(ring, nullptr);
    // No object may be left under this temporary name once the rebuild is over.
    EXPECT_EQ(element("to_be_deleted"), nullptr);
    // The centre drops from y = 1.5 to y = 0.5. Half the height difference, (3 - 1) / 2 = 1, is
    // what keeps the lower face at y = 0.
    EXPECT_TRUE(near(ring->mesh->frame_origin, before - point(0, 1, 0)));
    float low = 1e9f;
    for (const point& v : ring->mesh->vertices)
        low = std::min(low, v[1]);
    EXPECT_NEAR(low, 0.0f, kTol) << "the face on the arch stays";
    EXPECT_FLOAT_EQ(ring->mesh->vertex_values[2], 1.0f);
    EXPECT_TRUE(near(element("screw_0")->mesh->frame_origin, ring->mesh->frame_origin)) << "the pin renewed";
    // The pin points along -y, so 10 behind its origin is 10 above it: y = 0.5 + 10 = 10.5. An
    // axis left over from the old ring would start at 11.5.
    EXPECT_TRUE(near(axis("tad_axis_0")->getOrigin(), ring->mesh->frame_origin + point(0, 10, 0)));
    EXPECT_GT(changed->count(), changes);
}

TEST_F(TadsPartsTest, ARingRebuiltWhileInTheHandlesStaysThereAndIsConfirmedAsRebuilt) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(0, point(0, 0, 0));
    // The value changes between the pick and the confirmation, so the rebuild has to put the new
    // ring into the handles in place of the old one.
    ui->dsbRingDiameter->setValue(5.0);
    settle();
    EXPECT_TRUE(command->isPlacingRing());
    confirmRing();
    Object3D* ring = element("custom_ring_0");
    ASSERT_NE(ring, nullptr);
    // The diameter 5.0 is stored as the radius 2.5.
    EXPECT_FLOAT_EQ(ring->mesh->vertex_values[0], 2.5f);
    EXPECT_NE(element("screw_0"), nullptr);
    EXPECT_FALSE(command->isPlacingRing());
}

TEST_F(TadsPartsTest, EditingARingTakesItsPinOutUntilTheConfirmation) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(0, point(0, 0, 0));
    confirmRing();
    ASSERT_TRUE(command->isDefined());
    // The choice is queued before the click, because the button of a TAD already defined asks what
    // to do with it as soon as it is pressed.
    choices = {2};  // Edit
    ui->pbPickTADS1->click();
    settle();
    // Taking the pin out is what makes the TAD undefined while its ring is moved. The ring itself
    // stays in the scene.
    EXPECT_EQ(element("screw_0"), nullptr);
    EXPECT_FALSE(command->isDefined());
    EXPECT_TRUE(command->isPlacingRing());
    EXPECT_NE(element("custom_ring_0"), nullptr);
    confirmRing();
    EXPECT_TRUE(command->isDefined());
}

// The way out of a ring placed or edited in the handles keeps it, pinned, as leaving does, and gives the
// window back.
TEST_F(TadsPartsTest, EscapeOrCancelConfirmsTheRingInTheHandlesAndFreesTheWindow) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    // Key presses go to the active window, so Escape needs the window to be active.
    ASSERT_TRUE(activateWindow(window.get()));
    QMenuBar* menus = window->findChild<QMenuBar*>();
    // Each of the four cases uses a position of its own, 0 to 3, so that no case meets a ring left
    // by an earlier one.
    int index = 0;
    for (const bool edited : {false, true})
        for (const PickExit way : {PickExit::Escape, PickExit::Cancel}) {
            SCOPED_TRACE(std::string(edited ? "edited by " : "placed by ") + pickExitName(way));
            const QString pin = QStringLiteral("screw_%1").arg(index);
            // The picks fall at x = -3, -1, 1 and 3, all well inside the patch.
            placeRing(index, point(float(2 * index) - 3.0f, 0, 0));
            // For an edit the ring is first confirmed and then opened again. The pin must be gone
            // before the way out is taken, otherwise its presence afterwards would prove nothing.
            if (edited) {
                confirmRing();
                ASSERT_NE(element(pin), nullptr);
                choices = {2};  // Edit
                pickButton(index)->click();
                settle();
                ASSERT_EQ(element(pin), nullptr);
            }
            ASSERT_TRUE(command->isPlacingRing());
            // Placing locks the workflow and the menus together, and the checks after the exit
            // demand both back.
            EXPECT_FALSE(ui->wizardframe->isEnabled() || menus->isEnabled());
            ASSERT_TRUE(pickCancelShown(window.get()))
                << "a visible way out while the ring is in the handles";
            takePickExit(window.get(), way, ui->dsbRingDiameter);
            EXPECT_FALSE(command->isPlacingRing());
            EXPECT_NE(element(pin), nullptr) << "the ring is kept, pinned";
            EXPECT_TRUE(command->isDefined());
            EXPECT_TRUE(ui->wizardframe->isEnabled() && menus->isEnabled() &&
                        ui->frameNavigation->isVisible());
            EXPECT_TRUE(ui->pbPickTADS1->isEnabled());
            EXPECT_FALSE(pickCancelShown(window.get()));
            ++index;
        }
}

// Our choice: leaving the step while a ring is in the handles keeps it, pinned.
TEST_F(TadsPartsTest, LeavingWhileARingIsPlacedConfirmsIt) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(3, point(-3, 0, 3));
    // Called directly, with no confirmation before it, as when the workflow moves off the step.
    command->leaveCommand();
    settle();
    EXPECT_FALSE(command->isPlacingRing());
    EXPECT_NE(element("screw_3"), nullptr);
    // The axis shows that leaving goes through the full confirmation and does not merely add a
    // pin.
    EXPECT_NE(axis("tad_axis_3"), nullptr);
    EXPECT_TRUE(ui->wizardframe->isEnabled());
}

TEST_F(TadsPartsTest, TheHolderIsThePsmOneExactlyWhileTheMarkerExists) {
    start(kScanBodyScheme);
    // A tilted axis and an origin away from zero, so that a holder left in the world frame would
    // fail the comparison below.
    const point o(3, -2, 5), y = meshkernel::normalized(point(0.2f, 1, 0.1f));
    addScrew(2, o, y);
    // The two reference meshes are told apart by their vertex counts, which is why the test first
    // asserts that the counts differ.
    const std::unique_ptr<Mesh> standard(tadHolderMesh()), psm(tadHolderMeshPsm());
    ASSERT_NE(standard->vertices.size(), psm->vertices.size());
    // The third pass removes the marker again, which shows that the choice is made anew on each
    // call and is not remembered.
    for (bool marker : {false, true, false}) {
        if (marker)
            scene()->addMarker3D(point(0, 0, 0), 1.5f, QColor(Qt::gray), "PSM", QString(), QString(), 1.0f);
        else if (Marker3D* m = scene()->getMarker3D("PSM"))
            scene()->removeMarker3D(m, false);
        command->addTadHolder(2);
        // The holder's object name is spelled this way in the scene, so the lookup must use it
        // unchanged.
        Object3D* holder = element("holer_2");
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->mesh->vertices.size(), (marker ? psm : standard)->vertices.size()) << marker;
        EXPECT_TRUE(near(holder->mesh->frame_origin, o)) << "in the screw's frame";
        EXPECT_TRUE(near(holder->mesh->frame_axis_y, y));
        EXPECT_EQ(holder->getColor(), QColor(255, 191, 0));
        EXPECT_FLOAT_EQ(holder->getAlpha(), 0.5f);
        EXPECT_FALSE(holder->persistent) << "not written into the project";
    }
    // Position 4 was never given a screw, so there is no frame to put a holder in.
    command->addTadHolder(4);
    EXPECT_EQ(element("holer_4"), nullptr) << "no screw, no holder";
}

// --- axes and the common insertion direction ---

class TadsAxesTest : public TadsPartsTest {
protected:
    // Screws 0 to 2, each axis turned another way; the step entered, which gives each its grey axis.
    void startWithScrews() {
        // The arch and the screws must be in the scene before start, because entering the step is
        // what gives the TADs their axes.
        scene()->addObject3D(octahedron(point(1, 2, 3), 4), "upperArch", false, false);
        addScrew(0, origins[0], dirs[0]);
        addScrew(1, origins[1], dirs[1]);
        addScrew(2, origins[2], dirs[2]);
        start(kScanBodyScheme);
    }
    // Two screws lean against each other in x and the third leans in z. The sum of the first two
    // directions is thus exactly along y, and a wrongly counted third one would show as a tilt.
    const point origins[3] = {point(-5, 0, -10), point(5, 0, -10), point(0, 2, 4)};
    const point dirs[3] = {meshkernel::normalized(point(0.3f, 1, 0)),
                           meshkernel::normalized(point(-0.3f, 1, 0)),
                           meshkernel::normalized(point(0, 1, 0.5f))};
};

TEST_F(TadsAxesTest, EveryDefinedTadShowsAGreyAxisAlongItsScrewAndOnlyItsBoxIsEnabled) {
    startWithScrews();
    for (int i = 0; i < 3; ++i) {
        Axis3D* a = axis(QStringLiteral("tad_axis_%1").arg(i));
        ASSERT_NE(a, nullptr) << i;
        // The axis runs from 10 behind the screw's origin to 20 beyond it, 30 in all.
        EXPECT_TRUE(near(a->getOrigin(), origins[i] - 10.0f * dirs[i])) << i;
        EXPECT_TRUE(near(a->getDirection(), dirs[i])) << i;
        EXPECT_NEAR(a->getLength(), 30.0f, kTol) << i;
        EXPECT_EQ(a->getLineWidth(), 2) << i;
        EXPECT_TRUE(a->isSeeThrough()) << i;
        EXPECT_NEAR(a->getColor().red(), 100, 1) << i;
        EXPECT_NEAR(a->getColor().green(), 100, 1) << i;
    }
    // All six boxes are visited, so positions 3 to 5, which have no screw, must be disabled.
    for (int i = 0; i < CmdTADS::kPositions; ++i)
        EXPECT_EQ(axisBox(i)->isEnabled(), i < 3) << i;
    EXPECT_FALSE(ui->cbTadsAxis->isChecked());
    // isHidden reports the widget's own state, whereas isVisible would also depend on whether its
    // parents are shown.
    EXPECT_TRUE(ui->frTadsAxis->isHidden());
    EXPECT_EQ(axis("tads_axis"), nullptr);
    EXPECT_EQ(axis("model_axis"), nullptr);
}

TEST_F(TadsAxesTest,
       TheAverageAxisNeedsTwoGreenAxesItsCentreIsThatOfAllAxesAndItsDirectionThatOfTheGreenOnes) {
    startWithScrews();
    ui->cbTadsAxis->click();
    ASSERT_TRUE(ui->rbUseModelInsertDirection->isChecked()) << "the model direction first";
    ui->rbUseAverageInsertDirection->click();
    ASSERT_TRUE(ui->rbUseAverageInsertDirection->isChecked() && !ui->rbUseModelInsertDirection->isChecked());
    // Choosing the average takes away the model axis that came with the default choice.
    EXPECT_EQ(axis("model_axis"), nullptr);

    axisBox(0)->click();
    EXPECT_EQ(axis("tad_axis_0")->getColor(), QColor(Qt::green));
    EXPECT_EQ(axis("tads_axis"), nullptr) << "a single green axis gives no average";

    // The second selection is the first moment at which an average exists.
    axisBox(1)->click();
    Axis3D* average = axis("tads_axis");
    ASSERT_NE(average, nullptr);
    // All three origins count here: c = (0, 0.667, -5.333). The green ones alone would give (0, 0,
    // -10).
    const point c = (origins[0] + origins[1] + origins[2]) / 3.0f;
    // The x parts 0.3 and -0.3 cancel, so u = (0, 1, 0). The axis then starts at (0, -9.333,
    // -5.333) and its length of 20 puts c in the middle.
    const point u = meshkernel::normalized(dirs[0] + dirs[1]);
    EXPECT_TRUE(near(average->getDirection(), u));
    EXPECT_TRUE(near(average->getOrigin(), c - 10.0f * u)) << "the grey axis counts for the centre";
    EXPECT_NEAR(average->getLength(), 20.0f, kTol);
    EXPECT_EQ(average->getColor(), QColor(Qt::red));
    EXPECT_EQ(average->getLineWidth(), 3);
    // A lower bound, since the earlier clicks on the direction controls may have cleaned the step
    // as well.
    EXPECT_GE(last->cleaned, 2) << "each selection cleans the last step";
}

TEST_F(TadsAxesTest, TheModelAxisRunsAlongTheArchsVerticalOnceTheNextStepIsCompleted) {
    // A half length of 0 stands for an axis whose two ends both lie in the barycentre. A negative
    // one swaps the ends, so the axis points along -y.
    const struct {
        int scheme;
        const char* arch;
        bool nextCompleted;
        float halfLength;  // along +y from the barycentre
    } cases[] = {
        {kScanBodyScheme, "upperArch", true, 10.0f},
        {kScanBodyScheme, "upperArch", false, 0.0f},
        {14, "lowerArch", true, -10.0f},  // a lower-arch scheme: the axis turned over
    };
    start(kScanBodyScheme);
    for (const auto& c : cases) {
        // Nothing of the previous case may remain, neither its arch nor its axes.
        scene()->clearAll();
        const point b(1, 2, 3);
        scene()->addObject3D(octahedron(b, 4), c.arch, false, false);
        addScrew(0, point(0, 0, 0), point(0, 1, 0));
        switchScheme(c.scheme);
        // This has to follow switchScheme, which replaces next by a new step that is not
        // completed.
        next->completed = c.nextCompleted;
        // A box still checked from the previous case is cleared first, so that the next click
        // always switches the common direction on and builds the model axis from the current state
        // of next.
        if (ui->cbTadsAxis->isChecked()) ui->cbTadsAxis->click();
        ui->cbTadsAxis->click();
        Axis3D* model = axis("model_axis");
        ASSERT_NE(model, nullptr) << c.scheme;
        const std::array<float, 6> ends = model->endPoints();
        // The six numbers are the start point followed by the end point. With the barycentre (1,
        // 2, 3) and half length 10 they are (1, -8, 3) and (1, 12, 3); with -10 they trade places.
        EXPECT_TRUE(near(point(ends[0], ends[1], ends[2]), b - point(0, c.halfLength, 0))) << c.scheme;
        EXPECT_TRUE(near(point(ends[3], ends[4], ends[5]), b + point(0, c.halfLength, 0))) << c.scheme;
    }
}

TEST_F(TadsAxesTest, UncheckingTheCommonDirectionGreysEverySelectedAxisAndRemovesTheCommonAxes) {
    startWithScrews();
    ui->cbTadsAxis->click();
    ui->rbUseAverageInsertDirection->click();
    axisBox(0)->click();
    // Position 1 stays unselected, so the loop below covers axes that were green as well as one
    // that never was.
    axisBox(2)->click();
    ASSERT_NE(axis("tads_axis"), nullptr);
    ui->cbTadsAxis->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(axis(QStringLiteral("tad_axis_%1").arg(i))->getColor(), QColor(Qt::green)) << i;
        EXPECT_FALSE(axisBox(i)->isChecked()) << i;
    }
    EXPECT_EQ(axis("tads_axis"), nullptr);
    EXPECT_EQ(axis("model_axis"), nullptr);
    EXPECT_TRUE(ui->frTadsAxis->isHidden());
    // The controls read back from the scene agree.
    command->runCommand();
    // runCommand sets the controls from the scene's axes. An axis left behind would check the box
    // again here.
    EXPECT_FALSE(ui->cbTadsAxis->isChecked());
}

TEST_F(TadsAxesTest, ClickingTheCheckedDirectionAgainKeepsItAndChangesNothing) {
    startWithScrews();
    ui->cbTadsAxis->click();
    ui->rbUseAverageInsertDirection->click();
    axisBox(0)->click();
    axisBox(1)->click();
    // The pointer is kept so that the test can later tell the same axis object from one made anew.
    Axis3D* average = axis("tads_axis");
    ASSERT_NE(average, nullptr);
    // The earlier clicks have already cleaned the last step, so the later check compares against
    // this count and not against zero.
    const int cleaned = last->cleaned;
    last->completed = true;  // a question would be asked if anything changed
    ui->rbUseAverageInsertDirection->click();
    EXPECT_TRUE(ui->rbUseAverageInsertDirection->isChecked());
    EXPECT_FALSE(ui->rbUseModelInsertDirection->isChecked());
    EXPECT_EQ(axis("tads_axis"), average);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(last->cleaned, cleaned);
}

TEST_F(TadsAxesTest, ARefusedChangeOfTheDirectionsPutsTheControlBackWithTheLastStepKept) {
    startWithScrews();
    ui->cbTadsAxis->click();
    // Set after the common direction was switched on, because a cleaning by that click would have
    // reset the flag. From here on a change has something to lose and must ask.
    last->completed = true;
    // The title and the message are recorded as one string joined by a bar, and the comparison
    // covers the whole text.
    const QString question =
        "Change insert direction configuration? | The already defined structure will be deleted and willhave "
        "to be rebuilt going back to the last step.\nAre you sure you want to proceed ?";
    // checkedAfter is the state of each control before the click, which a refusal must bring back.
    const struct {
        const char* what;
        QAbstractButton* control;
        bool checkedAfter;
    } cases[] = {
        {"a TAD axis", axisBox(1), false},
        {"the average direction", ui->rbUseAverageInsertDirection, false},
        {"the common direction off", ui->cbTadsAxis, true},
    };
    for (const auto& c : cases) {
        asked.clear();
        // One refusal is queued for each click, and the exact comparison of asked makes sure that
        // one question came and no more.
        answers = {false};
        c.control->click();
        EXPECT_EQ(asked, QStringList{question}) << c.what;
        EXPECT_EQ(c.control->isChecked(), c.checkedAfter) << c.what;
        EXPECT_NE(axis("tad_axis_1")->getColor(), QColor(Qt::green)) << c.what;
        // The model axis survives all three refusals, including the one that would have switched
        // the common direction off.
        EXPECT_NE(axis("model_axis"), nullptr) << c.what;
        EXPECT_TRUE(ui->rbUseModelInsertDirection->isChecked()) << c.what;
        // cleanResults clears this flag, so finding it still set shows that the last step was not
        // cleaned.
        EXPECT_TRUE(last->completed) << c.what;
    }
}

TEST_F(TadsAxesTest, EnteringTheStepShowsTheScenesDirectionWhateverThePageShowedBefore) {
    scene()->addObject3D(octahedron(point(1, 2, 3), 4), "upperArch", false, false);
    // Builds the scene as a finished choice leaves it: two screws with green axes of the usual
    // extent and, after the loop, the average axis. The page has to be worked out from these
    // objects alone.
    for (int i = 0; i < 2; ++i) {
        addScrew(i, origins[i], dirs[i]);
        scene()->addAxis3DFromPoints(origins[i] - 10.0f * dirs[i], origins[i] + 20.0f * dirs[i],
                                     QColor(Qt::green), 2, QStringLiteral("tad_axis_%1").arg(i));
    }
    scene()->addAxis3DFromPoints(point(0, 0, 0), point(0, 1, 0), QColor(Qt::red), 3, "tads_axis");
    {
        // The model direction, left over from another project.
        const QSignalBlocker quiet(ui->rbUseModelInsertDirection);
        // The signals are blocked so that this only sets the look of the page and does not count
        // as a user's choice.
        ui->rbUseModelInsertDirection->setChecked(true);
    }
    start(kScanBodyScheme);
    EXPECT_TRUE(ui->cbTadsAxis->isChecked());
    EXPECT_TRUE(axisBox(0)->isChecked() && axisBox(1)->isChecked());
    // The tads_axis in the scene decides for the average and overrides the leftover button.
    EXPECT_TRUE(ui->rbUseAverageInsertDirection->isChecked());
    EXPECT_FALSE(ui->rbUseModelInsertDirection->isChecked());
}

TEST_F(TadsPartsTest, RebuiltRingsKeepTheirAxesInTheCommonDirection) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(0, point(-4, 0, 0));
    confirmRing();
    placeRing(1, point(4, 0, 0));
    confirmRing();
    ui->cbTadsAxis->click();
    ui->rbUseAverageInsertDirection->click();
    axisBox(0)->click();
    axisBox(1)->click();
    ASSERT_NE(axis("tads_axis"), nullptr);
    // Both rings are rebuilt, and with them their pins and axes. The green colour and the checked
    // boxes must be carried over to the new axes, or the average would lose the selections it
    // needs.
    ui->dsbRingDiameter->setValue(5.0);
    settle();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(axis(QStringLiteral("tad_axis_%1").arg(i))->getColor(), QColor(Qt::green)) << i;
        EXPECT_TRUE(axisBox(i)->isChecked()) << i;
    }
    Axis3D* average = axis("tads_axis");
    ASSERT_NE(average, nullptr) << "the common direction stays";
    // Both pins run straight into the flat patch, so their average is -y as well.
    EXPECT_TRUE(near(average->getDirection(), point(0, -1, 0)));
}

// --- ring and arm parameters ---

TEST_F(TadsPartsTest, ThePageShowsTheWizardsValuesAndTheFramesOfTheSchemeFamily) {
    // manual decides between the ring type and height frames and the custom ring frame; arms
    // decides on the arm frame alone. The two are independent, as schemes 4 and 18 show: both are
    // manual, and one has arms.
    const struct {
        int scheme;
        bool manual, arms;
    } cases[] = {
        {2, false, true},   {3, false, true},  {4, true, true},
        {16, false, false}, {18, true, false}, {41, true, true},
    };
    // The settings are written before the page is first shown. The radius 2.5 appears as the
    // diameter 5.0, and the one height 2.0 appears both as the ring height and as the arm
    // thickness.
    wizard->processPrefs.tadsExtRadius = 2.5f;
    wizard->processPrefs.tadRingHeight = 2.0f;
    wizard->processPrefs.tadRingType = 2;
    start(kScanBodyScheme);
    for (const auto& c : cases) {
        switchScheme(c.scheme);
        EXPECT_EQ(ui->frRingTypes->isHidden(), c.manual) << c.scheme;
        EXPECT_EQ(ui->frRingHeight->isHidden(), c.manual) << c.scheme;
        EXPECT_EQ(ui->frRingsParams->isHidden(), !c.manual) << c.scheme;
        EXPECT_EQ(ui->frTADArmsParams->isHidden(), !c.arms) << c.scheme;
        EXPECT_DOUBLE_EQ(ui->dsbRingDiameter->value(), 5.0) << c.scheme;
        EXPECT_DOUBLE_EQ(ui->dsbRingHeight->value(), 2.0) << c.scheme;
        EXPECT_DOUBLE_EQ(ui->dsbArmThickness->value(), 2.0) << c.scheme;
        EXPECT_TRUE(ui->cbRingOvalized_TADS->isChecked() && !ui->cbRingTolerant_TADS->isChecked())
            << c.scheme;
    }
}

TEST_F(TadsPartsTest, AHoleTooWideForTheRingIsNarrowedToKeepTheWallAndTheRingsFollow) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(0, point(0, 0, 0));
    confirmRing();
    // The limit checked below depends on this outer diameter.
    ASSERT_DOUBLE_EQ(ui->dsbRingDiameter->value(), 4.3);
    // A hole of 3.0 in a ring of 4.3 would leave a wall of (4.3 - 3.0) / 2 = 0.65. The value falls
    // back to 2.5, which leaves 0.9.
    ui->dsbCustomRingHoleDiameter->setValue(3.0);
    EXPECT_NEAR(ui->dsbCustomRingHoleDiameter->value(), 2.5, 1e-9);
    // The ring is rebuilt with the narrowed hole, 2.5 / 2 = 1.25, not with the 1.5 that was typed.
    EXPECT_NEAR(element("custom_ring_0")->mesh->vertex_values[1], 1.25f, 1e-6);
}

TEST_F(TadsPartsTest, TheArmStaysWithinTheCustomRingHeight) {
    scene()->addObject3D(flatPatch(), "upperArch", false, false);
    start(kManualScheme);
    placeRing(0, point(0, 0, 0));
    confirmRing();
    // The ring is 1.0 high at this point, so an arm of 2.5 would stick out of it and the ring
    // height is raised to match.
    ui->dsbArmThickness->setValue(2.5);
    EXPECT_DOUBLE_EQ(ui->dsbCustomRingHeight->value(), 2.5) << "a thicker arm raises the ring";
    EXPECT_FLOAT_EQ(element("custom_ring_0")->mesh->vertex_values[2], 2.5f);
    EXPECT_FLOAT_EQ(wizard->tadRingHeight(), 2.5f);
    // The other direction: the arm is still 2.5 thick, so lowering the ring to 1.5 takes the arm
    // down with it. The wizard's height follows in both cases.
    ui->dsbCustomRingHeight->setValue(1.5);
    EXPECT_DOUBLE_EQ(ui->dsbArmThickness->value(), 1.5) << "a lower ring thins the arm";
    EXPECT_FLOAT_EQ(wizard->tadRingHeight(), 1.5f);
    EXPECT_FLOAT_EQ(element("custom_ring_0")->mesh->vertex_values[2], 1.5f);
}

TEST_F(TadsPartsTest, ARingHeightChangeRemovesTheArmsOfItsScheme) {
    // In schemes 39 to 41 the definitions of TADs 0 and 1 go and those of 2 to 5 stay, while the
    // arm curves go for all six. In schemes 16 and 29 nothing is removed.
    const struct {
        int scheme;
        int armDefinitionsRemoved;  // TADs 0 .. n-1
        bool armsRemoved;
    } cases[] = {
        {39, 2, true}, {40, 2, true},  {41, 2, true},  {2, 6, true},
        {46, 6, true}, {16, 0, false}, {29, 0, false},
    };
    start(kScanBodyScheme);
    for (const auto& c : cases) {
        scene()->clearAll();
        // Every position gets both a definition, whose name carries the scheme, and an arm curve,
        // so that what is removed can be told from what is kept.
        for (int i = 0; i < CmdTADS::kPositions; ++i) {
            scene()->addObject3D(octahedron(point(0, 0, 0), 1),
                                 QStringLiteral("arm_def%1_%2").arg(i).arg(c.scheme), false, true);
            scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, QColor(Qt::blue),
                                QStringLiteral("arm_%1").arg(i), 2);
        }
        scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, QColor(Qt::blue), "bar_0", 2);
        scene()->addObject3D(octahedron(point(0, 0, 0), 1), "bar_def_1", false, true);
        // Put back to 1.0 before switchScheme shows it on the page. Otherwise the box would still
        // hold 1.5 from the previous case, and setting the same value again sends no change
        // signal.
        wizard->processPrefs.tadRingHeight = 1.0f;
        switchScheme(c.scheme);
        ui->dsbArmThickness->setValue(1.5);
        for (int i = 0; i < CmdTADS::kPositions; ++i) {
            // Compares two truths: the definition is gone exactly when its position lies below the
            // number given for the scheme.
            EXPECT_EQ(element(QStringLiteral("arm_def%1_%2").arg(i).arg(c.scheme)) == nullptr,
                      i < c.armDefinitionsRemoved)
                << c.scheme << " " << i;
            EXPECT_EQ(scene()->getCurve3D(QStringLiteral("arm_%1").arg(i)) == nullptr, c.armsRemoved)
                << c.scheme << " " << i;
        }
        EXPECT_EQ(scene()->getCurve3D("bar_0") == nullptr, c.armsRemoved) << c.scheme;
        EXPECT_EQ(element("bar_def_1") == nullptr, c.armsRemoved) << c.scheme;
    }
}

TEST_F(TadsPartsTest, ARingHeightChangeAsksWhileAFrameworkExistsAndARefusalTakesTheValueBack) {
    const QString question =
        "Change ring height? | The already defined structure will be deleted and willhave to be rebuilt "
        "going "
        "back to the last step.\nAre you sure you want to proceed ?";
    // The framework is the structure that would be lost, so its presence alone decides here
    // whether a question comes.
    const struct {
        const char* what;
        bool framework;
        QList<bool> answers;
        bool changes;
    } cases[] = {
        {"no framework: no question", false, {}, true},
        {"refused", true, {false}, false},
        {"accepted", true, {true}, true},
    };
    start(kScanBodyScheme);
    // Both boxes edit the one ring height of the wizard, so they must ask, change and take back
    // alike.
    for (QDoubleSpinBox* box : {ui->dsbArmThickness, ui->dsbRingHeight}) {
        for (const auto& c : cases) {
            const std::string what = c.what + std::string(box == ui->dsbRingHeight ? " (ring)" : " (arm)");
            scene()->clearAll();
            if (c.framework) scene()->addObject3D(octahedron(point(0, 0, 0), 1), "frameWork", false, false);
            // Each case starts from 1.0, which runCommand writes into the boxes; a refusal has to
            // return to this value.
            wizard->processPrefs.tadRingHeight = 1.0f;
            command->runCommand();
            asked.clear();
            answers = c.answers;
            // Resets the title, so that an asterisk found afterwards comes from this case's
            // change.
            window->updateWindowTitle("", true);
            box->setValue(1.7);
            EXPECT_EQ(asked, c.framework ? QStringList{question} : QStringList{}) << what;
            // After a refusal the box itself must show 1.0 again, or the page and the wizard would
            // disagree.
            EXPECT_DOUBLE_EQ(box->value(), c.changes ? 1.7 : 1.0) << what;
            EXPECT_FLOAT_EQ(wizard->tadRingHeight(), c.changes ? 1.7f : 1.0f) << what;
            // The framework survives a refusal and is removed when the change is accepted.
            EXPECT_EQ(element("frameWork") != nullptr, c.framework && !c.changes) << what;
            EXPECT_EQ(modified(), c.changes) << what;
        }
    }
}

TEST_F(TadsPartsTest, TheRingTypeAsksOnceTheLastStepIsCompletedAndTheSameTypeCleansNothing) {
    // Type 1 is the tolerant box and type 2 the ovalized one. Clicking the type already set must
    // neither clean anything nor leave both boxes unchecked.
    const struct {
        const char* what;
        bool lastCompleted;
        QList<bool> answers;
        bool ovalized;  // clicked, else the standard type again
        int typeAfter;
        int cleans;
    } cases[] = {
        {"the same type", false, {}, false, 1, 0},
        {"another type", false, {}, true, 2, 1},
        {"refused", true, {false}, true, 1, 0},
        {"accepted", true, {true}, true, 2, 1},
    };
    start(kScanBodyScheme);
    for (const auto& c : cases) {
        wizard->processPrefs.tadRingType = 1;
        command->runCommand();
        // Set after runCommand and before the click, so that the question depends on this case
        // alone.
        last->completed = c.lastCompleted;
        // The same recording step serves all cases, so the number of cleans is taken as a
        // difference.
        const int cleaned = last->cleaned;
        asked.clear();
        answers = c.answers;
        (c.ovalized ? ui->cbRingOvalized_TADS : ui->cbRingTolerant_TADS)->click();
        EXPECT_EQ(asked.size(), c.lastCompleted ? 1 : 0) << c.what;
        EXPECT_EQ(wizard->processPrefs.tadRingType, c.typeAfter) << c.what;
        // Both boxes are checked after every case, because a refused click has already toggled
        // them and they must be put back as a pair.
        EXPECT_EQ(ui->cbRingOvalized_TADS->isChecked(), c.typeAfter == 2) << c.what;
        EXPECT_EQ(ui->cbRingTolerant_TADS->isChecked(), c.typeAfter == 1) << c.what;
        EXPECT_EQ(last->cleaned - cleaned, c.cleans) << c.what;
    }
}

TEST_F(TadsPartsTest, ThePreparedArchTakesTheWorkingArchsPlaceAndTheUnpreparedOneIsKeptHidden) {
    start(kManualScheme);
    scene()->addObject3D(octahedron(point(0, 0, 0), 3), "upperArch", false, false);
    // The pointer follows the object itself, which is to be found under another name later on.
    Object3D* unprepared = element("upperArch");
    // An original left from an earlier preparation. It must give way to the current unprepared
    // arch, or the name would be taken twice.
    scene()->addObject3D(octahedron(point(0, 0, 0), 2), "upperArch_orig", false, true);
    // TAD 1 has a custom ring and TAD 2 has none, which is the difference that decides whose arm
    // is removed.
    for (const char* name : {"upper_undercut", "upper_refined", "custom_ring_1", "arm_def1_4", "arm_def2_4"})
        scene()->addObject3D(octahedron(point(0, 0, 0), 1), name, false, false);
    for (const char* name : {"arm_1", "arm_2"})
        scene()->addCurve3D({point(0, 0, 0), point(1, 0, 0)}, QColor(Qt::blue), name, 2);
    SignalRecord<> completed(command.get(), &Command::completedPostProcessing);

    // A worker whose prepared mesh is empty stands for a preparation without a result. The scene
    // stays untouched and no completion is announced, so the workflow does not move on.
    command->postProcessCompleted(std::make_unique<WorkerPrepare>());
    EXPECT_EQ(element("upperArch"), unprepared) << "no prepared mesh: nothing changes";
    EXPECT_NE(element("upper_undercut"), nullptr);
    EXPECT_EQ(completed.count(), 0);

    auto record = std::make_unique<WorkerPrepare>();
    record->prepared.reset(octahedron(point(0, 0, 0), 5));
    // Taken before the record is moved away, since record is null afterwards. It serves to show
    // that the scene holds this very mesh and not a copy.
    Mesh* prepared = record->prepared.get();
    command->postProcessCompleted(std::move(record));
    ASSERT_NE(element("upperArch"), nullptr);
    EXPECT_EQ(element("upperArch")->mesh, prepared);
    EXPECT_EQ(element("upperArch")->getColor(), QColor(230, 230, 230));
    // The old arch is renamed and hidden, not rebuilt, so it can be brought back later.
    EXPECT_EQ(element("upperArch_orig"), unprepared);
    EXPECT_FALSE(unprepared->isVisible());
    for (const char* gone : {"upper_undercut", "upper_refined", "arm_def1_4"})
        EXPECT_EQ(element(gone), nullptr) << gone;
    EXPECT_EQ(scene()->getCurve3D("arm_1"), nullptr) << "the arm of a custom ring";
    EXPECT_NE(scene()->getCurve3D("arm_2"), nullptr) << "TAD 2 has no custom ring";
    EXPECT_NE(element("arm_def2_4"), nullptr);
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(modified());
}

// An opened project whose TADs are placed resumes on the TADs step; "Next" prepares the working arch on
// the pool under the busy page, and once it is prepared the workflow moves on to the orientation.
class TadsPreparationTest : public MainWindowTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }
    // Variable steps are numbered from 1, so the first kind in the list is step 1. A kind that the
    // scheme does not have gives indexOf -1 and so step 0.
    int stepOf(StepKind kind) { return int(wizard().variableStepKinds().indexOf(kind)) + 1; }
    Object3D* element(const char* name) { return scene()->getObject3D(name); }
};

TEST_F(TadsPreparationTest, NextPreparesTheArchWithItsTadsAndMovesOn) {
    // The project data below holds plain pointers to these meshes, so they are kept alive by the
    // test for both cases. They also serve as the reference for the vertex and face counts.
    const std::unique_ptr<Mesh> arch(octahedron(point(0, 0, 0), 20)), lower(octahedron(point(0, -30, 0), 20));
    const std::unique_ptr<Mesh> screw(octahedron(point(10, 0, 0), 1));
    const std::unique_ptr<Mesh> ring(CmdTADS::makeCustomRingMesh(2.15f, 1.125f, 1.0f));
    struct Case {
        int scheme;
        const Mesh* joined;  // what the arch takes in
    };
    // In the scan body scheme the arch takes in the screw. In the manual one it takes in the ring,
    // although the hidden pin screw_0 is in the scene too.
    for (const Case& c : {Case{kScanBodyScheme, screw.get()}, Case{kManualScheme, ring.get()}}) {
        SCOPED_TRACE(c.scheme);
        const bool manual = c.scheme == kManualScheme;
        ProjectWriteData w;
        w.objects.push_back({"upperArch", arch.get(), Qt::gray, 1.0f, true, false, false});
        w.objects.push_back({"lowerArch", lower.get(), Qt::gray, 1.0f, true, false, false});
        // In manual schemes the screw is the pin hidden in the ring.
        w.objects.push_back({"screw_0", screw.get(), Qt::gray, 1.0f, !manual, false, false});
        if (manual) w.objects.push_back({"custom_ring_0", ring.get(), Qt::gray, 1.0f, true, false, false});
        // Both projects contain an arm on TAD 0, which must survive in one scheme and go in the
        // other.
        w.curves.push_back({"arm_0", {point(10, 0, 0), point(0, 0, 5)}, Qt::gray, 6, true, false, false});
        w.scheme = c.scheme;
        boxes.queue(QMessageBox::Ok);  // the discard question of the second project
        window->openDocument(writeProjectFile(file(QString("tads%1.3dw").arg(c.scheme)), w));
        ASSERT_TRUE(waitForLoads(openCommand(*window)));
        settle();
        ASSERT_EQ(wizard().currentStepIndex(), stepOf(StepKind::Tads));
        auto* tads = qobject_cast<CmdTADS*>(wizard().currentCommand());
        ASSERT_NE(tads, nullptr);
        // The two states differ here: the TADs are all placed, which is enough for Next, yet the
        // step is not completed until the arch has been prepared.
        EXPECT_TRUE(tads->hasRequiredTads());
        EXPECT_FALSE(tads->isCompleted()) << "not prepared yet";
        // Counted before the preparation, because the object under this name is replaced by the
        // joined arch.
        const std::size_t archVertices = element("upperArch")->mesh->vertices.size();

        ASSERT_TRUE(ui().tbNext->isEnabled());
        ui().tbNext->click();
        // Directly after the click the work is still running on the pool, so the step must report
        // it and the workflow must not have moved yet.
        EXPECT_TRUE(tads->isPreparing());
        EXPECT_EQ(wizard().currentStepIndex(), stepOf(StepKind::Tads));
        // Waits for the worker for up to a minute. The settle after it lets the events that move
        // the workflow on run before the scene is checked.
        ASSERT_TRUE(waitUntil([&] { return !tads->isPreparing(); }, 60000));
        settle();

        Object3D* unprepared = element("upperArch_orig");
        ASSERT_NE(unprepared, nullptr);
        EXPECT_FALSE(unprepared->isVisible());
        EXPECT_EQ(unprepared->mesh->vertices.size(), archVertices);
        ASSERT_NE(element("upperArch"), nullptr);
        // The counts add up exactly, so the joining neither merges vertices nor drops faces. If
        // the pin were joined along with the ring in the manual scheme, the sum would be too high.
        EXPECT_EQ(element("upperArch")->mesh->vertices.size(), archVertices + c.joined->vertices.size());
        EXPECT_EQ(element("upperArch")->mesh->faces.size(), arch->faces.size() + c.joined->faces.size());
        EXPECT_EQ(scene()->getCurve3D("arm_0") == nullptr, manual) << "the arm of a custom ring goes";
        EXPECT_TRUE(tads->isCompleted());
        EXPECT_EQ(wizard().currentStepIndex(), stepOf(StepKind::Orientation));
        EXPECT_TRUE(ui().wizardframe->isEnabled()) << "the busy page is down";

        // Back on the TADs step, the reset takes the TADs away and with them the prepared arch.
        ui().tbPrev->click();
        settle();
        // The same command object is current again, so the pointer tads stays valid for the last
        // check.
        ASSERT_EQ(wizard().currentCommand(), tads);
        // The answer is queued before the click, because the reset asks for a confirmation.
        boxes.queue(QMessageBox::Ok);
        ui().pbResetToOriginal->click();
        settle();
        EXPECT_EQ(element("upperArch_orig"), nullptr);
        ASSERT_NE(element("upperArch"), nullptr);
        // Back to the count before the preparation, so the arch in use is again the one without
        // the joined TADs.
        EXPECT_EQ(element("upperArch")->mesh->vertices.size(), archVertices);
        EXPECT_TRUE(element("upperArch")->isVisible());
        // The screw or the ring with its pin is gone as well, so the step is back to having no
        // TAD.
        EXPECT_FALSE(tads->isDefined());
    }
}

}  // namespace
