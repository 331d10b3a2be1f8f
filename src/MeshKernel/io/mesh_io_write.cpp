// Mesh::save: the kernel's own mesh file writers.
//
// Every byte goes through OutFile, which buffers, checks each write and the final close, and stops at
// the first failure, so a full disk is reported as a failed save rather than a short file taken for a
// good one. Byte order is applied while serialising: the mesh's arrays are never modified in place for
// a write, only the strip encoding is switched around it (and normals computed when asked for).
#include <strings.h>
#include <bit>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"

namespace meshkernel {
namespace {

// One value per output layout. parsePrefixes or formatFromSuffix picks it and the switch in
// Mesh::save runs the matching writer, so a new value needs an entry in those tables and a case in
// that switch.
enum class Format {
    PlyBinaryLE,
    PlyBinaryBE,
    PlyAscii,
    Ray,
    Obj,
    Off,
    PlainNumbers,
    StlBinary,
    CppSource,
    Collada
};

// formatGiven separates a format named by a prefix from the default value: only when it is false
// does save look at the suffix. So "obj:a.ply" is written as OBJ.
struct Options {
    Format format = Format::PlyBinaryLE;
    bool formatGiven = false;
    bool normals = false;
    bool noGrid = false;
    bool floatColors = false;
};

// Buffered output over a stdio stream that remembers the first failure and writes nothing after it.
class OutFile {
public:
    // Takes over an already open stream and gives it a buffer of 1 << 20 = 1048576 bytes. There is
    // no destructor to flush or close, so every use has to end with close().
    explicit OutFile(std::FILE* f) : f_(f), buf_(1 << 20) {}

    bool ok() const { return !failed_; }

    // Collects small pieces in the buffer. When a piece does not fit in the free room, the older
    // bytes are flushed first, which keeps the output in order.
    void put(const void* p, std::size_t n) {
        if (failed_) return;
        if (n > buf_.size() - used_) flush();
        // A block at least as large as the buffer goes straight to the stream, after the flush
        // above has emptied what came before it. For example, 100000 points of 12 bytes are
        // 1200000 bytes and take this path.
        if (n >= buf_.size()) {
            if (!failed_ && std::fwrite(p, 1, n, f_) != n) failed_ = true;
            return;
        }
        std::memcpy(buf_.data() + used_, p, n);
        used_ += n;
    }

    // Formats straight into the free part of the buffer and only retries when the text did not
    // fit. Mixing it with put and word keeps the order, since they all append at used_.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (failed_) return;
        va_list args;
        va_start(args, format);
        va_list again;
        // The first vsnprintf uses up args, so a possible second pass needs its own copy, made
        // before that call.
        va_copy(again, args);
        std::size_t room = buf_.size() - used_;
        int n = std::vsnprintf(buf_.data() + used_, room, format, args);
        // vsnprintf returns the length without the terminating zero, so a length equal to the room
        // is already cut: with 10 bytes free and n = 10, only 9 characters were stored. The
        // partial text lies beyond used_ and is therefore not flushed.
        if (n >= 0 && std::size_t(n) >= room) {
            flush();
            room = buf_.size() - used_;
            if (std::size_t(n) < room) {
                n = std::vsnprintf(buf_.data() + used_, room, format, again);
            } else {  // longer than the whole buffer: only a very long name can do that
                std::string text(std::size_t(n) + 1, '\0');
                std::vsnprintf(text.data(), text.size(), format, again);
                put(text.data(), std::size_t(n));
                // put has already accounted for these characters; a nonzero n would advance used_
                // a second time below.
                n = 0;
            }
        }
        va_end(again);
        va_end(args);
        // A negative result is a formatting error and counts as a failed write. Otherwise used_
        // moves past the text but not past its terminating zero, which the next piece overwrites.
        if (n < 0)
            failed_ = true;
        else
            used_ += std::size_t(n);
    }

    // A 32-bit value in the file's byte order.
    template <class T>
    void word(T v, bool swap) {
        static_assert(sizeof(T) == 4);
        // Takes the bit pattern of a float or an integer unchanged, so one function serves
        // coordinates, indices and counts.
        std::uint32_t u = std::bit_cast<std::uint32_t>(v);
        if (swap) u = __builtin_bswap32(u);
        put(&u, 4);
    }
    void byte(std::uint8_t b) { put(&b, 1); }

    // Flushes and closes the stream (standard output too); false when anything failed.
    bool close() {
        // The last part of the file is usually still in the buffer here, so the outcome of a save
        // is known only after this flush and fclose, which can itself report a late write error.
        // The stream is closed even after an earlier failure, and the object must not be written
        // to again.
        flush();
        if (std::fclose(f_) != 0) failed_ = true;
        return !failed_;
    }

private:
    void flush() {
        // A short count from fwrite is a failure, and it stays recorded because nothing resets
        // failed_.
        if (!failed_ && used_ && std::fwrite(buf_.data(), 1, used_, f_) != used_) failed_ = true;
        // Emptied even after a failure, so that put and print, which carry on after calling flush,
        // find room in the buffer.
        used_ = 0;
    }

    std::FILE* f_;
    std::vector<char> buf_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

// What the PLY writers put into the file.
struct PlyContent {
    // Filled in by Mesh::save and read by both the header and the data writers, so that the
    // declared properties and the written ones agree. At most one of grid, strips and faces is
    // written, tested in that order; faces may be true while one of the others wins.
    bool normals = false;
    bool colors = false;
    bool floatColors = false;
    bool confidences = false;
    bool grid = false;
    bool strips = false;
    bool faces = false;
    // True when a vertex record is nothing but its position, which lets the binary writer put out
    // the whole array at once.
    bool plainVertices() const { return !normals && !colors && !confidences; }
};

// Integer part of c * 255 + 0.5 in single precision, clamped to a byte (NaN gives 0).
int colorByte(float c) {
    // The added 0.5 makes the cut to an integer round to nearest: 0.25 gives 64.25 and so 64,
    // while 1.0 gives 255.5 and is held at 255 by the upper clamp.
    float v = c * 255.0f + 0.5f;
    // Written as a negated comparison because every comparison with NaN is false; "v <= 0" would
    // let NaN through to the conversion to int, which is undefined for it.
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return int(v);
}

// The format must hold exactly three floating-point conversions. It reaches print as a variable,
// so the compiler's format check cannot verify it here.
void print3f(OutFile& out, const char* format, const point& p) {
    out.print(format, double(p[0]), double(p[1]), double(p[2]));
}

// Ignores case. The comparison ends at the zero of a name shorter than the prefix, so a short name
// simply does not match.
bool hasPrefix(const char* s, const char* prefix) {
    return strncasecmp(s, prefix, std::strlen(prefix)) == 0;
}

bool hasSuffix(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, suffix) == 0;
}

// Strips the option prefixes off the front of the name, in any order, until none is left.
const char* parsePrefixes(const char* name, Options& o) {
    // The colon is part of each prefix, so "ply:" cannot match the start of "ply_ascii:" and the
    // order of the entries does not matter.
    static const struct {
        const char* prefix;
        Format format;
    } formats[] = {
        {"ply:", Format::PlyBinaryLE},
        {"ply_binary:", Format::PlyBinaryLE},
        {"ply_binary_le:", Format::PlyBinaryLE},
        {"le:", Format::PlyBinaryLE},
        {"ply_binary_be:", Format::PlyBinaryBE},
        {"be:", Format::PlyBinaryBE},
        {"ply_ascii:", Format::PlyAscii},
        {"ply_asc:", Format::PlyAscii},
        {"ascii:", Format::PlyAscii},
        {"asc:", Format::PlyAscii},
        {"ray:", Format::Ray},
        {"obj:", Format::Obj},
        {"off:", Format::Off},
        {"sm:", Format::PlainNumbers},
        {"stl:", Format::StlBinary},
        {"cc:", Format::CppSource},
        {"dae:", Format::Collada},
    };
    // Each pass removes what it recognises and asks for another pass. "norm:ascii:out.txt" loses
    // both prefixes in the first pass, the second finds nothing, and "out.txt" is left. If several
    // formats are named, the last one wins.
    for (bool more = true; more;) {
        more = false;
        auto option = [&](const char* prefix, bool& flag) {
            if (!hasPrefix(name, prefix)) return;
            flag = true;
            name += std::strlen(prefix);
            more = true;
        };
        option("norm:", o.normals);
        option("nogrid:", o.noGrid);
        option("cflt:", o.floatColors);
        for (const auto& f : formats) {
            if (!hasPrefix(name, f.prefix)) continue;
            o.format = f.format;
            o.formatGiven = true;
            name += std::strlen(f.prefix);
            more = true;
            break;
        }
    }
    // Points into the caller's string rather than at a copy, so it lives only as long as that
    // string does.
    return name;
}

Format formatFromSuffix(const std::string& name) {
    static const struct {
        const char* suffix;
        Format format;
    } suffixes[] = {
        {".ply", Format::PlyBinaryLE}, {".ray", Format::Ray},         {".obj", Format::Obj},
        {".off", Format::Off},         {".sm", Format::PlainNumbers}, {".stl", Format::StlBinary},
        {".cc", Format::CppSource},    {".c++", Format::CppSource},   {".cpp", Format::CppSource},
        {".c", Format::CppSource},     {".dae", Format::Collada},
    };
    // Every suffix starts with its dot, so ".c" does not match "a.cc" and the first hit is the
    // only possible one.
    for (const auto& s : suffixes)
        if (hasSuffix(name, s.suffix)) return s.format;
    // A name without a known suffix, including "-" for standard output, becomes little-endian
    // binary PLY.
    return Format::PlyBinaryLE;
}

bool isPly(Format f) {
    return f == Format::PlyBinaryLE || f == Format::PlyBinaryBE || f == Format::PlyAscii;
}

// The writers that read positions through the faces (face normals, vertex normals) need every index
// to name a vertex; a bad one would be read out of bounds.
bool facesInRange(const Mesh& m) {
    // Indices are 0-based, so with 8 vertices the valid ones are 0 through 7.
    const int nv = int(m.vertices.size());
    for (const Mesh::Face& f : m.faces)
        for (int i = 0; i < 3; ++i)
            if (f[i] < 0 || f[i] >= nv) return false;
    return true;
}

// A per-vertex list that is present must have one entry per vertex, or the writer would read past it.
bool fitsVertices(const Mesh& m, std::size_t n, const char* what) {
    // An empty list means that the mesh lacks this attribute, which is no error; save then leaves
    // it out of the file.
    if (n == 0 || n == m.vertices.size()) return true;
    error_printf("Can't write %zu %s for %zu vertices.\n", n, what, m.vertices.size());
    return false;
}

// --- PLY ---

void emit_ply_header(const Mesh& m, OutFile& out, Format format, const PlyContent& c) {
    // Each property declared below has to match what emit_vertex_lines and emit_ply_binary write,
    // in the same order and type: position, normal, colour, confidence. A reader of binary PLY
    // finds the fields from this header alone.
    const char* name = format == Format::PlyAscii      ? "ascii"
                       : format == Format::PlyBinaryBE ? "binary_big_endian"
                                                       : "binary_little_endian";
    out.print("ply\nformat %s 1.0\n", name);
    if (c.grid) {
        out.print("obj_info num_cols %d\n", m.range_grid_cols);
        out.print("obj_info num_rows %d\n", m.range_grid_rows);
    }
    out.print("element vertex %zu\n", m.vertices.size());
    out.print("property float x\nproperty float y\nproperty float z\n");
    if (c.normals) out.print("property float nx\nproperty float ny\nproperty float nz\n");
    if (c.colors) {
        const char* type = c.floatColors ? "float" : "uchar";
        out.print("property %s diffuse_red\nproperty %s diffuse_green\nproperty %s diffuse_blue\n", type,
                  type, type);
    }
    if (c.confidences) out.print("property float confidence\n");
    if (c.grid) {
        // The element count is rows times columns, one per grid cell and not one per vertex. save
        // has checked that this equals the length of range_grid, which the data writers walk.
        out.print("element range_grid %d\n", m.range_grid_rows * m.range_grid_cols);
        out.print("property list uchar int vertex_indices\n");
    } else if (c.strips) {
        // All strips together form a single element holding one list, with an int count because
        // the list can be far longer than the 255 entries a uchar count allows.
        out.print("element tristrips 1\nproperty list int int vertex_indices\n");
    } else if (c.faces) {
        out.print("element face %zu\nproperty list uchar int vertex_indices\n", m.faces.size());
    }
    out.print("end_header\n");
}

// Writes one line per vertex. Each optional list is indexed by vertex number without a check,
// which relies on the size checks in save and on need_normals having run.
void emit_vertex_lines(const Mesh& m, OutFile& out, const PlyContent& c) {
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        print3f(out, "%.7g %.7g %.7g", m.vertices[i]);
        if (c.normals) print3f(out, " %.7g %.7g %.7g", m.normals[i]);
        if (c.colors && c.floatColors) print3f(out, " %.7g %.7g %.7g", m.colors[i]);
        if (c.colors && !c.floatColors)
            out.print(" %d %d %d", colorByte(m.colors[i][0]), colorByte(m.colors[i][1]),
                      colorByte(m.colors[i][2]));
        if (c.confidences) out.print(" %.7g", double(m.confidences[i]));
        out.print("\n");
    }
}

void emit_ply_ascii(const Mesh& m, OutFile& out, const PlyContent& c) {
    emit_ply_header(m, out, Format::PlyAscii, c);
    emit_vertex_lines(m, out, c);
    if (c.grid) {
        // A negative cell has no vertex and is written as an empty list; any other cell is a list
        // of one index. A cell holding 7 becomes "1 7".
        for (int cell : m.range_grid) {
            if (cell < 0)
                out.print("0\n");
            else
                out.print("1 %d\n", cell);
        }
    } else if (c.strips) {
        // The count covers every integer in the list, including the -1 that ends each strip, so
        // the strips have to be in their file form before this runs.
        out.print("%zu ", m.tristrips.size());
        for (int s : m.tristrips)
            out.print("%d ", s);
        out.print("\n");
    } else if (c.faces) {
        for (const Mesh::Face& f : m.faces)
            out.print("3 %d %d %d\n", f[0], f[1], f[2]);
    }
}

void emit_ply_binary(const Mesh& m, OutFile& out, bool bigEndian, const PlyContent& c) {
    emit_ply_header(m, out, bigEndian ? Format::PlyBinaryBE : Format::PlyBinaryLE, c);
    // Bytes are swapped only when the file and the host differ: a big-endian file on a
    // little-endian host gives true, a little-endian file there gives false.
    const bool swap = bigEndian != (std::endian::native == std::endian::big);
    auto put3 = [&](const point& p) {
        for (int k = 0; k < 3; ++k)
            out.word(p[k], swap);
    };
    if (c.plainVertices() && !swap) {
        // Writes the positions as one block. This relies on point being three packed floats, the
        // same 12 bytes per vertex that the loop below would produce.
        out.put(m.vertices.data(), m.vertices.size() * sizeof(point));
    } else {
        // Records are packed without padding. With normals, byte colours and confidences, a vertex
        // takes 12 + 12 + 3 + 4 = 31 bytes.
        for (std::size_t i = 0; i < m.vertices.size(); ++i) {
            put3(m.vertices[i]);
            if (c.normals) put3(m.normals[i]);
            if (c.colors && c.floatColors) put3(m.colors[i]);
            if (c.colors && !c.floatColors)
                for (int k = 0; k < 3; ++k)
                    out.byte(std::uint8_t(colorByte(m.colors[i][k])));
            if (c.confidences) out.word(m.confidences[i], swap);
        }
    }
    if (c.grid) {
        for (int cell : m.range_grid) {
            // An empty cell takes one byte and a filled one five, so the size of the grid block
            // depends on its contents.
            if (cell < 0) {
                out.byte(0);
            } else {
                out.byte(1);
                out.word(cell, swap);
            }
        }
    } else if (c.strips) {
        out.word(std::int32_t(m.tristrips.size()), swap);
        for (int s : m.tristrips)
            out.word(s, swap);
    } else if (c.faces) {
        for (const Mesh::Face& f : m.faces) {
            // The uchar count from the header, then three ints: 13 bytes per face.
            out.byte(3);
            for (int k = 0; k < 3; ++k)
                out.word(f[k], swap);
        }
    }
}

// --- other formats ---

void emit_ray_file(const Mesh& m, OutFile& out) {
    // Starting with "#camera" matters when the file is read back: readAfterHash uses the first
    // word after the '#' to tell a ray file from OBJ text.
    out.print("#camera 0 0 1 0 0 -1 0 1 0 0.2\n#background 0 0 0\n#ambient 0 0 0\n#material_num 1\n");
    out.print("#material 0 0 0  1 1 1  0 0 0  0 0 0  0 0 1  -1  !!\n");
    // read_ray_file compares this count with the vertices it finds, which is how it notices a file
    // that was cut short.
    out.print("#vertex_num %zu\n", m.vertices.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        print3f(out, "#vertex %.7g %.7g %.7g", m.vertices[i]);
        // Normals are read without a test because save computes them for this format whether or
        // not "norm:" was given.
        print3f(out, "  %.7g %.7g %.7g  0 0\n", m.normals[i]);
    }
    for (const Mesh::Face& f : m.faces)
        out.print("#shape_triangle 0  %d %d %d\n", f[0], f[1], f[2]);
}

void emit_obj_text(const Mesh& m, OutFile& out, bool normals) {
    // The word after the '#' is none of those that readAfterHash takes for a ray file, so the
    // output is read back as OBJ.
    out.print("# OBJ\n");
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        print3f(out, "v %.7g %.7g %.7g", m.vertices[i]);
        if (normals) print3f(out, "\nvn %.7g %.7g %.7g", m.normals[i]);
        out.print("\n");
    }
    for (const Mesh::Face& f : m.faces) {
        // OBJ counts from 1, so the face 0 1 2 becomes "f 1 2 3". With normals it becomes "f 1//1
        // 2//2 3//3": one vn is written per vertex, in vertex order, so both indices are equal and
        // the texture slot between the slashes stays empty.
        const int a = f[0] + 1, b = f[1] + 1, c = f[2] + 1;
        if (normals)
            out.print("f %d//%d %d//%d %d//%d\n", a, a, b, b, c, c);
        else
            out.print("f %d %d %d\n", a, b, c);
    }
}

void emit_off_file(const Mesh& m, OutFile& out) {
    // The vertex and face counts, with 0 in the place of the edge count; read_off_file takes only
    // the first two.
    out.print("OFF\n%zu %zu 0\n", m.vertices.size(), m.faces.size());
    for (const point& p : m.vertices)
        print3f(out, "%.7g %.7g %.7g\n", p);
    for (const Mesh::Face& f : m.faces)
        out.print("3 %d %d %d\n", f[0], f[1], f[2]);
}

// Each count stands before its block, and faces carry no corner count of their own, which is what
// read_plain_numbers expects. Indices stay 0-based.
void emit_plain_numbers(const Mesh& m, OutFile& out) {
    out.print("%zu\n", m.vertices.size());
    for (const point& p : m.vertices)
        print3f(out, "%.7g %.7g %.7g\n", p);
    out.print("%zu\n", m.faces.size());
    for (const Mesh::Face& f : m.faces)
        out.print("%d %d %d\n", f[0], f[1], f[2]);
    out.print("0 0\n");
}

void emit_stl_binary(const Mesh& m, OutFile& out) {
    // Binary STL is little-endian, so only a big-endian host has to swap.
    const bool swap = std::endian::native == std::endian::big;
    char header[80];
    // Blanks also keep the header from starting with "solid", the word that opens a text STL file.
    std::memset(header, ' ', sizeof header);
    out.put(header, sizeof header);
    out.word(std::uint32_t(m.faces.size()), swap);
    for (std::size_t i = 0; i < m.faces.size(); ++i) {
        // One record: the face normal, the three corners, a zero attribute.
        float values[12];
        // STL has no shared vertices: each face repeats its corner positions. Both faceNormal and
        // the copies below go through the face's indices, which save has checked with
        // facesInRange.
        const point n = m.faceNormal(int(i));
        std::memcpy(values, n.data(), 12);
        for (int k = 0; k < 3; ++k)
            std::memcpy(values + 3 + 3 * k, m.vertices[m.faces[i][k]].data(), 12);
        if (swap)
            for (float& v : values)
                v = std::bit_cast<float>(__builtin_bswap32(std::bit_cast<std::uint32_t>(v)));
        // Twelve floats fill 48 of the 50 bytes and the zeroed last two are the attribute. A float
        // array or struct would not give this odd size without padding concerns, so the record is
        // built as bytes. The whole file is 84 + 50 * faces bytes long.
        char record[50] = {};
        std::memcpy(record, values, sizeof values);
        out.put(record, sizeof record);
    }
}

// The function name for the generated source: the file's base name up to its last ".", with anything
// that cannot stand in an identifier replaced by "_" (a path or "my-arch.cpp" must still compile).
std::string cppIdentifier(const std::string& filename) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name. "out/my-arch.cpp" becomes "my-arch.cpp" here, then "my-arch", and finally "my_arch".
    std::string name = filename.substr(filename.find_last_of("/\\") + 1);
    name = name.substr(0, name.rfind('.'));
    for (char& ch : name)
        if (!(ch == '_' || (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')))
            ch = '_';
    return name;
}

// Generates a function that holds the mesh as static tables and copies them into a new Mesh. In
// the generated code each resize has to come before its memcpy, which copies sizeof the table and
// so needs the vector at full length.
void emit_cpp_source(const Mesh& m, OutFile& out, const std::string& filename, bool normals,
                     bool floatColors) {
    const int nv = int(m.vertices.size()), nf = int(m.faces.size());
    const bool colors = !m.colors.empty();
    out.print("#include <cstring>\n#include \"Mesh.h\"\n\n::meshkernel::Mesh *make_%s()\n{",
              cppIdentifier(filename).c_str());
    auto floatTable = [&](const char* decl, const std::vector<point>& rows) {
        // The declaration is passed as an argument and not as the format, so print does not
        // interpret its characters.
        out.print("%s", decl);
        for (const point& p : rows)
            print3f(out, "\t\t{ %.7g, %.7g, %.7g },\n", p);
        out.print("\t};\n");
    };
    floatTable("\tstatic const float vertdata[][3] = {\n", m.vertices);
    if (normals) floatTable("\tstatic const float normdata[][3] = {\n", m.normals);
    if (colors && floatColors) {
        // The table helper takes points, so the colours are converted into a temporary list first.
        floatTable("\tstatic const float colordata[][3] = {\n",
                   std::vector<point>(m.colors.begin(), m.colors.end()));
    } else if (colors) {
        out.print("\tstatic const unsigned char colordata[][3] = {\n");
        for (const Color& c : m.colors)
            out.print("\t\t{ %d, %d, %d },\n", colorByte(c[0]), colorByte(c[1]), colorByte(c[2]));
        out.print("\t};\n");
    }
    // An empty initialiser list is no array in C++, so a point set gets no face table.
    if (nf > 0) {
        out.print("\tstatic const int facedata[][3] = {\n");
        for (const Mesh::Face& f : m.faces)
            out.print("\t\t{ %d, %d, %d },\n", f[0], f[1], f[2]);
        out.print("\t};\n");
    }
    out.print("\n\t::meshkernel::Mesh *m = new ::meshkernel::Mesh;\n");
    out.print("\tm->vertices.resize(%d);\n", nv);
    // Taking the address of element 0 needs at least one vertex, which save guarantees by refusing
    // an empty mesh.
    out.print("\tstd::memcpy(&m->vertices[0][0], vertdata, sizeof(vertdata));\n");
    if (colors) {
        out.print("\tm->colors.resize(%d);\n", nv);
        if (floatColors)
            out.print("\tstd::memcpy(&m->colors[0][0], colordata, sizeof(colordata));\n");
        else  // bytes become colours the way the readers convert them
            out.print(
                "\tfor (int i = 0; i < %d; i++)\n"
                "\t\tm->colors[i] = ::meshkernel::Color(colordata[i][0], colordata[i][1], "
                "colordata[i][2]);\n",
                nv);
    }
    if (normals) {
        out.print("\tm->normals.resize(%d);\n", nv);
        out.print("\tstd::memcpy(&m->normals[0][0], normdata, sizeof(normdata));\n");
    }
    // The same condition as for the face table above: without faces there is no facedata to name
    // and no element 0 to point at.
    if (nf > 0) {
        out.print("\tm->faces.resize(%d);\n", nf);
        out.print("\tstd::memcpy(&m->faces[0][0], facedata, sizeof(facedata));\n");
    }
    out.print("\n\treturn m;\n}\n");
}

// The parts are tied together by their ids: the scene shows the node that uses "geom", whose
// triangles index "vv", which takes its positions from source "v" and its array "coords". Renaming
// one id means changing every reference to it. The creation times are constants, so the same mesh
// gives the same file.
void emit_collada(const Mesh& m, OutFile& out) {
    out.print("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n");
    out.print("<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n");
    out.print(
        "<asset>\n <contributor/>\n <created>2012-01-01T00:00:00Z</created>\n"
        " <modified>2012-01-01T00:00:00Z</modified>\n</asset>\n");
    out.print("<library_geometries>\n <geometry id=\"geom\">\n  <mesh>\n   <source id=\"v\">\n");
    // Counts single floats, while the accessor below counts vertices of stride 3: 10 vertices give
    // 30 here and 10 there.
    out.print("    <float_array id=\"coords\" count=\"%d\">\n", 3 * int(m.vertices.size()));
    for (const point& p : m.vertices)
        print3f(out, "\t%.7g %.7g %.7g\n", p);
    out.print("    </float_array>\n    <technique_common>\n");
    out.print("     <accessor count=\"%d\" source=\"#coords\" stride=\"3\">\n", int(m.vertices.size()));
    out.print(
        "      <param name=\"X\" type=\"float\"/>\n      <param name=\"Y\" type=\"float\"/>\n"
        "      <param name=\"Z\" type=\"float\"/>\n");
    out.print("     </accessor>\n    </technique_common>\n   </source>\n");
    out.print("   <vertices id=\"vv\">\n    <input semantic=\"POSITION\" source=\"#v\"/>\n   </vertices>\n");
    out.print("   <triangles count=\"%d\">\n", int(m.faces.size()));
    out.print("    <input offset=\"0\" semantic=\"VERTEX\" source=\"#vv\"/>\n    <p>\n");
    for (const Mesh::Face& f : m.faces)
        out.print("\t%d %d %d\n", f[0], f[1], f[2]);
    out.print("    </p>\n   </triangles>\n  </mesh>\n </geometry>\n</library_geometries>\n");
    out.print(
        "<library_visual_scenes>\n <visual_scene id=\"scene\">\n  <node>\n"
        "   <instance_geometry url=\"#geom\"/>\n  </node>\n </visual_scene>\n</library_visual_scenes>\n");
    out.print("<scene>\n <instance_visual_scene url=\"#scene\"/>\n</scene>\n</COLLADA>\n");
}

}  // namespace

// Runs all its checks before the file is opened, since opening for writing empties an existing
// file. Not const in effect: it may compute normals, and it switches the strip encoding and back.
bool Mesh::save(const char* filename) {
    if (!filename || !*filename) {
        error_printf("Can't write to empty filename.\n");
        return false;
    }
    if (vertices.empty()) {
        error_printf("Empty mesh - nothing to write.\n");
        return false;
    }
    Options o;
    const std::string name = parsePrefixes(filename, o);
    if (!o.formatGiven) o.format = formatFromSuffix(name);

    const bool ply = isPly(o.format);
    // Ray files always carry normals. For formats with no place for them here, such as OFF or STL,
    // "norm:" is accepted and has no effect.
    const bool writeNormals =
        o.format == Format::Ray ||
        (o.normals && (ply || o.format == Format::Obj || o.format == Format::CppSource));
    // Has to come before need_normals and the STL writer, which reach vertices through the face
    // indices. The other writers only print the indices.
    if ((writeNormals || o.format == Format::StlBinary) && !facesInRange(*this)) {
        error_printf("Can't write [%s]: a face uses a vertex index outside the mesh.\n", name.c_str());
        return false;
    }
    // Stays all false for formats other than PLY except for normals, so no strip conversion to the
    // file form happens for them.
    PlyContent c;
    if (ply) {
        c.grid = !range_grid.empty() && !o.noGrid;
        // The signs are tested first because the product is taken unsigned: -2 rows and -3 columns
        // would wrap around to 6 and could match a grid of six cells.
        if (c.grid && (range_grid_rows < 0 || range_grid_cols < 0 ||
                       std::size_t(range_grid_rows) * std::size_t(range_grid_cols) != range_grid.size())) {
            error_printf("Range grid size does not equal num_rows*num_cols.\n");
            return false;
        }
        // A grid takes precedence over strips, so strips are only converted when they will be
        // written.
        c.strips = !c.grid && !tristrips.empty();
        c.faces = !faces.empty();
        c.colors = !colors.empty();
        c.floatColors = o.floatColors;
        c.confidences = !confidences.empty();
        if (!fitsVertices(*this, confidences.size(), "confidences")) return false;
    }
    // Only the PLY and C++ writers put out colours, so a mismatched list does not stop the other
    // formats.
    if ((ply || o.format == Format::CppSource) && !fitsVertices(*this, colors.size(), "colours"))
        return false;

    if (writeNormals) need_normals();
    c.normals = writeNormals;

    // Tested after the prefixes are gone, so "obj:-" writes OBJ text to standard output.
    const bool toStdout = name == "-";
    const char* shown = toStdout ? "standard output" : name.c_str();
    // Binary mode keeps the C library from translating line ends, which would damage the binary
    // formats on systems that do so.
    std::FILE* f = toStdout ? stdout : std::fopen(name.c_str(), "wb");
    if (!f) {
        error_printf("Error opening [%s] for writing: %s.\n", shown, std::strerror(errno));
        return false;
    }
    verbose_printf("Writing %s... ", shown);

    OutFile out(f);
    if (c.strips) convertStrips(1);  // files carry the -1-terminated form
    switch (o.format) {
        case Format::PlyAscii:
            emit_ply_ascii(*this, out, c);
            break;
        case Format::PlyBinaryLE:
            emit_ply_binary(*this, out, false, c);
            break;
        case Format::PlyBinaryBE:
            emit_ply_binary(*this, out, true, c);
            break;
        case Format::Ray:
            emit_ray_file(*this, out);
            break;
        case Format::Obj:
            emit_obj_text(*this, out, writeNormals);
            break;
        case Format::Off:
            emit_off_file(*this, out);
            break;
        case Format::PlainNumbers:
            emit_plain_numbers(*this, out);
            break;
        case Format::StlBinary:
            emit_stl_binary(*this, out);
            break;
        case Format::CppSource:
            emit_cpp_source(*this, out, name, writeNormals, o.floatColors);
            break;
        case Format::Collada:
            emit_collada(*this, out);
            break;
    }
    // Runs before the result of the write is examined, so the mesh gets its strips back after a
    // failed save as well.
    convertStrips(0);  // back to the form kept in memory, whatever form the list had before

    // Failures inside the writers are not reported by them; they surface here, along with those of
    // the final flush and close.
    if (!out.close()) {
        error_printf("Error writing file [%s].\n", shown);
        return false;
    }
    verbose_printf("Done.\n");
    return true;
}

}  // namespace meshkernel
