// The USB 3-D mouse: a six-axis HID controller with buttons and an LED, connected to the 3-D view.
//
// The device finds and opens the first supported controller at construction and, when it could, runs a
// reader thread that decodes input reports into motions and button presses, shapes each motion with the
// user's settings and hands it to the listener (the scene). The reader runs while the listener listens; a
// read error or stop() ends it for good, and only a new device object reads again.
//
// Reports (byte 0 is the id; each axis is a byte pair, low byte first):
//   1  translation tx, ty, tz in bytes 1-6; 13 bytes long it also carries the rotation in bytes 7-12,
//      taken only while enabled
//   2  rotation rx, ry, rz in bytes 1-6
//   3  buttons: byte 1
// The first translation and the first rotation after a delivery are paired into one motion. A report
// shorter than its kind is ignored, so nothing is ever decoded from an earlier report's bytes. While the
// device is not enabled nothing reaches the listener but the raw button byte: no motion and no function.
//
// Threads: construction, settings, LED writes, stop and destruction on the GUI thread; decoding on the
// reader thread, which calls the listener directly. The settings pass between the two under a short lock
// and take effect with the next motion.
#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "3DView/devices/hidsource.h"
#include "3DView/devices/readerthread.h"
#include "3DView/spacemouselistener.h"
#include "settings/spacemousesettings.h"

class SpaceMouseDevice {
public:
    static constexpr int ReportSize = 13;
    static constexpr int ReadTimeoutMs = 400;

    // On the system's HID devices.
    explicit SpaceMouseDevice(SpaceMouseListener* listener);
    SpaceMouseDevice(SpaceMouseListener* listener, std::unique_ptr<HidSource> source);
    // Stops and joins the reader before the device is closed.
    ~SpaceMouseDevice();
    SpaceMouseDevice(const SpaceMouseDevice&) = delete;
    SpaceMouseDevice& operator=(const SpaceMouseDevice&) = delete;

    static bool isAccepted(quint16 vendorId, quint16 productId);

    // Only while a device is open: enable lights the LED when the settings say so, disable puts it out,
    // updateLed shows the LED setting without changing enabled. Write errors are ignored.
    void enable();
    void disable();
    void updateLed();
    // Tells the listener to stop listening and waits until the reader has left its loop; then the LED
    // goes off. Without a reader it only clears the listener's flag.
    void stop();

    bool isRunning() const { return running; }
    bool isEnabled() const { return enabled; }

    // The user settings; ids and strings of the record are ignored. Nothing is written to the device.
    void setSettings(const SpaceMouseSettings& settings);
    // The opened device's ids and strings with the current user settings.
    SpaceMouseSettings getSettings() const;
    // The factory settings; ids and strings stay.
    void resetSettings();

private:
    bool open();
    void readLoop();
    // Decodes the report buffer holding length bytes.
    void parseReport(int length);
    void decodeAxes(int first, int offset);
    void deliverMotion();
    void writeLed(bool on);

    std::unique_ptr<HidSource> source;
    SpaceMouseListener* listener;

    // Reader-thread state.
    bool hasTranslation = false;
    bool hasRotation = false;
    std::array<qint32, SpaceMouseSettings::AxisCount> axes{};
    std::array<unsigned char, ReportSize> report{};
    qint32 lastButtons = -1;

    bool opened = false;
    std::atomic<bool> running{false};
    std::atomic<bool> enabled{false};

    // Set once by open().
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString manufacturer;
    QString product;

    mutable std::mutex settingsMutex;
    SpaceMouseSettings settings;

    ReaderThread reader;
};

// Writes a text report of every HID device of the two 3-D mouse vendors, whatever its product, replacing
// the file; false when the file could not be written. Without such a device the report is empty.
bool SpaceMouseInfo(const QString& path);
bool SpaceMouseInfo(const QString& path, HidSource& source);
