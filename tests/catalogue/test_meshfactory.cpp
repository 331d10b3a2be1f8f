// The mesh factory on a small table: the copy rules, mirrors that keep the winding outward, the unused
// vertices kept, and the tables it refuses.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MeshKernel/Mesh.h"
#include "catalogue/meshfactory.h"
#include "mesh_checks.h"
#include "messages_capture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

// A tetrahedron wound outward (volume 1/6) and a fifth vertex that no face uses.
const float kVertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 5, 5};
// The first face, 0 2 1, shows the winding: (0,1,0) x (1,0,0) gives (0,0,-1), which points away
// from vertex 3 at z = 1.
const std::int32_t kFaces[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
constexpr int kVertexCount = 5, kFaceCount = 4;

point tableVertex(int i) {
    return point(kVertices + 3 * i);
}

Mesh::Face tableFace(int j) {
    return Mesh::Face(kFaces[3 * j], kFaces[3 * j + 1], kFaces[3 * j + 2]);
}

// A case pairs a builder with the vertex map and the face map it must match. A reflection alone
// would turn the signed volume to -1/6; exchanging two corners of a face reverses its winding and
// brings it back to +1/6.
TEST(MeshFactory, CopyRulesPlaceVerticesAndKeepClosedModelsOutward) {
    using Vertex = std::function<point(point)>;
    using Face = std::function<Mesh::Face(Mesh::Face)>;
    const Face same = [](Mesh::Face f) { return f; };
    // The two exchanges give different corner orders for the same reversed triangle: 0 2 1 becomes
    // 1 2 0 here and 0 1 2 with the next one. The comparison is on the stored order, so a builder
    // that used the other exchange would fail although its surface is the same.
    const Face firstAndThird = [](Mesh::Face f) { return Mesh::Face(f[2], f[1], f[0]); };
    const Face secondAndThird = [](Mesh::Face f) { return Mesh::Face(f[0], f[2], f[1]); };
    struct Case {
        const char* name;
        std::function<Mesh*()> build;
        Vertex vertex;
        Face face;
        // Signed volume of the result. Zero stands for the flattened copy, which has no inside,
        // and also switches off the check on outward normals.
        double volume;
    } cases[] = {
        {"plain", [] { return meshFromTablesBy(TableCopy::Plain, kVertices, 5, kFaces, 4); },
         [](point p) { return p; }, same, 1 / 6.0},
        {"meshFromTables", [] { return meshFromTables(kVertices, 5, kFaces, 4, false); },
         [](point p) { return p; }, same, 1 / 6.0},
        {"meshFromTables mirrored", [] { return meshFromTables(kVertices, 5, kFaces, 4, true); },
         [](point p) { return point(p[0], p[1], -p[2]); }, firstAndThird, 1 / 6.0},
        {"template", [] { return templateMeshFromTables(kVertices, 5, kFaces, 4, false); },
         [](point p) { return p; }, same, 1 / 6.0},
        {"template mirrored", [] { return templateMeshFromTables(kVertices, 5, kFaces, 4, true); },
         [](point p) { return point(p[0], -p[1], p[2]); }, secondAndThird, 1 / 6.0},
        {"x mirror", [] { return meshFromTablesBy(TableCopy::MirrorX, kVertices, 5, kFaces, 4); },
         [](point p) { return point(-p[0], p[1], p[2]); }, firstAndThird, 1 / 6.0},
        {"shifted", [] { return meshFromTablesBy(TableCopy::ShiftedZ, kVertices, 5, kFaces, 4); },
         [](point p) { return point(p[0], p[1], p[2] + 5); }, same, 1 / 6.0},
        {"flattened", [] { return meshFromTablesBy(TableCopy::FlattenedZ, kVertices, 5, kFaces, 4); },
         [](point p) { return point(p[0], p[1], -6); }, same, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m(c.build());
        ASSERT_TRUE(m);
        // Every vertex kept in table order, the unused one too.
        ASSERT_EQ(m->vertices.size(), 5u);
        // Exact equality holds because the rules only copy, negate, add 5 to small whole numbers
        // or set a constant, none of which rounds.
        for (int i = 0; i < kVertexCount; ++i)
            EXPECT_EQ(m->vertices[i], c.vertex(tableVertex(i))) << "vertex " << i;
        ASSERT_EQ(m->faces.size(), 4u);
        for (int j = 0; j < kFaceCount; ++j)
            EXPECT_EQ(m->faces[j], c.face(tableFace(j))) << "face " << j;
        EXPECT_NEAR(meshchecks::signedVolume(*m), c.volume, 1e-7);
        EXPECT_EQ(m->normals.size(), 5u);
        // Nothing else: no colours, no selection, the default frame.
        EXPECT_TRUE(m->colors.empty());
        EXPECT_EQ(m->vertex_selection.size(), 0u);
        EXPECT_EQ(m->frame_origin, point(0, 0, 0));
        // The flattened copy has all its vertices at z = -6, so there is no centre to point away
        // from.
        if (c.volume == 0) continue;
        // Outward normals point away from the solid's centre.
        const point centre = (m->vertices[0] + m->vertices[1] + m->vertices[2] + m->vertices[3]) * 0.25f;
        // Only the four corners are checked: no face touches the fifth vertex, so no direction can
        // be expected of its normal.
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(dot(m->normals[i], m->vertices[i] - centre), 0.0f) << "vertex " << i;
    }
}

// Both the coordinate sign and the corner exchange must cancel: for the plain factory z is negated
// twice and face 0 2 1 goes to 1 2 0 and back to 0 2 1.
TEST(MeshFactory, MirroringTheMirrorGivesTheTableBack) {
    for (bool templated : {false, true}) {
        const auto build = templated ? templateMeshFromTables : meshFromTables;
        MeshPtr once(build(kVertices, 5, kFaces, 4, true));
        // The first mesh's own storage serves as the tables for the second. This needs the
        // vertices to lie as packed float triples and the faces as packed 32-bit index triples;
        // padding in either type would shift what the factory reads.
        MeshPtr twice(build(once->vertices[0].data(), 5, &once->faces[0][0], 4, true));
        for (int i = 0; i < kVertexCount; ++i)
            EXPECT_EQ(twice->vertices[i], tableVertex(i));
        for (int j = 0; j < kFaceCount; ++j)
            EXPECT_EQ(twice->faces[j], tableFace(j));
    }
}

// Null tables are accepted as long as their counts are zero; the same null pointers with nonzero
// counts are refused in the next test.
TEST(MeshFactory, EmptyTablesGiveEmptyMeshesOrBarePoints) {
    MeshPtr empty;
    const std::string messages =
        kernelMessages([&] { empty.reset(meshFromTables(nullptr, 0, nullptr, 0, false)); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->vertices.empty() && empty->faces.empty() && empty->normals.empty());
    EXPECT_NE(messages.find("ERROR: No vertices.. No normals!"), std::string::npos) << messages;

    MeshPtr points(meshFromTables(kVertices, 5, kFaces, 0, false));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->vertices.size(), 5u);
    EXPECT_TRUE(points->faces.empty());
}

TEST(MeshFactory, RefusesTablesItCannotRead) {
    // With five vertices the valid indices run from 0 to 4, so 5 is the first one past the end.
    const std::int32_t beyond[] = {0, 1, 5};
    const std::int32_t negative[] = {0, -1, 2};
    struct Case {
        const char* name;
        const float* vertices;
        int vertexCount;
        const std::int32_t* faces;
        int faceCount;
    } cases[] = {
        {"negative vertex count", kVertices, -5, kFaces, 0},
        {"negative face count", kVertices, 5, kFaces, -1},
        {"vertices missing", nullptr, 5, kFaces, 4},
        {"faces missing", kVertices, 5, nullptr, 4},
        {"index past the vertices", kVertices, 5, beyond, 1},
        {"negative index", kVertices, 5, negative, 1},
        {"index past a shortened vertex count", kVertices, 3, kFaces, 4},
    };
    // The last row passes a sound face table with a vertex count of 3: its second face, 0 1 3,
    // then reaches past the end, so indices must be checked against the count given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop relies on the rules being numbered from 0 up to FlattenedZ. A rule added with a
        // higher number would not be tried here.
        for (int rule = 0; rule <= int(TableCopy::FlattenedZ); ++rule) {
            Mesh* m = nullptr;
            const std::string out = kernelMessages(
                [&] {
                    m = meshFromTablesBy(TableCopy(rule), c.vertices, c.vertexCount, c.faces, c.faceCount);
                },
                false);
            EXPECT_EQ(m, nullptr);
            EXPECT_NE(out.find("meshFromTables"), std::string::npos) << out;
            // Does nothing when the table was refused; it frees the mesh if a failed expectation
            // above let one through.
            delete m;
        }
    }
    EXPECT_EQ(pointSetFromTable(kVertices, -1), nullptr);
    EXPECT_EQ(pointSetWithDirections(kVertices, nullptr, 2), nullptr);
}

// Unlike meshes built from face tables, a bare point set gets no normals computed; the second kind
// takes its directions from the caller, one triple per point.
TEST(MeshFactory, PointSetsCarryNoFacesAndGivenDirections) {
    MeshPtr points(pointSetFromTable(kVertices, 5));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->vertices.size(), 5u);
    EXPECT_EQ(points->vertices[4], point(5, 5, 5));
    EXPECT_TRUE(points->faces.empty() && points->normals.empty());

    const float directions[] = {0, 0, 1, 0, 1, 0};
    MeshPtr handles(pointSetWithDirections(kVertices, directions, 2));
    ASSERT_TRUE(handles);
    ASSERT_EQ(handles->normals.size(), 2u);
    EXPECT_EQ(handles->vertices[1], point(1, 0, 0));
    EXPECT_EQ(handles->normals[0], point(0, 0, 1));
    EXPECT_EQ(handles->normals[1], point(0, 1, 0));
}

TEST(MeshFactory, QuarterTurnMovesGeometryButNotTheFrame) {
    MeshPtr m(meshFromTables(kVertices, 5, kFaces, 4, false));
    // The turn works in place, so the normals are copied first to compare against.
    const std::vector<point> normals = m->normals;
    // An origin away from zero makes an unwanted turn visible: (1,2,3) would become (-2,1,3).
    m->frame_origin = point(1, 2, 3);
    quarterTurnAboutZ(m.get());
    for (int i = 0; i < kVertexCount; ++i) {
        const point p = tableVertex(i);
        EXPECT_EQ(m->vertices[i], point(-p[1], p[0], p[2])) << "vertex " << i;
        EXPECT_NEAR(m->normals[i][0], -normals[i][1], 1e-6f);
        EXPECT_NEAR(m->normals[i][1], normals[i][0], 1e-6f);
        EXPECT_NEAR(m->normals[i][2], normals[i][2], 1e-6f);
    }
    EXPECT_EQ(m->frame_origin, point(1, 2, 3));
    EXPECT_EQ(m->frame_axis_x, point(1, 0, 0));
    // A null mesh must be accepted quietly; reaching the end of the test is the check.
    quarterTurnAboutZ(nullptr);
}

}  // namespace
