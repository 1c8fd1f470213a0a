/*
 * Runs each hidapi call for one display path as a job on the channel's own HidCallThread. The
 * caller waits a bounded time, or until the stop. The device handle and each call's data are held
 * through shared pointers that the job captures, so a job that comes back after its caller gave up
 * still writes only into memory it keeps alive. Call is the common path for the product string and
 * both reports: it copies the input into the job's buffer, runs the job, copies the output back
 * only when it is done, and records m_lastCall and m_lastFailure. Close queues behind a call still
 * out.
 */
#include "device/DisplayChannel.h"

#include <hidapi.h>

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "shell/TraceLog.h"

namespace Corvane {

// The channel and every job share it through a shared_ptr, so a late job still finds it after the
// channel is gone.
struct DisplayChannel::Device {
    // Opened and closed by the channel's jobs only; read on any thread.
    std::atomic<hid_device*> handle{nullptr};
};

namespace {

enum CallKind { kProductString, kSendFeature, kGetFeature };

const char* CallName(int kind) {
    switch (kind) {
    case kProductString:
        return "hid_get_product_string";
    case kSendFeature:
        return "hid_send_feature_report";
    default:
        return "hid_get_feature_report";
    }
}

// The failure of a call that did not come back as done.
DisplayChannel::Failure FailureOf(HidCallThread::Outcome outcome, const StopSignal* stop) {
    // The stop is checked first, so a call cut short by the stop reads as kStopped even when it is
    // late, and SendFeatureReport does not count it.
    if (stop != nullptr && stop->Requested()) return DisplayChannel::Failure::kStopped;
    // kLate means the call went out and did not come back in time; any other outcome that is not
    // done is treated as busy.
    return outcome == HidCallThread::Outcome::kLate ? DisplayChannel::Failure::kNoAnswer
                                                    : DisplayChannel::Failure::kBusy;
}

// The product string's buffer is the largest payload: 512 wide characters.
const size_t kBufferBytes = 512 * sizeof(wchar_t);

// One call's request and answer, shared with its job: the job may outlive the caller.
struct CallData {
    std::vector<uint8_t> buffer;
    // The value stays -1 when no handle was there or the kind is unknown, which matches hidapi's
    // failure value.
    int result = -1;
    bool open = false;  // a handle was there to call
};

void CloseDevice(DisplayChannel::Device& device) {
    // The exchange makes the close happen once: a second CloseDevice finds null.
    hid_device* handle = device.handle.exchange(nullptr);
    if (handle != nullptr) hid_close(handle);
}

}  // namespace

std::unique_ptr<DisplayChannel> DisplayChannel::Start(const std::string& path) {
    std::unique_ptr<HidCallThread> calls = HidCallThread::Start();
    if (!calls) return nullptr;
    return std::unique_ptr<DisplayChannel>(new DisplayChannel(path, std::move(calls)));
}

DisplayChannel::DisplayChannel(std::string path, std::unique_ptr<HidCallThread> calls)
    : m_path(std::move(path)), m_device(std::make_shared<Device>()), m_calls(std::move(calls)) {}

DisplayChannel::~DisplayChannel() { Close(); }  // m_calls then ends the thread

bool DisplayChannel::Busy() const { return m_calls->Busy(); }

bool DisplayChannel::IsOpen() const { return m_device->handle.load() != nullptr; }

int DisplayChannel::Open(const StopSignal* stop) {
    // Copies are captured so the job never touches this object, which it may outlive.
    std::shared_ptr<Device> device = m_device;
    std::string path = m_path;
    const HidCallThread::Outcome outcome = m_calls->Run(
        [device, path] {
            // The job opens only when there is no handle, so a repeated Open keeps the device it
            // has and does not open a second handle.
            if (device->handle.load() == nullptr) device->handle.store(hid_open_path(path.c_str()));
        },
        kDisplayAnswerLimitMs, stop);
    m_lastCall = "hid_open_path";
    if (outcome != HidCallThread::Outcome::kDone) {
        m_lastFailure = FailureOf(outcome, stop);
        return -1;
    }
    // The job came back done but left no handle, which means hid_open_path returned null.
    m_lastFailure = IsOpen() ? Failure::kNone : Failure::kRefused;
    return IsOpen() ? 0 : -1;
}

void DisplayChannel::Close() {
    std::shared_ptr<Device> device = m_device;
    HidCallThread::Job close = [device] { CloseDevice(*device); };
    // When RunAfterCurrent declines, the close runs here instead, and only when a handle is there.
    if (m_calls->RunAfterCurrent(close)) return;  // behind the call that is out
    if (!IsOpen()) return;
    // No stop: a close goes out even while the worker stops, within one answer's wait.
    m_calls->Run(std::move(close), kDisplayAnswerLimitMs, nullptr);
}

bool DisplayChannel::Reclaim() {
    // Dropping the queued jobs takes back a close that RunAfterCurrent placed, so the handle
    // stays.
    m_calls->WithdrawQueued();
    return IsOpen();
}

int DisplayChannel::ReadProductString(wchar_t* text, size_t count, const StopSignal* stop) {
    const size_t bytes = count * sizeof(wchar_t);
    // For example, count 600 gives 1200 bytes, which is over 1024 (512 two-byte wide characters),
    // so it returns -1 and text is left untouched.
    if (bytes > kBufferBytes) return -1;
    std::memset(text, 0, bytes);
    return Call(kProductString, nullptr, 0, count, text, stop);
}

const char* DisplayChannel::FailureText(Failure failure) {
    switch (failure) {
    case Failure::kNone:
        return "no failure";
    case Failure::kRefused:
        return "refused by the device";
    case Failure::kNotOpen:
        return "not open";
    case Failure::kBusy:
        return "an earlier call is still out";
    case Failure::kNoAnswer:
        return "no answer in time";
    case Failure::kStopped:
        return "stopped";
    }
    return "unknown";
}

int DisplayChannel::SendFeatureReport(const uint8_t* data, size_t copied, size_t length,
                                      const StopSignal* stop) {
    const int result = Call(kSendFeature, data, copied, length, nullptr, stop);
    if (result >= 0) {
        if (m_failedSends > 0) {
            TraceLog(kTraceInfo, "DisplayChannel.cpp: reports reach %s again after %d failed",
                     m_path.c_str(), m_failedSends);
        }
        m_failedSends = 0;
    } else if (m_lastFailure == Failure::kStopped) {
        // The worker stops: nothing about the display.
    } else if (m_failedSends++ == 0) {
        TraceLog(kTraceWarn, "DisplayChannel.cpp: report to %s failed: %s %s", m_path.c_str(),
                 m_lastCall, FailureText(m_lastFailure));
    }
    return result;
}

int DisplayChannel::GetFeatureReport(uint8_t* data, size_t length, const StopSignal* stop) {
    // data serves both ways: all length bytes go into the job's buffer as the request, and the
    // answer is copied back over them.
    return Call(kGetFeature, data, length, length, data, stop);
}

int DisplayChannel::Call(int kind, const void* in, size_t copied, size_t length, void* out,
                         const StopSignal* stop) {
    // length counts wide characters for the product string, bytes for reports.
    const size_t bytes = kind == kProductString ? length * sizeof(wchar_t) : length;
    // These are set before the size check, so an oversized request reports kRefused under this
    // call's name.
    m_lastFailure = Failure::kRefused;
    m_lastCall = CallName(kind);
    // Rejecting copied greater than bytes keeps the memcpy below inside the buffer.
    if (bytes > kBufferBytes || copied > bytes) return -1;
    auto call = std::make_shared<CallData>();
    // The buffer is zero-filled, so the bytes past copied go out as zeros.
    call->buffer.assign(bytes, 0);
    if (copied > 0) std::memcpy(call->buffer.data(), in, copied);
    std::shared_ptr<Device> device = m_device;
    const HidCallThread::Outcome outcome = m_calls->Run(
        [device, call, kind, length] {
            hid_device* handle = device->handle.load();
            if (handle == nullptr) return;  // nothing open: -1
            call->open = true;
            unsigned char* buffer = call->buffer.data();
            switch (kind) {
            case kProductString:
                call->result = hid_get_product_string(handle, reinterpret_cast<wchar_t*>(buffer), length);
                break;
            case kSendFeature:
                call->result = hid_send_feature_report(handle, buffer, length);
                break;
            case kGetFeature:
                call->result = hid_get_feature_report(handle, buffer, length);
                break;
            default:
                break;
            }
        },
        kDisplayAnswerLimitMs, stop);
    // Refused or still out: the display counts as busy, its answer is nobody's.
    if (outcome != HidCallThread::Outcome::kDone) {
        m_lastFailure = FailureOf(outcome, stop);
        return -1;
    }
    // The answer is copied back only when the call is done, so a late job's answer never reaches
    // out.
    if (out != nullptr && bytes > 0) std::memcpy(out, call->buffer.data(), bytes);
    m_lastFailure = !call->open ? Failure::kNotOpen : call->result < 0 ? Failure::kRefused : Failure::kNone;
    return call->result;
}

}  // namespace Corvane
