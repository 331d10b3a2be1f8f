// The band-and-arm framework workers on the synthetic framework design over the synthetic upper arch: the
// shape of body and supports with and without bands and in both support modes, the tube holes, the
// reasons given for missing results, the stop flag and the same meshes on any thread count.
#include <gtest/gtest.h>
#include <omp.h>

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "MeshKernel/SDF/sdf_entities.h"
#include "MeshKernel/components.h"
#include "builders/frameworkconstructors/bodyframe.h"
#include "builders/workers/frameworkjob.h"
#include "framework_design.h"
#include "mesh_checks.h"
#include "mesh_hash.h"

namespace {

using meshchecks::expectClosedOutward;
using meshchecks::insideness;

using frameworkdesign::Design;
using frameworkdesign::Options;
using meshkernel::dpoint;
using meshkernel::Mesh;
using meshkernel::point;

// The arch union is made once per process, so a design is quick to make. Its scene elements go before
// the application does.
std::unique_ptr<Design> design(const Options& options) {
    auto d = frameworkdesign::makeDesign(options);
    if (!d) throw std::runtime_error("the synthetic arch union failed");
    return d;
}

// Runs the worker on a fresh record of the design; the body must come out closed, outward and without a
// note. Null when it did not.
std::unique_ptr<WorkerMakeFramework> built(FrameworkWorker worker, const Design& d) {
    auto r = d.record();
    EXPECT_EQ(worker(r.get()), r.get());
    if (!r->frameworkMesh) {
        ADD_FAILURE() << "no body: " << r->error.toStdString();
        return nullptr;
    }
    EXPECT_TRUE(r->error.isEmpty()) << r->error.toStdString();
    expectClosedOutward(*r->frameworkMesh, "body");
    if (r->supportsMesh) expectClosedOutward(*r->supportsMesh, "supports");
    return r;
}

// The middle of the transpalatal bar, away from both bands.
point barMiddle(const Design& d) {
    const std::vector<point> p = d.supportCurves.front()->getPoints(false);
    return p[p.size() / 2];
}

TEST(FrameworkDesign, PlacesFourBandAreasTubesAndDefinitionsOfBothKinds) {
    Options o;
    o.tadScrews = o.frameworkTadArms = o.tadToTadArm = o.customRings = o.tadArms = o.expander = true;
    o.retainer = true;
    const auto made = design(o);
    const Design& d = *made;
    ASSERT_EQ(d.bandAreas.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d.bandAreas[i]->name, QStringLiteral("selection_%1").arg(i));
        EXPECT_GT(d.bandAreas[i]->mesh->vertices.size(), 20u) << i;
    }
    EXPECT_EQ(d.tubePoses.size(), 2u);
    const auto r = d.record();
    ASSERT_EQ(r->frameworkArmDefinitions.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(r->frameworkArmDefinitions[i]->colors.size(),
                  r->frameworkArmDefinitions[i]->vertices.size());
    EXPECT_EQ(r->frameworkArmDefinitions[2]->colors.size(),
              r->frameworkArmDefinitions[2]->vertices.size() + 4);
    EXPECT_EQ(r->ringParameters.size(), r->frameworkArmDefinitions.size());
    EXPECT_EQ(r->tadScrewPoints.size(), 4u);
    EXPECT_EQ(r->tadArms.size(), r->tadArmDefinitions.size());
    EXPECT_EQ(r->extraArms.size(), r->extraArmRadii.size());
    EXPECT_EQ(r->connectorObjects.size(), r->expanderCodes.size());
    EXPECT_EQ(r->handlerMeshes.size(), r->expanderFlags.size());
    EXPECT_EQ(r->retainerSupportAnchors.size(), 1u);
}

struct Row {
    const char* what;
    bool bands, separate;
};

TEST(BandArmWorkers, BodyAndSupportsWithAndWithoutBandsInBothSupportModes) {
    const Row rows[] = {
        {"bands, supports apart", true, true},
        {"bands, one mesh", true, false},
        {"no bands, supports apart", false, true},
        {"no bands, one mesh", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Options o;
        o.bands = row.bands;
        o.separateSupports = row.separate;
        const auto made = design(o);
        const Design& d = *made;
        const auto r = built(workerFrameWorkBandsAddArms, d);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->supportsMesh != nullptr, row.separate);

        const point bar = barMiddle(d);
        EXPECT_EQ(insideness(*r->frameworkMesh, bar) < 0, !row.separate) << "the bar in the body";
        if (r->supportsMesh) {
            EXPECT_LT(insideness(*r->supportsMesh, bar), 0.0) << "the bar in the supports";
        }
        // The additional arm in front of band 0, by the palatal side of 14.
        const std::vector<point> arm = d.extraArms.front()->getPoints(false);
        EXPECT_LT(insideness(*r->frameworkMesh, arm[2]), 0.0) << "the additional arm";
        // The band on 16, off its buccal side: present only with bands.
        const frameworkdesign::Crown k16 = d.crown("16");
        const float theta = k16.towardsMidline(0, 0.6f);
        const point onBand = k16.surface(theta, k16.bandMiddle(), frameworkdesign::kBandIntOffset + 0.2f);
        EXPECT_EQ(insideness(*r->frameworkMesh, onBand) < 0, row.bands) << "band shell";
        // Never inside the tooth.
        EXPECT_GT(insideness(*r->frameworkMesh, k16.surface(theta, k16.bandMiddle(), -0.3f)), 0.0)
            << "in the tooth";
    }
}

// The components of m that hold at least 5% of its faces: the pieces of the body, not its specks.
std::size_t bodyPieces(const Mesh& m) {
    Mesh copy(m);
    std::vector<int> components, sizes;
    meshkernel::findComponents(&copy, components, sizes, 1);
    return std::size_t(std::count_if(sizes.begin(), sizes.end(),
                                     [&](int faces) { return 20.0 * faces >= double(m.faces.size()); }));
}

TEST(BandArmWorkers, TheBandsSurviveOnTheRealUndercutModelOfTheArch) {
    // The design as the application makes it: the arch refined by the orientation's post-processing,
    // the bands painted on that copy and the framework built on the arch's undercut model; beside it the
    // same design built on the arch itself (the undercut correction off) and without bands. An arch fine
    // enough that the undercut model's curtain is sampled closer than the gaps between the teeth.
    Options o;
    o.resolution = 48;
    o.refinedCopy = true;
    Options onArch = o, noBands = o;
    o.undercutModel = true;
    noBands.bands = false;
    const auto undercut = design(o), plain = design(onArch), arms = design(noBands);
    const auto r = built(workerFrameWorkBandsAddArms, *undercut);
    const auto p = built(workerFrameWorkBandsAddArms, *plain);
    const auto a = built(workerFrameWorkBandsAddArms, *arms);
    ASSERT_TRUE(r && p && a);
    // Bands, tubes and arms make the body: as many pieces and nearly the volume of the design built on
    // the arch, many times what the arms alone make.
    const double volume = meshchecks::signedVolume(*r->frameworkMesh);
    const double designed = meshchecks::signedVolume(*p->frameworkMesh);
    const double armsOnly = meshchecks::signedVolume(*a->frameworkMesh);
    EXPECT_GT(volume, 0.75 * designed) << designed;
    EXPECT_LT(volume, 1.25 * designed) << designed;
    EXPECT_GT(volume, 5.0 * armsOnly) << armsOnly;
    EXPECT_EQ(bodyPieces(*r->frameworkMesh), bodyPieces(*p->frameworkMesh));
    // Each band off its tooth's surface: the molar bands all around, the premolar ones palatally.
    const struct {
        const char* tooth;
        float from, to;  // angles about the crown, 0 facial
        bool wholeHeight;
    } bands[] = {{"16", 0.0f, 6.0f, false},
                 {"26", 0.0f, 6.0f, false},
                 {"15", 2.2f, 4.0f, true},
                 {"25", 2.2f, 4.0f, true}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.tooth);
        const frameworkdesign::Crown k = undercut->crown(b.tooth);
        const float z = b.wholeHeight ? (k.bandLow() + k.extensionHigh()) / 2 : k.bandMiddle();
        for (float theta = b.from; theta <= b.to; theta += 0.3f) {
            const point onBand = k.surface(theta, z, frameworkdesign::kBandIntOffset + 0.2f);
            EXPECT_LT(insideness(*r->frameworkMesh, onBand), 0.0) << "at " << theta;
        }
    }
}

TEST(BandArmWorkers, TubeHolesRunThroughTheBlocks) {
    for (const bool round : {true, false}) {
        SCOPED_TRACE(round ? "round holes" : "rectangular holes");
        Options o;
        o.roundTubeHoles = round;
        o.plainArms = o.extraArms = o.hooks = o.supportBars = false;
        const auto made = design(o);
        const Design& d = *made;
        const auto r = built(workerFrameWorkBandsAddArms, d);
        ASSERT_TRUE(r);
        for (std::size_t i = 0; i < d.tubeCentres.size(); ++i) {
            SCOPED_TRACE(i);
            const point c = d.tubeCentres[i], axis = d.tubeAxes[i];
            const point across =
                meshkernel::normalized(meshkernel::cross(axis, c - d.crown(i ? "26" : "16").tooth->origin));
            // Along the hole from one end of the block to the other: open; beside it: the block.
            for (const float s : {-1.9f, -1.0f, 0.0f, 1.0f, 1.9f})
                EXPECT_GT(insideness(*r->frameworkMesh, c + s * axis), 0.0) << "hole at " << s;
            EXPECT_LT(insideness(*r->frameworkMesh, c + 0.6f * across), 0.0) << "block wall";
        }
    }
}

TEST(BandArmWorkers, AMissingResultSaysWhy) {
    {
        SCOPED_TRACE("nothing to build: no bands, no arms");
        Options o;
        o.bands = o.plainArms = o.extraArms = o.hooks = false;
        const auto made = design(o);
        auto r = made->record();
        workerFrameWorkBandsAddArms(r.get());
        EXPECT_FALSE(r->frameworkMesh);
        EXPECT_TRUE(r->error.startsWith(frameworkconstructors::kEmptyBodyText)) << r->error.toStdString();
        EXPECT_TRUE(r->error.contains("Arms definition step")) << r->error.toStdString();
        ASSERT_TRUE(r->supportsMesh) << "the bars are still built";
    }
    {
        SCOPED_TRACE("band areas without the refined model");
        const auto made = design(Options{});
        auto r = made->record();
        r->refinedModel = nullptr;
        workerFrameWorkBandsAddArms(r.get());
        EXPECT_FALSE(r->frameworkMesh);
        EXPECT_FALSE(r->supportsMesh);
        EXPECT_FALSE(r->error.isEmpty());
    }
}

TEST(BandArmWorkers, AStoppedBuildGivesNoResultAndSaysSo) {
    for (const FrameworkWorker worker : {workerFrameWorkBandsAddArms, workerFrameWorkBandsAddArmsTads}) {
        for (const bool bands : {true, false}) {
            SCOPED_TRACE(bands ? "bands" : "no bands");
            Options o;
            o.bands = bands;
            const auto made = design(o);
            auto r = made->record();
            r->frameworkMesh = std::make_unique<Mesh>();  // a stale result goes too
            r->stop = true;
            EXPECT_EQ(worker(r.get()), r.get());
            EXPECT_FALSE(r->frameworkMesh);
            EXPECT_FALSE(r->supportsMesh);
            EXPECT_EQ(r->error, QStringLiteral("The build was stopped."));
        }
        EXPECT_EQ(worker(nullptr), nullptr);
    }
}

// Sets the record's stop flag when the ring builder reports a skipped item, which it does while the tree is
// being built: after the band patches, before the polygonisation.
WorkerMakeFramework* stopAtRingMessage = nullptr;
bool ringMessageSeen = false;

void stopOnRingMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.contains(QLatin1String("TAD rings"))) return;
    ringMessageSeen = true;
    if (stopAtRingMessage) stopAtRingMessage->stop = true;
}

TEST(BandArmWorkers, AStopSetWhileTheTreeIsBuiltDropsTheResult) {
    const auto made = design(Options{});
    auto r = made->record();
    r->frameworkArmDefinitions = {nullptr};  // skipped, with a log line
    stopAtRingMessage = r.get();
    ringMessageSeen = false;
    const QtMessageHandler previous = qInstallMessageHandler(stopOnRingMessage);
    workerFrameWorkBandsAddArmsTads(r.get());
    qInstallMessageHandler(previous);
    stopAtRingMessage = nullptr;
    EXPECT_TRUE(ringMessageSeen);
    EXPECT_FALSE(r->frameworkMesh);
    EXPECT_FALSE(r->supportsMesh);
    EXPECT_EQ(r->error, QStringLiteral("The build was stopped."));
}

TEST(BandArmWorkers, WithoutFrameworkTadArmDefinitionsTheTadVariantBuildsThePlainFramework) {
    for (const bool bands : {true, false}) {
        SCOPED_TRACE(bands ? "bands" : "no bands");
        Options o;
        o.bands = bands;
        o.tadScrews = true;  // screw pairs alone add no ring
        const auto made = design(o);
        const Design& d = *made;
        const auto plain = built(workerFrameWorkBandsAddArms, d);
        const auto tads = built(workerFrameWorkBandsAddArmsTads, d);
        ASSERT_TRUE(plain && tads);
        EXPECT_EQ(meshhash::of(plain->frameworkMesh.get()), meshhash::of(tads->frameworkMesh.get()));
        EXPECT_EQ(meshhash::of(plain->supportsMesh.get()), meshhash::of(tads->supportsMesh.get()));
        EXPECT_TRUE(tads->supportsMesh);
    }
}

TEST(BandArmWorkers, TheTadVariantRingsEveryFrameworkDefinition) {
    const struct {
        const char* what;
        int type;
        bool custom;
        float wall, beyond;  // a radius in the ring's wall and one just outside it
    } rows[] = {
        {"standard ring", 0, false, 1.6f, 2.15f},
        {"tolerant ring of the record's radius 2.2", 1, false, 2.05f, 2.35f},
        {"custom ring of radius 2.3", 0, true, 2.15f, 2.45f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Options o;
        o.bands = false;  // a small grid at the definitions' cell
        o.tadScrews = o.frameworkTadArms = true;
        o.tadRingType = row.type;
        o.customRings = row.custom;
        const auto made = design(o);
        const Design& d = *made;
        const auto r = built(workerFrameWorkBandsAddArmsTads, d);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->supportsMesh);
        // The plain variant leaves the rings out.
        auto plain = d.record();
        workerFrameWorkBandsAddArms(plain.get());
        ASSERT_TRUE(plain->frameworkMesh);
        for (std::size_t i = 0; i < d.screwCentres.size(); ++i) {
            SCOPED_TRACE(i);
            const point C = d.screwCentres[i];
            EXPECT_GT(insideness(*r->frameworkMesh, C), 0.0) << "the hole";
            for (const point& u : {point(1, 0, 0), point(0, 0, 1), point(-1, 0, 0), point(0, 0, -1)}) {
                EXPECT_LT(insideness(*r->frameworkMesh, C + row.wall * u), 0.0) << "the wall";
                EXPECT_GT(insideness(*r->frameworkMesh, C + row.beyond * u), 0.0) << "outside";
                EXPECT_GT(insideness(*plain->frameworkMesh, C + row.wall * u), 0.0)
                    << "no ring in the plain body";
            }
        }
    }
}

TEST(BandArmWorkers, TheSameMeshesOnOneTwoAndEightThreads) {
    Options plain, rings;
    rings.bands = false;
    rings.tadScrews = rings.frameworkTadArms = rings.tadToTadArm = true;
    const struct {
        const char* what;
        FrameworkWorker worker;
        Options options;
    } rows[] = {
        {"bands and arms", workerFrameWorkBandsAddArms, plain},
        {"arms and TAD rings", workerFrameWorkBandsAddArmsTads, rings},
    };
    const int before = omp_get_max_threads();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const auto made = design(row.options);
        const Design& d = *made;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> hashes;
        for (const int threads : {1, 2, 8}) {
            omp_set_num_threads(threads);
            auto r = d.record();
            row.worker(r.get());
            ASSERT_TRUE(r->frameworkMesh && r->supportsMesh) << r->error.toStdString();
            hashes.emplace_back(meshhash::of(r->frameworkMesh.get()), meshhash::of(r->supportsMesh.get()));
        }
        EXPECT_EQ(hashes[0], hashes[1]);
        EXPECT_EQ(hashes[0], hashes[2]);
    }
    omp_set_num_threads(before);
}

}  // namespace
