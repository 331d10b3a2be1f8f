/*
 * Loads the bytes of a mesh into one buffer, or borrows them from memory, and scans numbers,
 * tokens and lines out of it. The open functions drop the previous bytes and set the data pointer,
 * size and position; the readers then consume from that shared position, which stays between zero
 * and the size. The textscan functions know nothing of the buffer: they move a plain pointer, and
 * the members turn it back into a position. The PLY type words at the end map to field types and
 * sizes by an ordered prefix search.
 */
#include "MeshKernel/io/mesh_input.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <filesystem>

namespace meshkernel {

namespace textscan {

bool scanInt(const char*& p, const char* end, int& value) {
    skipSpace(p, end);
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    const char* digits = q;
    long long magnitude = 0;
    for (; q < end && *q >= '0' && *q <= '9'; ++q) {
        magnitude = magnitude * 10 + (*q - '0');
        // The limit is one above INT_MAX so that "-2147483648" still converts; "2147483648" passes
        // here and is refused by the sign test after the loop. Testing at each digit also keeps a
        // long run of digits from overflowing the long long.
        if (magnitude > 2147483648LL) return false;
    }
    if (q == digits || (!negative && magnitude > INT_MAX)) return false;
    value = int(negative ? -magnitude : magnitude);
    // The caller's pointer moves past the number only on success. After a failure it stands behind
    // the white space, at the text that did not convert.
    p = q;
    return true;
}

bool scanFloat(const char*& p, const char* end, float& value) {
    skipSpace(p, end);
    const char* q = p;
    // from_chars takes no leading '+', scanf does.
    if (q < end && *q == '+') {
        ++q;
        // from_chars accepts a minus itself, so without this test "+-5" would read as -5.
        if (q < end && (*q == '+' || *q == '-')) return false;
    }
    auto r = std::from_chars(q, end, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Below or above the float range: round through double as strtof would; what still does not fit
        // (beyond double) fails.
        double d;
        auto rd = std::from_chars(q, end, d, std::chars_format::general);
        if (rd.ec != std::errc()) return false;
        value = float(d);
        p = rd.ptr;
        return true;
    }
    if (r.ec != std::errc()) return false;
    p = r.ptr;
    return true;
}

bool skipToken(const char*& p, const char* end) {
    skipSpace(p, end);
    if (p == end) return false;
    // Stops at the separator without consuming it, so a line end after the token is still there
    // for skipLine.
    while (p < end && !isSpace(static_cast<unsigned char>(*p)))
        ++p;
    return true;
}

}  // namespace textscan

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(prefix[i]);
        // Folds ASCII letters only, which keeps the result independent of the locale.
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

bool MeshInput::readAll(std::FILE* f, bool regular) {
    std::size_t capacity = std::size_t(1) << 16;
    // A regular file: one buffer of its size at opening and no more, so a file growing while it is read
    // (or lying about its end) cannot make it unbounded. Standard input grows the buffer as bytes arrive.
    if (regular) {
        if (std::fseek(f, 0, SEEK_END) != 0) return false;
        const long end = std::ftell(f);
        if (end < 0) return false;
        std::rewind(f);
        capacity = std::size_t(end);
    } else {
        // An end-of-file or error mark left by earlier reading would otherwise end this read at
        // once or fail the ferror test below.
        std::clearerr(f);
    }
    // At least one byte is allocated, so an empty file still gets a non-null data pointer.
    owned_.reset(new unsigned char[std::max<std::size_t>(capacity, 1)]);
    size_ = 0;
    for (;;) {
        if (size_ == capacity) {
            if (regular) break;
            std::unique_ptr<unsigned char[]> bigger(new unsigned char[capacity * 2]);
            std::memcpy(bigger.get(), owned_.get(), size_);
            owned_ = std::move(bigger);
            capacity *= 2;
        }
        std::size_t got = std::fread(owned_.get() + size_, 1, capacity - size_, f);
        size_ += got;
        // A short read does not end the loop, only one that returns nothing; fread does that both
        // at the end and on an error, hence the ferror test afterwards.
        if (got == 0) break;
    }
    data_ = owned_.get();
    pos_ = 0;
    if (std::ferror(f)) {
        // The callers clear errno before reading, so zero here means the failed read left no
        // reason, and a general one is given.
        if (errno == 0) errno = EIO;
        return false;
    }
    return true;
}

bool namesNonRegularFile(const char* path) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

MeshInput::~MeshInput() {
    release();
}

void MeshInput::release() {
    owned_.reset();
    data_ = nullptr;
    size_ = pos_ = 0;
}

bool MeshInput::openFile(const char* path) {
    release();
    notRegular_ = namesNonRegularFile(path);
    if (notRegular_) return false;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    errno = 0;
    bool ok = readAll(f, true);
    // fclose may overwrite errno, so the value from the read is kept across it.
    int err = errno;
    std::fclose(f);
    errno = err;
    return ok;
}

bool MeshInput::openStdin() {
    // Standard input is read to its end but left open: closing it would leave a dangling stream for any
    // later reader of "-".
    release();
    errno = 0;
    return readAll(stdin, false);
}

void MeshInput::openMemory(const void* data, std::size_t size) {
    release();
    data_ = static_cast<const unsigned char*>(data);
    size_ = data ? size : 0;
    pos_ = 0;
}

bool MeshInput::read(void* out, std::size_t n) {
    // Compared with the bytes left, because pos_ + n could wrap around for a huge n.
    if (n > remaining()) return false;
    // With no bytes loaded data_ is null, which memcpy must not be given even for a length of
    // zero.
    if (n) std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
}

bool MeshInput::skip(std::size_t n) {
    if (n > remaining()) return false;
    pos_ += n;
    return true;
}

bool MeshInput::skipToken() {
    const char* p = currentText();
    bool ok = textscan::skipToken(p, endText());
    // The position is stored even on failure, so trailing white space is consumed when no token
    // follows.
    pos_ = std::size_t(p - reinterpret_cast<const char*>(data_));
    return ok;
}

void MeshInput::skipComments() {
    for (;;) {
        int c = get();
        if (c < 0) return;
        if (textscan::isSpace(c)) continue;
        if (c == '#') {
            skipLine();
            continue;
        }
        unget();
        return;
    }
}

void MeshInput::skipLine() {
    const void* nl = std::memchr(data_ + pos_, '\n', remaining());
    pos_ = nl ? std::size_t(static_cast<const unsigned char*>(nl) - data_) + 1 : size_;
}

// The result points into the buffer and is valid only as long as those bytes are. With "ab\ncd"
// left, a limit of 10 gives "ab\n" and a limit of 1 gives "a".
std::string_view MeshInput::line(std::size_t maxLength) {
    std::size_t n = std::min(maxLength, remaining());
    const char* s = currentText();
    const void* nl = n ? std::memchr(s, '\n', n) : nullptr;
    std::size_t length = nl ? std::size_t(static_cast<const char*>(nl) - s) + 1 : n;
    pos_ += length;
    return {s, length};
}

namespace {

// The first matching prefix wins, so "int32" is already caught by the "int" row; that is harmless
// because both give the same type.
struct TypeWord {
    std::string_view prefix;
    PlyType type;
};

// Tested in this order, so that "int8" is one byte although it begins with "int".
constexpr TypeWord kTypeWords[] = {
    {"char", PlyType::Char},     {"uchar", PlyType::UChar},   {"int8", PlyType::Char},
    {"uint8", PlyType::UChar},   {"short", PlyType::Short},   {"ushort", PlyType::UShort},
    {"int16", PlyType::Short},   {"uint16", PlyType::UShort}, {"int", PlyType::Int},
    {"uint", PlyType::UInt},     {"int32", PlyType::Int},     {"uint32", PlyType::UInt},
    {"float32", PlyType::Float},
};

}  // namespace

PlyType ply_property_type(std::string_view word) {
    for (const TypeWord& w : kTypeWords)
        if (startsWithNoCase(word, w.prefix)) return w.type;
    // substr(5) cannot throw, since the "float" test before it proves five characters. A bare
    // "float" leaves an empty rest and is a Float; "float64" falls through to Double.
    if (startsWithNoCase(word, "float") && !startsWithNoCase(word.substr(5), "64")) return PlyType::Float;
    if (startsWithNoCase(word, "double") || startsWithNoCase(word, "float64")) return PlyType::Double;
    return PlyType::None;
}

int plyTypeSize(PlyType t) {
    switch (t) {
        case PlyType::Char:
        case PlyType::UChar:
            return 1;
        case PlyType::Short:
        case PlyType::UShort:
            return 2;
        case PlyType::Int:
        case PlyType::UInt:
        case PlyType::Float:
            return 4;
        case PlyType::Double:
            return 8;
        case PlyType::None:
            break;
    }
    return 0;
}

int ply_property_size(std::string_view word, bool binary) {
    PlyType t = ply_property_type(word);
    // Must come before the choice below, which would count an unknown type as one token in ASCII.
    if (t == PlyType::None) return 0;
    return binary ? plyTypeSize(t) : 1;
}

}  // namespace meshkernel
