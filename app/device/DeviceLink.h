// DeviceLink: what the worker's passes work on. The main window owns one; its RunPass
// (CThreadBasic) calls RunPass here with the worker's stop.
//   window thread: PostCommand, ResumeFromSleep, SetFahrenheit, SetReadout,
//                  SetServerRunningQuery, Record (watch timer)
//   worker thread: RunPass and the work of the passes
// A pass runs one queued command or, when none waits, one refresh: the CPU reading of
// the sensor record, in the chosen unit, to the window's readout (TemperatureReadout)
// and to every display.
//
// hidapi's handles can go stale without a removal notice (a wake from sleep, a USB hub
// that resets): every send on them fails while the display is there. Two things connect
// the displays afresh then: a resume from sleep, and refreshes whose sends all fail.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/UniqueHandle.h"
#include "device/CommandQueue.h"
#include "device/StopSignal.h"
#include "device/TemperatureReadout.h"
#include "device/UpdateCommands.h"
#include "feed/SensorRecord.h"

namespace Corvane {

// Refreshes in a row with a reading and open displays, and not one report sent, after
// which the displays are connected afresh.
inline constexpr int kStaleRefreshes = 3;
// The least time between two such connects.
inline constexpr ULONGLONG kStaleReconnectGapMs = 10000;

class DeviceLink {
public:
    // The clock in milliseconds for the gap between reconnects; GetTickCount64 unless a
    // test steps it (the gap is otherwise waited out in real time).
    using Clock = std::function<ULONGLONG()>;

    // updates carries out codes 5 to 8 (not owned; null: they are removed and ignored).
    explicit DeviceLink(UpdateCommands* updates, Clock clock = ::GetTickCount64);
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Attributes
    // The sensor record: null until the first connect has mapped it, then the same view.
    const SensorRecord* Record() const;
    // The unit flag ("tempe_type"): read by the next refresh.
    void SetFahrenheit(bool fahrenheit);
    // Where each refresh hands the value it shows (not owned; null: nowhere).
    void SetReadout(TemperatureReadout* readout);
    // Tells whether the sensor server runs (ServerSupervisor::ServerRunning; asked on
    // the worker thread at each refresh, so it must be safe there). While it does not,
    // the record holds a last value, not a live one, and a refresh sends nothing, traces
    // nothing and hands the readout "no reading" (NaN) once, so the window shows "--".
    // Set before the worker starts.
    void SetServerRunningQuery(std::function<bool()> serverRunning);
    // The queue itself, for OnDeviceChangeMessage.
    CommandQueue& Commands() { return m_commands; }

    // Operations (window thread)
    void PostCommand(uint32_t code);
    // After a wake from sleep: the displays' handles may have gone stale without a
    // notice, so one display connection (command 1) is queued, unless one waits in the
    // queue already (several resume messages in a row give one), and the refresh's
    // one-second wait ends at once, so the connect and the next report follow.
    void ResumeFromSleep();

    // Operations (worker thread)
    void RunPass(const StopSignal& stop);
    // Command 1: reopens the displays and maps the sensor record if not yet mapped.
    void ConnectDisplay(const StopSignal* stop = nullptr);
    // The refresh pass: FeedDisplays and, when there was a reading, a one-second wait
    // that ends early on stop and on a resume from sleep.
    void RefreshDisplay(const StopSignal& stop);
    // A refresh without its wait. With a reading it traces it, hands the shown value to
    // the readout and sends the report to every display;
    // false (and nothing done) when the record is unmapped or holds no reading. After
    // kStaleRefreshes such refreshes in a row in which displays were open and not one
    // took the report, it queues a display connection, at most one per
    // kStaleReconnectGapMs (the count goes on meanwhile).
    bool FeedDisplays(const StopSignal* stop = nullptr);

private:
    void ShowOnReadout(float shown);
    void CountSendOutcome(int displays, int sent, const StopSignal* stop);

    struct UnmapView {
        void operator()(const SensorRecord* view) const { ::UnmapViewOfFile(view); }
    };

    UpdateCommands* m_updates;  // not owned
    CommandQueue m_commands;
    Base::UniqueHandle m_mapping;                                    // owned
    std::unique_ptr<const SensorRecord, UnmapView> m_view;     // owned
    std::atomic<const SensorRecord*> m_record{nullptr};        // m_view, once mapped
    std::atomic<int> m_fahrenheit{0};                          // 0 Celsius, 1 Fahrenheit
    std::atomic<TemperatureReadout*> m_readout{nullptr};       // not owned
    std::function<bool()> m_serverRunning;  // empty: always running
    Base::UniqueHandle m_resumed;  // owned; auto-reset: a resume cuts the refresh's wait short
    // Worker thread only:
    Clock m_clock;
    int m_failedRefreshes = 0;          // in a row, since the last connect
    bool m_showsNoReading = false;      // the readout was last handed "no reading"
    bool m_staleReconnected = false;    // a stale reconnect was queued before
    ULONGLONG m_staleReconnectAt = 0;   // when the last one was queued
};

}  // namespace Corvane
