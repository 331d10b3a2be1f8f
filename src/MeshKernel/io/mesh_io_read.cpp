// Mesh file reading: the entry points, the choice of format, the index-base correction, polygon
// splitting and the checks that every read result passes before the caller sees it.
#include <cerrno>
#include <climits>
#include <cstring>
#include <cwchar>
#include <exception>
#include <memory>
#include <string>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "MeshKernel/io/mesh_input.h"

namespace meshkernel {

namespace {

// Both strerror_r flavours (GNU returns the text, XSI fills the buffer).
[[maybe_unused]] const char* pickErrorText(int result, const char* buffer) {
    return result == 0 ? buffer : "unknown error";
}
[[maybe_unused]] const char* pickErrorText(const char* result, const char*) {
    return result;
}

const char* errorText(int err, char* buffer, std::size_t size) {
    return pickErrorText(strerror_r(err, buffer, size), buffer);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Wide names are UTF-32 here; the file system and the messages take UTF-8.
std::string toUtf8(const wchar_t* w) {
    std::string out;
    for (; *w; ++w) {
        std::uint32_t c = std::uint32_t(*w);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Reads as many characters as `expected` has and compares them with `expected`; false with "Can't read
// header" when the file ends first.
bool expectChars(MeshInput& in, std::string_view expected, bool& matched) {
    if (in.remaining() < expected.size()) {
        error_printf("Can't read header.\n");
        return false;
    }
    matched = std::memcmp(in.current(), expected.data(), expected.size()) == 0;
    in.skip(expected.size());
    return true;
}

// A leading '#': the first word of that line tells a ray file from OBJ text ("camera" too, since that is
// the first line our own ray writer puts out). The word must stand on the
// '#' line itself, and for OBJ the rest of the line is a comment: reading on after the word would take
// the next line's keyword for the word (losing a vertex after an empty "#" line) or the comment's own
// words for data.
bool readAfterHash(MeshInput& in, Mesh* mesh) {
    std::size_t start = in.tell() - 1;
    while (!in.atEnd() && (*in.current() == ' ' || *in.current() == '\t'))
        in.skip(1);
    const char* wordStart = in.currentText();
    std::size_t length = 0;
    while (length < in.remaining() && length < 1024 && !textscan::isSpace(wordStart[length]))
        ++length;
    std::string_view word(wordStart, length);
    if (startsWithNoCase(word, "material") || startsWithNoCase(word, "vertex") ||
        startsWithNoCase(word, "shape_") || startsWithNoCase(word, "camera")) {
        in.seek(start);
        return Mesh::read_ray_file(in, mesh);
    }
    in.skipLine();
    return Mesh::read_obj_text(in, mesh);
}

bool chooseAndRead(MeshInput& in, bool stlByName, Mesh* mesh) {
    if (stlByName) return Mesh::read_stl_binary(in, mesh);
    int c = in.get();
    bool matched = false;
    switch (c) {
        case -1:
            error_printf("Can't read header.\n");
            return false;
        case '#':
            return readAfterHash(in, mesh);
        case 'M':
            if (in.get() != 'M') return false;
            in.seek(in.tell() - 2);
            return Mesh::read_3ds_file(in, mesh);
        case 'O':
            return expectChars(in, "FF", matched) && matched && Mesh::read_off_file(in, mesh);
        case 'V':
            return expectChars(in, "IVID", matched) && matched && Mesh::read_vivid_file(in, mesh);
        case 'p':
            return expectChars(in, "ly", matched) && matched && Mesh::read_ply_file(in, mesh);
        case 'f':
        case 'g':
        case 'o':
        case 's':
        case 'u':
        case 'v':
            in.unget();
            return Mesh::read_obj_text(in, mesh);
        default:
            break;
    }
    if (c >= '0' && c <= '9') {
        in.unget();
        return Mesh::read_plain_numbers(in, mesh);
    }
    error_printf("Unknown file type.\n");
    return false;
}

// Triangle strips as stored: count-prefixed, each count followed by that many vertex indices.
bool stripsAreSound(const Mesh* mesh) {
    const std::vector<int>& s = mesh->tristrips;
    const long long nv = (long long)mesh->vertices.size();
    for (std::size_t i = 0; i < s.size();) {
        long long c = s[i];
        if (c < 0 || c > (long long)(s.size() - i - 1)) return false;
        for (std::size_t k = i + 1; k <= i + std::size_t(c); ++k)
            if (s[k] < 0 || s[k] >= nv) return false;
        i += std::size_t(c) + 1;
    }
    return true;
}

// After the reader: 0-based indices, every face index a vertex, strips well formed, quads split.
bool finishRead(MeshInput& in, Mesh* mesh) {
    mesh->fix_index_base();
    const long long nv = (long long)mesh->vertices.size();
    for (std::size_t f = 0; f < mesh->faces.size(); ++f)
        for (int j = 0; j < 3; ++j) {
            int v = mesh->faces[f][j];
            if (v < 0 || v >= nv) {
                error_printf("Face %zu uses vertex %d, but the vertices run from 0 through %lld.\n", f, v,
                             nv - 1);
                return false;
            }
        }
    if (!stripsAreSound(mesh)) {
        error_printf("The triangle strips are cut short or use vertices outside 0 through %lld.\n", nv - 1);
        return false;
    }
    settleQuads(mesh, in.pendingQuads);
    in.pendingQuads.clear();
    return true;
}

bool readPath(const char* path, bool useStdin, bool stlByName, Mesh* mesh) {
    const char* name = useStdin ? "standard input" : path;
    try {
        MeshInput in;
        if (!(useStdin ? in.openStdin() : in.openFile(path))) {
            if (in.notRegular()) {
                error_printf("Error opening [%s] for reading: it is not a regular file.\n", name);
                return false;
            }
            char buffer[256];
            error_printf("Error opening [%s] for reading: %s.\n", name,
                         errorText(errno, buffer, sizeof buffer));
            return false;
        }
        return readMeshInput(in, name, stlByName, mesh);
    } catch (const std::exception& e) {
        error_printf("Error reading file [%s]: %s.\n", name, e.what());
        return false;
    }
}

bool isStlName(std::string_view name) {
    return startsWithNoCase(name, "stl:-") || (name.size() >= 4 && endsWithNoCase(name, ".stl"));
}

// The diagonal rule of quads: split along a-c when b-d is strictly longer.
bool splitAlongAC(const Mesh* mesh, int a, int b, int c, int d) {
    const std::vector<point>& v = mesh->vertices;
    return dist2(v[b], v[d]) > dist2(v[a], v[c]);
}

}  // namespace

bool readMeshInput(MeshInput& in, const char* name, bool stlByName, Mesh* mesh) {
    if (!mesh) return false;
    try {
        verbose_printf("Reading %s... ", name);
        if (!chooseAndRead(in, stlByName, mesh) || mesh->vertices.empty() || !finishRead(in, mesh)) {
            error_printf("Error reading file [%s].\n", name);
            return false;
        }
        verbose_printf("Done.\n");
        return true;
    } catch (const std::exception& e) {
        error_printf("Error reading file [%s]: %s.\n", name, e.what());
        return false;
    }
}

bool Mesh::read_file(const char* path, Mesh* mesh) {
    if (!path || !*path || !mesh) return false;
    std::string_view name(path);
    bool useStdin = name == "-" || startsWithNoCase(name, "stl:-");
    return readPath(path, useStdin, isStlName(name), mesh);
}

bool Mesh::read_file_w(const wchar_t* path, Mesh* mesh) {
    if (!path || !*path || !mesh) return false;
    bool useStdin = std::wcscmp(path, L"-") == 0 || std::wcscmp(path, L"stl:-") == 0;
    std::string narrow;
    try {
        narrow = toUtf8(path);
    } catch (const std::exception&) {
        return false;
    }
    return readPath(narrow.c_str(), useStdin, isStlName(narrow), mesh);
}

namespace {

template <class Read, class Path>
Mesh* loadWith(Read read, Path path) {
    try {
        auto mesh = std::make_unique<Mesh>();
        return read(path, mesh.get()) ? mesh.release() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace

Mesh* Mesh::load(const char* path) {
    return loadWith(&Mesh::read_file, path);
}
Mesh* Mesh::loadW(const wchar_t* path) {
    return loadWith(&Mesh::read_file_w, path);
}
Mesh* Mesh::loadString(const std::string& path) {
    return load(path.c_str());
}

void Mesh::fix_index_base() {
    if (faces.empty()) return;
    long long lo = LLONG_MAX, hi = LLONG_MIN;
    for (const Face& f : faces)
        for (int j = 0; j < 3; ++j) {
            lo = std::min<long long>(lo, f[j]);
            hi = std::max<long long>(hi, f[j]);
        }
    const long long nv = (long long)vertices.size();
    if (lo == 0 && hi == nv - 1) return;
    if (hi - lo != nv - 1) return;
    verbose_printf("Found indices ranging from %lld through %lld\n", lo, hi);
    verbose_printf("Remapping to %d through %lld\n", 0, nv - 1);
    const int shift = int(lo);
    for (Face& f : faces)
        for (int j = 0; j < 3; ++j)
            f[j] -= shift;
}

void Mesh::add_polygon(const std::vector<int>& p) {
    const std::size_t n = p.size();
    if (n < 3) return;
    if (n == 3) {
        faces.emplace_back(p[0], p[1], p[2]);
        return;
    }
    if (n == 4) {
        const long long nv = (long long)vertices.size();
        bool inRange = true;
        for (int i : p)
            inRange = inRange && i >= 0 && i < nv;
        if (inRange && splitAlongAC(this, p[0], p[1], p[2], p[3])) {
            faces.emplace_back(p[0], p[1], p[2]);
            faces.emplace_back(p[0], p[2], p[3]);
        } else {
            faces.emplace_back(p[1], p[2], p[3]);
            faces.emplace_back(p[1], p[3], p[0]);
        }
        return;
    }
    for (std::size_t i = 2; i < n; ++i)
        faces.emplace_back(p[0], p[i - 1], p[i]);
}

void appendPolygon(MeshInput& in, Mesh* mesh, const std::vector<int>& p) {
    if (p.size() != 4) {
        mesh->add_polygon(p);
        return;
    }
    // The b-d split, which the diagonal test keeps on a tie; settleQuads may turn it.
    in.pendingQuads.push_back(int(mesh->faces.size()));
    mesh->faces.emplace_back(p[1], p[2], p[3]);
    mesh->faces.emplace_back(p[1], p[3], p[0]);
}

void settleQuads(Mesh* mesh, const std::vector<int>& pendingQuads) {
    for (int q : pendingQuads) {
        Mesh::Face& f0 = mesh->faces[std::size_t(q)];
        Mesh::Face& f1 = mesh->faces[std::size_t(q) + 1];
        const int a = f1[2], b = f0[0], c = f0[1], d = f0[2];
        if (splitAlongAC(mesh, a, b, c, d)) {
            f0 = Mesh::Face(a, b, c);
            f1 = Mesh::Face(a, c, d);
        }
    }
}

}  // namespace meshkernel
