// The smaller formats: OFF, bare number lists, plain OBJ text, ray files, 3DS and VIVID. Each starts
// where the choice of format left the input and relies on the shared element readers for its blocks.
#include <algorithm>
#include <climits>
#include <cmath>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace meshkernel {

namespace {

bool scanPoint(const char*& p, const char* end, point& v) {
    return textscan::scanFloat(p, end, v[0]) && textscan::scanFloat(p, end, v[1]) &&
           textscan::scanFloat(p, end, v[2]);
}

bool scanPoint(MeshInput& in, point& v) {
    return in.scanFloat(v[0]) && in.scanFloat(v[1]) && in.scanFloat(v[2]);
}

bool finitePosition(const point& v, std::size_t index) {
    if (isFinite(v)) return true;
    error_printf("Vertex %zu has a coordinate that is not a finite number.\n", index);
    return false;
}

bool addVertex(Mesh* mesh, const point& v) {
    if (!finitePosition(v, mesh->vertices.size())) return false;
    if (mesh->vertices.size() >= std::size_t(INT_MAX)) {
        error_printf("The file holds more vertices than a mesh can index.\n");
        return false;
    }
    mesh->vertices.push_back(v);
    return true;
}

// "v", "vn", ... followed by a space or a tab.
bool isKeyword(std::string_view line, std::string_view keyword) {
    return line.size() > keyword.size() && startsWithNoCase(line, keyword) &&
           (line[keyword.size()] == ' ' || line[keyword.size()] == '\t');
}

// The vertex indices of an OBJ face line: 1-based, or negative counting back from the last vertex read;
// only the part before a '/' of each corner counts. False when a corner is no index that fits: dropping
// it would quietly lose the face.
bool scanObjFace(const char* p, const char* end, long long vertexCount, std::vector<int>& poly) {
    poly.clear();
    for (;;) {
        textscan::skipSpace(p, end);
        if (p == end || *p == '#') return true;
        int i;
        if (!textscan::scanInt(p, end, i)) return false;
        poly.push_back(i >= 0 ? i - 1 : int(i + vertexCount));
        while (p < end && !textscan::isSpace(static_cast<unsigned char>(*p)))
            ++p;
    }
}

// A white-space separated word of at most maxLength characters.
std::string_view nextWord(MeshInput& in, std::size_t maxLength) {
    const char* p = in.currentText();
    const char* end = in.endText();
    textscan::skipSpace(p, end);
    const char* start = p;
    while (p < end && std::size_t(p - start) < maxLength &&
           !textscan::isSpace(static_cast<unsigned char>(*p)))
        ++p;
    in.skip(std::size_t(p - in.currentText()));
    return {start, std::size_t(p - start)};
}

}  // namespace

bool Mesh::read_off_file(MeshInput& in, Mesh* mesh) {
    in.skipComments();
    std::string_view counts = in.line(1023);
    const char* p = counts.data();
    const char* end = p + counts.size();
    int nv = 0, nf = 0;
    if (!textscan::scanInt(p, end, nv) || !textscan::scanInt(p, end, nf)) return false;
    return read_vertices_ascii(in, mesh, nv, 3, 0, -1, -1, -1, false) &&
           read_faces_ascii(in, mesh, nf, FaceRecord::countedList(PlyType::Int, PlyType::Int), true);
}

bool Mesh::read_plain_numbers(MeshInput& in, Mesh* mesh) {
    int nv = 0, nf = 0;
    if (!in.scanInt(nv) || !read_vertices_ascii(in, mesh, nv, 3, 0, -1, -1, -1, false)) return false;
    in.skipComments();
    if (!in.scanInt(nf)) return true;
    return read_faces_ascii(in, mesh, nf, FaceRecord::triple(), false);
}

bool Mesh::read_obj_text(MeshInput& in, Mesh* mesh) {
    std::vector<int> poly;
    for (;;) {
        in.skipComments();
        if (in.atEnd()) break;
        // Whole lines: a long face line cut at a buffer size would lose corners or read half a number.
        std::string_view line = in.line(in.remaining());
        const char* end = line.data() + line.size();
        if (isKeyword(line, "v")) {
            const char* p = line.data() + 1;
            point v;
            if (!scanPoint(p, end, v) || !addVertex(mesh, v)) return false;
        } else if (isKeyword(line, "vn")) {
            const char* p = line.data() + 2;
            point n;
            if (!scanPoint(p, end, n)) return false;
            mesh->normals.push_back(n);
        } else if (isKeyword(line, "f") || isKeyword(line, "t")) {
            if (!scanObjFace(line.data() + 1, end, (long long)mesh->vertices.size(), poly)) {
                error_printf("A face names a vertex that is not an index in range: \"%.*s\".\n",
                             int(std::min<std::size_t>(line.size(), 80)), line.data());
                return false;
            }
            appendPolygon(in, mesh, poly);
        } else if (isKeyword(line, "vt")) {
            const char* p = line.data() + 2;
            float u, v;
            if (!textscan::scanFloat(p, end, u) || !textscan::scanFloat(p, end, v)) return false;
        }
    }
    // OBJ normals belong to face corners, not vertices; only a list of one per vertex can be kept as the
    // per-vertex normals the mesh's arrays promise.
    if (!mesh->normals.empty() && mesh->normals.size() != mesh->vertices.size()) {
        verbose_printf("Dropping %zu normals that do not match the %zu vertices.\n", mesh->normals.size(),
                       mesh->vertices.size());
        mesh->normals.clear();
    }
    return true;
}

bool Mesh::read_ray_file(MeshInput& in, Mesh* mesh) {
    std::vector<int> poly;
    const std::size_t first = mesh->vertices.size();
    int declared = -1;  // the vertex count the file gives, if it gives one
    for (;;) {
        std::string_view word = nextWord(in, 1024);
        if (word.empty()) break;
        if (startsWithNoCase(word, "#vertex_num")) {
            if (!in.scanInt(declared) || declared < 0) {
                error_printf("The ray file's vertex count cannot be read.\n");
                return false;
            }
            continue;
        }
        if (startsWithNoCase(word, "#vertex")) {
            point v;
            if (!scanPoint(in, v) || !addVertex(mesh, v)) return false;
        } else if (startsWithNoCase(word, "#shape_triangle")) {
            int material, a, b, c;
            if (!in.scanInt(material) || !in.scanInt(a) || !in.scanInt(b) || !in.scanInt(c)) return false;
            mesh->faces.emplace_back(a, b, c);
        } else if (startsWithNoCase(word, "#shape_polygon")) {
            int material, n;
            if (!in.scanInt(material) || !in.scanInt(n)) return false;
            poly.clear();
            for (int j = 0; j < n; ++j) {
                int v;
                if (!in.scanInt(v)) return false;
                poly.push_back(v);
            }
            appendPolygon(in, mesh, poly);
        }
    }
    // A file cut short ends early but in step: only the count tells that vertices are missing.
    const std::size_t read = mesh->vertices.size() - first;
    if (declared >= 0 && read < std::size_t(declared)) {
        error_printf("The ray file declares %d vertices but holds %zu.\n", declared, read);
        return false;
    }
    return true;
}

bool Mesh::read_3ds_file(MeshInput& in, Mesh* mesh) {
    bool swap = kHostBigEndian;
    int base = int(mesh->vertices.size());
    while (!in.atEnd()) {
        const std::size_t start = in.tell();
        unsigned char head[6];
        if (!in.read(head, sizeof head)) {
            error_printf("The 3DS file ends inside a chunk header.\n");
            return false;
        }
        const unsigned id = loadU16(head, swap);
        const std::uint32_t length = loadU32(head + 2, swap);
        // Lengths are trusted only for skipping; one that cannot be true would seek backwards or off the end.
        if (length < sizeof head || length > in.size() - start) {
            error_printf("3DS chunk 0x%04x at byte %zu claims %u bytes, %s.\n", id, start, length,
                         length < sizeof head ? "fewer than its own header" : "more than the file holds");
            return false;
        }
        unsigned char word[2];
        switch (id) {
            case 0x4D4D:  // main
            case 0x3D3D:  // editor: their sub-chunks follow directly
                break;
            case 0x4000:  // object: a zero-terminated name, then its sub-chunks
                for (int c = in.get(); c != 0; c = in.get())
                    if (c < 0) return true;
                break;
            case 0x4100:  // triangle mesh: its face lists count from the vertices it adds
                base = int(mesh->vertices.size());
                break;
            case 0x4110: {  // vertex list
                if (!in.read(word, 2)) return true;
                const int n = loadU16(word, swap);
                if (n > 0 && !read_vertices_binary(in, mesh, n, 12, 0, -1, -1, false, -1, swap)) return false;
                break;
            }
            case 0x4120: {  // face list: three indices and a flags word a face
                if (!in.read(word, 2)) return false;
                const int n = loadU16(word, swap);
                // Past int no mesh has the vertex: -1 then fails the range check after the read.
                auto offset = [&](const unsigned char* p) {
                    long long v = (long long)base + loadU16(p, swap);
                    return v > INT_MAX ? -1 : int(v);
                };
                verbose_printf("\n  Reading %d faces... ", n);
                if (std::size_t(n) * 8 > in.remaining()) {
                    error_printf("The 3DS file ends inside a list of %d faces.\n", n);
                    return false;
                }
                for (int f = 0; f < n; ++f) {
                    const unsigned char* r = in.current();
                    mesh->faces.emplace_back(offset(r), offset(r + 2), offset(r + 4));
                    in.skip(8);
                }
                break;
            }
            default:
                in.skip(length - sizeof head);
                break;
        }
    }
    return true;
}

bool Mesh::read_vivid_file(MeshInput& in, Mesh* mesh) {
    const bool swap = !kHostBigEndian;  // every number is big-endian
    unsigned char word[4];
    if (!in.skip(127) || !in.read(word, 4)) {
        error_printf("Couldn't read vertex count.\n");
        return false;
    }
    const int n = int(loadU32(word, swap));
    if (n < 0 || std::size_t(n) > in.remaining() / 24) {
        error_printf("Couldn't read vertex.\n");
        error_printf("The VIVID header declares %d vertices, more than the file holds.\n", n);
        return false;
    }
    if (mesh->vertices.size() + std::size_t(n) > std::size_t(INT_MAX)) {
        error_printf("The file holds more vertices than a mesh can index.\n");
        return false;
    }
    const std::size_t first = mesh->vertices.size();
    mesh->vertices.resize(first + std::size_t(n));
    for (std::size_t i = first; i < mesh->vertices.size(); ++i) {
        const unsigned char* r = in.current();
        point& v = mesh->vertices[i];
        for (int k = 0; k < 3; ++k)
            v[std::size_t(k)] = narrowToFloat(loadDouble(r + 8 * k, swap));
        in.skip(24);
        if (!finitePosition(v, i)) return false;
    }
    if (!in.read(word, 4)) {
        error_printf("Couldn't read face count.\n");
        return false;
    }
    return read_faces_binary(in, mesh, swap, int(loadU32(word, swap)),
                             FaceRecord::countedList(PlyType::Int, PlyType::Int));
}

}  // namespace meshkernel
