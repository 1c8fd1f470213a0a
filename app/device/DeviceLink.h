// DeviceLink: what the worker's passes work on. The main window owns one; its RunPass
// (CThreadBasic) calls RunPass here with the worker's stop.
//   window thread: PostCommand, ResumeFromSleep, SetFahrenheit, SetDisplaySource, SetReadout,
//                  SetServerRunningQuery, Record (watch timer), StopUpdates
//   worker thread: RunPass and the work of the passes
//   update thread: the update commands, AskFirmwareVersion
// A pass runs one queued command or, when none waits, one refresh: the reading of the
// sensor record that the chosen source names (DisplaySource), in the chosen unit, to the window's readout (TemperatureReadout)
// and to every display. The update commands (5 to 8) only pass through: a pass hands
// them to the update thread (UpdateThread), so that the network never holds a refresh.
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
#include <mutex>

#include "base/UniqueHandle.h"
#include "device/CommandQueue.h"
#include "device/DisplaySource.h"
#include "device/StopSignal.h"
#include "device/TemperatureReadout.h"
#include "device/UpdateCommands.h"
#include "device/UpdateThread.h"
#include "feed/SensorRecord.h"

namespace Corvane {

// Refreshes in a row with a reading and open displays, and not one report sent, after
// which the displays are connected afresh.
inline constexpr int kStaleRefreshes = 3;
// The least time between two such connects.
inline constexpr ULONGLONG kStaleReconnectGapMs = 10000;
// How long the firmware check waits for the worker to ask the display: the commands
// ahead of the question and a refresh, each with its bounded waits, come first.
inline constexpr DWORD kFirmwareAnswerLimitMs = 20000;

class DeviceLink {
public:
    // The clock in milliseconds for the gap between reconnects; GetTickCount64 unless a
    // test steps it (the gap is otherwise waited out in real time).
    using Clock = std::function<ULONGLONG()>;

    // updates carries out codes 5 to 8 on the update thread (not owned; null: they are
    // removed and ignored).
    explicit DeviceLink(UpdateCommands* updates, Clock clock = ::GetTickCount64);
    // The owner stops the update thread first (StopUpdates): its commands are the
    // owner's. This one only guards against a forgotten stop.
    ~DeviceLink();
    DeviceLink(const DeviceLink&) = delete;
    DeviceLink& operator=(const DeviceLink&) = delete;

    // Attributes
    // The sensor record: null until the first connect has mapped it, then the same view.
    const SensorRecord* Record() const;
    // The unit flag ("tempe_type"): read by the next refresh.
    void SetFahrenheit(bool fahrenheit);
    // The source setting ("display_source"): read by the next refresh.
    void SetDisplaySource(DisplaySource source);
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
    // Stops the update thread for good (UpdateThread::Stop): a check or download under
    // way ends as failed and starts nothing, codes not yet run are dropped. Called before
    // the worker's stop, and before the object behind UpdateCommands goes.
    void StopUpdates();

    // Operations (update thread)
    // The first open display's firmware version, asked on the worker (a
    // kReadFirmwareVersion command, so the query never meets a refresh and comes after
    // the connects queued before it): the 16-bit number, or -1 when there is no display,
    // it does not answer, or no answer came within kFirmwareAnswerLimitMs or before stop.
    int AskFirmwareVersion(const StopSignal& stop);

    // Operations (worker thread)
    void RunPass(const StopSignal& stop);
    // Command 1: reopens the displays and maps the sensor record if not yet mapped.
    void ConnectDisplay(const StopSignal* stop = nullptr);
    // The refresh pass: FeedDisplays and, when there was a reading, a one-second wait
    // that ends early on stop and on a resume from sleep.
    void RefreshDisplay(const StopSignal& stop);
    // A refresh without its wait. With a reading of the chosen source it traces it, hands
    // the shown value to the readout and sends the report to every display. A chosen
    // adapter that is present without a reading hands the readout "no reading" (with one
    // Info line) and sends nothing. While a chosen adapter is absent the CPU stands in for it; one Info line
    // is traced when that starts and one when it ends.
    // False (and nothing done) when the record is unmapped, the server is gone or the
    // source shown has no reading (a zero CPU value): then no wait follows. After
    // kStaleRefreshes such refreshes in a row in which displays were open and not one
    // took the report, it queues a display connection, at most one per
    // kStaleReconnectGapMs (the count goes on meanwhile).
    bool FeedDisplays(const StopSignal* stop = nullptr);

private:
    void AnswerFirmwareQuestion(const StopSignal& stop);
    void ShowOnReadout(float shown, ReadingKind kind);
    void NoteFallback(DisplaySource source, bool fallback);
    void CountSendOutcome(int displays, int sent, const StopSignal* stop);

    struct UnmapView {
        void operator()(const SensorRecord* view) const { ::UnmapViewOfFile(view); }
    };

    CommandQueue m_commands;
    Base::UniqueHandle m_mapping;                                    // owned
    std::unique_ptr<const SensorRecord, UnmapView> m_view;     // owned
    std::atomic<const SensorRecord*> m_record{nullptr};        // m_view, once mapped
    std::atomic<int> m_fahrenheit{0};                          // 0 Celsius, 1 Fahrenheit
    std::atomic<int> m_source{0};                              // a DisplaySource
    std::atomic<TemperatureReadout*> m_readout{nullptr};       // not owned
    std::function<bool()> m_serverRunning;  // empty: always running
    Base::UniqueHandle m_resumed;  // owned; auto-reset: a resume cuts the refresh's wait short
    // The firmware question: the update thread asks, the worker answers.
    std::mutex m_firmwareLock;
    uint32_t m_firmwareAsked = 0;     // questions so far; guarded by m_firmwareLock
    uint32_t m_firmwareAnswered = 0;  // the last question answered; guarded
    int m_firmwareVersion = -1;       // that answer; guarded
    Base::UniqueHandle m_firmwareAnswer;  // owned; auto-reset: an answer came
    // Worker thread only:
    Clock m_clock;
    int m_failedRefreshes = 0;          // in a row, since the last connect
    bool m_showsNoReading = false;      // the readout was last handed "no reading"
    int m_fallbackFor = -1;             // the DisplaySource the CPU stands in for, or -1
    bool m_staleReconnected = false;    // a stale reconnect was queued before
    ULONGLONG m_staleReconnectAt = 0;   // when the last one was queued
    // Last, so that it goes first: its commands use the queue and the firmware question.
    UpdateThread m_updateThread;  // runs codes 5 to 8 (on the owner's UpdateCommands)
};

}  // namespace Corvane
