// The arches the window roads walk (tests/roads): the synthetic arch of the tests (resolution 24) with its
// palate (spacing 0.5) appended in the standard frame, then turned as a scan would come in
// (tests/support/turned_arch.h, synthetic_palate.h; synthetic, not clinical). The waits of the road's
// steps are timed on these inputs. Made once per process and arch; null members when the union fails.
//
//   roadArch(upper, resolution)
//                          (the road's 24 unless another is asked for) standard: the arch with its palate in
//                          the standard frame, as the accepted orientation leaves it; turned: the same turned
//                          away, as the road writes its STL file; arch: the turned arch's teeth, picks and
//                          turn
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "MeshKernel/Mesh.h"
#include "synthetic_palate.h"
#include "turned_arch.h"

namespace benchroad {

struct RoadArch {
    turnedarch::Arch arch;
    std::unique_ptr<meshkernel::Mesh> standard;
    std::unique_ptr<meshkernel::Mesh> turned;
};

inline const RoadArch& roadArch(bool upper, int resolution = 24) {
    static std::map<std::pair<bool, int>, std::unique_ptr<RoadArch>> made;
    std::unique_ptr<RoadArch>& slot = made[{upper, resolution}];
    if (slot) return *slot;
    slot = std::make_unique<RoadArch>();
    slot->arch = turnedarch::makeArch(upper, resolution);
    if (!slot->arch.original) return *slot;
    slot->standard = std::make_unique<meshkernel::Mesh>(*slot->arch.original);
    synthetic::appendPalate(*slot->standard, upper, 0.5f);
    slot->turned = std::make_unique<meshkernel::Mesh>(*slot->standard);
    for (meshkernel::point& v : slot->turned->vertices)
        v = slot->arch.turn * v;
    slot->turned->normals.clear();
    slot->turned->need_normals(true);
    return *slot;
}

}  // namespace benchroad
