// The orientation command's acceptance on the real main window: the models and what was placed on them
// move by the evaluation and the handle moves into the standard frame, as the workflow leaves and then
// post-processes the step; and the three refinement jobs with their completions, which replace models of
// their names and name the ones they could not build.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "fixtures.h"
#include "orienter_fixture.h"
#include "point_checks.h"
#include "scene_test_support.h"
#include "signal_record.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using turnedarch::turnDirection;

using OrienterAcceptance = OrienterTest;

// An element the job's model should replace (or leave), told apart by its colour.
const QColor kEarlier(1, 2, 3);
// Puts a radius-1 octahedron under the given name in the scene. Its six vertices and its colour
// are the two marks by which the second test later tells it from a model a job has built.
void earlier(CustomOpenGLScene& scene, const QString& name) {
    scene.addObject3D(octahedron({0, 0, 0}, 1), name, false, false)->setColor(kEarlier);
}

// Runs the step end to end: pick, evaluate, drag a handle, leave, post-process, wait for the jobs.
// Positions are saved before the acceptance and compared afterwards with one transform worked out
// by the test itself.
TEST_F(OrienterAcceptance, MovesTheModelsAndWhatWasPlacedOnThemThenBuildsTheDerivedModels) {
    const turnedarch::Arch arch = turnedarch::makeArch(true);
    ASSERT_TRUE(loadArch(arch));
    const xform& turn = arch.turn;
    Object3D* lower = add(octahedron(turn * point(0, -30, 0), 5), "lowerArch");
    const point screwAt = turn * point(-10, -4, -22);
    Object3D* screw = add(octahedron(screwAt, 1), "screw_0");
    // The screw gets a frame in the arch's turned axes, so the test can check that its frame is
    // carried along and not just its vertices.
    screw->mesh->setFrame(screwAt, screwAt, turnDirection(turn, point(1, 0, 0)),
                          turnDirection(turn, point(0, 1, 0)), turnDirection(turn, point(0, 0, 1)));
    Object3D* ring = add(octahedron(screwAt, 2), "custom_ring_0");
    Object3D* holder = add(octahedron(screwAt, 3), "holer_0");
    Object3D* reference = add(octahedron(turn * point(0, 0, -10), 4), "upperArch_T_add");
    // A mesh of its own, copied from the turned arch, so a match after the acceptance cannot come
    // from sharing the model's vertices.
    Object3D* backup = add(new Mesh(*arch.turned), "upperArch_orig");
    backup->setVisible(false);
    // The control element: its name belongs to nothing the step moves, and its vertex is later
    // compared for exact equality.
    Object3D* unrelated = add(octahedron(turn * point(0, 0, 40), 1), "label_0");
    // The axis of the screw and the common insertion directions.
    std::vector<Axis3D*> axes;
    // All three axes get the same origin and direction, which is why the values saved from axes[0]
    // serve for the whole list.
    for (const char* name : {"tad_axis_0", "tads_axis", "model_axis"})
        axes.push_back(
            scene()->addAxis3D(screwAt, turnDirection(turn, point(0, 1, 0)), 10, Qt::red, 1, name));
    start(2);
    ui->pbPickRefsPoints->click();
    pickAll(arch);
    // The copy is the result of the evaluation that the picks start, so the job has to end before
    // it can be asked for.
    ASSERT_TRUE(jobsEnded());
    Object3D* copy = command->orientedCopyObject();
    ASSERT_NE(copy, nullptr);
    // Keep the name by value: the copy is expected to be gone after the acceptance, and its
    // absence is then looked up by name without touching the pointer.
    const QString copyName = copy->name;

    // A handle move after the evaluation: 2 along the copy's X.
    ASSERT_TRUE(scene()->moveByHandler(scene()->findObjectHandler(copy, 5), false, 2.0f));
    settle();
    Object3D* model = scene()->getObject3D("upperArch");
    const Mesh* m = model->mesh;
    // The right factor acts first: it takes the model's frame origin to (0,0,0) and its X and Y
    // axes to the world's. The handle move then adds 2 along X, so the frame origin ends at
    // (2,0,0). Build this before leaving the step, because the acceptance moves the model whose
    // frame is read here.
    const xform expected =
        xform::trans(2, 0, 0) * meshkernel::frameToFrameXform(m->getFrameOrigin(), m->getFrameAxisX(),
                                                              m->getFrameAxisY(), point(0, 0, 0),
                                                              point(1, 0, 0), point(0, 1, 0));
    // A vertex a third of the way through the list. The same index is used in the backup, so both
    // meshes must have it.
    const std::size_t k = m->vertices.size() / 3;
    const point modelBefore = m->vertices[k], lowerBefore = lower->mesh->vertices[0],
                ringBefore = ring->mesh->vertices[0], backupBefore = backup->mesh->vertices[k],
                holderBefore = holder->mesh->vertices[0], referenceModelBefore = reference->mesh->vertices[0],
                unrelatedBefore = unrelated->mesh->vertices[0], axisOrigin = axes[0]->getOrigin(),
                axisDirection = axes[0]->getDirection();
    // The pointer is used again after the acceptance, so the marker has to be moved in place, not
    // replaced.
    Marker3D* marker = scene()->getMarker3D("expRefPts");
    ASSERT_NE(marker, nullptr);
    const point markerBefore = marker->getPosition();

    // The workflow leaves the step first, then post-processes it.
    SignalRecord<> done(command.get(), &Command::completedPostProcessing);
    // Leaving must not drop the evaluated orientation: the true result of postProcessing() right
    // after it shows there was still something to accept.
    command->leaveCommand();
    EXPECT_TRUE(command->postProcessing());
    EXPECT_EQ(scene()->getObject3D(copyName), nullptr);
    EXPECT_TRUE(model->isVisible());
    expectNear(model->mesh->vertices[k], expected * modelBefore, 1e-3f, "model");
    expectNear(lower->mesh->vertices[0], expected * lowerBefore, 1e-3f, "other arch");
    expectNear(backup->mesh->vertices[k], expected * backupBefore, 1e-3f, "backup");
    expectNear(ring->mesh->vertices[0], expected * ringBefore, 1e-3f, "ring");
    expectNear(screw->mesh->getFrameOrigin(), expected * screwAt, 1e-3f, "screw frame");
    // The expected axis is the local Y turned twice, first by the arch's known motion and then by
    // the acceptance.
    expectNear(screw->mesh->getFrameAxisY(), turnDirection(expected, turnDirection(turn, point(0, 1, 0))),
               1e-4f, "screw axis");
    expectNear(holder->mesh->vertices[0], expected * holderBefore, 1e-3f, "holder");
    expectNear(reference->mesh->vertices[0], expected * referenceModelBefore, 1e-3f, "reference model");
    for (Axis3D* axis : axes) {
        SCOPED_TRACE(axis->getName().toStdString());
        expectNear(axis->getOrigin(), expected * axisOrigin, 1e-3f, "axis origin");
        expectNear(axis->getDirection(), turnDirection(expected, axisDirection), 1e-4f, "axis direction");
    }
    expectNear(marker->getPosition(), expected * markerBefore, 1e-3f, "reference marker");
    EXPECT_EQ(unrelated->mesh->vertices[0], unrelatedBefore);
    // In the standard frame the arch's mid-sagittal normal is X again.
    expectNear(turnDirection(expected, turnDirection(turn, point(1, 0, 0))), point(1, 0, 0), 0.01f, "normal");

    // The derived models are built by jobs that are still running when postProcessing() returns,
    // so the scene stays marked busy until they end.
    EXPECT_TRUE(command->isRefining());
    EXPECT_TRUE(window->isSceneReadBusy());
    ASSERT_TRUE(jobsEnded());
    Object3D* refined = scene()->getObject3D("upper_refined");
    Object3D* undercut = scene()->getObject3D("upper_undercut");
    ASSERT_NE(refined, nullptr);
    ASSERT_NE(undercut, nullptr);
    EXPECT_EQ(refined->getColor(), QColor(230, 230, 230));
    EXPECT_FALSE(refined->persistent);
    EXPECT_TRUE(undercut->persistent);
    // Two models were built, yet completion is signalled once for the whole refinement.
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(command->isCompleted());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_TRUE(navigationReleased());
    EXPECT_TRUE(boxes.seen.isEmpty());
    // Nothing left to accept or rebuild: the workflow moves on.
    EXPECT_FALSE(command->postProcessing());
}

// Drives launchRefinement() directly, without picks or an evaluation, over a table of scenes and
// job kinds.
TEST_F(OrienterAcceptance, EachJobKindReplacesItsModelsAndNamesThoseItCouldNotBuild) {
    using Job = OrienterProbe::RefineJob;
    // Returns a raw pointer released from its owner, ready to be handed to addObject3D(). Inside
    // the body, synthetic:: still finds the namespace despite the lambda's name, because a lookup
    // before :: ignores variables.
    const auto synthetic = [](bool upper) {
        synthetic::ArchParams params;
        params.upper = upper;
        return synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE).release();
    };
    // A name in kept must also stand in present, since kept is consulted only while looping over
    // present.
    const struct {
        const char* what;
        int scheme;
        Job job;
        std::function<void(CustomOpenGLScene&)> setUp;
        QStringList present, absent, kept;  // kept: an earlier element of the name stays itself
        QString missing;                    // named in the warning; empty: no warning
        bool completed;                     // the step counts as done afterwards
    } cases[] = {
        {"refined only (Wexa), one arch: its refined model replaces the old one",
         23,
         Job::RefinedOnly,
         [](CustomOpenGLScene& t) {
             t.addObject3D(new Mesh(fixtures::makeSphere(2, 2.0f)), "upperArch", false, false);
             earlier(t, "upper_refined");
         },
         {"upper_refined"},
         {"lower_refined", "upper_undercut"},
         {},
         {},
         true},
        {"the working arch of a lower-arch scheme",
         28,
         Job::WorkingArch,
         [&](CustomOpenGLScene& t) { t.addObject3D(synthetic(false), "lowerArch", false, false); },
         {"lower_refined", "lower_undercut"},
         {"upper_refined", "upper_undercut"},
         {},
         {},
         true},
        {"both arches with only the upper one: the lower models stay",
         0,
         Job::BothArches,
         [&](CustomOpenGLScene& t) {
             // With no lowerArch in the scene, the old upper_undercut must give way to a new one
             // while the old lower_refined survives.
             t.addObject3D(synthetic(true), "upperArch", false, false);
             earlier(t, "upper_undercut");
             earlier(t, "lower_refined");
         },
         {"upper_refined", "upper_undercut", "lower_refined"},
         {"lower_undercut"},
         {"lower_refined"},
         {},
         true},
        {"an arch without faces has no undercut model",
         0,
         Job::WorkingArch,
         [](CustomOpenGLScene& t) {
             // A bare cloud of 200 points: the refined model still appears, but the undercut one
             // fails, so a warning names it and the step does not count as done.
             t.addObject3D(new Mesh(fixtures::spherePoints(200, point(0, 0, 0), 10)), "upperArch", false,
                           false);
         },
         {"upper_refined"},
         {"upper_undercut"},
         {},
         "upper_undercut",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the scene so that models from the previous case cannot satisfy or spoil this
        // one.
        window->resetDocument();
        // The scheme decides which arch the working-arch job takes: 28 gives the lower models, 0
        // the upper.
        wizard->setScheme(c.scheme);
        c.setUp(*scene());
        SignalRecord<> done(command.get(), &Command::completedPostProcessing);
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        ASSERT_TRUE(command->launchRefinement(c.job));
        EXPECT_FALSE(command->launchRefinement(c.job));  // one at a time
        ASSERT_TRUE(jobsEnded());
        for (const QString& name : c.present) {
            Object3D* o = scene()->getObject3D(name);
            ASSERT_NE(o, nullptr) << name.toStdString();
            // The earlier elements are octahedra of six vertices in the colour kEarlier.
            const bool earlierOne = o->getColor() == kEarlier || o->mesh->vertices.size() == 6;
            // Checks both directions: a name in kept must still be the octahedron, and any other
            // must not be. In the first case a surviving old upper_refined would therefore fail.
            EXPECT_EQ(earlierOne, c.kept.contains(name)) << name.toStdString();
            // A replacement must not leave the old element beside the new one.
            EXPECT_EQ(scene()->getObjects3DContaining(name).size(), 1) << name.toStdString();
            if (name.endsWith("_refined") && !c.kept.contains(name)) {
                EXPECT_FALSE(o->persistent);
                EXPECT_EQ(o->getColor(), QColor(230, 230, 230));
            }
        }
        for (const QString& name : c.absent)
            EXPECT_EQ(scene()->getObject3D(name), nullptr) << name.toStdString();
        // Completion is signalled even when a model could not be built; isCompleted() below tells
        // the two outcomes apart.
        EXPECT_EQ(done.count(), 1);
        EXPECT_FALSE(window->isSceneReadBusy());
        EXPECT_EQ(command->isCompleted(), c.completed);
        if (c.missing.isEmpty()) {
            EXPECT_TRUE(boxes.seen.isEmpty());
        } else {
            ASSERT_EQ(boxes.seen.size(), 1);
            EXPECT_TRUE(boxes.seen[0].informative.contains(c.missing))
                << boxes.seen[0].informative.toStdString();
        }
    }
}

}  // namespace
