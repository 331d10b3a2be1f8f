// The bracket tray export from the bracket page in the bracket-tray workflow: the files it writes for
// the chosen name and filter, a folder it cannot write to, a cancelled dialog, the button outside that
// workflow, and documents refused while the worker reads the scene.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>
#include <vector>

#include <sys/fsuid.h>
#include <unistd.h>

#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdannotations.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/components.h"
#include "MeshKernel/kdtree.h"
#include "bracket_command_fixture.h"
#include "documents/schemeids.h"
#include "forms/mainwindowform.h"
#include "mainwindow_test_support.h"
#include "mesh_checks.h"
#include "project_load_support.h"
#include "synthetic_arch.h"

namespace {

using brackettest::BracketCommandTest;

class TrayExportTest : public BracketCommandTest {
protected:
    void SetUp() override {
        BracketCommandTest::SetUp();
        wizard->setScheme(schemeid::kBracketTray);
    }
    void openPage() {
        ASSERT_TRUE(loadArch(true));
        ASSERT_TRUE(loadArch(false));
        command->startDirectBrackets();
    }
    // The union on the synthetic arches takes a while: wait for the completion, boundedly.
    bool finished() {
        QElapsedTimer clock;
        clock.start();
        while (command->isExportingTray() && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
        return !command->isExportingTray();
    }
    bool exportTo(const QString& path) {
        dialogs.queue(path);
        boxes.queue(QMessageBox::Ok);
        ui->pbIBGenericExport->click();
        return finished();
    }
    QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files); }

    FileDialogAnswerer dialogs;
};

TEST_F(TrayExportTest, EachArchGoesToItsOwnFileNamedAfterTheChosenOne) {
    openPage();
    for (const char* suffix : {"stl", "ply"}) {
        SCOPED_TRACE(suffix);
        const QString folder = file(suffix);
        ASSERT_TRUE(QDir().mkpath(folder));
        boxes.seen.clear();
        ASSERT_TRUE(exportTo(folder + "/tray." + suffix));
        EXPECT_EQ(filesIn(folder),
                  (QStringList{QString("tray_lower.") + suffix, QString("tray_upper.") + suffix}));
        for (const QString& name : filesIn(folder)) {
            QFile f(folder + '/' + name);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray head = f.read(80);
            // Binary files: a PLY header says so, an STL has no "solid" text header.
            if (QString(suffix) == "ply")
                EXPECT_TRUE(head.contains("format binary_little_endian")) << head.constData();
            else
                EXPECT_FALSE(head.startsWith("solid"));
        }
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].text, "The bracket trays have been exported.")
            << boxes.seen[0].informative.toStdString();
        EXPECT_TRUE(boxes.seen[0].informative.contains("tray_upper." + QString(suffix)));
        EXPECT_FALSE(window->isSceneReadBusy());
        EXPECT_TRUE(window->getUi()->wizardframe->isEnabled());
    }
    // The proposal is a Qt path: "/" between the folder and the base name, never a backslash.
    ASSERT_FALSE(dialogs.proposed.isEmpty());
    EXPECT_FALSE(dialogs.proposed[0].contains('\\')) << dialogs.proposed[0].toStdString();
}

// With the brackets of both arches placed, each arch's file holds one closed body: the arch with every
// tray piece of its teeth, the cuts the placement made. On a crowded lower front the neighbouring pieces
// overlap, which the union refuses within one operand, and the rim rays of the pieces pushed aside miss
// the crowns: every piece joins all the same.
TEST_F(TrayExportTest, EveryPieceOfThePlacedBracketsJoinsItsArch) {
    for (const bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "crowded lower front" : "as placed");
        wizard->setScheme(schemeid::kBracketTray);
        openPage();
        tab(true, 2)->click();
        tab(false, 2)->click();
        ASSERT_FALSE(scene()->getObjects3DContaining("cut_").isEmpty());
        if (crowded) {
            // The lateral incisors' pieces pushed halfway onto the central ones'.
            for (const auto& [moved, onto] : {std::pair{"cut_32", "cut_31"}, std::pair{"cut_42", "cut_41"}}) {
                Object3D* piece = scene()->getObject3D(moved);
                Object3D* neighbour = scene()->getObject3D(onto);
                ASSERT_TRUE(piece && neighbour);
                piece->mesh->need_bounding_box(true);
                neighbour->mesh->need_bounding_box(true);
                const meshkernel::point shift =
                    (neighbour->mesh->bounding_box.center() - piece->mesh->bounding_box.center()) * 0.5f;
                for (meshkernel::point& v : piece->mesh->vertices)
                    v += shift;
            }
        }
        const QString folder = file(crowded ? "crowded" : "placed");
        ASSERT_TRUE(QDir().mkpath(folder));
        boxes.seen.clear();
        ASSERT_TRUE(exportTo(folder + "/tray.stl"));
        ASSERT_EQ(boxes.seen.size(), 1);
        const QString report = boxes.seen[0].informative;
        QString leftOut;
        for (const QString& line : report.split('\n'))
            if (line.contains("left out of the tray")) leftOut += line;
        EXPECT_TRUE(leftOut.isEmpty()) << report.toStdString();
        EXPECT_FALSE(report.contains("could not be united")) << report.toStdString();
        EXPECT_FALSE(report.contains("Not written")) << report.toStdString();
        for (const char* name : {"tray_lower.stl", "tray_upper.stl"}) {
            SCOPED_TRACE(name);
            meshkernel::Mesh tray;
            ASSERT_TRUE(meshkernel::Mesh::read_file((folder + '/' + name).toLocal8Bit().constData(), &tray));
            // Read back with its equal points merged, as any reader of the file does: closed, no directed
            // edge used twice.
            EXPECT_EQ(meshchecks::borderEdges(tray), 0);
            std::vector<int> parts, sizes;
            meshkernel::findComponents(&tray, parts, sizes, 0);
            EXPECT_EQ(sizes.size(), 1u);
            // The union keeps the coordinates of what it keeps: a piece in the tray left some of its
            // vertices there as they were.
            const bool upper = QString(name).contains("upper");
            const meshkernel::KDtree vertices(tray.vertices);
            for (const Object3D* cut : scene()->getObjects3DContaining("cut_")) {
                const QChar quadrant = cut->name.at(4);
                if ((quadrant == '1' || quadrant == '2') != upper) continue;
                int kept = 0;
                for (const meshkernel::point& v : cut->mesh->vertices)
                    kept += vertices.nearest_point(v.data(), 1e-4f) != nullptr;
                EXPECT_GT(kept, 0) << cut->name.toStdString();
            }
        }
        window->resetDocument();
    }
}

// A bracket-tray project opens in the review; its bonding button opens the bracket page, whose export
// frame writes the tray.
TEST_F(TrayExportTest, ABracketTrayProjectReachesTheExportFromTheReview) {
    const synthetic::ArchParams params{true, brackettest::kResolution, 2};
    const std::unique_ptr<meshkernel::Mesh> arch =
        synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    ASSERT_NE(arch, nullptr);
    ProjectWriteData stored;
    stored.scheme = schemeid::kBracketTray;
    stored.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
    const QString path = writeProjectFile(file("tray.3dw"), stored);
    wizard->setScheme(schemeid::kIndirectBonding);
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    ASSERT_EQ(wizard->scheme(), schemeid::kBracketTray);
    ASSERT_TRUE(chooseReviewStep(*window));
    ASSERT_NE(qobject_cast<CmdAnnotations*>(wizard->currentCommand()), nullptr);
    ASSERT_FALSE(ui->pbEditBonding->isHidden()) << "the review offers the bracket page";
    ui->pbEditBonding->click();
    ASSERT_TRUE(command->isPageOpen());
    EXPECT_FALSE(ui->frIBGenericExporter->isHidden());
    ASSERT_TRUE(exportTo(file("tray.stl")));
    EXPECT_TRUE(QFileInfo::exists(file("tray_upper.stl")));
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "The bracket trays have been exported.")
        << boxes.seen[0].informative.toStdString();
}

TEST_F(TrayExportTest, AFolderThatCannotBeWrittenIsReportedAndKeepsNoPartialFile) {
    openPage();
    const QString folder = file("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(
        folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The completion writes on this thread: as root it takes an ordinary user's file identity meanwhile,
    // after the dialog, and the test folder lets that user through to the locked one.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);
    const bool root = ::geteuid() == 0;
    dialogs.queue(folder + "/tray.stl");
    boxes.queue(QMessageBox::Ok);
    ui->pbIBGenericExport->click();
    if (root) ::setfsuid(65534);
    const bool done = finished();
    if (root) ::setfsuid(0);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(done);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(' ').toStdString();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Not every bracket tray has been exported.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("Not written:"));
    EXPECT_TRUE(boxes.seen[0].informative.contains("tray_lower.stl"));
    EXPECT_TRUE(boxes.seen[0].informative.contains("tray_upper.stl"));
}

TEST_F(TrayExportTest, CancellingTheDialogStartsNothing) {
    openPage();
    const int page = ui->stackedWidgetCommandUI->currentIndex();
    dialogs.queue(QString());
    ui->pbIBGenericExport->click();
    settle();
    EXPECT_EQ(dialogs.proposed.size(), 1);
    EXPECT_FALSE(command->isExportingTray());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), page);
    EXPECT_TRUE(boxes.seen.isEmpty());
}

TEST_F(TrayExportTest, OutsideTheTrayWorkflowTheButtonDoesNothing) {
    wizard->setScheme(42);
    openPage();
    dialogs.queue(file("tray.stl"));
    ui->pbIBGenericExport->click();
    settle();
    EXPECT_TRUE(dialogs.proposed.isEmpty());
    EXPECT_FALSE(command->isExportingTray());
}

TEST_F(TrayExportTest, DocumentsAreRefusedWhileTheWorkerReadsTheScene) {
    openPage();
    const QString other = touch(file("other.3dw"));
    {
        PoolHold hold;
        dialogs.queue(file("tray.stl"));
        ui->pbIBGenericExport->click();
        ASSERT_TRUE(waitUntil([&] { return dialogs.proposed.size() == 1 && command->isExportingTray(); }));
        EXPECT_TRUE(window->isSceneReadBusy());
        EXPECT_EQ(ui->stackedWidgetCommandUI->currentIndex(), 0);
        boxes.queue(QMessageBox::Ok);
        window->openDocument(other);
        window->openDroppedFiles({QUrl::fromLocalFile(other)});
        EXPECT_FALSE(window->reImportModel(touch(file("upperArch.stl"))));
        ASSERT_EQ(boxes.seen.size(), 3);
        for (const SeenBox& box : boxes.seen)
            EXPECT_EQ(box.informative, "Models are being exported: open the file once the export has ended.");
        EXPECT_TRUE(scene()->getObject3D("upperArch"));
    }
    boxes.queue(QMessageBox::Ok);
    ASSERT_TRUE(finished());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_TRUE(QFileInfo::exists(file("tray_upper.stl")));
}

}  // namespace
