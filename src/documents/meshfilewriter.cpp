/*
 * Writes a mesh to disk as binary STL or PLY in such a way that the target changes only after a
 * complete write. saveMeshFile turns down an empty path, a mesh without vertices and whatever
 * exportFault reports before it opens anything, then picks a writer by suffix. Both writers send
 * their bytes through put to the same QSaveFile and return false at the first failed write, which
 * leaves the commit undone. They check nothing about the mesh themselves and depend on the checks
 * made before them.
 */
#include "documents/meshfilewriter.h"

#include <easylogging++.h>

#include <QByteArray>
#include <QSaveFile>
#include <bit>
#include <cstdint>
#include <cstring>

#include "MeshKernel/Mesh.h"
#include "documents/exportcheck.h"
#include "documents/savefile.h"

namespace {

// Both formats are little-endian and the vertex block goes out as it lies in memory.
static_assert(std::endian::native == std::endian::little,
              "the mesh file writer assumes a little-endian host");

using meshkernel::Mesh;
using meshkernel::point;

bool put(QSaveFile& out, const void* data, qint64 size) {
    return writeWhole(out, static_cast<const char*>(data), size);
}

bool writeStl(QSaveFile& out, const Mesh& mesh) {
    char header[80];
    // Filled with spaces so that the header cannot begin with "solid", the word by which many
    // readers recognise text STL.
    std::memset(header, ' ', sizeof header);
    const std::uint32_t count = static_cast<std::uint32_t>(mesh.faces.size());
    if (!put(out, header, sizeof header) || !put(out, &count, sizeof count)) return false;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        // Normal, three corners, and a zero attribute count.
        char record[50] = {};
        // Bytes 0 to 11 take the normal, the corners start at 12, 24 and 36, and bytes 48 and 49
        // keep the zeros of the initialiser. Two faces make a file of 80 + 4 + 2 * 50 = 184 bytes.
        const point normal = mesh.faceNormal(static_cast<int>(f));
        std::memcpy(record, normal.data(), sizeof(point));
        for (int k = 0; k < 3; ++k)
            std::memcpy(record + 12 * (k + 1), mesh.vertices[mesh.faces[f][k]].data(), sizeof(point));
        if (!put(out, record, sizeof record)) return false;
    }
    return true;
}

bool writePly(QSaveFile& out, const Mesh& mesh) {
    QByteArray header = "ply\nformat binary_little_endian 1.0\n";
    header += "element vertex " + QByteArray::number(qulonglong(mesh.vertices.size())) + '\n';
    header += "property float x\nproperty float y\nproperty float z\n";
    if (!mesh.faces.empty()) {
        header += "element face " + QByteArray::number(qulonglong(mesh.faces.size())) + '\n';
        header += "property list uchar int vertex_indices\n";
    }
    header += "end_header\n";
    if (!put(out, header.constData(), header.size())) return false;
    // The block must match the three float properties of the header, so a point has to be exactly
    // 12 bytes.
    if (!put(out, mesh.vertices.data(), qint64(mesh.vertices.size() * sizeof(point)))) return false;
    for (const Mesh::Face& face : mesh.faces) {
        // One count byte and three 4-byte indices, packed by hand because a struct would normally
        // be padded to 16 bytes.
        char record[13];
        record[0] = 3;
        std::memcpy(record + 1, face.data(), 3 * sizeof(std::int32_t));
        if (!put(out, record, sizeof record)) return false;
    }
    return true;
}

}  // namespace

bool saveMeshFile(const QString& path, const meshkernel::Mesh& mesh) {
    if (path.isEmpty()) {
        LOG(WARNING) << "Mesh file: no file name given, nothing written";
        return false;
    }
    const std::string name = path.toStdString();
    // An empty export would only replace an earlier one with nothing.
    if (mesh.vertices.empty()) {
        LOG(WARNING) << "Mesh file " << name << ": the mesh has no vertices, nothing written";
        return false;
    }
    // Has to pass before writeStl runs, which uses face corners as vertex indices unchecked.
    if (const char* fault = exportFault(mesh)) {
        LOG(WARNING) << "Mesh file " << name << ": " << fault << ", nothing written";
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG(WARNING) << "Mesh file " << name
                     << ": cannot be opened for writing: " << file.errorString().toStdString();
        return false;
    }
    const bool written = path.endsWith(QLatin1String(".stl")) ? writeStl(file, mesh) : writePly(file, mesh);
    if (!written) {
        // Not committed: the temporary file goes away with `file`, the target stays as it was.
        LOG(WARNING) << "Mesh file " << name << ": writing failed: " << file.errorString().toStdString();
        return false;
    }
    if (!file.commit()) {
        LOG(WARNING) << "Mesh file " << name
                     << ": could not be put in place: " << file.errorString().toStdString();
        return false;
    }
    return true;
}
