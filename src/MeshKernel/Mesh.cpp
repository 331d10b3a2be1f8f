/*
 * Builds meshes as full or partial copies of another, empties them, and keeps the selection bit
 * lists sized to the vertices and faces. Partial copies work through a table from source index to
 * new index, where -1 means the vertex was not kept, and faces are renumbered through it. Clearing
 * is layered: the full clear calls the narrower ones for selections, connectivity and extras.
 * Functions that write selection bits first fit the list they write to, so a list that was cleared
 * earlier is sized again on demand.
 */
#include "MeshKernel/Mesh.h"

namespace meshkernel {

void BoundingBox::add(const point& p) {
    if (!valid) {
        min = max = p;
        valid = true;
        return;
    }
#pragma omp critical
    // Unnamed critical sections share one lock, but the two updates are separate steps: a thread
    // reading the box meanwhile can see the new min with the old max.
    min = min.min(p);
#pragma omp critical
    max = max.max(p);
}

Mesh::Mesh(const Mesh* source, bool pointsOnly, bool selectedOnly)
    : frame_axis_x(0, 0, 0), frame_axis_y(0, 0, 0), frame_axis_z(0, 0, 0) {
    if (!source) return;
    frame_axis_x = source->frame_axis_x;
    frame_axis_y = source->frame_axis_y;
    frame_axis_z = source->frame_axis_z;
    frame_origin = source->frame_origin;
    reference_point = source->reference_point;

    const std::size_t nv = source->vertices.size();
    // Normals are carried over only when there is one per vertex; otherwise normals[j] could
    // belong to no vertex or run past the end.
    const bool sourceNormals = source->normals.size() == nv;
    if (!selectedOnly) {
        // The full copy leaves flags, selections and connectivity empty, and pointsOnly still
        // keeps the normals.
        vertices = source->vertices;
        if (!pointsOnly) {
            colors = source->colors;
            confidences = source->confidences;
        }
        normals = source->normals;
        if (!pointsOnly) faces = source->faces;
        return;
    }

    // With vertices 2 and 5 selected, newIndex[2] = 0, newIndex[5] = 1 and flags = {2, 5}. A face
    // (2, 5, 7) maps to (0, 1, -1) and is dropped.
    std::vector<int> newIndex(nv, -1);
    for (std::size_t j = 0; j < nv; ++j) {
        if (!source->vertex_selection.test(j)) continue;
        newIndex[j] = int(vertices.size());
        vertices.push_back(source->vertices[j]);
        if (sourceNormals) normals.push_back(source->normals[j]);
        flags.push_back(std::uint32_t(j));
    }
    if (pointsOnly) return;

    // Face bits count only when there is one per face. With an empty or outdated list, the corners
    // alone decide.
    const bool byFaceBits = source->face_selection.size() == source->faces.size();
    for (std::size_t i = 0; i < source->faces.size(); ++i) {
        const Face& f = source->faces[i];
        if (byFaceBits && !source->face_selection.test(i)) continue;
        Face mapped(newIndex[f[0]], newIndex[f[1]], newIndex[f[2]]);
        // A selected face with an unselected corner has nowhere to point: skip it.
        if (mapped[0] < 0 || mapped[1] < 0 || mapped[2] < 0) continue;
        faces.push_back(mapped);
    }
}

Mesh::Mesh(const Mesh* source, const std::vector<const point*>& listed)
    : frame_axis_x(0, 0, 0), frame_axis_y(0, 0, 0), frame_axis_z(0, 0, 0) {
    if (!source) return;
    const std::size_t nv = source->vertices.size();
    const bool sourceNormals = source->normals.size() == nv;
    std::vector<int> newIndex(nv, -1);
    vertices.reserve(listed.size());
    // New vertices follow the order of the list. A vertex listed twice is copied twice and faces
    // use the later copy: for source indices 7, 3, 7, newIndex[7] ends as 2.
    for (std::size_t k = 0; k < listed.size(); ++k) {
        std::size_t j = std::size_t(listed[k] - source->vertices.data());
        vertices.push_back(source->vertices[j]);
        if (sourceNormals) normals.push_back(source->normals[j]);
        newIndex[j] = int(k);
    }
    for (const Face& f : source->faces) {
        Face mapped(newIndex[f[0]], newIndex[f[1]], newIndex[f[2]]);
        if (mapped[0] < 0 || mapped[1] < 0 || mapped[2] < 0) continue;
        faces.push_back(mapped);
    }
}

void Mesh::clear() {
    vertices.clear();
    faces.clear();
    normals.clear();
    colors.clear();
    texture_coords.clear();
    clearSelections();
    clear_connectivity();
    clear_extras();
    // Lowering the flag is enough for the box, since the next add overwrites both corners.
    bounding_box.valid = false;
    bounding_sphere.valid = false;
}

void Mesh::clear_connectivity() {
    // swap with empty lists so the memory of large meshes is really released
    std::vector<std::vector<int>>().swap(vertex_neighbors);
    std::vector<std::vector<int>>().swap(vertex_faces);
    std::vector<Face>().swap(across_edge);
    std::vector<EdgeInfo>().swap(edges);
}

void Mesh::clear_extras() {
    flags.clear();
    current_flag = 0;
    tristrips.clear();
    range_grid.clear();
    range_grid_cols = range_grid_rows = -1;
    vertex_values.clear();
    confidences.clear();
    corner_areas.clear();
    point_areas.clear();
    principal_dir1.clear();
    principal_dir2.clear();
    principal_curv1.clear();
    principal_curv2.clear();
    curv_derivs.clear();
}

void Mesh::setFrame(const point& origin, const point& reference, const point& ax, const point& ay,
                    const point& az) {
    frame_origin = origin;
    reference_point = reference;
    frame_axis_x = ax;
    frame_axis_y = ay;
    frame_axis_z = az;
}

void Mesh::fitFaceSelection() {
    // Only the counts are compared, so old bits survive when faces are replaced by the same number
    // of others.
    if (face_selection.size() != faces.size()) face_selection.resize(faces.size());
}

void Mesh::fitVertexSelection() {
    if (vertex_selection.size() != vertices.size()) vertex_selection.resize(vertices.size());
}

void Mesh::fitSelections() {
    fitFaceSelection();
    fitVertexSelection();
}

void Mesh::deselectAllFaces() {
    fitFaceSelection();
    face_selection.reset();
}

void Mesh::deselectAllVertices() {
    fitVertexSelection();
    vertex_selection.reset();
}

void Mesh::deselectAll() {
    deselectAllFaces();
    deselectAllVertices();
}

void Mesh::clearSelections() {
    face_selection.clear();
    vertex_selection.clear();
}

void Mesh::selectFacesBySelectedVertices(bool anyVertex) {
    // Orphaned worksharing constructs: serial on their own, shared when the caller is in a parallel
    // region. One thread sizes the list (the barrier after single publishes it); neighbouring faces
    // share bit words, hence the atomic bit updates.
#pragma omp single
    fitFaceSelection();
    // Read after the barrier, so the list has its final size before any bit is written. The vertex
    // selection is not fitted here and must already cover the corners.
    const long nf = long(faces.size());
#pragma omp for
    for (long i = 0; i < nf; ++i) {
        const Face& f = faces[i];
        bool a = vertex_selection.test(f[0]), b = vertex_selection.test(f[1]),
             c = vertex_selection.test(f[2]);
        face_selection.setAtomic(std::size_t(i), anyVertex ? (a || b || c) : (a && b && c));
    }
}

void Mesh::selectVerticesByFlags(std::uint32_t threshold, bool add) {
    fitVertexSelection();
    const std::size_t nv = vertices.size();
    // The comparison is strict: with threshold 2, flags 1, 2, 3 select only the third vertex.
    // Vertices beyond the end of flags keep their bits, even when add is false.
    for (std::size_t i = 0; i < nv && i < flags.size(); ++i) {
        bool over = flags[i] > threshold;
        if (over)
            vertex_selection.set(i, true);
        else if (!add)
            vertex_selection.set(i, false);
    }
}

}  // namespace meshkernel
