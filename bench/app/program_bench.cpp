// program_bench: what the real Corvane.exe of the run layout costs while it feeds one
// simulated display (hidsim as libhidapi.dll, the sensor stand-in as the sensor server).
//   1. processor time of the Corvane process over the feeding stretch, as a share of one core,
//      with the tray digits ("Temperature in tray icon") off and then on, one stretch each,
//      and by thread (the program names its threads for what they do);
//   2. its private memory afterwards, beside that of a minimal window program given as many
//      threads, and where the difference lies: under Wine the kernel's anonymous pages by
//      mapping, elsewhere the committed regions by kind (VirtualQueryEx);
//   3. the delay from a new value in the sensor record to the first report carrying it.
// Usage: program_bench [feeding seconds per stretch]   (default 60; 600 for ten minutes)
// The paths of the layout and of minimal_window.exe are compiled in.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "bench/support/Timing.h"

namespace {

using Bench::NowMs;

const DWORD kStartLimitMs = 30000;
const DWORD kExitLimitMs = 20000;
const DWORD kChangeEveryMs = 2000;
const DWORD kReportLimitMs = 6000;  // a value not seen by then counts as missed
const DWORD kPollMs = 5;
// The tray menu's "Temperature in tray icon" item (WM_COMMAND id).
const WPARAM kTrayDigitsItem = 220;

double Mib(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

ULONGLONG FileTimeValue(const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

struct ProcessorTimes {
    ULONGLONG kernel = 0;  // 100 ns units
    ULONGLONG user = 0;
    int threads = 0;
    // Each thread's kernel + user time by its name (SetThreadDescription), or by its id
    // for a thread without one.
    std::map<std::wstring, ULONGLONG> byThread;
};

// A thread's name as the program gave it; "thread <id>" without one.
std::wstring ThreadName(HANDLE thread, DWORD id) {
    using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto get = reinterpret_cast<GetDescription>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    std::wstring name;
    PWSTR text = nullptr;
    if (get != nullptr && SUCCEEDED(get(thread, &text)) && text != nullptr) {
        name = text;
        ::LocalFree(text);
    }
    return name.empty() ? L"thread " + std::to_wstring(id) : name;
}

ProcessorTimes TimesOf(const FILETIME& kernel, const FILETIME& user) {
    ProcessorTimes times;
    times.kernel = FileTimeValue(kernel);
    times.user = FileTimeValue(user);
    return times;
}

// What GetProcessTimes says of the process.
ProcessorTimes ProcessTimes(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return ProcessorTimes();
    return TimesOf(kernel, user);
}

// The sum over the threads the process has now. Wine 8 answers GetProcessTimes for another
// process with the caller's own times, but it reads each thread's times from the kernel; on
// Windows both agree while no thread ends.
ProcessorTimes ThreadTimesOf(DWORD processId) {
    ProcessorTimes sum;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return sum;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != processId) continue;
        HANDLE thread = ::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID);
        if (thread == nullptr) continue;
        FILETIME created, exited, kernel, user;
        if (::GetThreadTimes(thread, &created, &exited, &kernel, &user)) {
            const ProcessorTimes times = TimesOf(kernel, user);
            sum.kernel += times.kernel;
            sum.user += times.user;
            ++sum.threads;
            sum.byThread[ThreadName(thread, entry.th32ThreadID)] += times.kernel + times.user;
        }
        ::CloseHandle(thread);
    }
    ::CloseHandle(snapshot);
    return sum;
}

double SpentMs(const ProcessorTimes& before, const ProcessorTimes& after) {
    return static_cast<double>((after.kernel + after.user) - (before.kernel + before.user)) /
           10000.0;
}

struct Memory {
    int threads = 0;
    SIZE_T privateUsage = 0;   // PrivateUsage
    SIZE_T pagefileUsage = 0;  // PagefileUsage: the same commit charge on Windows
    SIZE_T workingSet = 0;
    // Wine 8 leaves PrivateUsage at 0; PagefileUsage then stands for it.
    SIZE_T Private() const { return privateUsage != 0 ? privateUsage : pagefileUsage; }
};

Memory MemoryOf(HANDLE process) {
    Memory memory;
    memory.threads = ThreadTimesOf(::GetProcessId(process)).threads;
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                               sizeof(counters))) {
        memory.privateUsage = counters.PrivateUsage;
        memory.pagefileUsage = counters.PagefileUsage;
        memory.workingSet = counters.WorkingSetSize;
    }
    return memory;
}

// Where a process's committed memory lies, by the kind of region (VirtualQueryEx): the
// writable pages of each loaded module (its data and the pages relocations or imports
// wrote), the private allocations (heaps, thread stacks, GDI+'s objects, decoded
// images), and mapped views.
struct MemoryMap {
    struct Module {
        std::wstring name;
        SIZE_T writable = 0;  // committed writable or copy-on-write pages
        SIZE_T image = 0;     // committed pages of the image in all
    };
    std::vector<Module> modules;
    SIZE_T privateCommitted = 0;
    SIZE_T mappedCommitted = 0;
};

MemoryMap MapOf(HANDLE process) {
    MemoryMap map;
    std::map<const void*, size_t> moduleAt;
    const BYTE* address = nullptr;
    MEMORY_BASIC_INFORMATION region = {};
    while (::VirtualQueryEx(process, address, &region, sizeof(region)) == sizeof(region)) {
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= address) break;
        address = next;
        if (region.State != MEM_COMMIT) continue;
        const DWORD protect = region.Protect & 0xFF;
        const bool writable = protect == PAGE_READWRITE || protect == PAGE_WRITECOPY ||
                              protect == PAGE_EXECUTE_READWRITE || protect == PAGE_EXECUTE_WRITECOPY;
        if (region.Type == MEM_PRIVATE) {
            map.privateCommitted += region.RegionSize;
        } else if (region.Type == MEM_MAPPED) {
            map.mappedCommitted += region.RegionSize;
        } else if (region.Type == MEM_IMAGE) {
            auto found = moduleAt.find(region.AllocationBase);
            if (found == moduleAt.end()) {
                wchar_t path[MAX_PATH] = {};
                ::GetModuleFileNameExW(process, static_cast<HMODULE>(region.AllocationBase), path, MAX_PATH);
                const wchar_t* name = std::wcsrchr(path, L'\\');
                map.modules.push_back({name != nullptr ? name + 1 : path, 0, 0});
                found = moduleAt.emplace(region.AllocationBase, map.modules.size() - 1).first;
            }
            MemoryMap::Module& module = map.modules[found->second];
            module.image += region.RegionSize;
            if (writable) module.writable += region.RegionSize;
        }
    }
    std::sort(map.modules.begin(), map.modules.end(),
              [](const MemoryMap::Module& a, const MemoryMap::Module& b) { return a.writable > b.writable; });
    return map;
}

// The skin's images as the program would hold them decoded: 4 bytes a pixel, from each
// PNG's header.
SIZE_T DecodedSkinBytes(const std::wstring& skinFolder, int* images) {
    SIZE_T bytes = 0;
    *images = 0;
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW((skinFolder + L"*.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        HANDLE file = ::CreateFileW((skinFolder + found.cFileName).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        BYTE header[24] = {};
        DWORD read = 0;
        if (::ReadFile(file, header, sizeof(header), &read, nullptr) && read == sizeof(header)) {
            auto big = [&](int at) {
                return (DWORD(header[at]) << 24) | (DWORD(header[at + 1]) << 16) | (DWORD(header[at + 2]) << 8) |
                       header[at + 3];
            };
            bytes += static_cast<SIZE_T>(big(16)) * big(20) * 4;  // IHDR width and height
            ++*images;
        }
        ::CloseHandle(file);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return bytes;
}

bool WriteWholeFile(const std::wstring& path, const std::string& text) {
    // The stand-in may have the file open for reading at this moment: try again briefly.
    for (int attempt = 0; attempt < 50; ++attempt) {
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            const BOOL ok = ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written,
                                        nullptr);
            ::CloseHandle(file);
            if (ok && written == text.size()) return true;
        }
        ::Sleep(2);
    }
    return false;
}

void WriteSensorValue(const std::wstring& path, int celsius) {
    char text[64];
    std::snprintf(text, sizeof(text), "cpu=%d\nalive=1\n", celsius);
    if (!WriteWholeFile(path, text)) std::printf("  (could not write the sensor file)\n");
}

// Follows the hidsim log and hands back the number each temperature report shows.
class ReportLog {
public:
    explicit ReportLog(const std::wstring& path) : m_path(path) {}

    // Reads what was appended since the last call; the number shown by the newest report
    // of display 0 goes to *shown (unchanged if none came). Returns the reports read.
    int Poll(int* shown) {
        HANDLE file = ::CreateFileW(m_path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return 0;
        LARGE_INTEGER offset;
        offset.QuadPart = m_offset;
        ::SetFilePointerEx(file, offset, nullptr, FILE_BEGIN);
        char buffer[8192];
        DWORD read = 0;
        while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
            m_pending.append(buffer, read);
            m_offset += read;
        }
        ::CloseHandle(file);

        int reports = 0;
        size_t end;
        while ((end = m_pending.find('\n')) != std::string::npos) {
            const std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            int value = 0;
            if (ParseReport(line, &value)) {
                *shown = value;
                ++reports;
            }
        }
        return reports;
    }

private:
    // "send 0 <length> <hex>": bytes 3, 4 and 5 are the digits (anything above 9 is blank).
    static bool ParseReport(const std::string& line, int* value) {
        if (line.compare(0, 7, "send 0 ") != 0) return false;
        const size_t hex = line.find(' ', 7);
        if (hex == std::string::npos || line.size() < hex + 1 + 12) return false;
        int number = 0;
        for (int i = 3; i <= 5; ++i) {
            const int digit = static_cast<int>(std::strtol(line.substr(hex + 1 + 2 * i, 2).c_str(),
                                                           nullptr, 16));
            number = number * 10 + (digit <= 9 ? digit : 0);
        }
        *value = number;
        return true;
    }

    std::wstring m_path;
    LONGLONG m_offset = 0;
    std::string m_pending;
};

bool StartProcess(const std::wstring& exe, const std::wstring& arguments,
                  PROCESS_INFORMATION* pi, const std::wstring& folder = L"") {
    std::wstring command = L"\"" + exe + L"\"";
    if (!arguments.empty()) command += L" " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    return ::CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                            folder.empty() ? nullptr : folder.c_str(), &si, pi) != FALSE;
}

HWND WaitForWindow(const wchar_t* className, const wchar_t* title, HANDLE process, DWORD limitMs) {
    const ULONGLONG end = ::GetTickCount64() + limitMs;
    while (::GetTickCount64() < end) {
        if (HWND hwnd = ::FindWindowW(className, title)) return hwnd;
        if (::WaitForSingleObject(process, 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
}

// Ends what is left of the processes that the given process started (its sensor server).
int EndChildrenOf(DWORD parent) {
    int ended = 0;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
         more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ParentProcessID != parent) continue;
        if (HANDLE child = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            ::TerminateProcess(child, 1);
            ::WaitForSingleObject(child, 5000);
            ::CloseHandle(child);
            ++ended;
        }
    }
    ::CloseHandle(snapshot);
    return ended;
}

// The first stretch runs with the tray digits off, whatever the user chose before.
void SetTrayDigitsOff() {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Halvex", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                          &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    const wchar_t off[] = L"0";
    ::RegSetValueExW(key, L"tray_digits", 0, REG_SZ, reinterpret_cast<const BYTE*>(off), sizeof(off));
    ::RegCloseKey(key);
}

void SetRefusingUpdateRoot() {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Halvex", 0, nullptr, 0,
                          KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::printf("  (could not set update_root)\n");
        return;
    }
    const wchar_t root[] = L"http://127.0.0.1:9";
    ::RegSetValueExW(key, L"update_root", 0, REG_SZ, reinterpret_cast<const BYTE*>(root),
                     sizeof(root));
    ::RegCloseKey(key);
}


// Under Wine the Linux kernel keeps the true account of private memory: the anonymous
// (written) pages of each mapping, module or not. Drive Z: shows its /proc. The process
// is the one of this Wine session whose first argument ends in the executable's name (its
// kernel name is its main thread's, which the program may have named). Empty where there
// is no such view, or more than one such process.
using AnonymousMap = std::map<std::string, SIZE_T>;  // bytes by mapping name

std::string ReadWholeFile(const std::wstring& path) {
    std::string text;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return text;
    char buffer[16384];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    ::CloseHandle(file);
    return text;
}

AnonymousMap AnonymousOf(const std::string& exeName) {
    AnonymousMap map;
    std::string wanted = exeName;
    for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Other Wine sessions may run a program of the same name: only this session's counts,
    // known by its prefix in the process's environment.
    char prefix[MAX_PATH] = {};
    const DWORD prefixLength = ::GetEnvironmentVariableA("WINEPREFIX", prefix, MAX_PATH);
    const std::string session =
        prefixLength > 0 && prefixLength < MAX_PATH ? std::string("WINEPREFIX=") + prefix + '\0' : "";
    WIN32_FIND_DATAW found = {};
    HANDLE search = ::FindFirstFileW(L"Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE) return map;
    std::wstring folder;
    int matches = 0;
    do {
        if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
        const std::wstring candidate = std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\";
        // Wine puts the executable's Windows path first, its arguments after.
        std::string command = ReadWholeFile(candidate + L"cmdline");
        command = command.substr(0, command.find('\0'));
        for (char& c : command) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (command.size() < wanted.size() ||
            command.compare(command.size() - wanted.size(), wanted.size(), wanted) != 0) {
            continue;
        }
        if (!session.empty() && ReadWholeFile(candidate + L"environ").find(session) == std::string::npos) continue;
        folder = candidate;
        ++matches;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    if (matches != 1) return map;  // none, or not telling which
    const std::string smaps = ReadWholeFile(folder + L"smaps");
    std::string name;
    size_t at = 0;
    while (at < smaps.size()) {
        size_t end = smaps.find('\n', at);
        if (end == std::string::npos) end = smaps.size();
        const std::string line = smaps.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 10, "Anonymous:") == 0) {
            map[name] += static_cast<SIZE_T>(std::strtoull(line.c_str() + 10, nullptr, 10)) * 1024;
            continue;
        }
        // A mapping's first line: "start-end perms offset dev inode [path]".
        const size_t dash = line.find('-');
        if (dash == std::string::npos || dash == 0 || line.find(' ') < dash) continue;
        if (line.find_first_not_of("0123456789abcdef") != dash) continue;
        size_t field = 0, pos = 0;
        while (field < 5 && pos != std::string::npos) {
            pos = line.find(' ', pos);
            if (pos != std::string::npos) pos = line.find_first_not_of(' ', pos);
            ++field;
        }
        name = pos == std::string::npos ? "[anonymous]" : line.substr(pos);
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
    }
    return map;
}

SIZE_T Total(const AnonymousMap& map) {
    SIZE_T total = 0;
    for (const auto& entry : map) total += entry.second;
    return total;
}

// The minimal window program, with idleThreads threads beside its window thread.
Memory MeasureMinimalWindow(int idleThreads, AnonymousMap* anonymous = nullptr) {
    PROCESS_INFORMATION pi = {};
    if (!StartProcess(PROGRAM_BENCH_MINIMAL_W, std::to_wstring(idleThreads), &pi)) {
        std::printf("minimal window program: could not start (%lu)\n", ::GetLastError());
        return Memory();
    }
    const HWND hwnd = WaitForWindow(L"CorvaneBenchMinimalWindow", nullptr, pi.hProcess, kStartLimitMs);
    ::Sleep(2000);  // let it settle like Corvane does over its run
    const Memory memory = MemoryOf(pi.hProcess);
    if (anonymous != nullptr) *anonymous = AnonymousOf("minimal_window.exe");
    if (hwnd != nullptr) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, kExitLimitMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return memory;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 60;
    std::setvbuf(stdout, nullptr, _IONBF, 0);

    const std::wstring layout = PROGRAM_BENCH_LAYOUT_W;
    wchar_t tempBase[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, tempBase);
    const std::wstring scratch =
        std::wstring(tempBase) + L"program_bench_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(scratch.c_str(), nullptr);
    const std::wstring sensorFile = scratch + L"sensor.txt";
    const std::wstring hidLog = scratch + L"hidsim.log";

    std::printf("program_bench: Corvane.exe of %ls, one simulated display, %d s of feeding\n",
                layout.c_str(), seconds);

    // The yardstick first, while nothing else of ours runs.
    const Memory minimal = MeasureMinimalWindow(0);

    if (::FindWindowW(L"DeviceMainDlg", L"DIGITAL") != nullptr) {
        std::printf("a Corvane is already running in this Wine session; stop it first\n");
        return 1;
    }
    SetRefusingUpdateRoot();
    SetTrayDigitsOff();
    int value = 40;
    WriteSensorValue(sensorFile, value);
    ::DeleteFileW(hidLog.c_str());
    ::SetEnvironmentVariableW(L"SENSOR_STANDIN_FILE", sensorFile.c_str());
    ::SetEnvironmentVariableW(L"HIDSIM_LOG", hidLog.c_str());
    // The stand-in publishes a new value within 10 ms, so the delays are the program's own.
    ::SetEnvironmentVariableW(L"SENSOR_STANDIN_PERIOD_MS", L"10");

    PROCESS_INFORMATION pi = {};
    const double startedMs = NowMs();
    if (!StartProcess(layout + L"Corvane.exe", L"", &pi, layout)) {
        std::printf("Corvane.exe: could not start (%lu)\n", ::GetLastError());
        return 1;
    }
    HWND hwnd = WaitForWindow(L"DeviceMainDlg", L"DIGITAL", pi.hProcess, kStartLimitMs);
    if (hwnd == nullptr) {
        std::printf("Corvane.exe: no main window within %lu ms\n", kStartLimitMs);
        ::TerminateProcess(pi.hProcess, 1);
        EndChildrenOf(pi.dwProcessId);
        return 1;
    }
    const double windowMs = NowMs();

    // Feeding is under way once the first report shows the starting value.
    ReportLog log(hidLog);
    int shown = -1;
    const double waitEnd = NowMs() + kStartLimitMs;
    while (shown != value && NowMs() < waitEnd) {
        log.Poll(&shown);
        ::Sleep(20);
    }
    if (shown != value) {
        std::printf("no report showing %d within %lu ms (last shown: %d)\n", value, kStartLimitMs,
                    shown);
    }
    std::printf("start: main window after %.0f ms, first report of %d after %.0f ms\n",
                windowMs - startedMs, value, NowMs() - startedMs);

    // The measured stretches: a new whole number every two seconds, so that the tray
    // digits, when on, are drawn again every two seconds.
    Bench::Samples delays;
    int missed = 0;
    struct Stretch {
        double cpuMs = 0.0;
        double kernelMs = 0.0;
        double userMs = 0.0;
        double elapsedMs = 0.0;
        int reports = 0;
        int threads = 0;
        std::map<std::wstring, double> threadMs;  // by thread name, over the stretch
        double reportedMs = 0.0;  // GetProcessTimes on Corvane.exe
        double ownMs = 0.0;       // the same on this bench
    };
    int step = 0;
    auto measure = [&]() {
        Stretch stretch;
        const ProcessorTimes cpuBefore = ThreadTimesOf(pi.dwProcessId);
        const ProcessorTimes reportedBefore = ProcessTimes(pi.hProcess);
        const ProcessorTimes ownBefore = ProcessTimes(::GetCurrentProcess());
        const double t0 = NowMs();
        const double t1 = t0 + seconds * 1000.0;
        while (NowMs() + kChangeEveryMs <= t1 + 1.0) {
            ++step;
            value = 40 + (step * 7) % 40;  // always differs from the one before
            const double changeMs = NowMs();
            WriteSensorValue(sensorFile, value);
            const double nextChange = changeMs + kChangeEveryMs;
            bool seen = false;
            while (NowMs() < nextChange) {
                stretch.reports += log.Poll(&shown);
                if (!seen && shown == value) {
                    delays.Add(NowMs() - changeMs);
                    seen = true;
                }
                ::Sleep(kPollMs);
            }
            if (!seen) {
                // Keep waiting on the same value a while longer before calling it missed.
                const double giveUp = changeMs + kReportLimitMs;
                while (!seen && NowMs() < giveUp) {
                    stretch.reports += log.Poll(&shown);
                    if (shown == value) {
                        delays.Add(NowMs() - changeMs);
                        seen = true;
                    }
                    ::Sleep(kPollMs);
                }
                if (!seen) ++missed;
            }
        }
        while (NowMs() < t1) {
            stretch.reports += log.Poll(&shown);
            ::Sleep(20);
        }
        stretch.elapsedMs = NowMs() - t0;
        const ProcessorTimes cpuAfter = ThreadTimesOf(pi.dwProcessId);
        stretch.kernelMs = static_cast<double>(cpuAfter.kernel - cpuBefore.kernel) / 10000.0;
        stretch.userMs = static_cast<double>(cpuAfter.user - cpuBefore.user) / 10000.0;
        stretch.cpuMs = stretch.kernelMs + stretch.userMs;
        stretch.threads = cpuAfter.threads;
        for (const auto& thread : cpuAfter.byThread) {
            const auto before = cpuBefore.byThread.find(thread.first);
            const ULONGLONG start = before != cpuBefore.byThread.end() ? before->second : 0;
            stretch.threadMs[thread.first] = static_cast<double>(thread.second - start) / 10000.0;
        }
        stretch.reportedMs = SpentMs(reportedBefore, ProcessTimes(pi.hProcess));
        stretch.ownMs = SpentMs(ownBefore, ProcessTimes(::GetCurrentProcess()));
        return stretch;
    };
    const Stretch digitsOff = measure();
    // The tray menu's "Temperature in tray icon", as its item sends it.
    ::PostMessageW(hwnd, WM_COMMAND, kTrayDigitsItem, 0);
    const Stretch digitsOn = measure();
    // Back to what the user had: off, as this bench set it.
    ::PostMessageW(hwnd, WM_COMMAND, kTrayDigitsItem, 0);
    const Memory corvane = MemoryOf(pi.hProcess);
    const MemoryMap corvaneMap = MapOf(pi.hProcess);
    const AnonymousMap corvaneAnonymous = AnonymousOf("Corvane.exe");

    // Ordered end: close the main window and let the program leave by itself.
    hwnd = ::FindWindowW(L"DeviceMainDlg", L"DIGITAL");
    if (hwnd != nullptr) ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
    const double closeMs = NowMs();
    const bool exited = ::WaitForSingleObject(pi.hProcess, kExitLimitMs) == WAIT_OBJECT_0;
    const double exitMs = NowMs() - closeMs;
    DWORD exitCode = 0;
    if (!exited) {
        ::TerminateProcess(pi.hProcess, 1);
        ::WaitForSingleObject(pi.hProcess, 5000);
    }
    ::GetExitCodeProcess(pi.hProcess, &exitCode);
    const int leftOver = EndChildrenOf(pi.dwProcessId);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);

    // The same number of threads in the yardstick: what is left is not the price of a thread.
    AnonymousMap minimalAnonymous;
    const Memory minimalThreads = MeasureMinimalWindow(std::max(0, corvane.threads - 1), &minimalAnonymous);

    std::printf("\n1. processor time of Corvane.exe (the sum over its %d threads), %d s per stretch\n",
                digitsOn.threads, seconds);
    std::printf("   tray digits:          off            on\n");
    std::printf("   share of one core:    %.4f %%       %.4f %%   (target: under 0.02 %%)\n",
                100.0 * digitsOff.cpuMs / digitsOff.elapsedMs, 100.0 * digitsOn.cpuMs / digitsOn.elapsedMs);
    std::printf("   time:                 %.1f ms       %.1f ms   (kernel %.1f / %.1f, user %.1f / %.1f)\n",
                digitsOff.cpuMs, digitsOn.cpuMs, digitsOff.kernelMs, digitsOn.kernelMs,
                digitsOff.userMs, digitsOn.userMs);
    std::printf("   reports:              %d             %d\n", digitsOff.reports, digitsOn.reports);
    std::printf("   by thread (ms; the threads Corvane names say what they do):\n");
    std::map<std::wstring, int> named;
    for (const auto& thread : digitsOff.threadMs) named[thread.first] = 0;
    for (const auto& thread : digitsOn.threadMs) named[thread.first] = 0;
    for (const auto& thread : named) {
        const auto off = digitsOff.threadMs.find(thread.first);
        const auto on = digitsOn.threadMs.find(thread.first);
        std::printf("     %8.1f  %8.1f   %ls\n", off != digitsOff.threadMs.end() ? off->second : 0.0,
                    on != digitsOn.threadMs.end() ? on->second : 0.0, thread.first.c_str());
    }
    std::printf("   (the times count in the scheduler's 10 ms ticks, so small figures are coarse)\n");
    std::printf("   (GetProcessTimes on Corvane.exe: %.1f ms; on this bench itself: %.1f ms%s)\n",
                digitsOff.reportedMs, digitsOff.ownMs,
                digitsOff.reportedMs == digitsOff.ownMs && digitsOff.reportedMs != digitsOff.cpuMs
                    ? " - the same: it is not Corvane's"
                    : "");

    std::printf("\n2. private memory (PROCESS_MEMORY_COUNTERS_EX via GetProcessMemoryInfo)\n");
    if (corvane.privateUsage == 0 || minimal.privateUsage == 0) {
        std::printf("   (PrivateUsage reads 0 under this Wine: PagefileUsage, the same commit\n"
                    "   charge on Windows, stands in for it)\n");
    }
    std::printf("   Corvane.exe after the run:   %8.2f MiB private, %2d threads   (working set %.2f MiB)\n",
                Mib(corvane.Private()), corvane.threads, Mib(corvane.workingSet));
    std::printf("   minimal window program:      %8.2f MiB private, %2d thread    (working set %.2f MiB)\n",
                Mib(minimal.Private()), minimal.threads, Mib(minimal.workingSet));
    std::printf("   difference:                  %8.2f MiB   (target: under 4 MiB)\n",
                Mib(corvane.Private()) - Mib(minimal.Private()));
    std::printf("   the same program with %d idle threads: %.2f MiB private, %.2f MiB per thread;\n"
                "   Corvane.exe above it: %.2f MiB\n",
                std::max(0, minimalThreads.threads - 1), Mib(minimalThreads.Private()),
                minimalThreads.threads > 1
                    ? (Mib(minimalThreads.Private()) - Mib(minimal.Private())) /
                          (minimalThreads.threads - 1)
                    : 0.0,
                Mib(corvane.Private()) - Mib(minimalThreads.Private()));

    if (!corvaneAnonymous.empty() && !minimalAnonymous.empty()) {
        // Wine's own: the kernel's count, against the thread-matched yardstick.
        std::printf("   where the difference lies (the Linux kernel's anonymous pages by mapping, read\n"
                    "   through drive Z:; a DLL that Wine had to relocate shows as a module here):\n");
        std::printf("       %-26s %9s %9s %9s\n", "mapping", "Corvane", "yardstick", "more");
        std::vector<std::pair<double, std::string>> rows;
        AnonymousMap names = corvaneAnonymous;
        for (const auto& entry : minimalAnonymous) names[entry.first] += 0;
        for (const auto& entry : names) {
            const auto theirs = minimalAnonymous.find(entry.first);
            const SIZE_T ours = corvaneAnonymous.count(entry.first) ? corvaneAnonymous.at(entry.first) : 0;
            const SIZE_T yard = theirs != minimalAnonymous.end() ? theirs->second : 0;
            rows.push_back({Mib(ours) - Mib(yard), entry.first});
        }
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < rows.size() && i < 10; ++i) {
            if (rows[i].first < 0.03) break;
            const std::string& name = rows[i].second;
            const auto theirs = minimalAnonymous.find(name);
            std::printf("       %-26s %9.2f %9.2f %9.2f\n", name.c_str(), Mib(corvaneAnonymous.count(name) ? corvaneAnonymous.at(name) : 0),
                        Mib(theirs != minimalAnonymous.end() ? theirs->second : 0), rows[i].first);
        }
        std::printf("       %-26s %9.2f %9.2f %9.2f\n", "all", Mib(Total(corvaneAnonymous)),
                    Mib(Total(minimalAnonymous)), Mib(Total(corvaneAnonymous)) - Mib(Total(minimalAnonymous)));
    } else {
        std::printf("   where Corvane.exe's committed memory lies (VirtualQueryEx; a writable image page\n"
                    "   is private only once written, so the module figures are upper bounds):\n");
        SIZE_T modulesWritable = 0;
        for (const MemoryMap::Module& module : corvaneMap.modules) modulesWritable += module.writable;
        std::printf("     modules, writable pages:   %8.2f MiB in %u modules; the most:\n", Mib(modulesWritable),
                    static_cast<unsigned>(corvaneMap.modules.size()));
        for (size_t i = 0; i < corvaneMap.modules.size() && i < 8; ++i) {
            std::printf("       %-28ls %8.2f MiB of %.2f MiB\n", corvaneMap.modules[i].name.c_str(),
                        Mib(corvaneMap.modules[i].writable), Mib(corvaneMap.modules[i].image));
        }
        std::printf("     private (heaps, stacks, GDI+, decoded images): %.2f MiB\n",
                    Mib(corvaneMap.privateCommitted));
        std::printf("     mapped views:              %8.2f MiB\n", Mib(corvaneMap.mappedCommitted));
    }
    int skinImages = 0;
    const SIZE_T decoded = DecodedSkinBytes(layout + L"skins\\theme1\\", &skinImages);
    std::printf("     the skin's %d images decoded (4 bytes a pixel), all of them: %.2f MiB\n", skinImages,
                Mib(decoded));

    std::printf("\n3. latency from a new sensor value to its report at the display\n");
    std::printf("   (the sensor stand-in publishes a written value within 10 ms)\n");
    if (delays.Empty()) {
        std::printf("   no samples\n");
    } else {
        std::printf("   samples %u, missed %d\n", static_cast<unsigned>(delays.Count()), missed);
        std::printf("   p50 %.0f ms, p95 %.0f ms, max %.0f ms   (target p95: under 1100 ms)\n",
                    delays.Percentile(0.50), delays.Percentile(0.95), delays.Max());
    }

    std::printf("\nend: %s after %.0f ms, exit code %lu", exited ? "left by itself" : "terminated",
                exitMs, exitCode);
    if (leftOver > 0) std::printf(", %d process(es) it started had to be ended", leftOver);
    std::printf("\n");

    ::DeleteFileW(sensorFile.c_str());
    ::DeleteFileW(hidLog.c_str());
    ::RemoveDirectoryW(scratch.c_str());
    return 0;
}
