// The framework job record filled from scenes built in code: defaults, collection rules per scheme
// family, the refusals before launch, the dispatch to the worker bodies and the pool launch.
#include <gtest/gtest.h>
#include <omp.h>

#include <QColor>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/expander/frameworkjobcollect.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/filter.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/tubemesh.h"
#include "builders/workers/frameworkjob.h"
#include "builders/workers/pooljob.h"
#include "command_test_support.h"
#include "fixtures.h"

namespace {

using meshkernel::point;

// 0.25 has the same value as float and as double, so the cell size can be compared exactly after
// its conversion.
constexpr float kTessellation = 0.25f;

// A flat grid patch in the plane y = 0 from x0 to x0 + 4 and z from 0 to 4.
meshkernel::Mesh* patch(float x0) {
    // The grid's x and y become x and z, scaled by 4. With x0 = 10 the vertex (0.5, 1) lands at
    // (12, 0, 4). The raw pointer is passed on to the scene through add().
    auto* m = new meshkernel::Mesh(fixtures::makeGrid(4));
    for (point& v : m->vertices)
        v = point(x0 + 4.0f * v[0], 0, 4.0f * v[1]);
    return m;
}

// A mesh of loose vertices, as the definitions are kept.
meshkernel::Mesh* points(std::vector<point> vertices) {
    // There are no faces, so the result suits lookups of points and values but no geometry. The
    // caller receives ownership.
    auto* m = new meshkernel::Mesh;
    m->vertices = std::move(vertices);
    return m;
}

// Compares by distance, with 1e-4 as the limit, so small rounding in any coordinate passes. A
// failure is reported with both points and the test goes on.
void expectNear(const point& a, const point& b, const char* what) {
    EXPECT_LT(meshkernel::dist(a, b), 1e-4f) << what << ": (" << a[0] << ", " << a[1] << ", " << a[2]
                                             << ") against (" << b[0] << ", " << b[1] << ", " << b[2] << ")";
}

// Holds the inputs of the collection as members. A test changes the scene, the wizard or the page
// and collects again, and so sees the effect of one change at a time.
class FrameworkJobTest : public CommandTest {
protected:
    ProbeCommand command{nullptr, nullptr, false, 0, 0, &window};
    FrameworkPageState page;
    // Filled by the collection with the reason when it gives no record.
    QString refusal;

    // The scheme with its working model (the undercut-corrected arch) in the scene.
    void useScheme(int scheme) {
        // The scheme is set before the name is asked for, because the working model's name depends
        // on the scheme's arch; scheme 0 gives "upper_undercut".
        wizard.setScheme(scheme);
        add(wizard.workingModelName());
    }
    std::unique_ptr<WorkerMakeFramework> collect() {
        // Reads the members as they are at the call, so a record shows the page and the scene of
        // that moment.
        return collectFrameworkJob(scene, wizard, command, kTessellation, page, refusal);
    }
    std::unique_ptr<WorkerMakeFramework> collected() {
        // For tests that need a record. It reports the refusal text on failure but may still
        // return null, since ASSERT cannot be used in a function with a return value. That is why
        // the callers assert the result.
        auto record = collect();
        EXPECT_TRUE(record) << refusal.toStdString();
        EXPECT_TRUE(refusal.isEmpty());
        return record;
    }
    Curve3D* curve(const QString& name) {
        // Three points along x are enough, because the collection sorts curves by their names.
        return scene.addCurve3D({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)}, QColor(Qt::blue), name, 1);
    }
};

TEST(FrameworkJobRecord, DefaultsOfANewRecord) {
    // Fixes the state the workers see when the collection leaves a field alone: empty lists and
    // null pointers mean there is nothing of that kind to build.
    const WorkerMakeFramework r;
    EXPECT_EQ(r.refinedModel, nullptr);
    EXPECT_EQ(r.modelMesh, nullptr);
    EXPECT_EQ(r.modelTree, nullptr);
    EXPECT_FALSE(r.frameworkMesh);
    EXPECT_FALSE(r.supportsMesh);
    EXPECT_TRUE(r.bandSelections.empty() && r.plainArms.empty() && r.supportCurves.empty() &&
                r.extraArms.empty() && r.tadArms.empty() && r.extraArmRadii.empty() &&
                r.frameworkArmDefinitions.empty() && r.tadArmDefinitions.empty() &&
                r.ringParameters.empty() && r.tadBars.empty() && r.retainerHoles.empty() &&
                r.retainerSupportAnchors.empty() && r.connectorObjects.empty() && r.tubePoses.empty() &&
                r.tubeSides.empty() && r.expanderCodes.empty() && r.handlerMeshes.empty() &&
                r.expanderFlags.empty() && r.tadScrewPoints.empty());
    EXPECT_EQ(r.tubeLength, 0.0f);
    EXPECT_EQ(r.tubeHoleWidth, 0.0f);
    EXPECT_EQ(r.cellSize, 0.0);
    EXPECT_EQ(r.scheme, 0);
    // These two start as true, unlike the other flags checked here, so a record that is only
    // partly filled stands for an upper arch with separate supports.
    EXPECT_TRUE(r.separateSupports);
    EXPECT_TRUE(r.upperArch);
    EXPECT_FALSE(r.retentionsEnabled);
    EXPECT_EQ(r.retentionRadius, 0.5f);
    EXPECT_EQ(r.retentionDepth, 0.2f);
    EXPECT_TRUE(r.error.isEmpty());
    // Read with load() because the flag is shared between threads; the job starts out not stopped.
    EXPECT_FALSE(r.stop.load());
}

TEST_F(FrameworkJobTest, BareSceneTakesTheBandlessAndTubelessPaths) {
    useScheme(0);
    // Set on purpose without a tube in the scene. The record's length must stay 0 all the same, as
    // the loop below checks.
    wizard.setTubeLength(3.5f);
    const auto r = collected();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->bandSelections.empty());
    EXPECT_EQ(r->refinedModel, nullptr);
    EXPECT_TRUE(r->tubePoses.empty());
    for (float number : {r->tubeFilletRadius, r->tubeWidth, r->tubeHeight, r->tubeLength, r->tubeHoleWidth,
                         r->tubeHoleHeight, r->tubeHoleLength})
        EXPECT_EQ(number, 0.0f) << "no tube object: the tube numbers stay 0";
    const Object3D* model = scene.getObject3D(QStringLiteral("upper_undercut"));
    // The record points at the scene's own mesh and not at a copy, so the scene object has to stay
    // in place for as long as the job runs.
    EXPECT_EQ(r->modelMesh, model->mesh);
    EXPECT_NE(r->modelTree, nullptr);
    // One entry per vertex shows that the map is complete. Building it in the worker would change
    // a mesh that the scene also uses.
    EXPECT_EQ(r->modelMesh->vertex_faces.size(), r->modelMesh->vertices.size())
        << "the map is built before launch";
    EXPECT_EQ(r->cellSize, double(kTessellation));
    EXPECT_EQ(r->scheme, 0);
    EXPECT_TRUE(r->upperArch);
    EXPECT_TRUE(r->separateSupports);
    EXPECT_EQ(r->armRadius, wizard.armRadius());
    EXPECT_EQ(r->bandExtOffset, wizard.bandExtOffset());
    EXPECT_EQ(r->tadRingType, wizard.processPrefs.tadRingType);
}

TEST_F(FrameworkJobTest, RetentionsFixTheCellAndHalveTheDiameter) {
    useScheme(0);
    page.retentionsEnabled = true;
    page.retentionDiameter = 1.6;
    page.retentionDepth = 0.3;
    const auto r = collected();
    ASSERT_TRUE(r);
    // The fixed cell replaces the 0.25 passed in by collect(), so the tessellation setting has no
    // effect while retentions are on.
    EXPECT_EQ(r->cellSize, 0.149);
    EXPECT_TRUE(r->retentionsEnabled);
    // The page gives a diameter and the record keeps a radius: 1.6 / 2 = 0.8.
    EXPECT_FLOAT_EQ(r->retentionRadius, 0.8f);
    EXPECT_FLOAT_EQ(r->retentionDepth, 0.3f);
}

TEST_F(FrameworkJobTest, BandAreasWithTheirRefinedModel) {
    useScheme(14);  // a lower-arch scheme
    // The numbers 0 and 2 leave a gap, so a collection that stopped at the first missing number
    // would lose the second area.
    add(QStringLiteral("selection_0"), patch(0));
    add(QStringLiteral("selection_2"), patch(10));
    // The upper model is present as well, to show that the choice follows the arch of the scheme
    // and not the first refined model found.
    add(QStringLiteral("upper_refined"));
    Object3D* refined = add(QStringLiteral("lower_refined"));
    const auto r = collected();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->upperArch);
    ASSERT_EQ(r->bandSelections.size(), 2u);
    EXPECT_EQ(r->bandSelections[0]->name, QStringLiteral("selection_0"));
    EXPECT_EQ(r->bandSelections[1]->name, QStringLiteral("selection_2"));
    EXPECT_EQ(r->refinedModel, refined);
    // The refined model gets its vertex map before launch too, like the working model.
    EXPECT_EQ(refined->mesh->vertex_faces.size(), refined->mesh->vertices.size());
}

// Each refusal names the element whose absence the pool thread would have dereferenced.
TEST_F(FrameworkJobTest, RefusalsNameTheMissingElement) {
    // Every case has its own scheme and scene, and names the object whose absence, or wrong size,
    // must appear in the refusal.
    struct Case {
        const char* what;
        int scheme;
        std::function<void()> build;
        const char* named;
    };
    const Case cases[] = {
        {"no working model", 0, [] {}, "upper_undercut"},
        {"band area, no refined model", 0,
         [this] {
             add(wizard.workingModelName());
             add(QStringLiteral("selection_0"), patch(0));
         },
         "upper_refined"},
        {"band area on the lower arch", 22,
         [this] {
             // Scheme 22 works on the lower arch, so the upper refined model placed here does not
             // satisfy it.
             add(wizard.workingModelName());
             add(QStringLiteral("selection_0"), patch(0));
             add(QStringLiteral("upper_refined"));
         },
         "lower_refined"},
        {"framework arm without definition", 7,
         [this] {
             // The definition of an arm carries its number and the scheme: arm_2 in scheme 7 needs
             // arm_def2_7.
             add(wizard.workingModelName());
             curve(QStringLiteral("arm_2"));
         },
         "arm_def2_7"},
        {"TAD arm without definition", 16,
         [this] {
             add(wizard.workingModelName());
             curve(QStringLiteral("arm_1"));
         },
         "arm_def1_16"},
        {"retainer support without definition", 10,
         [this] {
             add(wizard.workingModelName());
             curve(QStringLiteral("retsupp_3"));
         },
         "retsupp_def_3"},
        {"retainer support definition of three points", 10,
         [this] {
             // The anchor of a support is the middle of its third and fourth vertices, so a
             // definition of three points has to be refused before it is read.
             add(wizard.workingModelName());
             curve(QStringLiteral("retsupp_3"));
             add(QStringLiteral("retsupp_def_3"), points({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)}));
         },
         "retsupp_def_3"},
    };
    for (const Case& c : cases) {
        scene.clearAll();
        // The scheme is set without useScheme, since that would add the working model the first
        // case needs to be missing.
        wizard.setScheme(c.scheme);
        c.build();
        // The null result and the text are checked separately, because the user sees nothing but
        // the text.
        EXPECT_FALSE(collect()) << c.what;
        EXPECT_TRUE(refusal.contains(QLatin1String(c.named))) << c.what << ": " << refusal.toStdString();
    }
}

TEST_F(FrameworkJobTest, RetentionDiameterMustBeAboveZero) {
    useScheme(0);
    // The same bad diameter is accepted first and refused after the switch, so the difference
    // comes from the retentions flag alone.
    page.retentionDiameter = 0.0;
    EXPECT_TRUE(collect()) << "unused while the retentions are off";
    page.retentionsEnabled = true;
    // Zero and a negative value are both refused, as neither leaves a radius to cut with.
    for (double diameter : {0.0, -1.0}) {
        page.retentionDiameter = diameter;
        EXPECT_FALSE(collect()) << diameter;
        EXPECT_TRUE(refusal.contains(QLatin1String("diameter"))) << refusal.toStdString();
    }
}

TEST_F(FrameworkJobTest, ArmsByKindWithTheirDefinitionsAndRings) {
    // Scheme 16, a distalizer: arms 0 and 1 end at TADs, arm 6 is a framework arm, the rest are plain.
    useScheme(16);
    Curve3D* plain = curve(QStringLiteral("arm_3"));
    Curve3D* tad = curve(QStringLiteral("arm_1"));
    curve(QStringLiteral("arm_6"));
    Curve3D* unreadable = curve(QStringLiteral("arm_x"));  // number 0: a TAD arm in this scheme
    // The definitions are added in the order 1, 6, 0, unlike the curves. The pairs expected below
    // therefore come from the numbers and not from the positions in the scene.
    Object3D* def1 = add(QStringLiteral("arm_def1_16"), points({point(0, 0, 0)}));
    Object3D* def6 = add(QStringLiteral("arm_def6_16"), points({point(1, 0, 0)}));
    Object3D* def0 = add(QStringLiteral("arm_def0_16"), points({point(2, 0, 0)}));
    auto* ring = points({point(0, 0, 0)});
    // Four values, of which the first three make the ring's parameters; the 9.0 must not show up
    // anywhere.
    ring->vertex_values = {2.5f, 1.25f, 0.75f, 9.0f};
    add(QStringLiteral("custom_ring_6"), ring);
    // A ring with one value, which belongs to a TAD arm. It must neither be read past its end nor
    // give an entry.
    auto* shortRing = points({point(0, 0, 0)});
    shortRing->vertex_values = {2.5f};
    add(QStringLiteral("custom_ring_1"), shortRing);

    const auto r = collected();
    ASSERT_TRUE(r);
    ASSERT_EQ(r->plainArms.size(), 1u);
    EXPECT_EQ(r->plainArms[0], plain);
    ASSERT_EQ(r->tadArms.size(), 2u);
    // The arms and their definitions are parallel lists in scene order: arm_1 goes with def1, and
    // arm_x, read as number 0, with def0.
    EXPECT_EQ(r->tadArms[0], tad);
    EXPECT_EQ(r->tadArms[1], unreadable);
    ASSERT_EQ(r->tadArmDefinitions.size(), 2u);
    EXPECT_EQ(r->tadArmDefinitions[0], def1->mesh);
    EXPECT_EQ(r->tadArmDefinitions[1], def0->mesh);
    ASSERT_EQ(r->frameworkArmDefinitions.size(), 1u);
    EXPECT_EQ(r->frameworkArmDefinitions[0], def6->mesh);
    ASSERT_EQ(r->ringParameters.size(), 1u) << "rings only for framework arms";
    expectNear(r->ringParameters[0], point(2.5f, 1.25f, 0.75f), "ring values");
}

TEST_F(FrameworkJobTest, MirvoFourTadSchemeAddsTheScrews) {
    useScheme(29);  // Mirvo with four TAD arms: every arm is a framework arm
    curve(QStringLiteral("arm_0"));
    Object3D* def = add(QStringLiteral("arm_def0_29"), points({point(0, 0, 0)}));
    Object3D* screw = add(QStringLiteral("screw_3"));
    // Ring values without a curve of the same number. The screw supplies the number 3 that finds
    // them.
    auto* ring = points({point(0, 0, 0)});
    ring->vertex_values = {1, 2, 3};
    add(QStringLiteral("custom_ring_3"), ring);
    Object3D* screw4 = add(QStringLiteral("screw_4"));
    auto* shortRing = points({point(0, 0, 0)});
    shortRing->vertex_values = {1, 2};
    add(QStringLiteral("custom_ring_4"), shortRing);
    const auto r = collected();
    ASSERT_TRUE(r);
    // The arm's own definition comes first and the screws follow in scene order, all in one list
    // for the worker.
    ASSERT_EQ(r->frameworkArmDefinitions.size(), 3u);
    EXPECT_EQ(r->frameworkArmDefinitions[0], def->mesh);
    EXPECT_EQ(r->frameworkArmDefinitions[1], screw->mesh);
    EXPECT_EQ(r->frameworkArmDefinitions[2], screw4->mesh);
    ASSERT_EQ(r->ringParameters.size(), 1u)
        << "the screw's ring, by the number after \"screw_\"; a ring of fewer than three values gives none";
    expectNear(r->ringParameters[0], point(1, 2, 3), "ring values");
}

TEST_F(FrameworkJobTest, AdditionalArmsAndHooks) {
    useScheme(0);
    // Arms 3 and 4 have a definition that can be read. Arm 5 has only names with a wrong number of
    // parts, so it must be missing from the result.
    Curve3D* arm3 = curve(QStringLiteral("armAdd_3"));
    Curve3D* arm4 = curve(QStringLiteral("armAdd_4"));
    curve(QStringLiteral("armAdd_5"));
    Curve3D* hook = curve(QStringLiteral("hook_1"));
    // "armAdd_def_<index>_<radius>_<distance>", as the arms step names them.
    add(QStringLiteral("armAdd_def_3_0.5"));        // four parts: a distance appended
    add(QStringLiteral("armAdd_def_4_0.8_0.4"));    // five parts
    add(QStringLiteral("armAdd_def_5"));            // three parts: skipped
    add(QStringLiteral("armAdd_def_5_0.8_0.4_1"));  // six parts: skipped
    add(QStringLiteral("armAdd_def_9_0.7_0"));      // no curve "armAdd_9"
    const auto r = collected();
    ASSERT_TRUE(r);
    // The hook comes after the additional arms. Number 9 adds nothing, since a definition without
    // a curve has no arm to shape.
    ASSERT_EQ(r->extraArms.size(), 3u);
    EXPECT_EQ(r->extraArms[0], arm3);
    EXPECT_EQ(r->extraArms[1], arm4);
    EXPECT_EQ(r->extraArms[2], hook);
    // Entry i belongs to arm i of the list above. The radius is the fourth part of the name, so
    // "armAdd_def_4_0.8_0.4" gives 0.8.
    ASSERT_EQ(r->extraArmRadii.size(), 3u);
    EXPECT_FLOAT_EQ(r->extraArmRadii[0], 0.5f);
    EXPECT_FLOAT_EQ(r->extraArmRadii[1], 0.8f);
    // A hook has no definition object here and still gets a radius, the fixed 0.65.
    EXPECT_FLOAT_EQ(r->extraArmRadii[2], 0.65f);
}

TEST_F(FrameworkJobTest, BarRoutingPerSchemeFamily) {
    struct Case {
        const char* family;
        int scheme;
        bool compacted;
        bool collapsible;
        // Null and empty differ: "" sends the bars to the supports, null means that they appear in
        // neither list.
        const char* tadBars;  // bar numbers routed to tadBars; the rest go to supportCurves
    };
    // The Mirvo rows change one flag at a time, so they show that it takes both compacted and
    // collapsible to drop the bars. The compacted scheme 0 row shows that other families keep
    // them.
    const Case cases[] = {
        {"Mirvo", 21, false, true, ""},
        {"Mirvo compacted, collapsible: no bar at all", 21, true, true, nullptr},
        {"Mirvo compacted, not collapsible", 21, true, false, ""},
        {"four-TAD single expander", 7, false, true, "014"},
        {"two-TAD single expander", 2, false, true, "04"},
        {"plain single expander", 0, false, true, "4"},
        {"plain single expander compacted (not Mirvo)", 0, true, true, "4"},
        {"ZEVO", 32, false, true, "014"},
    };
    for (const Case& c : cases) {
        scene.clearAll();
        useScheme(c.scheme);
        // Two separate band areas make the structure collapsible, one alone does not.
        add(QStringLiteral("selection_0"), patch(0));
        // The first patch covers x from 0 to 4 and this one x from 40 to 44, so the two do not
        // touch.
        if (c.collapsible) add(QStringLiteral("selection_1"), patch(40));
        add(QStringLiteral("upper_refined"));
        for (const char* name : {"bar_0", "bar_1", "bar_4"})
            curve(QLatin1String(name));
        Curve3D* support = curve(QStringLiteral("retsupp_2"));
        // Third and fourth vertices are (2, 0, 0) and (4, 2, 0), so the anchor expected below is
        // their middle (3, 1, 0).
        add(QStringLiteral("retsupp_def_2"),
            points({point(0, 0, 0), point(1, 0, 0), point(2, 0, 0), point(4, 2, 0)}));
        page.cbExportCompacted = c.compacted;
        const auto r = collected();
        ASSERT_TRUE(r) << c.family;
        // The bars are turned into strings of their numbers: "bar_4" without its first four
        // characters is "4". Comparing the strings then checks order and content at once.
        QString tad, supports;
        for (const Curve3D* bar : r->tadBars)
            tad += bar->getName().mid(4);
        for (const Curve3D* bar : r->supportCurves)
            if (bar != support) supports += bar->getName().mid(4);
        if (!c.tadBars) {
            EXPECT_TRUE(tad.isEmpty() && supports.isEmpty()) << c.family;
        } else {
            EXPECT_EQ(tad.toStdString(), c.tadBars) << c.family;
            // Together the two lists must hold the three bars, so none is lost and none is listed
            // twice.
            EXPECT_EQ(tad.size() + supports.size(), 3) << c.family;
        }
        // Asserted before back() is called. Even the case without bars has the retainer support in
        // this list.
        ASSERT_FALSE(r->supportCurves.empty()) << c.family;
        EXPECT_EQ(r->supportCurves.back(), support) << c.family << ": retainer supports come last";
        ASSERT_EQ(r->retainerSupportAnchors.size(), 1u);
        expectNear(r->retainerSupportAnchors[0], point(3, 1, 0),
                   "mid-point of the third and fourth vertices");
    }
}

TEST_F(FrameworkJobTest, RetainerHolesInSceneOrder) {
    useScheme(10);
    // Hole 2 is added before hole 0, so sorting by number would fail the test. The bracket marker
    // between them has to be passed over.
    Marker3D* first =
        scene.addMarker3D(point(0, 0, 0), 0.5f, QColor(Qt::red), QStringLiteral("rhole_2"), {}, {}, 1);
    scene.addMarker3D(point(1, 0, 0), 0.5f, QColor(Qt::red), QStringLiteral("bracketUsed_11"), {}, {}, 1);
    Marker3D* second =
        scene.addMarker3D(point(2, 0, 0), 0.5f, QColor(Qt::red), QStringLiteral("rhole_0"), {}, {}, 1);
    const auto r = collected();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->retainerHoles, (std::vector<Marker3D*>{first, second}));
}

TEST_F(FrameworkJobTest, TubePosesPerArchAndSide) {
    // A right-handed frame turned by a quarter around z. As u and v are not the world's x and y, a
    // pose that ignored the frame or swapped its axes would show.
    const point origin(5, 6, 7), u(0, 1, 0), v(-1, 0, 0), w(0, 0, 1);
    struct Case {
        int scheme;
        const char* name;
        point x;
        float side;
    };
    // The direction that the pose gives to x depends on arch and side: u or -v above, v or -u
    // below. A name without "_left" is a right tube with side 1.
    const Case cases[] = {
        {0, "tubeg_16", u, 1.0f},
        {0, "tubeg_26_left", -v, -1.0f},
        {14, "tubeg_46", v, 1.0f},
        {14, "tubeg_36_left", -u, -1.0f},
    };
    for (const Case& c : cases) {
        scene.clearAll();
        useScheme(c.scheme);
        wizard.setTubeLength(3.5f);
        wizard.setTubeWidth(2.1f);
        wizard.setTubeHoleWidth(0.9f);
        auto* tube = octahedron({0, 0, 0}, 1);
        // The frame is written into the mesh fields, which is where the collection reads the
        // placement from; the octahedron's own vertices do not matter.
        tube->frame_origin = origin;
        tube->frame_axis_x = u;
        tube->frame_axis_y = v;
        tube->frame_axis_z = w;
        add(QLatin1String(c.name), tube);
        const auto r = collected();
        ASSERT_TRUE(r);
        ASSERT_EQ(r->tubePoses.size(), 1u) << c.name;
        const meshkernel::xform& pose = r->tubePoses[0];
        expectNear(pose * point(0, 0, 0), origin, c.name);
        // Subtracting the origin leaves the turned axis without the shift, so position and
        // direction are checked apart.
        expectNear(pose * point(1, 0, 0) - origin, c.x, c.name);
        expectNear(pose * point(0, 0, 1) - origin, w, c.name);
        EXPECT_EQ(r->tubeSides[0], c.side) << c.name;
        EXPECT_FLOAT_EQ(r->tubeLength, 3.5f);
        // The hole has no length setting of its own in this test: it takes the tube's 3.5 and so
        // runs through the whole tube.
        EXPECT_FLOAT_EQ(r->tubeHoleLength, 3.5f);
        EXPECT_FLOAT_EQ(r->tubeWidth, 2.1f);
        EXPECT_FLOAT_EQ(r->tubeHoleWidth, 0.9f);
        EXPECT_EQ(r->tubeHeight, wizard.tubeHeight());
        EXPECT_EQ(r->tubeFilletRadius, wizard.tubeFilletRadius());
        EXPECT_EQ(r->tubeHoleHeight, wizard.tubeHoleHeight());
    }
}

// The generic tube shown on the support page and the block the build makes from its frame are one: the
// shown body's surface is the block's surface, in either arch, on either side, after any placement and at
// any width (the block stands half the width off the frame's origin).
TEST_F(FrameworkJobTest, TheBuiltTubeBlockStandsWhereTheShownGenericTubeIs) {
    // The tube is rotated twice and then moved, which leaves no axis aligned with the world. A
    // block placed by world axes would miss the shown body.
    const meshkernel::xform placement = meshkernel::xform::trans(3, -4, 12) *
                                        meshkernel::rotation_from_to({1, 0, 0}, {0.6, 0.8, 0}, 1e-6) *
                                        meshkernel::rotation_from_to({0, 0, 1}, {0, 0.6, 0.8}, 1e-6);
    // Two widths are needed because the offset from the origin is half of it, 1.0 and 1.7; a fixed
    // offset could fit one of them but not both.
    for (float width : {2.0f, 3.4f})
        for (int scheme : {0, 14})
            for (bool right : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "width " << width << ", scheme " << scheme << (right ? " right" : " left"));
                scene.clearAll();
                useScheme(scheme);
                // The wizard gets the same sizes that makeTubeMesh receives below. The built block
                // uses the wizard's numbers and the shown tube the arguments, so they must agree.
                wizard.setTubeWidth(width);
                wizard.setTubeHeight(2.35f);
                wizard.setTubeLength(3.65f);
                wizard.setTubeFilletRadius(0.3f);
                // Filled in by makeTubeMesh. The object has to be added under this name, because
                // the collection takes arch and side from it.
                QString name;
                std::unique_ptr<meshkernel::Mesh> tube = tubemesh::makeTubeMesh(
                    wizard.isUpperArchScheme(), right, false, {width, 2.35f, 3.65f}, {0, 0, 4}, 0.3f, name);
                ASSERT_NE(tube, nullptr);
                meshkernel::apply_xform(tube.get(), placement, true, true);
                // Copied before the scene takes over the mesh, so the vertices compared are those
                // of the tube as placed.
                const std::vector<point> shown = tube->vertices;
                add(name, tube.release());
                const auto r = collected();
                ASSERT_TRUE(r);
                ASSERT_EQ(r->tubePoses.size(), 1u);
                // Declared before the union so that it is destroyed after it, and the nodes it
                // holds outlive the union that refers to them.
                meshkernel::SDFGarbageCollector nodes;
                meshkernel::SDF_union blocks;
                frameworkconstructors::buildTubeBlocks(*r, &blocks, nodes);
                double farthest = 0.0;
                // The distance is 0 on the block's surface and has a sign off it. The absolute
                // value counts vertices inside and outside alike.
                for (const point& v : shown)
                    farthest = std::max(farthest, std::fabs(blocks.distance(meshkernel::dpoint(v))));
                EXPECT_LT(farthest, 0.05) << "a shown vertex off the built block's surface";
            }
}

TEST_F(FrameworkJobTest, TadScrewDirections) {
    useScheme(2);
    auto screwAt = [this](int i, point origin) {
        // Only the frame origin carries the position of the screw. The octahedron stays around
        // zero, so a point taken from its vertices would be wrong.
        auto* m = octahedron({0, 0, 0}, 1);
        m->frame_origin = origin;
        add(QStringLiteral("screw_%1").arg(i), m);
    };
    screwAt(0, point(1, 0, 0));
    screwAt(1, point(2, 0, 0));
    screwAt(2, point(3, 0, 0));  // no axis: not collected
    // Green and red differ on purpose: the screw with the red axis is still collected, but with a
    // zero direction.
    scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 5, QColor(Qt::green), 1, QStringLiteral("tad_axis_0"));
    scene.addAxis3D(point(0, 0, 0), point(0, 0, 1), 5, QColor(Qt::red), 1, QStringLiteral("tad_axis_1"));
    scene.addAxis3D(point(0, 0, 0), point(0, 1, 0), 5, QColor(Qt::blue), 1, QStringLiteral("model_axis"));

    struct Case {
        const char* what;
        bool single;
        point first;
    };
    // A zero vector stands for "no direction" in the record.
    const point zero(0, 0, 0);
    const Case cases[] = {
        {"single direction off", false, zero},
        {"no tads_axis: the model axis", true, point(0, 1, 0)},
    };
    for (const Case& c : cases) {
        page.cbUseSingleTadsDirection = c.single;
        const auto r = collected();
        ASSERT_TRUE(r);
        // Each screw gives two entries, its origin and then its direction, so two screws with an
        // axis make four. Screw 2 has no tad_axis_2 and adds none.
        ASSERT_EQ(r->tadScrewPoints.size(), 4u) << c.what;
        expectNear(r->tadScrewPoints[0], point(1, 0, 0), c.what);
        // With the single direction on, the result is (0, 1, 0) from the model axis and not the
        // (0, 0, 1) of the screw's own axis.
        expectNear(r->tadScrewPoints[1], c.first, c.what);
        expectNear(r->tadScrewPoints[2], point(2, 0, 0), c.what);
        expectNear(r->tadScrewPoints[3], zero, "an axis that is not green");
    }
    // Added while the model axis is still there, so the next collection has to choose between the
    // two.
    scene.addAxis3D(point(0, 0, 0), point(1, 0, 0), 5, QColor(Qt::blue), 1, QStringLiteral("tads_axis"));
    auto r = collected();
    ASSERT_TRUE(r);
    expectNear(r->tadScrewPoints[1], point(1, 0, 0), "the common TAD axis first");
    scene.removeAxis3D(scene.getAxis3D(QStringLiteral("tads_axis")), false);
    scene.removeAxis3D(scene.getAxis3D(QStringLiteral("model_axis")), false);
    r = collected();
    ASSERT_TRUE(r);
    // Without a common axis the direction stays zero even though the switch is on; the screw's own
    // axis is not used in its place.
    expectNear(r->tadScrewPoints[1], zero, "neither axis");
}

// Codes, flags, connectors and handlers are four lists read by one index. An expander with a part
// missing must be left out of all of them, or the later ones would be matched with the wrong
// partner.
TEST_F(FrameworkJobTest, ExpanderListsStayPairedWhenAnObjectIsMissing) {
    struct Case {
        int scheme;
        std::vector<const char*> objects;
        std::vector<int> codes;
        std::vector<bool> flags;
    };
    // The names ending in -a, -p, -l and -r are sides of one structure, and a side counts when
    // both its "con-" and "han-" objects exist. Schemes with the plain pair use "connectors" and
    // "handlers".
    const Case cases[] = {
        {0, {"connectors", "handlers"}, {0}, {false}},
        {11, {"connectors", "handlers"}, {11}, {true}},
        {0, {"handlers"}, {}, {}},
        {0, {"connectors"}, {}, {}},
        {12, {"connectors", "handlers", "expander_K5105_06D"}, {}, {}},  // filled below
        {32, {"con-a", "han-a", "han-p"}, {0}, {false}},                 // posterior connectors missing
        {36, {"con-l", "han-l", "con-r", "han-r"}, {27, 27}, {true, true}},
        {39, {"con-a", "han-a", "con-l", "han-l", "con-r", "han-r"}, {0, 27, 27}, {false, true, true}},
        {40, {"con-a", "con-l", "han-l", "con-r", "han-r"}, {27, 27}, {true, true}},  // no anterior handlers
        // The mini schemes' expander stands on its side.
        {56, {"con-l", "han-l", "con-r", "han-r"}, {56}, {true}},
        {59, {"con-l", "han-l", "con-r", "han-r"}, {59}, {true}},
        {57, {"connectors", "handlers"}, {}, {}},
    };
    // Taken by value, because the row for scheme 12 gets its expected lists inside the loop.
    for (Case c : cases) {
        if (c.scheme == 12) {
            c.codes = {12};
            c.flags = {false};
        }
        scene.clearAll();
        useScheme(c.scheme);
        for (const char* name : c.objects)
            add(QLatin1String(name));
        const auto r = collected();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->expanderCodes, c.codes) << c.scheme;
        EXPECT_EQ(r->expanderFlags, c.flags) << c.scheme;
        // Asserted together with the handlers' size, since the loop below indexes both lists with
        // one counter.
        ASSERT_EQ(r->connectorObjects.size(), c.codes.size()) << c.scheme;
        ASSERT_EQ(r->handlerMeshes.size(), c.codes.size()) << c.scheme;
        for (std::size_t i = 0; i < r->connectorObjects.size(); ++i) {
            // Pairs stay together: connectors and handlers of the same side.
            const QString connector = r->connectorObjects[i]->name;
            // "con-l" without its first four characters is "l", which leads to "han-l". The plain
            // name has no side and leads to "handlers".
            const QString side = connector == QLatin1String("connectors") ? QString() : connector.mid(4);
            const Object3D* handlers = scene.getObject3D(side.isEmpty() ? QStringLiteral("handlers")
                                                                        : QStringLiteral("han-") + side);
            ASSERT_TRUE(handlers);
            EXPECT_EQ(r->handlerMeshes[i], handlers->mesh) << c.scheme << " " << connector.toStdString();
        }
    }
}

TEST_F(FrameworkJobTest, DispatchByScheme) {
    struct Case {
        int scheme;
        FrameworkWorker worker;
    };
    // Two schemes for each of the special workers, then the general one, which also takes -1 and
    // 64.
    const Case cases[] = {
        {31, workerFrameWorkBandsAddArmsTads},
        {29, workerFrameWorkBandsAddArmsTads},
        {14, workerRetainerFull},
        {10, workerRetainerFull},
        {22, workerFrameWorkBandsAddArms},
        {21, workerFrameWorkBandsAddArms},
        {0, workerFrameWorkFull},
        {40, workerFrameWorkFull},
        {-1, workerFrameWorkFull},
        {64, workerFrameWorkFull},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameworkWorkerFor(c.scheme), c.worker) << c.scheme;
        // A fresh record with nothing but the scheme. The worker must cope with null meshes and
        // end with an error text instead of a crash.
        WorkerMakeFramework record;
        record.scheme = c.scheme;
        // The worker returns the pointer it was given, which lets the launch hand the same record
        // on to the completion.
        EXPECT_EQ(runFrameworkWorker(&record), &record);
        EXPECT_FALSE(record.error.isEmpty()) << "an empty record builds nothing, and the body says why";
    }
    EXPECT_EQ(runFrameworkWorker(nullptr), nullptr);
}

TEST_F(FrameworkJobTest, LaunchHandsTheRecordToTheCompletion) {
    useScheme(0);
    auto record = collected();
    ASSERT_TRUE(record);
    // The raw pointer is kept because the record is moved away below. It serves for comparison
    // afterwards.
    WorkerMakeFramework* sent = record.get();
    std::unique_ptr<WorkerMakeFramework> received;
    // Starts as true, so the check below fails if the completion did not run.
    bool busyDuringRun = true;
    QEventLoop loop;
    // QPointer turns null by itself when the watcher is deleted, which the end of the test relies
    // on. The completion refers to local variables, so the test has to wait for it before
    // returning.
    QPointer<QFutureWatcher<WorkerMakeFramework*>> watcher = launchFrameworkJob(
        std::move(record), &window, &window, [&](std::unique_ptr<WorkerMakeFramework> done) {
            received = std::move(done);
            busyDuringRun = window.isSceneReadBusy();
            loop.quit();
        });
    ASSERT_TRUE(watcher);
    EXPECT_TRUE(window.isSceneReadBusy()) << "no document may be opened while the worker reads the scene";
    // Entered only while nothing has arrived: a quit() sent before exec() would have no effect and
    // the loop would wait for ever.
    if (!received) loop.exec();
    EXPECT_FALSE(busyDuringRun) << "the documents are unlocked before the completion";
    ASSERT_TRUE(received);
    EXPECT_EQ(received.get(), sent);
    EXPECT_NE(received->error, QStringLiteral("not built yet")) << "the full body ran";
    // The watcher is deleted through a posted event. The local loop has ended, so the event is
    // delivered by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watcher) << "the watcher frees itself";
    // Without its two objects the launch is refused, and a null watcher tells the caller so.
    EXPECT_EQ(launchFrameworkJob(std::make_unique<WorkerMakeFramework>(), nullptr, nullptr, {}), nullptr);
}

// A pool job's OpenMP loops take the launching thread's count, as a benchmark or a setting asks, not the
// pool thread's own.
TEST_F(FrameworkJobTest, APoolJobTakesTheLaunchingThreadsOpenMpCount) {
    struct Probe {
        int threads = 0;
    };
    // The count is a setting of this thread that would carry over to later tests, so it is kept
    // here and put back at the end.
    const int before = omp_get_max_threads();
    // Two different counts, since one alone might happen to equal the pool thread's own default.
    for (int threads : {1, 3}) {
        omp_set_num_threads(threads);
        // -1 means that the completion has not run yet, and -2 that it ran without a probe.
        // Neither can be mistaken for a thread count.
        int seen = -1;
        QEventLoop loop;
        QPointer<QFutureWatcher<Probe*>> watcher = launchPoolJob<Probe>(
            std::make_unique<Probe>(),
            +[](Probe* probe) {
                // Read inside the worker, on the pool thread, where the count would differ if the
                // launch had not passed it on.
                probe->threads = omp_get_max_threads();
                return probe;
            },
            &window, &window,
            [&](std::unique_ptr<Probe> done) {
                seen = done ? done->threads : -2;
                loop.quit();
            });
        ASSERT_TRUE(watcher);
        if (seen < 0) loop.exec();
        EXPECT_EQ(seen, threads);
    }
    omp_set_num_threads(before);
}

}  // namespace
