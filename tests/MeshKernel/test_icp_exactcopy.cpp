// Registration onto an exact copy of a part of a mesh: most pairs coincide exactly, the rest differ by
// the rounding of their coordinates, and none of those may count as an outlier.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MeshKernel/alignment.h"
#include "MeshKernel/icp.h"
#include "MeshKernel/kdtree.h"
#include "messages_capture.h"
#include "pose_helpers.h"

using namespace meshkernel;
using posetest::poseGap;
using posetest::QuietTest;

namespace {

// The faces of m whose vertices all lie in the box [x0, x1] x [y0, y1], as a mesh of their own.
Mesh partOf(const Mesh& m, float x0, float x1, float y0, float y1) {
    Mesh part;
    std::map<int, int> index;
    auto take = [&](int v) {
        auto [it, added] = index.try_emplace(v, int(part.vertices.size()));
        if (added) part.vertices.push_back(m.vertices[std::size_t(v)]);
        return it->second;
    };
    for (const Mesh::Face& f : m.faces) {
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const point& p = m.vertices[std::size_t(f[k])];
            inside = inside && p[0] >= x0 && p[0] <= x1 && p[1] >= y0 && p[1] <= y1;
        }
        if (inside) part.faces.push_back({take(f[0]), take(f[1]), take(f[2])});
    }
    return part;
}

// A CDF that puts equal mass on the listed vertices only: with a tiny increment the sampling draws
// exactly these, whatever the random draws are.
std::vector<float> cdfOn(std::size_t n, const std::vector<int>& chosen) {
    std::vector<float> cdf(n, 0.0f);
    for (std::size_t k = 0; k < chosen.size(); ++k)
        for (std::size_t i = std::size_t(chosen[k]); i < n; ++i)
            cdf[i] = float(k + 1) / float(chosen.size());
    for (std::size_t i = std::size_t(chosen.back()); i < n; ++i)
        cdf[i] = 1.0f;
    return cdf;
}

struct StepCase {
    const char* name;
    bool pointToPlane;
    int rounded;  // of the 40 sampled vertices, this many differ by one unit in the last place in x
    int lifted;   // and this many lie 0.05 off the copy in z
    int rejected;
};

class ExactCopyStep : public QuietTest, public testing::WithParamInterface<StepCase> {};

// Mesh 2 is a vertex-for-vertex copy of mesh 1 at the same place; 20 interior vertices of each mesh are
// sampled, each pairing with its own copy.
TEST_P(ExactCopyStep, RejectsOnlyRealOutliers) {
    const StepCase& c = GetParam();
    Mesh m1 = posetest::scanPatch(60, 40), m2 = m1;
    std::vector<int> chosen;  // interior vertices, no two of them neighbours
    for (int j = 4; j <= 36; j += 8)
        for (int i = 6; i <= 54; i += 12)
            chosen.push_back(j * 61 + i);
    ASSERT_EQ(chosen.size(), 25u);
    chosen.resize(20);
    std::vector<int> from1, from2;
    for (std::size_t k = 0; k < chosen.size(); ++k)
        (k % 2 ? from2 : from1).push_back(chosen[k]), (k % 2 ? from2 : from1).push_back(chosen[k] + 2);
    // The changed copies: the first `rounded` samples move by rounding, the next `lifted` ones by 0.05.
    std::vector<int> all = from1;
    all.insert(all.end(), from2.begin(), from2.end());
    ASSERT_EQ(all.size(), 40u);
    for (int k = 0; k < c.rounded + c.lifted; ++k) {
        point& v = m2.vertices[std::size_t(all[std::size_t(k)])];
        if (k < c.rounded)
            v[0] = std::nextafter(v[0], INFINITY);
        else
            v[2] += 0.05f;
    }
    const KDtree kd1(m1.vertices), kd2(m2.vertices);
    std::vector<float> cdf1 = cdfOn(m1.vertices.size(), from1), cdf2 = cdfOn(m2.vertices.size(), from2);
    const std::vector<float> w1(m1.vertices.size(), 1.0f), w2(m2.vertices.size(), 1.0f);
    xform xf2;
    float maxdist = 1.0f, incr = 1e-6f, err = -1.0f;
    UniformRandom draws;
    const std::string printed = kernelMessages([&] {
        err = c.pointToPlane ? icpPointToPlaneStep(&m1, &m2, xform(), xf2, &kd1, &kd2, w1, w2, maxdist, 2,
                                                   cdf1, cdf2, incr, false, false, false, draws)
                             : icpPointToPointStep(&m1, &m2, xform(), xf2, &kd1, &kd2, maxdist, 2, cdf1, cdf2,
                                                   incr, false, draws);
    });
    EXPECT_NE(printed.find("Generated 40 pairs"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Rejected " + std::to_string(c.rejected) + " pairs"), std::string::npos)
        << printed;
    ASSERT_GE(err, 0.0f) << printed;
    EXPECT_LT(poseGap(xf2, xform(), m2.vertices), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactCopyStep,
                         testing::Values(StepCase{"PointToPointKeepsRoundedPairs", false, 18, 0, 0},
                                         StepCase{"PointToPlaneKeepsRoundedPairs", true, 18, 0, 0},
                                         StepCase{"PointToPointStillDropsLiftedPairs", false, 0, 10, 10},
                                         StepCase{"PointToPlaneStillDropsLiftedPairs", true, 4, 10, 10}),
                         [](const testing::TestParamInfo<StepCase>& info) {
                             return std::string(info.param.name);
                         });

class ExactCopyRegistration : public QuietTest, public testing::WithParamInterface<bool> {};

// A part of a scan patch, copied exactly and then stored in another frame, registers back where it came
// from: its pose differs from the true one only by rounding.
TEST_P(ExactCopyRegistration, PartReturnsToItsPlace) {
    const bool scale = GetParam();
    Mesh whole = posetest::scanPatch(60, 40), part = partOf(whole, 8, 20, 4, 16);
    const xform pose = posetest::rigidPose({0.3f, 0.5f, 1.0f}, 17.0, {14, 10, 1}, {3.3f, -2.2f, 1.1f});
    const xform back = invert_xform(pose);
    for (point& v : part.vertices)
        v = back * v;
    xform xf2 = pose;
    float distance = -1.0f;
    ASSERT_TRUE(alignMeshesICP(&whole, &part, xform(), xf2, distance, false, scale, 0, false));
    EXPECT_GE(distance, 0.0f);
    EXPECT_LT(distance, 1e-4f);
    EXPECT_LT(poseGap(xf2, pose, part.vertices), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(RigidAndScaled, ExactCopyRegistration, testing::Bool());

}  // namespace
