// Stands in for the catalogue's periphery until it lands: the ring, revolved from its closed rectangular
// profile; no TAD fastener, so its caller takes the path of a missing part.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"

// A ring between radiusA and radiusB, height -0.5 to 0.5 about the z axis; the caller owns the mesh.
inline meshkernel::Mesh* makeRingMesh(float radiusA, float radiusB, int segments) {
    const std::vector<meshkernel::point> profile = {{radiusA, 0, -0.5f},
                                                    {radiusB, 0, -0.5f},
                                                    {radiusB, 0, 0.5f},
                                                    {radiusA, 0, 0.5f},
                                                    {radiusA, 0, -0.5f}};
    return meshkernel::MeshGenerator().revolve(segments, profile);
}

inline meshkernel::Mesh* tadFastenerMesh() {
    return nullptr;
}
