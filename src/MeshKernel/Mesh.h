// The triangle mesh passed around the whole system.
//
// Parallel arrays (positions, faces, per-vertex attributes) plus derived data cached in the same object.
// Each derived field is filled by its need_ operation under that operation's own test (empty, a count
// that differs from the vertex count, or a cleared valid flag); there is no dirty flag, so code that
// changes faces or moves vertices drops or recomputes what it invalidates.
//
// A mesh is not safe for concurrent use: the need_ operations write their caches. OpenMP loops inside
// an operation are joined before it returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/Color.h"
#include "MeshKernel/Vec.h"
#include "MeshKernel/XForm.h"

namespace meshkernel {

class MeshInput;
struct FaceRecord;
class UniformRandom;

struct BoundingBox {
    point min;
    point max;
    bool valid = false;

    // Grows the box by p. The min/max updates are serialised, so several threads may add to one box
    // that is already valid; the first point must be added by one thread.
    void add(const point& p);
    point center() const { return (min + max) * 0.5f; }
    point size() const { return max - min; }
};

struct BoundingSphere {
    point center;
    float r = 0.0f;
    bool valid = false;
};

class Mesh {
public:
    using Face = Vec<3, int>;
    using TexCoord = Vec<2, float>;
    using CurvDeriv = Vec<4, float>;

    struct EdgeInfo {
        int v0 = 0;
        int v1 = 0;
        double value = 0.0;
    };

    // --- data, in declared order ---
    std::vector<point> vertices;
    std::vector<Face> faces;
    std::string texture_path;
    std::vector<TexCoord> texture_coords;
    std::vector<int> tristrips;   // count-prefixed strips
    std::vector<int> range_grid;  // row-major cells, vertex index or -1
    int range_grid_cols = -1;
    int range_grid_rows = -1;
    std::vector<Color> colors;
    std::vector<float> confidences;
    std::vector<std::uint32_t> flags;
    std::uint32_t current_flag = 0;
    std::vector<point> normals;
    std::vector<point> principal_dir1;
    std::vector<point> principal_dir2;
    std::vector<float> principal_curv1;
    std::vector<float> principal_curv2;
    std::vector<CurvDeriv> curv_derivs;
    std::vector<point> corner_areas;
    std::vector<float> point_areas;
    std::vector<float> vertex_values;
    BoundingBox bounding_box;
    BoundingSphere bounding_sphere;
    point frame_axis_x{1, 0, 0};
    point frame_axis_y{0, 1, 0};
    point frame_axis_z{0, 0, 1};
    point frame_origin;
    point reference_point;
    std::vector<std::vector<int>> vertex_neighbors;
    std::vector<std::vector<int>> vertex_faces;
    std::vector<Face> across_edge;
    std::vector<EdgeInfo> edges;
    BitList vertex_selection;
    BitList face_selection;

    // --- construction and copying ---
    Mesh() = default;
    Mesh(const Mesh&) = default;
    Mesh& operator=(const Mesh&) = default;
    Mesh(Mesh&&) = default;
    Mesh& operator=(Mesh&&) = default;
    ~Mesh() = default;

    // (source, false, false) is the deep copy of positions, normals, colours, confidences, faces and frame.
    // With selectedOnly the source's vertex selection decides; flags then holds each kept vertex's
    // source index. A null source gives an empty mesh whose five frame vectors are all zero.
    Mesh(const Mesh* source, bool pointsOnly, bool selectedOnly);
    // The listed source vertices (addresses inside source->vertices) and the source faces among them.
    Mesh(const Mesh* source, const std::vector<const point*>& listed);

    // --- clearing ---
    void clear();
    void clear_connectivity();
    void clear_extras();

    // --- frame ---
    point getFrameOrigin() const { return frame_origin; }
    point getReferencePoint() const { return reference_point; }
    point getFrameAxisX() const { return frame_axis_x; }
    point getFrameAxisY() const { return frame_axis_y; }
    point getFrameAxisZ() const { return frame_axis_z; }
    void setFrame(const point& origin, const point& reference, const point& ax, const point& ay,
                  const point& az);
    void setReferencePoint(const point& p) { reference_point = p; }

    // --- selections ---
    void fitFaceSelection();
    void fitVertexSelection();
    void fitSelections();
    void deselectAllFaces();
    void deselectAllVertices();
    void deselectAll();
    void clearFaceSelection() { face_selection.clear(); }
    void clearVertexSelection() { vertex_selection.clear(); }
    void clearSelections();
    void selectFacesBySelectedVertices(bool anyVertex);
    void selectVerticesByFlags(std::uint32_t threshold, bool add);

    // --- connectivity ---
    void need_vertex_neighbors(bool force = false);
    void need_vertex_faces(bool force = false);
    void need_across_edge(bool force = false);
    bool is_closed();
    bool is_boundary_vertex(int v);
    void buildEdgeList(bool withAngles);
    void clear_edges() { edges.clear(); }
    // Removes every border vertex and the faces using it, in one pass (filter.cpp).
    void erase_boundary_vertices();

    // --- normals, curvatures, areas ---
    void need_normals(bool force = false);
    void need_curvatures();
    void need_pointareas();
    point faceNormal(int f) const;

    // --- bounds and measures ---
    void need_bounding_box(bool force = false);
    void transformed_bounding_box(const xform& m, point& min, point& max) const;
    void need_bounding_sphere(bool force = false);
    point barycenter() const;
    float statistic(unsigned op, unsigned value);
    float medianEdgeLength() const;
    // The same, sampled with the caller's generator (random.h): a result that no draw made elsewhere
    // changes.
    float medianEdgeLength(UniformRandom& draws) const;
    point faceCentroid(int f) const;
    float dihedralAngle(int f, int e) const;
    float signedDihedralAngle(int f, int e);
    void flip();
    void centerFrameOnBoundingSphere();

    // --- triangle strips and range grids ---
    // Strips from the faces (count-prefixed); nothing when strips exist or there are no faces.
    void buildTriangleStrips();
    // Faces from the strips, only when there are strips and no faces; the strips stay.
    void unpackTriangleStrips();
    // mode 1: count-prefixed to -1-terminated; mode 0: back again. Lists already in the target form stay.
    void convertStrips(int mode);
    // Appends the faces of the range grid (unusable cells become -1) and drops the connectivity and area
    // caches when it adds any; removeLong then erases long slivers.
    void triangulateGrid(bool removeLong);
    // Erases the faces with an edge of four median edge lengths or more that are also slivers.
    void removeLongGridFaces();

    // --- reading mesh files ---
    // load, loadW, loadString: a new mesh (owned by the caller) read from the file, or null when it cannot
    // be read or holds no vertex; an error line tells why. read_file and read_file_w fill `mesh` instead
    // and return whether it got at least one vertex. Binary STL is chosen by the name (ending ".stl", or
    // beginning "stl:-"), every other format (PLY, OFF, OBJ text, ray, 3DS, VIVID, number lists) by the
    // first bytes; "-" and "stl:-" read standard input. Faces are 0-based and in range afterwards.
    static Mesh* load(const char* path);
    static Mesh* loadW(const wchar_t* path);
    static Mesh* loadString(const std::string& path);
    static bool read_file(const char* path, Mesh* mesh);
    static bool read_file_w(const wchar_t* path, Mesh* mesh);
    // Shifts the face indices to start at 0 when they span exactly nv - 1 but start elsewhere (1-based
    // files); leaves every other index set alone.
    void fix_index_base();
    // Appends the triangles of one polygon: fewer than 3 indices nothing, a quad split along its shorter
    // diagonal (b-d on a tie), 5 or more a fan from the first index. A quad whose indices are not all
    // vertices is split along b-d without reading positions.
    void add_polygon(const std::vector<int>& indices);

    // The format readers and the element readers they share (io/: stl_read.cpp, ply_read.cpp,
    // mesh_io_other.cpp, mesh_io_elements.cpp): each reads from `in` at its position into `mesh` and
    // returns success.
    // Counts are checked against the bytes left before anything is allocated for them.
    static bool read_stl_binary(MeshInput& in, Mesh* mesh);
    static bool read_ply_file(MeshInput& in, Mesh* mesh);
    static bool read_off_file(MeshInput& in, Mesh* mesh);
    static bool read_plain_numbers(MeshInput& in, Mesh* mesh);
    static bool read_obj_text(MeshInput& in, Mesh* mesh);
    static bool read_ray_file(MeshInput& in, Mesh* mesh);
    static bool read_3ds_file(MeshInput& in, Mesh* mesh);
    static bool read_vivid_file(MeshInput& in, Mesh* mesh);
    // Offsets are byte positions in a record of `recordSize` bytes, -1 for an absent attribute; the first
    // vertex read as finite numbers may flip `swap` when only the other byte order gives it sane ones.
    static bool read_vertices_binary(MeshInput& in, Mesh* mesh, int count, int recordSize, int posOffset,
                                     int normalOffset, int colorOffset, bool floatColor, int confidenceOffset,
                                     bool& swap);
    // Token positions inside a vertex of `tokens` tokens, -1 for an absent attribute.
    static bool read_vertices_ascii(MeshInput& in, Mesh* mesh, int count, int tokens, int posToken,
                                    int normalToken, int colorToken, int confidenceToken, bool floatColor);
    static bool read_faces_binary(MeshInput& in, Mesh* mesh, bool swap, int count, const FaceRecord& record);
    // With skipLine, the rest of each face's line is dropped (OFF's per-face colours).
    static bool read_faces_ascii(MeshInput& in, Mesh* mesh, int count, const FaceRecord& record,
                                 bool skipLine);

    // --- selection and region tools (selection.h) ---
    void selectBoundaryVertices(int rings);
    void growFlagsByRings(unsigned rings);
    void widenFlaggedVertices();
    bool flagSecondLargestRegion();
    bool selectRegionEnclosedByLoop(const std::vector<int>& loop, bool widen);
    void curvatureWeightedPath(int source, int target, std::vector<int>& path);
    void curvatureWeightedPathOnSide(const point& d, int source, int target, std::vector<int>& path,
                                     float sideTolerance);
    void traceLoopThroughVertices(const point& d, int a, int b, std::vector<point>& points,
                                  std::vector<int>& indices);
    void traceLoopThroughControlVertices(const point& d, const std::vector<int>& controls,
                                         std::vector<point>& points, std::vector<int>& indices);

    // --- manifold test (cleaner.h) ---
    bool isManifold();

    // Statistic ops and values.
    enum StatOp : unsigned {
        STAT_MIN,
        STAT_MAX,
        STAT_MEAN,
        STAT_MEANABS,
        STAT_RMS,
        STAT_MEDIAN,
        STAT_STDEV,
        STAT_TOTAL
    };
    enum StatVal : unsigned {
        STAT_VALENCE,
        STAT_FACEAREA,
        STAT_ANGLE,
        STAT_DIHEDRAL,
        STAT_EDGELEN,
        STAT_X,
        STAT_Y,
        STAT_Z
    };

    // --- writing mesh files (io/mesh_io_write.cpp) ---
    // The format comes from the name's suffix (binary little-endian PLY for unknown ones), overridden by
    // option prefixes such as "stl:", "ascii:" or "be:"; "norm:" adds normals, "cflt:" float colours,
    // "nogrid:" drops the range grid; "-" is standard output. False with an error line when the file
    // could not be created or not every byte of it was written (a partial file then stays).
    bool save(const char* filename);
    bool saveString(const std::string& filename) { return save(filename.c_str()); }
};

// Turns the tangent pair (u, v) to be perpendicular to the normal n.
void rotate_frame_to_normal(const point& u, const point& v, const point& n, point& uOut, point& vOut);
// Principal directions and curvatures of the tensor (ku, kuv, kv) given in the pair (u, v).
void diagonalize_curvature(const point& u, const point& v, float ku, float kuv, float kv, const point& n,
                           point& dir1, point& dir2, float& k1, float& k2);

}  // namespace meshkernel
