// The workflow schemes that code tells apart by name. A scheme id is an int in the project file, in the
// workflow's signals and in its accessors; these constants name the values that matter.
#pragma once

namespace schemeid {

constexpr int kWexa = 23;
constexpr int kIndirectBonding = 42;
constexpr int kDistalizer = 54;
constexpr int kBracketTray = 64;

}  // namespace schemeid
