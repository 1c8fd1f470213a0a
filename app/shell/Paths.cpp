/*
 * Builds the program's folder paths from the running executable and the shell's known data
 * folders, each ending in a backslash, and creates a folder chain on demand.
 */
#include "shell/Paths.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdio>

#include "shell/Product.h"

namespace Corvane {

// Strips the file name from the executable's full path and appends a backslash; at a drive root
// the backslash stays, so none is added.
std::wstring GetModuleDirectory() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(::GetModuleHandleW(nullptr), path, MAX_PATH);
    ::PathRemoveFileSpecW(path);
    ::PathAddBackslashW(path);
    return path;
}

std::wstring GetDataFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
    wchar_t tail[MAX_PATH];
    // The tail is a backslash, the product name, " Files" and a closing backslash.
    std::swprintf(tail, MAX_PATH, L"\\%ls Files\\", kProductName);
    return std::wstring(base) + tail;
}

std::wstring GetMachineDataFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
    return std::wstring(base) + L"\\" + kProductName + L"\\";
}

bool EnsureDirectory(const std::wstring& path) {
    if (::PathIsDirectoryW(path.c_str())) return true;
    // Create every parent left to right; the part before the first backslash (the
    // drive) is never created.
    const size_t first = path.find(L'\\');
    // For "C:\\A\\B" the loop creates "C:\\A" only. Failures there, such as a parent that already
    // exists, are ignored; only the last call decides.
    if (first != std::wstring::npos) {
        for (size_t at = path.find(L'\\', first + 1); at != std::wstring::npos;
             at = path.find(L'\\', at + 1)) {
            ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
        }
    }
    ::SetLastError(ERROR_SUCCESS);
    // A folder that exists already, for instance one made by another process after the first
    // check, also counts as success.
    return ::CreateDirectoryW(path.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace Corvane
