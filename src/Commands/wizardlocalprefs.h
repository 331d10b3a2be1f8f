// The workflow's side of a project's local build parameters (documents/processprefs.h): the open
// project's record, filled from and written back to Preferences, taken over from an opened project,
// clamped, and read through accessors that pick the field for the current scheme. The workflow supplies the
// scheme, the scene's warning overlay and the notification of the current step.
//
// GUI thread only.
#pragma once

#include "documents/processprefs.h"

class HelpOnScene;
class Preferences;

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
    // The arms' corner parameter of the curve editors; not set (-1) means the global preference.
    float armsReserved() const;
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
