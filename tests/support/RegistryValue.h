// A registry value held for a test, and the one the program's update checks read:
// "update_root" under HKLM\SOFTWARE\Halvex.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "base/UniqueHandle.h"

namespace TestSupport {

// Holds one value of a key (created when missing) in one registry view for the object's
// life: what was there before (of any type, or nothing) is put back when the object dies.
// The setters are false when the value could not be written.
class ScopedRegistryValue {
public:
    ScopedRegistryValue(HKEY root, const wchar_t* path, const wchar_t* name, REGSAM view = 0);
    ~ScopedRegistryValue();
    ScopedRegistryValue(const ScopedRegistryValue&) = delete;
    ScopedRegistryValue& operator=(const ScopedRegistryValue&) = delete;

    bool Set(const std::wstring& text);  // REG_SZ
    bool SetDword(DWORD value);
    void Remove();

private:
    Base::RegistryKey m_key;
    std::wstring m_name;
    bool m_hadValue = false;
    DWORD m_oldType = REG_SZ;
    std::vector<BYTE> m_old;
};

// A loopback port that refuses connections: update checks pointed there fail at once
// instead of looking for the real server.
extern const wchar_t kRefusingUpdateRoot[];

// "update_root" in the 64-bit view, where the program reads it (or in another view).
class ScopedUpdateRoot : public ScopedRegistryValue {
public:
    explicit ScopedUpdateRoot(REGSAM view = KEY_WOW64_64KEY);

    bool SetRefusing() { return Set(kRefusingUpdateRoot); }
};

}  // namespace TestSupport
