// installer_actions.dll: the package's own custom actions, stored in the package and
// called by Windows Installer with the install session.
//
//   EndInstalledProcesses (deferred, as the system, before files are removed or replaced)
//     Ends every running Corvane.exe and SentrelServer.exe whose executable lies in the
//     installed folder or below it, and waits for each to be gone. The program may be
//     running (elevated, so only the system's token can end it when the package was
//     started by an ordinary user), and it leaves the sensor server running when the user
//     exits it. Processes of these names elsewhere are left alone. A deferred action reads
//     no property but CustomActionData: the installed folder comes that way, set from
//     INSTALLDIR by the property action of the same name.
//   ForgetMachineState (deferred, as the system, on removal)
//     Deletes the logon task and everything in the per-machine folder (the update folders
//     the program unpacked into), then the folder itself. The folder is walked by handle
//     (EmptyFolder's walk): a link in its place or anywhere below it is removed as a link
//     and nothing is followed through it. The user's settings stay.
//
//   CompleteProgramsEntry (immediate, after the install)
//     Fills in the installed-programs entry's DisplayIcon (the installed program) and
//     EstimatedSize (CORVANE_ESTIMATED_SIZE, KiB) where the installer left them out or at
//     0, as Wine's does; where Windows Installer wrote them it changes nothing.
//   NoteRunningProgram (immediate, before anything is removed or replaced)
//     Sets CORVANE_RESTART to 1 when a Corvane.exe runs from the installed folder: an
//     upgrade installed by hand ends the running program, and StartInstalledProgram
//     starts the new one. A program that was not running is not started.
//   StartInstalledProgram (immediate, after the install, when CORVANE_RESTART is set and
//     the product stays installed)
//     Starts the installed Corvane.exe as the user who runs the package, by the shell,
//     so that the program's manifest asks Windows for its elevation.
//
// All answer ERROR_SUCCESS: a process or folder that could not be dealt with does not
// stop the install or the removal.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <tlhelp32.h>

#include <cwchar>
#include <string>

#include <shellapi.h>
#include <shlobj.h>

#include "base/UniqueHandle.h"
#include "shell/LogonTask.h"
#include "shell/PlainPath.h"
#include "shell/Product.h"
#include "update/FileOps.h"

namespace {

const wchar_t* const kEndedNames[] = {L"Corvane.exe", L"SentrelServer.exe", nullptr};
const wchar_t* const kProgramName[] = {L"Corvane.exe", nullptr};
const DWORD kExitWaitMs = 10000;

// The folder as a full path with one trailing backslash.
std::wstring FullFolder(const wchar_t* folder) {
    wchar_t full[MAX_PATH * 2] = {};
    const DWORD length = ::GetFullPathNameW(folder, MAX_PATH * 2, full, nullptr);
    if (length == 0 || length >= MAX_PATH * 2) return std::wstring();
    std::wstring path(full, length);
    if (path.back() != L'\\') path += L'\\';
    return path;
}

bool LiesIn(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && ::_wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

// The process, opened with access, when its executable lies in folder; else empty.
Base::UniqueHandle OpenIfInFolder(DWORD id, const std::wstring& folder, DWORD access) {
    Base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | access, FALSE, id));
    if (!process) return process;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    if (!::QueryFullProcessImageNameW(process.get(), 0, image, &length) ||
        !LiesIn(std::wstring(image, length), folder)) {
        return Base::UniqueHandle();
    }
    return process;
}

// Calls visit(process id) for each running process of one of names (nullptr ends the list).
template <typename Visit>
void ForEachProcessNamed(const wchar_t* const* names, Visit visit) {
    Base::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        for (const wchar_t* const* name = names; *name != nullptr; ++name) {
            if (::_wcsicmp(entry.szExeFile, *name) == 0) visit(entry.th32ProcessID);
        }
    }
}

// The session's property, or empty.
std::wstring Property(MSIHANDLE session, const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    if (::MsiGetPropertyW(session, name, value, &length) != ERROR_SUCCESS) return std::wstring();
    return std::wstring(value, length);
}

void EndInstalled(const std::wstring& installed) {
    if (installed.empty()) return;
    const std::wstring folder = FullFolder(installed.c_str());
    if (folder.empty()) return;
    ForEachProcessNamed(kEndedNames, [&](DWORD id) {
        Base::UniqueHandle process = OpenIfInFolder(id, folder, PROCESS_TERMINATE | SYNCHRONIZE);
        if (process && ::TerminateProcess(process.get(), 0)) ::WaitForSingleObject(process.get(), kExitWaitMs);
    });
}

bool ProgramRunsFrom(const std::wstring& installed) {
    if (installed.empty()) return false;
    const std::wstring folder = FullFolder(installed.c_str());
    if (folder.empty()) return false;
    bool runs = false;
    ForEachProcessNamed(kProgramName, [&](DWORD id) {
        if (OpenIfInFolder(id, folder, 0)) runs = true;
    });
    return runs;
}

void StartProgramIn(const std::wstring& installed) {
    const std::wstring folder = FullFolder(installed.c_str());
    if (folder.empty()) return;
    const std::wstring program = folder + L"Corvane.exe";
    SHELLEXECUTEINFOW start = {};
    start.cbSize = sizeof(start);
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.lpVerb = L"open";
    start.lpFile = program.c_str();
    start.lpDirectory = folder.c_str();
    start.nShow = SW_SHOWNORMAL;
    ::ShellExecuteExW(&start);
}

void Forget() {
    Corvane::DeleteLogonTask();
    // The machine folder "Halvex" is taken from the common application data folder's
    // handle, so a link in its place is met as an entry of that folder.
    wchar_t common[MAX_PATH + 1] = {};
    if (::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common) != S_OK) return;
    Base::UniqueHandle folder = Corvane::OpenPlainDirectory(
        common, FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (folder) Corvane::RemoveEntry(folder.get(), Corvane::kProductName);
}

// The product's installed-programs entry, in this 32-bit module's own view of the
// registry, where the installer keeps a 32-bit package's entry.
void CompleteEntry(const std::wstring& product, const std::wstring& kib, const std::wstring& installed) {
    const DWORD size = std::wcstoul(kib.c_str(), nullptr, 10);
    const std::wstring folder = FullFolder(installed.c_str());
    if (product.empty() || folder.empty()) return;
    const std::wstring path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + product;
    HKEY raw = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        &raw) != ERROR_SUCCESS) {
        return;
    }
    Base::RegistryKey entry(raw);
    DWORD stored = 0, length = sizeof(stored);
    if (::RegQueryValueExW(entry.get(), L"EstimatedSize", nullptr, nullptr, reinterpret_cast<BYTE*>(&stored),
                           &length) != ERROR_SUCCESS || stored == 0) {
        ::RegSetValueExW(entry.get(), L"EstimatedSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&size),
                         sizeof(size));
    }
    if (::RegQueryValueExW(entry.get(), L"DisplayIcon", nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
        const std::wstring icon = folder + L"Corvane.exe,0";
        ::RegSetValueExW(entry.get(), L"DisplayIcon", 0, REG_SZ, reinterpret_cast<const BYTE*>(icon.c_str()),
                         static_cast<DWORD>((icon.size() + 1) * sizeof(wchar_t)));
    }
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall EndInstalledProcesses(MSIHANDLE session) {
    EndInstalled(Property(session, L"CustomActionData"));
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall CompleteProgramsEntry(MSIHANDLE session) {
    CompleteEntry(Property(session, L"ProductCode"), Property(session, L"CORVANE_ESTIMATED_SIZE"),
                  Property(session, L"INSTALLDIR"));
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall NoteRunningProgram(MSIHANDLE session) {
    if (ProgramRunsFrom(Property(session, L"INSTALLDIR"))) ::MsiSetPropertyW(session, L"CORVANE_RESTART", L"1");
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall StartInstalledProgram(MSIHANDLE session) {
    StartProgramIn(Property(session, L"INSTALLDIR"));
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall ForgetMachineState(MSIHANDLE) {
    Forget();
    return ERROR_SUCCESS;
}
