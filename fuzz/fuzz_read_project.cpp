// The project file decoder on raw bytes: whatever the input, it either refuses the file or delivers
// records that hold together (face indices inside the vertex list, every note present), and what it
// delivers survives a save unchanged: encoded, decoded and encoded again it gives the same bytes. (The
// input's own bytes need not come back: an older version, a record of a newer one or a double that
// does not fit a float is written in today's form.)
#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "MeshKernel/Mesh.h"
#include "documents/note.h"
#include "documents/projectfile.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

ProjectWriteData writeDataOf(const ProjectContents& c) {
    ProjectWriteData w;
    for (const ObjectRecord& o : c.objects)
        w.objects.push_back(
            {o.name, o.mesh.get(), o.color, o.alpha, o.visible, o.everPositioned, o.positioned});
    w.planes = c.planes;
    w.axes = c.axes;
    w.curves = c.curves;
    w.measureAxes = c.measureAxes;
    w.markers = c.markers;
    for (const note* n : c.notes)
        w.notes.append(n);
    w.scheme = c.scheme;
    w.prefs = c.prefs;
    w.designerName = c.designerName;
    w.designerEmail = c.designerEmail;
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    ProjectContents contents;
    QString error;
    if (!project::decodeProject(bytes, contents, &error)) {
        require(!error.isEmpty() && contents.objects.empty() && contents.notes.isEmpty());
        return 0;
    }
    for (const ObjectRecord& o : contents.objects) {
        require(o.mesh != nullptr);
        const std::size_t nv = o.mesh->vertices.size();
        for (const meshkernel::Mesh::Face& f : o.mesh->faces)
            for (int k = 0; k < 3; ++k)
                require(f[k] >= 0 && std::size_t(f[k]) < nv);
    }
    for (const note* n : contents.notes)
        require(n != nullptr);

    const QByteArray saved = project::encodeProject(writeDataOf(contents));
    ProjectContents again;
    require(project::decodeProject(saved, again, &error));
    require(project::encodeProject(writeDataOf(again)) == saved);
    return 0;
}
