// How the 3-D mouse reaches the view: the motion record and the listener the driver calls from its reader
// thread.
#pragma once

// One motion in device counts times the speed factors.
struct SpaceMouseMotion {
    double tx = 0, ty = 0, tz = 0;
    double rx = 0, ry = 0, rz = 0;
};

// What the device calls; the listening flag lives here and keeps the reader running. The device never
// deletes its listener.
class SpaceMouseListener {
public:
    virtual bool isListening() = 0;
    virtual void setListening(bool on) = 0;
    // Once per complete motion.
    virtual void onMotion(const SpaceMouseMotion& motion) = 0;
    // On every accepted button report, with its button byte.
    virtual void onButton(const int& button) = 0;
    // After onButton for button bytes 1 to 5, with the function the user gave that button.
    virtual void onButtonFunction(const int& function) = 0;

protected:
    ~SpaceMouseListener() = default;
};
