// The placer's charts, size classes, tooth numbers and the choice of part models by bracket system.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "builders/brackets/bracketplacer.h"
#include "catalogue/bracketcharts.h"
#include "catalogue/bracketmodels.h"
#include "catalogue/distalizermodels.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Two null meshes count as equal, one null mesh does not. Vertices are compared exactly and in
// order, faces by their count alone. The size test comes first because std::equal would otherwise
// read past the end of a shorter second mesh.
bool sameMesh(const Mesh* a, const Mesh* b) {
    if (!a || !b) return a == b;
    return a->vertices.size() == b->vertices.size() && a->faces.size() == b->faces.size() &&
           std::equal(a->vertices.begin(), a->vertices.end(), b->vertices.begin(),
                      [](const point& x, const point& y) { return x == y; });
}

// Chart lookups need no scene, so the placer gets a null one. Rows are size classes, columns are
// tooth positions less one, and arch 0 is the upper.
TEST(BracketCharts, TheTableStepsByHalfMillimetresToTheFloor) {
    const BracketPlacer placer(nullptr, true, 0);
    for (int arch = 0; arch < 2; ++arch)
        for (int k = 0; k < 5; ++k)
            for (int c = 0; c < 7; ++c) {
                const float value = placer.chartHeight(arch == 0, k, c);
                EXPECT_EQ(value, bracketcharts::kHeights[arch][k][c]);
                // The first row has no row above it and sets the start of its column. From there
                // each value drops by 0.5 but not below 2.0, so 2.5 is followed by 2.0 and then
                // 2.0 again.
                if (k > 0) {
                    const float above = bracketcharts::kHeights[arch][k - 1][c];
                    EXPECT_FLOAT_EQ(value, std::max(2.0f, above - 0.5f)) << arch << k << c;
                }
            }
    EXPECT_EQ(placer.chartHeight(false, 2, 6), 2.5f) << "class C, lower second molar";
    EXPECT_EQ(placer.chartHeight(true, 0, 0), 6.0f);
}

TEST(BracketCharts, OutsideTheRowsOrColumnsThereIsNoValue) {
    const BracketPlacer placer(nullptr, true, 0);
    // isnan is needed because NaN is unequal to everything, itself included. The pairs step just
    // past either end of the rows and of the columns.
    for (auto [row, column] : {std::pair{5, 0}, {-1, 0}, {0, 7}, {0, -1}, {-1, -1}})
        EXPECT_TRUE(std::isnan(placer.chartHeight(true, row, column))) << row << ", " << column;
}

// The class is the chart row nearest to the height. A height beyond the chart gets the end row, as
// 9.0 does for "16", while NaN or a name without a chart column gives -1.
TEST(BracketCharts, SizeClassOfAHeight) {
    const BracketPlacer placer(nullptr, true, 0);
    struct Case {
        const char* tooth;
        float height;
        int sizeClass;
    };
    // For "11", 5.6 is nearest to 5.5, which is class 1, and 5.75 lies midway between classes 0
    // and 1. For "37" the floor makes classes 3 and 4 both 2.0, so the tie goes to 4. The vote
    // over a whole arch settles 4.75 differently: it ends at class 2, not 3.
    const Case cases[] = {
        {"11", 5.6f, 1},  {"11", 5.75f, 1},  // a tie goes to the higher class
        {"37", 2.0f, 4},  {"37", 3.5f, 0},  {"21", 4.75f, 3},
        {"45", 2.6f, 4},  {"16", 9.0f, 0},  {"11", std::numeric_limits<float>::quiet_NaN(), -1},
        {"18", 5.0f, -1}, {"10", 5.0f, -1}, {"temp_tooth", 5.0f, -1},
        {"", 5.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placer.sizeClassForHeight(c.tooth, c.height), c.sizeClass) << c.tooth << " " << c.height;
}

// The whole object name must fit: "tooth_", a first digit from 1 to 4 and a second from 1 to 8.
// Extra text before or after, a digit outside these ranges or a letter gives an empty number, not
// an error.
TEST(BracketTeeth, NumbersArchesAndPositions) {
    struct Case {
        const char* objectName;
        const char* number;
    };
    const Case cases[] = {{"tooth_11", "11"},     {"tooth_47", "47"},    {"tooth_18", "18"}, {"tooth_19", ""},
                          {"tooth_51", ""},       {"tooth_01", ""},      {"temp_tooth", ""}, {"tooth_1", ""},
                          {"upper_tooth_11", ""}, {"tooth_11_copy", ""}, {"tooth_1a", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(bracketteeth::numberOfToothObject(c.objectName), c.number) << c.objectName;
    // The first character decides the arch: 1 and 2 are upper, 3 and 4 lower.
    EXPECT_TRUE(bracketteeth::isUpper("13"));
    EXPECT_TRUE(bracketteeth::isUpper("25"));
    EXPECT_TRUE(bracketteeth::isUpper("x5")) << "a non-digit counts as upper";
    EXPECT_FALSE(bracketteeth::isUpper("31"));
    EXPECT_FALSE(bracketteeth::isUpper("46"));
    EXPECT_EQ(bracketteeth::position("46"), 6);
    // A name whose second character is no digit has no position.
    EXPECT_EQ(bracketteeth::position("th"), -1);
}

// The bool constructor maps true to system 0 and false to system 1; the longer one takes the
// system number itself. The table compares partModel with direct calls to the catalogue, so it
// pins down which model is chosen, not its shape.
TEST(BracketParts, ModelsBySystemPartAndTooth) {
    const BracketPlacer first(nullptr, true, 0), second(nullptr, false, 1);
    const BracketPlacer distalizer(nullptr, 2, 4, 0.0f), unknown(nullptr, 7, 0, 0.0f);
    struct Case {
        const BracketPlacer* placer;
        int part;
        const char* tooth;
        int variant;
        bool alternative;
        // This is an owning pointer although it is a raw one: the mesh is made while the table is
        // built and freed by the loop below.
        Mesh* expected;
    };
    // Parts 1, 2 and 3 are base, jig and cut. For cuts of systems 0 and 1 a variant other than 0
    // turns the flag on. The distalizer's attachment for molar "26" ignores variant 4 and takes 3
    // or 0 by the alternative flag, whereas "13" keeps its 4.
    const Case cases[] = {
        {&first, 0, "11", 0, false, bracketMeshSystem0("11")},
        {&first, 9, "11", 0, false, bracketMeshSystem0("11")},  // any other part is the bracket
        {&first, 1, "23", 0, false, bracketBaseMeshSystem0("23")},
        {&first, 2, "16", 0, false, jigMeshSystem0("16")},
        {&first, 3, "34", 0, false, cutMeshSystem0("34", false)},
        {&first, 3, "34", 1, false, cutMeshSystem0("34", true)},
        {&second, 0, "45", 0, false, bracketMeshSystem1("45")},
        {&second, 0, "17", 0, false, nullptr},  // system 1 stops at position 6
        {&second, 1, "12", 0, false, bracketBaseMeshSystem1("12")},
        {&second, 2, "32", 0, false, jigMeshSystem1("32")},
        {&second, 3, "32", 2, false, cutMeshSystem1("32", true)},
        {&unknown, 0, "45", 0, false, bracketMeshSystem1("45")},  // served as system 1
        {&distalizer, 2, "16", 4, false, ddMolarJigMesh("16")},
        {&distalizer, 2, "21", 4, false, ddJigMesh("21", 4)},
        {&distalizer, 0, "26", 4, true, ddAttachmentMesh("26", 3)},
        {&distalizer, 0, "26", 4, false, ddAttachmentMesh("26", 0)},
        {&distalizer, 0, "13", 4, true, ddAttachmentMesh("13", 4)},
        {&distalizer, 1, "14", 2, false, ddAttachmentBaseMesh("14", 2)},
        {&distalizer, 3, "15", 4, false, ddCutMesh("15", 4)},
        {&distalizer, 2, "36", 0, false, nullptr},  // a molar jig only for 16 and 26
    };
    for (const Case& c : cases) {
        // Both meshes belong to this pass of the loop, and either may be null where a system has
        // no such part.
        std::unique_ptr<Mesh> expected(c.expected);
        std::unique_ptr<Mesh> got(c.placer->partModel(c.part, c.tooth, c.variant, c.alternative));
        EXPECT_TRUE(sameMesh(got.get(), expected.get()))
            << "system " << c.placer->system() << " part " << c.part << " tooth " << c.tooth;
    }
}

// The direction comes from three places: a fixed one for the distalizer's "21", the catalogue for
// "13", and the pad's own faces for molar "16".
TEST(BracketParts, BaseReferences) {
    const BracketPlacer first(nullptr, true, 0), distalizer(nullptr, 2, 0, 0.0f);
    const point r21 = distalizer.baseReference("21");
    EXPECT_EQ(r21, point(0, 1, 0));
    const point r13 = first.baseReference("13");
    const point catalogue = bracketBaseReferenceSystem0("13");
    EXPECT_NEAR(meshkernel::dist(r13, catalogue), 0.0f, 1e-6f);
    EXPECT_EQ(first.baseReference("18"), point(1, 0, 0)) << "no entry normalises to (1, 0, 0)";

    // The molar pad faces away from the sum of its face normals.
    std::unique_ptr<Mesh> pad(bracketBaseMeshSystem0("16"));
    ASSERT_TRUE(pad);
    point sum;
    // The sum of the normals shows where the pad faces on the whole. Reversed and brought to
    // length 1, it must equal the reference the placer derives for the same tooth.
    for (int f = 0; f < int(pad->faces.size()); ++f)
        sum += pad->faceNormal(f);
    const point expected = meshkernel::normalized(sum * -1.0f);
    const point r16 = first.baseReference("16");
    EXPECT_NEAR(meshkernel::dist(r16, expected), 0.0f, 1e-5f);
    EXPECT_NEAR(meshkernel::len(r16), 1.0f, 1e-5f);
}

}  // namespace
