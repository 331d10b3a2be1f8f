/*
 * Holds the open project's build parameters in processPrefs and moves them to and from the global
 * Preferences. One table pairs each mirrored field with its getter and setter, and loading, saving
 * and the filling of gaps in a project's record all walk it. The accessors further down pick the
 * field that applies to the current scheme, so callers need not know which one is in use. A value
 * of -1 marks a parameter that the record does not hold.
 */
#include "Commands/wizardlocalprefs.h"

#include <cmath>

#include "3DView/overlays/helponscene.h"
#include "builders/schemetraits.h"
#include "settings/preferences.h"

namespace {

// The fields that mirror a global build parameter, by field number. Setters are null where the value
// is never written back (the tube sizes).
struct Mirror {
    // The key by which kWriteBackOrder finds a row. The numbers have gaps, so it is not a position
    // in the table.
    int field;
    // A pointer to member, so one loop can read and write any of these fields in whichever record
    // it is applied to.
    float ProcessPrefs::*member;
    float (*get)(const Preferences&);
    void (*set)(Preferences&, float);
};

// The getter text is pasted behind the parameter p, so it has to be a call on Preferences. The
// lambdas capture nothing, which is what lets them convert to the plain function pointers of
// Mirror.
#define MIRROR(n, m, G, S)                                               \
    Mirror {                                                             \
        n, &ProcessPrefs::m, [](const Preferences& p) { return p.G; }, S \
    }
#define SETTER(S) [](Preferences& p, float v) { p.S; }

// A row with a setter is loaded as soon as it stands here, but it is saved only if its number is
// also in kWriteBackOrder.
const Mirror kMirrors[] = {
    MIRROR(1, extOffset, getExtOffset(), SETTER(setExtOffset(v))),
    MIRROR(2, intOffset, getIntOffset(), SETTER(setIntOffset(v))),
    MIRROR(3, extOffsetExt, getExtOffsetExt(), SETTER(setExtOffsetExt(v))),
    MIRROR(4, intOffsetExt, getIntOffsetExt(), SETTER(setIntOffsetExt(v))),
    MIRROR(5, armsRFRadius, getArmsRFRadius(), SETTER(setArmsRFRadius(v))),
    MIRROR(6, tArmsWidth2, getTArmsWidth(0), SETTER(setTArmsWidth(0, v))),
    MIRROR(7, tArmsWidth4, getTArmsWidth(1), SETTER(setTArmsWidth(1, v))),
    MIRROR(8, armsReserved, getArmsReserved(), SETTER(setArmsReserved(v))),
    MIRROR(9, minDistance, getMinDistance(), SETTER(setMinDistance(v))),
    MIRROR(10, quillonMinDistance, getQuillonMinDistance(), SETTER(setQuillonMinDistance(v))),
    MIRROR(11, supportsRadius, getSupportsRadius(), SETTER(setSupportsRadius(v))),
    MIRROR(12, supportsTadsRadius, getSupportsTADSRadius(), SETTER(setSupportsTADSRadius(v))),
    MIRROR(14, retainerExtOffset, getRetainerExtOffset(), SETTER(setRetainerExtOffset(v))),
    MIRROR(15, retainerIntOffset, getRetainerIntOffset(), SETTER(setRetainerIntOffset(v))),
    MIRROR(16, retainerSupportsRadius, getRetainerSupportsRadius(), SETTER(setRetainerSupportsRadius(v))),
    MIRROR(17, armsTBLowRadius, getArmsTBLowRadius(), SETTER(setArmsTBLowRadius(v))),
    MIRROR(18, armsTBRadius, getArmsTBRadius(), SETTER(setArmsTBRadius(v))),
    MIRROR(19, faceOffset, getFaceOffset(), SETTER(setFaceOffset(v))),
    MIRROR(20, frontThickness, getFrontThickness(), SETTER(setFrontThickness(v))),
    MIRROR(21, chinThickness, getChinThickness(), SETTER(setChinThickness(v))),
    MIRROR(23, tadsExtRadius, getTadsExtRadius(), SETTER(setTadsExtRadius(v))),
    MIRROR(27, tubeLength, getTubeLength(), nullptr),
    MIRROR(28, tubeWidth, getTubeWidth(), nullptr),
    MIRROR(29, tubeFilletRadius, getTubeFilletRadius(), nullptr),
    MIRROR(30, tubeHeight, getTubeHeight(), nullptr),
    MIRROR(31, tubeHoleWidth, getTubeHoleWidth(), nullptr),
    MIRROR(32, tubeHoleHeight, getTubeHoleHeight(), nullptr),
};

#undef SETTER
#undef MIRROR

// The order in which the values go back to Preferences.
constexpr int kWriteBackOrder[] = {1, 2, 3, 4, 5, 18, 17, 9, 10, 8, 6, 7, 11, 12, 14, 15, 16, 19, 20, 21, 23};

const Mirror* mirrorOf(int field) {
    for (const Mirror& m : kMirrors)
        if (m.field == field) return &m;
    return nullptr;
}

enum class ArmField { Reinforced, Upper, Lower };

// The lower arch is asked first and wins if both tests hold; a scheme that matches neither uses
// the reinforced radius. armRadius and setArmDiameter both choose through this function, so they
// address the same field.
ArmField armFieldOf(int s) {
    if (schemetraits::usesLowerArchArmRadius(s)) return ArmField::Lower;
    if (schemetraits::usesUpperArchArmRadius(s)) return ArmField::Upper;
    return ArmField::Reinforced;
}

float atLeastMinimalOffset(float v) {
    // !(v >= 0.004f) also catches NaN.
    return !(v >= 0.004f) ? 0.004f : v;
}

void clampRadius(float& radius, float minDiameter, float maxDiameter) {
    if (radius < minDiameter / 2.0f) radius = minDiameter / 2.0f;
    if (radius > maxDiameter / 2.0f) radius = maxDiameter / 2.0f;
}

}  // namespace

void WizardLocalPrefs::loadLocalPrefs(bool factoryReset) {
    if (!preferences) return;
    // The reset has to come before the copy, so that the project receives the restored values and
    // not the old ones.
    if (factoryReset) preferences->resetBuildParameters();
    for (const Mirror& m : kMirrors)
        processPrefs.*m.member = m.get(*preferences);
    // The ring type and height have no row in the table, so they start from fixed values instead
    // of a global setting.
    processPrefs.tadRingType = 1;
    processPrefs.tadRingHeight = 1.0f;
}

// Writes only fields that have a setter, so a project's tube sizes never reach the global
// settings. The values go back as stored, without the lower bound that the inner offset getters
// apply.
void WizardLocalPrefs::saveLocalPrefs() {
    if (!preferences) return;
    for (int field : kWriteBackOrder) {
        const Mirror* m = mirrorOf(field);
        if (m && m->set) m->set(*preferences, processPrefs.*m->member);
    }
}

void WizardLocalPrefs::onChangeLocalPrefs(ProcessPrefs prefs) {
    // A positive outer offset marks a filled record. Any other record is ignored as a whole and
    // the present values stay, though the gap filling below still runs on them.
    if (prefs.extOffset > 0) processPrefs = prefs;
    if (preferences)
        for (const Mirror& m : kMirrors)
            if (processPrefs.*m.member == -1.0f) processPrefs.*m.member = m.get(*preferences);
    if (processPrefs.tadRingHeight == -1.0f) processPrefs.tadRingHeight = 1.0f;
}

// Limits all three arm radii, whichever one the scheme uses. The current step is notified even if
// nothing changed or there are no Preferences to supply limits.
void WizardLocalPrefs::clampArmRadii() {
    if (preferences) {
        clampRadius(processPrefs.armsRFRadius, preferences->getArmsRFDiameterMin(),
                    preferences->getArmsRFDiameterMax());
        clampRadius(processPrefs.armsTBRadius, preferences->getArmsTBDiameterMin(),
                    preferences->getArmsTBDiameterMax());
        clampRadius(processPrefs.armsTBLowRadius, preferences->getArmsTBLowDiameterMin(),
                    preferences->getArmsTBLowDiameterMax());
    }
    notifyCurrentStepOfLocalPrefs();
}

float WizardLocalPrefs::bandExtOffset() const {
    return schemetraits::isPellam(scheme()) ? processPrefs.retainerExtOffset : processPrefs.extOffset;
}
void WizardLocalPrefs::setBandExtOffset(float v) {
    (schemetraits::isPellam(scheme()) ? processPrefs.retainerExtOffset : processPrefs.extOffset) = v;
}
// The lower bound applies on reading only: after setBandIntOffset(0.001) this returns 0.004, while
// the record still holds 0.001.
float WizardLocalPrefs::bandIntOffset() const {
    return atLeastMinimalOffset(schemetraits::isPellam(scheme()) ? processPrefs.retainerIntOffset
                                                                 : processPrefs.intOffset);
}
void WizardLocalPrefs::setBandIntOffset(float v) {
    (schemetraits::isPellam(scheme()) ? processPrefs.retainerIntOffset : processPrefs.intOffset) = v;
}
float WizardLocalPrefs::extensionExtOffset() const {
    return schemetraits::isPellam(scheme()) ? processPrefs.retainerExtOffset : processPrefs.extOffsetExt;
}
// Ignored for a Pellam scheme, where the extension shares the band's retainer offset; that value
// is changed through setBandExtOffset. The inner offset works the same way.
void WizardLocalPrefs::setExtensionExtOffset(float v) {
    if (!schemetraits::isPellam(scheme())) processPrefs.extOffsetExt = v;
}
float WizardLocalPrefs::extensionIntOffset() const {
    return atLeastMinimalOffset(schemetraits::isPellam(scheme()) ? processPrefs.retainerIntOffset
                                                                 : processPrefs.intOffsetExt);
}
void WizardLocalPrefs::setExtensionIntOffset(float v) {
    if (!schemetraits::isPellam(scheme())) processPrefs.intOffsetExt = v;
}

float WizardLocalPrefs::armRadius() const {
    switch (armFieldOf(scheme())) {
        case ArmField::Upper:
            return processPrefs.armsTBRadius;
        case ArmField::Lower:
            return processPrefs.armsTBLowRadius;
        case ArmField::Reinforced:
            break;
    }
    return processPrefs.armsRFRadius;
}
// Takes a diameter but stores a radius, so 3.0 is kept as 1.5 and armRadius returns 1.5. The
// limits are not applied here; clampArmRadii does that.
void WizardLocalPrefs::setArmDiameter(float diameter) {
    float* field = &processPrefs.armsRFRadius;
    if (armFieldOf(scheme()) == ArmField::Upper) field = &processPrefs.armsTBRadius;
    if (armFieldOf(scheme()) == ArmField::Lower) field = &processPrefs.armsTBLowRadius;
    *field = diameter / 2.0f;
}

// Two widths are held side by side, so switching between a scheme with four TAD arms and another
// one does not overwrite the width set for the first.
float WizardLocalPrefs::tadArmsWidth() const {
    return schemetraits::isFourTadArms(scheme()) ? processPrefs.tArmsWidth4 : processPrefs.tArmsWidth2;
}
void WizardLocalPrefs::setTadArmsWidth(float v) {
    (schemetraits::isFourTadArms(scheme()) ? processPrefs.tArmsWidth4 : processPrefs.tArmsWidth2) = v;
}

float WizardLocalPrefs::supportsRadius() const {
    return schemetraits::isPellam(scheme()) ? processPrefs.retainerSupportsRadius
                                            : processPrefs.supportsRadius;
}
// Halves its argument, whereas supportsRadius returns the stored radius: setting 2.0 reads back as
// 1.0.
void WizardLocalPrefs::setSupportsDiameter(float diameter) {
    (schemetraits::isPellam(scheme()) ? processPrefs.retainerSupportsRadius : processPrefs.supportsRadius) =
        diameter / 2.0f;
}

float WizardLocalPrefs::minDistance() const {
    return schemetraits::isQuillonExpander(scheme()) ? processPrefs.quillonMinDistance
                                                     : processPrefs.minDistance;
}
void WizardLocalPrefs::setMinDistance(float v) {
    (schemetraits::isQuillonExpander(scheme()) ? processPrefs.quillonMinDistance : processPrefs.minDistance) =
        v;
}

// Falls back to the global value while the field is still unset, without storing it, so a later
// change of the global setting shows through. Without Preferences the caller gets the -1 itself.
float WizardLocalPrefs::armsReserved() const {
    if (processPrefs.armsReserved == -1.0f && preferences) return preferences->getArmsReserved();
    return processPrefs.armsReserved;
}

// The flag is stored before the scene is looked up, so it holds even when there is no scene to
// show the warning.
void WizardLocalPrefs::setSecurityChecksDisabled(bool on) {
    processPrefs.securityChecksDisabled = on;
    if (HelpOnScene* help = helpOnScene()) help->setSecurityChecksWarning(on);
}

// The stored flag is what Wizard returns from its undercutsCorrectionDisabled override; the scene
// only shows the matching warning.
void WizardLocalPrefs::setUndercutsCorrectionDisabled(bool on) {
    processPrefs.undercutsCorrectionDisabled = on;
    if (HelpOnScene* help = helpOnScene()) help->setUndercutsWarning(on);
}
