// A scripted HID source for the 3-D mouse: the devices it enumerates, whether opening succeeds, the
// reports it hands out in order (with time-outs and read errors among them) and every output report
// written. Once the script is used up, reads time out after a short wait. Thread-safe: the driver reads on
// its reader thread while the test writes and inspects on its own.
//
// The test keeps a FakeHidState and gives the driver a FakeHidSource on it, so the state outlives the
// driver and can be inspected after the driver is gone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "3DView/devices/hidsource.h"

struct FakeHidState {
    enum Kind { Report, Timeout, Error };
    struct Read {
        Kind kind = Report;
        std::vector<unsigned char> bytes;
    };

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<HidDeviceInfo> devices;
    bool openSucceeds = true;
    std::deque<Read> script;
    // What the driver did.
    int opens = 0;
    quint16 openedVendor = 0, openedProduct = 0;
    int readsInFlight = 0;
    bool closedDuringRead = false;
    int closes = 0;
    int exits = 0;
    int consumed = 0;
    int readsStarted = 0;
    int lastTakenAt = 0;
    std::vector<std::vector<unsigned char>> writes;

    // A supported 3-D mouse that opens.
    static std::shared_ptr<FakeHidState> withDevice(quint16 vendor = 0x256F, quint16 product = 0xC635) {
        auto state = std::make_shared<FakeHidState>();
        HidDeviceInfo info;
        info.vendorId = vendor;
        info.productId = product;
        info.manufacturer = "3Dconnexion";
        info.product = "SpaceMouse";
        state->devices.push_back(info);
        return state;
    }

    void push(Kind kind, std::vector<unsigned char> bytes = {}) {
        {
            const std::lock_guard lock(mutex);
            script.push_back({kind, std::move(bytes)});
        }
        changed.notify_all();
    }
    void pushReport(std::vector<unsigned char> bytes) { push(Report, std::move(bytes)); }

    // Waits until every scripted read has been taken and the reader has come back for the next one, so
    // that it is done with the last; false when the reader stopped reading.
    bool waitDrained() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [this] { return script.empty() && readsStarted > lastTakenAt; });
    }

    std::vector<std::vector<unsigned char>> ledWrites() {
        const std::lock_guard lock(mutex);
        return writes;
    }
};

class FakeHidSource final : public HidSource {
public:
    explicit FakeHidSource(std::shared_ptr<FakeHidState> state) : state(std::move(state)) {}

    std::vector<HidDeviceInfo> enumerate() override {
        const std::lock_guard lock(state->mutex);
        return state->devices;
    }

    bool open(quint16 vendorId, quint16 productId) override {
        const std::lock_guard lock(state->mutex);
        ++state->opens;
        state->openedVendor = vendorId;
        state->openedProduct = productId;
        return state->openSucceeds;
    }

    int readTimeout(unsigned char* buffer, std::size_t length, int) override {
        std::unique_lock lock(state->mutex);
        ++state->readsInFlight;
        ++state->readsStarted;
        lock.unlock();
        state->changed.notify_all();
        lock.lock();
        // The script's pace, not the device's: an idle reader comes round again quickly.
        state->changed.wait_for(lock, std::chrono::milliseconds(5),
                                [this] { return !state->script.empty(); });
        int result = 0;
        if (!state->script.empty()) {
            FakeHidState::Read read = std::move(state->script.front());
            state->script.pop_front();
            ++state->consumed;
            state->lastTakenAt = state->readsStarted;
            if (read.kind == FakeHidState::Error) {
                result = -1;
            } else if (read.kind == FakeHidState::Report) {
                const std::size_t n = std::min(length, read.bytes.size());
                std::memcpy(buffer, read.bytes.data(), n);
                result = int(n);
            }
        }
        --state->readsInFlight;
        lock.unlock();
        state->changed.notify_all();
        return result;
    }

    int write(const unsigned char* data, std::size_t length) override {
        const std::lock_guard lock(state->mutex);
        state->writes.emplace_back(data, data + length);
        return int(length);
    }

    void close() override {
        const std::lock_guard lock(state->mutex);
        if (state->readsInFlight > 0) state->closedDuringRead = true;
        ++state->closes;
    }

    void exit() override {
        const std::lock_guard lock(state->mutex);
        ++state->exits;
    }

private:
    std::shared_ptr<FakeHidState> state;
};
