#include "documents/casefile.h"

#include <easylogging++.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "documents/projectcodec.h"
#include "documents/projectrecords.h"
#include "documents/savefile.h"
#include "documents/workerexporter.h"

// Case file, one Qt data stream of version 17 (big-endian, every float as an 8-byte double):
//   int 0xC0C0DADA, int 4, QString patient name, QString case ID, QString colour,
//   bool + mesh stream: the framework element's mesh, the supports element's mesh, the upper arch, the
//   lower arch (a false flag is followed directly by the next flag).
// The upper arch is the working arch under an upper-arch scheme and the opposing arch otherwise, so the
// upper always precedes the lower whichever was worked on.

namespace {

constexpr quint32 kCaseMagic = 0xC0C0DADA;
constexpr qint32 kCaseVersion = 4;

void writeOptionalMesh(QDataStream& out, const meshkernel::Mesh* mesh) {
    out << bool(mesh);
    if (mesh) writeMeshStream(out, *mesh);
}

const meshkernel::Mesh* elementMesh(const Object3D* element) {
    // An element always has a mesh; an empty one stands in should it ever lack one.
    static const meshkernel::Mesh empty;
    if (!element) return nullptr;
    return element->mesh ? element->mesh : &empty;
}

}  // namespace

void writeMeshStream(QDataStream& out, const meshkernel::Mesh& m) {
    project::writeVerticesAndFaces(out, m);
    out << qint32(m.vertex_values.size());
    for (float label : m.vertex_values)
        out << label;
    out << qint32(m.colors.size());
    for (const meshkernel::Color& c : m.colors)
        out << c[0] << c[1] << c[2];
    project::writeFrame(out, m);
}

bool WorkerExporter::writeCaseFile() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // Version 17 with its defaults (big-endian, floats as doubles) is the format.
    out.setVersion(project::kStreamVersion);
    out << kCaseMagic << kCaseVersion << patientName << caseId << color;
    writeOptionalMesh(out, elementMesh(framework));
    writeOptionalMesh(out, elementMesh(supports));
    const meshkernel::Mesh* upper = upperScheme ? archMesh.get() : secondArchMesh.get();
    const meshkernel::Mesh* lower = upperScheme ? secondArchMesh.get() : archMesh.get();
    writeOptionalMesh(out, upper);
    writeOptionalMesh(out, lower);

    QString error;
    if (!saveBytes(fileName, bytes, &error)) {
        LOG(WARNING) << "Case file not written to " << fileName.toStdString() << ": " << error.toStdString();
        return false;
    }
    return true;
}
