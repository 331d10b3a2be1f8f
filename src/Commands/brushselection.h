// The spherical brush of the painting commands (band areas, unloading areas). A pick marks, or clears,
// the vertices of the painted mesh that lie inside a sphere about the pick and are connected through the
// sphere to the vertex nearest to the pick; the painted area is the mesh's vertex selection, and a face
// belongs to it when all three of its vertices are marked.
//
//   BrushSelection brush;
//   brush.setRadius(r)                   the sphere's radius in model units
//   brush.apply(mesh, tree, p, select)   one application; `tree` indexes mesh.vertices. The seed is the
//                                        vertex nearest to p strictly within the radius; none: NoVertex.
//                                        The seed of the stroke's last application again: SameSeed,
//                                        nothing done. Otherwise the fill sets (select) or clears the
//                                        bits and, when any bit changed, renews every face bit: Changed,
//                                        else Unchanged.
//   brush.endStroke()                    the next application fills whatever its seed
//
//   brushRadius(R, val)                  the radius of slider value val over a bounding-sphere radius R
//   brushRadiusText(r), brushToolTip(val, r)   "0.75mm", "10% - 0.75mm"
//   brushSelects(modifiers, threeButtons)      false while the deselect key is held: Control with the
//                                              three-button mouse, else Shift
//   markFacesOfMarkedVertices(mesh, threads)   the face pass; whole bit words per thread, so the result
//                                              is the same on any number of threads (0: OpenMP's default)
//   hasSelectedFace(mesh)
//   writeBitsByWords(bits, n, value, threads)  bits sized n, bit i = value(i), in parallel with whole bit
//                                              words per thread (value may read bit i itself)
//
// A brush is used on the GUI thread; only the face pass runs an OpenMP team, joined before it returns.
#pragma once

#include <omp.h>

#include <QString>
#include <Qt>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "MeshKernel/BitList.h"
#include "MeshKernel/Vec.h"

namespace meshkernel {
class KDtree;
class Mesh;
}  // namespace meshkernel

class BrushSelection {
public:
    enum class Outcome { NoVertex, SameSeed, Unchanged, Changed };

    void setRadius(float radius) { radius2_ = radius * radius; }
    float radius2() const { return radius2_; }
    int lastSeedVertex() const { return lastSeed_; }

    Outcome apply(meshkernel::Mesh& mesh, const meshkernel::KDtree& tree, const meshkernel::point& p,
                  bool select);
    void endStroke() { lastSeed_ = -1; }

private:
    // Marks the vertices of the fill; false when every bit already had the wanted state.
    bool fill(meshkernel::Mesh& mesh, int seed, const meshkernel::point& p, bool select);

    float radius2_ = 0.0f;
    int lastSeed_ = -1;
    // A vertex is visited by the current fill when its stamp equals `generation_`: no clearing per pick.
    std::vector<std::uint32_t> stamps_;
    std::uint32_t generation_ = 0;
    std::vector<int> stack_;
};

float brushRadius(float sphereRadius, int sliderValue);
QString brushRadiusText(float radius);
QString brushToolTip(int sliderValue, float radius);
bool brushSelects(Qt::KeyboardModifiers modifiers, bool threeButtons);

void markFacesOfMarkedVertices(meshkernel::Mesh& mesh, int threads = 0);
bool hasSelectedFace(const meshkernel::Mesh& mesh);

template <class Value>
void writeBitsByWords(meshkernel::BitList& bits, std::size_t n, Value value, int threads = 0) {
    bits.resize(n);
    // Each iteration owns one whole word of bits, so no two threads ever write the same word.
    const long words = long((n + meshkernel::BitList::kWordBits - 1) / meshkernel::BitList::kWordBits);
    const int team = threads > 0 ? threads : omp_get_max_threads();
#pragma omp parallel for schedule(static) num_threads(team) if (words > 16)
    for (long w = 0; w < words; ++w) {
        const std::size_t begin = std::size_t(w) * meshkernel::BitList::kWordBits;
        const std::size_t end = std::min(begin + meshkernel::BitList::kWordBits, n);
        for (std::size_t i = begin; i < end; ++i)
            bits.set(i, value(i));
    }
}
