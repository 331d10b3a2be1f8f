// PLY in its three encodings. The header is parsed line by line; the elements before and between the
// ones we use are skipped as data; then the vertices and one of "face", "tristrips" or "range_grid" are
// read with the shared element readers. Face records are walked field by field with their declared types,
// so lists other than the vertex indices (texture coordinates, say) are read past by their own counts.
// Positions are float or double ("property double x", kept as floats).
#include <algorithm>
#include <climits>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace meshkernel {

namespace {

constexpr std::size_t kLineMax = 1023;

// The header's lines, one at a time, NUL-terminated. Comment and obj_info lines are consumed wherever
// they stand: a comment between two elements is legal PLY and must not end the header's parsing early.
class HeaderLines {
public:
    HeaderLines(MeshInput& in, Mesh* mesh) : in_(in), mesh_(mesh) {}

    // The next line as it is; false at the end of the file.
    bool nextRaw() {
        std::string_view l = in_.line(kLineMax);
        length_ = 0;
        buffer_[0] = '\0';
        if (l.empty()) return false;
        std::memcpy(buffer_, l.data(), l.size());
        buffer_[l.size()] = '\0';
        length_ = l.size();
        return true;
    }

    // The next line that is not a comment or obj_info line.
    bool next() {
        for (;;) {
            if (!nextRaw()) return false;
            if (startsWith("comment")) continue;
            if (startsWith("obj_info")) {
                readObjInfo();
                continue;
            }
            return true;
        }
    }

    bool startsWith(std::string_view prefix) const { return startsWithNoCase(view(), prefix); }
    std::string_view view() const { return {buffer_, length_}; }
    const char* text() const { return buffer_; }
    // The line without its end, for messages.
    std::string shown() const {
        std::string_view v = view();
        while (!v.empty() && (v.back() == '\n' || v.back() == '\r'))
            v.remove_suffix(1);
        return std::string(v);
    }
    // The n-th white-space separated word of the line (0-based), empty when there is none.
    std::string_view word(int n) const {
        const char* p = buffer_;
        const char* end = buffer_ + length_;
        for (int i = 0;; ++i) {
            textscan::skipSpace(p, end);
            const char* start = p;
            if (!textscan::skipToken(p, end)) return {};
            if (i == n) return {start, std::size_t(p - start)};
        }
    }
    // The integer that the n-th word begins with.
    bool integer(int n, int& value) const {
        std::string_view w = word(n);
        const char* p = w.data();
        return !w.empty() && textscan::scanInt(p, w.data() + w.size(), value);
    }

private:
    void readObjInfo() {
        int value = 0;
        if (startsWith("obj_info num_cols") && integer(2, value)) mesh_->range_grid_cols = value;
        if (startsWith("obj_info num_rows") && integer(2, value)) mesh_->range_grid_rows = value;
    }

    MeshInput& in_;
    Mesh* mesh_;
    char buffer_[kLineMax + 1] = {};
    std::size_t length_ = 0;
};

struct PlyLayout {
    bool binary = false;
    bool swap = false;
    unsigned long long skipBefore = 0;   // bytes (binary) or tokens (ASCII) before the vertices
    unsigned long long skipBetween = 0;  // between the vertices and the face-like element
    int vertexCount = 0;
    int vertexSize = 0;
    int position = -1, normal = -1, color = -1, confidence = -1;
    bool floatColor = false;
    bool doublePosition = false;  // x, y and z stored as 64-bit floats
    enum class Kind { None, Faces, Strips, Grid } kind = Kind::None;
    int count = 0;  // faces, strip records or grid cells
    // The grid's dimensions as they stood at its element, which its count was checked against.
    int gridCols = -1, gridRows = -1;
    FaceRecord faces;
};

bool elementCount(const HeaderLines& lines, int& count) {
    if (!lines.integer(2, count)) return false;
    if (count >= 0) return true;
    error_printf("The element in [%s] has a negative count.\n", lines.shown().c_str());
    return false;
}

// An element read past as data: its scalar properties add up to its record; leaves the next line current.
bool skipElement(HeaderLines& lines, bool binary, unsigned long long& skip) {
    int count = 0;
    if (!elementCount(lines, count)) return false;
    unsigned long long record = 0;
    while (lines.next() && lines.startsWith("property")) {
        int size = lines.startsWith("property list") ? 0 : ply_property_size(lines.word(1), binary);
        if (size == 0) {
            error_printf("Unsupported vertex property: [%s].\n", lines.shown().c_str());
            return false;
        }
        record += unsigned(size);
    }
    // Saturates far beyond any file, so that many huge elements cannot wrap around to a small skip.
    skip = std::min(skip + (unsigned long long)count * record, 1ull << 62);
    return !lines.view().empty() && !lines.startsWith("property");
}

struct VertexProperty {
    std::string_view line;
    int PlyLayout::*field;
    bool floatColor;
    bool doublePosition = false;
};

constexpr VertexProperty kVertexProperties[] = {
    {"property float x", &PlyLayout::position, false},
    {"property float32 x", &PlyLayout::position, false},
    {"property double x", &PlyLayout::position, false, true},
    {"property float64 x", &PlyLayout::position, false, true},
    {"property float nx", &PlyLayout::normal, false},
    {"property float32 nx", &PlyLayout::normal, false},
    {"property uchar diffuse_red", &PlyLayout::color, false},
    {"property uint8 diffuse_red", &PlyLayout::color, false},
    {"property uchar red", &PlyLayout::color, false},
    {"property uint8 red", &PlyLayout::color, false},
    {"property float diffuse_red", &PlyLayout::color, true},
    {"property float32 diffuse_red", &PlyLayout::color, true},
    {"property float red", &PlyLayout::color, true},
    {"property float32 red", &PlyLayout::color, true},
    {"property float confidence", &PlyLayout::confidence, false},
    {"property float32 confidence", &PlyLayout::confidence, false},
};

// The vertex element's properties; leaves the next line current.
bool readVertexProperties(HeaderLines& lines, PlyLayout& h) {
    while (lines.next() && lines.startsWith("property")) {
        int size = lines.startsWith("property list") ? 0 : ply_property_size(lines.word(1), h.binary);
        if (size == 0) {
            error_printf("Unsupported vertex property: [%s].\n", lines.shown().c_str());
            return false;
        }
        for (const VertexProperty& p : kVertexProperties)
            if (lines.startsWith(p.line)) {
                h.*p.field = h.vertexSize;
                if (p.field == &PlyLayout::color) h.floatColor = p.floatColor;
                if (p.field == &PlyLayout::position) h.doublePosition = p.doublePosition;
                break;
            }
        h.vertexSize += size;
    }
    return !lines.view().empty();
}

// The face element's fields; the list named vertex_indices (or vertex_index) holds the indices.
bool readFaceProperties(HeaderLines& lines, PlyLayout& h) {
    while (lines.next() && lines.startsWith("property")) {
        RecordField field;
        bool isIndices = false;
        if (lines.startsWith("property list")) {
            field.count = ply_property_type(lines.word(2));
            field.item = ply_property_type(lines.word(3));
            field.fixedItems = 0;
            isIndices = startsWithNoCase(lines.word(4), "vertex_ind");
            if (!plyTypeIsInteger(field.count) || field.item == PlyType::None ||
                (isIndices && !plyTypeIsInteger(field.item)))
                field.item = PlyType::None;
        } else {
            field.item = ply_property_type(lines.word(1));
        }
        if (field.item == PlyType::None) {
            error_printf("Unsupported face property: [%s].\n", lines.shown().c_str());
            return false;
        }
        if (isIndices) h.faces.indices = int(h.faces.fields.size());
        h.faces.fields.push_back(field);
    }
    return !lines.view().empty();
}

bool listLineIs(const HeaderLines& lines, std::initializer_list<std::string_view> forms) {
    for (std::string_view f : forms)
        if (lines.startsWith(f)) return true;
    error_printf("Unsupported list property: [%s].\n", lines.shown().c_str());
    return false;
}

bool readFaceLikeElement(HeaderLines& lines, PlyLayout& h, const Mesh* mesh) {
    if (lines.startsWith("element face")) {
        h.kind = PlyLayout::Kind::Faces;
        return elementCount(lines, h.count) && readFaceProperties(lines, h);
    }
    if (lines.startsWith("element tristrips")) {
        h.kind = PlyLayout::Kind::Strips;
        // One record holds all strips; a count, when given, says how many records follow.
        h.count = 1;
        if (!lines.word(2).empty() && !elementCount(lines, h.count)) return false;
        return lines.next() &&
               listLineIs(lines,
                          {"property list int int vertex_ind", "property list int32 int32 vertex_ind"}) &&
               lines.next();
    }
    if (lines.startsWith("element range_grid")) {
        h.kind = PlyLayout::Kind::Grid;
        const long long rows = mesh->range_grid_rows, cols = mesh->range_grid_cols;
        if (!lines.integer(2, h.count) || rows <= 0 || cols <= 0 || h.count != rows * cols) {
            error_printf("Range grid size does not equal num_rows*num_cols.\n");
            return false;
        }
        h.gridCols = mesh->range_grid_cols;
        h.gridRows = mesh->range_grid_rows;
        return lines.next() &&
               listLineIs(lines,
                          {"property list uchar int vertex_ind", "property list uint8 int32 vertex_ind",
                           "property list char int vertex_ind", "property list int8 int32 vertex_ind"}) &&
               lines.next();
    }
    return true;
}

bool readHeader(MeshInput& in, Mesh* mesh, PlyLayout& h) {
    HeaderLines lines(in, mesh);
    do {
        if (!lines.nextRaw()) return false;
    } while (textscan::isSpace(static_cast<unsigned char>(lines.text()[0])));
    if (lines.startsWith("format ascii 1.0")) {
        h.binary = false;
    } else if (lines.startsWith("format binary_little_endian 1.0")) {
        h.binary = true;
        h.swap = kHostBigEndian;
    } else if (lines.startsWith("format binary_big_endian 1.0")) {
        h.binary = true;
        h.swap = !kHostBigEndian;
    } else {
        error_printf("Unknown ply format or version.\n");
        return false;
    }
    if (!lines.next()) return false;
    while (lines.startsWith("element") && !lines.startsWith("element vertex"))
        if (!skipElement(lines, h.binary, h.skipBefore)) return false;
    if (!lines.startsWith("element vertex") || !lines.integer(2, h.vertexCount)) {
        error_printf("Expected \"element vertex\".\n");
        return false;
    }
    if (!readVertexProperties(lines, h)) return false;
    while (lines.startsWith("element") && !lines.startsWith("element face") &&
           !lines.startsWith("element tristrips") && !lines.startsWith("element range_grid"))
        if (!skipElement(lines, h.binary, h.skipBetween)) return false;
    if (!readFaceLikeElement(lines, h, mesh)) return false;
    while (!lines.startsWith("end_header"))
        if (!lines.nextRaw()) return false;
    // obj_info lines after the grid's element still set the dimensions; the cell count was checked
    // against those before it, so any change leaves a grid that does not fit.
    if (h.kind == PlyLayout::Kind::Grid &&
        (mesh->range_grid_cols != h.gridCols || mesh->range_grid_rows != h.gridRows)) {
        error_printf("The range grid's num_rows or num_cols change after its element.\n");
        return false;
    }
    if (h.binary && lines.text()[10] == '\r')
        error_printf("Warning: possibly corrupt file. (Transferred as ASCII instead of BINARY?)\n");
    return true;
}

bool skipData(MeshInput& in, bool binary, unsigned long long amount) {
    if (binary) {
        if (amount <= in.remaining()) return in.skip(std::size_t(amount));
    } else {
        unsigned long long i = 0;
        while (i < amount && in.skipToken())
            ++i;
        if (i == amount) return true;
    }
    error_printf("The file is too short for the elements its header declares.\n");
    return false;
}

bool readGrid(MeshInput& in, Mesh* mesh, const PlyLayout& h) {
    const std::size_t cells = std::size_t(h.count);
    // Every cell takes at least its count: one byte, or one token.
    if (h.binary ? cells > in.remaining() : cells > (in.remaining() + 1) / 2) {
        error_printf("The file is too short for its range grid of %zu cells.\n", cells);
        return false;
    }
    verbose_printf("\n  Reading range grid... ");
    mesh->range_grid.assign(cells, -1);
    for (std::size_t i = 0; i < cells; ++i) {
        int n = 0;
        if (h.binary) {
            n = in.get();
            if (n < 0) return false;
        } else if (!in.scanInt(n)) {
            return false;
        }
        for (int j = 0; j < n; ++j) {
            unsigned char word[4];
            int v = -1;
            if (h.binary ? !in.read(word, 4) : !in.scanInt(v)) return false;
            if (h.binary) v = int(loadU32(word, h.swap));
            mesh->range_grid[i] = v;
        }
    }
    return true;
}

bool readStrips(MeshInput& in, Mesh* mesh, const PlyLayout& h) {
    verbose_printf("\n  Reading triangle strips... ");
    for (int r = 0; r < h.count; ++r) {
        int n = 0;
        if (h.binary) {
            unsigned char word[4];
            if (!in.read(word, 4)) return false;
            n = int(loadU32(word, h.swap));
        } else {
            in.skipComments();
            if (!in.scanInt(n)) return false;
            in.skipComments();
        }
        if (n < 0 ||
            (h.binary ? std::size_t(n) > in.remaining() / 4 : std::size_t(n) > (in.remaining() + 1) / 2)) {
            error_printf("The file is too short for its triangle strips of %d entries.\n", n);
            return false;
        }
        const std::size_t first = mesh->tristrips.size();
        mesh->tristrips.resize(first + std::size_t(n));
        for (std::size_t j = first; j < mesh->tristrips.size(); ++j) {
            if (h.binary) {
                unsigned char word[4];
                in.read(word, 4);
                mesh->tristrips[j] = int(loadU32(word, h.swap));
            } else if (!in.scanInt(mesh->tristrips[j])) {
                return false;
            }
        }
    }
    mesh->convertStrips(0);  // files carry -1-terminated strips; memory holds them count-prefixed
    return true;
}

}  // namespace

bool Mesh::read_ply_file(MeshInput& in, Mesh* mesh) {
    PlyLayout h;
    if (!readHeader(in, mesh, h)) return false;
    if (!skipData(in, h.binary, h.skipBefore)) return false;
    bool ok = h.binary
                  ? readBinaryVertices(in, mesh, h.vertexCount, h.vertexSize, h.position, h.doublePosition,
                                       h.normal, h.color, h.floatColor, h.confidence, h.swap)
                  : read_vertices_ascii(in, mesh, h.vertexCount, h.vertexSize, h.position, h.normal, h.color,
                                        h.confidence, h.floatColor);
    if (!ok || !skipData(in, h.binary, h.skipBetween)) return false;
    switch (h.kind) {
        case PlyLayout::Kind::None:
            return true;
        case PlyLayout::Kind::Grid:
            return readGrid(in, mesh, h);
        case PlyLayout::Kind::Strips:
            return readStrips(in, mesh, h);
        case PlyLayout::Kind::Faces:
            if (h.count == 0) return true;
            if (h.faces.indices < 0) {
                error_printf("The face element has no vertex_indices list.\n");
                return false;
            }
            return h.binary ? read_faces_binary(in, mesh, h.swap, h.count, h.faces)
                            : read_faces_ascii(in, mesh, h.count, h.faces, false);
    }
    return false;
}

}  // namespace meshkernel
