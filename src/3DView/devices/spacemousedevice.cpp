/*
 * Opens a supported 3-D mouse and turns its HID input reports into motion and button callbacks on
 * a listener. The constructor picks the device and starts the reader thread, where readLoop fills
 * the report buffer, parseReport decodes it and deliverMotion shapes a complete set of six axes
 * with the settings. Settings cross between threads under settingsMutex; the reader copies what it
 * needs and drops the lock before calling the listener. Shutdown clears the listening flag, joins
 * the reader and then closes the source, because the loop reads through it.
 */
#include "3DView/devices/spacemousedevice.h"

#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The two tables are checked independently, so a listed product is accepted under either vendor.
// Neither holds 0, which lets open() use 0 for nothing found.
constexpr quint16 Vendors[] = {0x256F, 0x046D};
constexpr quint16 Products[] = {0xC603, 0xC621, 0xC623, 0xC625, 0xC626, 0xC627, 0xC628,
                                0xC629, 0xC62B, 0xC62E, 0xC62F, 0xC631, 0xC635};

bool isVendor(quint16 vendorId) {
    return std::find(std::begin(Vendors), std::end(Vendors), vendorId) != std::end(Vendors);
}

// The high byte is signed; only -2 to 1 make a value in the device's range, anything else is noise.
qint32 axisValue(unsigned char low, unsigned char high) {
    // The cast makes 0xFF count as -1. Low 0x5E with high 0xFF gives 94 - 256 = -162, with high
    // 0x01 it gives 350; results run from -512 to 511.
    const int h = static_cast<signed char>(high);
    return h >= -2 && h <= 1 ? low + 256 * h : 0;
}

// readLoop writes CombinedReport over id 1 when a translation report also carries the rotation.
enum ReportId { TranslationReport = 1, RotationReport = 2, ButtonReport = 3, CombinedReport = 4 };

}  // namespace

SpaceMouseDevice::SpaceMouseDevice(SpaceMouseListener* listener)
    : SpaceMouseDevice(listener, makeHidapiSource()) {}

SpaceMouseDevice::SpaceMouseDevice(SpaceMouseListener* listener, std::unique_ptr<HidSource> hid)
    : source(std::move(hid)), listener(listener) {
    opened = open();
    // A listener that is already listening gets no second reader; the device stays open for the
    // LED and the settings.
    if (opened && listener && !listener->isListening() && !running) {
        // Both flags are up before the thread exists, so a stop() right after construction is final:
        // the reader never raises them again.
        running = true;
        listener->setListening(true);
        if (!reader.start([this] { readLoop(); })) {
            running = false;
            listener->setListening(false);
        }
    }
}

SpaceMouseDevice::~SpaceMouseDevice() {
    // When the reader ended by itself after a read error, running is already false and only the
    // join is left.
    if (reader.isStarted() && running) stop();
    reader.join();
    source->close();
    source->exit();
}

bool SpaceMouseDevice::isAccepted(quint16 vendor, quint16 productCode) {
    return isVendor(vendor) &&
           std::find(std::begin(Products), std::end(Products), productCode) != std::end(Products);
}

bool SpaceMouseDevice::open() {
    for (const HidDeviceInfo& info : source->enumerate()) {
        if (!isAccepted(info.vendorId, info.productId)) continue;
        vendorId = info.vendorId;
        productId = info.productId;
        manufacturer = info.manufacturer;
        product = info.product;
        break;
    }
    // The ids stay set even when the source then fails to open, so getSettings reports the device
    // that was found.
    if (vendorId == 0 || productId == 0) return false;
    return source->open(vendorId, productId);
}

void SpaceMouseDevice::writeLed(bool on) {
    const unsigned char out[2] = {0x04, static_cast<unsigned char>(on ? 1 : 0)};
    source->write(out, sizeof out);
}

void SpaceMouseDevice::enable() {
    if (!opened) return;
    enabled = true;
    updateLed();
}

void SpaceMouseDevice::disable() {
    if (!opened) return;
    enabled = false;
    writeLed(false);
}

void SpaceMouseDevice::updateLed() {
    if (!opened) return;
    bool on;
    {
        // The flag is copied out so that the device write happens without the lock, which the
        // reader needs for each motion it shapes.
        const std::lock_guard lock(settingsMutex);
        on = settings.ledsActive;
    }
    writeLed(on);
}

void SpaceMouseDevice::stop() {
    // The flag must fall before the join, as readLoop leaves on nothing else. Listener callbacks
    // run on the reader thread, so calling stop() from one would wait for itself.
    if (listener) listener->setListening(false);
    if (!reader.isStarted()) return;
    reader.join();
    if (opened) writeLed(false);
}

void SpaceMouseDevice::setSettings(const SpaceMouseSettings& s) {
    const std::lock_guard lock(settingsMutex);
    const SpaceMouseSettings kept = settings;
    settings = s;
    settings.vendorId = kept.vendorId;
    settings.productId = kept.productId;
    settings.manufacturer = kept.manufacturer;
    settings.product = kept.product;
}

SpaceMouseSettings SpaceMouseDevice::getSettings() const {
    SpaceMouseSettings s;
    {
        const std::lock_guard lock(settingsMutex);
        s = settings;
    }
    // The ids and strings need no lock: open() writes them in the constructor, before the reader
    // starts.
    s.vendorId = vendorId;
    s.productId = productId;
    s.manufacturer = manufacturer;
    s.product = product;
    return s;
}

void SpaceMouseDevice::resetSettings() {
    const std::lock_guard lock(settingsMutex);
    settings = SpaceMouseSettings();
}

void SpaceMouseDevice::readLoop() {
    while (listener->isListening()) {
        const int n = source->readTimeout(report.data(), report.size(), ReadTimeoutMs);
        // A timeout goes back to the loop condition, so a stop is noticed even while the mouse is
        // idle.
        if (n == 0) continue;
        if (n < 0) {
            listener->setListening(false);
            continue;
        }
        const int length = std::min(n, ReportSize);
        // Nothing of an earlier report may stand in for bytes this one did not bring.
        std::fill(report.begin() + length, report.end(), 0);
        // A long report 1 carries the rotation as well; it is taken only while enabled.
        if (length >= 8 && enabled && report[0] == TranslationReport) report[0] = CombinedReport;
        parseReport(length);
    }
    running = false;
}

// Fills three axes from index first, reading byte pairs from offset. Offset 7 reads up to byte 12,
// the last of the buffer.
void SpaceMouseDevice::decodeAxes(int first, int offset) {
    for (int i = 0; i < 3; ++i)
        axes[std::size_t(first + i)] =
            axisValue(report[std::size_t(offset + 2 * i)], report[std::size_t(offset + 2 * i + 1)]);
}

void SpaceMouseDevice::parseReport(int length) {
    switch (report[0]) {
        case TranslationReport:
            // While one half waits for its partner, further reports of the same kind are dropped,
            // so a pair keeps its first values.
            if (length < 7 || hasTranslation) break;
            decodeAxes(SpaceMouseSettings::TX, 1);
            hasTranslation = true;
            break;
        case RotationReport:
            if (length < 7 || hasRotation) break;
            decodeAxes(SpaceMouseSettings::RX, 1);
            hasRotation = true;
            break;
        case ButtonReport: {
            if (length < 2) break;
            const int b = report[1];
            // Three reports of button 1 in a row give delivered, dropped, delivered: the drop sets
            // lastButtons to -1, which no byte equals.
            if (b == lastButtons) {
                // A report repeating the previous one is dropped once.
                lastButtons = -1;
                break;
            }
            lastButtons = b;
            listener->onButton(b);
            // Only the five buttons of the table have a function, and only an enabled device gives it.
            if (b < 1 || b > SpaceMouseSettings::ButtonCount || !enabled) break;
            // The function is copied under the lock and passed on after it, so the callback may
            // use the settings methods without blocking on the mutex.
            int function;
            {
                const std::lock_guard lock(settingsMutex);
                function = settings.buttonFunction[std::size_t(b - 1)];
            }
            listener->onButtonFunction(function);
            break;
        }
        case CombinedReport:
            decodeAxes(SpaceMouseSettings::TX, 1);
            decodeAxes(SpaceMouseSettings::RX, 7);
            hasTranslation = hasRotation = true;
            break;
        default:
            break;
    }
    if (hasTranslation && hasRotation) deliverMotion();
}

void SpaceMouseDevice::deliverMotion() {
    // Cleared before the enabled check, so a pair completed while disabled is discarded and cannot
    // surface after enable(). Both halves must be decoded again before the next delivery, which is
    // why axes can be changed in place below.
    hasTranslation = hasRotation = false;
    if (!enabled) return;
    SpaceMouseSettings s;
    {
        const std::lock_guard lock(settingsMutex);
        s = settings;
    }
    // The dead zone is subtracted, not just cut, so motion starts from zero: with threshold 10, 25
    // becomes 15, -25 becomes -15 and 5 becomes 0.
    if (const qint32 t = s.threshold; t != 0) {
        for (qint32& v : axes)
            v = v > t ? v - t : v < -t ? v + t : 0;
    }
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (!s.axisActive[i])
            axes[i] = 0;
        else if (s.axisSwap[i])
            axes[i] = -axes[i];
    }
    // Runs after inactive axes are zeroed, so none of them can win. Axes that tie for the largest
    // magnitude all survive.
    if (s.dominant) {
        qint32 strongest = 0;
        for (qint32 v : axes)
            strongest = std::max(strongest, std::abs(v));
        for (qint32& v : axes)
            if (std::abs(v) != strongest) v = 0;
    }
    // The swap precedes the scaling, so the speed of TY applies to what was TZ, and the reverse.
    if (s.zoomForwardBackward) std::swap(axes[SpaceMouseSettings::TY], axes[SpaceMouseSettings::TZ]);
    double value[SpaceMouseSettings::AxisCount];
    // Speed is a percentage offset: 50 scales by 1.5, -50 by 0.5 and -100 stops the axis.
    for (std::size_t i = 0; i < axes.size(); ++i)
        value[i] = axes[i] * std::abs(s.speed[i] * 0.01 + 1.0);
    listener->onMotion({value[0], value[1], value[2], value[3], value[4], value[5]});
}

bool SpaceMouseInfo(const QString& path) {
    const std::unique_ptr<HidSource> source = makeHidapiSource();
    return SpaceMouseInfo(path, *source);
}

bool SpaceMouseInfo(const QString& path, HidSource& source) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QTextStream out(&file);
    for (const HidDeviceInfo& d : source.enumerate()) {
        if (!isVendor(d.vendorId)) continue;
        out << "SpaceMouseInfo: Device " << d.vendorId << " " << d.productId << Qt::endl;
        out << "Manufacturer " << d.manufacturer << Qt::endl;
        out << "Product " << d.product << Qt::endl;
        out << "Path " << d.path << Qt::endl;
        out << "Serial " << d.serial << Qt::endl;
        out << "Release " << d.release << Qt::endl;
        out << "Usage " << d.usage << " " << d.usagePage << Qt::endl;
        out << "Interface ID " << d.interfaceNumber << Qt::endl << Qt::endl << Qt::endl;
    }
    out.flush();
    // QSaveFile replaces the target at commit(), so a stream error skips the commit and leaves an
    // earlier file as it was.
    return out.status() == QTextStream::Ok && file.commit();
}
