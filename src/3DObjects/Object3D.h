// The drawable mesh element of the 3-D scene: an arch model, a face scan, a tooth, a bracket, a preview.
//
// An Object3D owns one meshkernel::Mesh and everything derived from it that picking and drawing need: a
// KD-tree over the vertices, a face octree for picking and a ray caster (each built on its first use and
// dropped by every mesh change), the GPU vertex
// and index buffers and an optional texture, and the element's appearance, collision state and a manual
// reference count. Fields are public: tools read the mesh and the name and write persistent, clipping and
// crossing.
//
//   construction          by the scene, with the view; the creator's reference is implicit (refCount 0)
//   retain() / release()  every further holder; release() at refCount 0 deletes the object. Destroying a
//                         referenced object logs an error. The mesh goes with the object and with
//                         updateMesh; setMesh leaves the old one to its caller. Watchers are told first
//                         thing on destruction, and collision partners forget it.
//   queries               pickFace, intersectRay, nearest, closest, distance, getAverageNormal,
//                         testCollisions: for the mesh as stored
//   applyTransform(x, frameOnly, bufferOnly = true), then commitGeometry
//                         an interactive move changes only the GPU records (the queries still see the old
//                         place) until the commit copies them into the mesh and renews the search
//                         structures; without GPU data the buffer operations do nothing
//   draw(), drawLines()   inside the caller's paint, with the caller's program bound
//
// Every operation on GPU data runs with the view's context current and restores the caller's; without a
// context the object keeps its CPU state and draws nothing. The vertex record layouts and the split
// records are described in Object3D_buffers.cpp. GUI thread only; the rebuilds run OpenMP loops inside
// single calls.
#pragma once

#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLVertexArrayObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "3DObjects/Object3DWatcher.h"
#include "3DObjects/refcounted.h"
#include "MeshKernel/FaceOctree.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"

namespace meshkernel {
class rtCore;
}  // namespace meshkernel

class Preferences;
class QColor;
class QOpenGLContext;
class QOpenGLContextGroup;
class QOpenGLShaderProgram;
class QOpenGLTexture;
class QOpenGLWidget;

// One output vertex of a split: the normal it is drawn with and the mesh vertex it takes the rest from.
struct SplitRecord {
    meshkernel::point normal;
    int source = 0;
};

// The layout of one vertex format; formats outside 0..3 read as format 0.
struct VertexFormatInfo {
    int recordBytes;
    const char* extraAttribute;  // at byte 24; null for format 0
    int extraComponents;
};
const VertexFormatInfo& vertexFormatInfo(int format);
int chooseVertexFormat(bool useColors, bool useTexture);

// Records of the indexed mode: record i from mesh vertex i, V records. One parallel loop.
void fillIndexedVertexData(int format, void* out, const meshkernel::Mesh* mesh, bool hasColors,
                           bool useColors, bool hasTexture, bool useTexture);
// Records of the split-vertex mode: record i from records[i]. One parallel loop.
void fillVertexData2(int format, void* out, const meshkernel::Mesh* mesh,
                     const std::vector<SplitRecord>& records, bool hasColors, bool useColors, bool hasTexture,
                     bool useTexture);

// A copy of the mesh (vertices, normals, colours, confidences, faces) in which every vertex on an edge
// whose dihedral angle exceeds `angle` (radians; border edges never count) gets one vertex per incident
// face carrying that face's unit normal; the first face that reaches it keeps the original. Copies are
// appended behind the V original vertices; `copies`, when given, receives for each original vertex the
// indices of its copies. The caller deletes the copy; a null mesh gives null.
meshkernel::Mesh* splitMeshAtCreases(const meshkernel::Mesh* mesh, float angle,
                                     std::vector<std::vector<int>>* copies = nullptr);
// marks = one int per vertex: 1 for the vertices on a sharp edge, else 0. Returns how many records the
// split-vertex mode adds for them (corners of marked vertices after their first use). Computes and then
// empties the mesh's across-edge and vertex-to-face maps.
int markCreaseVertices(meshkernel::Mesh* mesh, std::vector<int>& marks, float angle);

// The split-vertex layout of `mesh` under `marks` (0: shared vertex, 1: kept on first use and copied on
// every later corner; the marks end as 2). records starts with (normal of v, v) for every vertex;
// faces receives each face's record triple. `extra` only sizes the reservation.
void splitVertexLayout(const meshkernel::Mesh& mesh, std::vector<int>& marks, int extra,
                       std::vector<SplitRecord>& records, std::vector<std::vector<int>>& copies,
                       std::vector<meshkernel::Mesh::Face>& faces);

// Contents of the triangle or point index buffers. Faces with a corner outside 0 .. recordCount - 1 are
// left out, and only the selection bits of existing faces count.
struct IndexLists {
    std::vector<std::uint32_t> main;       // faceIndexBuffer
    std::vector<std::uint32_t> selection;  // selectionIndexBuffer
};
// Selected triangles go to `selection`; `main` gets every triangle (the indexed mode draws selected
// triangles twice), only the unselected ones (the split-vertex mode) or nothing (a selection refresh).
enum class TriangleMain { All, Unselected, None };
void triangleIndexLists(const std::vector<meshkernel::Mesh::Face>& faces,
                        const meshkernel::BitList& faceSelection, std::size_t recordCount, TriangleMain main,
                        IndexLists& out);
// Points: the vertices of selected faces go to `selection`, all other records to `main`, in order.
void pointIndexLists(const std::vector<meshkernel::Mesh::Face>& faces,
                     const meshkernel::BitList& faceSelection, std::size_t recordCount, IndexLists& out);

// The two line sets as index pairs in edge-list order. An edge is marked when edgeAngle is 0 and it is a
// border edge, or when edgeAngle is not 0 and its dihedral angle (-1 at a border) is at least edgeAngle
// in magnitude. With showBorders: plain = the unmarked edges if showAllEdges, else none; marked = the
// marked edges. Without: plain = every edge, marked = none. Builds and then empties the mesh's edge list.
struct LineSets {
    std::vector<std::uint32_t> plain;   // edgeIndexBuffer
    std::vector<std::uint32_t> marked;  // borderIndexBuffer
};
LineSets collectLineSets(meshkernel::Mesh* mesh, bool showBorders, bool showAllEdges, float edgeAngle);

class Object3D : protected QOpenGLFunctions, public RefCounted<Object3D> {
public:
    using RGB = std::array<float, 3>;
    using Plane = std::array<float, 4>;

    struct CollisionBox {
        meshkernel::point centre;
        meshkernel::point halfExtents;
    };

    static constexpr float kDefaultCreaseAngle = 0.4363323f;  // 25 degrees
    static constexpr float kPlasterCreaseAngle = 0.872665f;   // 50 degrees

    // Takes the mesh (a null mesh becomes an empty one); negative colour components select the
    // preference default mesh colour for all three.
    Object3D(meshkernel::Mesh* mesh, const QString& name, const QString& text, float red, float green,
             float blue, bool indexedGeometry, QOpenGLWidget* view = nullptr);
    virtual ~Object3D();
    Object3D(const Object3D&) = delete;
    Object3D& operator=(const Object3D&) = delete;

    // --- watchers: told once when this object is destroyed, never owned; each watcher once ---
    void addWatcher(Object3DWatcher* watcher);
    void removeWatcher(Object3DWatcher* watcher);

    // --- mesh management ---
    // Renews the KD-tree, the normals and bounding sphere (recomputed only with force), the octree and
    // the has-flags, then rebuilds the buffers (without force only the selection). A new mesh replaces
    // and deletes the current one and implies force; resetFrame centres the mesh frame on the bounding
    // sphere and puts the reference point there.
    void updateMesh(bool force, meshkernel::Mesh* newMesh, bool resetFrame);
    // Points the object at m without deleting the previous mesh (the caller keeps it) and rebuilds
    // everything. A null m is refused with a log line.
    void setMesh(meshkernel::Mesh* m);
    // The search structures over the mesh: built on first use, from any thread (most elements are never
    // searched, and none needs them to be drawn), kept until the mesh changes through this object.
    meshkernel::KDtree* getKDtree();
    // The face octree, with the pick boxes of its cells.
    const meshkernel::FaceOctree* getSpatialIndex();
    // The nearest-hit ray caster over the mesh, one query at a time; share() it for another thread.
    meshkernel::rtCore* getRayCaster();
    void updateTextureFlag();
    void clearMeshAdjacency();

    // --- appearance; no redraw of their own ---
    void setVisible(bool on) { visible = on; }
    bool isVisible() const { return visible; }
    void setAlpha(float a);  // values outside 0..1 (NaN included) are ignored
    float getAlpha() const { return alpha; }
    bool isOpaque() const { return alpha == 1.0f; }
    void setColor(const QColor& c);
    QColor getColor() const;  // red while inCollision
    bool isXRay() const { return xray; }
    bool hasLines() const { return showLines; }
    // The plaster preset: plaster colour, 50-degree creases, specular light, optional opacity.
    void setPlasterLook(float alpha);

    // --- buffers ---
    // realloc: every buffer anew; otherwise only the selection (and point) indices, the vertex records
    // and triangle indices stay. A fill without realloc whose records no longer fit the mesh (other
    // vertex or face count, other split mode) reallocates instead.
    void rebuildBuffers(bool realloc);
    void fillVertexData(meshkernel::Mesh* source, bool realloc, int format);
    void fillLineSets(meshkernel::Mesh* m, bool realloc);
    void setCreaseMode(bool on, float angle);
    void setFlatShading(bool on);
    void setShowBorders(bool on);
    void setUseVertexColors(bool use, bool force);
    void removeVertexColors();
    // With clear, empties the face and vertex selections (to zero length when stale); then rebuilds.
    void refreshSelection(bool clear, bool realloc);

    // --- picking and bounds ---
    // The nearest hit of the ray with the triangles, through the face octree; the direction need not be
    // unit (t counts in its lengths). Hits at a ray parameter not above the double epsilon and, while
    // clipping, hits on the cut-away side of an active clip plane are ignored; of hits at equal t the
    // lower face wins. Writes the hit point and the face; on a miss false, face -1 and hit untouched.
    bool pickFace(const meshkernel::point& origin, const meshkernel::point& direction, meshkernel::point& hit,
                  int& face) const;
    // pickFace without the face.
    bool intersectRay(const meshkernel::point& origin, const meshkernel::point& direction,
                      meshkernel::point& hit) const;
    // False when clipping is on and p lies on the cut-away side (plane . (p, 1) > 0) of an active plane.
    bool isPointUnclipped(const meshkernel::point& p) const;
    // The mesh's bounding sphere as stored.
    void getBoundingSphere(meshkernel::point& centre, float& radius) const;
    // A visible object grows the box by its bounding sphere moved by its transform.
    void expandBoundingBox(meshkernel::point& min, meshkernel::point& max) const;
    // A visible object grows the radius about centre (never shrinks it) to cover its moved sphere.
    void expandBoundingRadius(const meshkernel::point& centre, float& radius);
    // The least and greatest direction . (v - bounding-sphere centre) over the vertices, with the first
    // vertex reaching each; the direction is taken as given. No vertices: +-3.4028235e38, vertices
    // untouched.
    void getExtentAlongDirection(const meshkernel::point& direction, float& min, float& max,
                                 meshkernel::point& minVertex, meshkernel::point& maxVertex);

    // --- points and normals; a squared distance of 0 or less stands for the KD-tree's default range ---
    // The vertex nearest to p strictly within sqrt(maxDist2), or -1.
    int getNearestVertex(const meshkernel::point& p, float maxDist2) const;
    // onSurface: the closest point on the faces around the vertex nearest to p (the vertex itself when it
    // has none); otherwise that vertex. False, out untouched, when no vertex is in range.
    bool getClosestPoint(const meshkernel::point& p, meshkernel::point& out, float maxDist2, bool onSurface);
    // The mean (not normalised) of the normals of the mesh vertices within squared distance maxDist2 of
    // p; with maxDist2 of 0 or less, or none within it, of the 4 vertices nearest to p. False, normal
    // unchanged, when no vertex is found.
    bool getAverageNormal(const meshkernel::point& p, meshkernel::point& normal, float maxDist2);
    // The unit normal of a face; false, normal untouched, for a face outside the mesh.
    bool getFaceNormal(int face, meshkernel::point& normal) const;
    // |p - q| for the closest surface point q of getClosestPoint; signed, negative unless p lies on the
    // outer side of the nearest vertex's normal. 3.4028235e38 when no vertex is in range.
    float getDistanceToSurface(const meshkernel::point& p, float maxDist2, bool signedDistance);

    // --- collisions ---
    // A null partner is ignored; otherwise it is appended (mutual: it also records this object's
    // collisionName) and the test runs.
    void addCollisionPartner(Object3D* other, bool mutual);
    // A box about centre with the mesh frame's axes at test time; its centre moves with applyTransform.
    void addCollisionBox(const meshkernel::point& centre, const meshkernel::point& halfExtents);
    // Drops the boxes and the partners; collisionList, and so inCollision, stay.
    void clearCollisionTests();
    // For each partner: does a partner vertex within 1.5 bounding-sphere radii of this object's centre
    // lie strictly inside a box? Records the answer in both lists (see setCollision); true when any did.
    bool testCollisions();
    // Adds the name once (colliding) or removes every copy; inCollision = the list is not empty.
    void setCollision(const QString& partnerName, bool colliding);
    void setCollisionList(const QStringList& list);
    QStringList getCollisionList() const { return collisionList; }
    void setCollisionName(const QString& reported) { collisionName = reported; }
    void setInCollision(bool on) { inCollision = on; }

    // --- geometry updates and transforms ---
    // Moves the collision box centres by x; then bufferOnly: updateGeomMeshByXform(x, frameOnly);
    // otherwise the mesh frame (and, unless frameOnly, the vertices and normals, with a full rebuild).
    void applyTransform(const meshkernel::xform& x, bool frameOnly, bool bufferOnly);
    // The mesh by x as asked, rebuilding everything when the vertices moved; the boxes stay.
    void transformMesh(const meshkernel::xform& x, bool moveFrame, bool moveVertices);
    // The buffer-only move: frame and cross-section planes, then (unless frameOnly) the bounding-sphere
    // centre, the collision test and every record.
    void updateGeomMeshByXform(const meshkernel::xform& x, bool frameOnly);
    // Records 0 .. V-1 into m's positions and normals (V = this mesh's vertex count); only for an m of V
    // vertices. Split records give positions only, and m's normals are recomputed.
    void updateMeshByGeom(meshkernel::Mesh* m);
    // m's positions (and, for records that are not split copies, normals) into the records; only for an m
    // of this mesh's vertex count.
    void updateGeomMeshByMesh(meshkernel::Mesh* m);
    void syncGeometryFromMesh() { updateGeomMeshByMesh(mesh); }
    // Records of the listed vertices from positions[v] and normals[v] (arrays indexed by vertex, not by
    // list position); indices outside the vertices, the records or either array are skipped.
    void updatePartialGeomMeshBySelection(const std::vector<int>& indices,
                                          const std::vector<meshkernel::point>& positions,
                                          const std::vector<meshkernel::point>& normals);
    // The records into the mesh, then the KD-tree, bounding sphere, octree and a selection refill;
    // resetFrame centres the frame and the reference point on the bounding sphere.
    void commitGeometry(bool resetFrame);

    // --- drawing, inside the caller's paint with `program` bound ---
    // pass 0: both sides; 1: back faces of a translucent object; 2: its front faces, no selection overlay.
    void draw(QOpenGLShaderProgram* program, int pass);
    void drawLines(QOpenGLShaderProgram* program);
    void resetClipPlanes();
    // Indices outside 0..5 (clip) or 0..2 (cross section, axis) are ignored.
    void setClipPlane(int index, const meshkernel::point& normal, const meshkernel::point& point);
    void setClipPlaneActive(int index, bool on);
    void setCrossSection(int index, int axis, const QColor& colour, float alpha);
    void setCrossSectionActive(int index, bool on);

    // --- fields, in declaration order ---
    bool indexedGeometry;
    QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer faceIndexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer selectionIndexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer edgeIndexBuffer{QOpenGLBuffer::IndexBuffer};
    QOpenGLBuffer borderIndexBuffer{QOpenGLBuffer::IndexBuffer};
    int vertexCount = 0;
    int faceIndexCount = 0;
    int selectionIndexCount = 0;
    int edgeIndexCount = 0;
    int borderIndexCount = 0;
    int vertexFormat = 0;
    std::unique_ptr<QOpenGLTexture> texture;
    std::vector<SplitRecord> splitRecords;
    std::vector<std::vector<int>> vertexCopies;
    meshkernel::Mesh* mesh = nullptr;
    meshkernel::xform transform;
    // Built on first use under searchMutex (see getKDtree); read only after the matching ready flag.
    std::unique_ptr<meshkernel::FaceOctree> spatialIndex;
    // The octree's cells in pre-order with the box of the faces filed in each cell and below it, and the
    // index just past the cell's subtree. A face can reach beyond the cells it is filed in, so pickFace
    // walks the cells by these boxes rather than by their cubes. The faces filed in a cell form a small
    // bounding-box tree of their own (pickNodes from `root`, -1 for none), so that a cell of thousands of
    // faces costs a few box tests, not thousands of triangle tests. Rebuilt with the octree.
    struct PickCell {
        const meshkernel::FaceOctree* cell;
        meshkernel::point lo;
        meshkernel::point hi;
        int next;
        int root;
    };
    // count > 0: a leaf over pickFaces[first .. first + count); otherwise the left child follows the node
    // and `first` is the right child.
    struct PickNode {
        meshkernel::point lo;
        meshkernel::point hi;
        int first;
        int count;
    };
    std::vector<PickCell> pickCells;
    std::vector<PickNode> pickNodes;
    std::vector<int> pickFaces;
    std::unique_ptr<meshkernel::KDtree> kdTree;
    std::unique_ptr<meshkernel::rtCore> rayCaster;
    mutable std::mutex searchMutex;
    mutable std::atomic<bool> kdReady{false}, indexReady{false}, raysReady{false};
    QString text;
    using RefCounted<Object3D>::refCount;
    bool visible = true;
    bool persistent = true;
    // Kept by project files only: the expander positioning sets positioned on the part it places;
    // everPositioned stays set once positioned has been stored.
    bool everPositioned = false;
    bool positioned = false;
    bool flatShading = true;
    bool creaseMode = false;
    bool showLines = false;
    bool showAllEdges = false;
    bool showBorders = false;
    float edgeAngle = 0.0f;
    bool selected = false;
    RGB color{};
    bool useSideColors = false;
    RGB sideFrontColor{};
    RGB sideBackColor{};
    float alpha = 1.0f;
    bool xray = false;
    RGB xrayParams{1.0f, 0.5f, 0.01f};
    bool shinMode = false;
    float shininess = 0.0f;
    RGB ambientColor{};
    RGB specularColor{};
    float creaseAngle = kDefaultCreaseAngle;
    bool pbr = false;
    float fresnel = 0.04f;
    float roughness = 0.5f;
    float lightGain = 0.2f;
    float metallic = 0.0f;
    bool backSameAsFront = false;
    bool drawFaces = false;
    bool hasFaces = false;
    bool useColors = false;
    bool hasColors = false;
    bool useTexture = false;
    bool hasTexture = false;
    bool clipping = false;
    Plane clipPlanes[6] = {};
    Plane pickClipPlanes[6] = {};
    int clipActives[6] = {};
    bool crossing = false;
    Plane crossPlanes[3] = {};
    Plane crossColors[3] = {};
    meshkernel::point crossOrigins[3];
    int crossAxes[3] = {};
    int crossActives[3] = {};
    std::vector<Object3D*> collisionPartners;
    std::vector<bool> mutualCollision;
    QStringList collisionList;
    QString collisionName;
    std::vector<CollisionBox> collisionBoxes;
    bool inCollision = false;
    QString name;

    // Record triples of the mesh faces when the records are a split (see above); empty otherwise.
    std::vector<meshkernel::Mesh::Face> splitFaces;
    // Created in a core-profile context only.
    QOpenGLVertexArrayObject vertexArray;
    // The view whose context is made current for GPU work, the context the buffers were made in (it owns
    // the vertex array object) and its share group (where the buffers and the texture live).
    QPointer<QOpenGLWidget> view;
    QPointer<QOpenGLContext> glContext;
    QPointer<QOpenGLContextGroup> glGroup;

private:
    void rebuildPickCells();
    // Drops the search structures (they point into the mesh); the next use builds them anew.
    void dropSearchStructures();
    // The octree and pick cells; the caller holds searchMutex.
    void buildSpatialIndex();
    // Cross-section plane i through the frame origin along the frame axis crossAxes[i] names (none for
    // an axis outside 0..2).
    void placeCrossPlane(int index);
    // Objects whose partner lists hold this one, once per entry.
    std::vector<Object3D*> collisionHolders;
    std::vector<Object3DWatcher*> watchers;
    void forgetPartner(Object3D* partner);
    // Leaves every partner list this object is in and drops its own partners' back links.
    void detachCollisions();

    // A preference colour, or its factory value when there is no settings store.
    static RGB preferenceColor(RGB (Preferences::*getter)() const, RGB factory);

    // Creates the buffers once, in the view's context (without a view, in the current one) when it is
    // current; false when there is no such context yet.
    bool createGpuBuffers();

    // GPU work needs the buffers and a current context of their share group: the buffers outlive a view
    // whose share group lives on, so their existence alone does not say that they may be touched.
    bool canUpload() const;
    bool recordsFitMesh() const;
    bool splitExpected() const;
    void renewTexture(int format);
    void fillIndexBuffers(const std::vector<meshkernel::Mesh::Face>& faces,
                          const meshkernel::BitList& faceSelection, std::size_t recordCount, bool realloc);
    bool uploadIndices(QOpenGLBuffer& buffer, int& count, const std::vector<std::uint32_t>& indices,
                       QOpenGLBuffer::UsagePattern usage);
    bool uploadRecords(int format, std::size_t records, const std::vector<SplitRecord>* split,
                       meshkernel::Mesh* source);
    void bindAttributes(QOpenGLShaderProgram* program, bool lines, bool& texCoords, bool& textureBound);
    void releaseAttributes(QOpenGLShaderProgram* program, bool lines);
};
