#include "device/HidManager.h"

#include <hidapi.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/Report.h"

namespace Corvane {

namespace {

const DWORD kFirmwareStepPauseMs = 16;
// hidapi opens every HID interface of the machine while it enumerates, so the list may
// take longer than one display's answer.
const DWORD kEnumerationLimitMs = 3000;

}  // namespace

struct HidManager::Listed {
    std::string path;
    uint16_t vendorId;
    uint16_t productId;
    uint16_t usagePage;
    uint16_t usage;
    uint32_t releaseNumber;
};

namespace {

bool Matches(const HidDeviceFilter& filter, const HidManager::Listed& info) {
    return filter.vendorId == info.vendorId && filter.productId == info.productId;
}

// hidapi's list for vendorId and productId, appended to *listed and released at once.
void AppendEnumeration(uint16_t vendorId, uint16_t productId, std::vector<HidManager::Listed>* listed) {
    hid_device_info* first = hid_enumerate(vendorId, productId);
    for (const hid_device_info* info = first; info != nullptr; info = info->next) {
        listed->push_back(HidManager::Listed{info->path != nullptr ? info->path : "", info->vendor_id,
                                             info->product_id, info->usage_page, info->usage,
                                             info->release_number});
    }
    if (first != nullptr) hid_free_enumeration(first);
}

}  // namespace

HidManager& HidManager::Instance() {
    static HidManager manager;
    return manager;
}

HidManager::HidManager() {
    // A failed initialisation unloads the HID library again; later calls try again.
    m_hidStarted = hid_init() == 0;
    if (!m_hidStarted) hid_exit();
}

HidManager::~HidManager() {
    Shutdown();
    std::lock_guard<std::mutex> lock(m_lock);
    m_filters.clear();
    // What is left has a call out: each channel closes its device when the call comes
    // back, the threads end then (or with the process).
    m_channels.clear();
    m_enumeration.reset();
}

int HidManager::DisplayCount() const { return m_count.load(); }

void HidManager::ClearFilters() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_filters.clear();
}

void HidManager::AddFilter(const HidDeviceFilter& filter) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_filters.push_back(filter);
}

void HidManager::CloseAll() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_open != 0) {
        m_open = 0;
        CloseDisplaysLocked();
        DropIdleChannelsLocked();
    }
    PublishCountLocked();
}

void HidManager::OpenDisplays(const StopSignal* stop) {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<Listed> listed;
    if (EnumerateLocked(stop, &listed)) {
        OpenListedLocked(listed, stop);
        DropIdleChannelsLocked();
    }
    PublishCountLocked();
}

void HidManager::Connect(const StopSignal* stop) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_filters.clear();
    m_filters.push_back(HidDeviceFilter{kDisplayVendorId, kDisplayProductId, L"", 1});
    std::vector<Listed> listed;
    // An enumeration that did not come back in time tells nothing: the displays stay.
    if (EnumerateLocked(stop, &listed)) {
        CloseDisplaysLocked();
        OpenListedLocked(listed, stop);
        DropIdleChannelsLocked();
    }
    m_open = 1;
    PublishCountLocked();
}

void HidManager::Shutdown() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_open = 0;
    CloseDisplaysLocked();
    DropIdleChannelsLocked();
    if (m_enumeration && !m_enumeration->Busy()) m_enumeration.reset();
    PublishCountLocked();
    // Every call into hidapi starts under this lock, so none can start meanwhile; one
    // that is still out keeps hidapi as it is (the process's end takes it down).
    if (m_hidStarted && HidCallsOut() == 0) {
        hid_exit();
        m_hidStarted = false;
    }
}

bool HidManager::EnumerateLocked(const StopSignal* stop, std::vector<Listed>* listed) {
    // Only the ids of the filters are asked for: hidapi then reads the strings of no
    // other collection. Each pair once, in filter order.
    std::vector<std::pair<uint16_t, uint16_t>> ids;
    for (const HidDeviceFilter& filter : m_filters) {
        // Id 0 would ask hidapi for every vendor or product, and matches nothing.
        if (filter.vendorId == 0 || filter.productId == 0 || filter.vendorId > 0xFFFF ||
            filter.productId > 0xFFFF) {
            continue;
        }
        const std::pair<uint16_t, uint16_t> pair(static_cast<uint16_t>(filter.vendorId),
                                                 static_cast<uint16_t>(filter.productId));
        if (std::find(ids.begin(), ids.end(), pair) == ids.end()) ids.push_back(pair);
    }
    if (ids.empty()) return true;  // nothing can match

    if (!m_enumeration) m_enumeration = HidCallThread::Start();
    if (!m_enumeration) return false;
    auto result = std::make_shared<std::vector<Listed>>();
    const bool start = !m_hidStarted;
    const HidCallThread::Outcome outcome = m_enumeration->Run(
        [result, ids, start] {
            if (start) hid_init();
            for (const auto& pair : ids) AppendEnumeration(pair.first, pair.second, result.get());
        },
        kEnumerationLimitMs, stop);
    if (start && outcome != HidCallThread::Outcome::kRefused) m_hidStarted = true;
    if (outcome != HidCallThread::Outcome::kDone) return false;  // a late one keeps its thread
    m_enumeration.reset();  // idle: its thread ends until the next connect
    *listed = std::move(*result);
    return true;
}

void HidManager::CloseDisplaysLocked() {
    m_displays.clear();
    // A channel with a call out closes its device when the call comes back, unless a
    // connect finds it again first (Reclaim).
    for (const auto& channel : m_channels) channel->Close();
}

std::shared_ptr<DisplayChannel> HidManager::ChannelLocked(const std::string& path) {
    for (const auto& channel : m_channels) {
        if (channel->Path() == path) return channel;
    }
    std::shared_ptr<DisplayChannel> channel = DisplayChannel::Start(path);
    if (channel) m_channels.push_back(channel);
    return channel;
}

void HidManager::OpenListedLocked(const std::vector<Listed>& listed, const StopSignal* stop) {
    for (const Listed& info : listed) {
        for (const HidDeviceFilter& filter : m_filters) {
            if (!Matches(filter, info)) continue;
            // The first matching filter decides; the others are not asked.
            const bool shown = std::any_of(m_displays.begin(), m_displays.end(),
                                           [&](const auto& entry) { return entry->channel->Path() == info.path; });
            if (shown) break;  // listed twice, or open from an earlier OpenDisplays
            std::shared_ptr<DisplayChannel> channel = ChannelLocked(info.path);
            if (!channel) break;
            wchar_t product[512] = {};
            if (channel->Busy()) {
                // Still inside a call from before: the display keeps its handle and its
                // place, and serves again when the call comes back.
                if (!channel->Reclaim()) break;
            } else {
                if (channel->Open(stop) != 0) break;
                if (info.usagePage != kDisplayUsagePage || info.usage != kDisplayUsage) {
                    channel->Close();  // another collection of the display
                    break;
                }
                channel->ReadProductString(product, 512, stop);  // a failure leaves it empty
                product[511] = L'\0';
            }
            auto entry = std::make_unique<HidDeviceEntry>();
            entry->index = static_cast<int>(m_displays.size());
            entry->vendorId = info.vendorId;
            entry->productId = info.productId;
            std::memset(entry->path, 0, sizeof(entry->path));
            std::strncpy(entry->path, info.path.c_str(), sizeof(entry->path) - 1);
            entry->productString = product;
            entry->releaseNumber = info.releaseNumber;
            entry->channel = std::move(channel);
            m_displays.push_back(std::move(entry));
            break;
        }
    }
}

void HidManager::DropIdleChannelsLocked() {
    // A channel that shows no display closes what it holds; once idle it ends. One with a
    // call still out stays, so that the next connect finds it instead of opening its
    // path a second time.
    auto shown = [this](const std::shared_ptr<DisplayChannel>& channel) {
        return std::any_of(m_displays.begin(), m_displays.end(),
                           [&](const auto& entry) { return entry->channel == channel; });
    };
    std::vector<std::shared_ptr<DisplayChannel>> kept;
    for (auto& channel : m_channels) {
        if (shown(channel)) {
            kept.push_back(std::move(channel));
            continue;
        }
        if (channel->Busy()) {
            channel->Close();  // when its call comes back
            kept.push_back(std::move(channel));
        }
    }
    m_channels = std::move(kept);  // the others close what they hold and end here
}

void HidManager::PublishCountLocked() { m_count.store(static_cast<int>(m_displays.size())); }

SendOutcome HidManager::SendToAll(const TemperatureReport& report, const StopSignal* stop) {
    std::lock_guard<std::mutex> lock(m_lock);
    SendOutcome outcome;
    if (m_open == 0) return outcome;
    outcome.connected = true;
    for (const auto& entry : m_displays) {
        // Every entry is made with its channel.
        if (REPORT_IF(!entry->channel)) continue;
        ++outcome.displays;
        // The first 64 bytes of the report in a zero-filled 65-byte report; after a
        // failing send the next display is tried all the same.
        if (entry->channel->SendFeatureReport(report.bytes, kTemperatureReportSize - 1,
                                              kTemperatureReportSize, stop) >= 0) {
            ++outcome.sent;
        }
    }
    return outcome;
}

bool HidManager::ReadFirmwareVersion(uint16_t* version, const StopSignal* stop) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_open == 0 || m_displays.empty() || REPORT_IF(!m_displays.front()->channel)) return false;
    DisplayChannel& display = *m_displays.front()->channel;  // only the first is asked
    const FirmwareVersionRequest request = BuildFirmwareVersionRequest();

    if (!PauseUnlessStopped(stop, kFirmwareStepPauseMs)) return false;
    if (display.SendFeatureReport(request.bytes, kFirmwareReportSize, kFirmwareReportSize,
                                  stop) < 0) {
        return false;
    }
    if (!PauseUnlessStopped(stop, kFirmwareStepPauseMs)) return false;
    FirmwareVersionRequest reply = request;
    if (display.GetFeatureReport(reply.bytes, kFirmwareReportSize, stop) < 0) return false;
    if (reply.bytes[0] != kDisplayReportId) {
        if (!PauseUnlessStopped(stop, kFirmwareStepPauseMs)) return false;
        reply = request;
        if (display.GetFeatureReport(reply.bytes, kFirmwareReportSize, stop) < 0) return false;
    }
    // Taken from this reply even when its report id is still not 07.
    *version = static_cast<uint16_t>(reply.bytes[1] * 256 + reply.bytes[2]);
    return true;
}

}  // namespace Corvane
