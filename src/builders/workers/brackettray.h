// The pool-thread body of the bracket tray export.
//
//   workerBracketTray(record)   for "lowerArch" (tray pieces "cut_3", "cut_4", result in archMesh under
//                               "_lower") and then "upperArch" ("cut_1", "cut_2", secondArchMesh under
//                               "_upper"): the arch, copied and closed with a base, united with its tray
//                               pieces, each piece's open rim first extended by a band that reaches the
//                               arch; then cleaned and hole-filled. A missing arch gives no result and no
//                               name; a failed union leaves the result null; a rim ray that misses the
//                               arch leaves that piece without its band. Both go into `notes`. Only
//                               `scene` and `fileName` are read. Returns the record; any thread, while the
//                               GUI keeps the scene still.
//
// The caller launches it with QtConcurrent on the global pool and, once it finished, calls
// writeExportResults, tells the user the report and frees the record.
#pragma once

struct WorkerExporter;

WorkerExporter* workerBracketTray(WorkerExporter* record);
