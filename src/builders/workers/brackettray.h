// The bracket tray export: what it reads of the scene, gathered on the GUI thread, and its pool-thread body.
//
//   gatherBracketTray(scene, record)
//                               GUI thread, before the launch: copies into the record's lowerTray the
//                               model "lowerArch" and the elements whose names contain "cut_3", then those
//                               containing "cut_4"; into upperTray "upperArch" with "cut_1", then "cut_2".
//                               An element without faces is left out.
//   workerBracketTray(record)   for the lower arch gathered (result in archMesh under "_lower") and then the
//                               upper one (secondArchMesh under "_upper"): the arch, closed with a base
//                               (one closed already as it is), united with its tray pieces, each piece's open
//                               rim first extended by a band that reaches the arch; then cleaned and
//                               hole-filled, keeping the largest part. A piece whose band end can be capped
//                               joins as a closed solid, another as the open piece. Pieces apart from each
//                               other join in one union, overlapping neighbours in later ones; a piece
//                               refused there tries alone, and, once every other piece has joined, as the
//                               solid with a straight band (below), then as the open piece; one refused every
//                               way is left out and named in the notes. A missing arch gives no result and no
//                               name; a union that refuses every piece leaves the result null, with a note. A
//                               rim ray that misses the arch ends on the arch vertex nearest its rim vertex
//                               within 3 (in the straight band: on the ray, at that vertex's depth); a piece
//                               with a rim vertex reaching the arch neither way gets no band; the notes count
//                               those that join the arch all the same. A piece that stays apart from the arch
//                               is left out of the tray, and the notes name it (by tooth, "1.3" for
//                               "cut_13"). Reads only the gathered inputs and `fileName`; any thread.
//
// The caller gathers, launches the body with QtConcurrent on the application pool and, once it finished,
// calls writeExportResults, tells the user the report and frees the record.
#pragma once

class CustomOpenGLScene;
struct WorkerExporter;

void gatherBracketTray(const CustomOpenGLScene& scene, WorkerExporter& record);
WorkerExporter* workerBracketTray(WorkerExporter* record);
