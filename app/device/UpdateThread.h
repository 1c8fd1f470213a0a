// UpdateThread: the update commands (codes 5 to 8) on a thread of their own, so that no
// check or download ever holds the worker's refresh: a server that accepts and never
// answers, or an archive that comes in at a trickle, keeps only this thread waiting. The
// worker hands each code over as its pass takes it from the queue; this thread runs them
// one at a time, in that order. What they find reaches the window as before, by posted
// messages; what they need from a display they ask the worker for
// (DeviceLink::AskFirmwareVersion), so display I/O stays on the worker.
//
// Threads: Post on the worker thread; Stop on the window thread (or the owner's
// destructor). A thread starts with a code and ends when no code is left, so between
// checks and downloads (nearly always) there is none.
#pragma once

#include <windows.h>

#include <cstdint>
#include <mutex>

#include "base/UniqueHandle.h"
#include "device/CommandQueue.h"
#include "device/StopSignal.h"
#include "device/UpdateCommands.h"

namespace Corvane {

class UpdateThread {
public:
    // updates: carries out the codes (not owned; null: they are dropped).
    explicit UpdateThread(UpdateCommands* updates);
    // A thread that still runs here is a fault of the owner (reported); it is stopped,
    // but the owner's UpdateCommands may be gone by now.
    ~UpdateThread();
    UpdateThread(const UpdateThread&) = delete;
    UpdateThread& operator=(const UpdateThread&) = delete;

    // Attributes
    // A thread runs codes now (it ends by itself once the queue is empty).
    bool Running() const;

    // Operations
    // Queues code (5 to 8) and starts a thread unless one is running codes. After Stop
    // every code is dropped: a program that shuts down starts no transfer.
    void Post(uint32_t code);
    // Ends the thread for good: the stop that the commands get is set (a transfer under
    // way ends as failed, a download starts nothing), the codes still queued are
    // dropped, and the call returns when the thread has ended. Like the worker's stop
    // it waits as long as a command that ignores the stop takes, answering messages
    // sent to this thread meanwhile. A second call does nothing.
    void Stop();

private:
    static unsigned __stdcall ThreadProc(void* self);
    void Run();
    void RunCommand(uint32_t code);

    UpdateCommands* m_updates;  // not owned
    CommandQueue m_codes;         // posted and taken under m_lock
    StopSignal m_stop;            // what the commands get; set by Stop, never cleared
    mutable std::mutex m_lock;    // a Post racing the Stop either starts the thread before
                                  // Stop looks, or sees the stop and starts nothing; a Post
                                  // racing the thread's end either is taken by that thread
                                  // or starts the next one
    Base::UniqueHandle m_thread;  // owned, guarded by m_lock; the last thread started
    bool m_ending = false;        // guarded by m_lock; m_thread found its queue empty
};

}  // namespace Corvane
