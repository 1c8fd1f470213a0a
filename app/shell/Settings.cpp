#include "shell/Settings.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "base/UniqueHandle.h"
#include "shell/Product.h"

namespace Corvane {
int ReadSettingInt(const wchar_t* name) { return ::_wtoi(ReadSettingText(name).c_str()); }

std::wstring ReadSettingText(const wchar_t* name) {
    const wchar_t* path = kRegistryKeyPath;
    Base::RegistryKey key;
    // Each open asks for what its own call needs and no more.
    const LONG opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, key.put());
    if (opened == ERROR_FILE_NOT_FOUND) {
        // The new key is empty: it is only created here, never read or written.
        Base::RegistryKey created;
        ::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_QUERY_VALUE, nullptr, created.put(), nullptr);
        return std::wstring();
    }
    if (opened != ERROR_SUCCESS) return std::wstring();

    // 255 bytes for at most 127 characters and the null; a longer value does not fit
    // and reads as empty (0 as a number).
    wchar_t buffer[256] = {};
    DWORD type = REG_SZ;
    DWORD size = 255;
    const LONG queried = ::RegQueryValueExW(key.get(), name, nullptr, &type,
                                            reinterpret_cast<BYTE*>(buffer), &size);
    // The buffer's contents are undefined when the value did not fit.
    if (queried != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::wstring();
    buffer[255] = L'\0';
    return buffer;
}

void WriteSetting(const wchar_t* name, const wchar_t* text) {
    const wchar_t* path = kRegistryKeyPath;
    Base::RegistryKey key;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) {
        return;
    }
    const DWORD bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    ::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

}  // namespace Corvane
