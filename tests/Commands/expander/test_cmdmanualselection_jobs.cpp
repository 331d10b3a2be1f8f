// The band areas command's jobs and documents on the real main window: the framework preview of bands
// painted on the synthetic upper arch (synthetic_arch.h; synthetic, not clinical), a refused preview, the
// distalizer bands of the digital-distalizer scheme, and a project saved by the window's writer and opened
// again by its reader, with its bands and marks back.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/cmdexportmodel.h"
#include "MeshKernel/kdtree.h"
#include "manual_selection_fixture.h"
#include "project_load_support.h"
#include "synthetic_arch.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

TEST_F(ManualSelectionJobTest, ThePreviewShowsTheFrameworkOfThePaintedBands) {
    addSyntheticArch();
    start();
    paintMolars();
    ui->pbPreview_Bands->click();
    EXPECT_TRUE(command->isJobRunning());
    EXPECT_TRUE(window->isCommandRunning());
    ASSERT_TRUE(jobEnded());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_FALSE(window->isCommandRunning());
    // The preview's bands were built first, from the kind in edit.
    EXPECT_EQ(present(kAllAreaElements), QStringList({"selection_0", "selection_1", "band_0", "band_1"}));
    Object3D* preview = scene()->getObject3D("frameWork_preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->mesh->faces.size(), 0u);
    EXPECT_EQ(preview->getColor(), QColor(202, 53, 83));
    EXPECT_FALSE(preview->flatShading);
    EXPECT_FALSE(preview->persistent);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_TRUE(window->isModified());

    // The next brush application takes it away again.
    emit scene()->pointPicked(molar("16"));
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
}

TEST_F(ManualSelectionJobTest, ARefusedPreviewSaysWhichElementIsMissing) {
    addArch();
    scene()->addObject3D(bandPad(), "upper_undercut", false, true);
    start();
    setRadiusSlider(200);
    stroke({point(-6, 0, 0)});
    boxes.queue(QMessageBox::Ok);
    ui->pbPreview_Bands->click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The framework preview cannot be built.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("\"upper_refined\""))
        << boxes.seen[0].informative.toStdString();
    EXPECT_FALSE(command->isJobRunning());
    EXPECT_FALSE(window->isCommandRunning());
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
}

// Bands of no thickness would give the body builder nothing but a sliver: the user hears why, and no
// element changes.
TEST_F(ManualSelectionJobTest, AJobThatBuildsNothingSaysSoAndChangesNoElement) {
    addArch();
    scene()->addObject3D(bandPad(), "upper_undercut", false, true);
    scene()->addObject3D(bandPad(), "upper_refined", false, true)->persistent = false;
    wizard->setBandExtOffset(0.0f);
    start();
    setRadiusSlider(400);
    stroke({point(-6, 0, 0)});
    boxes.queue(QMessageBox::Ok);
    ui->pbPreview_Bands->click();
    ASSERT_TRUE(jobEnded());
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    // Refused before it starts.
    EXPECT_EQ(boxes.seen[0].text, "The framework preview cannot be built.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("band thickness is 0.00 mm"))
        << boxes.seen[0].informative.toStdString();
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
    EXPECT_FALSE(window->isCommandRunning());
}

TEST_F(ManualSelectionJobTest, DistalizerPostProcessingBuildsStoredBandsFromTheBandAreas) {
    wizard->setScheme(54);
    addSyntheticArch();
    start();
    paintMolars();
    SignalRecord<> done(command.get(), &Command::completedPostProcessing);
    command->leaveCommand();
    ASSERT_TRUE(command->isDefined());
    ASSERT_FALSE(command->isCompleted());
    ASSERT_TRUE(command->postProcessing());
    ASSERT_TRUE(jobEnded());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_EQ(done.count(), 1);
    Object3D* bands = scene()->getObject3D("DDBands");
    ASSERT_NE(bands, nullptr);
    EXPECT_TRUE(bands->persistent);
    EXPECT_EQ(bands->getColor(), QColor(202, 53, 83));
    EXPECT_TRUE(command->isCompleted());
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
}

TEST_F(ManualSelectionJobTest, ASavedProjectOpensWithItsAreasBandsAndMarks) {
    startPainting(200);
    stroke({point(-6, 0, 0), point(6, 0, 0)});
    ui->pbExtensionsSelection->click();
    stroke({point(-6, 0, 8), point(6, 0, 8)});
    ui->pbBandsSelection->click();
    const meshkernel::BitList painted = archMesh().face_selection;
    ASSERT_GT(painted.count(), 0u);
    command->leaveCommand();

    CmdExportModel* save = nullptr;
    for (QObject* c : window->getCommands())
        if (!save) save = qobject_cast<CmdExportModel*>(c);
    ASSERT_NE(save, nullptr);
    FileDialogAnswerer dialogs;
    const QString path = file("bands.3dw");
    dialogs.queue(path);
    window->saveDocument();
    ASSERT_TRUE(waitUntil([&] { return !save->isSaving(); }));
    ASSERT_FALSE(window->isModified());

    command.reset();
    window->resetDocument();
    ASSERT_EQ(scene()->getObject3D("selection_0"), nullptr);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    // The areas come back hidden; the reader makes their bands.
    EXPECT_EQ(present(kAllAreaElements),
              QStringList({"selection_0", "selection_1", "selection_2", "selection_3", "band_0", "band_1",
                           "band_2", "band_3"}));
    EXPECT_FALSE(scene()->getObject3D("selection_0")->isVisible());

    start();
    EXPECT_TRUE(archMesh().face_selection == painted);
    EXPECT_EQ(command->uiStep(), 2);
    EXPECT_TRUE(command->isCompleted());
    EXPECT_FALSE(window->isModified());
    EXPECT_TRUE(scene()->getObject3D("band_2")->isVisible());
    EXPECT_FALSE(scene()->getObject3D("band_0")->isVisible());
}

}  // namespace
