// The project writer: the body of the save task on a pool thread. It takes the stored elements of each
// group from the save record, encodes the project in memory and writes it through a QSaveFile, so the
// previous file is replaced only by a complete new one. Sets WorkerDataEM::saved and returns the record.
#pragma once

#include "documents/projectrecords.h"
#include "documents/projecttransport.h"

WorkerDataEM* saveProjectFile(WorkerDataEM* data);

namespace project {

// The elements the file keeps, as records, in scene-list order: mesh elements kept in projects, every
// plane, persistent plain axes, curves kept in projects, persistent measurement axes, persistent
// markers, and the notes.
ProjectWriteData writeDataOf(const WorkerDataEM& data);

}  // namespace project
