// DisplayChannel: one display path, its device handle and the thread that talks to it.
// hidapi's calls wait for the device without a time limit. Every call to a display (the
// open, its product string, its reports, the close) therefore runs on the channel's
// HidCallThread, and the caller waits at most kDisplayAnswerLimitMs (or until the
// worker's stop). A display that has not answered by then keeps its call and counts as
// busy: later calls to it fail at once until the call comes back, so one display that
// never answers holds neither the worker nor the other displays. The HID manager keeps
// one channel per path, so a display that hangs holds one thread and one handle however
// often the displays are reconnected.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "device/HidCallThread.h"
#include "device/StopSignal.h"

namespace Corvane {

// How long a caller waits for one answer of a display.
inline constexpr DWORD kDisplayAnswerLimitMs = 500;

class DisplayChannel {
public:
    // Starts the channel's thread, with nothing open yet; null when the thread cannot be
    // started.
    static std::unique_ptr<DisplayChannel> Start(const std::string& path);
    // Closes the device (see Close) and ends the thread once it is idle; never waits
    // longer than one answer.
    ~DisplayChannel();
    DisplayChannel(const DisplayChannel&) = delete;
    DisplayChannel& operator=(const DisplayChannel&) = delete;

    // Attributes
    const std::string& Path() const { return m_path; }
    // True while a call is out (the display has not answered it yet).
    bool Busy() const;
    // True while the channel holds an open device handle.
    bool IsOpen() const;

    // Why the last call of Operations below failed.
    enum class Failure {
        kNone,      // it did not fail
        kRefused,   // hidapi's call returned -1: the handle is stale or the display gone
        kNotOpen,   // nothing was open
        kBusy,      // an earlier call is still out
        kNoAnswer,  // no answer within kDisplayAnswerLimitMs: the call stays out
        kStopped,   // the stop came first
    };
    Failure LastFailure() const { return m_lastFailure; }
    // The hidapi call of that operation: "hid_open_path", "hid_get_product_string",
    // "hid_send_feature_report" or "hid_get_feature_report"; "" before the first.
    const char* LastCall() const { return m_lastCall; }
    static const char* FailureText(Failure failure);
    // The reports sent through SendFeatureReport that failed since the last one that
    // went out (a send cut short by the stop does not count).
    int FailedSendsInARow() const { return m_failedSends; }

    // Operations: each returns what hidapi's call returned, or -1 when the display is
    // busy, did not answer in time, the stop came first, or nothing is open.
    // Opens the path; 0 when it is open afterwards (an open device is kept as it is).
    int Open(const StopSignal* stop);
    // Closes the device: at once (waiting as for an answer) when the display is idle;
    // when a call is still out, right after that call comes back.
    void Close();
    // For a busy display: takes back a close that waits for the call out, and answers
    // whether the device stays open. Reconnecting keeps such a display as it is.
    bool Reclaim();
    // Reads the product string into text[count] (count at most 512), zero-filled first.
    int ReadProductString(wchar_t* text, size_t count, const StopSignal* stop);
    // Sends a feature report of length bytes: the first copied bytes of data, the rest zero.
    // The first failure after a send that went out is traced (Warn) with the display's
    // path, the call and its cause, the first send that goes out after failures at Info:
    // one pair of lines per failing streak, however long it lasts (a display that keeps
    // failing writes no line per refresh).
    int SendFeatureReport(const uint8_t* data, size_t copied, size_t length,
                          const StopSignal* stop);
    // Reads a feature report of length bytes into data, which holds the request beforehand.
    int GetFeatureReport(uint8_t* data, size_t length, const StopSignal* stop);

    struct Device;  // the handle the channel's jobs share (implementation)

private:
    DisplayChannel(std::string path, std::unique_ptr<HidCallThread> calls);
    int Call(int kind, const void* in, size_t copied, size_t length, void* out,
             const StopSignal* stop);

    std::string m_path;
    std::shared_ptr<Device> m_device;      // shared with the jobs out
    std::unique_ptr<HidCallThread> m_calls;  // owned
    // Written by the caller of the operations (the HID manager's lock keeps it one).
    Failure m_lastFailure = Failure::kNone;
    const char* m_lastCall = "";
    int m_failedSends = 0;
};

}  // namespace Corvane
