/*
 * Keeps one started process's handle and id, and terminates and closes that process when the
 * object dies or is move-assigned over. Start fills m_process and m_id. Wait, Running, ExitCode
 * and Terminate all read the handle, and a null handle counts as an ended process.
 * RunningProcesses takes a system snapshot that both EndChildrenOf and WaitForScreenOfOurOwn walk.
 * ScreenDesktop registers a sized Wine desktop whose name a test then passes to Start.
 */
#include "support/ChildProcess.h"

#include <utility>

#include "base/UniqueHandle.h"

namespace TestSupport {

// Terminate runs before CloseHandle because it needs the open handle to end a child that is still
// running.
ChildProcess::~ChildProcess() {
    Terminate();
    if (m_process != nullptr) ::CloseHandle(m_process);
}

// The source is left with a null handle and id 0, so its own destructor neither terminates nor
// closes the process now owned here.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_process(std::exchange(other.m_process, nullptr)), m_id(std::exchange(other.m_id, 0)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    // Without this check, Terminate and CloseHandle would end and close the very process that is
    // then taken back from the same object.
    if (this != &other) {
        Terminate();
        if (m_process != nullptr) ::CloseHandle(m_process);
        m_process = std::exchange(other.m_process, nullptr);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

bool ChildProcess::Start(const std::wstring& commandLine, const std::wstring& directory,
                         const std::wstring& desktop, HANDLE standardError) {
    // CreateProcessW may write into its command-line buffer, so the text is copied into a
    // writable, NUL-terminated vector instead of being passed as c_str().
    std::vector<wchar_t> command(commandLine.begin(), commandLine.end());
    command.push_back(L'\0');
    std::vector<wchar_t> desktopName(desktop.begin(), desktop.end());
    desktopName.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    // An empty desktop leaves lpDesktop null, so the child starts on this process's desktop.
    if (!desktop.empty()) startup.lpDesktop = desktopName.data();
    // Handle inheritance is turned on only when a standard error handle is given; standard input
    // and output then come from this process's own handles.
    const BOOL inherit = standardError != nullptr ? TRUE : FALSE;
    if (inherit) {
        startup.dwFlags |= STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = standardError;
    }
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, inherit, 0, nullptr,
                          directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
        return false;
    }
    ::CloseHandle(info.hThread);
    m_process = info.hProcess;
    m_id = info.dwProcessId;
    return true;
}

bool ChildProcess::Wait(DWORD milliseconds) const {
    // A null handle counts as ended, so Wait is true for an object never started or already moved
    // from.
    return m_process == nullptr || ::WaitForSingleObject(m_process, milliseconds) == WAIT_OBJECT_0;
}

bool ChildProcess::Running() const { return m_process != nullptr && !Wait(0); }

DWORD ChildProcess::ExitCode() const {
    // An unstarted object also reports STILL_ACTIVE; GetExitCodeProcess overwrites it with the
    // real code once the process has ended.
    DWORD code = STILL_ACTIVE;
    if (m_process != nullptr) ::GetExitCodeProcess(m_process, &code);
    return code;
}

void ChildProcess::Terminate() {
    // Running polls with a zero wait, so a process that has already ended is not terminated again;
    // the wait that follows lets the kill finish, for up to 5 s.
    if (Running()) {
        ::TerminateProcess(m_process, 0xDEAD);
        ::WaitForSingleObject(m_process, 5000);
    }
}

std::vector<PROCESSENTRY32W> RunningProcesses() {
    std::vector<PROCESSENTRY32W> processes;
    // The snapshot handle closes when it leaves scope; if no snapshot can be taken, the list comes
    // back empty.
    const Base::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return processes;
    PROCESSENTRY32W entry = {};
    // Process32FirstW requires dwSize to be set before the first call.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        processes.push_back(entry);
    }
    return processes;
}

void EndChildrenOf(DWORD parent) {
    for (const PROCESSENTRY32W& entry : RunningProcesses()) {
        // Only direct children of parent match; their own children are left running.
        if (entry.th32ParentProcessID != parent) continue;
        const Base::UniqueHandle child(
            ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID));
        // A child that ended after the snapshot, or that cannot be opened with these rights, is
        // skipped.
        if (!child) continue;
        ::TerminateProcess(child.get(), 0xDEAD);
        ::WaitForSingleObject(child.get(), 5000);
    }
}

std::wstring ScreenDesktop(int width, int height) {
    // Wine sizes a named desktop from HKCU\Software\Wine\Explorer\Desktops\<name>.
    const std::wstring size = std::to_wstring(width) + L"x" + std::to_wstring(height);
    // For 800x600 the name is "screen800x600" and the registered value is "800x600". If the key
    // cannot be created, the name is still returned.
    const std::wstring name = L"screen" + size;
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Explorer\\Desktops", 0, nullptr, 0,
                          KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
        ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(size.c_str()),
                         static_cast<DWORD>((size.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    return name;
}

void WaitForScreenOfOurOwn() {
    // The static flag makes only the first call wait, even when that wait ran out at 20 s.
    static bool waited = false;
    if (waited) return;
    waited = true;
    // No other explorer runs in the test prefix: one is a named desktop's.
    const ULONGLONG end = ::GetTickCount64() + 20000;
    for (;;) {
        bool open = false;
        for (const PROCESSENTRY32W& process : RunningProcesses()) {
            // Every explorer.exe counts, whatever its parent.
            if (::lstrcmpiW(process.szExeFile, L"explorer.exe") == 0) open = true;
        }
        // The loop polls every 100 ms and returns once no explorer.exe is found or the deadline
        // has passed.
        if (!open || ::GetTickCount64() > end) return;
        ::Sleep(100);
    }
}

}  // namespace TestSupport
