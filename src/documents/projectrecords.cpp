#include "documents/projectrecords.h"

#include "Commands/note.h"
#include "MeshKernel/Mesh.h"

ObjectRecord::ObjectRecord() = default;
ObjectRecord::~ObjectRecord() = default;
ObjectRecord::ObjectRecord(ObjectRecord&&) noexcept = default;
ObjectRecord& ObjectRecord::operator=(ObjectRecord&&) noexcept = default;

ProjectContents::~ProjectContents() {
    qDeleteAll(notes);
}
