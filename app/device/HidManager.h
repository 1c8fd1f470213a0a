// HidManager: the process-wide set of open displays. A connect rebuilds it: hidapi lists
// the collections of the display's vendor and product, and every one whose ids match a
// filter and whose usage page and usage are 0xFF01 and 1 is opened once, in enumeration
// order. Each display path has one DisplayChannel, kept from connect to connect while
// the path is listed or a call to it is still out: a display that hangs is found again,
// never opened a second time. The enumeration runs on a HidCallThread of its own, so a
// stalled hid_enumerate holds that thread only; while it is out, later connects keep the
// displays they have. Every call into hidapi is thus bounded for the caller, and the
// manager never ends hidapi (hid_exit) while one is out.
// All calls but DisplayCount come from the worker thread; a lock keeps them whole.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/DisplayChannel.h"
#include "device/HidCallThread.h"
#include "device/Reports.h"
#include "device/StopSignal.h"

namespace Corvane {

inline constexpr uint16_t kDisplayVendorId = 0x1A2C;
inline constexpr uint16_t kDisplayProductId = 0x444D;
inline constexpr uint16_t kDisplayUsagePage = 0xFF01;
inline constexpr uint16_t kDisplayUsage = 1;

// Only the two ids take part in matching.
struct HidDeviceFilter {
    uint32_t vendorId;
    uint32_t productId;
    std::wstring text;
    uint32_t flag;
};

// One open display. Nothing reads the descriptive fields after they are filled.
struct HidDeviceEntry {
    int index;  // the number of entries there were when it was added
    uint16_t vendorId;
    uint16_t productId;
    char path[1024];
    std::wstring productString;
    uint32_t releaseNumber;
    std::shared_ptr<DisplayChannel> channel;  // shared with the manager's channel list
};

// What one SendToAll did.
struct SendOutcome {
    bool connected = false;  // false before the first connect (and after CloseAll)
    int displays = 0;        // the open displays the report went to
    int sent = 0;            // those whose send succeeded
    // There were displays to send to and not one took the report.
    bool AllFailed() const { return displays > 0 && sent == 0; }
};

class HidManager {
public:
    // The manager, created on first call (safe from any thread) and destroyed at
    // normal process exit.
    static HidManager& Instance();
    HidManager(const HidManager&) = delete;
    HidManager& operator=(const HidManager&) = delete;

    // Attributes
    // The number of open displays as of the last finished connect or close; safe to
    // read on any thread (the tray menu reads it on the window thread).
    int DisplayCount() const;

    // Operations
    void ClearFilters();
    void AddFilter(const HidDeviceFilter& filter);
    // Closes every open display; does nothing before the first connect.
    void CloseAll();
    // Enumerates the HID collections and opens the qualifying ones that are not open yet.
    void OpenDisplays(const StopSignal* stop = nullptr);
    // The connect command's part: the display filter, the enumeration, then, when it came
    // back in time, CloseAll and the opens; open flag 1. DisplayCount goes from the old
    // count to the new one in one step.
    void Connect(const StopSignal* stop = nullptr);
    // The end of the manager's work (its destructor does it): closes every display, ends
    // the idle threads, and ends hidapi unless a call into it is still out anywhere. A
    // later connect starts again.
    void Shutdown();

    // Sends report to every open display in list order; a failing send does not keep the
    // report from the next display (each display traces its failing streaks, see
    // DisplayChannel::SendFeatureReport).
    SendOutcome SendToAll(const TemperatureReport& report, const StopSignal* stop = nullptr);
    // Asks the first open display for its firmware version.
    bool ReadFirmwareVersion(uint16_t* version, const StopSignal* stop = nullptr);

    // One collection as the enumeration lists it (implementation).
    struct Listed;

private:
    HidManager();
    ~HidManager();
    bool EnumerateLocked(const StopSignal* stop, std::vector<Listed>* listed);
    void CloseDisplaysLocked();
    void OpenListedLocked(const std::vector<Listed>& listed, const StopSignal* stop);
    std::shared_ptr<DisplayChannel> ChannelLocked(const std::string& path);
    void DropIdleChannelsLocked();
    void PublishCountLocked();

    mutable std::mutex m_lock;  // guards the fields below
    int m_open = 0;             // 1 after the first connect, 0 after CloseAll
    std::vector<std::unique_ptr<HidDeviceEntry>> m_displays;  // owned, in open order
    std::vector<HidDeviceFilter> m_filters;
    // One per path: the listed displays' and those with a call still out.
    std::vector<std::shared_ptr<DisplayChannel>> m_channels;
    std::unique_ptr<HidCallThread> m_enumeration;  // kept only while its call is out
    bool m_hidStarted = false;                      // hid_init went out since the last hid_exit
    std::atomic<int> m_count{0};
};

}  // namespace Corvane
