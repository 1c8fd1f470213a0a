#include "harness/GdiCount.h"

#include <windows.h>

#include <cstdint>

namespace Harness {

namespace {

// Where Wine keeps the GDI handle table of a 32-bit process: the 32-bit TEB's GdiBatchCount
// holds the address of the 64-bit TEB, whose PEB (at 0x60) holds the table's address at
// 0xF8. The table has 65,536 entries of 24 bytes; an entry is live when its type byte (at 14)
// is not 0.
constexpr size_t kTebGdiBatchCount = 0xF70;
constexpr size_t kTeb64Peb = 0x60;
constexpr size_t kPeb64GdiTable = 0xF8;
constexpr size_t kEntries = 65536;
constexpr size_t kEntrySize = 24;
constexpr size_t kTypeByte = 14;

bool Readable(uint64_t address, size_t bytes) {
    if (address == 0 || address + bytes > 0xFFFFFFFFull) return false;
    MEMORY_BASIC_INFORMATION info = {};
    const auto* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    while (bytes > 0) {
        if (::VirtualQuery(p, &info, sizeof(info)) == 0 || info.State != MEM_COMMIT ||
            (info.Protect & (PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                             PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE)) == 0) {
            return false;
        }
        const size_t left = static_cast<const char*>(info.BaseAddress) + info.RegionSize - p;
        if (left >= bytes) break;
        bytes -= left;
        p += left;
    }
    return true;
}

uint64_t Read64(uint64_t address) {
    return *reinterpret_cast<const uint64_t*>(static_cast<uintptr_t>(address));
}

// The thread's TEB from its own self pointer (fs:0x18).
const char* CurrentTeb() {
    const char* teb = nullptr;
    __asm__("movl %%fs:0x18, %0" : "=r"(teb));
    return teb;
}

long WineTableCount() {
    const char* teb = CurrentTeb();
    const uint64_t teb64 = *reinterpret_cast<const uint32_t*>(teb + kTebGdiBatchCount);
    if (!Readable(teb64 + kTeb64Peb, 8)) return -1;
    const uint64_t peb64 = Read64(teb64 + kTeb64Peb);
    if (!Readable(peb64 + kPeb64GdiTable, 8)) return -1;
    const uint64_t table = Read64(peb64 + kPeb64GdiTable);
    if (!Readable(table, kEntries * kEntrySize)) return -1;
    const auto* entries = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(table));
    long live = 0;
    for (size_t i = 0; i < kEntries; ++i) {
        if (entries[i * kEntrySize + kTypeByte] != 0) ++live;
    }
    return live;
}

}  // namespace

long GdiObjectCount() {
    ::SetLastError(0);
    const DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (count != 0 || ::GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) {
        return static_cast<long>(count);
    }
    return WineTableCount();
}

BOOL CALLBACK CountThreadWindow(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

long ThreadWindowCount() {
    long count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountThreadWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

}  // namespace Harness
