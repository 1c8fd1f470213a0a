// CriticalSection: the library's lock (Vela's control lists, registries and timer tables),
// re-entrant, living as long as its owner. The program (app/) locks with std::mutex instead,
// the lock that the standard library's waits (std::condition_variable) take.
// LockScope: holds it for a scope. TryLockScope: holds it only if it was free (or already
// held by this thread) at the moment of asking, and never waits.
#pragma once

#include <windows.h>

namespace Base {

class CriticalSection {
public:
    CriticalSection() { ::InitializeCriticalSection(&m_cs); }
    ~CriticalSection() { ::DeleteCriticalSection(&m_cs); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { ::EnterCriticalSection(&m_cs); }
    bool TryEnter() { return ::TryEnterCriticalSection(&m_cs) != FALSE; }
    void Leave() { ::LeaveCriticalSection(&m_cs); }

private:
    CRITICAL_SECTION m_cs;
};

class LockScope {
public:
    explicit LockScope(CriticalSection& lock) : m_lock(lock) { m_lock.Enter(); }
    ~LockScope() { m_lock.Leave(); }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    CriticalSection& m_lock;  // not owned
};

class TryLockScope {
public:
    explicit TryLockScope(CriticalSection& lock) : m_lock(lock), m_held(lock.TryEnter()) {}
    ~TryLockScope() {
        if (m_held) m_lock.Leave();
    }
    TryLockScope(const TryLockScope&) = delete;
    TryLockScope& operator=(const TryLockScope&) = delete;

    bool held() const { return m_held; }

private:
    CriticalSection& m_lock;  // not owned
    bool m_held;
};

}  // namespace Base
