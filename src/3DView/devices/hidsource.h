// The few HID operations the 3-D mouse driver needs, behind an interface so that the driver's decoding and
// threading can run on scripted reports. The product talks to hidapi (HidapiSource); a source holds at
// most one open device.
//
// Strings arrive from hidapi as wchar_t, which is 32 bits here: they pass through hidString, never as
// UTF-16 code units.
#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

struct HidDeviceInfo {
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString manufacturer;
    QString product;
    QString serial;
    QString path;
    quint16 release = 0;
    quint16 usage = 0;
    quint16 usagePage = 0;
    int interfaceNumber = -1;
};

class HidSource {
public:
    virtual ~HidSource() = default;

    // Every HID device present, in the system's order.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    // Opens the first device with these ids; false when none could be opened.
    virtual bool open(quint16 vendorId, quint16 productId) = 0;
    // Up to length bytes of the next input report: the byte count, 0 on a time-out, negative on an error.
    virtual int readTimeout(unsigned char* buffer, std::size_t length, int milliseconds) = 0;
    // An output report; the byte count written or negative on an error.
    virtual int write(const unsigned char* data, std::size_t length) = 0;
    // Closes the open device, if any.
    virtual void close() = 0;
    // Releases the HID library's global state.
    virtual void exit() = 0;
};

// A hidapi string as text; a missing string is empty.
QString hidString(const wchar_t* text);

// The source on the system's hidraw devices.
std::unique_ptr<HidSource> makeHidapiSource();
