/*
 * Projects the vertices onto a direction in one pass, tracking both ends; a NaN projection fails
 * both tests and is skipped.
 */
#include "MeshKernel/extremes.h"

#include <cfloat>

namespace meshkernel {

void extremesAlongDirection(const Mesh& mesh, const point& centre, const point& direction, float& min,
                            float& max, point& minVertex, point& maxVertex) {
    min = FLT_MAX;
    max = -FLT_MAX;
    for (const point& v : mesh.vertices) {
        const float s = dot(direction, v - centre);
        if (s < min) {
            min = s;
            minVertex = v;
        }
        // Not an else: the first vertex has to set both ends.
        if (s > max) {
            max = s;
            maxVertex = v;
        }
    }
}

}  // namespace meshkernel
