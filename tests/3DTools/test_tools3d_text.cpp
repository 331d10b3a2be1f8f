// Text meshes from the catalogue's glyphs: layout, labels on a plate with notches, engraving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "3DTools/Tools3d.h"
#include "MeshKernel/MeshGenerator.h"
#include "MeshKernel/components.h"
#include "catalogue/ringsglyphs.h"
#include "debug_capture.h"
#include "mesh_checks.h"

namespace {

using meshkernel::BoundingBox;
using meshkernel::Mesh;
using meshkernel::point;

BoundingBox boxOf(Mesh& m) {
    m.need_bounding_box(true);
    return m.bounding_box;
}

float glyphWidth(char16_t c) {
    std::unique_ptr<Mesh> g(characterMesh(c));
    return boxOf(*g).size()[0];
}

// The vertices of glyph c as the layout places it: scaled by (1, depthScale, 1), moved by offset.
std::vector<point> placedGlyph(char16_t c, float depthScale, point offset) {
    std::unique_ptr<Mesh> g(characterMesh(c));
    std::vector<point> out;
    for (const point& v : g->vertices)
        out.push_back(point(v[0], v[1] * depthScale, v[2]) + offset);
    return out;
}

void expectPoints(const std::vector<point>& got, std::size_t from, const std::vector<point>& want) {
    ASSERT_GE(got.size(), from + want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(got[from + i][k], want[i][k], 1e-4f) << "vertex " << from + i;
}

struct LayoutCase {
    const char* text;
    float penBeforeB;  // beyond A's half width and the gap
    float lineB;       // z of the second glyph's line
};

// At size 1 with depth 3 (glyphs twice as thick): A stays where the catalogue put it, B follows at the
// pen; a space adds 1.3; a carriage return starts a line 3.5 lower, each line centred on x = 0.
TEST(Tools3DText, TheLayoutPlacesGlyphsByTheirWidths) {
    const float a = glyphWidth(u'A'), b = glyphWidth(u'B');
    const LayoutCase cases[] = {{"AB", 0, 0}, {"A B", 1.3f, 0}};
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::unique_ptr<Mesh> text(Tools3D::textMesh(QString::fromLatin1(c.text), 1.0f, false, 3.0f));
        ASSERT_TRUE(text);
        const std::vector<point> glyphA = placedGlyph(u'A', 2.0f, point(0, 0, 0));
        expectPoints(text->vertices, 0, glyphA);
        expectPoints(text->vertices, glyphA.size(),
                     placedGlyph(u'B', 2.0f, point(a / 2 + 0.3f + c.penBeforeB + b / 2, 0, c.lineB)));
    }
}

TEST(Tools3DText, ACarriageReturnStartsACentredLineBelowOrAbove) {
    for (bool upward : {false, true}) {
        SCOPED_TRACE(upward);
        std::unique_ptr<Mesh> text(Tools3D::textMesh("A\rBB", 2.0f, upward, 1.5f));
        ASSERT_TRUE(text);
        std::unique_ptr<Mesh> a(characterMesh(u'A'));
        Mesh first, second;
        first.vertices.assign(text->vertices.begin(), text->vertices.begin() + long(a->vertices.size()));
        second.vertices.assign(text->vertices.begin() + long(a->vertices.size()), text->vertices.end());
        EXPECT_NEAR(boxOf(first).center()[0], 0.0f, 1e-4f);
        EXPECT_NEAR(boxOf(second).center()[0], 0.0f, 1e-4f);
        // Size 2: the second line lies 7 lower (or higher); A's line stays at z = 0.
        std::unique_ptr<Mesh> b(characterMesh(u'B'));
        EXPECT_NEAR(boxOf(first).min[2], 2 * boxOf(*a).min[2], 1e-4f);
        EXPECT_NEAR(boxOf(second).min[2], 2 * boxOf(*b).min[2] + (upward ? 7.0f : -7.0f), 1e-4f);
    }
}

TEST(Tools3DText, TextsWithoutGlyphsGiveNothing) {
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Tools3D::textMesh(text, 1.0f, false, 1.5f), nullptr);
        BoundingBox plate;
        EXPECT_EQ(Tools3D::textToMesh(text, plate, 1.0f, false, true), nullptr);
        EXPECT_FALSE(plate.valid);
    }
    // A carriage return closes a line even when it is empty.
    std::unique_ptr<Mesh> lines(Tools3D::textMesh("\r\r", 1.0f, false, 1.5f));
    ASSERT_TRUE(lines);
    EXPECT_TRUE(lines->faces.empty());
}

// The length of [a, b] within [lo, hi].
double overlap(double a, double b, double lo, double hi) {
    return std::max(0.0, std::min(b, hi) - std::max(a, lo));
}

TEST(Tools3DText, ALabelStandsOnItsPlateAndTheNotchesCutItsTopEdge) {
    BoundingBox plain, notched;
    std::unique_ptr<Mesh> label(Tools3D::textToMesh("AB", plain, 1.0f, false, false));
    std::unique_ptr<Mesh> slotted(Tools3D::textToMesh("AB", notched, 1.0f, false, true));
    ASSERT_TRUE(label);
    ASSERT_TRUE(slotted);
    ASSERT_TRUE(plain.valid);
    EXPECT_EQ(plain.min, notched.min);
    EXPECT_EQ(plain.max, notched.max);
    for (Mesh* m : {label.get(), slotted.get()}) {
        EXPECT_EQ(meshchecks::borderEdges(*m), 0);
        const BoundingBox b = boxOf(*m);
        EXPECT_NEAR(b.min[0], plain.min[0], 1e-4f);
        EXPECT_NEAR(b.max[0], plain.max[0], 1e-4f);
        // Moved down by 0.2; the letters stand 0.5 out of the plate's lower face.
        EXPECT_NEAR(b.max[2], plain.max[2] - 0.2f, 1e-4f);
        EXPECT_NEAR(b.min[1], plain.min[1] - 0.5f, 1e-4f);
        EXPECT_NEAR(b.max[1], plain.max[1], 1e-4f);
    }
    // Slots 1 wide and 0.65 deep every 1.5 from the centre, out to one step beyond the half width.
    const double cx = plain.center()[0], halfWidth = plain.size()[0] / 2, thickness = plain.size()[1];
    double removed = overlap(cx - 0.5, cx + 0.5, plain.min[0], plain.max[0]);
    for (double offset = 0; offset < halfWidth;) {
        offset += 1.5;
        removed += overlap(cx + offset - 0.5, cx + offset + 0.5, plain.min[0], plain.max[0]);
        removed += overlap(cx - offset - 0.5, cx - offset + 0.5, plain.min[0], plain.max[0]);
    }
    removed *= thickness * 0.65;
    EXPECT_NEAR(meshchecks::signedVolume(*label) - meshchecks::signedVolume(*slotted), removed, 1e-3);
}

TEST(Tools3DText, ATurnedLabelTurnsAboutThePlateCentre) {
    BoundingBox plate;
    std::unique_ptr<Mesh> label(Tools3D::textToMesh("A\rB", plate, 1.0f, true, false));
    ASSERT_TRUE(label);
    const BoundingBox b = boxOf(*label);
    // Half a turn about y keeps the plate's x and z range; a multi-line label then moves up 1.5.
    EXPECT_NEAR(b.min[0], plate.min[0], 1e-4f);
    EXPECT_NEAR(b.max[0], plate.max[0], 1e-4f);
    EXPECT_NEAR(b.min[2], plate.min[2] + 1.5f, 1e-4f);
    EXPECT_NEAR(b.max[2], plate.max[2] + 1.5f, 1e-4f);
}

// A box model, optionally with its lower face (y = min) tilted by slope in x.
Mesh* boxModel(point min, point max, float slope = 0.0f) {
    const float b[6] = {min[0], min[1], min[2], max[0], max[1], max[2]};
    Mesh* m = meshkernel::MeshGenerator().box(b);
    for (point& v : m->vertices)
        if (v[1] == min[1]) v[1] += slope * v[0];
    return m;
}

float textWidth(const char* word) {
    std::unique_ptr<Mesh> text(Tools3D::textMesh(word, 1.75f, false, 1.5f));
    return boxOf(*text).size()[0];
}

// The x extent of the vertices the engraving added below the top face.
float engravedWidth(const Mesh& m, float top) {
    float lo = INFINITY, hi = -INFINITY;
    for (const point& v : m.vertices)
        if (v[1] < top - 0.01f && v[1] > top - 1.0f) {
            lo = std::min(lo, v[0]);
            hi = std::max(hi, v[0]);
        }
    return hi - lo;
}

TEST(Tools3DText, EngravingOnASupportFitsTheTextIntoTheModel) {
    const float width = textWidth("B12H");
    struct Case {
        const char* name;
        float modelWidth;
        float scale;
    } cases[] = {{"fits as it is", 4 * width, 1.0f}, {"scaled down", width, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Mesh> model(
            boxModel(point(-c.modelWidth / 2, -5, -20), point(c.modelWidth / 2, 5, 20)));
        const double volume = meshchecks::signedVolume(*model);
        DebugCapture capture;
        ASSERT_TRUE(Tools3D::embossText(model.get(), point(0, 1, 0), "B12H", false));
        EXPECT_TRUE(debugLines().contains("Found support"));
        EXPECT_EQ(meshchecks::borderEdges(*model), 0);
        EXPECT_LT(meshchecks::signedVolume(*model), volume);
        EXPECT_NEAR(boxOf(*model).max[1], 5.0f, 1e-4f);
        EXPECT_NEAR(engravedWidth(*model, 5.0f), c.scale * width, 0.05f * width);
    }
}

// Seen along (0, -1, 0), a support tilted with a normal of positive x: the text is turned onto it, so
// no engraved point lies deeper than half the text's depth from the face.
TEST(Tools3DText, EngravingTurnsTheTextOntoATiltedSupport) {
    std::unique_ptr<Mesh> model(boxModel(point(-20, -5, -20), point(20, 5, 20), 0.1f));
    ASSERT_TRUE(Tools3D::embossText(model.get(), point(0, -1, 0), "BH", true));
    EXPECT_EQ(meshchecks::borderEdges(*model), 0);
    float deepest = 0;
    const point n = meshkernel::normalized(point(0.1f, -1, 0));
    for (const point& v : model->vertices) {
        const float depth = -meshkernel::dot(v - point(0, -5, 0), n);
        if (depth < 2.0f) deepest = std::max(deepest, depth);  // the box's far side left out
    }
    EXPECT_GT(deepest, 0.3f);
    EXPECT_LT(deepest, 0.375f + 0.02f);
}

TEST(Tools3DText, WithoutSupportAPlateBridgesTheModelAndCarriesTheText) {
    // Two blocks with a gap where the support ray passes.
    std::unique_ptr<Mesh> model(boxModel(point(-12, -5, -10), point(-3, 5, 10)));
    std::unique_ptr<Mesh> other(boxModel(point(3, -5, -10), point(12, 5, 10)));
    meshkernel::appendMesh(model.get(), other.get(), false);
    DebugCapture capture;
    ASSERT_TRUE(Tools3D::embossText(model.get(), point(0, 1, 0), "BH", false));
    EXPECT_TRUE(debugLines().contains("Missing support!"));
    EXPECT_EQ(meshchecks::borderEdges(*model), 0);
    std::vector<int> components, sizes;
    meshkernel::findComponents(model.get(), components, sizes, 0);
    EXPECT_EQ(sizes.size(), 1u);
}

TEST(Tools3DText, AFailedBooleanKeepsTheModel) {
    // Two boxes overlapping in one mesh: the boolean refuses a self-intersecting model.
    std::unique_ptr<Mesh> model(boxModel(point(-10, -5, -10), point(5, 5, 10)));
    std::unique_ptr<Mesh> other(boxModel(point(-5, -4, -9), point(10, 4, 9)));
    meshkernel::appendMesh(model.get(), other.get(), false);
    const Mesh before = *model;
    EXPECT_FALSE(Tools3D::embossText(model.get(), point(0, 1, 0), "BH", false));
    EXPECT_EQ(model->vertices, before.vertices);
    EXPECT_EQ(model->faces, before.faces);
    // Nothing to engrave: nothing changes either.
    EXPECT_FALSE(Tools3D::embossText(model.get(), point(0, 1, 0), "  ", false));
    EXPECT_EQ(model->faces, before.faces);
}

}  // namespace
