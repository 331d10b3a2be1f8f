// The tooth template library: the sixteen crowns against what they promise (counts, one margin loop of
// 2V - F - 2 vertices, direction, mirror images), landmarks and axes, the fit score, and placements on a
// synthetic arch of the library's own crowns at known poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/kdtree.h"
#include "catalogue/toothtemplates.h"
#include "mesh_checks.h"
#include "template_crown_arch.h"

namespace {

using meshkernel::KDtree;
using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using MeshPtr = std::unique_ptr<Mesh>;

// Looked up by jaw and by type - 1. One table per jaw is enough because the even quadrants mirror
// the odd ones and keep their counts.
struct Counts {
    int vertices, faces;
};
const Counts kUpper[8] = {{483, 826},   {485, 831},  {946, 1711},  {786, 1395},
                          {1423, 2670}, {967, 1743}, {1298, 2352}, {1313, 2373}};
const Counts kLower[8] = {{399, 680},  {403, 692},   {535, 843},  {617, 1089},
                          {753, 1370}, {1560, 2833}, {835, 1459}, {837, 1465}};

// The kinds each jaw and type lists.
std::set<int> listedKinds(int quadrant, int type) {
    // The order of the tests matters: type 8 is settled before the upper type 7, and type 6 of
    // both jaws falls through to the last line together with the lower type 7. The key is not
    // checked here, so callers do that first. Kinds 11 and 12 are left out because they do not
    // depend on the key.
    const bool upper = quadrant <= 2;
    if (type <= 3) return {1, 2, 3};
    if (type <= 5) return {1, 2, 4, 5};
    if (type == 8) return {1, 2, 6, 7, 8, 9};
    if (upper && type == 7) return {1, 2, 5, 6, 7, 10};
    return {1, 2, 6, 7, 8, 9, 10};
}

// Gives 1 when the loop found has as many vertices as the mesh has border edges, and 0 otherwise;
// it does not count further loops. A closed loop has equal numbers of both, so edges left over
// mean a second border.
int borderLoops(const Mesh& m) {
    const std::vector<int> loop = templatearch::borderLoop(m);
    return loop.size() == std::size_t(meshchecks::borderEdges(m)) ? 1 : 0;
}

// Sum of n_z times area over the faces: the margin's projected area, signed by the way the crown points.
double projectedArea(const Mesh& m) {
    // Summed in double precision so that rounding over thousands of small triangles stays far
    // below the tolerances used. A triangle (0,0), (1,0), (0,1), counter-clockwise from above,
    // adds +0.5, and walls parallel to z add nothing.
    double s = 0;
    for (const Mesh::Face& f : m.faces) {
        const meshkernel::dpoint a(m.vertices[f[0]]), b(m.vertices[f[1]]), c(m.vertices[f[2]]);
        s += cross(b - a, c - a)[2] / 2;
    }
    return s;
}

// A plain scan over the vertices, independent of the kd-tree the library works with. It gives
// FLT_MAX for a mesh without vertices.
float nearestVertexDistance(const Mesh& m, const point& p) {
    float best = FLT_MAX;
    for (const point& v : m.vertices)
        best = std::min(best, dist(v, p));
    return best;
}

TEST(ToothTemplates, CrownsHaveTheirCountsOneMarginAndPointAwayFromIt) {
    const ToothTemplateLibrary library;
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int type = 1; type <= 8; ++type) {
            SCOPED_TRACE("quadrant " + std::to_string(quadrant) + " type " + std::to_string(type));
            const bool upper = quadrant <= 2;
            const Counts c = (upper ? kUpper : kLower)[type - 1];
            MeshPtr m(library.templateMesh(quadrant, type));
            ASSERT_TRUE(m);
            EXPECT_EQ(int(m->vertices.size()), c.vertices);
            EXPECT_EQ(int(m->faces.size()), c.faces);
            EXPECT_EQ(m->normals.size(), m->vertices.size());
            // One border loop, the margin, with every vertex used: a disc of 2V - F - 2 border vertices.
            EXPECT_EQ(meshchecks::borderEdges(*m), 2 * c.vertices - c.faces - 2);
            EXPECT_EQ(borderLoops(*m), 1);
            // A number written out beside the formula: 2 * 483 - 826 - 2 = 138. It catches a wrong
            // entry in the table of counts, which the formula alone would follow.
            if (upper && type == 1) {
                EXPECT_EQ(meshchecks::borderEdges(*m), 138);
            }
            // The margin lies in z = 0 and the crown reaches 4 mm or more beyond it, outward-wound.
            float zMin = FLT_MAX, zMax = -FLT_MAX;
            for (const point& v : m->vertices)
                zMin = std::min(zMin, v[2]), zMax = std::max(zMax, v[2]);
            // Compared exactly: the margin is at zero itself, not merely near it.
            for (int v : templatearch::borderLoop(*m))
                EXPECT_EQ(m->vertices[v][2], 0.0f);
            // Upper crowns point to -z and lower ones to +z, so the margin is the highest part of
            // the one and the lowest of the other. With outward winding the projected area takes
            // the same sign as the direction, which makes its sign a test of the winding.
            if (upper) {
                EXPECT_EQ(zMax, 0.0f);
                EXPECT_LT(zMin, -4.0f);
                EXPECT_LT(projectedArea(*m), -10.0);
            } else {
                EXPECT_EQ(zMin, 0.0f);
                EXPECT_GT(zMax, 4.0f);
                EXPECT_GT(projectedArea(*m), 10.0);
            }
        }
}

// Quadrants 1 and 3 are the reference and 2 and 4 their images with y negated. The second and
// third corners are exchanged to go with it, so face a b c becomes a c b.
TEST(ToothTemplates, EvenQuadrantsMirrorTheStoredCrownsAndOtherKeysHaveNone) {
    const ToothTemplateLibrary library;
    for (int stored : {1, 3})
        for (int type = 1; type <= 8; ++type) {
            SCOPED_TRACE("quadrant " + std::to_string(stored) + " type " + std::to_string(type));
            MeshPtr a(library.templateMesh(stored, type)), b(library.templateMesh(stored + 1, type));
            ASSERT_TRUE(a && b);
            ASSERT_EQ(a->vertices.size(), b->vertices.size());
            for (std::size_t i = 0; i < a->vertices.size(); ++i)
                ASSERT_EQ(b->vertices[i], point(a->vertices[i][0], -a->vertices[i][1], a->vertices[i][2]));
            for (std::size_t j = 0; j < a->faces.size(); ++j)
                ASSERT_EQ(b->faces[j], Mesh::Face(a->faces[j][0], a->faces[j][2], a->faces[j][1]));
            // Negating y flips the sign of the projected area and the corner exchange flips it
            // back, so the two crowns agree in sign as well as in size.
            EXPECT_NEAR(projectedArea(*b), projectedArea(*a), 1e-6 * std::abs(projectedArea(*a)));
        }
    // The pairs step just outside quadrants 1 to 4 and types 1 to 8 on both sides; such keys give
    // null rather than the nearest crown.
    for (auto [q, t] : {std::pair{5, 1}, {1, 9}, {0, 1}, {1, 0}, {-1, 3}, {4, 9}})
        EXPECT_EQ(library.templateMesh(q, t), nullptr) << q << " " << t;
}

TEST(ToothTemplates, TheArchFrameCarriesCrownAndFrame) {
    ToothTemplateLibrary library;
    // The turn is about z, so it leaves the lift by 1 alone, and the origin ends at (5, -2, 1),
    // the point checked below.
    const xform frame = templatearch::turnAboutZ(30, 5, -2) * xform::trans(0, 0, 1);
    // Taken before the frames are set, so it holds the crown in the library's own coordinates.
    MeshPtr plain(library.templateMesh(2, 4));
    library.setFrames(frame, xform());
    MeshPtr moved(library.templateMesh(2, 4));
    for (std::size_t i = 0; i < plain->vertices.size(); ++i)
        EXPECT_LT(dist(moved->vertices[i], frame * plain->vertices[i]), 1e-5f);
    EXPECT_LT(dist(moved->getFrameOrigin(), point(5, -2, 1)), 1e-5f);
    point p, q;
    // The frame applies to landmarks even with both flags off. The same landmark is asked for
    // again once the frames are back to the identity, to give the point before the move.
    ASSERT_TRUE(library.landmark(2, 4, 4, p, false, false));
    library.setFrames(xform(), xform());
    ASSERT_TRUE(library.landmark(2, 4, 4, q, false, false));
    EXPECT_LT(dist(p, frame * q), 1e-5f);
}

// The loops run past the valid ranges at both ends, so the return value is checked for keys and
// kinds that must be refused as well as for those listed.
TEST(ToothTemplates, LandmarksOfEveryListedKindLieOnTheirCrown) {
    const ToothTemplateLibrary library;
    for (int quadrant = 0; quadrant <= 5; ++quadrant)
        for (int type = 0; type <= 9; ++type)
            for (int kind = -1; kind <= 13; ++kind) {
                SCOPED_TRACE("quadrant " + std::to_string(quadrant) + " type " + std::to_string(type) +
                             " kind " + std::to_string(kind));
                point p(7, 7, 7);
                const bool valid = quadrant >= 1 && quadrant <= 4 && type >= 1 && type <= 8;
                // Kinds 11 and 12 succeed for any key, even quadrant 0. The validity test must
                // come before the lookup, since listedKinds gives a set for keys that have no
                // crown too.
                const bool listed =
                    kind == 11 || kind == 12 || (valid && listedKinds(quadrant, type).count(kind));
                EXPECT_EQ(library.landmark(quadrant, type, kind, p, false, false), listed);
                // Kinds 11 and 12 stop here: they are not points of the crown, and the key may
                // have no mesh to compare with.
                if (!listed || kind > 10) continue;
                MeshPtr m(library.templateMesh(quadrant, type));
                EXPECT_LT(nearestVertexDistance(*m, p), 1e-5f);
                const bool upper = quadrant <= 2;
                // Starting from 0 suits these crowns: the margin lies at z = 0 and the crown is
                // expected on both sides of y = 0.
                float zFar = 0, yLo = 0, yHi = 0;
                for (const point& v : m->vertices)
                    zFar = upper ? std::min(zFar, v[2]) : std::max(zFar, v[2]), yLo = std::min(yLo, v[1]),
                    yHi = std::max(yHi, v[1]);
                if (kind <= 2) {
                    // On either side along y, past half the crown's reach to that side.
                    point other;
                    // 3 - kind turns 1 into 2 and 2 into 1, giving the landmark on the opposite
                    // side.
                    library.landmark(quadrant, type, 3 - kind, other, false, false);
                    EXPECT_LT(p[1] * other[1], 0.0f);
                    // Dividing by the reach on the point's own side keeps the ratio positive: y =
                    // -3 with a reach of -4 gives 0.75.
                    EXPECT_GT(p[1] > 0 ? p[1] / yHi : p[1] / yLo, 0.5f);
                } else {
                    // Both values have the sign of the jaw's direction, so the ratio is positive
                    // for either jaw: -4.5 against a far end of -5 gives 0.9.
                    EXPECT_GT(p[2] / zFar, 0.8f) << "not near the occlusal or incisal end";
                }
            }
}

TEST(ToothTemplates, LandmarkConstantsAreInTheMirroredFrame) {
    const ToothTemplateLibrary library;
    // Jaw 0 is the upper and 1 the lower. The values are those of the even quadrant, and the odd
    // one has y negated: for the first row quadrant 2 gives y = 3.22907 and quadrant 1 gives
    // -3.22907.
    struct Stated {
        int jaw, type, kind;
        point value;
    };
    const Stated stated[] = {
        {0, 1, 1, {-0.214794f, 3.22907f, -5.36366f}},  {0, 1, 2, {-0.214794f, -3.07278f, -5.66443f}},
        {0, 1, 3, {-0.214794f, 0.0247346f, -5.7586f}}, {1, 1, 1, {0.0349843f, -1.72542f, 5.14987f}},
        {1, 1, 2, {0.0349843f, 2.07456f, 5.04393f}},   {0, 6, 6, {-2.49571f, 2.07912f, -4.73478f}},
    };
    for (const Stated& s : stated) {
        const int odd = s.jaw == 0 ? 1 : 3;
        point p, q;
        ASSERT_TRUE(library.landmark(odd, s.type, s.kind, p, false, false));
        ASSERT_TRUE(library.landmark(odd + 1, s.type, s.kind, q, false, false));
        // Exact equality also requires that the default identity frames add no rounding.
        EXPECT_EQ(q, s.value);
        EXPECT_EQ(p, point(s.value[0], -s.value[1], s.value[2]));
        // Snapping without an arch leaves the point as mapped; with the identity fit nothing moves.
        point snapped;
        EXPECT_TRUE(library.landmark(odd + 1, s.type, s.kind, snapped, true, true));
        EXPECT_EQ(snapped, q);
    }
}

// The axes depend on the jaw only, and both sets are right-handed: (-1,0,0) x (0,1,0) = (0,0,-1)
// for the upper, (-1,0,0) x (0,-1,0) = (0,0,1) for the lower.
TEST(ToothTemplates, AxesFollowTheQuadrant) {
    const ToothTemplateLibrary library;
    struct Row {
        int quadrant;
        point x, y, z;
    };
    const Row rows[] = {{1, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                        {2, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
                        {3, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                        {4, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    for (const Row& r : rows)
        for (int type : {1, 5, 8}) {
            // The origin starts at a value it must not keep, so a call that forgot to write it
            // would be noticed.
            point o(9, 9, 9), x, y, z;
            ASSERT_TRUE(library.toothAxes(r.quadrant, type, o, x, y, z, false));
            EXPECT_EQ(o, point(0, 0, 0));
            EXPECT_LT(dist(x, r.x), 1e-6f) << r.quadrant;
            EXPECT_LT(dist(y, r.y), 1e-6f) << r.quadrant;
            EXPECT_LT(dist(z, r.z), 1e-6f) << r.quadrant;
            point d;
            ASSERT_TRUE(library.axisDirection(r.quadrant, type, 1, o, d, false));
            // Unlike the axes above, direction 1 depends on the side: -y in quadrants 1 and 3, +y
            // in 2 and 4. Direction 7 is +x in all four.
            EXPECT_EQ(d, point(0, r.quadrant % 2 ? -1.0f : 1.0f, 0));
            ASSERT_TRUE(library.axisDirection(r.quadrant, type, 7, o, d, true));
            EXPECT_EQ(d, point(1, 0, 0));
        }
    point o, x, y, z;
    EXPECT_FALSE(library.toothAxes(5, 1, o, x, y, z, false));
    EXPECT_FALSE(library.toothAxes(1, 9, o, x, y, z, false));
    EXPECT_FALSE(library.axisDirection(0, 1, 1, o, x, false));
}

TEST(ToothTemplates, FitScoreIsTheDistanceUpTo100) {
    EXPECT_EQ(toothFitScore(250.0f), 100.0f);
    EXPECT_EQ(toothFitScore(0.08f), 0.08f);
    EXPECT_EQ(toothFitScore(100.0f), 100.0f);
    // A NaN compares false with everything, so the cap has to be written so that a false
    // comparison yields 100, as d < 100 ? d : 100 does. Written the other way round it would let
    // the NaN through.
    EXPECT_EQ(toothFitScore(NAN), 100.0f);
}

// One arch, its tree and a library set up on it.
struct ArchFixture {
    // The library is handed raw pointers to the arch mesh and the tree. Members are destroyed in
    // reverse order, so with the library declared last it goes before what it points to; keep that
    // order.
    int quadrant;
    templatearch::Arch arch;
    std::unique_ptr<KDtree> tree;
    ToothTemplateLibrary library;

    ArchFixture(int q, const std::vector<int>& types, const std::vector<double>& angles) : quadrant(q) {
        // The arch is built from the library's crowns while its frames are still the identity, so
        // the pose recorded with a crown is the exact answer a placement should find.
        arch = templatearch::buildArchRow(library, q, types, angles, 2.0f);
        tree = std::make_unique<KDtree>(arch.mesh->vertices);
        const bool upper = q <= 2;
        // Only the jaw under test gets an arch; the other stays null, which the test of refused
        // placements depends on.
        library.setArches(upper ? arch.mesh.get() : nullptr, upper ? tree.get() : nullptr,
                          upper ? nullptr : arch.mesh.get(), upper ? nullptr : tree.get());
        // The direction in which the crowns of this jaw point away from their margin.
        library.setVerticalDirection(point(0, 0, upper ? -1.0f : 1.0f));
    }

    // Reference points near the pose's side landmarks, off by a few tenths so that registration has
    // work to do.
    bool place(const templatearch::Crown& c, const std::vector<point>& outline = {}) {
        point l1, l2;
        library.landmark(quadrant, c.type, 1, l1, false, false);
        library.landmark(quadrant, c.type, 2, l2, false, false);
        const point p1 = arch.mesh->vertices[std::size_t(c.marginLowY)];
        const point p2 = arch.mesh->vertices[std::size_t(c.marginHighY)];
        // The reference for landmark 2 comes before the one for landmark 1. The offsets are about
        // 0.36 and 0.27 long, well over the 0.1 tolerance of the pose check, so the references
        // alone could not pass it.
        return library.placeTemplate(quadrant, c.type, p1, p2, outline, c.pose * l2 + point(0.3f, -0.2f, 0),
                                     c.pose * l1 + point(-0.1f, 0.25f, 0));
    }

    // The fitted pose carries every landmark and the axis origin where the crown's own pose does.
    void expectPoseRecovered(const templatearch::Crown& c, float tolerance) {
        // Several landmarks spread over the crown are compared because the axis check below cannot
        // see a turn about z.
        for (int kind : listedKinds(quadrant, c.type)) {
            point fitted, plain;
            ASSERT_TRUE(library.landmark(quadrant, c.type, kind, fitted, true, false));
            ASSERT_TRUE(library.landmark(quadrant, c.type, kind, plain, false, false));
            EXPECT_LT(dist(fitted, c.pose * plain), tolerance) << "kind " << kind;
        }
        point o, x, y, z;
        ASSERT_TRUE(library.toothAxes(quadrant, c.type, o, x, y, z, true));
        EXPECT_LT(dist(o, c.pose * point(0, 0, 0)), tolerance);
        // A dot product of 0.999 allows a tilt of about 2.6 degrees from the vertical.
        EXPECT_GT(dot(normalized(z), point(0, 0, quadrant <= 2 ? -1.0f : 1.0f)), 0.999f);
    }

    // Within the crown or its collar of gum: no farther than the collar from the crown's margin.
    bool nearMargin(const templatearch::Crown& c, int v) const {
        // A crown's vertices form one unbroken run of indices in the arch, so belonging to it is a
        // range test. Anything else must lie within 0.65 of a margin vertex.
        if (v >= c.firstVertex && v < c.firstVertex + c.vertexCount) return true;
        for (int m : c.margin)
            if (dist(arch.mesh->vertices[std::size_t(m)], arch.mesh->vertices[std::size_t(v)]) < 0.65f)
                return true;
        return false;
    }

    // The outline: a closed loop of arch vertices, each next to the one before, round this crown's margin
    // (on it, or on the collar of gum beside it).
    void expectOutlineOnArch(const templatearch::Crown& c) {
        const std::vector<point> outline = library.points();
        ASSERT_GE(outline.size(), 10u);
        // The neighbour lists are built on demand and must exist before the loop below reads them.
        arch.mesh->need_vertex_neighbors(false);
        std::vector<int> loop;
        for (const point& p : outline) {
            // The tiny search radius makes this a lookup by position: a negative index means that
            // no arch vertex lies there, and the equality check then rules out a merely close one.
            const int v = tree->nearest_index(p.data(), 1e-6f);
            ASSERT_GE(v, 0) << "an outline point is no arch vertex";
            ASSERT_EQ(arch.mesh->vertices[std::size_t(v)], p);
            loop.push_back(v);
        }
        for (std::size_t i = 0; i < loop.size(); ++i) {
            // The modulo joins the last point to the first, so an open outline is reported as a
            // gap after its last point. A point that repeats the one before it is allowed.
            const int a = loop[i], b = loop[(i + 1) % loop.size()];
            const auto& n = arch.mesh->vertex_neighbors[std::size_t(a)];
            EXPECT_TRUE(a == b || std::find(n.begin(), n.end(), b) != n.end()) << "gap after point " << i;
            EXPECT_LT(std::abs(arch.mesh->vertices[std::size_t(a)][2]), 1.0f)
                << "point " << i << " off the margin";
            EXPECT_TRUE(nearMargin(c, a)) << "point " << i << " away from the crown's margin";
        }
    }
};

// One upper and one lower quadrant, one odd and one even, with turns in both directions, so a
// mistake in mirroring or in the jaw's direction shows up as a wrong pose.
TEST(ToothTemplates, PlacementOnASyntheticArchRecoversEachPose) {
    struct Case {
        int quadrant;
        std::vector<int> types;
        std::vector<double> angles;
    };
    const Case cases[] = {{1, {1, 3, 5, 6}, {6, -9, 4, -5}}, {4, {2, 4, 7, 8}, {-7, 10, -4, 8}}};
    for (const Case& k : cases) {
        ArchFixture f(k.quadrant, k.types, k.angles);
        // The fixture is one surface whose only border is the gum's rectangle.
        EXPECT_EQ(meshchecks::borderEdges(*f.arch.mesh), 4);
        for (const templatearch::Crown& c : f.arch.crowns) {
            SCOPED_TRACE("quadrant " + std::to_string(k.quadrant) + " type " + std::to_string(c.type));
            ASSERT_TRUE(f.place(c));
            f.expectPoseRecovered(c, 0.1f);
            EXPECT_LT(f.library.fitScore(), 0.05f);
            f.expectOutlineOnArch(c);
            // The tooth region is the crown inside the outline.
            MeshPtr region(f.library.placedTemplate());
            ASSERT_TRUE(region);
            // A low bound: a crown has nearly two faces per vertex (826 for 483), so half a face
            // per vertex only rules out a region that is a mere scrap.
            EXPECT_GT(region->faces.size(), c.vertexCount / 2u);
            for (const point& p : region->vertices) {
                const int v = f.tree->nearest_index(p.data(), 1e-6f);
                ASSERT_TRUE(f.nearMargin(c, v));
            }
            // Without snapping, kind 12 gives the first picked point and kind 11 the second. The
            // key 7, 0 has no crown, which shows that it is ignored for these kinds.
            point first, second;
            f.library.landmark(7, 0, 12, first, false, false);
            f.library.landmark(7, 0, 11, second, false, false);
            EXPECT_EQ(first, f.arch.mesh->vertices[std::size_t(c.marginLowY)]);
            EXPECT_EQ(second, f.arch.mesh->vertices[std::size_t(c.marginHighY)]);
            // The placement must hand the arch back with nothing selected.
            EXPECT_TRUE(f.arch.mesh->vertex_selection.empty() && f.arch.mesh->face_selection.empty());
        }
    }
}

TEST(ToothTemplates, GivenOutlinesCutTheRegionOrRegisterNothing) {
    ArchFixture f(3, {6, 4, 7, 5}, {5, -8, 3, 6});
    const templatearch::Crown& c = f.arch.crowns[0];
    ASSERT_TRUE(f.place(c));
    const std::vector<point> traced = f.library.points();

    // The traced outline given back, with a point far from the arch that is left out.
    std::vector<point> edited = traced;
    // The extra point is 40 above the arch, too far to match a vertex, and sits in the middle of
    // the list so that dropping it has to join its neighbours again.
    edited.insert(edited.begin() + 3, point(0, 0, 40));
    // Type 0 has no crown, yet the cut succeeds: it works from the arch of the jaw and the
    // outline. The outline is passed by reference and comes back without the far point, which is
    // why it equals the traced one afterwards.
    MeshPtr cut(f.library.cutToothRegion(3, 0, edited));
    ASSERT_TRUE(cut);
    EXPECT_EQ(edited, traced);
    MeshPtr placed(f.library.placedTemplate());
    EXPECT_EQ(cut->vertices.size(), placed->vertices.size());
    EXPECT_EQ(cut->faces.size(), placed->faces.size());
    EXPECT_EQ(f.library.points(), traced) << "cutting changes no state";

    // The call above has already removed the first far point, so a new one is put in before the
    // outline goes to a placement.
    edited.insert(edited.begin() + 5, point(0, 0, 40));
    ASSERT_TRUE(f.place(c, edited));
    f.expectPoseRecovered(c, 0.1f);
    EXPECT_EQ(f.library.points(), traced);

    // An outline that encloses nothing: nothing to register onto.
    for (const std::vector<point>& none : {std::vector<point>{point(0, 0, 40), point(1, 0, 40)},
                                           std::vector<point>(traced.begin(), traced.begin() + 3)}) {
        // The placement before this one succeeded, so the checks that follow also show that a
        // failed registration clears the old pose, score and region instead of leaving them in
        // place.
        EXPECT_FALSE(f.place(c, none));
        EXPECT_EQ(f.library.fitScore(), 100.0f);
        EXPECT_EQ(f.library.placedTemplate(), nullptr);
        point fitted, plain;
        f.library.landmark(3, c.type, 6, fitted, true, false);
        f.library.landmark(3, c.type, 6, plain, false, false);
        EXPECT_EQ(fitted, plain) << "the fitted pose is the identity";
        // A copy, because the cut may edit the outline it is given.
        std::vector<point> copy = none;
        EXPECT_EQ(f.library.cutToothRegion(3, 0, copy), nullptr);
    }
}

TEST(ToothTemplates, RefusedPlacementsKeepOrClearStateAsTheyShould) {
    {
        // A library with neither arch refuses to place or cut in any quadrant, but it still
        // answers for the axes, with the identity as the fitted pose.
        ToothTemplateLibrary fresh;
        for (int q = 1; q <= 4; ++q)
            EXPECT_FALSE(fresh.placeTemplate(q, 1, point(), point(1, 0, 0), {}, point(), point()));
        std::vector<point> outline = {point(1, 2, 3)};
        EXPECT_EQ(fresh.cutToothRegion(1, 1, outline), nullptr);
        EXPECT_EQ(fresh.cutToothRegion(3, 1, outline), nullptr);
        point o, x, y, z;
        ASSERT_TRUE(fresh.toothAxes(1, 1, o, x, y, z, true));
        EXPECT_EQ(o, point(0, 0, 0));
    }

    ArchFixture f(3, {5, 6, 4}, {3, -4, 2});
    const templatearch::Crown& c = f.arch.crowns[0];
    ASSERT_TRUE(f.place(c));
    const std::vector<point> outline = f.library.points();
    // The outline, score and first picked point are kept to show that a refusal for lack of an
    // arch changes none of them.
    const float score = f.library.fitScore();
    point first;
    f.library.landmark(0, 0, 12, first, false, false);

    // No upper arch: the upper quadrants are refused and nothing changes.
    for (int q : {1, 2}) {
        // The picked points differ from those in use, so storing them before the arch is checked
        // would show up below.
        EXPECT_FALSE(f.library.placeTemplate(q, 5, point(9, 9, 9), point(8, 8, 8), {}, point(), point()));
        EXPECT_EQ(f.library.points(), outline);
        EXPECT_EQ(f.library.fitScore(), score);
        point p;
        f.library.landmark(0, 0, 12, p, false, false);
        EXPECT_EQ(p, first);
        f.expectPoseRecovered(c, 0.1f);
    }

    // No template for the key: the placement starts, clears and stops.
    const std::vector<point> given = {point(1, 1, 1)};
    // Here the arch is present and only the crown is missing, and quadrant 5 goes the same way.
    // The new points and outline are stored as given, while the score and the region are reset.
    for (auto [q, t] : {std::pair{3, 9}, {5, 1}}) {
        EXPECT_FALSE(f.library.placeTemplate(q, t, point(4, 4, 4), point(5, 5, 5), given, point(), point()));
        EXPECT_EQ(f.library.points(), given);
        // FLT_MAX lies above the cap of 100, so a placement that stopped before registering can be
        // told from one that found nothing to register onto.
        EXPECT_EQ(f.library.fitScore(), FLT_MAX);
        EXPECT_EQ(f.library.placedTemplate(), nullptr);
        point p;
        f.library.landmark(0, 0, 12, p, false, false);
        EXPECT_EQ(p, point(4, 4, 4));
    }

    // Kinds 11 and 12 with snapping give the alternative points.
    f.library.setAlternativePoints(point(1, 2, 3), point(4, 5, 6));
    point p;
    // With snapping, kind 11 gives the first alternative point and kind 12 the second, the reverse
    // of how they map to the picked points: there kind 12 is the first. The flag for the fitted
    // pose makes no difference.
    EXPECT_TRUE(f.library.landmark(9, 9, 11, p, false, true));
    EXPECT_EQ(p, point(1, 2, 3));
    EXPECT_TRUE(f.library.landmark(9, 9, 12, p, true, true));
    EXPECT_EQ(p, point(4, 5, 6));
}

// What the arch carried before does not leak into the placement: a selection on another crown is not
// cut out with the tooth, and is cleared with the placement's own.
TEST(ToothTemplates, AnEarlierArchSelectionIsNotCutOutWithTheTooth) {
    ArchFixture f(1, {4, 6, 5}, {-3, 5, 2});
    // The crown placed is the middle one of the row and the selected one comes right after it, so
    // a selection that leaked in would add vertices nearMargin rejects.
    const templatearch::Crown &c = f.arch.crowns[1], &other = f.arch.crowns[2];
    f.arch.mesh->deselectAll();
    for (int v = other.firstVertex; v < other.firstVertex + other.vertexCount; ++v)
        f.arch.mesh->vertex_selection.set(std::size_t(v));
    ASSERT_TRUE(f.place(c));
    MeshPtr region(f.library.placedTemplate());
    ASSERT_TRUE(region);
    for (const point& p : region->vertices)
        ASSERT_TRUE(f.nearMargin(c, f.tree->nearest_index(p.data(), 1e-6f)));
    // The selection made above is gone as well: a caller that needs its own selection on the arch
    // has to save it before placing.
    EXPECT_TRUE(f.arch.mesh->vertex_selection.empty());
}

// Picked points far from the arch: no vertex near their vertical ray (the occlusal drop is skipped) and
// none to start an outline from; the neighbourhood is registered onto instead, without harm.
TEST(ToothTemplates, PickedPointsFarFromTheArchStillPlace) {
    ArchFixture f(3, {7, 6, 5}, {4, -2, 3});
    const templatearch::Crown& c = f.arch.crowns[1];
    point l1, l2;
    f.library.landmark(3, c.type, 1, l1, false, false);
    f.library.landmark(3, c.type, 2, l2, false, false);
    // Only the two picked points are far away; the references are the exact landmarks in the
    // crown's pose, so there is still a place to register. An outline that cannot be traced does
    // not fail the placement, whereas a given one that encloses nothing does.
    EXPECT_TRUE(f.library.placeTemplate(3, c.type, point(5000, 0, 0), point(5000, 10, 0), {}, c.pose * l2,
                                        c.pose * l1));
    EXPECT_TRUE(f.library.points().empty());
    EXPECT_LE(f.library.fitScore(), 100.0f);
    MeshPtr region(f.library.placedTemplate());
    ASSERT_TRUE(region);
    // A stronger bound than for a traced crown: the region must have more faces than the crown has
    // vertices.
    EXPECT_GT(region->faces.size(), std::size_t(c.vertexCount));
}

TEST(ToothTemplates, SnappedLandmarksAreArchVerticesWithinAMillimetre) {
    ArchFixture f(3, {6, 5, 7}, {0, 4, -3});
    const templatearch::Crown& c = f.arch.crowns[0];
    ASSERT_TRUE(f.place(c));
    point snapped, fitted;
    ASSERT_TRUE(f.library.landmark(3, 6, 7, snapped, false, true));
    ASSERT_TRUE(f.library.landmark(3, 6, 7, fitted, true, false));
    EXPECT_LT(dist(snapped, fitted), 1.0f);
    // Snapping returns the vertex itself, not a point on a face between vertices, so the
    // coordinates match exactly.
    EXPECT_EQ(snapped, f.arch.mesh->vertices[std::size_t(f.tree->nearest_index(snapped.data(), 1e-6f))]);
    // Far from the arch there is no vertex to snap to: false, the point as mapped.
    f.library.setFrames(xform::trans(0, 0, 30), xform());
    // The first frame now lifts this lower crown by 30, out of reach of the arch. The call returns
    // false but still writes the mapped point. Without any arch, by contrast, snapping returns
    // true.
    point far;
    EXPECT_FALSE(f.library.landmark(3, 6, 7, far, false, true));
    EXPECT_GT(far[2], 20.0f);
}

}  // namespace
