// Object3D: the vertex records, the index buffers, the crease split, the line sets and the option setters
// that only change an option and rebuild.
//
// Vertex records (vertexFormat), tightly packed 32-bit floats, position at byte 0 and normal at byte 12:
//   0  position, normal                    24 bytes   neither rule below
//   1  + colour r, g, b      "a_color"     36 bytes   useColors and not useTexture
//   2  + texture u, v        "a_texcoord"  32 bytes   useTexture and not useColors
//   3  + data d0, d1, d2     "a_data"      36 bytes   never chosen by rebuildBuffers; the data triple is
//                                                     (u, v, 0) when hasTexture and useTexture, else the
//                                                     colour when hasColors and useColors, else 0
//   A colour list or texture-coordinate list shorter than the vertices reads as white or (0, 0).
//
// Records and vertices: in the plain indexed mode record i is mesh vertex i. The crease look (creaseMode,
// indexedGeometry, no texture) and the split-vertex mode (indexedGeometry false) add records behind the
// first V, which are the mesh vertices in order: vertexCopies[v] lists the records made as copies of
// vertex v, and whoever rewrites record v's position in place must rewrite those records too, or the
// surface tears at the creases. splitFaces then holds each mesh face's three record indices; selection
// refreshes (fills without realloc) index through it, so they stay true to the records however the mesh
// was edited since. Positions written into record v also go to the records of vertexCopies[v]; those
// records keep their own normals, and a commit of split records takes positions only and recomputes the
// normals.
//
// The buffers live in the share group of the context they were made in, at construction or, for an
// object made before its view had a context, at the first rebuild that finds one. In a core profile the
// draws bind a vertex array object of the object's own and rebind the caller's afterwards.
#include <easylogging++.h>

#include <QDebug>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <climits>
#include <cmath>
#include <cstring>

#include "3DObjects/Object3D.h"
#include "3DObjects/VertexArrayScope.h"
#include "3DObjects/ViewContextScope.h"
#include "MeshKernel/index_checks.h"

using meshkernel::BitList;
using meshkernel::Mesh;
using meshkernel::point;

namespace {

const meshkernel::Color kWhite(1.0f, 1.0f, 1.0f);

struct DataFlags {
    bool hasColors, useColors, hasTexture, useTexture;
};

// Lists shorter than the vertices (a mesh replaced or edited by a tool) read as the defaults.
point colorOf(const Mesh& m, int v) {
    return std::size_t(v) < m.colors.size() ? point(m.colors[v]) : point(kWhite);
}
point normalOf(const Mesh& m, int v) {
    return std::size_t(v) < m.normals.size() ? m.normals[v] : point(1.0f, 0.0f, 0.0f);
}
Mesh::TexCoord texCoordOf(const Mesh& m, int v) {
    return std::size_t(v) < m.texture_coords.size() ? m.texture_coords[v] : Mesh::TexCoord(0.0f, 0.0f);
}

void writeRecord(float* r, int format, const Mesh& m, int v, const point& normal, const DataFlags& d) {
    std::memcpy(r, m.vertices[v].data(), 3 * sizeof(float));
    std::memcpy(r + 3, normal.data(), 3 * sizeof(float));
    switch (format) {
        case 1: {
            const point c = d.hasColors ? colorOf(m, v) : point(kWhite);
            std::memcpy(r + 6, c.data(), 3 * sizeof(float));
            break;
        }
        case 2: {
            const Mesh::TexCoord t = texCoordOf(m, v);
            r[6] = t[0];
            r[7] = t[1];
            break;
        }
        case 3: {
            point data;
            if (d.hasTexture && d.useTexture) {
                const Mesh::TexCoord t = texCoordOf(m, v);
                data = point(t[0], t[1], 0.0f);
            } else if (d.hasColors && d.useColors) {
                data = colorOf(m, v);
            }
            std::memcpy(r + 6, data.data(), 3 * sizeof(float));
            break;
        }
        default:
            break;
    }
}

bool cornersBelow(const Mesh::Face& f, std::size_t n) {
    return meshkernel::inRange(f[0], n) && meshkernel::inRange(f[1], n) && meshkernel::inRange(f[2], n);
}

void appendFace(std::vector<std::uint32_t>& list, const Mesh::Face& f) {
    list.push_back(std::uint32_t(f[0]));
    list.push_back(std::uint32_t(f[1]));
    list.push_back(std::uint32_t(f[2]));
}

// Marks with 2 both ends of every edge sharper than angle; border edges (no face across) never count.
void markSharpEdges(Mesh& m, std::vector<int>& marks, float angle) {
    m.need_across_edge(false);
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const Mesh::Face& face = m.faces[f];
        if (!meshkernel::faceInRange(m, face)) continue;
        for (int j = 0; j < 3; ++j) {
            const float d = m.dihedralAngle(int(f), j);
            if (d < 0.0f || !(d > angle)) continue;
            marks[face[(j + 1) % 3]] = 2;
            marks[face[(j + 2) % 3]] = 2;
        }
    }
    // Built for this pass only; the faces that use them are about to change (or the caller rebuilds).
    m.vertex_faces.clear();
    m.across_edge.clear();
}

}  // namespace

const VertexFormatInfo& vertexFormatInfo(int format) {
    static const VertexFormatInfo table[4] = {
        {24, nullptr, 0}, {36, "a_color", 3}, {32, "a_texcoord", 2}, {36, "a_data", 3}};
    return table[format >= 0 && format <= 3 ? format : 0];
}

int chooseVertexFormat(bool useColors, bool useTexture) {
    if (useColors && !useTexture) return 1;
    if (useTexture && !useColors) return 2;
    return 0;
}

void fillIndexedVertexData(int format, void* out, const Mesh* mesh, bool hasColors, bool useColors,
                           bool hasTexture, bool useTexture) {
    const DataFlags flags{hasColors, useColors, hasTexture, useTexture};
    const long stride = vertexFormatInfo(format).recordBytes / long(sizeof(float));
    float* records = static_cast<float*>(out);
    const long n = long(mesh->vertices.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
        writeRecord(records + i * stride, format, *mesh, int(i), normalOf(*mesh, int(i)), flags);
}

void fillVertexData2(int format, void* out, const Mesh* mesh, const std::vector<SplitRecord>& split,
                     bool hasColors, bool useColors, bool hasTexture, bool useTexture) {
    const DataFlags flags{hasColors, useColors, hasTexture, useTexture};
    const long stride = vertexFormatInfo(format).recordBytes / long(sizeof(float));
    float* records = static_cast<float*>(out);
    const long n = long(split.size());
#pragma omp parallel for schedule(static)
    for (long i = 0; i < n; ++i)
        writeRecord(records + i * stride, format, *mesh, split[i].source, split[i].normal, flags);
}

Mesh* splitMeshAtCreases(const Mesh* mesh, float angle, std::vector<std::vector<int>>* copies) {
    if (!mesh) return nullptr;
    Mesh* copy = new Mesh(mesh, false, false);
    const std::size_t nv = copy->vertices.size();
    copy->need_normals(false);
    std::vector<int> marks(nv, 0);
    markSharpEdges(*copy, marks, angle);

    const bool colours = !copy->colors.empty();
    if (colours && copy->colors.size() < nv) copy->colors.resize(nv, kWhite);
    if (copies) copies->assign(nv, {});
    for (std::size_t f = 0; f < copy->faces.size(); ++f) {
        Mesh::Face& face = copy->faces[f];
        // A corner outside the vertices would later name one of the copies: take the face out of use.
        if (!cornersBelow(face, nv)) {
            face = Mesh::Face(-1, -1, -1);
            continue;
        }
        const point n = copy->faceNormal(int(f));
        for (int k = 0; k < 3; ++k) {
            const int v = face[k];
            if (marks[v] == 2) {
                copy->normals[v] = n;
                marks[v] = 1;
            } else if (marks[v] == 1) {
                const int added = int(copy->vertices.size());
                const point position = copy->vertices[v];
                copy->vertices.push_back(position);
                copy->normals.push_back(n);
                if (colours) copy->colors.push_back(meshkernel::Color(copy->colors[v]));
                if (copies) (*copies)[v].push_back(added);
                face[k] = added;
            }
        }
    }
    return copy;
}

int markCreaseVertices(Mesh* mesh, std::vector<int>& marks, float angle) {
    marks.assign(mesh->vertices.size(), 0);
    markSharpEdges(*mesh, marks, angle);
    int extra = 0;
    for (const Mesh::Face& face : mesh->faces) {
        if (!meshkernel::faceInRange(*mesh, face)) continue;
        for (int k = 0; k < 3; ++k) {
            int& m = marks[face[k]];
            if (m == 2)
                m = 1;
            else if (m != 0)
                ++extra;
        }
    }
    return extra;
}

void splitVertexLayout(const Mesh& mesh, std::vector<int>& marks, int extra,
                       std::vector<SplitRecord>& records, std::vector<std::vector<int>>& copies,
                       std::vector<Mesh::Face>& faces) {
    const std::size_t nv = mesh.vertices.size();
    records.clear();
    // The estimate may be short (unused vertices) or negative (more vertices than corners).
    records.reserve(nv + std::size_t(std::max(extra, 0)));
    copies.assign(nv, {});
    for (std::size_t i = 0; i < nv; ++i)
        records.push_back({normalOf(mesh, int(i)), int(i)});
    faces.assign(mesh.faces.size(), Mesh::Face(-1, -1, -1));
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        Mesh::Face corners = mesh.faces[f];
        if (!cornersBelow(corners, nv)) continue;
        const point n = mesh.faceNormal(int(f));
        for (int k = 0; k < 3; ++k) {
            const int v = corners[k];
            if (marks[v] == 1) {
                marks[v] = 2;
                records[v].normal = n;
            } else if (marks[v] == 2) {
                const int added = int(records.size());
                records.push_back({n, v});
                copies[v].push_back(added);
                corners[k] = added;
            }
        }
        faces[f] = corners;
    }
}

namespace {

// The main list of a mesh without a selection whose corners all name records: the faces as they are,
// copied whole (a scan of a million faces rebuilt on opening a project). False, nothing filled, otherwise.
bool copyWholeFaceList(const std::vector<Mesh::Face>& faces, const BitList& faceSelection,
                       std::size_t recordCount, TriangleMain main, IndexLists& out) {
    static_assert(sizeof(Mesh::Face) == 3 * sizeof(std::uint32_t));
    if (main != TriangleMain::All || faceSelection.count() > 0) return false;
    const long n = long(faces.size());
    bool usable = true;
#pragma omp parallel for reduction(&& : usable) schedule(static)
    for (long f = 0; f < n; ++f)
        usable = usable && cornersBelow(faces[std::size_t(f)], recordCount);
    if (!usable) return false;
    out.main.resize(3 * faces.size());
    std::memcpy(out.main.data(), faces.data(), faces.size() * sizeof(Mesh::Face));
    return true;
}

}  // namespace

void triangleIndexLists(const std::vector<Mesh::Face>& faces, const BitList& faceSelection,
                        std::size_t recordCount, TriangleMain main, IndexLists& out) {
    out.main.clear();
    out.selection.clear();
    if (copyWholeFaceList(faces, faceSelection, recordCount, main, out)) return;
    if (main != TriangleMain::None) out.main.reserve(3 * faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Mesh::Face& face = faces[f];
        if (!cornersBelow(face, recordCount)) continue;
        const bool selected = faceSelection.test(f);
        if (selected) appendFace(out.selection, face);
        if (main == TriangleMain::All || (main == TriangleMain::Unselected && !selected))
            appendFace(out.main, face);
    }
}

void pointIndexLists(const std::vector<Mesh::Face>& faces, const BitList& faceSelection,
                     std::size_t recordCount, IndexLists& out) {
    out.main.clear();
    out.selection.clear();
    std::vector<char> marked(recordCount, 0);
    // Only the bits of existing faces count: a stale selection may be longer than the face list.
    const std::size_t nf = std::min(faces.size(), faceSelection.size());
    for (std::size_t f = 0; f < nf; ++f) {
        if (!faceSelection.test(f)) continue;
        for (int k = 0; k < 3; ++k)
            if (meshkernel::inRange(faces[f][k], recordCount)) marked[faces[f][k]] = 1;
    }
    for (std::size_t i = 0; i < recordCount; ++i)
        (marked[i] ? out.selection : out.main).push_back(std::uint32_t(i));
}

LineSets collectLineSets(Mesh* mesh, bool showBorders, bool showAllEdges, float edgeAngle) {
    LineSets sets;
    mesh->buildEdgeList(edgeAngle != 0.0f);
    for (const Mesh::EdgeInfo& e : mesh->edges) {
        const bool marked = edgeAngle == 0.0f ? e.value == -1.0 : std::fabs(e.value) >= double(edgeAngle);
        std::vector<std::uint32_t>* target = nullptr;
        if (!showBorders)
            target = &sets.plain;
        else if (marked)
            target = &sets.marked;
        else if (showAllEdges)
            target = &sets.plain;
        if (!target) continue;
        target->push_back(std::uint32_t(e.v0));
        target->push_back(std::uint32_t(e.v1));
    }
    mesh->clear_edges();
    return sets;
}

// ---------------------------------------------------------------------------------------------------------

bool Object3D::canUpload() const {
    return glGroup && QOpenGLContextGroup::currentContextGroup() == glGroup && vertexBuffer.isCreated();
}

bool Object3D::splitExpected() const {
    if (mesh->faces.empty()) return false;
    return indexedGeometry ? creaseMode && !hasTexture : drawFaces;
}

bool Object3D::recordsFitMesh() const {
    if (!canUpload()) return false;
    if (splitExpected()) return !splitFaces.empty() && splitFaces.size() == mesh->faces.size();
    return splitFaces.empty() && std::size_t(vertexCount) == mesh->vertices.size();
}

void Object3D::rebuildBuffers(bool realloc) {
    const ViewContextScope scope(view);
    createGpuBuffers();
    const int format = chooseVertexFormat(useColors, useTexture);
    // Selection indices made for other records than those in the buffer would tear the surface or
    // index records that do not exist.
    if (!realloc && !recordsFitMesh()) realloc = true;

    if (indexedGeometry && creaseMode && !hasTexture) {
        if (realloc) {
            std::vector<std::vector<int>> copies;
            std::unique_ptr<Mesh> split(splitMeshAtCreases(mesh, creaseAngle, &copies));
            split->vertex_selection = mesh->vertex_selection;
            split->face_selection = mesh->face_selection;
            fillVertexData(split.get(), true, format);
            vertexCopies = std::move(copies);
            splitFaces = split->faces;
        } else {
            fillIndexBuffers(splitFaces, mesh->face_selection, std::size_t(vertexCount), false);
        }
    } else {
        fillVertexData(mesh, realloc, format);
    }
    fillLineSets(mesh, realloc);
}

void Object3D::fillVertexData(Mesh* source, bool realloc, int format) {
    if (!source) return;
    const ViewContextScope scope(view);
    const std::size_t nv = source->vertices.size();
    const std::size_t nf = source->faces.size();

    if (!indexedGeometry && nf > 0 && drawFaces) {
        qDebug() << "USING TRIPLICATION!!!!";
        // Without realloc the records stay, so the split they were made from must stay too.
        if (realloc || splitFaces.size() != nf) {
            std::vector<int> marks;
            int extra = 0;
            if (creaseMode && !hasTexture) {
                extra = markCreaseVertices(source, marks, creaseAngle);
            } else if (flatShading) {
                marks.assign(nv, 1);
                extra = int(3 * nf) - int(nv);
            } else {
                marks.assign(nv, 0);
            }
            splitVertexLayout(*source, marks, extra, splitRecords, vertexCopies, splitFaces);
            vertexFormat = format;
            uploadRecords(format, splitRecords.size(), &splitRecords, source);
            renewTexture(format);
        }
        VertexArrayScope vao(vertexArray, glContext);
        IndexLists lists;
        triangleIndexLists(splitFaces, source->face_selection, splitRecords.size(), TriangleMain::Unselected,
                           lists);
        uploadIndices(faceIndexBuffer, faceIndexCount, lists.main, QOpenGLBuffer::StaticDraw);
        uploadIndices(selectionIndexBuffer, selectionIndexCount, lists.selection, QOpenGLBuffer::StaticDraw);
        return;
    }

    // One record per source vertex; a point set in the split-vertex mode gets its records here too.
    if (realloc) {
        vertexFormat = format;
        uploadRecords(format, nv, nullptr, source);
        renewTexture(format);
        splitRecords.clear();
        splitFaces.clear();
        vertexCopies.clear();
    }
    fillIndexBuffers(source->faces, source->face_selection, nv, realloc);
}

void Object3D::fillIndexBuffers(const std::vector<Mesh::Face>& faces, const BitList& faceSelection,
                                std::size_t recordCount, bool realloc) {
    VertexArrayScope vao(vertexArray, glContext);
    IndexLists lists;
    if (!faces.empty() && drawFaces) {
        triangleIndexLists(faces, faceSelection, recordCount,
                           realloc ? TriangleMain::All : TriangleMain::None, lists);
        if (realloc) uploadIndices(faceIndexBuffer, faceIndexCount, lists.main, QOpenGLBuffer::StaticDraw);
    } else {
        pointIndexLists(faces, faceSelection, recordCount, lists);
        uploadIndices(faceIndexBuffer, faceIndexCount, lists.main, QOpenGLBuffer::StaticDraw);
    }
    uploadIndices(selectionIndexBuffer, selectionIndexCount, lists.selection, QOpenGLBuffer::StaticDraw);
}

bool Object3D::uploadIndices(QOpenGLBuffer& buffer, int& count, const std::vector<std::uint32_t>& indices,
                             QOpenGLBuffer::UsagePattern usage) {
    count = 0;
    if (!canUpload() || indices.size() > std::size_t(INT_MAX / 4)) return false;
    if (!buffer.bind()) return false;
    buffer.setUsagePattern(usage);
    buffer.allocate(indices.data(), int(indices.size() * sizeof(std::uint32_t)));
    buffer.release();
    count = int(indices.size());
    return true;
}

bool Object3D::uploadRecords(int format, std::size_t records, const std::vector<SplitRecord>* split,
                             Mesh* source) {
    vertexCount = 0;
    if (!canUpload()) return false;
    const int recordBytes = vertexFormatInfo(format).recordBytes;
    if (records > std::size_t(INT_MAX / recordBytes)) {
        LOG(WARNING) << "Object " << name.toStdString() << ": " << records << " vertex records do not fit";
        return false;
    }
    if (!vertexBuffer.bind()) return false;
    vertexBuffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    vertexBuffer.allocate(int(records) * recordBytes);
    if (records > 0) {
        void* memory = vertexBuffer.map(QOpenGLBuffer::WriteOnly);
        if (!memory) {
            LOG(WARNING) << "Object " << name.toStdString() << ": the vertex buffer cannot be mapped";
            vertexBuffer.release();
            return false;
        }
        if (split)
            fillVertexData2(format, memory, source, *split, hasColors, useColors, hasTexture, useTexture);
        else
            fillIndexedVertexData(format, memory, source, hasColors, useColors, hasTexture, useTexture);
        vertexBuffer.unmap();
    }
    vertexBuffer.release();
    vertexCount = int(records);
    return true;
}

void Object3D::renewTexture(int format) {
    // Without the context the texture can neither be freed nor made.
    if (!canUpload()) return;
    texture.reset();
    if ((format != 2 && format != 3) || !hasTexture) return;
    const QImage image(QString::fromStdString(mesh->texture_path));
    if (image.isNull()) {
        LOG(WARNING) << "Object " << name.toStdString() << ": cannot read the texture " << mesh->texture_path;
        return;
    }
    texture = std::make_unique<QOpenGLTexture>(image.mirrored(false, true));
    texture->setMinificationFilter(QOpenGLTexture::Nearest);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::ClampToEdge);
}

void Object3D::fillLineSets(Mesh* m, bool realloc) {
    if (!m) return;
    const ViewContextScope scope(view);
    VertexArrayScope vao(vertexArray, glContext);
    if (!showLines) {
        uploadIndices(edgeIndexBuffer, edgeIndexCount, {}, QOpenGLBuffer::StaticDraw);
        uploadIndices(borderIndexBuffer, borderIndexCount, {}, QOpenGLBuffer::DynamicDraw);
        return;
    }
    if (!realloc) return;
    const LineSets sets = collectLineSets(m, showBorders, showAllEdges, edgeAngle);
    uploadIndices(edgeIndexBuffer, edgeIndexCount, sets.plain, QOpenGLBuffer::StaticDraw);
    uploadIndices(borderIndexBuffer, borderIndexCount, sets.marked, QOpenGLBuffer::DynamicDraw);
}

void Object3D::setCreaseMode(bool on, float angle) {
    if (creaseMode == on && creaseAngle == angle) return;
    creaseAngle = angle;
    flatShading = false;
    creaseMode = on;
    rebuildBuffers(true);
}

void Object3D::setFlatShading(bool on) {
    if (flatShading == on) return;
    flatShading = on;
    rebuildBuffers(true);
}

void Object3D::setShowBorders(bool on) {
    edgeAngle = 0.0f;
    showBorders = on;
    showLines = showAllEdges || on;
    if (!showLines) mesh->clear_edges();
    rebuildBuffers(true);
}

void Object3D::setUseVertexColors(bool use, bool force) {
    hasColors = !mesh->colors.empty();
    if (!hasColors) return;
    if (use == useColors && !force) return;
    useColors = use;
    rebuildBuffers(true);
}

void Object3D::removeVertexColors() {
    if (!hasColors) return;
    mesh->colors.clear();
    useColors = hasColors = false;
    rebuildBuffers(true);
}

void Object3D::refreshSelection(bool clear, bool realloc) {
    if (clear) {
        if (mesh->face_selection.size() != mesh->faces.size())
            mesh->clearFaceSelection();
        else
            mesh->deselectAllFaces();
        if (mesh->vertex_selection.size() != mesh->vertices.size())
            mesh->clearVertexSelection();
        else
            mesh->deselectAllVertices();
    }
    rebuildBuffers(realloc);
}
