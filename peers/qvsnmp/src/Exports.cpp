// The C entry points of libQVSNMP.so. No exception leaves them.

#include "Discovery.h"
#include "PduList.h"
#include "PmcGetData.h"
#include "QvSnmpApi.h"
#include "SearchRegistry.h"

#include <cstring>
#include <limits>
#include <new>

using namespace qvsnmp;

namespace {

void setStatus(std::int32_t* status, std::int32_t value) {
    if (status) {
        *status = value;
    }
}

// Copies text into a buffer of size bytes with its NUL; false (buffer empty) when it does not fit.
bool copyText(char* buffer, std::size_t size, const std::string& text) {
    std::memset(buffer, 0, size);
    if (text.size() >= size) {
        return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    return true;
}

template <typename Action> std::int32_t guarded(Action action) noexcept {
    try {
        return action();
    } catch (const std::bad_alloc&) {
        return ErrorResources;
    } catch (...) {
        return ErrorNetwork;
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t PSWInit(std::uint32_t* handle) {
    if (!handle) {
        return ErrorArgument;
    }
    return guarded([&] {
        *handle = SearchRegistry::instance().open();
        return *handle != 0 ? Ok : ErrorResources;
    });
}

__attribute__((visibility("default"))) std::int32_t PSWUnInit(std::uint32_t handle) {
    return guarded([&] { return SearchRegistry::instance().close(handle) ? Ok : ErrorArgument; });
}

__attribute__((visibility("default"))) std::int32_t
PSWFindDeviceSNMPEx(std::uint32_t handle, std::int32_t /*reserved*/, std::int32_t addressKind,
                    std::int32_t version, QvSnmpV3Params params, std::int32_t timeoutMs,
                    std::int32_t /*reserved2*/, std::uint16_t* count) {
    if (!count || !SearchRegistry::instance().contains(handle)) {
        return ErrorArgument;
    }
    *count = 0;
    return guarded([&] {
        std::vector<FoundDevice> devices;
        const std::int32_t status = discoverDevices(addressKind, version, params, timeoutMs, devices);
        explicit_bzero(&params, sizeof params);
        if (status != Ok) {
            return status;
        }
        if (devices.size() > std::numeric_limits<std::uint16_t>::max()) {
            devices.resize(std::numeric_limits<std::uint16_t>::max());
        }
        *count = static_cast<std::uint16_t>(devices.size());
        return SearchRegistry::instance().store(handle, std::move(devices)) ? Ok : ErrorArgument;
    });
}

__attribute__((visibility("default"))) std::int32_t PSWFindResetPosition(std::uint32_t handle) {
    return guarded([&] { return SearchRegistry::instance().rewind(handle) ? Ok : ErrorArgument; });
}

__attribute__((visibility("default"))) std::int32_t
PSWGetDeviceNext(std::uint32_t handle, char* address, char* reserved1, char* reserved2, char* objectId) {
    if (!address || !reserved1 || !reserved2 || !objectId) {
        return 0;
    }
    return guarded([&] {
        FoundDevice device;
        while (SearchRegistry::instance().next(handle, device)) {
            copyText(reserved1, DeviceTextSize, {});
            copyText(reserved2, DeviceTextSize, {});
            if (copyText(address, DeviceAddressSize, device.address) &&
                copyText(objectId, DeviceTextSize, device.objectId)) {
                return 1;
            }
            // A device whose texts do not fit is skipped rather than delivered cut short.
        }
        return 0;
    });
}

__attribute__((visibility("default"))) IPmcGetData* pmc_create_get_data(std::int32_t* status) {
    IPmcGetData* object = new (std::nothrow) PmcGetData();
    setStatus(status, object ? Ok : ErrorResources);
    return object;
}

__attribute__((visibility("default"))) IPmsPduList* pms_create_pdu_list(std::int32_t* status) {
    IPmsPduList* list = new (std::nothrow) PduList();
    setStatus(status, list ? Ok : ErrorResources);
    return list;
}

} // extern "C"
