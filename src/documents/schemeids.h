// The workflow schemes that code tells apart by name. A scheme id is an int in the project file, in the
// workflow's signals and in its accessors; these constants name the values that matter.
#pragma once

namespace schemeid {

constexpr int kK2710 = 1;  // K2710-xxD 4 arms
constexpr int kPellamMaxillary = 10;
constexpr int kK2711Mandibular = 15;  // K2711-xxD 2 arms, mandibular arch
constexpr int kK2710D = 20;           // K2710Dxx 4 arms
constexpr int kWexa = 23;
constexpr int kK2713 = 28;  // K2713-xxD 2 arms, mandibular arch
constexpr int kIndirectBonding = 42;
constexpr int kDistalizer = 54;
constexpr int kMiniQuillonDistalizer = 55;  // Mini Quillon Self Expander Distalizer, without TADs
constexpr int kBracketTray = 64;

}  // namespace schemeid
