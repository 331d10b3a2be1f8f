// Object3D: whole transforms of the mesh with a rebuild, the buffer-only moves of a drag, the copies
// between the mesh and the vertex records, and the commit that ends a drag.
//
// The drag path maps the vertex buffer once per step and walks its records in one parallel loop; it
// allocates nothing per vertex and rebuilds no search structure or index buffer. Records 0 .. V-1 are the
// mesh vertices in every mode; the split modes append copies behind them (vertexCopies).
#include <QOpenGLWidget>
#include <algorithm>

#include "3DObjects/Object3D.h"
#include "3DObjects/ViewContextScope.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/index_checks.h"
#include "MeshKernel/shape_caches.h"

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;

namespace {

// Below this many records the loops run on one thread: waking a team costs more than the work.
constexpr long kParallelRecords = 8192;

// The mapped records of one update: record i starts at data + i * stride.
struct Records {
    float* data = nullptr;
    long stride = 0;
    std::size_t count = 0;

    explicit operator bool() const { return data != nullptr; }
    float* operator[](long i) const { return data + i * stride; }
};

// The bound vertex buffer of one update, mapped when asked; unmapped and released at the end of the scope.
class RecordAccess {
public:
    RecordAccess(QOpenGLBuffer& buffer, bool usable) : buffer_(buffer), bound_(usable && buffer.bind()) {}
    ~RecordAccess() {
        if (memory_) buffer_.unmap();
        if (bound_) buffer_.release();
    }
    RecordAccess(const RecordAccess&) = delete;
    RecordAccess& operator=(const RecordAccess&) = delete;

    bool bound() const { return bound_; }
    // The records, empty when there are none or the buffer will not map.
    Records map(QOpenGLBuffer::Access access, int records, int format) {
        if (!bound_ || records <= 0) return {};
        if (!memory_) memory_ = buffer_.map(access);
        if (!memory_) return {};
        return {static_cast<float*>(memory_), vertexFormatInfo(format).recordBytes / long(sizeof(float)),
                std::size_t(records)};
    }

private:
    QOpenGLBuffer& buffer_;
    bool bound_;
    void* memory_ = nullptr;
};

// Whether m and the object's own mesh can trade whole records: records 0 .. V-1 are the own mesh's
// vertices, so m must have exactly V of them, and the buffer at least V records.
bool tradesWholeRecords(const Mesh* m, const Mesh& own, int recordCount) {
    const std::size_t nv = own.vertices.size();
    return m && nv > 0 && m->vertices.size() == nv && std::size_t(std::max(recordCount, 0)) >= nv;
}

// Record v and every copy of v take position p. Record v also takes the normal n when one is given, unless v
// has copies: the records of a split keep the flat normals they are drawn with.
void writeVertex(const Records& records, const std::vector<std::vector<int>>& copies, int v, const point& p,
                 const point* n) {
    std::copy(p.data(), p.data() + 3, records[v]);
    const bool copied = meshkernel::inRange(v, copies.size()) && !copies[v].empty();
    if (copied)
        for (int c : copies[v])
            if (meshkernel::inRange(c, records.count)) std::copy(p.data(), p.data() + 3, records[c]);
    if (n && !copied) std::copy(n->data(), n->data() + 3, records[v] + 3);
}

// x in single precision, and the 3 x 3 part of its normal transform, for the per-record work.
struct RecordTransform {
    float m[16];
    float n[9];

    explicit RecordTransform(const xform& x) {
        const xform normal = meshkernel::normal_xform(x);
        for (int i = 0; i < 16; ++i)
            m[i] = float(x[i]);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                n[3 * c + r] = float(normal(r, c));
    }

    void apply(float* record) const {
        const float px = record[0], py = record[1], pz = record[2];
        const float w = m[3] * px + m[7] * py + m[11] * pz + m[15];
        record[0] = (m[0] * px + m[4] * py + m[8] * pz + m[12]) / w;
        record[1] = (m[1] * px + m[5] * py + m[9] * pz + m[13]) / w;
        record[2] = (m[2] * px + m[6] * py + m[10] * pz + m[14]) / w;
        // Not renormalised: the shaders normalise.
        const float nx = record[3], ny = record[4], nz = record[5];
        record[3] = n[0] * nx + n[3] * ny + n[6] * nz;
        record[4] = n[1] * nx + n[4] * ny + n[7] * nz;
        record[5] = n[2] * nx + n[5] * ny + n[8] * nz;
    }
};

}  // namespace

void Object3D::applyTransform(const xform& x, bool frameOnly, bool bufferOnly) {
    for (CollisionBox& box : collisionBoxes)
        box.centre = x * box.centre;
    if (bufferOnly) {
        updateGeomMeshByXform(x, frameOnly);
        return;
    }
    transformMesh(x, true, !frameOnly);
}

void Object3D::transformMesh(const xform& x, bool moveFrame, bool moveVertices) {
    meshkernel::apply_xform(mesh, x, moveFrame, moveVertices);
    // The cross-section planes are placed on the frame: they go where it goes, as in a drag.
    if (moveFrame)
        for (int i = 0; i < 3; ++i)
            placeCrossPlane(i);
    if (!moveVertices) return;
    mesh->need_bounding_sphere(true);
    // The search structures read the moved vertices on their next use.
    dropSearchStructures();
    rebuildBuffers(true);
}

void Object3D::updateGeomMeshByXform(const xform& x, bool frameOnly) {
    const ViewContextScope scope(view);
    RecordAccess access(vertexBuffer, canUpload());
    if (!access.bound()) return;
    meshkernel::apply_xform(mesh, x, true, false);
    for (int i = 0; i < 3; ++i)
        placeCrossPlane(i);
    if (frameOnly) return;

    if (mesh->bounding_sphere.valid) mesh->bounding_sphere.center = x * mesh->bounding_sphere.center;
    inCollision = testCollisions();

    const Records records = access.map(QOpenGLBuffer::ReadWrite, vertexCount, vertexFormat);
    if (!records) return;
    const RecordTransform transform(x);
    const long count = long(records.count);
#pragma omp parallel for schedule(static) if (count >= kParallelRecords)
    for (long i = 0; i < count; ++i)
        transform.apply(records[i]);
}

void Object3D::updateMeshByGeom(Mesh* m) {
    if (!tradesWholeRecords(m, *mesh, vertexCount)) return;
    const ViewContextScope scope(view);
    RecordAccess access(vertexBuffer, canUpload());
    const Records records = access.map(QOpenGLBuffer::ReadOnly, vertexCount, vertexFormat);
    if (!records) return;
    const long nv = long(m->vertices.size());
    // Split records carry the flat normals of the crease look or the triplication, not vertex normals.
    const bool normalsToo = vertexCopies.empty();
    if (normalsToo) m->normals.resize(std::size_t(nv));
#pragma omp parallel for schedule(static) if (nv >= kParallelRecords)
    for (long i = 0; i < nv; ++i) {
        const float* r = records[i];
        m->vertices[i] = point(r[0], r[1], r[2]);
        // The drag leaves them as long as the transform made them; the mesh keeps unit normals.
        if (normalsToo) m->normals[i] = meshkernel::normalized(point(r[3], r[4], r[5]));
    }
    meshkernel::dropShapeCaches(*m);
    if (!normalsToo) m->need_normals(true);
    if (m->bounding_box.valid) m->need_bounding_box(true);
}

void Object3D::updateGeomMeshByMesh(Mesh* m) {
    if (!tradesWholeRecords(m, *mesh, vertexCount)) return;
    const ViewContextScope scope(view);
    RecordAccess access(vertexBuffer, canUpload());
    const Records records = access.map(QOpenGLBuffer::ReadWrite, vertexCount, vertexFormat);
    if (!records) return;
    const long nv = long(m->vertices.size());
    // The split-vertex mode keeps the normals it drew with.
    const bool normalsToo = indexedGeometry && long(m->normals.size()) == nv;
#pragma omp parallel for schedule(static) if (nv >= kParallelRecords)
    for (long i = 0; i < nv; ++i)
        writeVertex(records, vertexCopies, int(i), m->vertices[i], normalsToo ? &m->normals[i] : nullptr);
}

void Object3D::updatePartialGeomMeshBySelection(const std::vector<int>& indices,
                                                const std::vector<point>& positions,
                                                const std::vector<point>& normals) {
    if (indices.empty()) return;
    const ViewContextScope scope(view);
    RecordAccess access(vertexBuffer, canUpload());
    const Records records = access.map(QOpenGLBuffer::ReadWrite, vertexCount, vertexFormat);
    if (!records) return;
    const std::size_t usable =
        std::min({mesh->vertices.size(), records.count, positions.size(), normals.size()});
    const long n = long(indices.size());
#pragma omp parallel for schedule(static) if (n >= kParallelRecords)
    for (long k = 0; k < n; ++k) {
        const int v = indices[k];
        if (meshkernel::inRange(v, usable)) writeVertex(records, vertexCopies, v, positions[v], &normals[v]);
    }
}

void Object3D::commitGeometry(bool resetFrame) {
    updateMeshByGeom(mesh);
    // A full refresh without force; the search structures are built on their next use, on the forced
    // sphere of the committed vertices.
    mesh->need_normals(false);
    mesh->need_bounding_sphere(true);
    dropSearchStructures();
    hasFaces = !mesh->faces.empty();
    hasColors = !mesh->colors.empty();
    updateTextureFlag();
    rebuildBuffers(false);
    if (resetFrame) {
        mesh->centerFrameOnBoundingSphere();
        mesh->setReferencePoint(mesh->getFrameOrigin());
    }
}
