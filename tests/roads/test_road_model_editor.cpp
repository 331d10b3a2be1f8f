// The model editor's road, walked in the shown window from the workflow page: the upper arch imported with
// a small hole in a crown, the editor opened on it, the hole found and filled, the model healed, a stroke
// of the smoothing brush and its undo; then the project saved, the program closed and started again, the
// project opened, and the edited arch back as it was left.
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "road_window.h"

namespace roads {
namespace {

// The faces with a corner within `radius` of p go, leaving a hole in the surface there.
std::size_t cutHole(Mesh& m, const point& p, float radius) {
    std::vector<Mesh::Face> kept;
    for (const Mesh::Face& f : m.faces) {
        bool near = false;
        for (int c = 0; c < 3; ++c)
            near = near || meshkernel::dist(m.vertices[std::size_t(f[c])], p) < radius;
        if (!near) kept.push_back(f);
    }
    const std::size_t removed = m.faces.size() - kept.size();
    m.faces = std::move(kept);
    return removed;
}

// How many border edges have a corner within `radius` of p.
int borderEdgesNear(Mesh& m, const point& p, float radius) {
    m.need_across_edge();
    int count = 0;
    for (std::size_t f = 0; f < m.faces.size(); ++f)
        for (int e = 0; e < 3; ++e)
            if (m.across_edge[f][e] < 0 &&
                meshkernel::dist(m.vertices[std::size_t(m.faces[f][(e + 1) % 3])], p) < radius)
                ++count;
    return count;
}

class ModelEditorRoad : public RoadTest {};

TEST_F(ModelEditorRoad, HoleFilledHealedStrokeUndoneSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    // A hole on the labial side of the upper right central incisor, as a scan leaves one.
    const synthetic::Tooth* incisor = turnedarch::tooth(upperArch.arch.teeth, 11);
    ASSERT_NE(incisor, nullptr);
    Mesh scan(*upperArch.arch.turned);
    const point holeAt = upperArch.arch.turn * turnedarch::crownTip(*incisor);
    ASSERT_GT(cutHole(scan, holeAt, 0.9f), 0u);
    ASSERT_TRUE(saveMeshFile(upperArch.file, scan));

    // The workflow page: the expander's workflow, the upper arch imported through its file dialog.
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbK2720D, {&upperArch}));
    shot("editor-0-workflow");

    // The editor on the upper arch.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbEditUpperModel));
    ASSERT_TRUE(ui().pbEditorFillHoles->isVisible()) << "the editor's tools are not shown";
    Mesh& arch = *scene().getObject3D("upperArch")->mesh;
    ASSERT_GT(borderEdgesNear(arch, holeAt, 2.0f), 0);

    // Holes: found on the pool, all selected (the arch with its palate is closed but for the incisor's),
    // filled.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbEditorFillHoles));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbHolesSelectAll));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbHolesFill));
    EXPECT_EQ(borderEdgesNear(*scene().getObject3D("upperArch")->mesh, holeAt, 2.0f), 0)
        << "the incisor's hole is still open";

    // Healing on the pool; its report on the scene.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbEditorToolClean));
    const std::vector<point> healed = scene().getObject3D("upperArch")->mesh->vertices;

    // One stroke of the smoothing brush across the incisor's crown, seen from the front, kept; then undone.
    showView(QKeySequence(Qt::SHIFT | Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbEditorLocalSmooth));
    std::vector<point> stroke;
    for (float dx : {-2.0f, 0.0f, 2.0f}) {
        const std::optional<point> p =
            frontOf("upperArch", upperArch.arch.turn * (incisor->origin + point(dx, 0, 0)), 4.0f);
        if (p) stroke.push_back(*p);
    }
    ASSERT_GE(stroke.size(), 2u) << "the incisor does not show from the front";
    ASSERT_NO_FATAL_FAILURE(strokeOver(stroke));
    ASSERT_TRUE(waitIdle());
    EXPECT_NE(scene().getObject3D("upperArch")->mesh->vertices, healed) << "the stroke smoothed nothing";
    ASSERT_NO_FATAL_FAILURE(click(ui().pbEditorLSmooth));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbUndoEditorChange));
    EXPECT_EQ(scene().getObject3D("upperArch")->mesh->vertices, healed) << "Undo left the stroke";

    // Accepted: back on the workflow page.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbApplyEditorChanges));
    EXPECT_EQ(currentPage(), ui().pageWizardStart);
    const Mesh edited = *scene().getObject3D("upperArch")->mesh;

    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("edited.3dw"));
    Object3D* reopened = scene().getObject3D("upperArch");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->mesh->faces.size(), edited.faces.size());
    EXPECT_EQ(borderEdgesNear(*reopened->mesh, holeAt, 2.0f), 0);
}

}  // namespace
}  // namespace roads
