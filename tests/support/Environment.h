// Environment variables of this process for a test: the programs it starts inherit them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// Sets and unsets variables for the object's life; when it dies each variable it touched
// is put back as it was before its first change.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    // A null value unsets the variable.
    void Set(const wchar_t* name, const wchar_t* value);
    void Set(const wchar_t* name, const std::wstring& value) { Set(name, value.c_str()); }
    void Unset(const wchar_t* name) { Set(name, nullptr); }

private:
    struct Saved {
        std::wstring name;
        bool present;
        std::wstring value;
    };
    std::vector<Saved> m_saved;  // the first value of each variable touched
};

}  // namespace TestSupport
