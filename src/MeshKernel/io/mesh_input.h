// Internal to the mesh readers: the bytes of one file being read, text scanning, and the record layouts
// that the element readers share. Callers outside the readers use Mesh::load / Mesh::read_file.
//
// A file is read whole into memory before parsing. That gives every reader the number of bytes left, which
// bounds each count a header claims before anything is allocated for it, and lets the fuzz targets and
// tests hand bytes over without a file. The file is read rather than mapped: a mapped file that another
// program cuts short while we parse it (a scan still being exported, a synced folder) would stop the
// process with a bus error, and a read only costs a copy. Scanning follows
// scanf's rules for " %d", " %f" and " %s" (leading white space skipped, the longest prefix that converts
// taken), without its locale and without undefined behaviour on overflow: an integer that does not fit in an
// int does not convert.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace meshkernel {

class Mesh;

inline constexpr bool kHostBigEndian = std::endian::native == std::endian::big;

// Scanning inside a bounded range [p, end); p advances past what was converted.
namespace textscan {
inline bool isSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
inline void skipSpace(const char*& p, const char* end) {
    while (p < end && isSpace(static_cast<unsigned char>(*p)))
        ++p;
}
bool scanInt(const char*& p, const char* end, int& value);
bool scanFloat(const char*& p, const char* end, float& value);
// Skips white space, then one token; false when only white space was left.
bool skipToken(const char*& p, const char* end);
}  // namespace textscan

bool startsWithNoCase(std::string_view text, std::string_view prefix);

// One mesh file being read: its bytes, the read position, and the quads appended during this read whose
// split waits until the index base is final (see appendPolygon).
class MeshInput {
public:
    MeshInput() = default;
    MeshInput(const MeshInput&) = delete;
    MeshInput& operator=(const MeshInput&) = delete;
    ~MeshInput();

    // Reads the whole file, as long as it was when opened; false with errno set when it cannot be opened or
    // read, or with notRegular() when the path names no regular file.
    bool openFile(const char* path);
    bool notRegular() const { return notRegular_; }
    bool openStdin();
    // Reads `size` bytes at `data` without copying them; they must outlive the reading.
    void openMemory(const void* data, std::size_t size);

    std::size_t size() const { return size_; }
    std::size_t tell() const { return pos_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    const unsigned char* current() const { return data_ + pos_; }
    const char* currentText() const { return reinterpret_cast<const char*>(data_ + pos_); }
    const char* endText() const { return reinterpret_cast<const char*>(data_ + size_); }

    int get() { return pos_ < size_ ? data_[pos_++] : -1; }
    void unget() {
        if (pos_ > 0) --pos_;
    }
    // Back (or forward) to a position inside the bytes, typically one read before.
    void seek(std::size_t pos) { pos_ = pos < size_ ? pos : size_; }
    // All n bytes, or false with nothing consumed.
    bool read(void* out, std::size_t n);
    bool skip(std::size_t n);

    bool scanInt(int& value) { return scan(textscan::scanInt, value); }
    bool scanFloat(float& value) { return scan(textscan::scanFloat, value); }
    bool skipToken();
    // White space and '#' comments running to the end of their line; stops before anything else.
    void skipComments();
    // The rest of the current line, its end included.
    void skipLine();
    // The next line with its end, at most maxLength characters of it (the rest then reads as the next
    // line, as fgets does); empty at the end of the bytes.
    std::string_view line(std::size_t maxLength);

    std::vector<int> pendingQuads;  // first face of each quad appended during this read

private:
    template <class Scan, class T>
    bool scan(Scan fn, T& value) {
        const char* p = currentText();
        bool ok = fn(p, endText(), value);
        pos_ = std::size_t(p - reinterpret_cast<const char*>(data_));
        return ok;
    }
    bool readAll(std::FILE* f, bool regular);
    void release();

    std::unique_ptr<unsigned char[]> owned_;
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pos_ = 0;
    bool notRegular_ = false;
};

// A FIFO would block the opening for good and a device such as /dev/zero never ends: readers open only
// regular files (links followed). A missing path is left to the opening, which says why.
bool namesNonRegularFile(const char* path);

// Scalar types of record fields, as PLY names them.
enum class PlyType { None, Char, UChar, Short, UShort, Int, UInt, Float, Double };

// The type a PLY type word names (case-insensitive prefix tests), None when unknown.
PlyType ply_property_type(std::string_view word);
// Bytes of one value of the named type in a binary file, or 1 (one token) in an ASCII file; 0 when the
// type is unknown.
int ply_property_size(std::string_view word, bool binary);
int plyTypeSize(PlyType t);
inline bool plyTypeIsInteger(PlyType t) {
    return t != PlyType::None && t != PlyType::Float && t != PlyType::Double;
}

// One field of a face-like record: a scalar, a list led by its count, or a fixed number of items.
struct RecordField {
    PlyType item = PlyType::Int;    // the scalar's type, or the type of the list's items
    PlyType count = PlyType::None;  // type of the list's leading count; None: `fixedItems` items
    int fixedItems = 1;             // 1 for a scalar
};

// The layout of the records of a face element: its fields in file order and which of them holds the
// vertex indices. Lists other than the index list are read past by their own counts.
struct FaceRecord {
    std::vector<RecordField> fields;
    int indices = -1;  // index into fields; -1 when the record holds no vertex indices

    // A count-led list of indices and nothing else, as OFF, VIVID and most PLY files store faces.
    static FaceRecord countedList(PlyType count, PlyType item) { return {{{item, count, 0}}, 0}; }
    // Three indices and no count.
    static FaceRecord triple() { return {{{PlyType::Int, PlyType::None, 3}}, 0}; }
};

// Byte-order helpers for the binary readers.
inline std::uint32_t loadU32(const unsigned char* p, bool swap) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return swap ? __builtin_bswap32(v) : v;
}
inline std::uint16_t loadU16(const unsigned char* p, bool swap) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return swap ? __builtin_bswap16(v) : v;
}
inline float loadFloat(const unsigned char* p, bool swap) {
    return std::bit_cast<float>(loadU32(p, swap));
}
inline double loadDouble(const unsigned char* p, bool swap) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return std::bit_cast<double>(swap ? __builtin_bswap64(v) : v);
}

// A double as the float a mesh keeps: beyond float's range it becomes an infinity (which the readers
// refuse as not finite) rather than an undefined conversion.
inline float narrowToFloat(double v) {
    if (v > double(std::numeric_limits<float>::max())) return std::numeric_limits<float>::infinity();
    if (v < -double(std::numeric_limits<float>::max())) return -std::numeric_limits<float>::infinity();
    return float(v);
}

// Mesh::read_vertices_binary, with positions stored as three 64-bit floats when doublePositions is set
// (PLY's "property double x"); they are kept as floats.
bool readBinaryVertices(MeshInput& in, Mesh* mesh, int count, int recordSize, int posOffset,
                        bool doublePositions, int normalOffset, int colorOffset, bool floatColor,
                        int confidenceOffset, bool& swap);

// Hands a polygon of a file to the mesh during a read. Quads are appended with a provisional split and
// remembered in in.pendingQuads: their split compares vertex positions, which may be read only once the
// index base is corrected and every index is known to be in range (settleQuads, after the read).
void appendPolygon(MeshInput& in, Mesh* mesh, const std::vector<int>& poly);
void settleQuads(Mesh* mesh, const std::vector<int>& pendingQuads);

// The reading behind Mesh::read_file once the bytes are at hand: the format chosen by `stlByName` or by
// the first bytes, the reader, the index-base correction and the checks of the result. `name` is shown in
// messages. Exceptions of the standard library (allocation) become a failed read.
bool readMeshInput(MeshInput& in, const char* name, bool stlByName, Mesh* mesh);

}  // namespace meshkernel
