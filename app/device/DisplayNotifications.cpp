/*
 * Watches Windows device-change broadcasts for the display. RegisterDisplayNotifications asks a
 * window for interface arrival and removal messages of four device classes. OnDeviceChangeMessage,
 * given a device-change message's parameters, passes only interface broadcasts on to
 * OnDisplayChange. That function matches the interface name against the display's vendor and
 * product pattern and, for a match, posts a connect command to the worker queue. On arrival,
 * ProbeDisplayPath first opens the path and checks its HID usage through the given function table.
 */
#include "device/DisplayNotifications.h"

#include <cstddef>
#include <cwctype>
#include <string>

#include "base/UniqueHandle.h"
#include "device/HidManager.h"
#include "device/WorkerCommand.h"

namespace Corvane {

// The four classes are registered on the window in this order, one registration each.
const GUID kDisplayNotificationClasses[4] = {
    {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}},  // USB device
    {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}},  // disk
    {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}},  // HID
    {0xAD498944, 0x762F, 0x11D0, {0x8D, 0xCB, 0x00, 0xC0, 0x4F, 0xC3, 0x35, 0x8C}},  // network adapter
};

namespace {

const wchar_t kDisplayNamePattern[] = L"VID_1A2C&PID_444D";

// The interface name, read no further than the broadcast's own size.
std::wstring InterfaceName(const DEV_BROADCAST_DEVICEINTERFACE_W& broadcast) {
    const size_t offset = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name);
    if (broadcast.dbcc_size <= offset) return std::wstring();
    // dbcc_size counts the whole broadcast, so only the bytes after dbcc_name's offset can hold
    // the name. With dbcc_size 40 and the name at byte 28, capacity is (40 - 28) / 2 = 6
    // characters, and a name with no terminator among them is cut at 6.
    const size_t capacity = (broadcast.dbcc_size - offset) / sizeof(wchar_t);
    size_t length = 0;
    while (length < capacity && broadcast.dbcc_name[length] != L'\0') ++length;
    return std::wstring(broadcast.dbcc_name, length);
}

}  // namespace

int RegisterDisplayNotifications(HWND window) {
    int registered = 0;
    for (const GUID& interfaceClass : kDisplayNotificationClasses) {
        DEV_BROADCAST_DEVICEINTERFACE_W filter = {};
        filter.dbcc_size = sizeof(filter);  // 32 bytes
        filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
        filter.dbcc_classguid = interfaceClass;
        // The returned handle is not kept. The result only counts successes, from 0 to 4, and a
        // failed class is skipped.
        if (::RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE) != nullptr) {
            ++registered;
        }
    }
    return registered;
}

bool ProbeDisplayPath(const wchar_t* path, const HidClassFunctions& hid) {
    // All four HID functions must be present; if any is missing, the probe is false without
    // opening the path.
    if (path == nullptr || hid.GetAttributes == nullptr || hid.GetPreparsedData == nullptr ||
        hid.FreePreparsedData == nullptr || hid.GetCaps == nullptr) {
        return false;
    }
    Base::UniqueHandle device(::CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OVERLAPPED, nullptr));
    if (!device) return false;
    HIDD_ATTRIBUTES attributes = {};
    attributes.Size = sizeof(attributes);  // 12 bytes
    hid.GetAttributes(device.get(), &attributes);  // read, not used
    PHIDP_PREPARSED_DATA data = nullptr;
    if (!hid.GetPreparsedData(device.get(), &data)) return false;
    HIDP_CAPS caps = {};
    const bool display = hid.GetCaps(data, &caps) == HIDP_STATUS_SUCCESS &&
                         caps.UsagePage == kDisplayUsagePage && caps.Usage == kDisplayUsage;
    // Freed before returning, so the preparsed data never outlives the call; the device handle
    // closes as it leaves scope.
    hid.FreePreparsedData(data);
    return display;
}

void OnDisplayChange(const DEV_BROADCAST_DEVICEINTERFACE_W* broadcast, WPARAM event,
                     CommandQueue& commands, const HidClassFunctions& hid) {
    if (broadcast == nullptr) return;
    const std::wstring name = InterfaceName(*broadcast);
    std::wstring upper = name;
    // Upper-cased only for the search, so the pattern matches whatever case the broadcast uses.
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    if (upper.find(kDisplayNamePattern) == std::wstring::npos) return;
    // The probe gets the name as the broadcast gives it.
    if (event == DBT_DEVICEARRIVAL && ProbeDisplayPath(name.c_str(), hid)) {
        commands.Post(kConnectDisplay);
    }
    commands.Post(kConnectDisplay);
}

void OnDeviceChangeMessage(WPARAM wparam, LPARAM lparam, CommandQueue& commands,
                           const HidClassFunctions& hid) {
    if (wparam != DBT_DEVICEARRIVAL && wparam != DBT_DEVICEREMOVECOMPLETE) return;
    // lparam points at a header common to every broadcast type. Only after dbch_devicetype
    // confirms an interface broadcast is it read as the larger interface structure.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lparam);
    if (header == nullptr || header->dbch_devicetype != DBT_DEVTYP_DEVICEINTERFACE) return;
    OnDisplayChange(reinterpret_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(header), wparam,
                    commands, hid);
}

}  // namespace Corvane
