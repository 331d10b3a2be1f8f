// The project writer: the body of the save task on a pool thread. It takes the stored elements of each
// group from the save record, encodes the project in memory and writes it through a QSaveFile, so the
// previous file is replaced only by a complete new one. Sets WorkerDataEM::saved (and error when it fails)
// and returns the record.
#pragma once

#include "documents/projectrecords.h"
#include "documents/projecttransport.h"

WorkerDataEM* saveProjectFile(WorkerDataEM* data);

class Object3D;

namespace project {

// Whether the file keeps the mesh element: one kept in projects whose mesh has vertices. An element
// without a mesh would come back as an empty model.
bool storesObject(const Object3D* object);

// The elements the file keeps, as records, in scene-list order: the mesh elements storesObject keeps, every
// plane, persistent plain axes, curves kept in projects, persistent measurement axes, persistent
// markers, and the notes.
ProjectWriteData writeDataOf(const WorkerDataEM& data);

}  // namespace project
