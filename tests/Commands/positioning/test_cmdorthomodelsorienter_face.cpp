// The orientation command in the face-mask scheme on the real main window: three picks on the synthetic
// face turned by a known motion (synthetic, not clinical) give the oriented copy in the face's frame and
// the two hidden landmarks at the picked points; accepting moves the face and the landmarks together;
// picks seen along the pogonion-frontal line are refused; the landmarks of a document stand for an
// accepted orientation.
#include <gtest/gtest.h>

#include "orienter_fixture.h"
#include "scene_test_support.h"
#include "signal_record.h"
#include "turned_face.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using turnedarch::angleDegrees;
using turnedarch::turnDirection;

constexpr int kFaceScheme = 35;

class OrienterFace : public OrienterTest {
protected:
    Object3D* loadFace(const turnedface::Face& face) { return add(new Mesh(*face.turned), "face"); }
    void pickFace(const std::array<point, 3>& picks, const point& view) {
        for (const point& p : picks)
            pick(p, -view, "face");
    }
};

TEST_F(OrienterFace, ThreePicksOrientTheFaceAndTheLandmarksFollowTheAcceptance) {
    const turnedface::Face face = turnedface::makeFace(64, 80);
    Object3D* model = loadFace(face);
    // The landmarks of an earlier orientation, which a new series must replace rather than keep.
    scene()->addMarker3D(point(9, 9, 9), 1, Qt::yellow, "refFrontPt", "", "", 1);
    scene()->addMarker3D(point(-9, 9, 9), 1, Qt::yellow, "refPogonionPt", "", "", 1);
    start(kFaceScheme);
    EXPECT_EQ(command->model(), model);
    ASSERT_EQ(command->mode(), 1);
    command->setConfirmation([](const QString&, const QString&) { return true; });
    ui->pbRedefineOrientation->click();
    settle();
    SignalRecord<> added(command.get(), &Command::definitionAdded);
    ui->pbPickRefsPoints->click();
    pickFace(face.picks, face.view);
    EXPECT_TRUE(command->isEvaluating());
    EXPECT_TRUE(window->isSceneReadBusy());
    ASSERT_TRUE(jobsEnded());

    Object3D* copy = command->orientedCopyObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(added.count(), 1);
    EXPECT_FALSE(model->isVisible());
    EXPECT_TRUE(markerNames("RefPoint").isEmpty());
    EXPECT_TRUE(navigationReleased());
    // The landmarks at the picked points, not the projected ones: hidden, stored, one of each name.
    const struct {
        const char* name;
        point at;
    } landmarks[] = {{"refFrontPt", face.picks[0]}, {"refPogonionPt", face.picks[2]}};
    for (const auto& l : landmarks) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(markerNames(l.name).size(), 1);
        Marker3D* m = scene()->getMarker3D(l.name);
        EXPECT_EQ(m->getPosition(), l.at);
        EXPECT_FALSE(m->isVisible());
        EXPECT_TRUE(m->isPersistent());
    }
    // Evaluated, not accepted: the landmarks alone do not complete the step.
    EXPECT_TRUE(command->isDefined());
    EXPECT_FALSE(command->isCompleted());

    // The face's frame (written by the completion) maps it onto the copy: the face's right side along +X
    // within a degree, its vertical up along +Y, the view vector of the picks along +Z.
    const Mesh* m = model->mesh;
    const xform toCopy =
        meshkernel::frameToFrameXform(m->getFrameOrigin(), m->getFrameAxisX(), m->getFrameAxisY(),
                                      point(0, 0, 0), point(0, 0, 1), point(1, 0, 0));
    EXPECT_LT(angleDegrees(turnDirection(toCopy, face.trueNormal), point(-1, 0, 0)), 1.0f);
    EXPECT_GT(turnDirection(toCopy * face.turn, point(0, 0, 1))[1], 0.9f);
    EXPECT_LT(angleDegrees(turnDirection(toCopy, face.view), point(0, 0, 1)), 1e-3f);
    for (std::size_t i = 0; i < m->vertices.size(); i += 101)
        EXPECT_LT(meshkernel::dist(copy->mesh->vertices[i], toCopy * m->vertices[i]), 1e-3f);

    SignalRecord<> completed(command.get(), &Command::completedPostProcessing);
    command->onApply();
    settle();
    EXPECT_FALSE(command->isRefining());
    EXPECT_EQ(completed.count(), 1);
    EXPECT_TRUE(command->isCompleted());
    EXPECT_EQ(command->mode(), 1);
    EXPECT_EQ(command->orientedCopyObject(), nullptr);
    EXPECT_TRUE(model->isVisible());
    for (const char* name : {"upper_refined", "upper_undercut", "lower_refined"})
        EXPECT_EQ(scene()->getObject3D(name), nullptr) << name;
    // The face in the copy's place, the landmarks moved with it.
    for (std::size_t i = 0; i < m->vertices.size(); i += 101)
        EXPECT_LT(meshkernel::dist(model->mesh->vertices[i], toCopy * face.turned->vertices[i]), 1e-3f);
    for (const auto& l : landmarks)
        EXPECT_LT(meshkernel::dist(scene()->getMarker3D(l.name)->getPosition(), toCopy * l.at), 1e-3f)
            << l.name;
}

TEST_F(OrienterFace, PicksSeenAlongThePogonionFrontalLineAreRefused) {
    const turnedface::Face face = turnedface::makeFace(32, 40);
    loadFace(face);
    const point line = face.picks[0] - face.picks[2];
    const struct {
        const char* what;
        point view;
    } cases[] = {{"from above the forehead", line}, {"from below the chin", -line}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start(kFaceScheme);
        ui->pbPickRefsPoints->click();
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);
        pickFace(face.picks, c.view);
        settle();
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, "The reference points cannot be used.");
        EXPECT_FALSE(command->isEvaluating());
        EXPECT_TRUE(markerNames("refFrontPt").isEmpty());
        EXPECT_TRUE(markerNames("refPogonionPt").isEmpty());
        // Picking starts again at the first point.
        EXPECT_EQ(command->referencePointCount(), 0);
        EXPECT_EQ(command->mode(), 3);
        EXPECT_TRUE(scene()->isPickPointMode());
        EXPECT_EQ(sceneMessage(), "Please pick the frontal point\nwith a double click");
        EXPECT_TRUE(navigationLocked());
        command->leaveCommand();
    }
}

TEST_F(OrienterFace, TheLandmarksOfADocumentStandForAnAcceptedOrientation) {
    {
        SCOPED_TRACE("those of an evaluation cancelled do not");
        const turnedface::Face face = turnedface::makeFace(32, 40);
        Object3D* model = loadFace(face);
        start(kFaceScheme);
        ui->pbPickRefsPoints->click();
        pickFace(face.picks, face.view);
        ASSERT_TRUE(jobsEnded());
        ASSERT_NE(command->orientedCopyObject(), nullptr);
        command->onCancel();
        settle();
        EXPECT_EQ(command->orientedCopyObject(), nullptr);
        EXPECT_NE(scene()->getMarker3D("refPogonionPt"), nullptr);
        EXPECT_FALSE(command->isCompleted());
        EXPECT_EQ(command->mode(), 0);
        command->leaveCommand();
        scene()->removeObject3D(model, false);
        for (const char* name : {"refFrontPt", "refPogonionPt"})
            scene()->removeMarker3D(scene()->getMarker3D(name), false);
    }
    add(octahedron({0, 0, 0}, 10), "face");
    const struct {
        const char* what;
        std::vector<const char*> markers;
        bool completed;
    } cases[] = {{"none", {}, false},
                 {"the frontal point alone", {"refFrontPt"}, false},
                 {"both", {"refFrontPt", "refPogonionPt"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : c.markers)
            scene()->addMarker3D(point(0, 0, 0), 0.2f, Qt::darkMagenta, name, "", "", 1);
        command = std::make_unique<OrienterProbe>(nullptr, nullptr, false, 0, 0, window.get());
        start(kFaceScheme);
        EXPECT_EQ(command->isCompleted(), c.completed);
        EXPECT_EQ(command->mode(), c.completed ? 1 : 0);
        command->leaveCommand();
        for (const char* name : c.markers)
            scene()->removeMarker3D(scene()->getMarker3D(name), false);
    }
}

}  // namespace
