/*
 * Saves one registry value's type and bytes when constructed, lets a test replace or delete it,
 * and on destruction writes the saved bytes back or deletes the value. ScopedUpdateRoot fixes the
 * root, key and name to the product's update root.
 */
#include "support/RegistryValue.h"

#include "shell/Product.h"
#include "update/UpdateServer.h"

namespace TestSupport {

ScopedRegistryValue::ScopedRegistryValue(HKEY root, const wchar_t* path, const wchar_t* name,
                                         REGSAM view)
    : m_name(name) {
    ::RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | view, nullptr,
                      m_key.put(), nullptr);
    DWORD size = 0;
    // The first query reads only the type and size, and the second fills a buffer of that size. A
    // missing value leaves m_hadValue false.
    if (m_key && ::RegQueryValueExW(m_key.get(), name, nullptr, &m_oldType, nullptr, &size) ==
                     ERROR_SUCCESS) {
        m_old.resize(size);
        m_hadValue = ::RegQueryValueExW(m_key.get(), name, nullptr, &m_oldType, m_old.data(),
                                        &size) == ERROR_SUCCESS;
        // The second query reports the bytes it actually wrote, so the buffer is trimmed to that
        // count.
        m_old.resize(size);
    }
}

ScopedRegistryValue::~ScopedRegistryValue() {
    if (!m_key) return;
    // A value that was absent at construction is deleted, whether or not a setter wrote it.
    if (m_hadValue) {
        ::RegSetValueExW(m_key.get(), m_name.c_str(), 0, m_oldType, m_old.data(),
                         static_cast<DWORD>(m_old.size()));
    } else {
        ::RegDeleteValueW(m_key.get(), m_name.c_str());
    }
}

bool ScopedRegistryValue::Set(const std::wstring& text) {
    return m_key && ::RegSetValueExW(m_key.get(), m_name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(text.c_str()),
                                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) ==
                        ERROR_SUCCESS;
}

bool ScopedRegistryValue::SetDword(DWORD value) {
    return m_key && ::RegSetValueExW(m_key.get(), m_name.c_str(), 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
                        ERROR_SUCCESS;
}

void ScopedRegistryValue::Remove() {
    if (m_key) ::RegDeleteValueW(m_key.get(), m_name.c_str());
}

const wchar_t kRefusingUpdateRoot[] = L"http://127.0.0.1:9";

ScopedUpdateRoot::ScopedUpdateRoot(REGSAM view)
    : ScopedRegistryValue(HKEY_LOCAL_MACHINE, Corvane::kRegistryKeyPath, Corvane::kUpdateRootValue,
                          view) {}

}  // namespace TestSupport
