// The framework export through the command: the mode and the chosen name decide the files, which are read
// back; cancelled dialogs start nothing; the bases question by the size of the arch's first hole.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <cmath>

#include "Commands/expander/cmdmakeorthoframe.h"
#include "file_access.h"
#include "framework_command_start.h"
#include "manual_selection_fixture.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// An open disc of n rim vertices around a centre: its one hole has n vertices.
meshkernel::Mesh* disc(int n, float y) {
    // The centre is vertex 0 and the rim takes indices 1 to n, all in the plane of the given y at
    // distance 10.
    auto* m = new meshkernel::Mesh;
    m->vertices.emplace_back(0.0f, y, 0.0f);
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * float(M_PI) * float(i) / float(n);
        m->vertices.emplace_back(10.0f * std::cos(a), y, 10.0f * std::sin(a));
    }
    // The modulo closes the fan: the last triangle, i = n - 1, is {0, 1, n}. Each spoke is shared
    // by two triangles, so only the n rim edges stay open. This winding turns the normals towards
    // +y.
    for (int i = 0; i < n; ++i)
        m->faces.push_back({0, 1 + (i + 1) % n, 1 + i});
    return m;
}

// Adds to the manual selection fixture a framework command whose questions, file dialogs and
// message boxes are answered from queues. A test fills the queues before it exports.
class FrameworkExportTest : public ManualSelectionTest {
protected:
    // The command is left and destroyed before the base fixture is torn down, because it was made
    // on that fixture's window. The pointer is null in a test that has already reset it.
    void TearDown() override {
        if (frame) frame->leaveCommand();
        frame.reset();
        ManualSelectionTest::TearDown();
    }
    // Sets the scheme on the wizard before the command is made and initialised. The tests put
    // their models in the scene before calling this.
    void startFrame(int scheme) {
        wizard->setScheme(scheme);
        frame = makeAnsweredFramework(window.get(), asked, answers);
        ASSERT_NE(frame, nullptr);
        // Stands in for the case details dialog. Returning false plays a cancel. The lambda
        // captures this, so a test can change caseGiven between two exports on the same command.
        frame->setCaseAnswerer([this](PellamCase& answer) {
            ++caseAsked;
            if (!caseGiven) return false;
            answer = {"Patient", "Case 7", "Blue"};
            return true;
        });
        frame->initWithPreselections();
        settle();
    }
    // Three closed bodies stacked along y, the framework at -3 between the arches at 0 and -14.
    void addDesign() {
        scene()->addObject3D(octahedron(point(0, -3, 0), 2), "frameWork", false, false);
        scene()->addObject3D(octahedron(point(0, 0, 0), 6), "upperArch", false, false);
        scene()->addObject3D(octahedron(point(0, -14, 0), 6), "lowerArch", false, false);
    }
    // The result is taken before settle() and tells whether the job stopped within the limit.
    // Files and message boxes are looked at only after the settling.
    bool exportEnded() {
        const bool ended = waitUntil([this] { return !frame->isJobRunning(); }, 120000);
        settle();
        return ended;
    }
    // A file counts only if it loads into a mesh with at least one face, so an empty file left by
    // an export does not pass.
    static bool readsBack(const QString& path) {
        std::unique_ptr<meshkernel::Mesh> mesh(meshkernel::Mesh::loadString(path.toStdString()));
        return mesh && !mesh->faces.empty();
    }

    std::unique_ptr<CmdMakeOrthoFrame> frame;
    FileDialogAnswerer files;
    int caseAsked = 0;
    bool caseGiven = true;
};

TEST_F(FrameworkExportTest, TheModeDecidesTheFilesWhateverThePathHolds) {
    struct Case {
        const char* name;
        int mode;
        const char* file;  // under the temporary folder
        QStringList written;
    };
    // The folder must exist before the export. Its name holds ".3dk" in the directory part, which
    // mode 0 must not take for the suffix of the file.
    ASSERT_TRUE(QDir(dir.path()).mkpath("old.3dk cases"));
    // The arches are expected beside the framework, with "_upper" and "_lower" put before the
    // suffix: "frame.stl" gives "frame_upper.stl".
    const std::vector<Case> cases = {
        {"STL with the arches", 0, "frame.stl", {"frame.stl", "frame_upper.stl", "frame_lower.stl"}},
        {"PLY with the arches", 0, "frame.ply", {"frame.ply", "frame_upper.ply", "frame_lower.ply"}},
        {"a case-file suffix in a folder name",
         0,
         "old.3dk cases/frame.stl",
         {"old.3dk cases/frame.stl", "old.3dk cases/frame_upper.stl", "old.3dk cases/frame_lower.stl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addArch(octahedron(point(0, 0, 0), 6));
        scene()->addObject3D(octahedron(point(0, -14, 0), 6), "lowerArch", false, false);
        scene()->addObject3D(octahedron(point(0, -3, 0), 2), "frameWork", false, false);
        startFrame(0);
        ui->cbExportArches->setChecked(true);
        // Both answers are queued before the export starts: the path for the file dialog, then Ok
        // for the closing message.
        files.queue(file(c.file));
        boxes.queue(QMessageBox::Ok);
        frame->exportImplementation(c.mode);
        ASSERT_TRUE(exportEnded());
        EXPECT_EQ(caseAsked, 0);
        EXPECT_TRUE(asked.isEmpty()) << "closed arches are based without a question";
        for (const QString& name : c.written)
            EXPECT_TRUE(readsBack(file(name))) << name.toStdString() << "\n"
                                               << frame->lastExportReport().toStdString();
        // The first name of each row is the framework itself. The report shows paths with the
        // platform's separators, hence the conversion.
        EXPECT_TRUE(frame->lastExportReport().contains(QDir::toNativeSeparators(file(c.written[0]))));
        EXPECT_FALSE(QFile::exists(file("old.3dk cases")) && QFileInfo(file("old.3dk cases")).isFile());
        ASSERT_FALSE(boxes.seen.isEmpty());
        EXPECT_EQ(boxes.seen.last().text, "The framework has been exported.");
        // All rows share one window, so the command, the document, the seen boxes and the check
        // box go back to their start. Otherwise seen.last() could be a message of the row before.
        frame->leaveCommand();
        frame.reset();
        window->resetDocument();
        boxes.seen.clear();
        ui->cbExportArches->setChecked(false);
    }
}

TEST_F(FrameworkExportTest, AReadOnlyFolderIsReported) {
    addDesign();
    startFrame(0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("locked"));
    // Mode 0555 leaves the folder readable and searchable but not writable. Root is not held back
    // by these bits, so the export has to run as an ordinary user.
    const QString locked = file("locked");
    ::chmod(locked.toLocal8Bit().constData(), 0555);
    {
        AsOrdinaryUser user;  // the completion writes on this thread
        if (!user.works()) {
            ::chmod(locked.toLocal8Bit().constData(), 0755);
            // The skip returns from the test at once and never reaches the chmod after the block,
            // so the rights are given back just before it.
            GTEST_SKIP() << "root's access cannot be given up";
        }
        files.queue(file("locked/frame.stl"));
        boxes.queue(QMessageBox::Ok);
        frame->exportImplementation(0);
        ASSERT_TRUE(exportEnded());
    }
    ::chmod(locked.toLocal8Bit().constData(), 0755);
    EXPECT_FALSE(QFile::exists(file("locked/frame.stl")));
    ASSERT_FALSE(boxes.seen.isEmpty());
    EXPECT_EQ(boxes.seen.last().text, "The framework has not been exported.");
    EXPECT_TRUE(boxes.seen.last().informative.contains("Not written:"));
}

TEST_F(FrameworkExportTest, ACaseFileInTheRetainerSchemes) {
    addDesign();
    startFrame(10);
    files.queue(file("case.3dk"));
    boxes.queue(QMessageBox::Ok);
    ui->pbExport3DW->click();
    ASSERT_TRUE(exportEnded());
    EXPECT_EQ(caseAsked, 1);
    QFile written(file("case.3dk"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << frame->lastExportReport().toStdString();
    QDataStream in(&written);
    qint32 magic = 0, version = 0;
    // The header is read in the order it is expected in the file, and the three texts are those
    // given by the case answerer in startFrame.
    QString patient, caseId, colour;
    in >> magic >> version >> patient >> caseId >> colour;
    // The value does not fit a positive qint32, so it is compared as unsigned.
    EXPECT_EQ(quint32(magic), 0xC0C0DADAu);
    EXPECT_EQ(version, 4);
    EXPECT_EQ(patient, "Patient");
    EXPECT_EQ(caseId, "Case 7");
    EXPECT_EQ(colour, "Blue");
    EXPECT_FALSE(QFile::exists(file("case_upper.3dk")));
}

TEST_F(FrameworkExportTest, CancelledDialogsAndOtherModesStartNothing) {
    addDesign();
    startFrame(10);
    caseGiven = false;
    // Mode 1 asks for the case details first. With those refused, the file dialog is not reached,
    // which the count of two dialogs below confirms.
    frame->exportImplementation(1);
    EXPECT_EQ(caseAsked, 1);
    EXPECT_FALSE(frame->isJobRunning());
    caseGiven = true;
    files.queue(QString());  // the file dialog cancelled
    frame->exportImplementation(1);
    EXPECT_FALSE(frame->isJobRunning());
    files.queue(QString());
    frame->exportImplementation(0);
    EXPECT_FALSE(frame->isJobRunning());
    frame->exportImplementation(2);
    EXPECT_FALSE(frame->isJobRunning());
    EXPECT_EQ(files.proposed.size(), 2) << "mode 2 shows no dialog";
    EXPECT_FALSE(window->isCommandRunning());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(FrameworkExportTest, TheCaseFileButtonOutsideTheRetainersOnlySaysSo) {
    addDesign();
    startFrame(0);
    ui->pbExport3DW->click();
    EXPECT_EQ(caseAsked, 0);
    EXPECT_TRUE(files.proposed.isEmpty());
    scene()->removeObject3DNamed("frameWork", false);
    ui->pbExportFrameWork->click();
    EXPECT_TRUE(files.proposed.isEmpty()) << "no framework, no dialog";
}

// An arch whose first hole has fewer than 300 vertices is closed without a question.
TEST_F(FrameworkExportTest, TheBasesQuestionBySizeOfTheFirstHole) {
    // The two sizes on either side of the limit. The rim count of the disc is the vertex count of
    // its only hole.
    for (const auto& [rim, question] : std::vector<std::pair<int, bool>>{{299, false}, {300, true}}) {
        SCOPED_TRACE(rim);
        addArch(disc(rim, 0.0f));
        scene()->addObject3D(octahedron(point(0, -3, 0), 2), "frameWork", false, false);
        startFrame(0);
        ui->cbExportArches->setChecked(true);
        // The list grows over the rows, so it is emptied to count this export's questions alone.
        asked.clear();
        answers << false;
        files.queue(file(QStringLiteral("open%1.stl").arg(rim)));
        boxes.queue(QMessageBox::Ok);
        frame->exportImplementation(0);
        ASSERT_TRUE(exportEnded());
        EXPECT_EQ(asked.size(), question ? 1 : 0);
        if (question) EXPECT_TRUE(asked[0].startsWith("The arch model is open!"));
        frame->leaveCommand();
        frame.reset();
        window->resetDocument();
        ui->cbExportArches->setChecked(false);
    }
}

TEST_F(FrameworkExportTest, TheTwoArchBoxesExcludeEachOther) {
    addDesign();
    startFrame(29);
    // Each box is ticked while the other is on, so the exclusion is tested in both directions.
    ui->cbExportArchesSupports->setChecked(true);
    ui->cbExportArches->setChecked(true);
    EXPECT_FALSE(ui->cbExportArchesSupports->isChecked());
    ui->cbExportArchesSupports->setChecked(true);
    EXPECT_FALSE(ui->cbExportArches->isChecked());
}

}  // namespace
