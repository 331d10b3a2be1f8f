#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/SDF/sdf_render.h"
#include "MeshKernel/components.h"
#include "mesh_checks.h"
#include "messages_capture.h"

namespace {

using namespace meshkernel;
using MeshPtr = std::unique_ptr<Mesh>;

MeshPtr polygonise(const SDF_Base& root, double cell) {
    const double c[3] = {cell, cell, cell};
    return MeshPtr(SDF_Render().toMesh(&root, c, 0.0));
}

int componentCount(Mesh& m) {
    std::vector<int> comps, sizes;
    findComponents(&m, comps, sizes, 0);
    return int(sizes.size());
}

void expectFinite(const Mesh& m) {
    for (const point& p : m.vertices)
        for (int a = 0; a < 3; ++a)
            ASSERT_TRUE(std::isfinite(p[a]));
}

TEST(SdfRender, UnitSphereIsOneClosedOutwardComponentAtEveryCell) {
    const SDF_Sphere sphere(point(0, 0, 0), 1.0f);
    const double sphereVolume = 4.0 / 3.0 * std::numbers::pi;
    // 0.35 and 0.3 leave a remainder: the grid must still reach past the sphere's far side.
    for (double cell : {0.35, 0.3, 0.2, 0.1}) {
        SCOPED_TRACE(cell);
        MeshPtr m = polygonise(sphere, cell);
        ASSERT_TRUE(m);
        expectFinite(*m);
        EXPECT_EQ(meshchecks::borderEdges(*m), 0);
        EXPECT_EQ(componentCount(*m), 1);
        const double v = meshchecks::signedVolume(*m);
        EXPECT_GT(v, 0.0);
        if (cell == 0.1) {
            EXPECT_NEAR(v, sphereVolume, 0.02 * sphereVolume);
        }
        m->need_bounding_box();
        EXPECT_GT(m->bounding_box.max[0], 0.85f);
        EXPECT_LT(m->bounding_box.min[0], -0.85f);
    }
}

TEST(SdfRender, CubeWithOnlyCornerZeroInsideFacesAwayFromIt) {
    SDF_Grid grid;
    grid.origin = dpoint(0, 0, 0);
    grid.cell = dpoint(1, 1, 1);
    grid.nx = grid.ny = grid.nz = 2;
    grid.values.reset(new double[8]);
    for (int s = 0; s < 8; ++s)
        grid.values[s] = 1.0;
    grid.values[0] = -1.0;  // corner 0, sample (0, 0, 0)
    MeshPtr soup(SDF_Render::marchGrid(grid, 0.0));
    ASSERT_TRUE(soup);
    ASSERT_EQ(soup->faces.size(), 1u);
    // Edge 0 along x, edge 8 along y, edge 3 along z, each cut half way.
    EXPECT_EQ(soup->vertices[0], point(0.5f, 0, 0));
    EXPECT_EQ(soup->vertices[1], point(0, 0.5f, 0));
    EXPECT_EQ(soup->vertices[2], point(0, 0, 0.5f));
    EXPECT_GT(dot(soup->faceNormal(0), point(1, 1, 1)), 0.99f);
}

// A node with a given answer inside a sphere's box, to feed the polygoniser odd samples.
struct Answer : SDF_Base {
    std::function<double(const dpoint&)> f;
    explicit Answer(std::function<double(const dpoint&)> fn) : f(std::move(fn)) {
        setBounds({-1.1, -1.1, -1.1}, {2.2, 2.2, 2.2});
    }
    double distance(const dpoint& p) const override { return isOutside(p) ? 1.0 : f(p); }
};

TEST(SdfRender, NothingInsideGivesNull) {
    Answer everywhereOutside([](const dpoint&) { return 0.5; });
    SDF_union empty;
    Answer zero([](const dpoint&) { return 0.0; });  // exact zeros count as outside
    for (const SDF_Base* root : std::vector<const SDF_Base*>{&everywhereOutside, &empty, &zero})
        EXPECT_FALSE(polygonise(*root, 0.2));
}

TEST(SdfRender, SurfacesThroughSamplesStayClosed) {
    // Surfaces through grid samples, exactly or within the weld tolerance: a cube, and two cubes that
    // touch on a plane of samples with inside samples on both sides. The vertices there must not collapse
    // onto the samples, which joined the two touching faces into edges of four faces.
    const auto box = [](const dpoint& p, double cx) {
        return std::max({std::abs(p[0] - cx), std::abs(p[1]), std::abs(p[2])}) - 0.375;
    };
    const std::function<double(const dpoint&)> shapes[] = {
        [](const dpoint& p) {
            return std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])}) - 0.5;
        },
        [box](const dpoint& p) { return std::min(box(p, -0.375), box(p, 0.375)); },
    };
    for (std::size_t shape = 0; shape < std::size(shapes); ++shape) {
        for (double offset : {0.0, 1e-6, -1e-6, 3e-6, -3e-6, 9e-6}) {
            for (double cell : {0.25, 0.125}) {
                SCOPED_TRACE(testing::Message()
                             << "shape " << shape << " offset " << offset << " cell " << cell);
                Answer solid([&shapes, shape, offset](const dpoint& p) { return shapes[shape](p) + offset; });
                // The grid starts at -1, so samples lie on the planes at -0.5, 0 and 0.5.
                solid.setBounds({-0.9, -0.9, -0.9}, {1.8, 1.8, 1.8});
                MeshPtr m = polygonise(solid, cell);
                ASSERT_TRUE(m);
                EXPECT_EQ(meshchecks::borderEdges(*m), 0);
                EXPECT_GT(meshchecks::signedVolume(*m), 0.5);
            }
        }
    }
}

TEST(SdfRender, NonFiniteSamplesCountAsOutside) {
    // A sphere whose inner part answers NaN or infinity: those samples count as outside, so no vertex is
    // made from them and the outer surface stands as before.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        Answer hollow([bad](const dpoint& p) {
            const double d = len(p) - 1.0;
            return d < -0.5 ? bad : d;
        });
        MeshPtr m = polygonise(hollow, 0.1);
        ASSERT_TRUE(m);
        expectFinite(*m);
        m->need_bounding_box();
        EXPECT_NEAR(m->bounding_box.max[0], 1.0f, 0.02f);
        EXPECT_NEAR(m->bounding_box.min[2], -1.0f, 0.02f);
    }
}

TEST(SdfRender, RefusesGridsItCannotHold) {
    const SDF_Sphere sphere(point(0, 0, 0), 1.0f);
    struct Case {
        std::string what;
        double cell;
    };
    for (const Case& c : std::vector<Case>{{"beyond the sample budget", 1e-4},
                                           {"zero cell", 0.0},
                                           {"negative cell", -0.1},
                                           {"cell not a number", std::nan("")}}) {
        MeshPtr m;
        const std::string out = kernelMessages([&] { m = polygonise(sphere, c.cell); });
        EXPECT_FALSE(m) << c.what;
        EXPECT_NE(out.find("refused"), std::string::npos) << c.what << ": " << out;
    }
    EXPECT_FALSE(SDF_Render().toMesh(nullptr, std::array<double, 3>{0.1, 0.1, 0.1}.data(), 0.0));
}

TEST(SdfRender, PrintsItsStepsWhileVerbose) {
    const SDF_Sphere sphere(point(0, 0, 0), 1.0f);
    const std::string out = kernelMessages([&] { polygonise(sphere, 0.3); });
    for (const char* line : {"TimeMeasure : New march_cube process\n", "TimeMeasure : Eval grid\n",
                             "TimeMeasure : Grid evaulated ", "TimeMeasure : Marching cube\n",
                             "TimeMeasure : Marching cube evaluated ", "TimeMeasure : Start gluing\n",
                             "TimeMeasure : Gluing completed "})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_TRUE(kernelMessages([&] { polygonise(sphere, 0.3); }, false).empty());
}

// Meshes of the three kinds of tree the builders make, at a given thread count.
std::vector<MeshPtr> builtMeshes() {
    std::vector<MeshPtr> out;
    SDFGarbageCollector gc;
    auto* sphere = new SDF_Sphere(point(0.1f, 0.2f, 0.3f), 1.0f);
    gc.add(sphere);
    out.push_back(polygonise(*sphere, 0.1));

    auto* tubes = new SDF_union;
    gc.add(tubes);
    for (int t = 0; t < 4; ++t) {
        std::vector<point> samples;
        for (int s = 0; s <= 30; ++s)
            samples.emplace_back(0.1f * s, std::sin(0.2f * s + t), 0.5f * t);
        auto* tube = new SDF_Tube(samples, 0.4f);
        gc.add(tube);
        tubes->addChild(tube);
    }
    out.push_back(polygonise(*tubes, 0.1));

    std::vector<point> pts;
    for (int j = 12; j >= 0; --j)
        for (int i = 0; i <= 12; ++i)
            pts.emplace_back(0.25f * i, 0.25f * j, 0.1f * std::sin(0.5f * i));
    MeshPtr sheet(MeshGenerator().grid(pts, 13, 13, false));
    auto* shell = new SDF_OffsetCustom(sheet.get(), 0.4f, 0.1f);
    gc.add(shell);
    out.push_back(polygonise(*shell, 0.08));
    return out;
}

// A ball's exact signed distance everywhere, counting its calls: it changes no faster than its points move.
class CountedBall final : public SDF_Base {
public:
    explicit CountedBall(double radius) : radius_(radius) {
        setBounds(dpoint(-radius - 0.5, -radius - 0.5, -radius - 0.5),
                  dpoint(2 * radius + 1, 2 * radius + 1, 2 * radius + 1));
    }
    double distance(const dpoint& p) const override {
        calls.fetch_add(1, std::memory_order_relaxed);
        return len(p) - radius_;
    }
    mutable std::atomic<long> calls{0};

private:
    double radius_;
};

// The grid sampled by `sample` on one and on three threads against the full grid: fewer than half the
// calls, each sample measured or kept on its side and no farther from 0 than it is, the full grid's soup to
// the byte, and the same grid on both thread counts.
// The field's full grid, the calls it took and its soup.
struct FullGrid {
    SDF_Grid grid;
    long calls = 0;
    MeshPtr soup;
};

void sampleFullGrid(const SDF_Base* field, const double (&cell)[3], std::atomic<long>& calls,
                    FullGrid& full) {
    ASSERT_TRUE(SDF_Render::sampleGrid(field, cell, full.grid));
    full.calls = calls.exchange(0);
    full.soup.reset(SDF_Render::marchGrid(full.grid, 0.0));
    ASSERT_TRUE(full.soup);
}

void expectSparedGridKeepsTheSoup(const FullGrid& fullGrid, std::atomic<long>& calls,
                                  const std::function<bool(SDF_Grid&)>& sample) {
    const SDF_Grid& full = fullGrid.grid;
    const Mesh& fullSoup = *fullGrid.soup;
    const long fullCalls = fullGrid.calls;
    const int saved = omp_get_max_threads();
    std::vector<double> first;
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        SDF_Grid spared;
        ASSERT_TRUE(sample(spared));
        EXPECT_LT(calls.exchange(0), fullCalls / 2);
        const std::uint64_t n = full.sampleCount();
        ASSERT_EQ(spared.sampleCount(), n);
        for (std::uint64_t s = 0; s < n; ++s) {
            ASSERT_EQ(spared.values[s] < 0, full.values[s] < 0) << s;
            ASSERT_LE(std::abs(spared.values[s]), std::abs(full.values[s]) + 1e-12) << s;
        }
        MeshPtr soup(SDF_Render::marchGrid(spared, 0.0));
        ASSERT_TRUE(soup);
        ASSERT_EQ(soup->vertices.size(), fullSoup.vertices.size());
        EXPECT_EQ(0, std::memcmp(soup->vertices.data(), fullSoup.vertices.data(),
                                 soup->vertices.size() * sizeof(point)));
        if (first.empty())
            first.assign(spared.values.get(), spared.values.get() + n);
        else
            EXPECT_EQ(0, std::memcmp(first.data(), spared.values.get(), n * sizeof(double)));
    }
    omp_set_num_threads(saved);
}

TEST(SdfRender, LipschitzRegionsSpareFarSamplesAndKeepTheSoup) {
    CountedBall ball(1.0);
    const double cell[3] = {0.1, 0.1, 0.1};
    FullGrid full;
    ASSERT_NO_FATAL_FAILURE(sampleFullGrid(&ball, cell, ball.calls, full));

    const SDF_LipschitzRegion everywhere = [](const dpoint&, const dpoint&) { return true; };
    const SDF_LipschitzRegion nowhere = [](const dpoint&, const dpoint&) { return false; };
    expectSparedGridKeepsTheSoup(full, ball.calls, [&](SDF_Grid& spared) {
        return SDF_Render::sampleGrid(&ball, cell, spared, nullptr, &everywhere);
    });

    // Where nothing is vouched for, every sample is measured.
    SDF_Grid measured;
    ASSERT_TRUE(SDF_Render::sampleGrid(&ball, cell, measured, nullptr, &nowhere));
    EXPECT_EQ(ball.calls.load(), full.calls);
    EXPECT_EQ(0, std::memcmp(measured.values.get(), full.grid.values.get(),
                             full.grid.sampleCount() * sizeof(double)));
}

// A node's answers and bounds, counting the answers.
class Counted final : public SDF_Base {
public:
    explicit Counted(const SDF_Base* node) : node_(node) { setBoundsFrom(node->getBounds()); }
    double distance(const dpoint& p) const override {
        calls.fetch_add(1, std::memory_order_relaxed);
        return node_->distance(p);
    }
    double lowerBound(const SDF_Bounds& region) const override { return node_->lowerBound(region); }
    mutable std::atomic<long> calls{0};

private:
    const SDF_Base* node_;
};

TEST(SdfRender, BoundedBlocksSpareFarSamplesAndKeepTheSoup) {
    // Blended balls and a tube with a cylinder taken out: thin parts, blends and a box test.
    SDFGarbageCollector gc;
    const auto keep = [&gc](SDF_Base* n) {
        gc.add(n);
        return n;
    };
    auto* blend = keep(new SDF_union_rounded(
        std::vector<SDF_Base*>{keep(new SDF_Sphere({0, 0, 0}, 1.0f)),
                               keep(new SDF_Sphere({1.3f, 0.2f, 0}, 0.6f)),
                               keep(new SDF_Tube({{-1.5f, -1, 0}, {0, -1.4f, 0.3f}, {1.5f, -1, 0}}, 0.25f))},
        0.6f));
    auto* body = keep(new SDF_difference(blend, keep(new SDF_Cylinder({0, 0, -2}, {0, 0, 2}, 0.3f))));
    Counted root(body);
    const double cell[3] = {0.07, 0.07, 0.07};
    FullGrid full;
    ASSERT_NO_FATAL_FAILURE(sampleFullGrid(&root, cell, root.calls, full));

    expectSparedGridKeepsTheSoup(full, root.calls, [&](SDF_Grid& spared) {
        return SDF_Render::sampleGrid(&root, cell, spared, nullptr, nullptr, true);
    });
}

TEST(SdfRender, MeshesAreByteIdenticalOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    std::vector<std::vector<MeshPtr>> runs;
    for (int threads : {1, 2, 8}) {
        omp_set_num_threads(threads);
        runs.push_back(builtMeshes());
    }
    omp_set_num_threads(saved);
    for (std::size_t kind = 0; kind < runs[0].size(); ++kind) {
        SCOPED_TRACE(kind);
        const Mesh& ref = *runs[0][kind];
        ASSERT_GT(ref.faces.size(), 100u);
        for (std::size_t r = 1; r < runs.size(); ++r) {
            const Mesh& m = *runs[r][kind];
            ASSERT_EQ(m.vertices.size(), ref.vertices.size());
            ASSERT_EQ(m.faces.size(), ref.faces.size());
            EXPECT_EQ(
                0, std::memcmp(m.vertices.data(), ref.vertices.data(), ref.vertices.size() * sizeof(point)));
            EXPECT_EQ(0,
                      std::memcmp(m.faces.data(), ref.faces.data(), ref.faces.size() * sizeof(Mesh::Face)));
        }
    }
}

}  // namespace
