#include "harness/GdiCount.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/UniqueHandle.h"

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

// Copies bytes at address of a process (this one when process is null); false when they
// cannot be read.
bool ReadMemory(HANDLE process, uint64_t address, void* out, size_t bytes) {
    if (address == 0 || address + bytes > 0xFFFFFFFFull) return false;
    const void* from = reinterpret_cast<const void*>(static_cast<uintptr_t>(address));
    if (process == nullptr) {
        if (!Readable(address, bytes)) return false;
        std::memcpy(out, from, bytes);
        return true;
    }
    SIZE_T read = 0;
    return ::ReadProcessMemory(process, from, out, bytes, &read) && read == bytes;
}

// The thread's TEB from its own self pointer (fs:0x18).
const char* CurrentTeb() {
    const char* teb = nullptr;
    __asm__("movl %%fs:0x18, %0" : "=r"(teb));
    return teb;
}

// The live entries of the table of the process (null: this one) one of whose threads has
// its 32-bit TEB at teb.
long WineTableCount(HANDLE process, uint64_t teb) {
    uint32_t teb64 = 0;
    uint64_t peb64 = 0;
    uint64_t table = 0;
    if (!ReadMemory(process, teb + kTebGdiBatchCount, &teb64, sizeof(teb64)) ||
        !ReadMemory(process, uint64_t(teb64) + kTeb64Peb, &peb64, sizeof(peb64)) ||
        !ReadMemory(process, peb64 + kPeb64GdiTable, &table, sizeof(table))) {
        return -1;
    }
    std::vector<unsigned char> entries(kEntries * kEntrySize);
    if (!ReadMemory(process, table, entries.data(), entries.size())) return -1;
    long live = 0;
    for (size_t i = 0; i < kEntries; ++i) {
        if (entries[i * kEntrySize + kTypeByte] != 0) ++live;
    }
    return live;
}

// The 32-bit TEB of a thread of the process, or 0.
uint64_t SomeTebOf(DWORD processId) {
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryThread>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    if (query == nullptr) return 0;
    Base::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot.get(), &entry); more;
         more = ::Thread32Next(snapshot.get(), &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        Base::UniqueHandle thread(::OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        if (!thread) continue;
        // THREAD_BASIC_INFORMATION: exit status, TEB, client id, affinity, priorities.
        struct {
            LONG exitStatus;
            void* teb;
            void* clientId[2];
            ULONG_PTR affinity;
            LONG priority;
            LONG basePriority;
        } basic = {};
        if (query(thread.get(), 0 /* ThreadBasicInformation */, &basic, sizeof(basic), nullptr) == 0 &&
            basic.teb != nullptr) {
            return reinterpret_cast<uintptr_t>(basic.teb);
        }
    }
    return 0;
}

// GetGuiResources of the process, or -1 where the system does not count (Wine).
long SystemCount(HANDLE process, DWORD which) {
    ::SetLastError(0);
    const DWORD count = ::GetGuiResources(process, which);
    if (count == 0 && ::GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) return -1;
    return static_cast<long>(count);
}

}  // namespace

long GdiObjectCount() {
    const long count = SystemCount(::GetCurrentProcess(), GR_GDIOBJECTS);
    if (count >= 0) return count;
    return WineTableCount(nullptr, reinterpret_cast<uintptr_t>(CurrentTeb()));
}

long GdiObjectCountOf(DWORD processId) {
    Base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process) return -1;
    const long count = SystemCount(process.get(), GR_GDIOBJECTS);
    if (count >= 0) return count;
    const uint64_t teb = SomeTebOf(processId);
    return teb == 0 ? -1 : WineTableCount(process.get(), teb);
}

long UserObjectCountOf(DWORD processId) {
    Base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    if (!process) return -1;
    return SystemCount(process.get(), GR_USEROBJECTS);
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
