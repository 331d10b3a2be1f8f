// The scheme traits: every family against its ids for every id from -2 to 66 (the ids outside 0..64
// answer as -1 does, but where a family says otherwise), and the arch-choice pairs.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "builders/schemetraits.h"

namespace {

// Compares each scheme predicate with a written-out set of ids over a window that runs two ids
// past either end of 0..64, so a missing id fails as surely as an extra one. The families stand in
// one table of name, function pointer and expected set, and a double loop queries every row for
// every id of the window. Families that hold for nearly all ids are written as complements through
// allBut, which keeps the ids outside 0..64 unless they are listed too. A second table checks
// onArch, which turns an id and a wanted arch into the id to use.
constexpr int kFirstId = -2;
constexpr int kLastId = 66;

// Builds the complement within the window, not within 0..64. The window has 69 ids, so the 12
// excluded for hasExpander leave 57 members, and -2, -1, 65 and 66 are among them. A family that
// must refuse those four has to name them, as the hasModelOrientation and hasBands rows do.
std::set<int> allBut(std::set<int> excluded) {
    std::set<int> out;
    for (int id = kFirstId; id <= kLastId; ++id)
        if (!excluded.count(id)) out.insert(id);
    return out;
}

// One row of the table. The query is a plain function pointer, so a new trait needs the signature
// bool(int) to fit in. A member outside the window would not be compared with anything, and the
// row would still pass.
struct Family {
    const char* name;
    bool (*query)(int);
    std::set<int> members;  // within -2..66
};

// The sets overlap: id 24 stands in isQuillonSelfExpander, isQuillonDistalizer, isTad,
// isTwoTadArms, isDistalizer and isScanbodyAligned, among others. Moving an id from one family to
// another therefore usually means editing several rows.
TEST(SchemeTraits, EachFamilyHoldsExactlyItsIds) {
    // Some rows are tied together. The 28 ids of isTwoTadArms and the 13 of isFourTadArms are
    // disjoint and make up the 41 of isTad. The three alignment rows hold 13 ids each and cover
    // isTad except 5 and 9. The single and paired expanders do not add up to hasExpander, though:
    // 39, 40 and 41 have an expander and are in neither.
    const std::vector<Family> families = {
        {"isPellam", schemetraits::isPellam, {10, 14}},
        {"isQuillonExpander", schemetraits::isQuillonExpander, {11, 12}},
        {"isQuillonSelfExpander", schemetraits::isQuillonSelfExpander, {12, 24, 25, 26}},
        {"isQuillonDistalizer", schemetraits::isQuillonDistalizer, {16, 17, 18, 24, 25, 26}},
        {"isMirvo", schemetraits::isMirvo, {21, 22, 29, 30, 31}},
        {"isMirvoTad", schemetraits::isMirvoTad, {29, 30, 31}},
        {"isMirvoWithoutTads", schemetraits::isMirvoWithoutTads, {21, 22}},
        {"isWexa", schemetraits::isWexa, {23}},
        {"isZevo", schemetraits::isZevo, {32, 33, 34}},
        {"isFaceMask", schemetraits::isFaceMask, {35}},
        {"isK2720K3811", schemetraits::isK2720K3811, {39, 40, 41}},
        {"isK2720Tads", schemetraits::isK2720Tads, {2, 3, 4, 5, 6, 7, 8, 9}},
        {"isK2720TwoTadArms", schemetraits::isK2720TwoTadArms, {2, 3, 4}},
        {"isK2720FourTadArms", schemetraits::isK2720FourTadArms, {6, 7, 8}},
        {"isK2730Tads", schemetraits::isK2730Tads, {43, 44, 45, 46, 47, 48}},
        {"isBracket", schemetraits::isBracket, {42, 64}},
        {"isBracketTray", schemetraits::isBracketTray, {64}},
        {"isIndirectBonding", schemetraits::isIndirectBonding, {42}},
        {"isDigitalDistalizer", schemetraits::isDigitalDistalizer, {54}},
        {"isBilateralMini", schemetraits::isBilateralMini, {51, 52, 53}},
        {"isLeftMini", schemetraits::isLeftMini, {56, 57, 58}},
        {"isRightMini", schemetraits::isRightMini, {59, 60, 61}},
        {"isTad", schemetraits::isTad, {2,  3,  4,  5,  6,  7,  8,  9,  16, 17, 18, 24, 25, 26,
                                        29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41, 43, 44,
                                        45, 46, 47, 48, 51, 52, 53, 56, 57, 58, 59, 60, 61}},
        {"isTwoTadArms", schemetraits::isTwoTadArms, {2,  3,  4,  5,  16, 17, 18, 24, 25, 26,
                                                      36, 37, 38, 39, 40, 41, 43, 44, 45, 51,
                                                      52, 53, 56, 57, 58, 59, 60, 61}},
        {"isFourTadArms", schemetraits::isFourTadArms, {6, 7, 8, 9, 29, 30, 31, 32, 33, 34, 46, 47, 48}},
        {"isTwoArms", schemetraits::isTwoArms, {13, 15, 19, 27, 28, 63}},
        {"isDistalizer",
         schemetraits::isDistalizer,
         {16, 17, 18, 24, 25, 26, 36, 37, 38, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61}},
        {"hasExpander", schemetraits::hasExpander, allBut({10, 14, 21, 22, 23, 29, 30, 31, 35, 42, 54, 64})},
        {"isSingleExpander", schemetraits::isSingleExpander,
         allBut({10, 14, 21, 22, 23, 29, 30, 31, 32, 33, 34, 35, 36,
                 37, 38, 39, 40, 41, 42, 51, 52, 53, 54, 55, 64})},
        {"isPairedExpander", schemetraits::isPairedExpander, {32, 33, 34, 36, 37, 38, 51, 52, 53, 55}},
        {"isScanbodyAligned",
         schemetraits::isScanbodyAligned,
         {2, 6, 16, 24, 29, 32, 36, 39, 43, 46, 51, 56, 59}},
        {"isTadHeadsAligned",
         schemetraits::isTadHeadsAligned,
         {3, 7, 17, 25, 30, 33, 37, 40, 44, 47, 52, 57, 60}},
        {"isManuallyAligned",
         schemetraits::isManuallyAligned,
         {4, 8, 18, 26, 31, 34, 38, 41, 45, 48, 53, 58, 61}},
        {"isLowerArch", schemetraits::isLowerArch, {14, 15, 22, 28}},
        {"hasArchChoice", schemetraits::hasArchChoice, {10, 13, 14, 15, 21, 22}},
        {"isNone", schemetraits::isNone, {-2, -1}},
        {"hasExpanderBore", schemetraits::hasExpanderBore, {43, 44, 45, 46, 47, 48, 49}},
        {"hasFixedArmEnds", schemetraits::hasFixedArmEnds, {2,  3,  4,  5,  6,  7,  8,  9,  32, 33,
                                                            39, 40, 41, 43, 44, 45, 46, 47, 48, 49}},
        {"hasTadBarEndSpheres", schemetraits::hasTadBarEndSpheres, {32, 33, 34, 39, 40, 41}},
        {"hasSupportEndSpheres", schemetraits::hasSupportEndSpheres, {19, 63}},
        {"frameworkHoldsBars",
         schemetraits::frameworkHoldsBars,
         {2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 24, 25, 26, 29, 30, 31, 32, 33, 34, 36, 37, 38, 39, 40, 41}},
        {"frameworkHoldsFirstBarOnly",
         schemetraits::frameworkHoldsFirstBarOnly,
         {2, 3, 4, 5, 16, 17, 18, 24, 25, 26}},
        {"hasLengthwiseConnectorKeys", schemetraits::hasLengthwiseConnectorKeys, {11, 12, 13, 15, 27, 28}},
        {"usesUpperArchArmRadius",
         schemetraits::usesUpperArchArmRadius,
         {11, 12, 13, 16, 17, 18, 20, 21, 24, 25, 26, 27, 29, 30, 31, 36, 37,
          38, 39, 40, 41, 50, 51, 52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 63}},
        {"usesLowerArchArmRadius", schemetraits::usesLowerArchArmRadius, {15, 22, 28}},
        {"hasNotchedLabel",
         schemetraits::hasNotchedLabel,
         {6, 7, 8, 9, 29, 30, 31, 32, 33, 34, 43, 44, 45, 46, 47, 48, 49}},
        {"hasBarTag", schemetraits::hasBarTag, {0, 1, 11, 12, 13, 15, 20, 27, 28}},
        {"exportsPlainArch",
         schemetraits::exportsPlainArch,
         {0, 1, 10, 11, 12, 13, 14, 15, 19, 20, 21, 22, 23, 27, 28, 62, 63}},
        {"exportsArchWithScrews", schemetraits::exportsArchWithScrews, {4, 8, 18, 26, 31, 34, 45, 48}},
        {"hasTeethSegmentation", schemetraits::hasTeethSegmentation, {42, 54, 64}},
        // The design steps exist only for a chosen scheme within 0..64.
        {"hasModelOrientation", schemetraits::hasModelOrientation, allBut({-2, -1, 65, 66, 35, 42, 64})},
        {"hasBands", schemetraits::hasBands, allBut({-2, -1, 65, 66, 23, 35, 42, 64})},
    };
    // EXPECT_EQ does not end the test, so one run reports every id that disagrees, with its family
    // and number. A set's count is 0 or 1, so comparing it with 1 gives the bool that the query is
    // held against.
    for (const Family& f : families)
        for (int id = kFirstId; id <= kLastId; ++id)
            EXPECT_EQ(f.query(id), f.members.count(id) == 1) << f.name << " for id " << id;
}

// Both ids of a pair are tried as input, because the result must depend on the wanted arch and not
// on the id started from: 14 gives 10 for the upper arch and stays 14 for the lower. The six ids
// that swap are the members of hasArchChoice above. Id 28 is a lower-arch scheme outside that
// family, so it comes back even when the upper arch is asked for.
TEST(SchemeTraits, ArchChoiceSchemesSwapTheirArchAndOthersStay) {
    struct Case {
        int id;
        int upper;
        int lower;
    };
    const Case cases[] = {
        {10, 10, 14},
        {14, 10, 14},
        {13, 13, 15},
        {15, 13, 15},
        {21, 21, 22},
        {22, 21, 22},
        // Without an arch choice the id comes back, the lower-arch and bracket schemes too.
        {-1, -1, -1},
        {0, 0, 0},
        {28, 28, 28},
        {42, 42, 42},
        {64, 64, 64},
        {65, 65, 65},
    };
    for (const Case& c : cases) {
        // The flag is true for the lower arch, so false must give the upper column.
        EXPECT_EQ(schemetraits::onArch(c.id, false), c.upper) << c.id;
        EXPECT_EQ(schemetraits::onArch(c.id, true), c.lower) << c.id;
    }
}

}  // namespace
