// ControlCallQueue: calls that other threads (multimedia ticks) hand to the host window's
// thread for a control, waiting there until the window thread runs them. A call that waits
// for a control leaves the queue when the control goes (Forget), so it never runs for a
// control that was removed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "base/Lock.h"

namespace Vela {

class MControl;

class ControlCallQueue {
public:
    // Any thread. The lock is a leaf: nothing else is taken while it is held. True when the
    // queue was empty before (the window thread needs waking).
    bool Add(MControl* control, std::function<void()> call) {
        Base::LockScope lock(m_lock);
        m_calls.push_back(Entry{control, std::move(call)});
        return m_calls.size() == 1;
    }

    // The window thread: takes the oldest call out; false when there is none. The caller runs
    // it without the lock, so the call may remove controls (and so Forget) or add calls.
    bool TakeFirst(std::function<void()>& call) {
        Base::LockScope lock(m_lock);
        if (m_calls.empty()) return false;
        call = std::move(m_calls.front().call);
        m_calls.erase(m_calls.begin());
        return true;
    }

    // Drops the calls of every control for which below(control) holds.
    template <class Below>
    void Forget(Below below) {
        std::vector<Entry> dropped;  // destroyed after the lock is let go
        Base::LockScope lock(m_lock);
        for (auto it = m_calls.begin(); it != m_calls.end();) {
            if (below(it->control)) {
                dropped.push_back(std::move(*it));
                it = m_calls.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Clear() {
        std::vector<Entry> dropped;
        Base::LockScope lock(m_lock);
        dropped.swap(m_calls);
    }

private:
    struct Entry {
        MControl* control;  // not owned
        std::function<void()> call;
    };

    Base::CriticalSection m_lock;  // guards m_calls
    std::vector<Entry> m_calls;
};

}  // namespace Vela
