// The local vertex undo stack on an element without OpenGL: exact round trips, the limit, the state
// signals, and records that do not fit the mesh.
#include <gtest/gtest.h>

#include <QObject>
#include <memory>
#include <utility>
#include <vector>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredolocaldatastack.h"
#include "MeshKernel/Mesh.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// The state signals in the order they came: 'u' for canUndo, 'r' for canRedo, with their value.
struct StateLog {
    // Connecting through context as the receiver ties both lambdas to the log: they capture this,
    // and Qt ends the connections when context is destroyed.
    explicit StateLog(UndoRedoLocalDataStack& stack) {
        QObject::connect(&stack, &UndoRedoLocalDataStack::canUndoSignal, &context, [this](bool on) {
            entries.push_back({'u', on});
        });
        QObject::connect(&stack, &UndoRedoLocalDataStack::canRedoSignal, &context, [this](bool on) {
            entries.push_back({'r', on});
        });
    }
    // Empties the log as it returns it, so each comparison covers just the signals since the
    // previous take().
    std::vector<std::pair<char, bool>> take() { return std::exchange(entries, {}); }

    QObject context;
    std::vector<std::pair<char, bool>> entries;
};

class LocalUndoTest : public ::testing::Test {
protected:
    // stroke() reads mesh().normals by vertex index, so the element is refreshed once here, before
    // the first stroke.
    LocalUndoTest() : object(octahedron(point(0, 0, 0), 1.0f), "model", QString(), 1, 1, 1, true) {
        object.updateMesh(true, nullptr, false);
    }

    // Goes through object.mesh on each call, so it follows the element when updateMesh() gives it
    // another mesh.
    meshkernel::Mesh& mesh() { return *object.mesh; }

    // A brush stroke: moves the vertices by d, records what they were and refreshes the element.
    bool stroke(const std::vector<int>& ids, point d) {
        // The old values have to be copied before the move, since they are what an undo puts back.
        // Entry i of both lists belongs to ids[i].
        std::vector<point> positions, normals;
        for (int v : ids) {
            positions.push_back(mesh().vertices[std::size_t(v)]);
            normals.push_back(mesh().normals[std::size_t(v)]);
        }
        // Recording comes before the edit: if the stack refuses the record, the stroke ends with
        // the mesh unchanged.
        if (!stack.addChange(ids, positions, normals)) return false;
        for (int v : ids)
            mesh().vertices[std::size_t(v)] += d;
        object.updateMesh(true, nullptr, false);
        return true;
    }

    Object3D object;
    // Declared after object, whose address it holds, so it is destroyed first.
    UndoRedoLocalDataStack stack{&object};
};

TEST_F(LocalUndoTest, UndoAndRedoRestoreExactValues) {
    const auto original = mesh().vertices;
    const auto originalNormals = mesh().normals;
    // Neither 0.3f nor -0.7f is exact in binary, so adding and then subtracting the step could
    // miss the old value by a rounding error. The exact comparisons below hold because values are
    // stored and put back. Vertex 4 is in both strokes, so the second record must hold its
    // position after the first one.
    ASSERT_TRUE(stroke({0, 4}, point(0.125f, 0.3f, -0.7f)));
    const auto edited = mesh().vertices;
    const auto editedNormals = mesh().normals;
    ASSERT_TRUE(stroke({4, 2, 5}, point(0.01f, 0.02f, 0.03f)));
    const auto twice = mesh().vertices;

    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(mesh().vertices, edited);
    EXPECT_EQ(mesh().normals, editedNormals);
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(mesh().vertices, original);
    EXPECT_EQ(mesh().normals, originalNormals);
    EXPECT_FALSE(stack.undo());
    ASSERT_TRUE(stack.redo());
    EXPECT_EQ(mesh().vertices, edited);
    ASSERT_TRUE(stack.redo());
    EXPECT_EQ(mesh().vertices, twice);
    EXPECT_FALSE(stack.redo());
    // Both redone records are back on the undo side, so the cycle lost none.
    EXPECT_EQ(stack.undoCount(), 2);
}

TEST_F(LocalUndoTest, ElevenEditsLeaveTheTenNewest) {
    const auto original = mesh().vertices;
    // Edits i = 0 to 10 touch vertices 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4. With room for ten records,
    // the one for i = 0 goes, while the second edit of vertex 0 at i = 6 can still be undone.
    for (int i = 0; i < 11; ++i)
        ASSERT_TRUE(stroke({i % 6}, point(0, 0, 0.1f)));
    EXPECT_EQ(stack.undoCount(), 10);
    while (stack.undo()) {
    }
    // The first edit of vertex 0 can no longer be undone.
    auto want = original;
    // Built with the same float addition as the stroke, so exact equality can be asked for.
    want[0] += point(0, 0, 0.1f);
    EXPECT_EQ(mesh().vertices, want);
    EXPECT_EQ(stack.redoCount(), 10);
}

TEST_F(LocalUndoTest, StateSignals) {
    StateLog log(stack);
    using Log = std::vector<std::pair<char, bool>>;
    // An undo with nothing to do returns false but still reports both states, canUndo first.
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(log.take(), (Log{{'u', false}, {'r', false}}));
    ASSERT_TRUE(stroke({1}, point(1, 0, 0)));
    EXPECT_EQ(log.take(), (Log{{'u', true}, {'r', false}}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(log.take(), (Log{{'u', false}, {'r', true}}));
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(log.take(), (Log{{'u', false}, {'r', true}}));
    ASSERT_TRUE(stack.redo());
    EXPECT_EQ(log.take(), (Log{{'u', true}, {'r', false}}));
    EXPECT_FALSE(stack.redo());
    EXPECT_EQ(log.take(), (Log{{'u', true}, {'r', false}}));
    // Recording after an undo drops the redo records.
    ASSERT_TRUE(stack.undo());
    // Drops the signals of the undo, so that the next take() shows those of the stroke alone.
    log.take();
    ASSERT_TRUE(stroke({2}, point(1, 0, 0)));
    EXPECT_EQ(log.take(), (Log{{'u', true}, {'r', false}}));
    EXPECT_EQ(stack.redoCount(), 0);
    // Retargeting forgets everything and says so only for the undo side.
    ASSERT_TRUE(stack.undo());
    log.take();
    // Passing the same element again also counts as retargeting. One undone record is on the redo
    // side at this point, and it goes without a canRedo signal.
    stack.setObject(&object);
    EXPECT_EQ(log.take(), (Log{{'u', false}}));
    EXPECT_EQ(stack.undoCount() + stack.redoCount(), 0);
}

TEST_F(LocalUndoTest, AnEmptyRecordStillRefreshesTheElement) {
    ASSERT_TRUE(stack.addChange({}, {}, {}));
    // A vertex moved behind the element's back shows in the bounds only after a refresh.
    mesh().vertices[0] = point(5, 0, 0);
    // The record names no vertex, so the undo moves nothing, and a changed bounding sphere can
    // come from the refresh alone. With a vertex at (5, 0, 0) and the others still round the
    // origin, its radius has to exceed 2.
    ASSERT_TRUE(stack.undo());
    point centre;
    float radius = 0;
    object.getBoundingSphere(centre, radius);
    EXPECT_GT(radius, 2.0f);
    EXPECT_EQ(stack.redoCount(), 1);
}

TEST_F(LocalUndoTest, RefusesRecordsThatDoNotFit) {
    const point p(0, 0, 0), n(0, 0, 1);
    struct Case {
        const char* name;
        std::vector<int> ids;
        std::vector<point> positions, normals;
    };
    // The octahedron has vertices 0 to 5, so 6 is the first index past the end. A repeated index
    // would break the exchange: if vertex 3 holds V and the record a and b for it, one pass leaves
    // b in the mesh and V, a in the record, and the next pass ends at a, not V.
    const Case cases[] = {
        {"fewer positions", {0, 1}, {p}, {n, n}},
        {"more normals", {0}, {p}, {n, n}},
        {"repeated index", {3, 1, 3}, {p, p, p}, {n, n, n}},
        {"index past the end", {0, 6}, {p, p}, {n, n}},
        {"negative index", {-1}, {p}, {n}},
    };
    StateLog log(stack);
    const auto before = mesh().vertices;
    for (const Case& c : cases)
        EXPECT_FALSE(stack.addChange(c.ids, c.positions, c.normals)) << c.name;
    EXPECT_EQ(stack.undoCount(), 0);
    // Unlike an undo that finds nothing, a refused record sends no signal.
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(mesh().vertices, before);

    // Without an element even a record that is consistent in itself is refused.
    UndoRedoLocalDataStack unset(nullptr);
    EXPECT_FALSE(unset.addChange({0}, {p}, {n}));
    EXPECT_FALSE(unset.undo());
    EXPECT_FALSE(unset.redo());
}

TEST_F(LocalUndoTest, ARecordNoLongerFittingTheMeshIsDroppedUntouched) {
    ASSERT_TRUE(stroke({0, 5}, point(1, 1, 1)));
    ASSERT_TRUE(stroke({1}, point(1, 1, 1)));
    // The element gets a smaller mesh: vertex 5 is gone.
    auto* smaller = new meshkernel::Mesh;
    smaller->vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)};
    smaller->faces.push_back({0, 1, 2});
    object.updateMesh(true, smaller, false);
    // Taken after the mesh was replaced. Vertex 1 is left out of the comparisons below because the
    // first undo gives it its recorded octahedron position.
    const auto before = mesh().vertices;
    ASSERT_TRUE(stack.undo());  // vertex 1 still fits
    // The record for vertices 0 and 5 is next. Index 5 is outside the three vertices, so the whole
    // record is dropped and vertex 0, which would fit, stays as it is.
    EXPECT_FALSE(stack.undo());
    EXPECT_EQ(stack.undoCount(), 0);
    EXPECT_EQ(mesh().vertices[0], before[0]);
    EXPECT_EQ(mesh().vertices[2], before[2]);
    EXPECT_EQ(mesh().vertices.size(), 3u);
}

TEST(ExchangeLocalData, SwapsInPlaceAndRefusesWhatDoesNotFit) {
    meshkernel::Mesh mesh;
    mesh.vertices = {point(0, 0, 0), point(1, 0, 0), point(2, 0, 0)};
    mesh.normals = {point(0, 0, 1), point(0, 0, 1), point(0, 0, 1)};
    // The lists run parallel to the indices, not to the mesh: vertex 2 receives (9, 9, 9) and
    // vertex 0 receives (8, 8, 8). Afterwards the record holds the old values in the same order,
    // so the same call made again would reverse the exchange.
    LocalDataChange change{{2, 0}, {point(9, 9, 9), point(8, 8, 8)}, {point(1, 0, 0), point(0, 1, 0)}};
    ASSERT_TRUE(exchangeLocalData(mesh, change));
    EXPECT_EQ(mesh.vertices, (std::vector<point>{point(8, 8, 8), point(1, 0, 0), point(9, 9, 9)}));
    EXPECT_EQ(mesh.normals[2], point(1, 0, 0));
    EXPECT_EQ(change.positions, (std::vector<point>{point(2, 0, 0), point(0, 0, 0)}));
    EXPECT_EQ(change.normals, (std::vector<point>{point(0, 0, 1), point(0, 0, 1)}));

    mesh.normals.pop_back();  // a mesh whose normals fall short of its vertices
    LocalDataChange late{{2}, {point(5, 5, 5)}, {point(0, 0, 1)}};
    // Index 2 is valid for the three vertices but not for the two normals left. The refusal has to
    // come before the first swap, so both the mesh and the record keep their values.
    EXPECT_FALSE(exchangeLocalData(mesh, late));
    EXPECT_EQ(mesh.vertices[2], point(9, 9, 9));
    EXPECT_EQ(late.positions[0], point(5, 5, 5));
}

}  // namespace
