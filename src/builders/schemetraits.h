// What a workflow scheme is, by its id: the families every layer above asks about, in one table.
//
// A scheme id is the plain int the project file, the workflow's signals and the worker records carry: 0 to
// 64 for the appliance workflows, -1 for none chosen. Every predicate is a pure lookup on the id, safe on
// any thread; an id outside 0 to 64 answers as -1 does unless its comment says otherwise. The ids that code
// names one by one are the constants of documents/schemeids.h.
//
//   schemetraits::isTad(id)           one call per family; the comment beside each lists its ids
//   schemetraits::onArch(id, lower)   the arch-choice schemes' id for the chosen working arch
//
// The bonding and bracket-tray schemes (isBracket) work on whichever arch the scene holds: isLowerArch
// lists only the schemes made on the lower arch whatever the scene, and WorkflowScheme adds the scene's
// answer for those two.
#pragma once

#include <initializer_list>
#include <span>

#include "documents/schemeids.h"

namespace schemetraits {

// Whether the id lies in one of the inclusive ranges; the tables above this layer that list ids per row
// (pictures, tiles) ask with it.
struct IdRange {
    int first;
    int last;
};
bool inRanges(int id, std::span<const IdRange> ranges);
inline bool inRanges(int id, std::initializer_list<IdRange> ranges) {
    return inRanges(id, std::span<const IdRange>(ranges.begin(), ranges.size()));
}

// Product lines and their variants.
bool isPellam(int id);               // 10, 14: the Pellam retainer, maxillary and mandibular
bool isQuillonExpander(int id);      // 11, 12: the Quillon Expander and Self Expander
bool isQuillonSelfExpander(int id);  // 12, 24..26: the Quillon Self Expander, with its distalizers
bool isQuillonDistalizer(int id);    // 16..18, 24..26: the Quillon (Self) Expander Distalizers
bool isMirvo(int id);                // 21, 22, 29..31
bool isMirvoTad(int id);             // 29..31: Mirvo with TADs
bool isMirvoWithoutTads(int id);     // 21, 22
bool isWexa(int id);                 // 23
bool isZevo(int id);                 // 32..34
bool isFaceMask(int id);             // 35
bool isK2720K3811(int id);           // 39..41
bool isK2720Tads(int id);            // 2..9: the K2720 with TADs, two (2..5) or four (6..9) TAD arms
bool isK2720TwoTadArms(int id);      // 2..4: its two-arm variants with an alignment
bool isK2720FourTadArms(int id);     // 6..8: its four-arm variants with an alignment
bool isK2730Tads(int id);            // 43..48: the K2730D with two (43..45) or four (46..48) TAD arms
bool isBracket(int id);              // 42, 64: indirect bonding and the bracket tray
bool isBracketTray(int id);          // 64
bool isIndirectBonding(int id);      // 42: the bonding scheme without the tray
bool isDigitalDistalizer(int id);    // 54
bool isBilateralMini(int id);        // 51..53: the Mini Quillon with both distalizers
bool isLeftMini(int id);             // 56..58
bool isRightMini(int id);            // 59..61

// Arms, expanders, TADs and their alignment.
bool isTad(int id);              // 2..9, 16..18, 24..26, 29..34, 36..41, 43..48, 51..53, 56..61
bool isTwoTadArms(int id);       // 2..5, 16..18, 24..26, 36..41, 43..45, 51..53, 56..61
bool isFourTadArms(int id);      // 6..9, 29..34, 46..48
bool isTwoArms(int id);          // 13, 15, 19, 27, 28, 63
bool isDistalizer(int id);       // 16..18, 24..26, 36..38, 51..53, 55..61
bool hasExpander(int id);        // all but 10, 14, 21..23, 29..31, 35, 42, 54, 64: true also outside 0..64
bool isSingleExpander(int id);   // 0..9, 11..13, 15..20, 24..28, 43..50, 56..63: true also outside 0..64
bool isPairedExpander(int id);   // 32..34, 36..38, 51..53, 55
bool isScanbodyAligned(int id);  // 2, 6, 16, 24, 29, 32, 36, 39, 43, 46, 51, 56, 59
bool isTadHeadsAligned(int id);  // 3, 7, 17, 25, 30, 33, 37, 40, 44, 47, 52, 57, 60
bool isManuallyAligned(int id);  // 4, 8, 18, 26, 31, 34, 38, 41, 45, 48, 53, 58, 61

// The design steps a scheme has, beyond the families above.
bool hasTeethSegmentation(int id);  // 42, 54, 64: the teeth are segmented from the arch
bool hasModelOrientation(int id);   // 0..64 but 35, 42, 64: the arches are oriented on their symmetry plane
bool hasBands(int id);              // 0..64 but 23, 35, 42, 64: band areas are painted on the arch
bool hasExpanderStep(int id);       // hasExpander within 0..64: the expander is placed against the palate
bool hasArmsStep(int id);           // hasExpanderStep and the Mirvo schemes: the framework's arms are drawn
bool hasSupportsStep(int id);       // hasExpanderStep or isMirvo: support bars are picked between the bands
bool hasSupportOnArms(int id);      // 13, 15, 27, 28: the first support may also end along an arm

// The working arch.
bool isLowerArch(int id);    // 14, 15, 22, 28: made on the lower arch (the bracket schemes ask the scene)
bool hasArchChoice(int id);  // 10, 13..15, 21, 22: the user picks the working arch
// The arch-choice scheme of the same appliance on the lower (or upper) arch: 10/14, 13/15, 21/22;
// any other id comes back as it is.
int onArch(int id, bool lower);
// Negative ids, no workflow chosen; unlike the families an id past 64 counts as chosen.
bool isNone(int id);

// How the framework is built and exported.
bool hasExpanderBore(int id);       // 43..49: the K2730D, bored for its expander, its arms off the ring wall
bool hasFixedArmEnds(int id);       // 2..9, 32, 33, 39..41, 43..49: TAD arms end at a fixed size
bool hasTadBarEndSpheres(int id);   // 32..34, 39..41: spheres on both ends of the TAD bars
bool hasSupportEndSpheres(int id);  // 19, 63: spheres on the ends of the first support curves
bool frameworkHoldsBars(int id);    // 2..9, 16..18, 24..26, 29..34, 36..41: built around its bars
bool frameworkHoldsFirstBarOnly(int id);  // 2..5, 16..18, 24..26: of those, around bar 0 only
bool hasLengthwiseConnectorKeys(int id);  // 11..13, 15, 27, 28: connector keys along the longest axis
bool usesUpperArchArmRadius(int id);      // 11..13, 16..18, 20, 21, 24..27, 29..31, 36..41, 50..53, 55..63
bool usesLowerArchArmRadius(int id);      // 15, 22, 28 (every other scheme: the reinforced arms' radius)
bool hasNotchedLabel(int id);             // 6..9, 29..34, 43..49: the compacted label's text is notched
bool hasBarTag(int id);                   // 0, 1, 11..13, 15, 20, 27, 28: the export tags bar 0
bool exportsPlainArch(int id);            // 0, 1, 10..15, 19..23, 27, 28, 62, 63: the arch as it is
bool exportsArchWithScrews(int id);       // 4, 8, 18, 26, 31, 34, 45, 48: closed, with the TAD screw heads

}  // namespace schemetraits
