// ChildProcess: a process a test starts; it is terminated if still running when the
// object dies, so a failing test leaves nothing behind.
#pragma once

#include <windows.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace TestSupport {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;

    // Starts commandLine (the program path quoted as needed). desktop, when given, names
    // a desktop of its own; see ScreenDesktop. standardError, when given, must be an
    // inheritable handle (a file, say): the child writes its standard error stream there.
    // Returns false when the start failed.
    bool Start(const std::wstring& commandLine, const std::wstring& directory = L"",
               const std::wstring& desktop = L"", HANDLE standardError = nullptr);

    bool Wait(DWORD milliseconds) const;  // true when the process has ended
    bool Running() const;
    DWORD ExitCode() const;               // STILL_ACTIVE while running
    DWORD Id() const { return m_id; }
    void Terminate();

private:
    HANDLE m_process = nullptr;  // owned
    DWORD m_id = 0;
};

// The processes running now: id, parent's id, executable name.
std::vector<PROCESSENTRY32W> RunningProcesses();

// Ends the processes that parent started and that still run (the sensor server a program
// left behind, say), waiting up to 5 s for each.
void EndChildrenOf(DWORD parent);

// Name of a Wine virtual desktop of the given screen size (registered on first use):
// a program started on it reads that size as its primary screen.
std::wstring ScreenDesktop(int width, int height);

// Once per process: waits (up to 20 s) until no named desktop of an earlier test program is
// open. Wine's explorer closes one about 2 s after its last window goes, and until then its
// window lies over the X screen: over this program's windows, its captures and its pointer.
// The pointer and screen helpers call it before their first use.
void WaitForScreenOfOurOwn();

}  // namespace TestSupport
