#include "vela/RKTimer.h"

#include <mmsystem.h>

#include <algorithm>

#include "base/Lock.h"

namespace Vela {

int RKTimer::m_bIsTmierOK = 0;
unsigned RKTimer::m_uAccuracy = 1;

namespace {

// Every live timer owner, in construction order. Its lock also guards each owner's timer
// list and the two resolution values: the window's thread changes them while the service's
// thread reads them in a tick. It is held only for short reads and changes (and across
// timeSetEvent, so a first tick finds its entry), never while a tick runs an owner's code and
// never across timeKillEvent, which may wait for a tick.
struct Registry {
    Base::CriticalSection lock;
    std::vector<RKTimer*> owners;  // not owned
};

Registry& Owners() {
    static Registry registry;
    return registry;
}

// The multimedia timer service, loaded with the first timer: a program that never starts
// one (most windows) does not carry winmm.dll and what it brings along.
struct MultimediaTimers {
    decltype(&::timeGetDevCaps) getDevCaps = nullptr;
    decltype(&::timeBeginPeriod) beginPeriod = nullptr;
    decltype(&::timeEndPeriod) endPeriod = nullptr;
    decltype(&::timeSetEvent) setEvent = nullptr;
    decltype(&::timeKillEvent) killEvent = nullptr;
    bool Loaded() const { return getDevCaps && beginPeriod && endPeriod && setEvent && killEvent; }
};

template <class Fn>
void Find(HMODULE module, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

const MultimediaTimers& Timers() {
    static const MultimediaTimers timers = [] {
        MultimediaTimers found;
        HMODULE module = ::LoadLibraryExW(L"winmm.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (module == nullptr) return found;
        Find(module, "timeGetDevCaps", &found.getDevCaps);
        Find(module, "timeBeginPeriod", &found.beginPeriod);
        Find(module, "timeEndPeriod", &found.endPeriod);
        Find(module, "timeSetEvent", &found.setEvent);
        Find(module, "timeKillEvent", &found.killEvent);
        return found.Loaded() ? found : MultimediaTimers();
    }();
    return timers;
}

}  // namespace

RKTimer::RKTimer() {
    Registry& registry = Owners();
    Base::LockScope lock(registry.lock);
    registry.owners.push_back(this);
}

RKTimer::~RKTimer() {
    KillTimer();
    Registry& registry = Owners();
    Base::LockScope lock(registry.lock);
    if (m_bIsTmierOK) Timers().endPeriod(m_uAccuracy);
    auto it = std::find(registry.owners.begin(), registry.owners.end(), this);
    if (it != registry.owners.end()) registry.owners.erase(it);
}

void RKTimer::OnMTimer(unsigned, const std::wstring&) {}

unsigned RKTimer::SetTimer(unsigned delay, const std::wstring& name, int appTimer) {
    // Found before the lock is taken: the first call loads winmm.dll, and a module load
    // waits for the loader's own lock, which is no place to hold the owners' lock.
    const MultimediaTimers& timers = Timers();
    Registry& registry = Owners();
    Base::LockScope lock(registry.lock);
    if (!m_bIsTmierOK && timers.Loaded()) {
        // The finest period the service offers, at least 1 ms; asked for once per process.
        TIMECAPS caps = {};
        if (timers.getDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR) {
            m_uAccuracy = std::min(std::max(caps.wPeriodMin, 1u), caps.wPeriodMax);
            timers.beginPeriod(m_uAccuracy);
            m_bIsTmierOK = 1;
        }
    }
    // Synchronous kill: once timeKillEvent returns, no tick of the timer runs any more.
    // Without the service the timer is listed with id 0, as a failed start would be.
    const unsigned id = !timers.Loaded() ? 0u
                        : timers.setEvent(delay, m_uAccuracy, &RKTimer::TimerCallProc,
                                          reinterpret_cast<DWORD_PTR>(this),
                                          TIME_PERIODIC | TIME_CALLBACK_FUNCTION |
                                              TIME_KILL_SYNCHRONOUS);
    m_timers.push_back(TimerEntry{id, name, appTimer});
    return id;
}

int RKTimer::KillTimer(unsigned id) {
    bool found = false;
    int left = 0;
    {
        Base::LockScope lock(Owners().lock);
        auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [id](const TimerEntry& e) { return e.id == id; });
        if (it != m_timers.end()) {
            m_timers.erase(it);
            found = true;
        }
        left = static_cast<int>(m_timers.size());
    }
    // Outside the lock: the kill waits for a running tick, which may be reading the list.
    if (found && id != 0) Timers().killEvent(id);
    return left;
}

int RKTimer::KillTimer(const std::wstring& name) {
    unsigned id = 0;
    bool found = false;
    int left = 0;
    {
        Base::LockScope lock(Owners().lock);
        auto it = std::find_if(m_timers.begin(), m_timers.end(),
                               [&name](const TimerEntry& e) { return e.name == name; });
        if (it != m_timers.end()) {
            id = it->id;
            m_timers.erase(it);
            found = true;
        }
        left = static_cast<int>(m_timers.size());
    }
    if (found && id != 0) Timers().killEvent(id);
    return left;
}

void RKTimer::KillTimer() {
    std::vector<TimerEntry> killed;
    {
        Base::LockScope lock(Owners().lock);
        killed.swap(m_timers);
    }
    for (const TimerEntry& entry : killed) {
        if (entry.id != 0) Timers().killEvent(entry.id);
    }
}

int RKTimer::GetTimerIsRun(unsigned id) {
    Base::LockScope lock(Owners().lock);
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [id](const TimerEntry& e) { return e.id == id; })
               ? 1
               : 0;
}

int RKTimer::GetTimerIsRun(const std::wstring& name) {
    Base::LockScope lock(Owners().lock);
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&name](const TimerEntry& e) { return e.name == name; })
               ? 1
               : 0;
}

std::wstring RKTimer::GetTimerName(unsigned id) {
    Base::LockScope lock(Owners().lock);
    for (const TimerEntry& entry : m_timers) {
        if (entry.id == id) return entry.name;
    }
    return std::wstring();
}

int RKTimer::IsAppTimer(unsigned id) {
    Base::LockScope lock(Owners().lock);
    for (const TimerEntry& entry : m_timers) {
        if (entry.id == id) return entry.appTimer;
    }
    return 0;
}

RKTimer* RKTimer::GetFSTimer(unsigned id) {
    Registry& registry = Owners();
    Base::LockScope lock(registry.lock);
    for (RKTimer* owner : registry.owners) {
        for (const TimerEntry& entry : owner->m_timers) {
            if (entry.id == id) return owner;
        }
    }
    return nullptr;
}

void CALLBACK RKTimer::TimerCallProc(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* owner = reinterpret_cast<RKTimer*>(user);
    if (owner == nullptr) return;
    owner->OnMTimer(id);
    if (owner->IsAppTimer(id)) owner->OnMTimer(id, owner->GetTimerName(id));
}

}  // namespace Vela
