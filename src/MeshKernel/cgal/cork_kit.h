// The operations behind CorkMeshBoolean, each in a translation unit of its own so that the slow CGAL
// compiles run side by side. Plain header: records in, a result record out; false with an error line
// when CGAL cannot take the input. The result record starts empty.
#pragma once

#include "MeshKernel/cgal/CorkMeshBoolean.h"

namespace corkkit {

bool kitUnion(const CorkMeshRecord& first, const CorkMeshRecord& second, CorkMeshRecord& result);
bool kitIntersection(const CorkMeshRecord& first, const CorkMeshRecord& second, CorkMeshRecord& result);
bool kitDifference(const CorkMeshRecord& first, const CorkMeshRecord& second, CorkMeshRecord& result);
bool corkCutIntersection(const CorkMeshRecord& first, const CorkMeshRecord& second, CorkMeshRecord& result);
bool corkCutDifference(const CorkMeshRecord& first, const CorkMeshRecord& second, CorkMeshRecord& result);
bool kitResolveIntersections(const CorkMeshRecord& first, const CorkMeshRecord& second,
                             CorkMeshRecord& result);

inline const char* operandName(bool first) {
    return first ? "first" : "second";
}

}  // namespace corkkit
