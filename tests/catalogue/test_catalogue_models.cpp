// The bracket-system models checked against what the model functions promise, written down here row by
// row from the model descriptions and not read from the generator's manifest: counts, closed or open,
// extents, the unused tail and frame markers, mirror images, keys without a model, the reference vectors
// and the pads that face them, and models built on many threads at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;
using MeshPtr = std::unique_ptr<Mesh>;

// As an Extent bound it switches off that end of a Within or Reaches check, which test isfinite
// first. Size and Centre use their bounds unguarded, so they need finite numbers.
constexpr double kOpen = std::numeric_limits<double>::infinity();

// Two-character keys: a quadrant digit 1 to 4, then a position 1 to 6, so 4 x 6 = 24 teeth. The
// row builders read the second character to pick out the first molars.
const std::vector<std::string> kTeeth = {"11", "12", "13", "14", "15", "16", "21", "22",
                                         "23", "24", "25", "26", "31", "32", "33", "34",
                                         "35", "36", "41", "42", "43", "44", "45", "46"};

// What a model's bounding box must show on one axis. Within: the box lies inside [lo, hi]; Reaches: its
// ends are at lo and hi (an infinite one is not checked); Size: its length lies in [lo, hi]; Centre: its
// middle is at lo. The tolerance is 0.05 mm, or 5 % where the description says "about".
struct Extent {
    enum Check { Within, Reaches, Size, Centre } check;
    // Index into a point: 0 for x, 1 for y, 2 for z.
    int axis;
    // Centre reads lo alone; hi is ignored there and the rows give it as 0.
    double lo, hi;
    bool about;
};

// Closed demands zero border edges and a positive signed volume; Open demands at least one border
// edge, so a model that becomes closed fails its row too.
enum class Surface { Closed, Open };

// One model and its promises. Rows are filled by position, so a field inserted in the middle
// shifts the values of the initializers below; new fields belong at the end, with a default,
// because many rows stop after surface or tail.
struct Row {
    // Printed through SCOPED_TRACE with a failure, so it has to name the function, tooth and
    // variant well enough to find the row.
    std::string what;
    // Returns a new mesh that the caller owns; callers put it into a MeshPtr at once. The lambdas
    // capture by value because rows outlive the loops that make them, and the thread test calls
    // several of them at the same time.
    std::function<Mesh*()> build;
    int minVertices, maxVertices;  // equal for an exact count
    int faces;                     // -1: not stated
    Surface surface;
    int tail = 0;  // vertices no face uses, at the end of the table
    std::vector<Extent> extents = {};
    std::function<Mesh*()> stored = nullptr;  // the stored model this row is the z mirror image of
    bool markers = false;                     // the tail ends with the four frame markers
    // NaN means the origin is not stated. Only the x coordinate is tested for that, so a stated
    // origin must have a finite x.
    point markerOrigin = point(NAN, NAN, NAN);
};

// The 0.05 floor keeps "about" from being stricter than a plain bound near zero: about 3.4 allows
// 0.17, but about 0.75 allows 0.05 and not 0.0375.
double tolerance(double value, bool about) {
    return about ? std::max(0.05, 0.05 * std::abs(value)) : 0.05;
}

// The box of the vertices that faces use: the tail's points are no part of the surface.
void usedBox(const Mesh& m, point& lo, point& hi) {
    // The first corner seeds both ends, so a box that lies entirely away from the origin is not
    // stretched to include it. A mesh without faces leaves lo and hi as the caller passed them.
    bool first = true;
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k) {
            const point& p = m.vertices[f[k]];
            lo = first ? p : lo.min(p);
            hi = first ? p : hi.max(p);
            first = false;
        }
}

void checkExtent(const Mesh& m, const Extent& e) {
    point lo, hi;
    usedBox(m, lo, hi);
    const double a = lo[e.axis], b = hi[e.axis];
    // Puts the measured ends into the failure message, as the checks below print one bound at a
    // time.
    SCOPED_TRACE("axis " + std::to_string(e.axis) + ": " + std::to_string(a) + " .. " + std::to_string(b));
    switch (e.check) {
        // The box may be smaller than the interval; only sticking out fails. For -3.2 to 1.9 with
        // about, the lower end must be at least -3.36 and the upper at most 1.995.
        case Extent::Within:
            if (std::isfinite(e.lo)) {
                EXPECT_GE(a, e.lo - tolerance(e.lo, e.about));
            }
            if (std::isfinite(e.hi)) {
                EXPECT_LE(b, e.hi + tolerance(e.hi, e.about));
            }
            break;
        // Both directions count here: an upper end of about 3.4 must lie between 3.23 and 3.57, so
        // a model that shrinks fails as well as one that grows.
        case Extent::Reaches:
            if (std::isfinite(e.lo)) {
                EXPECT_NEAR(a, e.lo, tolerance(e.lo, e.about));
            }
            if (std::isfinite(e.hi)) {
                EXPECT_NEAR(b, e.hi, tolerance(e.hi, e.about));
            }
            break;
        // Position does not matter, just length: 1.0 to 1.8 without about accepts 0.95 to 1.85.
        // Equal bounds state one exact size.
        case Extent::Size:
            EXPECT_GE(b - a, e.lo - tolerance(e.lo, e.about));
            EXPECT_LE(b - a, e.hi + tolerance(e.hi, e.about));
            break;
        case Extent::Centre:
            EXPECT_NEAR((a + b) / 2, e.lo, tolerance(e.lo, e.about));
            break;
    }
}

// Trailing vertices that no face uses; every vertex before them must be used.
int unusedTail(const Mesh& m) {
    std::vector<bool> used(m.vertices.size(), false);
    for (const Mesh::Face& f : m.faces)
        for (int k = 0; k < 3; ++k)
            used[std::size_t(f[k])] = true;
    // Counts back from the last vertex to the first used one. The size test comes first so the
    // index cannot run below zero; with no faces at all the tail is the whole table.
    int tail = 0;
    while (tail < int(used.size()) && !used[used.size() - 1 - std::size_t(tail)])
        ++tail;
    // Without this pass a stray unused vertex in the middle would go unnoticed, since the count
    // above stops at the last used vertex.
    for (std::size_t i = 0; i + std::size_t(tail) < used.size(); ++i)
        EXPECT_TRUE(used[i]) << "vertex " << i << " is used by no face but lies before the tail";
    return tail;
}

// Compares index by index, so the mirror image must keep the stored model's vertex and face order,
// not merely its shape. An ASSERT here leaves this function alone; checkRow and the rows after it
// carry on.
void checkMirror(const Mesh& m, const Mesh& stored, Surface surface) {
    // Equal sizes must be settled first, because the loops index both meshes with one counter.
    ASSERT_EQ(m.vertices.size(), stored.vertices.size());
    ASSERT_EQ(m.faces.size(), stored.faces.size());
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
        const point& s = stored.vertices[i];
        // Exact equality is fair because changing a sign does not round. A z of 0 becomes -0,
        // which compares equal to 0.
        ASSERT_EQ(m.vertices[i], point(s[0], s[1], -s[2])) << "vertex " << i;
    }
    for (std::size_t j = 0; j < m.faces.size(); ++j) {
        const Mesh::Face& s = stored.faces[j];
        // Mirroring turns a surface inside out, so each face is read backwards to keep its normal
        // outward: (4, 7, 9) becomes (9, 7, 4).
        ASSERT_EQ(m.faces[j], Mesh::Face(s[2], s[1], s[0])) << "face " << j;
    }
    if (surface == Surface::Closed) {
        // Negating z flips the sign of the volume and the reversed faces flip it back, so both
        // volumes agree. The tolerance is relative and needs v positive. An open surface encloses
        // no volume, hence the condition.
        const double v = meshchecks::signedVolume(stored);
        EXPECT_NEAR(meshchecks::signedVolume(m), v, 1e-9 * v);
    }
}

// Builds the row's model once and holds it against every promise. Most checks are EXPECT, so one
// run lists several broken promises; ASSERT guards the steps that would otherwise dereference null
// or index out of range, and ends this row without stopping the caller's loop.
void checkRow(const Row& row) {
    SCOPED_TRACE(row.what);
    MeshPtr m(row.build());
    ASSERT_TRUE(m) << "no model";
    const int v = int(m->vertices.size());
    EXPECT_GE(v, row.minVertices);
    EXPECT_LE(v, row.maxVertices);
    if (row.faces >= 0) {
        EXPECT_EQ(int(m->faces.size()), row.faces);
    }
    // Normals are owed to tail vertices as well, though no face uses them.
    EXPECT_EQ(m->normals.size(), m->vertices.size());

    const int border = meshchecks::borderEdges(*m);
    if (row.surface == Surface::Closed) {
        EXPECT_EQ(border, 0) << "not closed";
        // A closed surface with its faces wound inward has a negative volume, so this catches
        // inside-out models that the border count passes.
        EXPECT_GT(meshchecks::signedVolume(*m), 0.0);
    } else {
        EXPECT_GT(border, 0) << "not open";
    }
    EXPECT_EQ(unusedTail(*m), row.tail);
    for (const Extent& e : row.extents)
        checkExtent(*m, e);

    if (row.markers) {
        // The marker indices start at v - 4, which would wrap around as a size_t on a smaller
        // mesh.
        ASSERT_GE(v, 4);
        // A row counts as mirrored when it has a stored builder, so that field must be set for the
        // third marker axis to be expected along -z.
        const bool mirrored = bool(row.stored);
        // The last four vertices are the origin, then the x, y and z marker points, each one unit
        // from the origin.
        const point o = m->vertices[std::size_t(v - 4)];
        // Unit steps up to the rounding of the coordinates they were added to.
        const point axes[3] = {point(1, 0, 0), point(0, 1, 0), point(0, 0, mirrored ? -1.0f : 1.0f)};
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(dist(m->vertices[std::size_t(v - 3 + k)] - o, axes[k]), 1e-6f) << "axis " << k;
        if (std::isfinite(row.markerOrigin[0])) {
            EXPECT_EQ(o, row.markerOrigin);
        }
    }
    // The stored model is built afresh for the comparison, so rows do not depend on one another or
    // on their order.
    if (row.stored) {
        MeshPtr stored(row.stored());
        ASSERT_TRUE(stored);
        checkMirror(*m, *stored, row.surface);
    }
}

// Changes the quadrant and keeps the position: "13" gives "23". The key must have two characters.
std::string counterpart(const std::string& upperRight) {
    return std::string(1, '2') + upperRight[1];
}

// Variants 0 and 3 share group 0, 1 and 4 group 1, 2 and 5 group 2; the result indexes the
// three-element tables in distalizerRows. It fits variants 0 to 5 only: another value lands in
// group 0 here, while ddGuidePointCount is expected to give 4, the count of group 2.
int shapeGroup(int variant) {
    return variant == 1 || variant == 4 ? 1 : variant == 2 || variant == 5 ? 2 : 0;
}

// Systems 0 and 1, tooth by tooth.
std::vector<Row> bracketSystemRows() {
    using Fn = Mesh* (*)(std::string);
    using CutFn = Mesh* (*)(std::string, bool);
    struct System {
        Fn bracket, base, jig;
        CutFn cut;
        // Least and greatest vertex count over the teeth, both inclusive.
        int bracket_[2], base_[2], jig_[2], fullCut[2];
        // Bound on the distance of a bracket's vertices from z = 0.
        double halfWidth;
    };
    const System systems[2] = {
        {bracketMeshSystem0,
         bracketBaseMeshSystem0,
         jigMeshSystem0,
         cutMeshSystem0,
         {1676, 3729},
         {111, 455},
         {245, 905},
         {2117, 3213},
         4.1},
        {bracketMeshSystem1,
         bracketBaseMeshSystem1,
         jigMeshSystem1,
         cutMeshSystem1,
         {2524, 5216},
         {174, 698},
         {695, 1550},
         {1548, 3904},
         2.75},
    };
    std::vector<Row> rows;
    for (int s = 0; s < 2; ++s) {
        // A reference, yet the [=] lambdas below copy the System it refers to, so the rows stay
        // valid after the local array is gone.
        const System& sys = systems[s];
        for (const std::string& t : kTeeth) {
            const std::string of = " system " + std::to_string(s) + " " + t;
            rows.push_back({"bracket" + of,
                            [=] { return sys.bracket(t); },
                            sys.bracket_[0],
                            sys.bracket_[1],
                            -1,
                            Surface::Closed,
                            0,
                            {{Extent::Within, 0, -3.2, 1.9, true},
                             {Extent::Within, 2, -sys.halfWidth, sys.halfWidth, false},
                             {Extent::Reaches, 1, kOpen, 3.4, true}}});
            rows.push_back({"base" + of,
                            [=] { return sys.base(t); },
                            sys.base_[0],
                            sys.base_[1],
                            -1,
                            Surface::Open,
                            0,
                            {{Extent::Within, 1, -1.2, 0.75, true}}});
            // First molars have an exact jig count, which replaces the system's range, and a plain
            // box as block.
            const bool molar = t[1] == '6';
            int jigMin = sys.jig_[0], jigMax = sys.jig_[1];
            // The same four counts serve both systems, because the first molars share their jigs.
            // Tooth 36 with 905 is also the upper end of system 0's range, and 16 with 695 the
            // lower end of system 1's.
            if (molar) jigMin = jigMax = t == "16" ? 695 : t == "26" ? 825 : t == "36" ? 905 : 715;
            rows.push_back(
                {"jig" + of,
                 [=] { return sys.jig(t); },
                 jigMin,
                 jigMax,
                 -1,
                 Surface::Closed,
                 0,
                 {{Extent::Reaches, 0, kOpen, 9.5, true}, {Extent::Reaches, 1, -7.0, kOpen, true}}});
            // The face count is not stated, so these rows rest on the vertex range, the open
            // border and an empty tail.
            rows.push_back({"full cut" + of, [=] { return sys.cut(t, true); }, sys.fullCut[0], sys.fullCut[1],
                            -1, Surface::Open});
            // Default first, exceptions after, and a later line wins. The pairs fit a closed
            // triangle surface without holes, faces = 2 x vertices - 4: 60 gives 116, 76 gives
            // 148, 32 gives 60, 12 gives 20 and 8 gives 12. A changed vertex count needs its face
            // count changed along with it.
            int blockVertices = 60, blockFaces = 116;
            if (t == "11") blockVertices = 76, blockFaces = 148;
            if (molar) blockVertices = 8, blockFaces = 12;
            if (s == 0 && t == "12") blockVertices = 32, blockFaces = 60;
            if (s == 0 && t == "14") blockVertices = 12, blockFaces = 20;
            rows.push_back({"block" + of,
                            [=] { return sys.cut(t, false); },
                            blockVertices,
                            blockVertices,
                            blockFaces,
                            Surface::Closed,
                            0,
                            {{Extent::Size, 2, 1.0, 1.8, false}, {Extent::Reaches, 1, -25.8, 2.4, true}}});
        }
    }
    return rows;
}

// System 2: every key with a model, the upper right quadrant as the mirror of the upper left.
std::vector<Row> distalizerRows() {
    std::vector<Row> rows;
    // Guide points per shape group. With the four frame markers they form an attachment's unused
    // tail: 41, 44 or 8 vertices.
    const int guide[3] = {37, 40, 4};
    const int attachmentVertices[3] = {1364, 799, 2101}, attachmentFaces[3] = {2607, 1468, 4178};
    const int baseVertices[3] = {85, 52, 143}, baseFaces[3] = {121, 70, 214};
    // Groups 0 and 1 have a border; group 2 is closed, so its signed volume is checked as well.
    const Surface attachmentSurface[3] = {Surface::Open, Surface::Open, Surface::Closed};
    for (const char* front : {"21", "22", "23", "24", "25", "11", "12", "13", "14", "15"}) {
        const std::string t = front;
        const bool mirrored = t[0] == '1';
        for (int variant = 0; variant <= 5; ++variant) {
            const int g = shapeGroup(variant);
            const std::string of = " " + t + " variant " + std::to_string(variant);
            Row attachment{"ddAttachmentMesh" + of,
                           [=] { return ddAttachmentMesh(t, variant); },
                           attachmentVertices[g],
                           attachmentVertices[g],
                           attachmentFaces[g],
                           attachmentSurface[g],
                           guide[g] + 4};
            // The origin stays NaN for these teeth, so the axes are checked but not where the
            // frame sits.
            attachment.markers = true;
            Row base{"ddAttachmentBaseMesh" + of,
                     [=] { return ddAttachmentBaseMesh(t, variant); },
                     baseVertices[g],
                     baseVertices[g],
                     baseFaces[g],
                     Surface::Open};
            // Jig and cut counts are the same for the variants 0 to 5, unlike those of the
            // attachment and its base.
            Row jig{"ddJigMesh" + of, [=] { return ddJigMesh(t, variant); }, 585, 585, 1166, Surface::Closed};
            Row cut{"ddCutMesh" + of, [=] { return ddCutMesh(t, variant); }, 389, 389, 746, Surface::Open};
            if (mirrored) {
                // Captured by value in the four lambdas, since this string ends with the block.
                const std::string stored = counterpart(t);
                attachment.stored = [=] { return ddAttachmentMesh(stored, variant); };
                base.stored = [=] { return ddAttachmentBaseMesh(stored, variant); };
                jig.stored = [=] { return ddJigMesh(stored, variant); };
                cut.stored = [=] { return ddCutMesh(stored, variant); };
            }
            // Goes through pointers so that the rows can be moved; a list of Row values would copy
            // them. The four locals are empty shells afterwards.
            for (Row* r : {&attachment, &base, &jig, &cut})
                rows.push_back(std::move(*r));
        }
    }
    // Lower teeth: jigs and cuts as stored.
    for (const char* lower : {"31", "45"}) {
        const std::string t = lower;
        // No stored builder is set, so lower teeth are checked by counts and surface, not against
        // another model.
        rows.push_back({"ddJigMesh " + t, [=] { return ddJigMesh(t, 0); }, 585, 585, 1166, Surface::Closed});
        rows.push_back({"ddCutMesh " + t, [=] { return ddCutMesh(t, 2); }, 389, 389, 746, Surface::Open});
    }

    for (const char* molar : {"26", "16"}) {
        const std::string t = molar;
        const bool mirrored = t == "16";
        // Compared exactly in checkRow, so these must be the very float values the model holds;
        // the mirror image has z negated.
        const point origin(0.0f, 1.8f, mirrored ? -0.8f : 0.8f);
        // Includes -1 and 9 to pin what happens outside 0 to 5: values up to 2 give the first
        // shape and larger ones the offset shape.
        for (int variant : {-1, 0, 1, 2, 3, 4, 5, 9}) {
            const std::string of = " " + t + " variant " + std::to_string(variant);
            const bool offset = variant > 2;
            // The tail is the four markers alone; there are no guide points on these attachments.
            Row attachment{"ddAttachmentMesh" + of,
                           [=] { return ddAttachmentMesh(t, variant); },
                           offset ? 1148 : 1500,
                           offset ? 1148 : 1500,
                           offset ? 2288 : 2992,
                           Surface::Closed,
                           4};
            attachment.markers = true;
            attachment.markerOrigin = origin;
            Row base{"ddAttachmentBaseMesh" + of,
                     [=] { return ddAttachmentBaseMesh(t, variant); },
                     181,
                     181,
                     259,
                     Surface::Open};
            if (mirrored) {
                attachment.stored = [=] { return ddAttachmentMesh("26", variant); };
                base.stored = [=] { return ddAttachmentBaseMesh("26", variant); };
            }
            rows.push_back(std::move(attachment));
            rows.push_back(std::move(base));
        }
        // The two jigs differ in vertex count, 825 against 695, so neither is the mirror image of
        // the other and no stored builder is set.
        const bool left = t == "26";
        rows.push_back({"ddMolarJigMesh " + t, [=] { return ddMolarJigMesh(t); }, left ? 825 : 695,
                        left ? 825 : 695, left ? 1646 : 1386, Surface::Closed});
        // A box with 8 corners and two triangles on each of its 6 sides, 2 x 25 x 1.8 in size.
        rows.push_back({"ddCutMesh " + t,
                        [=] { return ddCutMesh(t, 1); },
                        8,
                        8,
                        12,
                        Surface::Closed,
                        0,
                        {{Extent::Size, 0, 2, 2, false},
                         {Extent::Size, 1, 25, 25, false},
                         {Extent::Size, 2, 1.8, 1.8, false}}});
        // The tube is centred on the attachment's marker origin, (0, 1.8, 0.8) for tooth 26 and z
        // = -0.8 for 16, so the two tests tie the models together.
        Row tube{"ddMolarTubeMesh " + t,
                 [=] { return ddMolarTubeMesh(t); },
                 249,
                 249,
                 494,
                 Surface::Closed,
                 0,
                 {{Extent::Centre, 0, 0.0, 0, false},
                  {Extent::Centre, 1, 1.8, 0, false},
                  {Extent::Centre, 2, origin[2], 0, false}}};
        if (mirrored) tube.stored = [] { return ddMolarTubeMesh("26"); };
        rows.push_back(std::move(tube));
    }

    // Cut extensions: side 1 below z = 0, any other side above it; both about 1.1 wide in x.
    for (const char* key : {"23", "13"}) {
        const std::string t = key;
        const bool mirrored = t[0] == '1';
        for (bool shape : {true, false})
            for (int side : {1, 0, 2}) {
                // The side changes the count as well as the position; sides 0 and 2 must give the
                // same numbers.
                const int vertices = shape ? (side == 1 ? 895 : 859) : (side == 1 ? 760 : 771);
                const double z0 = side == 1 ? -2.3 : 0.0, z1 = side == 1 ? -0.8 : 2.35;
                // Mirroring negates the interval and swaps its ends: side 1 runs from -2.3 to -0.8
                // on tooth 23 and from 0.8 to 2.3 on 13.
                const double lo = mirrored ? -z1 : z0, hi = mirrored ? -z0 : z1;
                Row r{"ddCutExtensionMesh " + t + (shape ? " shape" : " plain") + " side " +
                          std::to_string(side),
                      [=] { return ddCutExtensionMesh(t, shape, side); },
                      vertices,
                      vertices,
                      -1,
                      Surface::Closed,
                      0,
                      {{Extent::Reaches, 2, lo, hi, true}, {Extent::Size, 0, 1.1, 1.1, true}}};
                if (mirrored) r.stored = [=] { return ddCutExtensionMesh("23", shape, side); };
                rows.push_back(std::move(r));
            }
    }

    // The empty key and "36" are expected to give the same counts as "26"; "16" alone is held
    // against a mirrored model. Type -3 shows that a type other than 2 or 5 gives the larger,
    // closed connector.
    for (const char* key : {"26", "16", "", "36"})
        for (int type : {0, 1, 2, 3, 4, 5, -3}) {
            const std::string t = key;
            const bool small = type == 2 || type == 5;
            // The quotes keep an empty key visible in the failure message.
            Row r{"ddConnectorMesh '" + t + "' type " + std::to_string(type),
                  [=] { return ddConnectorMesh(t, type); },
                  small ? 942 : 1122,
                  small ? 942 : 1122,
                  small ? 1878 : 2240,
                  small ? Surface::Open : Surface::Closed};
            if (t == "16") r.stored = [=] { return ddConnectorMesh("26", type); };
            rows.push_back(std::move(r));
        }
    return rows;
}

TEST(CatalogueModels, BracketSystemModelsKeepTheirPromises) {
    for (const Row& row : bracketSystemRows())
        checkRow(row);
}

TEST(CatalogueModels, DistalizerModelsKeepTheirPromises) {
    for (const Row& row : distalizerRows())
        checkRow(row);
}

// Every stated range is the range of the supplied set: each end is used by some tooth, and the widest
// brackets reach the stated half width.
TEST(CatalogueModels, CountRangesAreUsedFromEndToEnd) {
    using Fn = std::function<Mesh*(const std::string&)>;
    // Brings builders with different parameters under one signature; the lambdas fix the cut
    // functions' flag.
    struct Family {
        const char* name;
        Fn build;
        int lo, hi;
    } families[] = {
        {"bracket 0", [](const std::string& t) { return bracketMeshSystem0(t); }, 1676, 3729},
        {"bracket 1", [](const std::string& t) { return bracketMeshSystem1(t); }, 2524, 5216},
        {"base 0", [](const std::string& t) { return bracketBaseMeshSystem0(t); }, 111, 455},
        {"base 1", [](const std::string& t) { return bracketBaseMeshSystem1(t); }, 174, 698},
        {"jig 0", [](const std::string& t) { return jigMeshSystem0(t); }, 245, 905},
        {"jig 1", [](const std::string& t) { return jigMeshSystem1(t); }, 695, 1550},
        {"full cut 0", [](const std::string& t) { return cutMeshSystem0(t, true); }, 2117, 3213},
        {"full cut 1", [](const std::string& t) { return cutMeshSystem1(t, true); }, 1548, 3904},
        {"block 0", [](const std::string& t) { return cutMeshSystem0(t, false); }, 8, 76},
        {"block 1", [](const std::string& t) { return cutMeshSystem1(t, false); }, 8, 76},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        // The starting values lose to the first model, so both ends come from real counts.
        int lo = std::numeric_limits<int>::max(), hi = 0;
        for (const std::string& t : kTeeth) {
            MeshPtr m(f.build(t));
            ASSERT_TRUE(m);
            lo = std::min(lo, int(m->vertices.size()));
            hi = std::max(hi, int(m->vertices.size()));
        }
        // checkRow accepts a count anywhere in the range; here the ends must be met exactly, so a
        // range that is too wide fails.
        EXPECT_EQ(lo, f.lo);
        EXPECT_EQ(hi, f.hi);
    }
    // The same numbers as halfWidth in bracketSystemRows; the two places must change together.
    const double halfWidth[2] = {4.1, 2.75};
    for (int s = 0; s < 2; ++s) {
        float widest = 0;
        for (const std::string& t : kTeeth) {
            MeshPtr m(s == 0 ? bracketMeshSystem0(t) : bracketMeshSystem1(t));
            for (const point& p : m->vertices)
                widest = std::max(widest, std::abs(p[2]));
        }
        // The rows bound the width from above, and this also fails when no bracket comes near the
        // bound.
        EXPECT_NEAR(widest, halfWidth[s], 0.05) << "system " << s;
    }
    // The first molars' jigs are one model in both systems.
    for (const char* t : {"16", "26", "36", "46"}) {
        // The family loop has already ended the test if either builder returned null for one of
        // these teeth, so this part must stay after it.
        MeshPtr a(jigMeshSystem0(t)), b(jigMeshSystem1(t));
        EXPECT_EQ(a->vertices, b->vertices) << t;
        EXPECT_EQ(a->faces, b->faces) << t;
    }
}

TEST(CatalogueModels, KeysWithoutAModelGiveNull) {
    // Covers a position past 6, a quadrant outside 1 to 4, and keys that are too short or too
    // long.
    for (const char* key : {"17", "47", "", "1", "6", "111", "61"}) {
        const std::string t = key;
        SCOPED_TRACE("'" + t + "'");
        // Wrapping the result in a MeshPtr frees a mesh that should not have been returned, so a
        // failure does not leak.
        for (Mesh* (*fn)(std::string) : {bracketMeshSystem0, bracketMeshSystem1, bracketBaseMeshSystem0,
                                         bracketBaseMeshSystem1, jigMeshSystem0, jigMeshSystem1})
            EXPECT_EQ(MeshPtr(fn(t)), nullptr);
        for (bool full : {true, false}) {
            EXPECT_EQ(MeshPtr(cutMeshSystem0(t, full)), nullptr);
            EXPECT_EQ(MeshPtr(cutMeshSystem1(t, full)), nullptr);
        }
        // An unknown key gives the zero vector from the two bracket systems, but the y axis from
        // ddBaseReference below.
        EXPECT_EQ(bracketBaseReferenceSystem0(t), point(0, 0, 0));
        EXPECT_EQ(bracketBaseReferenceSystem1(t), point(0, 0, 0));
        for (int variant : {0, 3})
            EXPECT_EQ(MeshPtr(ddAttachmentMesh(t, variant)), nullptr);
        EXPECT_EQ(MeshPtr(ddAttachmentBaseMesh(t, 0)), nullptr);
        EXPECT_EQ(MeshPtr(ddMolarTubeMesh(t)), nullptr);
        EXPECT_EQ(MeshPtr(ddMolarJigMesh(t)), nullptr);
        EXPECT_EQ(ddBaseReference(t), point(0, 1, 0));
    }
    // The functions that read single characters: only two-character keys have models at all.
    for (const char* key : {"", "1", "6", "166"}) {
        const std::string t = key;
        SCOPED_TRACE("'" + t + "'");
        EXPECT_EQ(MeshPtr(ddJigMesh(t, 0)), nullptr);
        EXPECT_EQ(MeshPtr(ddCutMesh(t, 0)), nullptr);
        EXPECT_EQ(MeshPtr(ddCutExtensionMesh(t, true, 1)), nullptr);
    }
    // First molars have no front jig, and only the upper ones have molar jigs and boxes.
    EXPECT_EQ(MeshPtr(ddJigMesh("16", 0)), nullptr);
    EXPECT_EQ(MeshPtr(ddJigMesh("46", 2)), nullptr);
    EXPECT_EQ(MeshPtr(ddMolarJigMesh("36")), nullptr);
    EXPECT_EQ(MeshPtr(ddCutMesh("36", 0)), nullptr);
    // Keys of two characters are taken as the descriptions say, whatever the tooth.
    EXPECT_NE(MeshPtr(ddJigMesh("17", 0)), nullptr);
    EXPECT_NE(MeshPtr(ddCutMesh("47", 0)), nullptr);
    EXPECT_NE(MeshPtr(ddConnectorMesh("", 0)), nullptr);
}

TEST(CatalogueModels, GuidePointCountsStayAsStated) {
    // Variants 0 to 5 repeat after three; values outside, on either side, fall back to 4.
    const std::pair<int, int> cases[] = {{0, 37}, {1, 40}, {2, 4}, {3, 37},  {4, 40},
                                         {5, 4},  {-1, 4}, {6, 4}, {1000, 4}};
    for (const auto& [variant, count] : cases)
        EXPECT_EQ(ddGuidePointCount(variant), count) << "variant " << variant;
}

// The arm is swept from the guide points: their plane turns onto the arm's way out of the attachment,
// -z of the frame markers, while the tube's x axis (the frame's x after seating) stays across it. Read as
// the arm reads them (upper left as stored, upper right backwards), their normal (P[2n/3] - P[0]) x
// (P[n/3] - P[0]) points along -z; a plane across x would leave the sweep no frame.
TEST(CatalogueModels, GuidePointsFaceTheWayTheArmLeaves) {
    for (int variant : {0, 1, 2, 3, 4, 5})
        for (const char* tooth : {"24", "14", "21", "15"}) {
            SCOPED_TRACE(std::string(tooth) + " variant " + std::to_string(variant));
            const MeshPtr m(ddAttachmentMesh(tooth, variant));
            ASSERT_NE(m, nullptr);
            const std::vector<point>& v = m->vertices;
            // The table ends with n guide points and then four markers, so end is the index of the
            // origin. Variant 0 has 1364 vertices and n = 37: end is 1360 and the guide points are
            // 1323 to 1359.
            const std::size_t n = std::size_t(ddGuidePointCount(variant)), end = v.size() - 4;
            std::vector<point> guide(v.end() - 4 - std::ptrdiff_t(n), v.end() - 4);
            // The mirror image keeps the vertex order, which reverses the sense in which the
            // points run round; reading them backwards restores it and with it the sign of the
            // normal.
            if (tooth[0] == '1') std::reverse(guide.begin(), guide.end());
            // Three points about a third of the loop apart span the plane well: 0, 12 and 24 for n
            // = 37, and 0, 1 and 2 for n = 4.
            const point normal = meshkernel::normalized(
                meshkernel::cross(guide[2 * n / 3] - guide[0], guide[n / 3] - guide[0]));
            // Taken from the markers rather than assumed, as it points along -z on the upper right
            // teeth.
            const point z = meshkernel::normalized(v[end + 3] - v[end]);
            // A cosine of 0.999 allows a tilt of roughly 2.6 degrees.
            EXPECT_GT(meshkernel::dot(normal, -z), 0.999f);
            for (const point& p : guide)
                EXPECT_LT(meshkernel::dot(p - v[end], z), -1.0f) << "ahead of the origin, along -z";
        }
}

// The pads face their tooth's reference vector, and the references are the stated angles.
TEST(CatalogueModels, PadsFaceTheirReferenceAngles) {
    struct Tooth {
        const char* key;
        // Degrees, indexed by system.
        double angle[2];
    } teeth[] = {
        {"11", {-12.95, -14.84}}, {"12", {-9.27, -9.12}}, {"13", {4.25, 4.38}},     {"14", {6.37, 6.62}},
        {"15", {7.01, 6.82}},     {"16", {6.39, 12.67}},  {"21", {-13.17, -14.52}}, {"22", {-8.98, -8.96}},
        {"23", {4.52, 4.51}},     {"24", {7.02, 7.00}},   {"25", {7.00, 6.99}},     {"26", {6.12, 12.67}},
        {"31", {6.26, 0.14}},     {"32", {6.00, 0.01}},   {"33", {4.50, 11.02}},    {"34", {14.48, 16.98}},
        {"35", {17.00, 19.45}},   {"36", {5.85, 12.65}},  {"41", {6.71, 0.49}},     {"42", {5.99, -0.01}},
        {"43", {4.49, 11.02}},    {"44", {14.45, 16.98}}, {"45", {17.00, 19.49}},   {"46", {5.85, 12.65}},
    };
    for (const Tooth& t : teeth)
        for (int s = 0; s < 2; ++s) {
            SCOPED_TRACE(std::string(t.key) + " system " + std::to_string(s));
            // Measured from the y axis towards x, so the vector is (sin a, cos a, 0). Tooth 11 in
            // system 0, at -12.95 degrees, gives about (-0.2241, 0.9746, 0).
            const double a = t.angle[s] * std::numbers::pi / 180;
            const point ref =
                s == 0 ? bracketBaseReferenceSystem0(t.key) : bracketBaseReferenceSystem1(t.key);
            EXPECT_NEAR(ref[0], std::sin(a), 1e-6);
            EXPECT_NEAR(ref[1], std::cos(a), 1e-6);
            EXPECT_EQ(ref[2], 0.0f);

            MeshPtr pad(s == 0 ? bracketBaseMeshSystem0(t.key) : bracketBaseMeshSystem1(t.key));
            meshkernel::dpoint area;
            for (const Mesh::Face& f : pad->faces) {
                const meshkernel::dpoint p0(pad->vertices[f[0]]), p1(pad->vertices[f[1]]),
                    p2(pad->vertices[f[2]]);
                // Each cross product is the face normal times twice the face's area, so large
                // faces weigh more and fine triangulation at an edge does not pull the average.
                // The factor two goes with the normalizing.
                area += cross(p1 - p0, p2 - p0);
            }
            const double cosine = dot(meshkernel::normalized(area), meshkernel::dpoint(ref));
            // Compares cosines, so larger means closer: cos 1 degree is about 0.99985.
            EXPECT_GT(cosine, std::cos(std::numbers::pi / 180)) << "more than 1 degree off";
        }
}

TEST(CatalogueModels, ModelsBuiltOnEightThreadsEqualSerialOnes) {
    std::vector<Row> rows = bracketSystemRows();
    for (Row& r : distalizerRows())
        rows.push_back(std::move(r));
    // Sized before the loops, so each iteration writes its own slot and the threads need no lock.
    std::vector<MeshPtr> serial(rows.size()), parallel(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        serial[i].reset(rows[i].build());
#pragma omp parallel for num_threads(8) schedule(dynamic)
    // The loop only builds; the checks wait until the threads have joined, so failures are
    // reported from one thread with the row's trace.
    for (int i = 0; i < int(rows.size()); ++i)
        parallel[std::size_t(i)].reset(rows[std::size_t(i)].build());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        ASSERT_TRUE(serial[i] && parallel[i]);
        // Positions and faces must match bit for bit in value, unlike the normals, which get a
        // tolerance.
        EXPECT_EQ(serial[i]->vertices, parallel[i]->vertices);
        EXPECT_EQ(serial[i]->faces, parallel[i]->faces);
        // The normal computation sums face normals with atomic adds in a parallel loop, so the last bits
        // depend on the order the threads come in, alone or not.
        ASSERT_EQ(serial[i]->normals.size(), parallel[i]->normals.size());
        for (std::size_t k = 0; k < serial[i]->normals.size(); ++k)
            ASSERT_LT(dist(serial[i]->normals[k], parallel[i]->normals[k]), 1e-5f) << "normal " << k;
    }
}

}  // namespace
