// The identity of a 3-D mouse and the user's settings for it, as one plain value.
//
// The settings store keeps one (keys "SP_…"), the 3-D mouse driver keeps its own copy and shapes every
// motion with it, and the 3-D mouse dialog edits a copy taken from the driver and hands it back to the
// store. A default-constructed record holds the factory settings and no device.
//
// The six per-axis entries run TX, TY, TZ, RX, RY, RZ (see Axis). speed 0 is the normal speed (the dialog
// offers -99 to 99); threshold is the dead zone in device counts (the dialog offers 0 to 100);
// buttonFunction[i] is the ButtonFunction code of device button i + 1.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

struct SpaceMouseSettings {
    enum Axis { TX, TY, TZ, RX, RY, RZ, AxisCount };
    static constexpr int ButtonCount = 5;

    // In the order the 3-D mouse dialog lists them.
    enum ButtonFunction { ShowPreferences = 0, FitView = 1, PreviousStep = 2, NextStep = 3, DoNothing = 4 };

    quint16 vendorId = 0;
    quint16 productId = 0;
    QString manufacturer;
    QString product;
    bool dominant = false;
    // true: the view zooms with the forward/backward push of the cap; false: with the up/down pull.
    bool zoomForwardBackward = true;
    // The LED is lit while the 3-D mouse is enabled.
    bool ledsActive = true;
    std::array<qint32, AxisCount> speed{};
    std::array<bool, AxisCount> axisActive{true, true, true, true, true, true};
    // The axis delivers its value with the opposite sign.
    std::array<bool, AxisCount> axisSwap{};
    qint32 threshold = 0;
    std::array<qint32, ButtonCount> buttonFunction{ShowPreferences, FitView, FitView, FitView, FitView};

    bool operator==(const SpaceMouseSettings&) const = default;
};
