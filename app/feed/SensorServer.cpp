#include "feed/SensorServer.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "base/Text.h"
#include "shell/Paths.h"
#include "shell/TraceLog.h"

namespace Corvane {
namespace {

// Writes a line of GBK (code page 936) text to the standard error stream.
void ErrorLine(const wchar_t* text) {
    const std::string gbk = Base::Narrow(text, 936);
    std::fputs(gbk.c_str(), stderr);
    std::fputs("\n", stderr);
    std::fflush(stderr);
}

using RtlGetNtVersionNumbersFn = void(WINAPI*)(DWORD*, DWORD*, DWORD*);

std::atomic<bool> g_missing{false};

}  // namespace

bool SensorServerMissing() { return g_missing.load(); }

bool IsWindows10OrLater() {
    HMODULE ntdll = ::LoadLibraryW(L"ntdll.dll");
    if (ntdll == nullptr) {
        ErrorLine(L"\u65e0\u6cd5\u52a0\u8f7d ntdll.dll");  // cannot load ntdll.dll
        return false;
    }
    auto query = reinterpret_cast<RtlGetNtVersionNumbersFn>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetNtVersionNumbers")));
    if (query == nullptr) {
        // cannot get the address of RtlGetNtVersionNumbers
        ErrorLine(L"\u65e0\u6cd5\u83b7\u53d6 RtlGetNtVersionNumbers \u51fd\u6570\u7684\u5730\u5740");
        ::FreeLibrary(ntdll);
        return false;
    }
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
    query(&major, &minor, &build);
    ::FreeLibrary(ntdll);
    return major >= 10;
}

Base::UniqueHandle StartSensorServer() {
    // The module directory ends in a backslash, so the path holds a doubled one, which
    // Windows accepts. The server is named by its full path and its command line is that
    // path in quotes: an unquoted path in a folder with spaces would let the system try
    // each space-separated prefix ("C:\\Program.exe", "D:\\My.exe"), and whatever sits
    // there would run with this program's administrator rights.
    wchar_t path[MAX_PATH * 2];
    std::swprintf(path, MAX_PATH * 2,
                  IsWindows10OrLater() ? L"%ls\\Fennick\\SentrelServer.exe"
                                       : L"%ls\\FennickWin7\\SentrelServer.exe",
                  GetModuleDirectory().c_str());
    std::wstring command = L"\"";
    command += path;
    command += L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(path, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info)) {
        const DWORD error = ::GetLastError();
        if (!g_missing.exchange(true)) {
            TraceLog(kTraceWarn, "sensor server could not be started from %ls (error %lu); no temperatures",
                     path, static_cast<unsigned long>(error));
        }
        return Base::UniqueHandle();
    }
    if (g_missing.exchange(false)) TraceLog(kTraceInfo, "sensor server started from %ls", path);
    Base::UniqueHandle thread(info.hThread);  // not needed: closed on return
    return Base::UniqueHandle(info.hProcess);
}

void LaunchSensorServer() { StartSensorServer(); }

SensorWatch::SensorWatch(Launcher launch) : m_launch(std::move(launch)) {}

bool SensorWatch::Tick(const SensorRecord* record) {
    // A server that could not be started is tried again on each tick too: it may have been
    // put in place since.
    if ((record != nullptr && !IsServerPublishing(record)) || SensorServerMissing()) m_launch();
    return m_ticks++ <= 10;
}

}  // namespace Corvane
