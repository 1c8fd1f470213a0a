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
// Both answer ERROR_SUCCESS: a process or folder that could not be dealt with does not
// stop the install or the removal.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>
#include <tlhelp32.h>

#include <cwchar>
#include <string>

#include <shlobj.h>

#include "base/UniqueHandle.h"
#include "shell/LogonTask.h"
#include "shell/PlainPath.h"
#include "shell/Product.h"
#include "update/FileOps.h"

namespace {

const wchar_t* const kEndedNames[] = {L"Corvane.exe", L"SentrelServer.exe"};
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

bool IsEndedName(const wchar_t* name) {
    for (const wchar_t* ended : kEndedNames) {
        if (::_wcsicmp(name, ended) == 0) return true;
    }
    return false;
}

bool LiesIn(const std::wstring& path, const std::wstring& folder) {
    return path.size() > folder.size() && ::_wcsnicmp(path.c_str(), folder.c_str(), folder.size()) == 0;
}

void EndIfInFolder(DWORD id, const std::wstring& folder) {
    Base::UniqueHandle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) return;
    wchar_t image[MAX_PATH * 2] = {};
    DWORD length = MAX_PATH * 2;
    if (!::QueryFullProcessImageNameW(process.get(), 0, image, &length)) return;
    if (!LiesIn(std::wstring(image, length), folder)) return;
    if (::TerminateProcess(process.get(), 0)) ::WaitForSingleObject(process.get(), kExitWaitMs);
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
    Base::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (IsEndedName(entry.szExeFile)) EndIfInFolder(entry.th32ProcessID, folder);
    }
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

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall EndInstalledProcesses(MSIHANDLE session) {
    EndInstalled(Property(session, L"CustomActionData"));
    return ERROR_SUCCESS;
}

extern "C" __declspec(dllexport) UINT __stdcall ForgetMachineState(MSIHANDLE) {
    Forget();
    return ERROR_SUCCESS;
}
