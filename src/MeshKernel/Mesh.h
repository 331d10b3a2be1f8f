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

#include "BitList.h"
#include "Color.h"
#include "Vec.h"
#include "XForm.h"

namespace meshkernel {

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
    std::vector<int> tristrips;  // count-prefixed strips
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
    point faceCentroid(int f) const;
    float dihedralAngle(int f, int e) const;
    float signedDihedralAngle(int f, int e);
    void flip();
    void centerFrameOnBoundingSphere();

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
    enum StatOp : unsigned { STAT_MIN, STAT_MAX, STAT_MEAN, STAT_MEANABS, STAT_RMS, STAT_MEDIAN, STAT_STDEV,
                             STAT_TOTAL };
    enum StatVal : unsigned { STAT_VALENCE, STAT_FACEAREA, STAT_ANGLE, STAT_DIHEDRAL, STAT_EDGELEN, STAT_X,
                              STAT_Y, STAT_Z };
};

// Turns the tangent pair (u, v) to be perpendicular to the normal n.
void rotate_frame_to_normal(const point& u, const point& v, const point& n, point& uOut, point& vOut);
// Principal directions and curvatures of the tensor (ku, kuv, kv) given in the pair (u, v).
void diagonalize_curvature(const point& u, const point& v, float ku, float kuv, float kv, const point& n,
                           point& dir1, point& dir2, float& k1, float& k2);

}  // namespace meshkernel
