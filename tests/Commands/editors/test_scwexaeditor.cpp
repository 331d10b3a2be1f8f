// The Wexa editor on the real scene: construction checks, the stored net, handles and drags, the undo
// history, the shape and its distance colouring, on screen too. Synthetic, not clinical.
#include <QGraphicsItem>

#include "3DView/overlays/messageonscene.h"
#include "gl_test_support.h"
#include "mesh_checks.h"
#include "scwexa_fixture.h"

namespace {

using namespace wexatest;

// The cases share one scene, so each call works on the curves the previous case left. The order
// therefore matters: missing models first, then curves that give no net, then a missing curve, and
// last a stored net that succeeds although the upper curve is still gone.
TEST_F(WexaEditorTest, RefusesWhatItCannotBuildFrom) {
    QString why;
    setDefaultCurves();
    EXPECT_FALSE(scWexaEditor::create(kName, 3.0f, nullptr, lower, false, scene(), &why));
    EXPECT_EQ(why, "no upper reference model");
    EXPECT_FALSE(scWexaEditor::create(kName, 3.0f, upper, nullptr, false, scene(), &why));
    EXPECT_EQ(why, "no lower reference model");

    // A loop of half-width 5 moved by 20 spans x = 15 to 25. It never meets the mid-plane at x =
    // 0, so it has no crossing to start the net from.
    std::vector<point> aside = archLoop(5, 5, 0, 100);
    for (point& p : aside)
        p[0] += 20;
    setCurves(aside, archLoop(25, 20, 10, 200));
    EXPECT_FALSE(scWexaEditor::create(kName, 3.0f, upper, lower, false, scene(), &why));
    EXPECT_TRUE(why.contains("fewer than twice")) << why.toStdString();
    // Nine points are too coarse for a loop of 24. The lower curve is sound here, so the message
    // has to name the upper one.
    setCurves(archLoop(25, 20, 0, 200), archLoop(25, 20, 10, 9));
    EXPECT_FALSE(scWexaEditor::create(kName, 3.0f, upper, lower, false, scene(), &why));
    EXPECT_TRUE(why.contains("upper limit curve gives")) << why.toStdString();
    scene()->removeCurve3D(scene()->getCurve3D(QString(kName) + "_cu"), false);
    EXPECT_FALSE(scWexaEditor::create(kName, 3.0f, upper, lower, false, scene(), &why));
    EXPECT_EQ(why, "no upper limit curve");
    EXPECT_FALSE(shape()) << "a refusal leaves nothing in the scene";
    EXPECT_FALSE(scene()->hasHandlers());
    // A stored net of 72 needs no curve.
    storeNet(72);
    EXPECT_TRUE(scWexaEditor::create(kName, 3.0f, upper, lower, false, scene(), &why));
}

// The net is 3 rows of 24 points, 72 in all, and the comparison is exact because a stored net is
// taken over as it is, without resampling.
TEST_F(WexaEditorTest, StoredNetIsReadBack) {
    storeNet(72);
    ASSERT_TRUE(make());
    // Reading a stored net is not a change. Deriving one from the curves is, as the next test
    // shows.
    EXPECT_FALSE(editor->isModified());
    for (int i = 0; i < 72; ++i)
        EXPECT_EQ(net(i), storedPoint(i)) << i;
    ASSERT_EQ(editor->getHandlers().size(), 72u);
    ASSERT_TRUE(shape());
    EXPECT_FALSE(shape()->mesh->faces.empty());
}

// The sizes 71 and 73 lie on either side of the only accepted one, so neither a short nor a long
// net may be used in part.
TEST_F(WexaEditorTest, StoredNetOfAnotherSizeIsReplaced) {
    for (int size : {71, 73}) {
        SCOPED_TRACE(size);
        // The first round ends with a valid net of 72 stored under this name. It has to go before
        // the 73 points are stored, or the second round would not test a wrong size.
        scene()->removeObject3DNamed(QString(kName) + "_def", false);
        storeNet(size);
        setDefaultCurves();
        ASSERT_TRUE(make());
        EXPECT_TRUE(editor->isModified()) << "derived from the curves";
        // The rows are copied while the editor lives, since the stored net is compared with them
        // after the editor is destroyed.
        const std::vector<point> rows = flatRows();
        EXPECT_NEAR(rows[0][2], 23.0f, 0.05f);
        editor.reset();
        ASSERT_TRUE(stored());
        EXPECT_EQ(stored()->mesh->vertices, rows);
        EXPECT_FALSE(stored()->isVisible());
    }
}

TEST_F(WexaEditorTest, HandleNamesCarryTheNetIndex) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    Handler3D* h = editor->getHandlers()[30];
    EXPECT_TRUE(h->name.startsWith("wexa-1_VIEWPAN_")) << h->name.toStdString();
    EXPECT_TRUE(h->name.endsWith("030")) << h->name.toStdString();
    // Both the net and the shape are copied before the drag, because the drag must change exactly
    // one net point and also rebuild the mesh.
    const std::vector<point> before = flatRows();
    const std::vector<point> oldShape = shape()->mesh->vertices;
    drag(30, point(0, 1.5f, 0));
    std::vector<point> after = flatRows();
    EXPECT_EQ(after[30], before[30] + point(0, 1.5f, 0));
    // The flat index runs row by row with 24 points in each: 30 = 1 * 24 + 6, so handle 30 is
    // point 6 of row 1.
    EXPECT_EQ(editor->getRows()[1][6], after[30]);
    // Putting the moved point back makes the two lists comparable as a whole, which shows that the
    // other 71 points stayed where they were.
    after[30] = before[30];
    EXPECT_EQ(after, before) << "no other net point moved";
    EXPECT_NE(shape()->mesh->vertices, oldShape) << "rebuilt";
    // Ids outside the 72 handles are ignored.
    const std::vector<point> now = flatRows();
    // The valid ids are 0 to 71, so -1 and 72 are the nearest ones outside on each side.
    for (int id : {-1, 72, 999})
        editor->updateHandler(id);
    EXPECT_EQ(flatRows(), now);
}

TEST_F(WexaEditorTest, UndoAndRedoOfOneDrag) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    Spy spy(editor.get());
    const point home = net(50);
    drag(50, point(1, 0, 0));
    EXPECT_TRUE(editor->isModified());
    // Comparing the whole recorded list, not only its last entry, shows that one drag reports each
    // state exactly once.
    EXPECT_EQ(spy.undo, std::vector<bool>{true});
    EXPECT_EQ(spy.redo, std::vector<bool>{false});

    editor->undoHandlerChange();
    EXPECT_EQ(net(50), home);
    // Flat index 50 is 2 * 24 + 2, hence point 2 of row 2. The net, the rows and the handle are
    // checked separately, because an undo has to bring all three back together.
    EXPECT_EQ(editor->getRows()[2][2], home);
    EXPECT_EQ(editor->getHandlers()[50]->getPosition(), home);
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(spy.undo.back(), false);
    EXPECT_EQ(spy.redo.back(), true);

    editor->redoHandlerChange();
    EXPECT_EQ(net(50), home + point(1, 0, 0));
    EXPECT_EQ(editor->getHandlers()[50]->getPosition(), home + point(1, 0, 0));
    EXPECT_TRUE(editor->isModified()) << "a redo brings the change back";
    EXPECT_EQ(spy.undo.back(), true);
    EXPECT_EQ(spy.redo.back(), false);
}

// The history runs: drags of 3 and 40, undo of 40, drag of 60. The new drag drops the undone 40,
// leaving 3 and 60, so the redo does nothing and two undos restore 60 and then 3.
TEST_F(WexaEditorTest, NewDragEmptiesTheRedoSide) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    Spy spy(editor.get());
    const point a = net(3), b = net(40), c = net(60);
    drag(3, point(0, 1, 0));
    drag(40, point(0, 1, 0));
    editor->undoHandlerChange();
    EXPECT_EQ(net(40), b);
    drag(60, point(0, 0, 1));
    EXPECT_EQ(spy.redo.back(), false);
    editor->redoHandlerChange();
    EXPECT_EQ(net(40), b) << "nothing to redo";
    editor->undoHandlerChange();
    EXPECT_EQ(net(60), c);
    EXPECT_TRUE(editor->isModified());
    editor->undoHandlerChange();
    EXPECT_EQ(net(3), a);
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(spy.undo.back(), false);
    // Undo with nothing left moves nothing and clears the flag even after a reset set it.
    editor->resetModel();
    EXPECT_TRUE(editor->isModified());
    const std::vector<point> rows = flatRows();
    editor->undoHandlerChange();
    EXPECT_EQ(flatRows(), rows);
    EXPECT_FALSE(editor->isModified());
    EXPECT_EQ(spy.undo.back(), false);
    // The reset adds no entry to the history and removes none, so the two drags undone before it
    // can still be redone.
    EXPECT_EQ(spy.redo.back(), true);
}

TEST_F(WexaEditorTest, NetIsStoredAfterEveryCommittedChange) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    // The stored object is looked up again at each call, so the check also holds when a commit
    // replaces the object instead of changing its mesh.
    auto storedIsNet = [&] { return stored() && stored()->mesh->vertices == flatRows(); };
    drag(10, point(0, 2, 0));
    EXPECT_TRUE(storedIsNet()) << "after a drag";
    editor->undoHandlerChange();
    EXPECT_TRUE(storedIsNet()) << "after undo";
    editor->redoHandlerChange();
    EXPECT_TRUE(storedIsNet()) << "after redo";
    // The curves are exchanged before the reset, which derives the net from the curves as they are
    // in the scene at that moment.
    setCurves(archLoop(26, 21, 0, 200), archLoop(26, 21, 12, 200));
    editor->resetModel();
    // Point 0 lies at the top crossing: the half-depth 21 plus the distance 3 gives 24, where the
    // default curves gave 23.
    EXPECT_NEAR(net(0)[2], 24.0f, 0.05f) << "the redrawn curves";
    EXPECT_TRUE(storedIsNet()) << "after reset";
    // Each commit replaces the stored net. A second object with this name would leave it open
    // which one the next editor reads.
    EXPECT_EQ(scene()->getObjects3DContaining(QString(kName) + "_def").size(), 1);
}

MessageOnScene* messageOf(CustomOpenGLScene* scene) {
    for (QGraphicsItem* item : scene->items())
        if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m;
    return nullptr;
}

TEST_F(WexaEditorTest, ResetOnUnusableCurvesKeepsTheNet) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    drag(5, point(0, 1, 0));
    const std::vector<point> rows = flatRows();
    const QString firstHandle = editor->getHandlers()[0]->name;
    // Six points cannot give a loop of 24, so the reset has to fail before it touches the net or
    // the handles.
    setCurves(archLoop(25, 20, 0, 6), archLoop(25, 20, 10, 200));
    editor->resetModel();
    EXPECT_EQ(flatRows(), rows);
    EXPECT_EQ(editor->getHandlers()[0]->name, firstHandle);
    ASSERT_TRUE(messageOf(scene()));
    EXPECT_TRUE(messageOf(scene())->text().contains("keeps its net"))
        << messageOf(scene())->text().toStdString();
    setDefaultCurves();
    editor->resetModel();
    EXPECT_NE(flatRows(), rows);
    EXPECT_EQ(editor->getHandlers()[0]->name, firstHandle) << "the same names";
    editor->undoHandlerChange();
    // rows[5] was taken after the drag of 1 along y, so its home is that point minus 1. The undo
    // still knows it although the net was derived anew in between.
    EXPECT_EQ(net(5), rows[5] - point(0, 1, 0)) << "the history outlives the reset";
}

TEST_F(WexaEditorTest, ShapeOpacityAndColoursFollowTheCheck) {
    setDefaultCurves();
    ASSERT_TRUE(make());
    // A second update of the same shape must replace the first one, not add another object.
    editor->updateModel(false);
    int named = 0;
    // The search matches parts of names and so also finds the stored net, whose name begins with
    // the shape's. Only exact matches are counted.
    for (Object3D* o : scene()->getObjects3DContaining(kName))
        named += o->name == kName;
    EXPECT_EQ(named, 1);
    EXPECT_FLOAT_EQ(shape()->getAlpha(), 0.8f);
    EXPECT_EQ(shape()->getColor(), QColor(Qt::green));
    EXPECT_TRUE(shape()->mesh->colors.empty());
    // Switching the distances on makes the shape more transparent and gives one colour per vertex.
    // Switching them off empties the list again, so a shape without the check carries no stale
    // colours.
    editor->toggleDistances(true);
    EXPECT_FLOAT_EQ(shape()->getAlpha(), 0.6f);
    EXPECT_EQ(shape()->mesh->colors.size(), shape()->mesh->vertices.size());
    const std::vector<meshkernel::Color> colours = shape()->mesh->colors;
    editor->toggleDistances(false);
    EXPECT_TRUE(shape()->mesh->colors.empty());
    editor->toggleDistances(true);
    EXPECT_EQ(shape()->mesh->colors, colours);
}

TEST_F(WexaEditorTest, FinalShapeIsClosedAndWelded) {
    setDefaultCurves();
    ASSERT_TRUE(make(true));
    EXPECT_TRUE(editor->isModified());
    // The checks below concern what remains in the scene once the editor is destroyed, so it has
    // to go first.
    editor.reset();
    int named = 0;
    for (Object3D* o : scene()->getObjects3DContaining(kName))
        named += o->name == kName;
    EXPECT_EQ(named, 1);
    ASSERT_TRUE(shape());
    const Mesh& m = *shape()->mesh;
    EXPECT_EQ(meshchecks::borderEdges(m), 0) << "both borders capped and welded to the side";
    EXPECT_TRUE(m.colors.empty()) << "no distance colours on the final shape";
    EXPECT_FLOAT_EQ(shape()->getAlpha(), 0.6f);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->mesh->vertices.size(), 72u);
    EXPECT_FALSE(scene()->hasHandlers());
}

// The distance check on a shape of single vertices with set normals, against plane references.
class WexaDistanceTest : public WexaEditorTest {
protected:
    // A square of half-size 20 through c, perpendicular to n.
    static Mesh* plane(const point& c, const point& n) {
        // The helper axis must not be nearly parallel to n, or the cross product would shrink
        // towards zero. For the diagonal normal n[0] is 0.707, so the x axis serves; for (1, 0, 0)
        // it would be the y axis.
        const point u = meshkernel::normalized(
            meshkernel::cross(n, std::fabs(n[0]) < 0.9f ? point(1, 0, 0) : point(0, 1, 0)));
        const point v = meshkernel::cross(n, u);
        auto* m = new Mesh();
        for (const point& q :
             {c - 20 * u - 20 * v, c + 20 * u - 20 * v, c + 20 * u + 20 * v, c - 20 * u + 20 * v})
            m->vertices.push_back(q);
        // The corners run round the square so that both triangles face along n: u x (n x u) is n
        // for a unit u perpendicular to n.
        m->faces.push_back(Mesh::Face(0, 1, 2));
        m->faces.push_back(Mesh::Face(0, 2, 3));
        return m;
    }
    // The shape replaced by points with the given normals, checked.
    std::vector<meshkernel::Color> colour(const std::vector<point>& positions,
                                          const std::vector<point>& normals) {
        auto* m = new Mesh();
        m->vertices = positions;
        editor->getModel()->updateMesh(true, m, false);
        // The points have no faces from which normals could follow, so the normals are set by
        // hand, after the mesh is in the model and before the check reads them.
        editor->getModel()->mesh->normals = normals;
        editor->evalDistancesToRef(true);
        return editor->getModel()->mesh->colors;
    }
};

TEST_F(WexaDistanceTest, RedWhereTheReferenceLiesWithinTheDistanceInside) {
    const point diagonal = meshkernel::normalized(point(1, 1, 0));
    const meshkernel::Color red(1.0f, 0.0f, 0.0f), green(0.0f, 1.0f, 0.0f);
    // The list holds one or two ray parameters: the first places the upper reference, the last the
    // lower one, so a single value puts both on the same plane. A negative one lies in front of
    // the vertex, along +n, and turns the vertex green even with the other plane 2 behind it.
    const struct {
        const char* what;
        point n;
        std::vector<float> at;  // the reference planes' ray parameters along -n
        meshkernel::Color expected;
    } cases[] = {
        {"45 degrees at 2", diagonal, {2}, red},
        {"45 degrees at 4", diagonal, {4}, green},
        {"along +n first", diagonal, {-1, 2}, green},
        {"vertical normal", point(0, 1, 0), {2}, green},
        {"horizontal at 2.9", point(0, 0, 1), {2.9f}, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor was built on the two reference models, so it is destroyed before they are
        // removed from the scene.
        editor.reset();
        for (const char* name : {"upperArch", "lowerArch"})
            scene()->removeObject3DNamed(name, false);
        const point p(0, 50, 0);
        upper = scene()->addObject3D(plane(p - c.n * c.at[0], c.n), "upperArch", false, true);
        lower = scene()->addObject3D(plane(p - c.n * c.at.back(), c.n), "lowerArch", false, true);
        // The previous editor left its net under this name, so it is removed before the net for
        // this round is stored.
        scene()->removeObject3DNamed(QString(kName) + "_def", false);
        storeNet(72);
        ASSERT_TRUE(make(true));
        const std::vector<meshkernel::Color> got = colour({p}, {c.n});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], c.expected);
    }
    // No vertices: an empty colour list.
    EXPECT_TRUE(colour({}, {}).empty());
}

TEST_F(WexaDistanceTest, RedAndGreenVerticesShowOnScreen) {
    // A grid at z = 0 facing +z; the reference covers its left half 2 behind it.
    editor.reset();
    for (const char* name : {"upperArch", "lowerArch"})
        scene()->removeObject3DNamed(name, false);
    auto* left = new Mesh();
    left->vertices = {point(-12, -12, -2), point(-0.5f, -12, -2), point(-0.5f, 12, -2), point(-12, 12, -2)};
    left->faces = {Mesh::Face(0, 1, 2), Mesh::Face(0, 2, 3)};
    upper = scene()->addObject3D(left, "upperArch", false, true);
    // The lower reference stands 80 away along y, so no ray from the grid meets it and the colours
    // depend on the upper one alone.
    lower = scene()->addObject3D(boxMesh(point(-2, 80, -2), point(2, 82, 2)), "lowerArch", false, true);
    storeNet(72);
    ASSERT_TRUE(make(true));
    editor->getModel()->setVisible(true);
    auto* grid = new Mesh();
    // With 21 points a side at a spacing of 1 the grid runs from -10 to 10. Columns up to x = -1
    // have the reference behind them, those from x = 0 on do not.
    const int n = 21;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            grid->vertices.emplace_back(-10.0f + i, -10.0f + j, 0.0f);
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i;
            grid->faces.push_back(Mesh::Face(a, a + 1, a + n + 1));
            grid->faces.push_back(Mesh::Face(a, a + n + 1, a + n));
        }
    editor->getModel()->updateMesh(true, grid, false);
    Mesh* m = editor->getModel()->mesh;
    m->normals.assign(m->vertices.size(), point(0, 0, 1));
    editor->evalDistancesToRef(true);
    // An opaque shape keeps the background from mixing into the pixels that are read below.
    editor->getModel()->setAlpha(1.0f);
    // The stored net's preview stands elsewhere; only the grid is in view.
    scene()->setViewAngles(0, 0, 0);
    scene()->centerViewOn(point(0, 0, 0));
    scene()->scale = 0.1;
    drawnFrame();
    // The two points lie 6 to either side, far from the cells between x = -1 and 0 where red and
    // green blend.
    const QPoint redAt = pixelOf(point(-6, 0, 0)), greenAt = pixelOf(point(6, 0, 0));
    const QImage image = drawnFrame();
    ASSERT_TRUE(image.rect().contains(redAt) && image.rect().contains(greenAt))
        << redAt.x() << "," << redAt.y() << " " << greenAt.x() << "," << greenAt.y();
    const QColor r = image.pixelColor(redAt), g = image.pixelColor(greenAt);
    // The margin of 60 leaves room for the lighting, which changes the exact values but not which
    // channel leads.
    EXPECT_GT(r.red(), r.green() + 60) << r.name().toStdString();
    EXPECT_GT(r.red(), r.blue() + 60) << r.name().toStdString();
    EXPECT_GT(g.green(), g.red() + 60) << g.name().toStdString();
    EXPECT_GT(g.green(), g.blue() + 60) << g.name().toStdString();
}

}  // namespace
