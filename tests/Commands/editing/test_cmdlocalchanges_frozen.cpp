// The frozen areas of a refinement on the refined pad: which bodies protect (band areas, connectors, and
// in TAD schemes the custom rings or else the screws' rings), the connectors' clearance and search radius,
// and the same flags whatever the number of threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <functional>

#include "Commands/wizard.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "catalogue/ringsglyphs.h"
#include "local_brush_fixture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

constexpr int kTadScheme = 2;
constexpr int kPlainScheme = 23;
const point kRingSpot(-4, 0, 0), kScrewSpot(4, 0, 0);

// A ring about the pad's normal (+y) centred on spot.
Mesh* ringAt(const point& spot, float inner, float outer) {
    // The transform carries the origin to spot, keeps the x axis and turns z into y, so a ring
    // made around z ends up lying flat on the pad.
    Mesh* ring = makeRingMesh(inner, outer, 60);
    meshkernel::apply_xform(ring,
                            meshkernel::frameToFrameXform(point(0, 0, 0), point(1, 0, 0), point(0, 0, 1),
                                                          spot, point(1, 0, 0), point(0, 1, 0)),
                            false, true);
    return ring;
}

class LocalFrozenTest : public LocalBrushTest {
public:
    // The table's rows add their bodies through these.
    using LocalBrushTest::add;
    // A screw whose frame stands on spot with its second axis along the pad's normal.
    void addScrew(const QString& name, const point& spot) {
        // One cell of 0.4 starting 0.2 before the spot puts the small square's centre on the spot.
        Object3D* screw = add(name, gridPad(spot[0] - 0.2f, spot[2] - 0.2f, 1, 1, 0.4f));
        screw->mesh->setFrame(spot, spot, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    }
    // A flat body at height y over x in [x0, x0 + 2], z in [-1, 1], facing +y.
    Mesh* patch(float x0, float y) {
        // Four cells of 0.5 from x0 and from -1 give the two by two square, which is then lifted
        // to y.
        Mesh* m = gridPad(x0, -1.0f, 4, 4, 0.5f);
        meshkernel::apply_xform(m, meshkernel::xform::trans(0, double(y), 0), false, true);
        return m;
    }
    // The probe is answered by the nearest pad vertex, so probes should keep away from the border
    // of a protected area unless the border itself is tested.
    bool frozenAt(const point& p) { return command->frozen()[vertexNear(p)] != 0; }
    int frozenCount() { return int(std::count(command->frozen().begin(), command->frozen().end(), 1)); }
};

// Each row adds its bodies to an empty document, opens the refinement and probes single vertices.
// The connector patches face +y: at y = -0.1 the pad lies 0.1 in front of them and freezes, at
// -0.16 it is exactly at the clearance and stays free. Patches above the pad have it behind their
// face, where 1.5 is still found and 2.5 is not.
TEST_F(LocalFrozenTest, BodiesFreezeWhereTheyProtect) {
    const struct {
        const char* what;
        int scheme;
        std::function<void(LocalFrozenTest&)> bodies;
        std::vector<std::pair<point, bool>> probes;
    } cases[] = {
        {"no bodies", kTadScheme, [](LocalFrozenTest&) {}, {}},
        {"screws outside a TAD scheme",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.addScrew("screw_1", kScrewSpot); },
         {{kScrewSpot + point(2.25f, 0, 0), false}}},
        {"a band area on the pad",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.add("selection_0", t.patch(-7, 0)); },
         {{point(-6, 0, 0), true}, {point(0, 0, 0), false}}},
        {"connectors nearer than their clearance",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.add(Command::connectorsObjectName(0), t.patch(5, -0.1f)); },
         {{point(6, 0, 0), true}, {point(0, 0, 0), false}}},
        {"connectors exactly their clearance away",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.add(Command::connectorsObjectName(0), t.patch(5, -0.16f)); },
         {{point(6, 0, 0), false}}},
        {"deep inside the connectors, within their search radius",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.add(Command::connectorsObjectName(0), t.patch(5, 1.5f)); },
         {{point(6, 0, 0), true}}},
        {"inside the connectors beyond their search radius",
         kPlainScheme,
         [](LocalFrozenTest& t) { t.add(Command::connectorsObjectName(0), t.patch(5, 2.5f)); },
         {{point(6, 0, 0), false}}},
        {"the screws' rings in a TAD scheme",
         kTadScheme,
         [](LocalFrozenTest& t) { t.addScrew("screw_1", kScrewSpot); },
         {{kScrewSpot + point(2.25f, 0, 0), true}, {kScrewSpot, false}, {point(0, 0, 0), false}}},
        {"custom rings win over the screws",
         kTadScheme,
         [](LocalFrozenTest& t) {
             t.addScrew("screw_1", kScrewSpot);
             // The probe at the ring's outer radius, x = -2, must freeze while the screw's own
             // probe stays free, although both bodies are present.
             t.add("custom_ring_0", ringAt(kRingSpot, 1.0f, 2.0f));
         },
         {{kRingSpot + point(2.0f, 0, 0), true}, {kScrewSpot + point(2.25f, 0, 0), false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Bodies and flags of the previous row must not leak into this one. Scheme and ring sizes
        // are set before opening, since the frozen areas depend on them.
        window->resetDocument();
        settle();
        window->getWizard()->setScheme(c.scheme);
        // The factory ring sizes: outer radius 2.15, height 1.
        window->getWizard()->loadLocalPrefs(true);
        c.bodies(*this);
        open();
        ASSERT_TRUE(command->isEditing());
        // With no spot to probe, the row demands that no vertex at all is frozen.
        if (c.probes.empty()) {
            EXPECT_EQ(frozenCount(), 0);
        }
        for (const auto& [p, frozen] : c.probes)
            EXPECT_EQ(frozenAt(p), frozen) << "at " << p[0] << ", " << p[2];
        // Leaving the edit lets the next row open again from the start and compute its flags anew.
        press(ui->pbCancelChanges);
        ASSERT_FALSE(command->isEditing());
    }
}

TEST_F(LocalFrozenTest, TheSameFlagsOnOneThreadAndOnEight) {
    window->getWizard()->setScheme(kTadScheme);
    window->getWizard()->loadLocalPrefs(true);
    // The band lies 0.05 off the pad, and together with the connectors and the screw it brings all
    // three kinds of protection into one run.
    add("selection_0", patch(-7, 0.05f));
    add(Command::connectorsObjectName(0), patch(5, -0.1f));
    addScrew("screw_1", kScrewSpot);
    open();
    // This has to be a copy, because the buffers are cleared and filled again for each thread
    // count.
    const std::vector<std::uint8_t> first = command->frozen();
    ASSERT_GT(frozenCount(), 0);
    // The setting outlives the test, so the earlier count is put back at the end.
    const int before = omp_get_max_threads();
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        omp_set_num_threads(threads);
        // Marks from the previous pass would hide a vertex that this pass fails to freeze, so the
        // flags start from zero each time.
        command->initEditBuffers();
        ASSERT_EQ(frozenCount(), 0) << "the buffers start unfrozen";
        command->markFrozenAreas();
        // The whole array is compared, not the count, because two runs could freeze equally many
        // but different vertices.
        EXPECT_EQ(command->frozen(), first);
    }
    omp_set_num_threads(before);
}

}  // namespace
