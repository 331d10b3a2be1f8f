/*
 * Implements HidSource on hidapi, with the concrete class reachable only through makeHidapiSource.
 * Enumeration needs no open device, while reads and writes go through the single handle that open
 * sets and close clears. Without a handle, both transfers return -1, which callers see as an
 * ordinary error.
 */
#include "3DView/devices/hidsource.h"

#include <hidapi.h>

QString hidString(const wchar_t* text) {
    return text ? QString::fromWCharArray(text) : QString();
}

namespace {

class HidapiSource final : public HidSource {
public:
    ~HidapiSource() override { close(); }

    std::vector<HidDeviceInfo> enumerate() override {
        std::vector<HidDeviceInfo> found;
        // Zero for both ids matches every vendor and product. The list's strings are copied into
        // QStrings because the list is freed before returning.
        hid_device_info* list = hid_enumerate(0, 0);
        for (const hid_device_info* d = list; d; d = d->next) {
            HidDeviceInfo info;
            info.vendorId = d->vendor_id;
            info.productId = d->product_id;
            info.manufacturer = hidString(d->manufacturer_string);
            info.product = hidString(d->product_string);
            info.serial = hidString(d->serial_number);
            info.path = d->path ? QString::fromLocal8Bit(d->path) : QString();
            info.release = d->release_number;
            info.usage = d->usage;
            info.usagePage = d->usage_page;
            info.interfaceNumber = d->interface_number;
            found.push_back(std::move(info));
        }
        hid_free_enumeration(list);
        return found;
    }

    bool open(quint16 vendorId, quint16 productId) override {
        // Releases the previous handle before it is overwritten; if hid_open then fails, the
        // source is left closed.
        close();
        handle = hid_open(vendorId, productId, nullptr);
        return handle != nullptr;
    }

    int readTimeout(unsigned char* buffer, std::size_t length, int milliseconds) override {
        return handle ? hid_read_timeout(handle, buffer, length, milliseconds) : -1;
    }

    int write(const unsigned char* data, std::size_t length) override {
        return handle ? hid_write(handle, data, length) : -1;
    }

    void close() override {
        if (handle) hid_close(handle);
        // Nulling the handle makes a repeated close, such as the destructor's, harmless.
        handle = nullptr;
    }

    void exit() override { hid_exit(); }

private:
    hid_device* handle = nullptr;
};

}  // namespace

std::unique_ptr<HidSource> makeHidapiSource() {
    return std::make_unique<HidapiSource>();
}
