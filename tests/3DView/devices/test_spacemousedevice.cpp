// The 3-D mouse driver on a scripted HID source: which devices it takes, how reports become motions and
// button calls, how the settings shape a motion, the LED, stopping and closing, and the device report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

#include "3DView/devices/hidsource.h"
#include "3DView/devices/spacemousedevice.h"
#include "fake_hid_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps every call the driver makes. The mutex is needed because the calls can come from the
// reader thread while the test thread asks for the state.
class RecordingListener : public SpaceMouseListener {
public:
    explicit RecordingListener(bool listeningAtStart = false) : listening(listeningAtStart) {}

    bool isListening() override {
        const std::lock_guard lock(mutex);
        return listening;
    }
    // The lock is released before the notification, so a woken waitNotListening() can take the
    // mutex at once.
    void setListening(bool on) override {
        {
            const std::lock_guard lock(mutex);
            listening = on;
            listenCalls.push_back(on);
        }
        changed.notify_all();
    }
    void onMotion(const SpaceMouseMotion& m) override {
        const std::lock_guard lock(mutex);
        motions.push_back(m);
    }
    void onButton(const int& b) override {
        const std::lock_guard lock(mutex);
        buttons.push_back(b);
    }
    void onButtonFunction(const int& f) override {
        const std::lock_guard lock(mutex);
        functions.push_back(f);
    }
    // The predicate is tested before the first wait, so a flag that is already down returns at
    // once, and a spurious wake-up does not end the wait. The result is false if the flag is still
    // up after 20 seconds.
    bool waitNotListening() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return !listening; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool listening;
    std::vector<bool> listenCalls;
    std::vector<SpaceMouseMotion> motions;
    std::vector<int> buttons;
    std::vector<int> functions;
};

// Low byte first, negative values in two's complement: 350 is 0x015E and gives 5E 01, -1 gives FF
// FF.
void putAxis(Bytes& r, int at, int v) {
    r[std::size_t(at)] = static_cast<unsigned char>(v & 0xFF);
    r[std::size_t(at + 1)] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
// Seven bytes: the report number, then three axis values in the pairs at 1, 3 and 5.
Bytes axisReport(unsigned char id, int a, int b, int c) {
    Bytes r(7, 0);
    r[0] = id;
    putAxis(r, 1, a);
    putAxis(r, 3, b);
    putAxis(r, 5, c);
    return r;
}
Bytes translation(int tx, int ty, int tz) {
    return axisReport(1, tx, ty, tz);
}
Bytes rotation(int rx, int ry, int rz) {
    return axisReport(2, rx, ry, rz);
}
// Has the same report number 1 as a translation, so the length tells them apart: 13 bytes with six
// pairs, from 1 for tx to 11 for rz.
Bytes longReport(const std::array<int, 6>& v) {
    Bytes r(13, 0);
    r[0] = 1;
    for (int i = 0; i < 6; ++i)
        putAxis(r, 1 + 2 * i, v[std::size_t(i)]);
    return r;
}
// Report number 3 with a single byte for the button; the tests use 0 for no button pressed.
Bytes buttonReport(int b) {
    return {3, static_cast<unsigned char>(b)};
}

// Puts a motion in the order tx, ty, tz, rx, ry, rz, so that one comparison covers all six axes.
std::array<double, 6> values(const SpaceMouseMotion& m) {
    return {m.tx, m.ty, m.tz, m.rx, m.ry, m.rz};
}

// A device on a fake source with one supported 3-D mouse, the settings given, enabled unless asked not.
struct Rig {
    explicit Rig(const SpaceMouseSettings& settings = SpaceMouseSettings(), bool enable = true) {
        // The source shares state with the rig, so a test can script reports and look at the
        // writes while the device owns the source.
        device = std::make_unique<SpaceMouseDevice>(&listener, std::make_unique<FakeHidSource>(state));
        device->setSettings(settings);
        if (enable) device->enable();
    }
    // Hands the reports to the reader and stops it once it has taken them all.
    void feed(const std::vector<Bytes>& reports) {
        for (const Bytes& r : reports)
            state->pushReport(r);
        // A stop right after the pushes could end the reader with reports still waiting, so the
        // script has to run empty first. Since this also stops the device, it is the last feeding
        // a rig can get. The tests then read the listener's lists without its mutex.
        EXPECT_TRUE(state->waitDrained());
        device->stop();
    }

    // The device uses both the state and the listener and is declared last, so it is destroyed
    // before them.
    std::shared_ptr<FakeHidState> state = FakeHidState::withDevice();
    RecordingListener listener;
    std::unique_ptr<SpaceMouseDevice> device;
};

TEST(SpaceMouseDevice, AcceptsTheListedProductsOfTheTwoVendorsOnly) {
    struct Case {
        quint16 vendor, product;
        bool accepted;
    };
    // The accepted products are a list and not a range: 0xC603 and 0xC635 pass, while 0xC604 and
    // 0xC62C between them do not. A listed product under a foreign vendor is refused too, even
    // under 0x256E, one below a valid vendor.
    const Case cases[] = {
        {0x256F, 0xC603, true},  {0x256F, 0xC635, true},  {0x046D, 0xC603, true},  {0x046D, 0xC635, true},
        {0x046D, 0xC62E, true},  {0x256F, 0xC602, false}, {0x256F, 0xC604, false}, {0x256F, 0xC62C, false},
        {0x256F, 0xC636, false}, {0x1234, 0xC603, false}, {0x0000, 0xC635, false}, {0x256E, 0xC626, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpaceMouseDevice::isAccepted(c.vendor, c.product), c.accepted)
            << std::hex << c.vendor << " " << c.product;
}

TEST(SpaceMouseDevice, TheUdevRuleOpensExactlyTheAcceptedDevices) {
    QFile rules(TAVRO_TEST_DATA "/../../scripts/udev/70-3dtavro-spacemouse.rules");
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly | QIODevice::Text));
    // The raw strings need the delimiter re because the pattern itself contains a bracket followed
    // by a quote, which would end a plain raw string. The anchors make the whole line count, so
    // extra text or upper-case hex digits fail the match.
    const QRegularExpression rule(R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", )re"
                                  R"re(ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
    std::set<std::pair<int, int>> granted;
    while (!rules.atEnd()) {
        const QString line = QString::fromUtf8(rules.readLine()).trimmed();
        // Blank lines and comments are passed over; any other line has to be a complete rule.
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QRegularExpressionMatch m = rule.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        const int vendor = m.captured(1).toInt(nullptr, 16), product = m.captured(2).toInt(nullptr, 16);
        EXPECT_TRUE(SpaceMouseDevice::isAccepted(quint16(vendor), quint16(product))) << line.toStdString();
        granted.insert({vendor, product});
    }
    // The loop shows that each rule names an accepted device, and the count guards against rules
    // that go missing. Pairs are kept in a set, so a repeated line does not make up for a lost
    // one. A change to the accepted products has to change the rules and this number together.
    EXPECT_EQ(granted.size(), 26u);
}

TEST(SpaceMouseDevice, OpensTheFirstAcceptedDeviceAndReportsItsIdentity) {
    auto state = std::make_shared<FakeHidState>();
    HidDeviceInfo keyboard;
    keyboard.vendorId = 0x046D;
    keyboard.productId = 0xC31C;
    keyboard.product = "Keyboard";
    HidDeviceInfo mouse;
    mouse.vendorId = 0x046D;
    mouse.productId = 0xC626;
    mouse.manufacturer = "3Dconnexion";
    mouse.product = "SpaceNavigator";
    HidDeviceInfo second = mouse;
    second.productId = 0xC635;
    // The keyboard comes first and has an accepted vendor, so a match on the vendor alone would
    // open it. The third device is accepted as well but must stay closed, since the first match
    // wins.
    state->devices = {keyboard, mouse, second};
    RecordingListener listener;
    {
        SpaceMouseDevice device(&listener, std::make_unique<FakeHidSource>(state));
        // The reader already runs after construction; enable() is not needed for that.
        EXPECT_TRUE(device.isRunning());
        const SpaceMouseSettings got = device.getSettings();
        EXPECT_EQ(got.vendorId, 0x046D);
        EXPECT_EQ(got.productId, 0xC626);
        EXPECT_EQ(got.manufacturer, "3Dconnexion");
        EXPECT_EQ(got.product, "SpaceNavigator");
        device.stop();
    }
    EXPECT_EQ(state->opens, 1);
    EXPECT_EQ(state->openedProduct, 0xC626);
}

TEST(SpaceMouseDevice, WithoutAnOpenedDeviceNothingRunsAndNothingIsWritten) {
    struct Case {
        const char* name;
        bool device;
        bool openSucceeds;
    };
    // Two ways to end up without a device: none is listed, or one is listed and opening it fails.
    for (const Case c : {Case{"no device", false, true}, Case{"open fails", true, false}}) {
        auto state = c.device ? FakeHidState::withDevice() : std::make_shared<FakeHidState>();
        state->openSucceeds = c.openSucceeds;
        // The flag starts raised, so finding it down after stop() shows that it is cleared even
        // though no reader ever ran.
        RecordingListener listener(true);
        SpaceMouseDevice device(&listener, std::make_unique<FakeHidSource>(state));
        device.enable();
        device.updateLed();
        device.disable();
        EXPECT_FALSE(device.isRunning()) << c.name;
        // enable() has no effect without an open device, so the state stays off and no LED report
        // is attempted.
        EXPECT_FALSE(device.isEnabled()) << c.name;
        device.stop();
        EXPECT_FALSE(listener.listening) << c.name;
        EXPECT_TRUE(state->ledWrites().empty()) << c.name;
        // The accessors work all the same; a device found but not opened still names itself.
        EXPECT_EQ(device.getSettings().productId, c.device ? 0xC635 : 0) << c.name;
        EXPECT_EQ(device.getSettings().threshold, 0) << c.name;
    }
}

TEST(SpaceMouseDevice, ListenerAlreadyListeningGetsNoReader) {
    auto state = FakeHidState::withDevice();
    // A raised flag means that the listener is already being served. The new device then starts no
    // reader, leaves the flag alone and reads nothing.
    RecordingListener listener(true);
    SpaceMouseDevice device(&listener, std::make_unique<FakeHidSource>(state));
    EXPECT_FALSE(device.isRunning());
    EXPECT_TRUE(listener.listenCalls.empty());
    EXPECT_EQ(state->consumed, 0);
}

TEST(SpaceMouseDevice, DecodesBytePairs) {
    struct Case {
        unsigned char low, high;
        int value;
    };
    // A pair is a signed 16-bit value, and only -512 to 511 gets through. 0x5E, 0x01 gives 94 +
    // 256 = 350. 0x00, 0x02 would be 512 and 0xFF, 0xFD would be -513; both are one step outside
    // and become 0 rather than the nearest limit.
    const Case cases[] = {{0x5E, 0x01, 350}, {0xFF, 0xFF, -1}, {0x00, 0xFE, -512}, {0xFF, 0x01, 511},
                          {0x00, 0x02, 0},   {0x00, 0x80, 0},  {0x07, 0x00, 7},    {0xFF, 0xFD, 0}};
    for (const Case& c : cases) {
        // Each case needs a rig of its own, because feed() stops the device.
        Rig rig;
        Bytes t(7, 0);
        t[0] = 1;
        // The same pair goes into the first axis of the translation and the last one of the
        // rotation, so both ends of the layout are covered.
        t[1] = c.low;
        t[2] = c.high;
        Bytes r(7, 0);
        r[0] = 2;
        r[5] = c.low;  // rz
        r[6] = c.high;
        rig.feed({t, r});
        ASSERT_EQ(rig.listener.motions.size(), 1u);
        EXPECT_EQ(rig.listener.motions[0].tx, c.value) << int(c.low) << " " << int(c.high);
        EXPECT_EQ(rig.listener.motions[0].rz, c.value) << int(c.low) << " " << int(c.high);
    }
}

TEST(SpaceMouseDevice, PairsTheFirstTranslationWithTheFirstRotation) {
    Rig rig;
    // A half that is waiting is not replaced: (50, 60, 70) arrives while (1, 2, 3) still waits for
    // its rotation and is dropped. The rotation (4, 5, 6) completes the first motion, after which
    // either half may come first.
    rig.feed({translation(1, 2, 3), translation(50, 60, 70), rotation(4, 5, 6), rotation(80, 90, 100),
              translation(7, 8, 9), rotation(10, 11, 12)});
    // The rotation (80, 90, 100) is the first after the first delivery and waits for the next
    // translation; the last rotation stays unpaired.
    ASSERT_EQ(rig.listener.motions.size(), 2u);
    // The default zoom direction delivers the device's y push as tz.
    EXPECT_EQ(values(rig.listener.motions[0]), (std::array<double, 6>{1, 3, 2, 4, 5, 6}));
    // Made from the waiting rotation (80, 90, 100) and the later translation (7, 8, 9), whose y
    // and z are exchanged like those of the first motion.
    EXPECT_EQ(values(rig.listener.motions[1]), (std::array<double, 6>{7, 9, 8, 80, 90, 100}));
}

TEST(SpaceMouseDevice, ShapesTheMotionWithTheSettings) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*set)(SpaceMouseSettings&);
        std::array<int, 6> in;
        std::array<double, 6> out;
    };
    // The threshold is subtracted and not just compared: with 10, an input of 15 becomes 5, -15
    // becomes -5, 11 becomes 1 and 10 becomes 0. The dominant setting keeps the largest absolute
    // value over all six axes, so a rotation of 99 silences every translation; -40 and 40 are
    // equally large and both stay.
    const Case cases[] = {
        {"threshold",
         [](SpaceMouseSettings& s) { s.threshold = 10; },
         {15, -15, 10, -10, 0, 11},
         {5, -5, 0, 0, 0, 1}},
        {"dominant keeps the ties",
         [](SpaceMouseSettings& s) { s.dominant = true; },
         {30, -40, 40, 0, 0, 0},
         {0, -40, 40, 0, 0, 0}},
        {"dominant rotation",
         [](SpaceMouseSettings& s) { s.dominant = true; },
         {30, -40, 20, 0, 0, 99},
         {0, 0, 0, 0, 0, 99}},
        {"inactive and swapped axes",
         [](SpaceMouseSettings& s) {
             // Swapping an axis reverses its sign, so ry turns from 9 into -9. An inactive axis
             // gives 0 whether it is swapped or not, as rz shows.
             s.axisActive[SpaceMouseSettings::TX] = false;
             s.axisSwap[SpaceMouseSettings::RY] = true;
             s.axisActive[SpaceMouseSettings::RZ] = false;
             s.axisSwap[SpaceMouseSettings::RZ] = true;
         },
         {5, 6, 7, 8, 9, 10},
         {0, 6, 7, 8, -9, 0}},
        {"speed -100 stops an axis",
         [](SpaceMouseSettings& s) { s.speed[SpaceMouseSettings::RX] = -100; },
         {0, 0, 0, 50, 0, 0},
         {0, 0, 0, 0, 0, 0}},
        {"speed -200 is the normal speed",
         [](SpaceMouseSettings& s) { s.speed[SpaceMouseSettings::RX] = -200; },
         {0, 0, 0, 50, 0, 0},
         {0, 0, 0, 50, 0, 0}},
        {"speed 100 doubles",
         [](SpaceMouseSettings& s) { s.speed[SpaceMouseSettings::RX] = 100; },
         {0, 0, 0, -50, 0, 0},
         {0, 0, 0, -100, 0, 0}},
        {"threshold before the dominant axis",
         [](SpaceMouseSettings& s) {
             s.threshold = 5;
             s.dominant = true;
         },
         {-9, 4, 0, 0, 3, 0},
         {-4, 0, 0, 0, 0, 0}},
    };
    // The speed cases agree with a factor of |100 + speed| / 100: 0 leaves a value as it is, 100
    // doubles it, -100 gives 0, and -200 comes back to the factor 1 without turning the sign.
    for (const Case& c : cases) {
        SpaceMouseSettings s;
        // Switched off so that ty and tz keep their places and the in and out columns can be read
        // side by side.
        s.zoomForwardBackward = false;
        c.set(s);
        Rig rig(s);
        rig.feed({translation(c.in[0], c.in[1], c.in[2]), rotation(c.in[3], c.in[4], c.in[5])});
        ASSERT_EQ(rig.listener.motions.size(), 1u) << c.name;
        EXPECT_EQ(values(rig.listener.motions[0]), c.out) << c.name;
    }
}

TEST(SpaceMouseDevice, ZoomDirectionExchangesTyAndTzBeforeTheSpeeds) {
    SpaceMouseSettings s;
    s.speed[SpaceMouseSettings::TZ] = 100;  // applies to what arrives as tz
    s.speed[SpaceMouseSettings::TY] = -50;
    for (bool forwardBackward : {true, false}) {
        s.zoomForwardBackward = forwardBackward;
        Rig rig(s);
        // Only y is pushed. With the zoom direction on, the 30 arrives as tz and is doubled to 60;
        // with it off, it stays ty and the speed -50 halves it to 15. Applying the speeds before
        // the exchange would give 15 in both cases.
        rig.feed({translation(0, 30, 0), rotation(0, 0, 0)});
        ASSERT_EQ(rig.listener.motions.size(), 1u);
        const SpaceMouseMotion& m = rig.listener.motions[0];
        EXPECT_EQ(m.tz, forwardBackward ? 60 : 0);
        EXPECT_EQ(m.ty, forwardBackward ? 0 : 15);
    }
}

TEST(SpaceMouseDevice, ButtonsCallTheListenerOnceForEachChange) {
    struct Case {
        std::vector<int> reports;
        std::vector<int> buttons;
        std::vector<int> functions;
    };
    // Button b delivers buttonFunction[b - 1], so button 1 gives 20 and button 5 gives 24. The
    // value 0 reaches onButton() but has no function. Of three equal reports in a row two get
    // through: {2, 2, 2} gives {2, 2}.
    const Case cases[] = {
        {{1, 0, 1}, {1, 0, 1}, {20, 20}},
        {{2, 2, 2}, {2, 2}, {21, 21}},
        {{5, 0, 3}, {5, 0, 3}, {24, 22}},
        // Above the five assigned buttons there is no function to deliver.
        {{6}, {6}, {}},
        {{255, 0, 6, 6, 6}, {255, 0, 6, 6}, {}},
    };
    SpaceMouseSettings s;
    s.buttonFunction = {20, 21, 22, 23, 24};
    for (const Case& c : cases) {
        Rig rig(s);
        std::vector<Bytes> reports;
        for (int b : c.reports)
            reports.push_back(buttonReport(b));
        rig.feed(reports);
        EXPECT_EQ(rig.listener.buttons, c.buttons);
        EXPECT_EQ(rig.listener.functions, c.functions);
        EXPECT_TRUE(rig.listener.motions.empty());
    }
}

TEST(SpaceMouseDevice, LongReportsCarryBothMotionsOnlyWhileEnabled) {
    for (bool enabled : {true, false}) {
        Rig rig(SpaceMouseSettings(), enabled);
        // One long report holds both halves, so each makes a motion by itself, without waiting for
        // a partner.
        rig.feed({longReport({1, 2, 3, 4, 5, 6}), longReport({-7, -8, -9, -10, -11, -12})});
        if (!enabled) {
            EXPECT_TRUE(rig.listener.motions.empty());
            continue;
        }
        ASSERT_EQ(rig.listener.motions.size(), 2u);
        // The default zoom direction exchanges ty and tz here as it does for the short reports.
        EXPECT_EQ(values(rig.listener.motions[0]), (std::array<double, 6>{1, 3, 2, 4, 5, 6}));
        EXPECT_EQ(values(rig.listener.motions[1]), (std::array<double, 6>{-7, -9, -8, -10, -11, -12}));
    }
}

TEST(SpaceMouseDevice, WhileDisabledOnlyTheButtonByteReachesTheListener) {
    Rig rig(SpaceMouseSettings(), false);
    // The reader goes on taking reports while the device is disabled. The motions and the
    // functions assigned to buttons are held back, but the raw button numbers still arrive.
    rig.feed({translation(1, 2, 3), rotation(4, 5, 6), buttonReport(1), buttonReport(0)});
    EXPECT_TRUE(rig.listener.motions.empty());
    EXPECT_TRUE(rig.listener.functions.empty());
    EXPECT_EQ(rig.listener.buttons, (std::vector<int>{1, 0}));
}

TEST(SpaceMouseDevice, ReportsShorterThanTheirKindAreIgnored) {
    Rig rig;
    Bytes shortTranslation = translation(9, 9, 9);
    // One byte short of the seven that a translation needs.
    shortTranslation.resize(6);
    Bytes shortRotation = rotation(9, 9, 9);
    shortRotation.resize(3);
    // A first full report leaves its bytes in the buffer; the short ones must not pick them up.
    rig.feed({translation(1, 2, 3), rotation(4, 5, 6), shortTranslation, shortRotation, Bytes{3},
              translation(7, 8, 9), rotation(10, 11, 12)});
    ASSERT_EQ(rig.listener.motions.size(), 2u);
    // Had the short translation been taken, it would have waited as the first half, and (7, 8, 9)
    // would have been dropped in favour of the nines.
    EXPECT_EQ(values(rig.listener.motions[1]), (std::array<double, 6>{7, 9, 8, 10, 11, 12}));
    EXPECT_TRUE(rig.listener.buttons.empty());
}

TEST(SpaceMouseDevice, SettingsTakeEffectWithTheNextMotionAndWriteNothing) {
    Rig rig;
    rig.state->pushReport(translation(10, 0, 0));
    rig.state->pushReport(rotation(0, 0, 0));
    // The first motion has to be through before the speed changes, or it would be delivered with
    // the new one.
    ASSERT_TRUE(rig.state->waitDrained());
    SpaceMouseSettings s = rig.device->getSettings();
    s.speed[SpaceMouseSettings::TX] = 100;
    // The identity belongs to the opened device. The values set here are ignored, as the checks on
    // vendorId and product below show.
    s.vendorId = 1;
    s.product = "ignored";
    const std::size_t writes = rig.state->ledWrites().size();
    rig.device->setSettings(s);
    // Changed settings do not reach the LED by themselves; that takes updateLed().
    EXPECT_EQ(rig.state->ledWrites().size(), writes);
    rig.feed({translation(10, 0, 0), rotation(0, 0, 0)});
    ASSERT_EQ(rig.listener.motions.size(), 2u);
    EXPECT_EQ(rig.listener.motions[0].tx, 10);
    // The same push of 10 as before, doubled by the speed of 100.
    EXPECT_EQ(rig.listener.motions[1].tx, 20);
    const SpaceMouseSettings got = rig.device->getSettings();
    EXPECT_EQ(got.speed[SpaceMouseSettings::TX], 100);
    EXPECT_EQ(got.vendorId, 0x256F);
    EXPECT_EQ(got.product, "SpaceMouse");
    rig.device->resetSettings();
    // A reset restores the default settings but keeps the identity of the device, so those four
    // fields are filled in before the comparison.
    SpaceMouseSettings factory;
    factory.vendorId = 0x256F;
    factory.productId = 0xC635;
    factory.manufacturer = "3Dconnexion";
    factory.product = "SpaceMouse";
    EXPECT_EQ(rig.device->getSettings(), factory);
}

TEST(SpaceMouseDevice, LedFollowsEnableDisableAndStop) {
    SpaceMouseSettings s;
    // Not enabled by the rig, so the writes below start with the enable() call of the test itself.
    Rig rig(s, false);
    rig.device->enable();
    EXPECT_TRUE(rig.device->isEnabled());
    s.ledsActive = false;
    rig.device->setSettings(s);
    rig.device->updateLed();
    // Turning the LED off does not disable the device.
    EXPECT_TRUE(rig.device->isEnabled());
    rig.device->disable();
    EXPECT_FALSE(rig.device->isEnabled());
    s.ledsActive = true;
    rig.device->setSettings(s);
    rig.device->updateLed();
    rig.device->stop();
    // The writes in order: enable() turns the LED on, updateLed() turns it off because ledsActive
    // is false, disable() writes off again, updateLed() turns it on although the device is
    // disabled, and stop() turns it off. The setSettings() calls add none.
    EXPECT_EQ(rig.state->ledWrites(), (std::vector<Bytes>{{4, 1}, {4, 0}, {4, 0}, {4, 1}, {4, 0}}));
}

TEST(SpaceMouseDevice, AnEarlyStopIsFinal) {
    // The reader must never raise the listening flag again behind a stop that came first.
    for (int round = 0; round < 50; ++round) {
        auto state = FakeHidState::withDevice();
        RecordingListener listener;
        SpaceMouseDevice device(&listener, std::make_unique<FakeHidSource>(state));
        device.stop();
        EXPECT_FALSE(device.isRunning());
        EXPECT_FALSE(listener.isListening());
        // The flag goes up once, before the stop, and comes down once. A reader that raised it on
        // its own thread could add a late true.
        EXPECT_EQ(listener.listenCalls, (std::vector<bool>{true, false})) << "round " << round;
    }
}

TEST(SpaceMouseDevice, AReadErrorEndsTheReaderForGood) {
    Rig rig;
    // The error comes before the two reports, so they must stay unread; the script still holds
    // both at the end.
    rig.state->push(FakeHidState::Error);
    rig.state->pushReport(translation(1, 2, 3));
    rig.state->pushReport(rotation(4, 5, 6));
    // Waits for the reader to lower the flag by itself. Waiting for an empty script would not work
    // here, because the reports behind the error are never taken.
    ASSERT_TRUE(rig.listener.waitNotListening());
    rig.device->stop();
    EXPECT_FALSE(rig.device->isRunning());
    // The end of the reader does not switch the device off: enabled and running are separate
    // states.
    EXPECT_TRUE(rig.device->isEnabled());
    EXPECT_TRUE(rig.listener.motions.empty());
    EXPECT_EQ(rig.state->script.size(), 2u);
    // The first false comes from the failing reader, the second from stop(), which lowers the flag
    // even if it is already down.
    EXPECT_EQ(rig.listener.listenCalls, (std::vector<bool>{true, false, false}));
}

TEST(SpaceMouseDevice, TimeOutsAreSkipped) {
    Rig rig;
    rig.state->pushReport(translation(1, 0, 0));
    rig.state->push(FakeHidState::Timeout);
    rig.state->push(FakeHidState::Timeout);
    // The time-outs fall between the two halves of a motion. They must neither end the reader nor
    // drop the translation that waits for its rotation.
    rig.feed({rotation(0, 0, 2)});
    ASSERT_EQ(rig.listener.motions.size(), 1u);
    EXPECT_EQ(values(rig.listener.motions[0]), (std::array<double, 6>{1, 0, 0, 0, 0, 2}));
}

TEST(SpaceMouseDevice, DestructionJoinsTheReaderBeforeClosing) {
    auto state = FakeHidState::withDevice();
    RecordingListener listener;
    {
        SpaceMouseDevice device(&listener, std::make_unique<FakeHidSource>(state));
        ASSERT_TRUE(device.isRunning());
        // No stop: the destructor has to end the reader itself.
    }
    // The source must not be closed while a read on it is still in progress, so the reader has to
    // be finished first. state is shared and outlives the device, which is why it can be examined
    // here.
    EXPECT_FALSE(state->closedDuringRead);
    EXPECT_EQ(state->closes, 1);
    EXPECT_EQ(state->exits, 1);
    EXPECT_FALSE(listener.isListening());
}

TEST(SpaceMouseInfoReport, ListsEveryDeviceOfTheTwoVendorsAndReplacesTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // Longer than the new report, so any of it left behind would show after the text.
        old.write(QByteArray(4000, 'x'));
    }
    // vendor, product, manufacturer, product name, serial, path, release, usage, usage page, interface
    const HidDeviceInfo receiver{0x046D,         0xC52B, "Logitech", "Receiver", "",
                                 "/dev/hidraw3", 0x1203, 1,          12,         2};
    // An accepted product number under a foreign vendor, so it must not be listed. The receiver is
    // no 3-D mouse but is listed, because for the report the vendor alone decides.
    const HidDeviceInfo other{0x1234, 0xC635, "", "", "", "", 0, 0, 0, 0};
    const HidDeviceInfo mouse{0x256F,
                              0xC635,
                              "3Dconnexion",
                              QString::fromWCharArray(L"SpaceMouse Compact \u00e9"),
                              "ABC",
                              "/dev/hidraw5",
                              7,
                              8,
                              1,
                              0};
    auto source = std::make_shared<FakeHidState>();
    source->devices = {receiver, other, mouse};
    FakeHidSource hid(source);
    ASSERT_TRUE(SpaceMouseInfo(path, hid));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // All numbers are printed in decimal: 0x046D is 1133, 0xC52B is 50475 and the release 0x1203
    // is 4611. An empty field keeps its line, as the serial of the receiver shows, and the
    // accented letter has to arrive as UTF-8.
    EXPECT_EQ(QString::fromUtf8(file.readAll()),
              "SpaceMouseInfo: Device 1133 50475\nManufacturer Logitech\nProduct Receiver\n"
              "Path /dev/hidraw3\nSerial \nRelease 4611\nUsage 1 12\nInterface ID 2\n\n\n"
              "SpaceMouseInfo: Device 9583 50741\nManufacturer 3Dconnexion\n"
              "Product SpaceMouse Compact \u00e9\nPath /dev/hidraw5\nSerial ABC\nRelease 7\nUsage 8 1\n"
              "Interface ID 0\n\n\n");
}

TEST(SpaceMouseInfoReport, EmptyWithoutDevicesAndFalseWhenNotWritable) {
    QTemporaryDir dir;
    const QString path = dir.filePath("report.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale");
    }
    FakeHidSource none(std::make_shared<FakeHidState>());
    ASSERT_TRUE(SpaceMouseInfo(path, none));
    // With no device to list the call still succeeds, and the old content must be gone.
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // The directory does not exist. The call reports the failure and does not create it.
    EXPECT_FALSE(SpaceMouseInfo(dir.filePath("missing/report.txt"), none));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

TEST(SpaceMouseOnTheSystem, WithoutASupportedDeviceNothingRunsAndTheReportIsWritten) {
    // The build machines have no 3-D mouse: the driver stays silent, and the report lists whatever the
    // system has of the two vendors.
    for (const HidDeviceInfo& d : makeHidapiSource()->enumerate())
        if (SpaceMouseDevice::isAccepted(d.vendorId, d.productId)) GTEST_SKIP() << "a 3-D mouse is attached";
    RecordingListener listener;
    {
        SpaceMouseDevice device(&listener);
        EXPECT_FALSE(device.isRunning());
        // Enabling must have no effect here, just as with the scripted source that has no device.
        device.enable();
        EXPECT_FALSE(device.isEnabled());
        device.stop();
    }
    EXPECT_FALSE(listener.listening);
    QTemporaryDir dir;
    EXPECT_TRUE(SpaceMouseInfo(dir.filePath("report.txt")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("report.txt")));
}

TEST(HidString, TakesThirtyTwoBitCharactersAndNull) {
    // A null pointer is a valid argument and gives an empty string.
    EXPECT_EQ(hidString(nullptr), QString());
    const QString text = hidString(L"Caf\u00e9 \U0001F5B1");
    // Four letters and a space make 5 units, and the mouse sign lies outside the 16-bit range and
    // takes two more. A conversion that cut each character down to 16 bits would give 6.
    EXPECT_EQ(text.size(), 7);  // the mouse sign is a surrogate pair
    EXPECT_EQ(text, QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x96\xB1"));
}

}  // namespace
