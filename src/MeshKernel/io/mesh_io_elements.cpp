// The element readers that PLY and the smaller formats share: blocks of vertices and of faces, binary or
// ASCII. Every count is checked against the bytes left before the arrays grow, every field must lie
// inside its record, and positions that are not finite fail the read, so that welding, sorting and the
// bounds never see a NaN.
#include <climits>
#include <cmath>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace meshkernel {

namespace {

bool fieldFits(int offset, int bytes, int size) {
    return offset < 0 || offset <= size - bytes;
}

// The byte-order test of the first vertex: strictly inside +-1e10 (NaN is not).
bool plausible(float x) {
    return x > -1e10f && x < 1e10f;
}

bool countFits(long long count, long long bytesEach, std::size_t remaining) {
    return count >= 0 && (unsigned long long)count * (unsigned long long)bytesEach <= remaining;
}

// In ASCII every token takes at least one character and one separator (the last none).
bool tokensFit(long long count, long long tokensEach, std::size_t remaining) {
    return count >= 0 && (unsigned long long)count * (unsigned long long)tokensEach <= (remaining + 1) / 2;
}

// Where a vertex record keeps position, normal, colour and confidence (-1 when absent), and their sizes.
struct VertexFields {
    int offset[4];
    int size[4];
};

// What both vertex readers begin with: every attribute inside the record (bytes, or tokens in ASCII), the
// count within the bytes left and the index range, then the arrays grown by the count, attributes only
// where the file has them. `first` is the first new vertex.

bool startVertexBlock(MeshInput& in, Mesh* mesh, int count, int recordSize, bool binary,
                      const VertexFields& v, std::size_t& first) {
    for (int k = 0; k < 4; ++k)
        if (!fieldFits(v.offset[k], v.size[k], recordSize)) {
            error_printf("The vertex properties do not fit in a vertex of %d %s.\n", recordSize,
                         binary ? "bytes" : "values");
            return false;
        }
    if (!(binary ? countFits(count, recordSize, in.remaining())
                 : tokensFit(count, recordSize, in.remaining()))) {
        error_printf("The file is too short for its %d vertices.\n", count);
        return false;
    }
    first = mesh->vertices.size();
    if ((long long)first + count > INT_MAX) {
        error_printf("The file holds more vertices than a mesh can index.\n");
        return false;
    }
    const std::size_t n = first + std::size_t(count);
    mesh->vertices.resize(n);
    if (v.offset[1] >= 0) mesh->normals.resize(n);
    if (v.offset[2] >= 0) mesh->colors.resize(n);
    if (v.offset[3] >= 0) mesh->confidences.resize(n);
    return true;
}

bool finitePoints(const point* p, std::size_t n, std::size_t firstIndex) {
    for (std::size_t i = 0; i < n; ++i)
        if (!isFinite(p[i])) {
            error_printf("Vertex %zu has a coordinate that is not a finite number.\n", firstIndex + i);
            return false;
        }
    return true;
}

point loadPoint(const unsigned char* p, bool swap) {
    return point(loadFloat(p, swap), loadFloat(p + 4, swap), loadFloat(p + 8, swap));
}

point loadDoublePoint(const unsigned char* p, bool swap) {
    return point(narrowToFloat(loadDouble(p, swap)), narrowToFloat(loadDouble(p + 8, swap)),
                 narrowToFloat(loadDouble(p + 16, swap)));
}

long long loadInteger(const unsigned char* p, PlyType t, bool swap) {
    switch (t) {
        case PlyType::Char:
            return static_cast<std::int8_t>(*p);
        case PlyType::UChar:
            return *p;
        case PlyType::Short:
            return static_cast<std::int16_t>(loadU16(p, swap));
        case PlyType::UShort:
            return loadU16(p, swap);
        case PlyType::Int:
            return static_cast<std::int32_t>(loadU32(p, swap));
        case PlyType::UInt:
            return loadU32(p, swap);
        default:
            return 0;
    }
}

// A record the face readers can walk: known types, integer counts and integer indices. Gives the least
// room a record takes, in bytes (binary) or tokens (ASCII).
bool recordUsable(const FaceRecord& r, bool binary, long long& least) {
    if (r.indices < 0 || r.indices >= int(r.fields.size())) return false;
    least = 0;
    for (const RecordField& f : r.fields) {
        if (plyTypeSize(f.item) == 0 || f.fixedItems < 0) return false;
        if (f.count != PlyType::None && !plyTypeIsInteger(f.count)) return false;
        if (f.count != PlyType::None)
            least += binary ? plyTypeSize(f.count) : 1;
        else
            least += (long long)f.fixedItems * (binary ? plyTypeSize(f.item) : 1);
    }
    if (!plyTypeIsInteger(r.fields[std::size_t(r.indices)].item)) return false;
    if (least > 0) return true;
    // A record of nothing would let any count pass the size check.
    return false;
}

// What both face readers begin with: a record they can walk and a count within the bytes left.
bool faceBlockFits(MeshInput& in, int count, const FaceRecord& record, bool binary) {
    long long least = 0;
    if (count < 0 || !recordUsable(record, binary, least)) return false;
    if (binary ? countFits(count, least, in.remaining()) : tokensFit(count, least, in.remaining()))
        return true;
    error_printf("The file is too short for its %d faces.\n", count);
    return false;
}

}  // namespace

bool Mesh::read_vertices_binary(MeshInput& in, Mesh* mesh, int count, int recordSize, int posOffset,
                                int normalOffset, int colorOffset, bool floatColor, int confidenceOffset,
                                bool& swap) {
    return readBinaryVertices(in, mesh, count, recordSize, posOffset, false, normalOffset, colorOffset,
                              floatColor, confidenceOffset, swap);
}

bool readBinaryVertices(MeshInput& in, Mesh* mesh, int count, int recordSize, int posOffset,
                        bool doublePositions, int normalOffset, int colorOffset, bool floatColor,
                        int confidenceOffset, bool& swap) {
    const int positionBytes = doublePositions ? 24 : 12;
    if (count <= 0 || recordSize < positionBytes || posOffset < 0) return false;
    std::size_t first = 0;
    const VertexFields fields = {{posOffset, normalOffset, colorOffset, confidenceOffset},
                                 {positionBytes, 12, floatColor ? 12 : 3, 4}};
    if (!startVertexBlock(in, mesh, count, recordSize, true, fields, first)) return false;

    const unsigned char* records = in.current();
    auto position = [&](std::size_t i, bool order) {
        const unsigned char* p = records + i * std::size_t(recordSize) + posOffset;
        return doublePositions ? loadDoublePoint(p, order) : loadPoint(p, order);
    };
    auto plausibleIn = [&](std::size_t i, bool order) {
        point p = position(i, order);
        return plausible(p[0]) && plausible(p[1]) && plausible(p[2]);
    };
    // The order is judged on the first vertex that reads as finite numbers in the order assumed: a NaN
    // says nothing about the order, and turning it for one would leave the NaN unreported and read
    // every later number, the face indices too, as garbage.
    std::size_t judged = 0;
    while (judged < std::size_t(count) && !isFinite(position(judged, swap)))
        ++judged;
    if (judged < std::size_t(count) && !plausibleIn(judged, swap) && plausibleIn(judged, !swap)) {
        verbose_printf("Compensating for bogus endianness...\n");
        swap = !swap;
    }
    verbose_printf("\n  Reading %d vertices... ", count);

    point* out = mesh->vertices.data() + first;
    const bool positionsOnly =
        !doublePositions && recordSize == 12 && normalOffset < 0 && colorOffset < 0 && confidenceOffset < 0;
    if (positionsOnly) {
        std::memcpy(static_cast<void*>(out), records, std::size_t(count) * 12);
        if (swap) {
            std::uint32_t* words = reinterpret_cast<std::uint32_t*>(out);
            for (std::size_t i = 0; i < std::size_t(count) * 3; ++i)
                words[i] = __builtin_bswap32(words[i]);
        }
    } else {
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            const unsigned char* r = records + i * std::size_t(recordSize);
            out[i] = position(i, swap);
            if (normalOffset >= 0) mesh->normals[first + i] = loadPoint(r + normalOffset, swap);
            if (colorOffset >= 0)
                mesh->colors[first + i] =
                    floatColor ? Color(loadPoint(r + colorOffset, swap)) : Color(r + colorOffset);
            if (confidenceOffset >= 0) mesh->confidences[first + i] = loadFloat(r + confidenceOffset, swap);
        }
    }
    in.skip(std::size_t(count) * std::size_t(recordSize));
    return finitePoints(out, std::size_t(count), first);
}

bool Mesh::read_vertices_ascii(MeshInput& in, Mesh* mesh, int count, int tokens, int posToken,
                               int normalToken, int colorToken, int confidenceToken, bool floatColor) {
    if (count < 1 || tokens < 3 || posToken < 0) return false;
    std::size_t first = 0;
    const VertexFields fields = {{posToken, normalToken, colorToken, confidenceToken}, {3, 3, 3, 1}};
    if (!startVertexBlock(in, mesh, count, tokens, false, fields, first)) return false;
    in.skipComments();
    verbose_printf("\n  Reading %d vertices... ", count);

    auto read3 = [&](point& p) { return in.scanFloat(p[0]) && in.scanFloat(p[1]) && in.scanFloat(p[2]); };
    for (std::size_t i = first; i < first + std::size_t(count); ++i) {
        for (int t = 0; t < tokens;) {
            bool ok = true;
            if (t == posToken) {
                ok = read3(mesh->vertices[i]);
                t += 3;
            } else if (t == normalToken) {
                ok = read3(mesh->normals[i]);
                t += 3;
            } else if (t == colorToken) {
                if (floatColor) {
                    point c;
                    ok = read3(c);
                    mesh->colors[i] = Color(c);
                } else {
                    int r = 0, g = 0, b = 0;
                    ok = in.scanInt(r) && in.scanInt(g) && in.scanInt(b);
                    mesh->colors[i] = Color(r, g, b);
                }
                t += 3;
            } else if (t == confidenceToken) {
                ok = in.scanFloat(mesh->confidences[i]);
                t += 1;
            } else {
                ok = in.skipToken();
                t += 1;
            }
            if (!ok) return false;
        }
        if (!finitePoints(&mesh->vertices[i], 1, i)) return false;
    }
    return true;
}

bool Mesh::read_faces_binary(MeshInput& in, Mesh* mesh, bool swap, int count, const FaceRecord& record) {
    if (!faceBlockFits(in, count, record, true)) return false;
    if (count == 0) return true;
    verbose_printf("\n  Reading %d faces... ", count);
    mesh->faces.reserve(mesh->faces.size() + std::size_t(count));

    const unsigned char* p = in.current();
    const unsigned char* const end = p + in.remaining();
    // Most files hold nothing but a one-byte count and int indices, nearly always three: those faces
    // skip the walk through the fields.
    const RecordField& first = record.fields[0];
    const bool plainTriangles = record.fields.size() == 1 && first.count == PlyType::UChar &&
                                (first.item == PlyType::Int || first.item == PlyType::UInt);
    std::vector<int> poly;
    for (int face = 0; face < count; ++face) {
        if (plainTriangles && end - p >= 13 && *p == 3) {
            const std::uint32_t a = loadU32(p + 1, swap), b = loadU32(p + 5, swap), c = loadU32(p + 9, swap);
            // Signed indices as read; unsigned ones beyond int take the walk below, which refuses them.
            if (first.item == PlyType::Int || (a | b | c) <= std::uint32_t(INT_MAX)) {
                mesh->faces.emplace_back(int(a), int(b), int(c));
                p += 13;
                continue;
            }
        }
        for (std::size_t k = 0; k < record.fields.size(); ++k) {
            const RecordField& field = record.fields[k];
            long long n = field.fixedItems;
            if (field.count != PlyType::None) {
                const int countSize = plyTypeSize(field.count);
                if (end - p < countSize) {
                    error_printf("The file ends inside face %d.\n", face);
                    return false;
                }
                n = loadInteger(p, field.count, swap);
                p += countSize;
                if (n < 0) {
                    error_printf("Face %d has a negative vertex count.\n", face);
                    return false;
                }
            }
            const int itemSize = plyTypeSize(field.item);
            if ((end - p) / itemSize < n) {
                error_printf("The file ends inside face %d.\n", face);
                return false;
            }
            if (int(k) == record.indices) {
                poly.resize(std::size_t(n));
                for (long long j = 0; j < n; ++j) {
                    long long v = loadInteger(p + j * itemSize, field.item, swap);
                    if (v > INT_MAX) {
                        error_printf("Face %d uses vertex %lld, beyond any mesh.\n", face, v);
                        return false;
                    }
                    poly[std::size_t(j)] = int(v);
                }
            }
            p += n * itemSize;
        }
        appendPolygon(in, mesh, poly);
    }
    in.skip(std::size_t(p - in.current()));
    return true;
}

bool Mesh::read_faces_ascii(MeshInput& in, Mesh* mesh, int count, const FaceRecord& record, bool skipLine) {
    if (!faceBlockFits(in, count, record, false)) return false;
    if (count == 0) return true;
    in.skipComments();
    verbose_printf("\n  Reading %d faces... ", count);

    std::vector<int> poly;
    for (int face = 0; face < count; ++face) {
        for (std::size_t k = 0; k < record.fields.size(); ++k) {
            const RecordField& field = record.fields[k];
            int n = field.fixedItems;
            if (field.count != PlyType::None) {
                if (!in.scanInt(n)) {
                    verbose_printf("Couldn't read vertex count for face %d\n", face);
                    return false;
                }
                if (n < 0) {
                    error_printf("Face %d has a negative vertex count.\n", face);
                    return false;
                }
            }
            if (int(k) != record.indices) {
                for (int j = 0; j < n; ++j)
                    if (!in.skipToken()) {
                        error_printf("The file ends inside face %d.\n", face);
                        return false;
                    }
                continue;
            }
            poly.clear();
            for (int j = 0; j < n; ++j) {
                int v;
                if (!in.scanInt(v)) {
                    verbose_printf("Couldn't read vertex index %d for face %d\n", j, face);
                    return false;
                }
                poly.push_back(v);
            }
        }
        appendPolygon(in, mesh, poly);
        if (skipLine) in.skipLine();
    }
    return true;
}

}  // namespace meshkernel
