// The face mask's road, walked in the shown window: the workflow page with the synthetic face of a
// face-mask patient (synthetic, not clinical) imported as an STL scan, the view turned by a drag until the
// face looks at the user, the three reference points double-clicked, the orientation accepted, the mask made
// from the editor's frames, its parts exported and read back; then saved, the program closed and started
// again, and the project opened with the mask.
#include <QPushButton>
#include <QToolButton>

#include "3DObjects/Marker3D.h"
#include "MeshKernel/Mesh.h"
#include "documents/meshfilewriter.h"
#include "mesh_checks.h"
#include "road_window.h"
#include "turned_face.h"

namespace roads {
namespace {

class FaceMaskRoad : public RoadTest {
protected:
    // The camera's axes in the model's frame, read from the rays through three pixels: screen right, screen
    // up and towards the viewer.
    void eyeAxes(point& right, point& up, point& towards) {
        const QPoint c = viewport()->rect().center();
        point o0, o1, o2, d;
        scene().screenToRay(c, o0, d);
        scene().screenToRay(c + QPoint(100, 0), o1, d);
        scene().screenToRay(c - QPoint(0, 100), o2, d);
        right = meshkernel::normalized(o1 - o0);
        up = meshkernel::normalized(o2 - o0);
        towards = -d;
    }
    // A drag of the view, as a user turns a scan until its front looks at them: the trackball point over
    // the direction `front` (which must already lean towards the viewer) pulled to the middle of the view.
    void turnToFace(const point& front) {
        drawFrame();
        point right, up, towards;
        eyeAxes(right, up, towards);
        const point f = meshkernel::normalized(front);
        ASSERT_GT(meshkernel::dot(f, towards), 0.2f) << "the front faces away from the viewer";
        // The trackball's unit circle spans the shorter side of the view, centred on it.
        const QRect r = viewport()->rect();
        const double half = std::min(r.width(), r.height()) / 2.0;
        const QPoint centre(r.width() / 2, r.height() / 2);
        const QPoint from = centre + QPoint(int(std::lround(half * meshkernel::dot(f, right))),
                                            int(std::lround(-half * meshkernel::dot(f, up))));
        const Qt::MouseButton turn = preferences->getThreeButtonsMouse() ? Qt::RightButton : Qt::LeftButton;
        mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        mouse(QEvent::MouseButtonPress, from, turn, turn);
        mouse(QEvent::MouseMove, centre, Qt::NoButton, turn);
        mouse(QEvent::MouseButtonRelease, centre, turn, Qt::NoButton);
        settle();
        drawFrame();
        eyeAxes(right, up, towards);
        ASSERT_GT(meshkernel::dot(f, towards), 0.999f) << "the drag did not turn the face to the viewer";
    }
};

TEST_F(FaceMaskRoad, TheMaskMadeExportedSavedAndOpenedAgain) {
    // The face of a face-mask patient as a scan comes in: turned away from the standard frame, as STL.
    const turnedface::Face face =
        turnedface::makeFace(64, 80, turnedarch::knownTurn(), syntheticface::maskPatient());
    const QString faceFile = file("face.stl");
    ASSERT_TRUE(saveMeshFile(faceFile, *face.turned));
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbFaceMask, {}));
    ASSERT_EQ(wizard().scheme(), 35);
    files.queue(faceFile);
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbImportFace));
    ASSERT_NE(scene().getObject3D("face"), nullptr);

    // The orientation: the face turned to the user with a drag, the frontal point, the nasal tip and the
    // pogonion double-clicked, and Next.
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::Orientation));
    ASSERT_EQ(currentPage(), ui().pageOrientOrthoModels);
    const std::vector<point> picks(face.picks.begin(), face.picks.end());
    ASSERT_TRUE(viewShowing("face", picks)) << "no standard view shows the three reference points";
    ASSERT_NO_FATAL_FAILURE(turnToFace(face.view));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPickRefsPoints));
    for (const point& p : picks) {
        const std::optional<point> at = frontOf("face", p, 3.0f);
        ASSERT_TRUE(at.has_value()) << "a reference point does not show from the front";
        ASSERT_NO_FATAL_FAILURE(doubleClickOn(*at));
    }
    ASSERT_TRUE(waitIdle());
    shot("facemask-0-oriented");
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));

    // The workflow goes on to the mask, whose editor opens on the oriented face with its frames at the
    // landmarks and finds them fitting.
    ASSERT_EQ(currentPage(), ui().pageFaceMaskPositioner);
    for (const char* name : {"FM_Bar", "FM_FrontSup", "FM_ChinSup", "facemask_def"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;
    shot("facemask-1-editor");
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbMakeMask));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"FM_Upper", "FM_Lower", "FM_FaceSupport"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;
    shot("facemask-2-made");

    // The export: three files named after the chosen one, each read back a closed, manifold solid, as the
    // report says.
    const QString chosen = file("mask.stl");
    files.queue(chosen);
    boxes.queue(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbExportMaskModels));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The mask has been exported.") << boxes.seen[0].informative.toStdString();
    for (const char* part : {"mask_FaceSupport.stl", "mask_FrontSupport.stl", "mask_ChinSupport.stl"}) {
        SCOPED_TRACE(part);
        EXPECT_TRUE(boxes.seen[0].informative.contains(part)) << boxes.seen[0].informative.toStdString();
        std::unique_ptr<Mesh> read(Mesh::loadString(file(part).toStdString()));
        ASSERT_NE(read, nullptr);
        ASSERT_GT(read->faces.size(), 0u);
        EXPECT_EQ(meshchecks::borderEdges(*read), 0);
    }
    boxes.seen.clear();

    // Saved, closed, started again and opened: the mask's parts and its frames are back.
    const std::vector<point> frames = scene().getObject3D("facemask_def")->mesh->vertices;
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("facemask.3dw"));
    EXPECT_EQ(wizard().scheme(), 35);
    for (const char* name : {"face", "FM_Upper", "FM_Lower", "FM_FaceSupport", "FM_Bar", "facemask_def"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    if (const Object3D* def = scene().getObject3D("facemask_def")) EXPECT_EQ(def->mesh->vertices, frames);
    for (const char* name : {"refFrontPt", "refPogonionPt"})
        EXPECT_NE(scene().getMarker3D(name), nullptr) << name;
    // The step opens on the built mask: it exports again, or is redefined.
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::FaceMask));
    ASSERT_EQ(currentPage(), ui().pageFaceMaskPositioner);
    EXPECT_TRUE(ui().pbExportMaskModels->isEnabled());
    EXPECT_TRUE(ui().pbRedefineMask->isEnabled());
    EXPECT_FALSE(ui().pbMakeMask->isEnabled());
    shot("facemask-3-reopened");
}

}  // namespace
}  // namespace roads
