#include "device/DeviceLink.h"

#include <cmath>
#include <limits>
#include <utility>

#include "device/HidManager.h"
#include "device/Reports.h"
#include "device/Temperature.h"
#include "device/WorkerCommand.h"
#include "shell/TraceLog.h"

namespace Corvane {

namespace {
const DWORD kRefreshWaitMs = 1000;
}  // namespace

DeviceLink::DeviceLink(UpdateCommands* updates, Clock clock)
    : m_resumed(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_firmwareAnswer(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_clock(std::move(clock)),
      m_updateThread(updates) {}

DeviceLink::~DeviceLink() = default;  // m_updateThread reports a thread left running

const SensorRecord* DeviceLink::Record() const { return m_record.load(); }

void DeviceLink::SetFahrenheit(bool fahrenheit) { m_fahrenheit.store(fahrenheit ? 1 : 0); }

void DeviceLink::SetDisplaySource(DisplaySource source) {
    m_source.store(static_cast<int>(source));
}

void DeviceLink::SetReadout(TemperatureReadout* readout) { m_readout.store(readout); }

void DeviceLink::SetServerRunningQuery(std::function<bool()> serverRunning) {
    m_serverRunning = std::move(serverRunning);
}

void DeviceLink::PostCommand(uint32_t code) { m_commands.Post(code); }

void DeviceLink::ResumeFromSleep() {
    // The wake first: a worker that wakes takes the connect on its next pass.
    if (m_resumed) ::SetEvent(m_resumed.get());
    m_commands.PostUnlessQueued(kConnectDisplay);
}

void DeviceLink::StopUpdates() { m_updateThread.Stop(); }

int DeviceLink::AskFirmwareVersion(const StopSignal& stop) {
    uint32_t question = 0;
    {
        std::lock_guard<std::mutex> lock(m_firmwareLock);
        question = ++m_firmwareAsked;
    }
    m_commands.Post(kReadFirmwareVersion);
    if (!m_firmwareAnswer) return -1;
    HANDLE waits[2] = {m_firmwareAnswer.get(), stop.handle()};
    const DWORD count = waits[1] != nullptr ? 2 : 1;
    const ULONGLONG end = ::GetTickCount64() + kFirmwareAnswerLimitMs;
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        if (now >= end) return -1;
        const DWORD result = ::WaitForMultipleObjects(count, waits, FALSE, static_cast<DWORD>(end - now));
        if (result != WAIT_OBJECT_0) return -1;  // stopped, out of time, or the wait failed
        std::lock_guard<std::mutex> lock(m_firmwareLock);
        // An answer to a question given up before is not this one's.
        if (m_firmwareAnswered == question) return m_firmwareVersion;
    }
}

void DeviceLink::AnswerFirmwareQuestion(const StopSignal& stop) {
    uint32_t question = 0;
    {
        std::lock_guard<std::mutex> lock(m_firmwareLock);
        question = m_firmwareAsked;  // the questions asked so far all get this answer
    }
    uint16_t version = 0;
    const int answer = HidManager::Instance().ReadFirmwareVersion(&version, &stop) ? int(version) : -1;
    {
        std::lock_guard<std::mutex> lock(m_firmwareLock);
        m_firmwareAnswered = question;
        m_firmwareVersion = answer;
    }
    if (m_firmwareAnswer) ::SetEvent(m_firmwareAnswer.get());
}

void DeviceLink::RunPass(const StopSignal& stop) {
    uint32_t code = 0;
    if (!m_commands.TryTake(&code)) {
        RefreshDisplay(stop);
        return;
    }
    switch (code) {
    case kConnectDisplay:
        // This connect serves a resume that came before: the refresh after it waits again.
        if (m_resumed) ::ResetEvent(m_resumed.get());
        ConnectDisplay(&stop);
        break;
    case kCheckSoftwareAtStart:
    case kCheckFirmwareAtStart:
    case kDownloadSoftwareUpdate:
    case kDownloadFirmwareUpdate:
        // The transfer runs there; this pass is over at once.
        m_updateThread.Post(code);
        break;
    case kReadFirmwareVersion:
        AnswerFirmwareQuestion(stop);
        break;
    default:
        break;  // removed and ignored
    }
}

void DeviceLink::ConnectDisplay(const StopSignal* stop) {
    HidManager::Instance().Connect(stop);
    m_failedRefreshes = 0;  // fresh handles
    if (m_record.load() != nullptr) return;
    HANDLE mapping = nullptr;
    const SensorRecord* view = nullptr;
    const bool mapped = OpenSensorMapping(&mapping, &view);
    m_mapping.reset(mapping);
    if (!mapped) return;  // the next connect tries again
    m_view.reset(view);
    m_record.store(view);
}

void DeviceLink::RefreshDisplay(const StopSignal& stop) {
    if (!FeedDisplays(&stop)) return;
    // The stop first: when both are set, the pass ends for the stop.
    HANDLE waits[2];
    DWORD count = 0;
    if (stop.handle() != nullptr) waits[count++] = stop.handle();
    if (m_resumed) waits[count++] = m_resumed.get();
    if (count == 0) {
        ::Sleep(kRefreshWaitMs);
        return;
    }
    ::WaitForMultipleObjects(count, waits, FALSE, kRefreshWaitMs);
}

void DeviceLink::ShowOnReadout(float shown, ReadingKind kind) {
    m_showsNoReading = std::isnan(shown);
    TemperatureReadout* readout = m_readout.load();
    if (readout == nullptr) return;
    ShownReading reading;
    reading.value = shown;
    reading.kind = kind;
    reading.fahrenheit = m_fahrenheit.load() == 1;
    readout->ShowTemperature(reading);
}

void DeviceLink::NoteFallback(DisplaySource source, bool fallback) {
    const int now = fallback ? static_cast<int>(source) : -1;
    if (now == m_fallbackFor) return;
    if (m_fallbackFor >= 0) {
        TraceLog(kTraceInfo, "display_source %s: the CPU no longer stands in for the adapter",
                 DisplaySourceName(static_cast<DisplaySource>(m_fallbackFor)));
    }
    if (now >= 0) {
        TraceLog(kTraceInfo, "display_source %s: the adapter is absent, the CPU is shown instead",
                 DisplaySourceName(source));
    }
    m_fallbackFor = now;
}

bool DeviceLink::FeedDisplays(const StopSignal* stop) {
    const SensorRecord* record = m_record.load();
    if (record == nullptr) return false;
    if (m_serverRunning && !m_serverRunning()) {
        // The server is gone: what the record holds is no reading. The readout says so
        // under the chosen source's label (it passes on only a change); the displays keep
        // what they show (no report means no new number).
        const auto source = static_cast<DisplaySource>(m_source.load());
        ShowOnReadout(std::numeric_limits<float>::quiet_NaN(), KindOfChoice(source));
        return false;
    }
    // One load of each field: the trace shows the very values the choice was made from.
    const RecordValues values = LoadRecordValues(record);
    const DisplaySource source = static_cast<DisplaySource>(m_source.load());
    const SourceReading chosen = ChooseReading(source, values);
    NoteFallback(source, chosen.fallback);
    if (!chosen.reading) {
        // Exactly 0.0, a value that is not a number and the infinities are no reading.
        if (chosen.kind != ReadingKind::kAdapter) return false;
        // A present adapter without a reading: "--" in the window, nothing sent; the
        // server is alive, so the pass waits as after a reading.
        if (!m_showsNoReading) {
            TraceLog(kTraceInfo, "display_source %s: the adapter has no reading", DisplaySourceName(source));
            ShowOnReadout(std::numeric_limits<float>::quiet_NaN(), chosen.kind);
        }
        return true;
    }
    int cpu = 0;
    if (CpuDegrees(values.cpu, &cpu)) {
        TraceLog(kTraceInfo, "cpu_temperatures: %f", WrittenValue(values.cpu));
    }
    if (chosen.adapter >= 0) {
        TraceLog(kTraceInfo, "gpu%d_temperatures: %f", chosen.adapter + 1,
                 WrittenValue(values.adapter[chosen.adapter]));
    }

    const int shown = ShownTemperature(chosen.celsius, m_fahrenheit.load() == 1);
    const TemperatureReport report = BuildTemperatureReport(shown);
    ShowOnReadout(static_cast<float>(shown), chosen.kind);
    TraceLog(kTraceInfo, "buffer[3]: %d, buffer[4]: %d, buffer[5]: %d", report.bytes[3],
             report.bytes[4], report.bytes[5]);
    const SendOutcome outcome = HidManager::Instance().SendToAll(report, stop);
    CountSendOutcome(outcome.displays, outcome.sent, stop);
    return true;
}

void DeviceLink::CountSendOutcome(int displays, int sent, const StopSignal* stop) {
    // Sends cut short by the stop, and refreshes without displays, tell nothing.
    if (displays == 0 || (stop != nullptr && stop->Requested())) return;
    if (sent > 0) {
        m_failedRefreshes = 0;
        return;
    }
    if (++m_failedRefreshes < kStaleRefreshes) return;
    const ULONGLONG now = m_clock();
    if (m_staleReconnected && now - m_staleReconnectAt < kStaleReconnectGapMs) return;
    m_staleReconnected = true;
    m_staleReconnectAt = now;
    TraceLog(kTraceWarn, "DeviceLink.cpp: no display took the last %d reports, connecting afresh",
             m_failedRefreshes);
    m_failedRefreshes = 0;
    m_commands.PostUnlessQueued(kConnectDisplay);
}

}  // namespace Corvane
