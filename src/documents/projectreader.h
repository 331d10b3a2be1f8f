// The project reader: the body of the open task on a pool thread for a ".3dw" path. It decodes the file
// (refusing it whole when it is damaged: the record then carries only the path and the reason in
// `error`), renames legacy band elements, derives the band bodies and refined arches that older projects
// did not store, and trims the parts of the digital distalizer scheme (54) against the arch. It always
// returns a new record; the caller owns it.
#pragma once

#include <QString>

#include "documents/projecttransport.h"

WorkerDataIM* loadProjectFile(const QString& path, const QString& baseName);

namespace project {

// What the reader adds to decoded records, in order: band bodies from selections, refined arches, and
// the scheme-54 trimming. Exposed for the tests.
void deriveRecords(WorkerDataIM& data);

// Refinement stops at this many faces even when the edges are still long: a file's arch with huge
// edges must not subdivide without end.
constexpr size_t kMaxRefinedFaces = size_t(1) << 24;
// The refined arch is subdivided until its mean edge length is at most this (mm).
constexpr float kRefinedEdgeLength = 0.195f;

}  // namespace project
