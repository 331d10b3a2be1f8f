// Tube paths trimmed at band areas: the trims on a straight row of points against bands made of points on
// that row.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "3DObjects/Object3D.h"
#include "MeshKernel/Mesh.h"
#include "builders/frameworkconstructors/bandpaths.h"

namespace {

using frameworkconstructors::trimArmAtBand;
using frameworkconstructors::trimCurveAtBands;
using meshkernel::Mesh;
using meshkernel::point;

constexpr int kPoints = 20;

std::vector<point> row() {
    std::vector<point> p;
    for (int i = 0; i < kPoints; ++i)
        p.emplace_back(float(i), 0.0f, 0.0f);
    return p;
}

// A band whose vertices lie on the row's points first..last, 0.05 off the row.
std::unique_ptr<Object3D> band(int first, int last) {
    auto* m = new Mesh;
    for (int i = first; i <= last; ++i)
        m->vertices.emplace_back(float(i), 0.05f, 0.0f);
    return std::make_unique<Object3D>(m, "band", QString(), 1, 1, 1, true);
}

// The first and one-past-last index of a trimmed row within the original one (-1, -1 when empty).
std::pair<int, int> span(const std::vector<point>& p) {
    if (p.empty()) return {-1, -1};
    return {int(p.front()[0]), int(p.back()[0]) + 1};
}

TEST(BandPaths, ArmsAreTrimmedAtTheBandTheyTouchFirst) {
    auto start = band(0, 4), end = band(15, 19), all = band(0, 19), away = band(40, 45);
    const struct {
        const char* what;
        std::vector<Object3D*> bands;
        std::pair<int, int> kept;
    } cases[] = {
        {"starts on a band: the first point beyond it stays", {start.get()}, {5, 20}},
        {"ends on a band: the first point off it goes too", {end.get()}, {0, 14}},
        {"both ends, end band listed first", {end.get(), start.get()}, {0, 14}},
        {"both ends, start band listed first", {start.get(), end.get()}, {5, 20}},
        {"lying wholly on its band", {all.get()}, {0, 20}},
        {"touching no band", {away.get()}, {0, 20}},
        {"no bands", {}, {0, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(span(trimArmAtBand(row(), c.bands, 0.1f, 0.5f)), c.kept);
    }
    EXPECT_TRUE(trimArmAtBand({}, {start.get()}, 0.1f, 0.5f).empty());
}

TEST(BandPaths, SupportBarsAreTrimmedAtBothEnds) {
    auto start = band(0, 4), end = band(15, 19), away = band(40, 45), allButSeven = band(0, 6),
         afterSeven = band(8, 19);
    const struct {
        const char* what;
        std::vector<Object3D*> bands;
        std::pair<int, int> kept;
    } cases[] = {
        {"bands at both ends", {start.get(), end.get()}, {5, 14}},
        {"bands at neither end: the last point goes", {away.get()}, {0, 19}},
        {"no bands: the last point goes", {}, {0, 19}},
        {"one point off the bands: nothing", {allButSeven.get(), afterSeven.get()}, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(span(trimCurveAtBands(row(), c.bands, 0.1f)), c.kept);
    }
    // Every point on a band: nothing is dropped at either end.
    auto all = band(0, 19);
    EXPECT_EQ(span(trimCurveAtBands(row(), {all.get()}, 0.1f)), std::make_pair(0, 20));
    EXPECT_TRUE(trimCurveAtBands({}, {start.get()}, 0.1f).empty());
}

}  // namespace
