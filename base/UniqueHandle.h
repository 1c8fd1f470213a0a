// Unique<Traits>: the one move-only owner of a Windows handle. The traits of a handle kind
// say what "none" is and how to close it:
//   UniqueHandle    a kernel handle: file, process, thread, event, mapping (CloseHandle);
//                   null and INVALID_HANDLE_VALUE both mean none
//   RegistryKey     an open registry key (RegCloseKey)
//   GdiObject<H>    a bitmap, font, brush, pen or region (DeleteObject)
//   MemoryDC        a DC made by CreateCompatibleDC or CreateDC (DeleteDC)
//   LocalMemory     memory a system call allocated for its caller to free with LocalFree
//                   (a security descriptor, a string SID)
//   LoadedModule    a module loaded by LoadLibrary(Ex) (FreeLibrary)
// Other kinds (a WinINet handle) define their traits beside their only users.
#pragma once

#include <windows.h>

#include <utility>

namespace Base {

template <class Traits>
class Unique {
public:
    using Handle = typename Traits::Handle;

    Unique() = default;
    explicit Unique(Handle handle) : m_handle(handle) {}
    ~Unique() { reset(); }

    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : m_handle(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return m_handle; }
    bool valid() const { return Traits::IsValid(m_handle); }
    explicit operator bool() const { return valid(); }

    // Gives up ownership without closing.
    Handle release() { return std::exchange(m_handle, Traits::None()); }
    void reset(Handle handle = Traits::None()) {
        Handle old = std::exchange(m_handle, handle);
        if (Traits::IsValid(old)) Traits::Close(old);
    }
    // Closes what is held and hands out the empty slot for a call that returns a new
    // handle through an out parameter (RegOpenKeyExW and the like).
    Handle* put() {
        reset();
        return &m_handle;
    }

private:
    Handle m_handle = Traits::None();  // owned
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle handle) {
        return handle != nullptr && handle != INVALID_HANDLE_VALUE;
    }
    static void Close(Handle handle) { ::CloseHandle(handle); }
};
using UniqueHandle = Unique<KernelHandleTraits>;

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle key) { return key != nullptr; }
    static void Close(Handle key) { ::RegCloseKey(key); }
};
using RegistryKey = Unique<RegistryKeyTraits>;

template <class H>
struct GdiObjectTraits {
    using Handle = H;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle object) { return object != nullptr; }
    static void Close(Handle object) { ::DeleteObject(object); }
};
template <class H>
using GdiObject = Unique<GdiObjectTraits<H>>;

struct MemoryDCTraits {
    using Handle = HDC;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle dc) { return dc != nullptr; }
    static void Close(Handle dc) { ::DeleteDC(dc); }
};
using MemoryDC = Unique<MemoryDCTraits>;

struct LocalMemoryTraits {
    using Handle = HLOCAL;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle memory) { return memory != nullptr; }
    static void Close(Handle memory) { ::LocalFree(memory); }
};
using LocalMemory = Unique<LocalMemoryTraits>;
struct LoadedModuleTraits {
    using Handle = HMODULE;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle module) { return module != nullptr; }
    static void Close(Handle module) { ::FreeLibrary(module); }
};
using LoadedModule = Unique<LoadedModuleTraits>;

}  // namespace Base
