/*
 * Set records a variable's first value before changing it, and the destructor writes all recorded
 * values back, in reverse order of first touch.
 */
#include "support/Environment.h"

#include <windows.h>

#include <algorithm>

namespace TestSupport {

ScopedEnvironment::~ScopedEnvironment() {
    // Each name has one entry; a variable that was absent before its first Set is removed again by
    // passing null.
    for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
        ::SetEnvironmentVariableW(saved->name.c_str(), saved->present ? saved->value.c_str() : nullptr);
    }
}

void ScopedEnvironment::Set(const wchar_t* name, const wchar_t* value) {
    const bool seen = std::any_of(m_saved.begin(), m_saved.end(),
                                  [&](const Saved& saved) { return saved.name == name; });
    // Later Sets of the same name keep the value saved first, so the destructor restores the state
    // from before this object touched the variable.
    if (!seen) {
        Saved saved{name, false, {}};
        // With no buffer, the call returns the size needed including the NUL; 0 is taken to mean
        // the variable is unset.
        const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
        if (size > 0) {
            std::wstring text(size, L'\0');
            const DWORD length = ::GetEnvironmentVariableW(name, &text[0], size);
            // The second call returns the length without the NUL, so the resize drops the trailing
            // zero.
            text.resize(length);
            saved.present = true;
            saved.value = text;
        }
        m_saved.push_back(saved);
    }
    ::SetEnvironmentVariableW(name, value);
}

}  // namespace TestSupport
