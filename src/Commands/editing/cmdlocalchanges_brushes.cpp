// The smoothing and sculpting brushes of the local changes: not built yet. Each slot and dab logs and
// changes nothing.
#include <easylogging++.h>

#include "Commands/editing/cmdlocalchanges.h"

namespace {
// The brush slots, dabs and helpers below all end here, so a call leaves one warning in the log
// and touches no member. The text lands in the middle of the sentence, which is why callers pass a
// bare noun phrase.
void notBuilt(const char* what) {
    LOG(WARNING) << "Local changes brushes: " << what << " not built yet";
}
}  // namespace

void CmdLocalChanges::onPointPickedSmooth(meshkernel::point) {
    notBuilt("smoothing dab");
}
void CmdLocalChanges::onPointPickedAddRemove(meshkernel::point) {
    notBuilt("sculpting dab");
}
void CmdLocalChanges::onPointContinuoslyEnd() {
    notBuilt("stroke end");
}
void CmdLocalChanges::onLocalSmooth() {
    notBuilt("smoothing brush");
}
void CmdLocalChanges::onLocalAddRemove() {
    notBuilt("sculpting brush");
}
void CmdLocalChanges::onLocalRadiusChanged(int) {
    notBuilt("radius");
}
// Logs the same text as onLocalRadiusFinished(), so the log line alone does not tell which of the
// two ran.
void CmdLocalChanges::onLocalRadiusEditing() {
    notBuilt("radius preview");
}
void CmdLocalChanges::onLocalRadiusFinished() {
    notBuilt("radius preview");
}
void CmdLocalChanges::onSmoothingChanged(int) {
    notBuilt("smoothing intensity");
}
void CmdLocalChanges::onDisplacementChanged(int) {
    notBuilt("sculpting intensity");
}
void CmdLocalChanges::onRadiusDefault() {
    notBuilt("radius preset");
}
void CmdLocalChanges::onRadiusPref1() {
    notBuilt("radius preset");
}
void CmdLocalChanges::onRadiusPref2() {
    notBuilt("radius preset");
}
void CmdLocalChanges::localSmooth(meshkernel::point) {
    notBuilt("smoothing dab");
}
void CmdLocalChanges::localAddRemove(meshkernel::point) {
    notBuilt("sculpting dab");
}

int CmdLocalChanges::brushSeed(const meshkernel::point&) const {
    notBuilt("brush seed");
    // -1 stands for no vertex in reach; a caller must test for it before using the result as an
    // index.
    return -1;
}

std::vector<int> CmdLocalChanges::brushRegion(const meshkernel::point&, int) {
    notBuilt("brush region");
    // The same result as for a frozen seed: a loop over the region runs zero times.
    return {};
}

bool CmdLocalChanges::depthAccepts(int, const meshkernel::point&) const {
    notBuilt("depth test");
    // False refuses the move, so vertex i keeps its position.
    return false;
}

void CmdLocalChanges::smoothStep(const std::vector<int>&, float) {
    notBuilt("smoothing step");
}
void CmdLocalChanges::showRegion(const std::vector<int>&) {
    notBuilt("region update");
}
