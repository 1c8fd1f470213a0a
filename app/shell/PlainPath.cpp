/*
 * Checks that a handle is open at exactly a named path and opens directories only when that holds.
 * FullPathName and FinalPathOf both query the size, then fill, and turn any error into an empty
 * string. IsOpenedAt compares the two forms after trimming trailing backslashes.
 * OpenPlainDirectory opens without following reparse points and then applies that check.
 */
#include "shell/PlainPath.h"

#include <cwchar>

namespace Corvane {

std::wstring FullPathName(const std::wstring& path) {
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    // The first call counts the null and the second does not, so a length not below size means the
    // path grew between the calls.
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return std::wstring();
    full.resize(length);
    return full;
}

std::wstring FinalPathOf(HANDLE handle) {
    const DWORD flags = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD size = ::GetFinalPathNameByHandleW(handle, nullptr, 0, flags);
    if (size == 0) return std::wstring();
    std::wstring final(size, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(handle, &final[0], size, flags);
    if (length == 0 || length >= size) return std::wstring();
    final.resize(length);
    const wchar_t kPrefix[] = L"\\\\?\\";
    // Only the plain "\\\\?\\" prefix is removed: "\\\\?\\C:\\Data" becomes "C:\\Data".
    if (final.compare(0, 4, kPrefix) == 0) final.erase(0, 4);
    return final;
}

std::wstring WithoutTrailingBackslash(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

bool IsOpenedAt(HANDLE handle, const std::wstring& path) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    // A reparse point opened as itself is refused, whatever its path.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return false;
    const std::wstring expected = WithoutTrailingBackslash(FullPathName(path));
    const std::wstring final = WithoutTrailingBackslash(FinalPathOf(handle));
    // An empty expected path is refused, so two failed lookups never compare equal.
    return !expected.empty() && _wcsicmp(expected.c_str(), final.c_str()) == 0;
}

Base::UniqueHandle OpenPlainDirectory(const std::wstring& path, DWORD access, DWORD share) {
    const std::wstring folder = WithoutTrailingBackslash(path);
    // Backup semantics let CreateFileW open a directory, and FILE_READ_ATTRIBUTES lets the
    // information queries below succeed.
    Base::UniqueHandle handle(::CreateFileW(folder.c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
    if (!handle) return Base::UniqueHandle();
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!::GetFileInformationByHandle(handle.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || !IsOpenedAt(handle.get(), folder)) {
        return Base::UniqueHandle();
    }
    return handle;
}

}  // namespace Corvane
