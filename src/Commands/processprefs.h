// The local build parameters of a project: its own copy of the dimensions the appliance builders use, so
// that a project reopened later is rebuilt with the values it was designed with. -1.0 in a float field
// means "not set: the global preference applies". Lengths are millimetres; several are radii offered as
// diameters. The field order is the one the project file numbers (1 to 32); field 13 is carried only.
//
// WizardLocalPrefs is the workflow's side of it: the open project's record, filled from and written back
// to Preferences, taken over from an opened project, clamped, and read through accessors that pick the
// field for the current scheme. The workflow supplies the scheme, the scene's warning overlay and the
// notification of the current step.
//
// GUI thread only.
#pragma once

#include <QMetaType>

class HelpOnScene;
class Preferences;

struct ProcessPrefs {
    float extOffset = -1.0f;                   // 1  bands thickness
    float intOffset = -1.0f;                   // 2  bands internal offset
    float extOffsetExt = -1.0f;                // 3  band extensions thickness
    float intOffsetExt = -1.0f;                // 4  band extensions internal offset
    float armsRFRadius = -1.0f;                // 5  reinforced arms radius
    float tArmsWidth2 = -1.0f;                 // 6  TAD arm width with two TADs
    float tArmsWidth4 = -1.0f;                 // 7  TAD arm width with four TADs
    float armsReserved = -1.0f;                // 8  carried only
    float minDistance = -1.0f;                 // 9  arms distance from the model
    float quillonMinDistance = -1.0f;          // 10 the same for the Quillon expander schemes
    float supportsRadius = -1.0f;              // 11
    float supportsTadsRadius = -1.0f;          // 12 supports to the TADs
    float spareParameter = -1.0f;              // 13 never read or written
    float retainerExtOffset = -1.0f;           // 14 retainer thickness
    float retainerIntOffset = -1.0f;           // 15
    float retainerSupportsRadius = -1.0f;      // 16
    float armsTBLowRadius = -1.0f;             // 17 lower-arch arms radius
    float armsTBRadius = -1.0f;                // 18 upper-arch arms radius
    float faceOffset = -1.0f;                  // 19 face-mask offset from the face
    float frontThickness = -1.0f;              // 20 face-mask thickness on the forehead
    float chinThickness = -1.0f;               // 21 face-mask thickness on the chin
    int tadRingType = 1;                       // 22 1 or 2, chosen in the TAD commands
    float tadsExtRadius = 2.15f;               // 23 TAD ring external radius
    float tadRingHeight = 1.0f;                // 24
    bool securityChecksDisabled = false;       // 25
    bool undercutsCorrectionDisabled = false;  // 26 build on the arch itself, not its corrected copy
    float tubeLength = -1.0f;                  // 27
    float tubeWidth = -1.0f;                   // 28
    float tubeFilletRadius = -1.0f;            // 29
    float tubeHeight = -1.0f;                  // 30
    float tubeHoleWidth = -1.0f;               // 31
    float tubeHoleHeight = -1.0f;              // 32
};

Q_DECLARE_METATYPE(ProcessPrefs)

class WizardLocalPrefs {
public:
    explicit WizardLocalPrefs(Preferences* preferences) : preferences(preferences) {}
    virtual ~WizardLocalPrefs() = default;

    // factoryReset first puts the global build parameters back to their factory values. Fields 13, 25
    // and 26 stay; 22 becomes 1 and 24 becomes 1.0.
    void loadLocalPrefs(bool factoryReset);
    ProcessPrefs localPrefs() const { return processPrefs; }
    // Writes the mirrored values (not the tube sizes, ring type and height, or the flags) to Preferences.
    void saveLocalPrefs();
    // An opened project's record: taken whole when its extOffset is positive; then every float still at
    // exactly -1.0 takes the global value (24 takes 1.0).
    void onChangeLocalPrefs(ProcessPrefs prefs);
    // The three arm radii into half the diameter limits (the maximum wins when the limits cross), then
    // the current step hears of it.
    void clampArmRadii();

    float bandExtOffset() const;
    void setBandExtOffset(float v);
    // Never below 0.004 (NaN included).
    float bandIntOffset() const;
    void setBandIntOffset(float v);
    float extensionExtOffset() const;
    void setExtensionExtOffset(float v);  // nothing for the retainer schemes
    float extensionIntOffset() const;     // never below 0.004
    void setExtensionIntOffset(float v);  // nothing for the retainer schemes
    float armRadius() const;
    float armDiameter() const { return 2.0f * armRadius(); }
    void setArmDiameter(float diameter);
    float tadArmsWidth() const;
    void setTadArmsWidth(float v);
    float supportsRadius() const;
    float supportsDiameter() const { return 2.0f * supportsRadius(); }
    void setSupportsDiameter(float diameter);
    float tadSupportsRadius() const { return processPrefs.supportsTadsRadius; }
    float tadSupportsDiameter() const { return 2.0f * tadSupportsRadius(); }
    void setTadSupportsDiameter(float diameter) { processPrefs.supportsTadsRadius = diameter / 2.0f; }
    float minDistance() const;
    void setMinDistance(float v);
    bool securityChecksDisabled() const { return processPrefs.securityChecksDisabled; }
    // Both also show or hide the scene's warning icon.
    void setSecurityChecksDisabled(bool on);
    void setUndercutsCorrectionDisabled(bool on);
    float tubeLength() const { return processPrefs.tubeLength; }
    void setTubeLength(float v) { processPrefs.tubeLength = v; }
    float tubeWidth() const { return processPrefs.tubeWidth; }
    void setTubeWidth(float v) { processPrefs.tubeWidth = v; }
    float tubeFilletRadius() const { return processPrefs.tubeFilletRadius; }
    void setTubeFilletRadius(float v) { processPrefs.tubeFilletRadius = v; }
    float tubeHeight() const { return processPrefs.tubeHeight; }
    void setTubeHeight(float v) { processPrefs.tubeHeight = v; }
    float tubeHoleWidth() const { return processPrefs.tubeHoleWidth; }
    void setTubeHoleWidth(float v) { processPrefs.tubeHoleWidth = v; }
    float tubeHoleHeight() const { return processPrefs.tubeHoleHeight; }
    void setTubeHoleHeight(float v) { processPrefs.tubeHoleHeight = v; }
    float tadRingRadius() const { return processPrefs.tadsExtRadius; }
    float tadRingHeight() const { return processPrefs.tadRingHeight; }

    // The commands write the TAD ring fields (22 to 24) directly.
    ProcessPrefs processPrefs;

protected:
    // The workflow's current scheme id (-1 when none).
    virtual int scheme() const = 0;
    // The scene's warning overlay, or null.
    virtual HelpOnScene* helpOnScene() const = 0;
    // Calls localPrefsChanged() on the current step's command when there is a current step.
    virtual void notifyCurrentStepOfLocalPrefs() = 0;

private:
    Preferences* preferences;
};
