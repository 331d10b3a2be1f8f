// Stand-in for SpaceMouseDevice and SpaceMouseInfo until the 3-D mouse driver lands: no device is ever
// opened, so the reader never runs and no report is written.
#pragma once

#include <QString>

#include "settings/spacemousesettings.h"

class CustomOpenGLScene;

class SpaceMouseDevice {
public:
    explicit SpaceMouseDevice(CustomOpenGLScene* listener) : listener(listener) {}

    void setSettings(const SpaceMouseSettings& s) { settings = s; }
    void enable() {}
    void stop() {}
    bool isRunning() const { return false; }
    bool isEnabled() const { return false; }

private:
    CustomOpenGLScene* listener;
    SpaceMouseSettings settings;
};

inline bool SpaceMouseInfo(const QString&) {
    return false;
}
