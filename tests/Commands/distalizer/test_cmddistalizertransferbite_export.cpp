// The distalizer's final models and their export: what the job is given by type, hole choices and tubes,
// the tube frame, the work data, and both exports of the synthetic design read back.
#include <gtest/gtest.h>

#include <omp.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimeZone>
#include <nlohmann/json.hpp>

#include "Commands/distalizer/cmddigitaldistalizer.h"
#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/holefiller.h"
#include "MeshKernel/random.h"
#include "bite_blocks.h"
#include "builders/workers/distalizerexport.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "catalogue/distalizermodels.h"
#include "ddtransferbite_fixture.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Takes the middle of the axis-aligned bounding box, not the mean of the vertices, so a densely
// meshed corner does not pull the result to its side. An empty mesh leaves both start corners
// untouched, and 0.5 * (1e9 - 1e9) gives the origin.
point centreOf(const Mesh& m) {
    point lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    for (const point& p : m.vertices) {
        lo = lo.min(p);
        hi = hi.max(p);
    }
    return 0.5f * (lo + hi);
}

TEST(DistalizerWorkData, DigestAndExtrasInTheirOrder) {
    Mesh m;
    // A mesh without vertices and a null mesh both give an empty digest, so two missing models
    // compare as equal. Tests that compare digests must therefore also check that they are not
    // empty.
    EXPECT_EQ(vertexDigest(&m), "");
    EXPECT_EQ(vertexDigest(nullptr), "");
    m.vertices = {point(1, 2, 3), point(-0.5f, 0, 1e-3f)};
    // A literal, not a recomputed value: a change in how the vertices are digested shows up here,
    // and it would also change the WorkID of designs already exported.
    EXPECT_EQ(vertexDigest(&m), "a41e66ac622175b4672518e9177ece20");

    // The 800 milliseconds are there to show that the time stamp drops them: 05:06:07.800 is
    // expected as 05:06:07Z, not rounded up to 08.
    const QDateTime at(QDate(2026, 3, 4), QTime(5, 6, 7, 800), QTimeZone::utc());
    const struct {
        const char* what;
        DistalizerWorkData data;
        // A hole that is not chosen has no entry here at all, rather than one saying "no", while a
        // missing left tooth keeps its key with an empty value.
        std::vector<std::pair<QString, QString>> tail;  // after WorkType
    } cases[] = {
        {"anterior hole only, metal on bands",
         {true, true, "24", "14", true, false},
         {{"WorkLeftToothID", "24"}, {"WorkRightToothID", "14"}, {"WorkRetentionHoleAnterior", "yes"}}},
        {"right side only, aesthetic, both holes",
         {false, false, "", "13", true, true},
         {{"WorkLeftToothID", ""},
          {"WorkRightToothID", "13"},
          {"WorkRetentionHoleAnterior", "yes"},
          {"WorkRetentionHolePosterior", "yes"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto extras = webModelExtras(nullptr, c.data, at);
        // Asserted, not just expected, because the lines below index the first four entries and
        // step an iterator past them. The first case has 4 + 3 = 7 entries, the second 4 + 4 = 8.
        ASSERT_EQ(extras.size(), 4 + c.tail.size());
        EXPECT_EQ(extras[0], (std::pair<QString, QString>{"WorkID", ""})) << "no upper arch";
        EXPECT_EQ(extras[1], (std::pair<QString, QString>{"WorkTimeStamp", "2026-03-04T05:06:07Z"}));
        EXPECT_EQ(extras[2].second, c.data.metal ? "Metal" : "Aestetic");
        EXPECT_EQ(extras[3].second, c.data.tubesOnBands ? "Tube on bands" : "Tube only");
        EXPECT_EQ(std::vector(extras.begin() + 4, extras.end()), c.tail);
    }
}

// A box from its two corners.
Mesh* corners(const point& lo, const point& hi) {
    // The box builder takes a centre and half sizes: corners (3, 0.5, 0.5) and (6, 1.5, 1.5)
    // become centre (4.5, 1, 1) and half sizes (1.5, 0.5, 0.5). The caller owns the mesh.
    return bitetest::box(0.5f * (lo + hi), 0.5f * (hi - lo));
}

// Negative inside the closed mesh.
double insideness(const Mesh* m, const point& p) {
    // The field is built anew for each point asked, which is cheap enough for a few probes into a
    // small body but would be slow in a loop over many points.
    const meshkernel::SDF_SurfClosedDist field(m, nullptr, 0.0f);
    return field.distance(meshkernel::dpoint(p[0], p[1], p[2]));
}

// A side of boxes: the arm apart from the attachment, the jig joining both, the cut taking the jig's top
// corner, the arch under them all.
TEST(DistalizerSideModel, OneClosedBodyTrimmedByTheCutAndClearOfTheArch) {
    // The attachment ends at x = 2 and the arm starts at x = 3, so they do not touch. The jig runs
    // from x = 1 to 4 and overlaps each by 1, which makes it the sole link between them.
    const std::unique_ptr<Mesh> attachment(corners(point(0, 0, 0), point(2, 2, 2)));
    const std::unique_ptr<Mesh> arm(corners(point(3, 0.5f, 0.5f), point(6, 1.5f, 1.5f)));
    const std::unique_ptr<Mesh> jig(corners(point(1, 0.2f, 0.2f), point(4, 1.8f, 1.8f)));
    // The jig's top is at y = 1.8, so the cut takes the part of it from x = 3.5 to 4 above y =
    // 1.7. The arm's top at 1.5 stays below the cut, and the attachment ends before it.
    const std::unique_ptr<Mesh> cut(corners(point(3.5f, 1.7f, -1), point(5, 3, 3)));
    // The arch's top is at y = 0.3. That trims the undersides of the attachment, which starts at
    // 0, and of the jig, which starts at 0.2, but does not reach the arm at 0.5.
    const std::unique_ptr<Mesh> arch(corners(point(-1, -5, -1), point(7, 0.3f, 3)));
    // The cast gives both list entries the same type, which the braced list needs to be deduced.
    for (const Mesh* withCut : {cut.get(), static_cast<Mesh*>(nullptr)}) {
        SCOPED_TRACE(withCut ? "with the cut" : "without");
        QString failure;
        const std::unique_ptr<Mesh> side =
            buildSideModel(attachment.get(), jig.get(), withCut, arm.get(), arch.get(), nullptr, &failure);
        ASSERT_NE(side, nullptr) << failure.toStdString();
        EXPECT_EQ(meshchecks::borderEdges(*side), 0);
        std::vector<int> components, sizes;
        // No border edges alone would also hold for several separate closed bodies, so the
        // component count is needed to show that the parts were really merged.
        meshkernel::findComponents(side.get(), components, sizes, 0);
        EXPECT_EQ(sizes.size(), 1u);
        for (const point& p : side->vertices)
            ASSERT_GT(p[1], 0.3f - 1e-3f) << "clear of the arch";
        // The point lies beyond the jig's end at x = 4, so it can be inside only if the arm itself
        // is part of the result.
        EXPECT_LT(insideness(side.get(), point(5, 1, 1)), 0.0) << "the arm joined through the jig";
        EXPECT_LT(insideness(side.get(), point(1, 1, 1)), 0.0) << "the attachment";
        // This point is inside the jig, above the arm and within the cut: 3.5 < 3.75 < 4 and 1.7 <
        // 1.76 < 1.8. It must be solid without the cut and empty with it.
        EXPECT_EQ(insideness(side.get(), point(3.75f, 1.76f, 1)) < 0.0, withCut == nullptr)
            << "the cut corner";
    }
    // Without attachment, jig or arm there is no side.
    EXPECT_EQ(buildSideModel(nullptr, jig.get(), cut.get(), arm.get(), arch.get(), nullptr), nullptr);
    // The cut may be null, as the loop above shows, but these parts may not. The failure text is
    // left out here, so callers need not ask for it.
    EXPECT_EQ(buildSideModel(attachment.get(), nullptr, cut.get(), arm.get(), arch.get(), nullptr), nullptr);
    EXPECT_EQ(buildSideModel(attachment.get(), jig.get(), cut.get(), nullptr, arch.get(), nullptr), nullptr);
}

class DDFinalModelsTest : public DDTransferBiteTest {
protected:
    // The order of the teeth matters: the first entry feeds the left side of the record and the
    // second the right, as the checks against bracket_24 and the pieces at 14 show. Fields not set
    // here keep their defaults.
    DistalizerFinalInputs inputs(int type, bool anterior = false, bool posterior = false) {
        DistalizerFinalInputs in;
        in.attachTeeth = {"24", "14"};
        in.ddType = type;
        in.anteriorHole = anterior;
        in.posteriorHole = posterior;
        return in;
    }
    // A file that cannot be opened reads as an empty string. For the JSON check below that means a
    // parse that is discarded, so the test fails there with a clear cause.
    static QString readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(DDFinalModelsTest, TheJobsInputsFollowTypeHolesTubesAndArches) {
    for (int type : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        const auto record = prepareFinalModels(scene(), inputs(type));
        ASSERT_NE(record, nullptr);
        // The scene holds a connector whatever the type is, so the choice must come from the type
        // and not from what is found in the scene.
        const bool connectors = type == 2 || type == 5;
        EXPECT_EQ(record->left.connector != nullptr, connectors) << "connector_26 exists for every type";
        EXPECT_EQ(record->right.connector != nullptr, connectors);
        // This compares addresses, not shapes: the record points at the scene's own mesh. The
        // scene object must therefore stay alive and unchanged while the record is in use.
        EXPECT_EQ(record->left.attachment, object("bracket_24")->mesh);
        EXPECT_EQ(record->right.arm, object("dd_arm_1")->mesh);
        EXPECT_EQ(record->left.holePieces, nullptr) << "no hole chosen";
        EXPECT_EQ(record->right.holePieces, nullptr);
        EXPECT_EQ(record->lowerArch, nullptr);
        EXPECT_EQ(record->tubeSeats, nullptr) << "no bands, no tube seats";
    }
    {
        // With both holes chosen, the pieces of each side must lie near the bracket of their own
        // tooth. Box centres closer than 6 are enough to tell 24 from 14 and do not depend on the
        // exact shape of the pieces.
        const auto record = prepareFinalModels(scene(), inputs(0, true, true));
        for (const auto& [pieces, tooth] : {std::pair{record->left.holePieces.get(), "24"},
                                            std::pair{record->right.holePieces.get(), "14"}}) {
            ASSERT_NE(pieces, nullptr) << tooth;
            EXPECT_LT(
                meshkernel::dist(centreOf(*pieces), centreOf(*object(QString("bracket_") + tooth)->mesh)),
                6.0f)
                << tooth;
        }
    }
    // The upper arch is required, unlike the lower arch and the bands, whose absence above just
    // leaves their fields null. This comes last because the scene is of no use to the checks above
    // afterwards.
    scene()->removeObject3DNamed("upperArch", false);
    EXPECT_EQ(prepareFinalModels(scene(), inputs(0)), nullptr);
}

// The pieces are posed by the fit of the design's own attachment model: for types 2 and 5 that model is
// not the type flag's (its vertices differ), whose fit would leave the pieces at the model's origin.
TEST_F(DDFinalModelsTest, RetentionHolesArePosedOnTheDesignsOwnAttachment) {
    // A turn and a shift together, so that a fit recovering just one of them fails. The target
    // direction has unit length, 0.36 + 0.64 = 1, and lies about 53 degrees from the x axis.
    const meshkernel::xform moved =
        meshkernel::xform::trans(30, -4, 12) *
        meshkernel::rotation_from_to(meshkernel::dpoint(1, 0, 0), meshkernel::dpoint(0.6, 0.0, 0.8), 1e-6);
    for (int type : {0, 1, 2, 5}) {
        SCOPED_TRACE(type);
        // The flag is false for type 0 and also for types 2 and 5, so it cannot tell these models
        // apart. That is why the type is passed to the call below as well.
        const bool flag = type == 1 || type == 4;
        Mesh* placed = ddAttachmentMesh("24", type);
        meshkernel::apply_xform(placed, moved, true, true);
        // The old bracket goes first, so that a lookup by this name can find just the moved one.
        scene()->removeObject3DNamed("bracket_24", false);
        scene()->addObject3D(placed, "bracket_24", false, true);
        const std::unique_ptr<Mesh> pieces = retentionHoleMesh(scene(), "24", flag, true, false, type);
        ASSERT_NE(pieces, nullptr);
        // The expected piece is built at the model's own origin and then moved by the known
        // transform. The tested call is never given that transform and has to recover it from the
        // bracket in the scene. Index 0 is the piece for the anterior hole.
        std::unique_ptr<Mesh> want(ddCutExtensionMesh("24", flag, 0));
        meshkernel::apply_xform(want.get(), moved, true, true);
        // Equal counts are asserted first because the loop reads both meshes by the same index.
        ASSERT_EQ(pieces->vertices.size(), want->vertices.size());
        for (size_t i = 0; i < want->vertices.size(); ++i)
            ASSERT_LT(meshkernel::dist(pieces->vertices[i], want->vertices[i]), 1e-3f) << i;
    }
    // The moved bracket of type 5 from the last round is still in the scene, so the null result
    // here comes from the holes alone.
    EXPECT_EQ(retentionHoleMesh(scene(), "24", false, false, false, 5), nullptr) << "no hole chosen";
    EXPECT_EQ(retentionHoleMesh(scene(), "23", false, true, true, 5), nullptr) << "no attachment";
}

// Tube seats need both the bands and a tube. The design has tubes but no bands, so the placeholder
// turns the seats on, and removing bracket_16 leaves tooth 26 as the one source.
TEST_F(DDFinalModelsTest, OnlyTheLeftTubeGivesOneTubeSeat) {
    addPlaceholder("DDBands");
    scene()->removeObject3DNamed("bracket_16", false);
    {
        const auto record = prepareFinalModels(scene(), inputs(0));
        EXPECT_EQ(record->bands, object("DDBands")->mesh);
        ASSERT_NE(record->tubeSeats, nullptr);
        const std::unique_ptr<Mesh> tube(ddMolarTubeMesh("26"));
        EXPECT_EQ(record->tubeSeats->vertices.size(), tube->vertices.size()) << "the tube of 26 alone";
        point origin, x, y;
        ASSERT_TRUE(molarTubeFrame(scene(), "26", origin, x, y));
        EXPECT_LT(meshkernel::dist(centreOf(*record->tubeSeats), origin), 0.5f)
            << "the model's origin (0, 1.8, 0.8) on the tube's";
    }
    // Both band objects are now in the scene, and the refined one must win over the plain one
    // checked above.
    addPlaceholder("DDBands_refined");
    EXPECT_EQ(prepareFinalModels(scene(), inputs(0))->bands, object("DDBands_refined")->mesh);
}

// Faces of the mesh that cross another face, as the kernel's face octree finds them.
std::size_t selfIntersections(const Mesh& mesh) {
    // The mesh is copied because the bounding sphere and the marks are written into it, while the
    // caller's mesh is const and often belongs to the scene. The last length given to the tree
    // follows the model's size: a radius of 15 gives 0.5.
    Mesh m(mesh);
    m.need_bounding_sphere();
    meshkernel::FaceOctree tree(&m, m.bounding_sphere.center, m.bounding_sphere.r, m.bounding_sphere.r / 30);
    tree.build();
    return tree.markSelfIntersections();
}

// The design's arms are swept from the attachments' profiles: each side joins attachment, arm and jig
// into one closed body that the later booleans take.
TEST_F(DDFinalModelsTest, TheDesignsSideBodiesAreClosedAndFreeOfSelfIntersections) {
    // The arms are checked before the sides are built from them, so a crossing that comes from the
    // sweep is told apart from one made by the joining.
    for (const char* arm : {"dd_arm_1", "dd_arm_2"}) {
        SCOPED_TRACE(arm);
        ASSERT_NE(object(arm), nullptr);
        EXPECT_EQ(selfIntersections(*object(arm)->mesh), 0u);
    }
    const auto record = prepareFinalModels(scene(), inputs(0));
    ASSERT_NE(record, nullptr);
    // The build reports trouble through the record's notes rather than a return value, so the
    // notes are checked first and their text is shown if a side is missing.
    buildFinalModels(record.get());
    EXPECT_TRUE(record->notes.isEmpty()) << record->notes.join("; ").toStdString();
    for (const auto& [model, what] :
         {std::pair{record->left.model.get(), "left"}, std::pair{record->right.model.get(), "right"}}) {
        SCOPED_TRACE(what);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->is_closed());
        EXPECT_EQ(meshchecks::borderEdges(*model), 0);
        EXPECT_EQ(selfIntersections(*model), 0u);
    }
}

// Another job's draws from the kernel's shared generators, between two builds.
void drawElsewhere(const Mesh& mesh) {
    // The draws move the shared generator on, so a build that reads its state instead of starting
    // from its own would give another result the next time.
    for (int i = 0; i < 97; ++i)
        meshkernel::uniformRandom();
    // The hole filling changes the mesh, so it works on a copy and the scene's mesh stays as it
    // was for the next build.
    Mesh other(mesh);
    other.medianEdgeLength();
    meshkernel::HoleFiller(&other).fillHolesUpTo(0, false, false);
}

// The same design gives the same bodies, by their digest, on one thread and on eight and run after run
// in one process, whatever was drawn between the runs.
TEST_F(DDFinalModelsTest, TheSideBodiesAreAlikeOnAnyThreadCountAndRunAfterRun) {
    // The thread count applies to the whole process and would carry over into later tests, so the
    // count found here is put back after the loop.
    const int threads = omp_get_max_threads();
    std::vector<std::array<std::string, 2>> digests;
    // The order lets each comparison vary one thing: the second run against the first shows the
    // effect of the threads, the third against the first the effect of the draws in between, with
    // the thread count equal.
    for (int n : {1, 8, 1}) {
        SCOPED_TRACE(n);
        omp_set_num_threads(n);
        // One hole is chosen so that posing the pieces by a fit is part of what has to repeat
        // exactly.
        const auto record = prepareFinalModels(scene(), inputs(0, true, false));
        ASSERT_NE(record, nullptr);
        buildFinalModels(record.get());
        digests.push_back({vertexDigest(record->left.model.get()).toStdString(),
                           vertexDigest(record->right.model.get()).toStdString()});
        // Models that were not built would both give an empty digest and pass the comparisons
        // below, so that is ruled out here.
        EXPECT_FALSE(digests.back()[0].empty());
        EXPECT_FALSE(digests.back()[1].empty());
        drawElsewhere(*object("cut_24")->mesh);
    }
    omp_set_num_threads(threads);
    EXPECT_EQ(digests[1], digests[0]) << "eight threads";
    EXPECT_EQ(digests[2], digests[0]) << "a second run after other draws";
}

TEST_F(DDFinalModelsTest, WithoutTheUpperArchTheJobIsRefusedWithAMessage) {
    startBite();
    scene()->removeObject3DNamed("upperArch", false);
    // The answer is queued before the click, because the message box waits for it once it is open.
    boxes.queue(QMessageBox::Ok);
    // No bites were built in this test, so the button is enabled by hand. A click on a disabled
    // button does nothing, and the refusal would never be reached.
    ui()->pbExportDDWebGL->setEnabled(true);
    ui()->pbExportDDWebGL->click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The final models cannot be built.");
    // A refused job must leave no trace: nothing running, and the navigation not left locked.
    EXPECT_FALSE(bite->isBuilding());
    EXPECT_TRUE(navigationFree());
    EXPECT_TRUE(dialogs.proposed.isEmpty()) << "no save dialog";
}

TEST_F(DDFinalModelsTest, AMarkerOnTheOriginGivesTheXAxis) {
    auto* tube = new Mesh;
    const point o(5, 6, 7);
    // The mesh has no faces, since the frame is read from the vertices alone. After the first
    // vertex, each one is either o itself or lies straight above it in z, so the offsets from o
    // give a single direction.
    tube->vertices = {point(0, 0, 0), o, o + point(0, 0, 2), o, o + point(0, 0, 1)};
    scene()->removeObject3DNamed("bracket_16", false);
    scene()->addObject3D(tube, "bracket_16", false, true);
    point origin, x, y;
    ASSERT_TRUE(molarTubeFrame(scene(), "16", origin, x, y));
    EXPECT_EQ(origin, o);
    // The axis has length 1 although the marker offsets are 2 and 1. With no second direction to
    // go by, y must still be a unit vector at right angles to x.
    EXPECT_EQ(x, point(0, 0, 1));
    EXPECT_EQ(y, point(1, 0, 0));
    EXPECT_FALSE(molarTubeFrame(scene(), "36", origin, x, y));
}

TEST_F(DDFinalModelsTest, BothExportsOfTheDesignReadBackAndAFailedFileIsNamed) {
    startBite();
    // The preview builds the transfer bites, which the exports need. The test stops here if they
    // are not on, since a click on a disabled button would start nothing.
    ui()->pbPreviewDDTransferBite->click();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(exportsOn());

    {
        SCOPED_TRACE("model files");
        // The chosen name is a pattern, not a file: each part's suffix goes before the extension,
        // so case.stl leads to case_transfer_left.stl and its siblings.
        dialogs.queue(file("case.stl"));
        ui()->pbExportDD->click();
        // Checked straight after the click, while the job is still running: the click returns at
        // once, and the steps must stay locked until the job ends.
        EXPECT_TRUE(bite->isBuilding());
        EXPECT_TRUE(navigationLocked());
        ASSERT_TRUE(finished());
        settle();
        for (const auto& seen : boxes.seen)
            ADD_FAILURE() << "nothing is left out: " << seen.informative.toStdString();
        // Emptied so that the later check of the first seen box finds the box of its own export
        // and not one from here.
        boxes.seen.clear();
        EXPECT_TRUE(navigationFree()) << "the completion gives the navigation back";
        // The proposal drops the extension: a last path of /a/b.stl would give /a/b.
        EXPECT_EQ(dialogs.proposed.value(0), QFileInfo(window->lastDirectory()).path() + "/" +
                                                 QFileInfo(window->lastDirectory()).baseName());
        for (const char* part : {"_transfer_left", "_transfer_right", "_DigitalDistalizer_model",
                                 "_DigitalDistalizer_left_metal", "_DigitalDistalizer_right_metal"}) {
            SCOPED_TRACE(part);
            std::unique_ptr<Mesh> back(Mesh::loadString(file(QString("case") + part + ".stl").toStdString()));
            ASSERT_NE(back, nullptr);
            EXPECT_FALSE(back->faces.empty());
        }
        // Parts that the design lacks are skipped without a message, as the loop over the seen
        // boxes above has shown.
        EXPECT_FALSE(QFile::exists(file("case_DigitalDistalizer_bands.stl"))) << "no bands";
        EXPECT_FALSE(QFile::exists(file("case_DigitalDistalizer_model_opposite.stl"))) << "no lower arch";
    }
    QString firstId;
    // Exported twice under different names, so that the id can be shown to depend on the case and
    // not on the file name or the time.
    for (const char* name : {"web.gltf", "web2.gltf"}) {
        SCOPED_TRACE(name);
        dialogs.queue(file(name));
        ui()->pbExportDDWebGL->click();
        ASSERT_TRUE(finished());
        settle();
        boxes.seen.clear();
        // The ordered variant keeps the keys as they stand in the file, which the check of the
        // extras' order needs. Without exceptions, bad text gives a discarded value that the next
        // line catches.
        const auto doc = nlohmann::ordered_json::parse(readAll(file(name)).toStdString(), nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        std::vector<std::string> meshes;
        for (const auto& m : doc["meshes"])
            meshes.push_back(m.value("name", ""));
        const std::vector<std::string> want = {"DD_left_metal",   "DD_TB_upp_left", "DD_right_metal",
                                               "DD_TB_upp_right", "DD_model",       "connector_16",
                                               "connector_26",    "bracket_16",     "bracket_26",
                                               "jig_16",          "jig_26"};
        EXPECT_EQ(meshes, want) << "each side's model before its transfer bite";
        std::vector<std::string> keys;
        for (const auto& [key, value] : doc["asset"]["extras"].items())
            keys.push_back(key);
        // The list ends with the teeth because no hole was chosen. The retention keys would follow
        // them, as the work data test shows.
        EXPECT_EQ(keys, (std::vector<std::string>{"WorkID", "WorkTimeStamp", "WorkMaterial", "WorkType",
                                                  "WorkLeftToothID", "WorkRightToothID"}));
        const auto& extras = doc["asset"]["extras"];
        const QString id = QString::fromStdString(extras["WorkID"].get<std::string>());
        EXPECT_EQ(id, vertexDigest(object("upperArch")->mesh));
        if (firstId.isEmpty()) firstId = id;
        EXPECT_EQ(id, firstId) << "the same case, the same id";
        // The stamp is the time of the export, so its form can be checked but not its value.
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                        .match(QString::fromStdString(extras["WorkTimeStamp"].get<std::string>()))
                        .hasMatch());
        EXPECT_EQ(extras["WorkLeftToothID"], "24");
        EXPECT_EQ(extras["WorkType"], "Tube only");
    }
    {
        SCOPED_TRACE("a file that cannot be written is named");
        // A directory already standing under the target's name makes writing that one file fail,
        // without touching permissions, while its neighbours can still be written.
        ASSERT_TRUE(QDir(dir.path()).mkdir("fail_transfer_left.stl"));
        dialogs.queue(file("fail.stl"));
        boxes.queue(QMessageBox::Ok);
        ui()->pbExportDD->click();
        ASSERT_TRUE(finished());
        ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
        EXPECT_EQ(boxes.seen[0].text, "Some final models have not been exported.");
        EXPECT_TRUE(boxes.seen[0].informative.startsWith("Not written:\n")) << "the files first";
        EXPECT_TRUE(boxes.seen[0].informative.contains("fail_transfer_left.stl"));
        // One failed file must not stop the rest: the right side is not named in the message and
        // is found on disk.
        EXPECT_FALSE(boxes.seen[0].informative.contains("fail_transfer_right.stl"));
        EXPECT_TRUE(QFile::exists(file("fail_transfer_right.stl")));
    }
}

}  // namespace

namespace {

// The digital distalizer scheme walked through its step list: the design step designs both sides, the
// transfer-bite step builds the bites and exports the final models both ways.
class DDTransferBiteWalkTest : public DistalizerCommandTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Command* enter(StepKind kind) {
        // The scheme is set just once, so that entering the second step does not set it again over
        // the design made in the first.
        if (wizard().scheme() != 54) wizard().setScheme(54);
        // Steps count from 1 while the list counts from 0. A kind that is not in the list has
        // index -1 and gives step 0, which the check below reports. It cannot be an ASSERT,
        // because those need a function returning void.
        const int step = int(wizard().variableStepKinds().indexOf(kind)) + 1;
        EXPECT_GT(step, 0);
        wizard().goToStep(step);
        settle();
        return wizard().currentCommand();
    }
    FileDialogAnswerer dialogs;
};

TEST_F(DDTransferBiteWalkTest, BitesBuiltAndFinalModelsExportedBothWaysThroughTheStepList) {
    loadArch();
    // The cast gives null if the step list opened another command, so the assertion below also
    // checks that the step kind leads to the right class.
    auto* design = qobject_cast<CmdDigitalDistalizer*>(enter(StepKind::Distalizer));
    ASSERT_NE(design, nullptr);
    ASSERT_TRUE(design->isCompleted());
    // The orientation step's undercut model, which this walk does not run.
    scene()->addObject3D(new meshkernel::Mesh(*object("upperArch")->mesh), "upper_undercut", false, true);

    auto* bites = qobject_cast<CmdDDTransferBite*>(enter(StepKind::DistalizerTransferBite));
    ASSERT_NE(bites, nullptr);
    EXPECT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDDTransferBite);
    EXPECT_FALSE(bites->isCompleted());
    ui()->pbPreviewDDTransferBite->click();
    // The build runs in the background, so the test waits up to 240000 ms, four minutes, before it
    // gives up.
    ASSERT_TRUE(waitUntil([&] { return !bites->isBuilding(); }, 240000));
    ASSERT_TRUE(bites->isCompleted());
    ASSERT_TRUE(ui()->pbExportDD->isEnabled());

    // The extension chooses the format of the parts as well, so this covers PLY where the other
    // export test uses STL.
    dialogs.queue(file("walk.ply"));
    ui()->pbExportDD->click();
    ASSERT_TRUE(waitUntil([&] { return !bites->isBuilding(); }, 240000));
    settle();
    for (const char* side : {"left", "right"}) {
        SCOPED_TRACE(side);
        std::unique_ptr<Mesh> back(
            Mesh::loadString(file(QString("walk_transfer_") + side + ".ply").toStdString()));
        ASSERT_NE(back, nullptr);
        // Equal face counts with the scene's bite show that the whole body was written, not merely
        // something that loads.
        EXPECT_EQ(back->faces.size(), object(QString("transfer_bite_upp_") + side)->mesh->faces.size());
    }
    for (const char* part : {"_DigitalDistalizer_model"}) {
        SCOPED_TRACE(part);
        std::unique_ptr<Mesh> back(Mesh::loadString(file(QString("walk") + part + ".ply").toStdString()));
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->faces.empty());
    }
    boxes.seen.clear();
    dialogs.queue(file("walk.glb"));
    ui()->pbExportDDWebGL->click();
    ASSERT_TRUE(waitUntil([&] { return !bites->isBuilding(); }, 240000));
    settle();
    QFile glb(file("walk.glb"));
    ASSERT_TRUE(glb.open(QIODevice::ReadOnly));
    const QByteArray bytes = glb.readAll();
    EXPECT_TRUE(bytes.startsWith("glTF")) << "binary glTF for .glb";
    // The JSON part of a binary glTF is stored as plain text, so the digest can be found by
    // searching the bytes without parsing the file.
    EXPECT_TRUE(bytes.contains(vertexDigest(object("upperArch")->mesh).toLatin1())) << "the work id";
    EXPECT_TRUE(navigationFree());
}

}  // namespace
