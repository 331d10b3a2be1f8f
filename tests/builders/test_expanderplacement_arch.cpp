// The expander placement on the synthetic arches with a palate (synthetic_arch.h, synthetic_palate.h;
// synthetic, not clinical): the catalogue body rises from below the palate (sinks onto the lower arch)
// until its clearance boxes would take in an arch vertex, checked against every vertex of the arch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MeshKernel/box_query.h"
#include "MeshKernel/kdtree.h"
#include "builders/expanderplacement.h"
#include "builders/expandervariants.h"
#include "synthetic_arch.h"
#include "synthetic_palate.h"

#ifndef TAVRO_TEST_CACHE
#define TAVRO_TEST_CACHE "synthetic"
#endif

using meshkernel::Mesh;
using meshkernel::point;
using namespace expanderplacement;

namespace {

// Brute force: some arch vertex within reach of the body's centre lies strictly inside some box.
bool boxesHoldArchVertex(const Mesh& body, const Boxes& boxes, const Mesh& arch, const point& offset) {
    const point axes[3] = {body.getFrameAxisX(), body.getFrameAxisY(), body.getFrameAxisZ()};
    const point centre = body.bounding_sphere.center + offset;
    const float reach = kQueryReach * body.bounding_sphere.r;
    for (const point& v : arch.vertices) {
        if (meshkernel::dist2(v, centre) >= reach * reach) continue;
        for (const ClearanceBox& b : boxes)
            if (meshkernel::pointInBox(v, point(b.centreX, b.centreY, b.centreZ) + offset,
                                       point(b.halfX, b.halfY, b.halfZ), axes))
                return true;
    }
    return false;
}

std::unique_ptr<Mesh> archWithPalate(bool upper) {
    const synthetic::ArchParams params{upper, 24, 2};
    std::unique_ptr<Mesh> arch = synthetic::archModel(params, synthetic::teeth(params), TAVRO_TEST_CACHE);
    if (arch) synthetic::appendPalate(*arch, upper, 0.5f);
    return arch;
}

}  // namespace

TEST(ExpanderPlacementOnArch, BodyStopsOneStepShortOfThePalate) {
    const struct {
        const char* what;
        int scheme;
        bool upper;
        int variant;
        point marker;
    } cases[] = {
        {"K2720 under the palate", 0, true, 1, point(0, -9, -22)},
        {"wide K2720 further forward", 0, true, 5, point(0, -9, -14)},
        {"K2711 on the lower arch", 15, false, 0, point(0, -20, -22)},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<Mesh> arch = archWithPalate(c.upper);
        ASSERT_NE(arch, nullptr) << "the synthetic arch union failed";
        const meshkernel::KDtree tree(arch->vertices);
        const ExpanderVariant variant{c.scheme, 0, 0.8f, !c.upper};
        std::unique_ptr<Mesh> body = expanderBody(variant, c.variant);
        Boxes boxes = expanderBoxes(variant, c.variant);
        ASSERT_NE(body, nullptr) << c.what;
        setEditingFrame(*body);
        PlacementInput in;
        in.scheme = c.scheme;
        in.lowerArch = !c.upper;
        in.marker = c.marker;
        in.arch = &tree;
        const Placement p = placeExpanderBody(*body, boxes, in);
        EXPECT_TRUE(p.contact.contact) << c.what;
        EXPECT_GT(p.contact.steps, 1) << c.what;
        EXPECT_LT(p.contact.steps, kMaxSteps) << c.what;
        // Clear of the arch where it stopped, and one step further it would not be.
        EXPECT_FALSE(boxesHoldArchVertex(*body, boxes, *arch, point(0, 0, 0))) << c.what;
        EXPECT_TRUE(boxesHoldArchVertex(*body, boxes, *arch, contactStep(!c.upper))) << c.what;
        // It rose (sank) from the marker, and stays on the midline.
        const point at = body->getReferencePoint();
        EXPECT_NEAR(at[0], 0.0f, 1e-4f) << c.what;
        EXPECT_NEAR(at[2], c.marker[2], 1e-4f) << c.what;
        EXPECT_GT(c.upper ? at[1] - c.marker[1] : c.marker[1] - at[1], 0.0f) << c.what;
    }
}
