// Object3D's geometry updates on a real context (Xvfb + Mesa): what the transforms move, read back from
// the vertex buffer; the queries before and after a commit; crease copies; the bounds of the partial
// updates; and a grabbed frame of a dragged object.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QOpenGLShaderProgram>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "fixtures.h"
#include "gl_test_view.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

// The frame test clears with this colour through redF() and its siblings and compares grabbed
// pixels with it, so both sides come from the same 8-bit values.
const QColor kBackground(26, 26, 77);

// The box [-0.5, 0.5]^2 x [-0.25, 0.25]: 8 distinct corners, 12 faces.
Mesh smallBox() {
    // Ordered as the three minima, then the three maxima. The generator's mesh is released when
    // the unique_ptr goes, so a copy is returned.
    const float box[6] = {-0.5f, -0.5f, -0.25f, 0.5f, 0.5f, 0.25f};
    std::unique_ptr<Mesh> mesh(meshkernel::MeshGenerator().box(box));
    return *mesh;
}

// The square of side 2 half about (cx, 0) at z = 0, facing +z; 4 vertices.
Mesh square(float half = 1.0f, float cx = 0.0f) {
    // One grid cell spans 0..1, and v * 2 - 1 stretches that to -1..1 before scaling and shifting.
    // With half 0.25 and cx -0.5 the square covers x -0.75..-0.25. The mapping keeps the plane
    // and, for a positive half, the winding, so the facing stays +z.
    Mesh m = fixtures::makeGrid(1);
    for (point& v : m.vertices)
        v = point(cx + (v[0] * 2 - 1) * half, (v[1] * 2 - 1) * half, 0);
    return m;
}

// Takes (x, y, z) to (x, -z, y): row 1 makes y from -z and row 2 makes z from y. A +z normal
// becomes (0, -1, 0). The entries not set here keep the values of a default xform. Tests below
// spell out the same mapping by hand as point(v[0], -v[2], v[1]), so the two must change together.
xform quarterTurnAboutX() {
    xform r;
    r(1, 1) = 0;
    r(1, 2) = -1;
    r(2, 1) = 1;
    r(2, 2) = 0;
    return r;
}

// The first six floats of a vertex record; whatever else the vertex format stores after them is
// not read back.
struct Record {
    point position, normal;
};

// Owns every object a test makes and reads their vertex buffers back. The objects are built with a
// pointer to the view, which is why they are destroyed before the base class tears down its side.
class Object3DUpdateTest : public gltest::GlWidgetTest {
protected:
    void TearDown() override {
        objects.clear();
        gltest::GlWidgetTest::TearDown();
    }

    // The returned pointer stays valid while further objects are made: growing the vector moves
    // the unique_ptrs, not the objects they own. The default colour (0.8, 0.2, 0.2) is the one the
    // frame test looks for in the picture. With indexed false the object draws split vertices
    // instead of sharing them.
    Object3D* make(Mesh m, bool indexed = true) {
        objects.push_back(std::make_unique<Object3D>(new Mesh(std::move(m)),
                                                     QString("object%1").arg(objects.size()), "", 0.8f, 0.2f,
                                                     0.2f, indexed, view.get()));
        return objects.back().get();
    }

    // The vertex buffer as it stands.
    std::vector<Record> records(Object3D* o) {
        // Binding and reading a buffer needs its context current, and a test may have grabbed a
        // frame or updated an object in between.
        view->makeCurrent();
        // The record size depends on the object's vertex format, so it is asked for on each call.
        // Divided by 4 it becomes a stride in floats, the unit of the pointer steps below, whereas
        // read() takes its length in bytes.
        const int stride = vertexFormatInfo(o->vertexFormat).recordBytes / 4;
        std::vector<float> raw(std::size_t(o->vertexCount) * stride);
        o->vertexBuffer.bind();
        o->vertexBuffer.read(0, raw.data(), int(raw.size() * sizeof(float)));
        o->vertexBuffer.release();
        std::vector<Record> out;
        for (int i = 0; i < o->vertexCount; ++i) {
            const float* r = raw.data() + i * stride;
            out.push_back({point(r[0], r[1], r[2]), point(r[3], r[4], r[5])});
        }
        return out;
    }

    std::vector<std::unique_ptr<Object3D>> objects;
};

// Compares by Euclidean distance, so the tolerance bounds the whole error and not each coordinate
// separately.
void expectNear(const point& got, const point& want, const char* what, float tolerance = 1e-5f) {
    EXPECT_LT(meshkernel::dist(got, want), tolerance)
        << what << ": got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want (" << want[0] << ", "
        << want[1] << ", " << want[2] << ")";
}

// Each row names the flags and which of three things must move by 10 along x: the buffer records,
// the bounding sphere and the mesh's vertices. The first two rows expect the same, so frameOnly
// wins when both flags are set. A buffer-only move takes the sphere along but leaves the vertices
// behind.
TEST_F(Object3DUpdateTest, FrameOnlyAndBufferOnlyMoveWhatTheyShould) {
    const point d(10, 0, 0);
    const struct {
        bool frameOnly, bufferOnly;
        bool records, sphere, vertices;
    } cases[] = {
        {true, true, false, false, false},
        {true, false, false, false, false},
        {false, true, true, true, false},
        {false, false, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "frameOnly " << c.frameOnly << ", bufferOnly " << c.bufferOnly);
        // A fresh object for each row, so no move adds up with the one before.
        Object3D* o = make(smallBox());
        // Origin and reference point differ on purpose: after the shift they must be (10.1, 0.2,
        // 0.3) and (11, 1, 1), so mixing them up would show.
        o->mesh->setFrame(point(0.1f, 0.2f, 0.3f), point(1, 1, 1), point(1, 0, 0), point(0, 1, 0),
                          point(0, 0, 1));
        o->setCrossSection(1, 0, QColor(Qt::green), 1.0f);
        o->addCollisionBox(point(0, 0.5f, 0), point(1, 1, 1));
        // Copies, not references: the last row changes the mesh's own vertices, and the comparison
        // needs the old ones.
        const std::vector<Record> before = records(o);
        const std::vector<point> vertices = o->mesh->vertices;
        const point centre = o->mesh->bounding_sphere.center;
        const float radius = o->mesh->bounding_sphere.r;

        o->applyTransform(xform::trans(10, 0, 0), c.frameOnly, c.bufferOnly);

        // Always: the frame, the cross-section planes on it and the boxes.
        expectNear(o->mesh->getFrameOrigin(), point(10.1f, 0.2f, 0.3f), "frame origin");
        expectNear(o->mesh->getReferencePoint(), point(11, 1, 1), "reference point");
        expectNear(o->mesh->getFrameAxisX(), point(1, 0, 0), "frame axis");
        expectNear(o->crossOrigins[1], point(10.1f, 0.2f, 0.3f), "cross-section origin");
        // The plane's fourth coefficient is minus the dot product of its normal and its origin.
        // With the normal along x and the origin at x = 10.1 that gives -10.1, so a plane that
        // kept its old offset would fail here.
        EXPECT_NEAR(o->crossPlanes[1][3], -10.1f, 1e-5f);
        expectNear(o->collisionBoxes[0].centre, point(10, 0.5f, 0), "box centre");
        expectNear(o->collisionBoxes[0].halfExtents, point(1, 1, 1), "box half extents");

        const std::vector<Record> after = records(o);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            expectNear(after[i].position, before[i].position + (c.records ? d : point()), "record");
        expectNear(o->mesh->bounding_sphere.center, centre + (c.sphere ? d : point()), "sphere centre",
                   1e-4f);
        EXPECT_NEAR(o->mesh->bounding_sphere.r, radius, 1e-5f);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            expectNear(o->mesh->vertices[i], vertices[i] + (c.vertices ? d : point()), "vertex");
    }
}

// The shift of 10 is far larger than the unit grid, so the old and new places never overlap and
// each query can match just one of them.
TEST_F(Object3DUpdateTest, QueriesSeeABufferOnlyMoveOnlyAfterTheCommit) {
    Object3D* o = make(fixtures::makeGrid(4));
    const point vertex = o->mesh->vertices[7], moved = vertex + point(10, 0, 0);
    const point above(0.4f, 0.6f, 3), aboveMoved = above + point(10, 0, 0);
    const float radius = o->mesh->bounding_sphere.r;
    point hit;
    int face = -1;

    o->applyTransform(xform::trans(10, 0, 0), false, true);
    // Stale: the mesh and its search structures are where they were.
    EXPECT_EQ(o->getNearestVertex(vertex, 1e-6f), 7);
    // The range is a squared distance: 1e-6 reaches 0.001 from the point. Nothing in range gives
    // -1.
    EXPECT_EQ(o->getNearestVertex(moved, 1e-6f), -1);
    EXPECT_TRUE(o->pickFace(above, point(0, 0, -1), hit, face));
    EXPECT_FALSE(o->pickFace(aboveMoved, point(0, 0, -1), hit, face));
    EXPECT_EQ(o->mesh->vertices[7], vertex);
    expectNear(records(o)[7].position, moved, "record 7");

    // The commit carries the moved records into the mesh and renews the search structures, so
    // every answer above flips. The false leaves the frame as the move left it, not recentred on
    // the bounding sphere.
    o->commitGeometry(false);
    EXPECT_EQ(o->getNearestVertex(vertex, 1e-6f), -1);
    EXPECT_EQ(o->getNearestVertex(moved, 1e-6f), 7);
    EXPECT_FALSE(o->pickFace(above, point(0, 0, -1), hit, face));
    ASSERT_TRUE(o->pickFace(aboveMoved, point(0, 0, -1), hit, face));
    expectNear(hit, point(10.4f, 0.6f, 0), "hit");
    expectNear(o->mesh->vertices[7], moved, "vertex 7");
    expectNear(o->mesh->bounding_sphere.center, point(10.5f, 0.5f, 0), "sphere centre", 1e-4f);
    EXPECT_NEAR(o->mesh->bounding_sphere.r, radius, 1e-5f);
    EXPECT_FALSE(o->mesh->getFrameOrigin() == o->mesh->bounding_sphere.center);

    // A reallocating rebuild now refills the records from the moved mesh.
    o->setFlatShading(false);
    expectNear(records(o)[7].position, moved, "record 7 after a rebuild");

    // With true, the frame origin and the reference point are both set to the sphere's centre; the
    // checks compare exactly.
    o->commitGeometry(true);
    EXPECT_EQ(o->mesh->getFrameOrigin(), o->mesh->bounding_sphere.center);
    EXPECT_EQ(o->mesh->getReferencePoint(), o->mesh->bounding_sphere.center);
}

TEST_F(Object3DUpdateTest, TurnsTurnNormalsAndShiftsDoNot) {
    Object3D* o = make(square());
    for (const Record& r : records(o))
        expectNear(r.normal, point(0, 0, 1), "normal before");

    o->applyTransform(xform::trans(0, 2, 3), false, true);
    for (const Record& r : records(o))
        expectNear(r.normal, point(0, 0, 1), "normal after a shift");

    o->applyTransform(quarterTurnAboutX(), false, true);
    const std::vector<Record> turned = records(o);
    for (std::size_t i = 0; i < turned.size(); ++i) {
        // Both moves were buffer-only, so the mesh still holds the original corners and the
        // expected position is built from them: shift first, then turn. Corner (1, 1, 0) goes to
        // (1, 3, 3) and then to (1, -3, 3). The other order would give a different place.
        const point v = o->mesh->vertices[i] + point(0, 2, 3);
        expectNear(turned[i].position, point(v[0], -v[2], v[1]), "turned position");
        expectNear(turned[i].normal, point(0, -1, 0), "turned normal");
    }
    expectNear(o->mesh->getFrameAxisZ(), point(0, -1, 0), "frame z axis");

    // A stretched drag leaves the records' normals short; the committed mesh keeps unit ones.
    o->applyTransform(xform::scale(1, 1, 4), false, true);
    EXPECT_NEAR(meshkernel::len(records(o)[0].normal), 1.0f, 1e-5f) << "stretched along z, normal along y";
    // Normals go through the inverse transpose: stretching y by 4 shrinks a normal along y to 1/4.
    // Multiplying by the matrix itself would give length 4.
    o->applyTransform(xform::scale(1, 4, 1), false, true);
    EXPECT_NEAR(meshkernel::len(records(o)[0].normal), 0.25f, 1e-5f);
    o->commitGeometry(false);
    for (const point& n : o->mesh->normals)
        expectNear(n, point(0, -1, 0), "committed normal");
}

TEST_F(Object3DUpdateTest, WholeTransformsRebuildTheSearchStructures) {
    Object3D* o = make(fixtures::makeGrid(2));
    // With both flags false the mesh itself moves, so the queries below must answer for the new
    // place with no commit in between.
    o->applyTransform(quarterTurnAboutX(), false, false);
    // The grid now stands in the plane y = 0, facing -y.
    point hit;
    int face = -1;
    // The ray runs along -y, the way the grid now faces, so it meets the faces from behind and
    // must still hit.
    ASSERT_TRUE(o->pickFace(point(0.3f, 5, 0.4f), point(0, -1, 0), hit, face));
    expectNear(hit, point(0.3f, 0, 0.4f), "hit");
    // Vertex 8 is the last of the 3 x 3 grid vertices: (1, 1, 0) turns to (1, 0, 1), and the shift
    // of 5 along z below takes it to (1, 0, 6).
    EXPECT_EQ(o->getNearestVertex(point(1, 0, 1), 1e-6f), 8);
    for (const Record& r : records(o))
        expectNear(r.normal, point(0, -1, 0), "record normal");

    // transformMesh moves no box; the frame only when asked.
    o->addCollisionBox(point(), point(1, 1, 1));
    const point origin = o->mesh->getFrameOrigin();
    o->transformMesh(xform::trans(0, 0, 5), false, true);
    EXPECT_EQ(o->collisionBoxes[0].centre, point());
    EXPECT_EQ(o->mesh->getFrameOrigin(), origin);
    EXPECT_EQ(o->getNearestVertex(point(1, 0, 6), 1e-6f), 8);
}

// Which records sit at p.
std::vector<int> recordsAt(const std::vector<Record>& records, const point& p) {
    // Exact equality works here because the tests use it for positions that are copied, not
    // computed. The indices come out in ascending order, so two results can be compared directly.
    std::vector<int> found;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].position == p) found.push_back(int(i));
    return found;
}

TEST_F(Object3DUpdateTest, CopiesOfAVertexFollowItInEveryUpdate) {
    // The crease look of the box (every corner on a 90-degree edge) and the split-vertex mode draw each
    // corner from several records; moving the corner must move all of them.
    enum Mode { CreaseLook, SplitVertices };
    enum Update { FromMesh, Partial };
    // Shares no coordinate with the box's corners at +-0.5 and +-0.25, so a record found here
    // can't be another corner's.
    const point target(0.7f, -0.9f, 0.6f);
    for (Mode mode : {CreaseLook, SplitVertices})
        for (Update update : {FromMesh, Partial}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", update " << update);
            Object3D* o = make(smallBox(), mode == CreaseLook);
            if (mode == CreaseLook) o->setCreaseMode(true, Object3D::kDefaultCreaseAngle);
            // 12 faces with 3 corners each: in both modes no two faces share a record.
            ASSERT_EQ(o->vertexCount, 36);
            const std::vector<Record> before = records(o);
            const point corner = o->mesh->vertices[3];
            const std::vector<int> drawnFrom = recordsAt(before, corner);
            ASSERT_GE(drawnFrom.size(), 3u);

            // The edit is made in a copy, so the object's own mesh keeps the old corner and the
            // new position can reach the records only through the update under test.
            Mesh edited(*o->mesh);
            edited.vertices[3] = target;
            if (update == FromMesh)
                o->updateGeomMeshByMesh(&edited);
            else
                o->updatePartialGeomMeshBySelection({3}, edited.vertices, edited.normals);

            const std::vector<Record> after = records(o);
            // The same records, by index, as those that drew the corner before. A copy left behind
            // would be missing here and would turn up in the next check.
            EXPECT_EQ(recordsAt(after, target), drawnFrom);
            EXPECT_TRUE(recordsAt(after, corner).empty());
            for (std::size_t i = 0; i < after.size(); ++i) {
                // The flat normals of the copies stay; nothing else moves.
                EXPECT_EQ(after[i].normal, before[i].normal) << "record " << i;
                if (!(after[i].position == target)) {
                    EXPECT_EQ(after[i].position, before[i].position) << "record " << i;
                }
            }
        }
}

// Here 36 records go back into 8 vertices. The expected mesh is the same box turned by hand, with
// its normals worked out after the turn because they depend on the positions.
TEST_F(Object3DUpdateTest, ACommitOfCopiesTakesPositionsAndRecomputesNormals) {
    Object3D* o = make(smallBox());
    o->setCreaseMode(true, Object3D::kDefaultCreaseAngle);
    o->applyTransform(quarterTurnAboutX(), false, true);
    o->commitGeometry(false);

    Mesh want(smallBox());
    for (point& v : want.vertices)
        v = point(v[0], -v[2], v[1]);
    want.need_normals(true);
    for (std::size_t i = 0; i < want.vertices.size(); ++i) {
        expectNear(o->mesh->vertices[i], want.vertices[i], "vertex");
        // Vertex normals, not the flat normal of whichever face a record was made for.
        expectNear(o->mesh->normals[i], want.normals[i], "normal");
    }
    // The records stay whole: each copy is where its vertex went.
    const std::vector<Record> after = records(o);
    // Stops the test before the loop below indexes the records through vertexCopies, which lists
    // the records drawn for each mesh vertex. The exact comparison holds because the turn's
    // entries are just 0, 1 and -1, which add no rounding.
    ASSERT_EQ(after.size(), 36u);
    for (std::size_t v = 0; v < want.vertices.size(); ++v)
        for (int c : o->vertexCopies[v])
            EXPECT_EQ(after[c].position, want.vertices[v]) << "copy " << c << " of vertex " << v;
}

TEST_F(Object3DUpdateTest, UpdatesSkipWhatIsNotThere) {
    Object3D* o = make(square());
    const std::vector<Record> before = records(o);
    const std::vector<point> far(4, point(5, 5, 5)), farNormals(4, point(1, 0, 0));

    o->updatePartialGeomMeshBySelection({}, far, farNormals);
    EXPECT_EQ(records(o)[0].position, before[0].position);

    // Indices outside the vertices, and vertex 3 outside a short positions array, are skipped.
    const std::vector<point> three(3, point(5, 5, 5));
    // The square has vertices 0..3, so -1, 4 and 1 << 30 are out of range, and 3 has a normal but
    // no position. The valid index 2 comes last, so skipping must carry on with the rest of the
    // selection and not end it.
    o->updatePartialGeomMeshBySelection({-1, 4, 1 << 30, 3, 2}, three, farNormals);
    std::vector<Record> after = records(o);
    EXPECT_EQ(after[2].position, point(5, 5, 5));
    EXPECT_EQ(after[2].normal, point(1, 0, 0));
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(after[i].position, before[i].position) << i;
        EXPECT_EQ(after[i].normal, before[i].normal) << i;
    }
    // A short normals array skips its vertices too.
    o->updatePartialGeomMeshBySelection({3}, far, std::vector<point>(2));
    EXPECT_EQ(records(o)[3].position, before[3].position);

    // Whole copies only with this mesh's vertex count, either way.
    Mesh other = square(3.0f);
    // Three vertices against the object's four. updateMeshByGeom would write the records into the
    // given mesh and updateGeomMeshByMesh the mesh into the records; both must leave their target
    // as it was, and both must accept null.
    other.vertices.pop_back();
    const std::vector<point> otherVertices = other.vertices;
    o->updateMeshByGeom(&other);
    EXPECT_EQ(other.vertices, otherVertices);
    o->updateGeomMeshByMesh(&other);
    EXPECT_EQ(records(o)[0].position, before[0].position);
    o->updateMeshByGeom(nullptr);
    o->updateGeomMeshByMesh(nullptr);

    // The object's own mesh back into the records: the partial edit is undone.
    o->syncGeometryFromMesh();
    after = records(o);
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].position, before[i].position);
        EXPECT_EQ(after[i].normal, before[i].normal);
    }
}

// The collision box travels with the body, so its centre is at x = 1, 2 and 3 after the steps,
// with a half extent of 0.2. The partner's single point at x = 3 is inside at the third step
// alone. The moves are buffer-only, so this also needs the test to follow the moved box without a
// commit.
TEST_F(Object3DUpdateTest, EveryDragStepRetestsTheCollisions) {
    Object3D* body = make(smallBox());
    Mesh partnerPoints;
    partnerPoints.vertices = {point(3, 0, 0)};
    Object3D* partner = make(partnerPoints);
    body->addCollisionBox(point(), point(0.2f, 0.2f, 0.2f));
    body->addCollisionPartner(partner, false);
    EXPECT_FALSE(body->inCollision);

    // Towards the partner, in steps, as a drag makes them.
    for (int step = 1; step <= 3; ++step) {
        body->applyTransform(xform::trans(1, 0, 0), false, true);
        EXPECT_EQ(body->inCollision, step == 3) << "step " << step;
    }
    EXPECT_EQ(body->getColor(), QColor(Qt::red));
    // Puts the box centre at (3, 0.5, 0). The point is then 0.5 away along y, beyond the 0.2 half
    // extent, and the collision must clear.
    body->applyTransform(xform::trans(0, 0.5f, 0), false, true);
    EXPECT_FALSE(body->inCollision);
}

TEST_F(Object3DUpdateTest, ADraggedObjectIsDrawnAtItsNewPlace) {
    // The orthographic view of x -1..1: 100 pixels per unit, y 0.75 at the top row.
    auto pixel = [](float x, float y) { return QPoint(int((x + 1) * 100), int((0.75f - y) * 100)); };
    // Covers x -0.75..-0.25 and y -0.25..0.25, so its centre and its target after a shift of 1 are
    // both well inside the view and don't overlap.
    Object3D* o = make(square(0.25f, -0.5f));
    auto drawn = [&] {
        return frame([o](gltest::TestView& v) {
            v.gl()->glClearColor(kBackground.redF(), kBackground.greenF(), kBackground.blueF(), 1);
            v.gl()->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            QOpenGLShaderProgram* p = v.use(o->vertexFormat, gltest::orthoView(), true);
            // An ASSERT leaves just the function it stands in, here the paint callback, which has
            // to return void for that. Without a shader program nothing is drawn, and the pixel
            // checks run on regardless.
            ASSERT_NE(p, nullptr);
            o->draw(p, 0);
            v.releaseShader(o->vertexFormat);
        });
    };
    const QColor colour = QColor::fromRgbF(0.8f, 0.2f, 0.2f);
    QImage image = drawn();
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(-0.5f, 0)), colour, 3));
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(0.5f, 0)), kBackground, 3));

    o->applyTransform(xform::trans(1, 0, 0), false, true);
    image = drawn();
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(-0.5f, 0)), kBackground, 3));
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(0.5f, 0)), colour, 3));
    // Just above the square's top edge at y = 0.25: the object must have moved, not grown.
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(0.5f, 0.3f)), kBackground, 3));

    // The commit keeps it there.
    o->commitGeometry(false);
    // A commit that applied the pending move again would put the square at x = 1.5, outside the
    // view, and leave background at (0.5, 0).
    image = drawn();
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(0.5f, 0)), colour, 3));
    EXPECT_TRUE(gltest::near(image.pixelColor(pixel(-0.5f, 0)), kBackground, 3));
}

}  // namespace
