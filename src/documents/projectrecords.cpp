/*
 * Defines the records' special members here, where Mesh and note are complete types, as deleting
 * them requires.
 */
#include "documents/projectrecords.h"

#include "MeshKernel/Mesh.h"
#include "documents/note.h"

ObjectRecord::ObjectRecord() = default;
ObjectRecord::~ObjectRecord() = default;
ObjectRecord::ObjectRecord(ObjectRecord&&) noexcept = default;
ObjectRecord& ObjectRecord::operator=(ObjectRecord&&) noexcept = default;

ProjectContents::~ProjectContents() {
    qDeleteAll(notes);
}
