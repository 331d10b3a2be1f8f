// The face mask's road, walked in the shown window: the face mask workflow chosen on the workflow page,
// the face imported through its file dialog, the steps walked to the mask, the mask made and exported; the
// written parts read back, each a closed surface.
#include <QDir>
#include <QPushButton>
#include <QToolButton>
#include <memory>

#include "road_window.h"
#include "turned_face.h"

namespace roads {
namespace {

class FaceMaskRoad : public RoadTest {};

TEST_F(FaceMaskRoad, MaskMadeAndExported) {
    const turnedface::Face face = turnedface::makeFace(64, 80);
    const QString faceFile = file("face.stl");
    ASSERT_TRUE(saveMeshFile(faceFile, *face.turned));
    ASSERT_NO_FATAL_FAILURE(click(stepButton(0)));
    if (!ui().tbFaceMask->isVisible()) ASSERT_NO_FATAL_FAILURE(click(ui().pbWorkFlows));
    {
        ModalAnswers answers(QMessageBox::Ok, true);
        ASSERT_NO_FATAL_FAILURE(click(ui().tbFaceMask));
        ASSERT_TRUE(waitIdle());
    }
    files.queue(faceFile);
    ASSERT_NO_FATAL_FAILURE(click(ui().pbImportFace));
    ASSERT_TRUE(waitIdle());
    ASSERT_NE(scene().getObject3D("face"), nullptr);
    shot("facemask-0-imported");

    // The orientation from the frontal point, the nasal tip and the pogonion, double-clicked in a view that
    // shows them; Next accepts it.
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::Orientation));
    const std::vector<point> picks(face.picks.begin(), face.picks.end());
    ASSERT_TRUE(viewShowing("face", picks, 3.0f)) << "no standard view shows the three points";
    ASSERT_NO_FATAL_FAILURE(click(ui().pbPickRefsPoints));
    for (const point& p : picks)
        ASSERT_NO_FATAL_FAILURE(doubleClickOnModel("face", p, 3.0f));
    ASSERT_TRUE(waitIdle());
    shot("facemask-1-oriented");
    ASSERT_NO_FATAL_FAILURE(click(ui().tbNext));
    ASSERT_TRUE(waitIdle());
    ASSERT_NO_FATAL_FAILURE(clickStep(StepKind::FaceMask));
    ASSERT_EQ(currentPage(), ui().pageFaceMaskPositioner);
    shot("facemask-2-page");
    ASSERT_NO_FATAL_FAILURE(click(ui().pbMakeMask));
    ASSERT_TRUE(waitIdle());
    shot("facemask-3-made");
    EXPECT_TRUE(wizard().isLastStepCompleted());

    const QString folder = file("export");
    ASSERT_TRUE(QDir().mkpath(folder));
    files.queue(QDir(folder).filePath("mask.stl"));
    boxes.seen.clear();
    ASSERT_NO_FATAL_FAILURE(click(ui().pbExportMaskModels));
    ASSERT_TRUE(waitIdle());
    const QStringList written = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(written,
              QStringList({"mask_ChinSupport.stl", "mask_FaceSupport.stl", "mask_FrontSupport.stl"}));
    EXPECT_FALSE(boxes.seen.isEmpty()) << "the export said nothing";
    for (const QString& part : written) {
        SCOPED_TRACE(part.toStdString());
        std::unique_ptr<Mesh> read(Mesh::loadString(QDir(folder).filePath(part).toStdString()));
        ASSERT_NE(read, nullptr);
        EXPECT_GT(read->faces.size(), 0u);
        EXPECT_TRUE(read->isManifold());
    }
}

}  // namespace
}  // namespace roads
