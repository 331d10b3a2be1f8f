// The band areas command's undercut colouring on the real main window: a pad at y = 0 with a roof at
// y = -2 over its x < 0 half, so that seen along -y (an upper arch) the pad under the roof is an undercut
// and seen along +y (a lower arch) the roof is. The scan's own colours come back when it is switched off.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalBlocker>
#include <QThreadPool>
#include <optional>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/checkquietly.h"
#include "MeshKernel/Color.h"
#include "builders/workers/workpool.h"
#include "mainwindow_test_support.h"
#include "manual_selection_fixture.h"

namespace {

using meshkernel::Color;
using meshkernel::Mesh;

const Color kUndercut(0.9f, 0.9f, 0.4f);
const Color kWhite(1.0f, 1.0f, 1.0f);

// The pad's vertices first, then the roof's, off the pad's grid lines so that no ray meets an edge.
Mesh* padWithRoof() {
    Mesh* pad = bandPad();
    std::unique_ptr<Mesh> roof(gridPad(-13.1f, -17.1f, 51, 137, 0.25f));
    const int offset = int(pad->vertices.size());
    for (meshkernel::point p : roof->vertices) {
        p[1] = -2.0f;
        pad->vertices.push_back(p);
    }
    for (const auto& f : roof->faces)
        pad->faces.push_back({f[0] + offset, f[1] + offset, f[2] + offset});
    return pad;
}

const int kPadVertices = 49 * 65;

// A scan colour of its own for every vertex.
std::vector<Color> scanColours(std::size_t n) {
    std::vector<Color> out;
    for (std::size_t v = 0; v < n; ++v)
        out.emplace_back(float(v % 7) / 10.0f, float(v % 5) / 10.0f, 0.05f);
    return out;
}

class UndercutsTest : public ManualSelectionJobTest {
protected:
    Object3D* addColouredArch(bool withScanColours, const QString& name = "upperArch") {
        Object3D* arch = addArch(padWithRoof(), name);
        if (withScanColours) {
            arch->mesh->colors = scanColours(arch->mesh->vertices.size());
            arch->setUseVertexColors(true, false);
        }
        return arch;
    }
    Object3D* arch() { return scene()->getObject3D(wizard->workingArchName()); }
    void showUndercuts() {
        ui->cbShowUndercuts->click();
        ASSERT_TRUE(jobEnded());
    }
    // Whether a vertex lies where the rays of the scheme's direction meet the other layer.
    static bool undercut(const Mesh& m, int v, bool upper) {
        const bool onPad = v < kPadVertices;
        if (upper) return onPad && m.vertices[v][0] < 0.0f;
        return !onPad && m.vertices[v][0] >= -12.0f && m.vertices[v][0] <= 12.0f &&
               m.vertices[v][2] >= -16.0f && m.vertices[v][2] <= 16.0f;
    }
};

TEST_F(UndercutsTest, TheUndercutsAreSeenFromTheSideTheFrameworkIsSeatedFrom) {
    const struct {
        int scheme;
        const char* arch;
        bool upper;
    } cases[] = {{0, "upperArch", true}, {22, "lowerArch", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arch);
        wizard->setScheme(c.scheme);
        addColouredArch(false, c.arch);
        start();
        ui->cbShowUndercuts->click();
        EXPECT_TRUE(command->isJobRunning());
        EXPECT_TRUE(window->isCommandRunning());
        ASSERT_TRUE(jobEnded());
        EXPECT_FALSE(window->isCommandRunning());
        const Mesh& m = *arch()->mesh;
        ASSERT_EQ(m.colors.size(), m.vertices.size());
        int painted = 0;
        for (int v = 0; v < int(m.vertices.size()); ++v) {
            EXPECT_EQ(m.colors[v], undercut(m, v, c.upper) ? kUndercut : kWhite) << "vertex " << v;
            painted += m.colors[v] == kUndercut;
        }
        EXPECT_GT(painted, 0);
        EXPECT_TRUE(arch()->useColors);
        command->leaveCommand();
        command.reset();
        scene()->removeObject3DNamed(c.arch, false);
    }
}

TEST_F(UndercutsTest, SwitchingOffGivesTheScanItsOwnColoursBack) {
    addColouredArch(true);
    const std::vector<Color> own = arch()->mesh->colors;
    start();
    showUndercuts();
    const Mesh& m = *arch()->mesh;
    for (int v = 0; v < int(m.vertices.size()); ++v)
        EXPECT_EQ(m.colors[v], undercut(m, v, true) ? kUndercut : own[v]) << "vertex " << v;
    EXPECT_TRUE(command->undercutsShown());

    ui->cbShowUndercuts->click();
    EXPECT_EQ(arch()->mesh->colors, own);
    EXPECT_TRUE(arch()->useColors);
    EXPECT_FALSE(command->undercutsShown());

    // On again: the undercuts are coloured anew over the scan's colours, not over the last colouring.
    showUndercuts();
    for (int v = 0; v < int(m.vertices.size()); ++v)
        EXPECT_EQ(m.colors[v], undercut(m, v, true) ? kUndercut : own[v]) << "vertex " << v;
    ui->cbShowUndercuts->click();
    EXPECT_EQ(arch()->mesh->colors, own);
}

TEST_F(UndercutsTest, AScanWithoutColoursHasNoneAgainWhenSwitchedOff) {
    addColouredArch(false);
    start();
    // Off while nothing was ever coloured: the base colour stays.
    setCheckedQuietly(ui->cbShowUndercuts, true);
    ui->cbShowUndercuts->click();
    EXPECT_FALSE(command->isJobRunning());
    EXPECT_TRUE(arch()->mesh->colors.empty());
    EXPECT_FALSE(arch()->useColors);

    showUndercuts();
    ui->cbShowUndercuts->click();
    EXPECT_TRUE(arch()->mesh->colors.empty());
    EXPECT_FALSE(arch()->useColors);
    EXPECT_FALSE(command->undercutsShown());
}

TEST_F(UndercutsTest, ABoxUncheckedBeforeTheJobEndsKeepsTheScanColours) {
    addColouredArch(true);
    const std::vector<Color> own = arch()->mesh->colors;
    start();
    ui->cbShowUndercuts->setChecked(true);
    {
        const QSignalBlocker quiet(ui->cbShowUndercuts);
        ui->cbShowUndercuts->setChecked(false);
    }
    ASSERT_TRUE(jobEnded());
    // The job ended with the box unchecked: nothing reached the mesh.
    EXPECT_EQ(arch()->mesh->colors, own);
    EXPECT_FALSE(command->undercutsShown());
}

TEST_F(UndercutsTest, LeavingTheStepSwitchesTheColouringOff) {
    addColouredArch(true);
    const std::vector<Color> own = arch()->mesh->colors;
    start();
    showUndercuts();
    ASSERT_NE(arch()->mesh->colors, own);
    command->leaveCommand();
    EXPECT_FALSE(ui->cbShowUndercuts->isChecked());
    EXPECT_EQ(arch()->mesh->colors, own);
    EXPECT_FALSE(command->undercutsShown());

    // Left while the job runs: its colours are dropped when it ends.
    command->initWithPreselections();
    ui->cbShowUndercuts->click();
    ASSERT_TRUE(command->isJobRunning());
    command->leaveCommand();
    ASSERT_TRUE(jobEnded());
    EXPECT_FALSE(ui->cbShowUndercuts->isChecked());
    EXPECT_EQ(arch()->mesh->colors, own);
    EXPECT_FALSE(window->isCommandRunning());
}

// A project saved after the step's results were cleaned, or after its command went, must hold the scan's
// colours, not the undercut colouring.
TEST_F(UndercutsTest, CleaningOrDeletingTheCommandGivesTheScanItsColoursBack) {
    addColouredArch(true);
    const std::vector<Color> own = arch()->mesh->colors;
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "cleaned");
        start();
        showUndercuts();
        ASSERT_NE(arch()->mesh->colors, own);
        if (deleted)
            command.reset();
        else
            command->cleanResults();
        EXPECT_EQ(arch()->mesh->colors, own);
        EXPECT_TRUE(arch()->useColors);
        EXPECT_FALSE(ui->cbShowUndercuts->isChecked());
        if (!deleted) EXPECT_FALSE(command->undercutsShown());
    }
}

// The command goes while its job has not handed back its record: with the job still queued behind a busy
// pool, and with the job ended but its completion not yet delivered. The documents are released, the busy
// page ends, and the completion never reaches the deleted command.
TEST_F(UndercutsTest, ACommandDeletedWhileItsJobRunsReleasesTheDocuments) {
    addColouredArch(true);
    const std::vector<Color> own = arch()->mesh->colors;
    for (const bool queued : {true, false}) {
        SCOPED_TRACE(queued ? "queued" : "ended, not delivered");
        start();
        {
            std::optional<PoolHold> hold;
            if (queued) hold.emplace();
            ui->cbShowUndercuts->click();
            ASSERT_TRUE(command->isJobRunning());
            EXPECT_TRUE(window->isSceneReadBusy());
            if (!queued) workPool()->waitForDone();
            command.reset();
            EXPECT_FALSE(window->isSceneReadBusy()) << "the documents stay held for good";
            EXPECT_FALSE(window->isCommandRunning());
        }
        settle();
        EXPECT_FALSE(window->isSceneReadBusy());
        EXPECT_EQ(arch()->mesh->colors, own);
        EXPECT_FALSE(ui->cbShowUndercuts->isChecked());
    }
}

TEST_F(UndercutsTest, WithoutAWorkingArchTheBoxStaysOff) {
    start();
    ui->cbShowUndercuts->click();
    EXPECT_FALSE(command->isJobRunning());
    EXPECT_FALSE(ui->cbShowUndercuts->isChecked());
    EXPECT_FALSE(window->isCommandRunning());
}

}  // namespace
