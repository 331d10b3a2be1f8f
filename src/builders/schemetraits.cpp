/*
 * Answers questions about a scheme id from literal tables, searched either as inclusive ranges or
 * as plain lists. The families overlap, so one id can satisfy many predicates, and a table follows
 * another only where its predicate calls the other one. A new scheme therefore has to be entered
 * in each table it belongs to. Predicates built on a negation would accept ids outside 0 to 64,
 * which is why the design steps combine them with a bounds check.
 */
#include "builders/schemetraits.h"

#include <algorithm>

namespace schemetraits {

// Both bounds count, the order of the ranges does not matter, and an empty list gives false.
bool inRanges(int id, std::span<const IdRange> ranges) {
    return std::any_of(ranges.begin(), ranges.end(),
                       [id](const IdRange& r) { return id >= r.first && id <= r.last; });
}

namespace {

bool among(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool known(int id) {
    return id >= 0 && id <= 64;
}

// The arch-choice pairs (upper, lower).
constexpr IdRange kArchPairs[] = {{10, 14}, {13, 15}, {21, 22}};

}  // namespace

bool isPellam(int id) {
    return among(id, {10, 14});
}

bool isQuillonExpander(int id) {
    return inRanges(id, {{11, 12}});
}

bool isQuillonSelfExpander(int id) {
    return inRanges(id, {{12, 12}, {24, 26}});
}

bool isQuillonDistalizer(int id) {
    return inRanges(id, {{16, 18}, {24, 26}});
}

bool isMirvo(int id) {
    return inRanges(id, {{21, 22}, {29, 31}});
}

bool isMirvoTad(int id) {
    return inRanges(id, {{29, 31}});
}

bool isMirvoWithoutTads(int id) {
    return inRanges(id, {{21, 22}});
}

bool isWexa(int id) {
    return id == schemeid::kWexa;
}

bool isZevo(int id) {
    return inRanges(id, {{32, 34}});
}

bool isFaceMask(int id) {
    return among(id, {35});
}

bool isK2720K3811(int id) {
    return inRanges(id, {{39, 41}});
}

bool isK2720Tads(int id) {
    return inRanges(id, {{2, 9}});
}

bool isK2720TwoTadArms(int id) {
    return inRanges(id, {{2, 4}});
}

bool isK2720FourTadArms(int id) {
    return inRanges(id, {{6, 8}});
}

bool isK2730Tads(int id) {
    return inRanges(id, {{43, 48}});
}

bool isBracket(int id) {
    return id == schemeid::kIndirectBonding || id == schemeid::kBracketTray;
}

bool isBracketTray(int id) {
    return id == schemeid::kBracketTray;
}

bool isIndirectBonding(int id) {
    return id == schemeid::kIndirectBonding;
}

bool isDigitalDistalizer(int id) {
    return id == schemeid::kDistalizer;
}

bool isBilateralMini(int id) {
    return inRanges(id, {{51, 53}});
}

bool isLeftMini(int id) {
    return inRanges(id, {{56, 58}});
}

bool isRightMini(int id) {
    return inRanges(id, {{59, 61}});
}

// Holds exactly the ids of isTwoTadArms and isFourTadArms, which share none; a scheme added here
// needs an entry in one of those two as well.
bool isTad(int id) {
    return inRanges(id, {{2, 9}, {16, 18}, {24, 26}, {29, 34}, {36, 41}, {43, 48}, {51, 53}, {56, 61}});
}

bool isTwoTadArms(int id) {
    return inRanges(id, {{2, 5}, {16, 18}, {24, 26}, {36, 41}, {43, 45}, {51, 53}, {56, 61}});
}

bool isFourTadArms(int id) {
    return inRanges(id, {{6, 9}, {29, 34}, {46, 48}});
}

bool isTwoArms(int id) {
    return inRanges(id, {{13, 13}, {15, 15}, {19, 19}, {27, 28}, {63, 63}});
}

// 55 is listed although it is no TAD scheme, while 54 is left to isDigitalDistalizer.
bool isDistalizer(int id) {
    return inRanges(id, {{16, 18}, {24, 26}, {36, 38}, {51, 53}, {55, 61}});
}

bool hasExpander(int id) {
    return !inRanges(id, {{10, 10}, {14, 14}, {21, 23}, {29, 31}, {35, 35}, {42, 42}, {54, 54}, {64, 64}});
}

// A false answer does not imply isPairedExpander: 39 to 41 have an expander but are in neither
// list.
bool isSingleExpander(int id) {
    if (!known(id)) return true;
    return inRanges(id, {{0, 9}, {11, 13}, {15, 20}, {24, 28}, {43, 50}, {56, 63}});
}

bool isPairedExpander(int id) {
    return inRanges(id, {{32, 34}, {36, 38}, {51, 53}, {55, 55}});
}

// The alignment triples run scan body, TAD heads, manual: ids 2, 3, 4; 6, 7, 8; ...
bool isScanbodyAligned(int id) {
    // The TAD schemes 5 and 9 are in none of the three alignment lists, so isTad does not
    // guarantee that one of them holds.
    return among(id, {2, 6, 16, 24, 29, 32, 36, 39, 43, 46, 51, 56, 59});
}

bool isTadHeadsAligned(int id) {
    return among(id, {3, 7, 17, 25, 30, 33, 37, 40, 44, 47, 52, 57, 60});
}

bool isManuallyAligned(int id) {
    return among(id, {4, 8, 18, 26, 31, 34, 38, 41, 45, 48, 53, 58, 61});
}

bool hasTeethSegmentation(int id) {
    return isBracket(id) || isDigitalDistalizer(id);
}

// Without known, the two negations would let -1 and ids past 64 through; hasBands relies on this
// check too.
bool hasModelOrientation(int id) {
    return known(id) && !isFaceMask(id) && !isBracket(id);
}

bool hasBands(int id) {
    return hasModelOrientation(id) && !isWexa(id);
}

bool hasExpanderStep(int id) {
    return known(id) && hasExpander(id);
}

// The Mirvo frameworks have no expander but arms all the same.
bool hasArmsStep(int id) {
    // isMirvo needs no bounds check, since its ranges lie within 0 to 64.
    return hasExpanderStep(id) || isMirvo(id);
}

// The support bars join the frameworks that have arms.
bool hasSupportsStep(int id) {
    return hasArmsStep(id);
}

// Together with hasSupportEndSpheres, which takes 19 and 63, this splits isTwoArms into two groups
// without overlap.
bool hasSupportOnArms(int id) {
    return among(id, {13, 15, 27, 28});
}

// Holds the lower id of each arch pair, and 28, which has no upper partner in kArchPairs.
bool isLowerArch(int id) {
    return inRanges(id, {{14, 15}, {22, 22}, {28, 28}});
}

// The id may be either half of its pair, so asking again changes nothing: for the lower arch 13
// and 15 both give 15, for the upper both give 13. The entries of kArchPairs are two single ids
// here, not ranges: 12 lies between 10 and 14 but comes back as 12.
int onArch(int id, bool lower) {
    for (const IdRange& pair : kArchPairs)
        if (id == pair.first || id == pair.last) return lower ? pair.last : pair.first;
    return id;
}

// An id without a pair comes back unchanged from both calls, so the two answers are equal and the
// result is false.
bool hasArchChoice(int id) {
    return onArch(id, false) != onArch(id, true);
}

bool isNone(int id) {
    return id < 0;
}

bool hasExpanderBore(int id) {
    return inRanges(id, {{43, 49}});
}

// Takes 32 and 33 but not 34, so isZevo cannot stand in for that range.
bool hasFixedArmEnds(int id) {
    return inRanges(id, {{2, 9}, {32, 33}, {39, 41}, {43, 49}});
}

bool hasTadBarEndSpheres(int id) {
    return inRanges(id, {{32, 34}, {39, 41}});
}

bool hasSupportEndSpheres(int id) {
    return among(id, {19, 63});
}

// Narrower than isTad: the TAD schemes from 43 up are left out.
bool frameworkHoldsBars(int id) {
    return inRanges(id, {{2, 9}, {16, 18}, {24, 26}, {29, 34}, {36, 41}});
}

bool frameworkHoldsFirstBarOnly(int id) {
    return inRanges(id, {{2, 5}, {16, 18}, {24, 26}});
}

bool hasLengthwiseConnectorKeys(int id) {
    return inRanges(id, {{11, 13}, {15, 15}, {27, 28}});
}

bool usesUpperArchArmRadius(int id) {
    return inRanges(id, {{11, 13}, {16, 18}, {20, 21}, {24, 27}, {29, 31}, {36, 41}, {50, 53}, {55, 63}});
}

bool usesLowerArchArmRadius(int id) {
    return among(id, {15, 22, 28});
}

bool hasNotchedLabel(int id) {
    return inRanges(id, {{6, 9}, {29, 34}, {43, 49}});
}

bool hasBarTag(int id) {
    return inRanges(id, {{0, 1}, {11, 13}, {15, 15}, {20, 20}, {27, 28}});
}

bool exportsPlainArch(int id) {
    return inRanges(id, {{0, 1}, {10, 15}, {19, 23}, {27, 28}, {62, 63}});
}

// Each id here is also in isManuallyAligned, but 38, 41, 53, 58 and 61 of that list are not taken.
bool exportsArchWithScrews(int id) {
    return among(id, {4, 8, 18, 26, 31, 34, 45, 48});
}

}  // namespace schemetraits
