#include "support/UnixLink.h"

#include <windows.h>

#include <cstdlib>

#include "base/Text.h"
#include "support/ChildProcess.h"
#include "support/Wait.h"

namespace TestSupport {
namespace {

// Wine's own export: the Unix form of a Windows path (freed with HeapFree).
using UnixNameFn = char*(__cdecl*)(const wchar_t*);

std::wstring UnixPath(const std::wstring& path) {
    auto toUnix = reinterpret_cast<UnixNameFn>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return std::wstring();
    char* unix = toUnix(path.c_str());
    if (unix == nullptr) return std::wstring();
    std::wstring wide = Base::Widen(unix);
    ::HeapFree(::GetProcessHeap(), 0, unix);
    return wide;
}

// Starts a Unix program; Wine gives no usable handle for one (its end and exit code
// cannot be waited for), so the caller watches for the program's effect.
bool StartUnix(const std::wstring& commandLine) {
    ChildProcess process;
    return process.Start(commandLine);
}

DWORD AttributesOf(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

std::wstring WithoutTrailingBackslash(std::wstring path) {
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

}  // namespace

bool MakeUnixLink(const std::wstring& link, const std::wstring& target) {
    const std::wstring path = WithoutTrailingBackslash(link);
    const std::wstring from = UnixPath(path);
    const std::wstring to = UnixPath(WithoutTrailingBackslash(target));
    if (from.empty() || to.empty() || !StartUnix(L"Z:\\bin\\ln -s \"" + to + L"\" \"" + from + L"\"")) return false;
    return WaitUntil([&] { return AttributesOf(path) != INVALID_FILE_ATTRIBUTES; }, 10000);
}

bool RemoveUnixLink(const std::wstring& link) {
    const std::wstring path = WithoutTrailingBackslash(link);
    const std::wstring from = UnixPath(path);
    if (from.empty() || !StartUnix(L"Z:\\bin\\rm -f \"" + from + L"\"")) return false;
    return WaitUntil([&] { return AttributesOf(path) == INVALID_FILE_ATTRIBUTES; }, 10000);
}

}  // namespace TestSupport
