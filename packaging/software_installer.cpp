// Software-<version>.exe: the program that the update archive holds. The running program
// unpacks the archive into its update folder (made for administrators only), starts this
// program from there and ends itself. This program runs the package that lies beside it,
// "<system folder>\msiexec.exe /i <own folder>\Corvane-<version>.msi /qb", waits for it,
// and when the install succeeded starts the installed Corvane.exe. Only full paths: the
// package from its own folder, msiexec from the system folder, the program from where
// Windows Installer placed it. Exit code: msiexec's, or 1 when it could not be started.
//
// This program runs from a download or update folder, where anything may lie beside it,
// and Windows looks for a DLL in the program's own folder first unless it is one of the
// system's known DLLs. So the program imports known DLLs only (kernel32, and msvcrt for
// the C run-time), restricts the search to the system folder first thing, and loads
// msi.dll (no known DLL) from the system folder itself.
#include <windows.h>
#include <msi.h>

#include <string>

#include "base/UniqueHandle.h"

#ifndef CORVANE_VERSION_TEXT
#error "CORVANE_VERSION_TEXT names the version of the package this program installs"
#endif

namespace {

// The installed program is the key file of the package's "Program" component.
const wchar_t kProgramComponent[] = L"{3B7F9C10-5A2E-4D61-8C3F-1E6A2B9D4F71}";

// From here on every DLL load, also those of the DLLs loaded later, searches the system
// folder alone. SetDefaultDllDirectories is looked up: Windows 7 has it only with
// KB2533623, and importing it would keep the program from starting without.
void SearchSystemFolderOnly() {
    using SetDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDirectories = reinterpret_cast<SetDirectoriesFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDirectories != nullptr) setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// msi.dll of the system folder, by its full name where the search cannot be restricted.
Base::LoadedModule LoadSystemMsi(const std::wstring& systemFolder) {
    Base::LoadedModule msi(::LoadLibraryExW(L"msi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    if (!msi) msi.reset(::LoadLibraryExW((systemFolder + L"msi.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    return msi;
}

std::wstring OwnFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return std::wstring();
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring SystemFolder() {
    wchar_t path[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    return std::wstring(path, length) + L'\\';
}

// Runs commandLine with application (a full path) and working folder; its exit code, or
// -1 when it could not be started.
long RunAndWait(const std::wstring& application, std::wstring commandLine, const std::wstring& folder) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(application.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &info)) {
        return -1;
    }
    Base::UniqueHandle process(info.hProcess);
    Base::UniqueHandle thread(info.hThread);
    ::WaitForSingleObject(process.get(), INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

void StartInstalledProgram(const std::wstring& systemFolder) {
    using LocateFn = INSTALLSTATE(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);
    const Base::LoadedModule msi = LoadSystemMsi(systemFolder);
    const auto locate = msi ? reinterpret_cast<LocateFn>(reinterpret_cast<void*>(
                                  ::GetProcAddress(msi.get(), "MsiLocateComponentW")))
                            : nullptr;
    if (locate == nullptr) return;
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    const INSTALLSTATE state = locate(kProgramComponent, path, &length);
    if (state != INSTALLSTATE_LOCAL) return;
    std::wstring program(path, length);
    std::wstring folder = program.substr(0, program.find_last_of(L'\\') + 1);
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                         folder.c_str(), &startup, &info)) {
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    SearchSystemFolderOnly();
    const std::wstring own = OwnFolder();
    const std::wstring system = SystemFolder();
    if (own.empty() || system.empty()) return 1;

    const std::wstring msiexec = system + L"msiexec.exe";
    const std::wstring package = own + L"Corvane-" CORVANE_VERSION_TEXT L".msi";
    const long code = RunAndWait(msiexec, L"\"" + msiexec + L"\" /i \"" + package + L"\" /qb", own);
    if (code < 0) return 1;
    // 3010: installed, a restart completes it.
    if (code == ERROR_SUCCESS || code == ERROR_SUCCESS_REBOOT_REQUIRED) StartInstalledProgram(system);
    return static_cast<int>(code);
}
