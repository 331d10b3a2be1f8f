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

// The refined arches. Each pass splits every triangle into four and halves every edge, so the passes an
// arch needs, and the faces they give, follow from its face count and its mean edge length before the
// first pass. An arch that would pass its budget is not refined at all: its copy is added as read, with
// a warning. The budget is what a scan can need: four million faces, or one pass over a scan that holds
// more, and never more than kMaxRefinedFaces. A file of a few huge triangles (a hostile or broken
// project of a few hundred bytes) would otherwise take gigabytes to open.
constexpr size_t kMaxRefinedFaces = size_t(1) << 24;
constexpr size_t kRefinedFacesFloor = size_t(1) << 22;
// The refined arch is subdivided until its mean edge length is at most this (mm).
constexpr float kRefinedEdgeLength = 0.195f;

size_t refinedFaceBudget(size_t faces);
// The faces the passes give an arch of `faces` faces whose edges have the mean length `meanEdge`; the
// faces as they are for a mean that is not above kRefinedEdgeLength or not a finite number. Saturates
// once past kMaxRefinedFaces.
size_t refinedFaceCount(size_t faces, float meanEdge);
// Whether such an arch is refined: it needs no pass, or its passes stay within its budget.
bool refinementWithinBudget(size_t faces, float meanEdge);

}  // namespace project
