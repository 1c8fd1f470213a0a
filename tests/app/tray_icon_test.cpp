// The notification-area icon of the real Corvane.exe of the run layout (with the sensor
// stand-in and the simulated display): added at start, deleted and added once more
// about ten seconds later and then left alone, deleted by Exit before the process ends;
// given again, once, to a shell that restarted, and however many "TaskbarCreated"
// messages come, never left behind and never leaking its picture. Its tip tells the shown
// temperature, and with the tray digits on its picture is the number.
//
// This test plays the shell. Wine's shell32 hands each Shell_NotifyIconW call to the
// window of class "Shell_TrayWnd" on the caller's desktop as WM_COPYDATA (dwData is the
// NIM_ code, the data Wine's own record of the icon), and Wine's own notification area
// cannot be asked what it was told. So Corvane runs on a desktop of its own, where a
// thread of this test owns a Shell_TrayWnd that records every call. Wine's explorer puts
// a hidden Shell_TrayWnd of its own on each desktop it brings up; ours is topmost, so
// that the program's FindWindow finds it first. Like the real shell it keeps the icons it
// was given: an add of an icon it holds fails, and so does a delete of one it lacks.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "shell/Product.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "harness/GdiCount.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"
#include "ui/DigitsIcon.h"
#include "ui/TrayIcon.h"

using Corvane::kTrayIconId;
using TestSupport::ChildProcess;
using TestSupport::FindMainWindow;
using TestSupport::ScopedUpdateRoot;
using TestSupport::StartCorvane;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 20000;
// The icon goes to the shell again about ten seconds after start: allow a slow machine.
const DWORD kReaddLimitMs = 60000;
// The program is watched this long after start, and at least kQuietMs after the re-add.
const ULONGLONG kWatchMs = 25000;
const ULONGLONG kQuietMs = 10000;

const UINT kExit = 100;

// Wine's record of an icon, as it arrives: the window (32 bits), the id, the flags, the
// callback message, the tip (128 characters); the icon's image, when the call carries
// one, is described from byte 944 on (width, height, planes, bits per pixel) and its
// bits follow the record's 960 bytes.
const size_t kWindowAt = 0;
const size_t kIdAt = 4;
const size_t kFlagsAt = 8;
const size_t kCallbackAt = 12;
const size_t kTipAt = 16;
const size_t kTipChars = 128;
const size_t kIconWidthAt = 944;
const size_t kIconHeightAt = 948;
const size_t kRecordSize = 960;

struct IconCall {
    ULONGLONG at = 0;  // GetTickCount64 when the shell got it
    DWORD code = 0;    // NIM_ADD, NIM_MODIFY, NIM_DELETE, ...
    HWND window = nullptr;
    UINT id = 0;
    UINT flags = 0;
    UINT callback = 0;
    std::wstring tip;
    UINT iconWidth = 0;
    UINT iconHeight = 0;
    bool iconBits = false;  // the image's bits came along
    std::vector<BYTE> bits;  // those bits: the mask's, then the colour image's
    bool windowAlive = false;  // the icon's window still existed when the shell got the call
    bool succeeded = false;    // the shell's answer
};

const char* CodeName(DWORD code) {
    switch (code) {
    case NIM_ADD: return "NIM_ADD";
    case NIM_MODIFY: return "NIM_MODIFY";
    case NIM_DELETE: return "NIM_DELETE";
    case NIM_SETFOCUS: return "NIM_SETFOCUS";
    case NIM_SETVERSION: return "NIM_SETVERSION";
    default: return "?";
    }
}

UINT ReadUint(const BYTE* data, size_t at) {
    UINT value = 0;
    std::memcpy(&value, data + at, sizeof(value));
    return value;
}

// The shell on a desktop of its own: a thread attached to it owns the Shell_TrayWnd and
// records the calls; it also answers the lookups that have to be made on that desktop.
class TrayShell {
public:
    explicit TrayShell(const std::wstring& desktop) : m_desktopName(desktop) {
        m_desktop = ::CreateDesktopW(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (m_desktop == nullptr) return;
        m_ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = ::CreateThread(nullptr, 0, &TrayShell::Run, this, 0, nullptr);
        ::WaitForSingleObject(m_ready, kLimitMs);
    }
    ~TrayShell() {
        if (m_window != nullptr) ::PostMessageW(m_window, WM_CLOSE, 0, 0);
        if (m_thread != nullptr) {
            ::WaitForSingleObject(m_thread, kLimitMs);
            ::CloseHandle(m_thread);
        }
        if (m_ready != nullptr) ::CloseHandle(m_ready);
        if (m_desktop != nullptr) ::CloseDesktop(m_desktop);
    }
    TrayShell(const TrayShell&) = delete;
    TrayShell& operator=(const TrayShell&) = delete;

    const std::wstring& Desktop() const { return m_desktopName; }
    HWND Window() const { return m_window; }

    // What FindWindow finds on the desktop: the shell window, the program's main window.
    HWND FoundShell() const { return Ask(kFindShell); }
    HWND FoundMainWindow() const { return Ask(kFindMain); }
    // Broadcasts "TaskbarCreated" on the desktop, as a shell that has just started does
    // (and as any process can).
    void BroadcastTaskbarCreated() const { Ask(kBroadcastCreated); }
    // A shell that restarts: it forgets every icon, then says so.
    void Restart() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_held.clear();
        }
        BroadcastTaskbarCreated();
    }

    std::vector<IconCall> Calls() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    // The icons the shell shows now: window and id.
    std::set<std::pair<HWND, UINT>> Held() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }

private:
    static const UINT kFindShell = WM_APP + 1;
    static const UINT kFindMain = WM_APP + 2;
    static const UINT kBroadcastCreated = WM_APP + 3;

    HWND Ask(UINT question) const {
        DWORD_PTR answer = 0;
        if (m_window == nullptr ||
            !::SendMessageTimeoutW(m_window, question, 0, 0, SMTO_NORMAL, kLimitMs, &answer)) {
            return nullptr;
        }
        return reinterpret_cast<HWND>(answer);
    }

    static DWORD WINAPI Run(void* self) {
        static_cast<TrayShell*>(self)->Serve();
        return 0;
    }

    void Serve() {
        if (::SetThreadDesktop(m_desktop)) {
            WNDCLASSW windowClass = {};
            windowClass.lpfnWndProc = &TrayShell::WindowProc;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"Shell_TrayWnd";
            ::RegisterClassW(&windowClass);
            m_window = ::CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"Shell_TrayWnd", L"",
                                         WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                         windowClass.hInstance, this);
        }
        ::SetEvent(m_ready);
        if (m_window == nullptr) return;
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCCREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
            ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* shell = reinterpret_cast<TrayShell*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (message) {
        case WM_COPYDATA:
            return shell->Record(*reinterpret_cast<const COPYDATASTRUCT*>(lparam)) ? TRUE : FALSE;
        case kFindShell:
            return reinterpret_cast<LRESULT>(::FindWindowW(L"Shell_TrayWnd", nullptr));
        case kFindMain:
            return reinterpret_cast<LRESULT>(FindMainWindow());
        case kBroadcastCreated:
            ::PostMessageW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
            return 0;
        case WM_CLOSE:
            ::DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(hwnd, message, wparam, lparam);
        }
    }

    // Records the call and carries it out as the shell does; its answer.
    bool Record(const COPYDATASTRUCT& data) {
        IconCall call;
        call.at = ::GetTickCount64();
        call.code = static_cast<DWORD>(data.dwData);
        const auto* bytes = static_cast<const BYTE*>(data.lpData);
        if (bytes != nullptr && data.cbData >= kRecordSize) {
            const ULONG_PTR window = ReadUint(bytes, kWindowAt);
            call.window = reinterpret_cast<HWND>(window);
            call.id = ReadUint(bytes, kIdAt);
            call.flags = ReadUint(bytes, kFlagsAt);
            call.callback = ReadUint(bytes, kCallbackAt);
            wchar_t tip[kTipChars + 1] = {};
            std::memcpy(tip, bytes + kTipAt, kTipChars * sizeof(wchar_t));
            call.tip = tip;
            call.iconWidth = ReadUint(bytes, kIconWidthAt);
            call.iconHeight = ReadUint(bytes, kIconHeightAt);
            call.iconBits = data.cbData > kRecordSize;
            if (call.iconBits) call.bits.assign(bytes + kRecordSize, bytes + data.cbData);
            call.windowAlive = ::IsWindow(call.window) != FALSE;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        const std::pair<HWND, UINT> icon(call.window, call.id);
        const bool held = m_held.count(icon) != 0;
        switch (call.code) {
        case NIM_ADD:
            call.succeeded = !held;
            m_held.insert(icon);
            break;
        case NIM_DELETE:
            call.succeeded = held;
            m_held.erase(icon);
            break;
        default:
            call.succeeded = held;
            break;
        }
        m_calls.push_back(call);
        return call.succeeded;
    }

    std::wstring m_desktopName;
    HDESK m_desktop = nullptr;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    HWND m_window = nullptr;  // written by the shell thread before m_ready is set
    mutable std::mutex m_mutex;
    std::vector<IconCall> m_calls;
    std::set<std::pair<HWND, UINT>> m_held;  // guarded by m_mutex
};

std::string Describe(const std::vector<IconCall>& calls, ULONGLONG start) {
    std::string text;
    for (const IconCall& call : calls) {
        char line[160];
        std::snprintf(line, sizeof(line), "  +%llu ms %s id %u flags %u window %p callback %u%s\n",
                      call.at - start, CodeName(call.code), call.id, call.flags,
                      static_cast<void*>(call.window), call.callback,
                      call.succeeded ? "" : " (failed)");
        text += line;
    }
    return text.empty() ? "  (none)\n" : text;
}

size_t CountCalls(const TrayShell& shell) { return shell.Calls().size(); }

// The tip of an icon with no reading yet.
const wchar_t kTipWithoutReading[] = L"Halvex - CPU -- \u00B0C";

class TrayIconTest : public ::testing::Test {
protected:
    TrayIconTest()
        : m_shell(L"tray-shell-" + std::to_wstring(::GetCurrentProcessId())),
          m_scratch(L"tray-icon"),
          m_sensorFile(m_scratch.path() + L"sensor.txt"),
          m_unit(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tempe_type"),
          m_source(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"display_source"),
          m_digits(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tray_digits") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        // The server publishes no reading unless a test writes one: the tip stays the same
        // and the shell gets only the adds and deletes.
        WriteSensor("0");
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_sensorFile);
        ASSERT_TRUE(m_unit.Set(L"0"));
        ASSERT_TRUE(m_source.Set(L"cpu"));
        ASSERT_TRUE(m_digits.Set(L"0"));
    }

    void WriteSensor(const char* cpu) {
        const std::wstring part = m_sensorFile + L".part";
        ASSERT_TRUE(TestSupport::WriteAll(part, std::string("cpu=") + cpu + "\nalive=1\n"));
        ASSERT_TRUE(::MoveFileExW(part.c_str(), m_sensorFile.c_str(), MOVEFILE_REPLACE_EXISTING));
    }

    // Whatever way the test ends, neither the program nor the sensor server it started
    // stays behind (Exit leaves the server running for the next start to stop).
    void TearDown() override {
        m_corvane.Terminate();
        if (m_corvane.Id() != 0) TestSupport::EndChildrenOf(m_corvane.Id());
    }

    // Starts the program on the shell's desktop and waits for its first call to the
    // shell; the program's main window, or null.
    HWND StartOnShell() {
        m_start = ::GetTickCount64();
        if (m_shell.Window() == nullptr ||
            !StartCorvane(m_corvane, m_shell.Desktop()) ||
            !WaitUntil([&] { return CountCalls(m_shell) >= 1; }, kLimitMs)) {
            return nullptr;
        }
        return m_shell.FoundMainWindow();
    }

    ScopedUpdateRoot m_updateRoot;
    TrayShell m_shell;
    TestSupport::ScratchDir m_scratch;
    const std::wstring m_sensorFile;
    TestSupport::ScopedEnvironment m_environment;
    TestSupport::ScopedRegistryValue m_unit;
    TestSupport::ScopedRegistryValue m_source;
    TestSupport::ScopedRegistryValue m_digits;
    ChildProcess m_corvane;
    ULONGLONG m_start = 0;  // when StartOnShell started the program
};

}  // namespace

TEST_F(TrayIconTest, AddedAtStartAddedOnceMoreTenSecondsLaterAndDeletedByExit) {
    ASSERT_NE(nullptr, m_shell.Window()) << "no shell window on a desktop of its own";
    ASSERT_EQ(m_shell.Window(), m_shell.FoundShell())
        << "the program would hand its icon to another Shell_TrayWnd";

    const ULONGLONG start = ::GetTickCount64();
    ASSERT_TRUE(StartCorvane(m_corvane, m_shell.Desktop()));
    ASSERT_TRUE(WaitUntil([&] { return m_shell.FoundMainWindow() != nullptr; }, kLimitMs))
        << "no main window on the program's desktop";
    const HWND mainWindow = m_shell.FoundMainWindow();

    // The start's icon, then its deletion and the second add; then nothing for a while.
    ASSERT_TRUE(WaitUntil([&] { return CountCalls(m_shell) >= 3; }, kReaddLimitMs))
        << Describe(m_shell.Calls(), start)
        << (m_shell.FoundShell() == m_shell.Window() ? "" : "another Shell_TrayWnd is in front\n");
    const ULONGLONG readdAt = m_shell.Calls()[2].at;
    const ULONGLONG quietEnd = std::max(start + kWatchMs, readdAt + kQuietMs);
    ::Sleep(static_cast<DWORD>(quietEnd - std::min(quietEnd, ::GetTickCount64())));
    ASSERT_TRUE(m_corvane.Running());
    const std::vector<IconCall> running = m_shell.Calls();
    ASSERT_EQ(3u, running.size()) << "after the re-add the icon is left alone\n"
                                  << Describe(running, start);

    // Both adds are the same icon of the main window, with its picture and tip, and the
    // callback message the window takes as its tray notification.
    const DWORD expected[] = {NIM_ADD, NIM_DELETE, NIM_ADD};
    for (size_t i = 0; i < running.size(); ++i) {
        const IconCall& call = running[i];
        EXPECT_EQ(expected[i], call.code) << "call " << i << "\n" << Describe(running, start);
        EXPECT_EQ(kTrayIconId, call.id) << "call " << i;
        EXPECT_EQ(mainWindow, call.window) << "call " << i;
        if (call.code != NIM_ADD) continue;
        EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), call.flags) << "call " << i;
        EXPECT_EQ(Corvane::WM_TRAY_NOTIFY, call.callback) << "call " << i;
        EXPECT_TRUE(call.tip == kTipWithoutReading) << "call " << i;
        EXPECT_TRUE(call.iconWidth > 0 && call.iconHeight > 0 && call.iconBits)
            << "call " << i << " carries no icon: " << call.iconWidth << "x" << call.iconHeight;
    }
    // About ten seconds after start, not at once: loosely.
    EXPECT_GE(running[1].at - start, 5000u) << Describe(running, start);

    // Exit as the tray menu's item sends it. The shell gets each call while the program
    // waits for its answer, so a deletion that arrives came from the living process.
    ASSERT_TRUE(::PostMessageW(mainWindow, WM_COMMAND, kExit, 0));
    ASSERT_TRUE(m_corvane.Wait(kLimitMs));
    EXPECT_EQ(0u, m_corvane.ExitCode());
    const std::vector<IconCall> all = m_shell.Calls();
    ASSERT_EQ(4u, all.size()) << Describe(all, start);
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), all[3].code) << Describe(all, start);
    EXPECT_EQ(kTrayIconId, all[3].id);
    EXPECT_EQ(mainWindow, all[3].window);
    EXPECT_TRUE(m_shell.Held().empty()) << Describe(all, start);
    EXPECT_EQ(m_shell.Window(), m_shell.FoundShell()) << "another Shell_TrayWnd came in front";
}

// A shell that restarts has forgotten every icon and says so with "TaskbarCreated": the
// program gives its icon again, once per broadcast, before and apart from its own re-add.
// It deletes first (what a shell that did not restart would still hold), then adds.
TEST_F(TrayIconTest, ARestartedShellGetsTheIconAgain) {
    const HWND mainWindow = StartOnShell();
    ASSERT_NE(nullptr, mainWindow) << Describe(m_shell.Calls(), m_start);
    const ULONGLONG start = m_start;

    m_shell.Restart();
    ASSERT_TRUE(WaitUntil([&] { return CountCalls(m_shell) >= 3; }, kLimitMs))
        << Describe(m_shell.Calls(), start);
    ::Sleep(500);  // a second add for the one broadcast would be here by now
    const std::vector<IconCall> calls = m_shell.Calls();
    ASSERT_EQ(3u, calls.size()) << Describe(calls, start);
    const DWORD expected[] = {NIM_ADD, NIM_DELETE, NIM_ADD};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(expected[i], calls[i].code) << Describe(calls, start);
        EXPECT_EQ(kTrayIconId, calls[i].id);
        EXPECT_EQ(mainWindow, calls[i].window);
    }
    EXPECT_EQ(static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP), calls[2].flags);
    EXPECT_TRUE(calls[2].succeeded) << Describe(calls, start);
    EXPECT_EQ(1u, m_shell.Held().size());
}

// Any process can send "TaskbarCreated", with no shell restart behind it. However often
// it comes, the shell holds one icon of the program, Exit deletes it, and the program
// holds no more GDI objects (an icon's picture is made of them) than before. Windows also
// counts the USER objects (the icons themselves); Wine counts none, so there the GDI
// objects tell.
TEST_F(TrayIconTest, TaskbarCreatedOverAndOverLeavesOneIconAndLeaksNothing) {
    const HWND mainWindow = StartOnShell();
    ASSERT_NE(nullptr, mainWindow) << Describe(m_shell.Calls(), m_start);
    const ULONGLONG start = m_start;
    const DWORD program = m_corvane.Id();
    // Its start is over once its window has been painted and its icon re-added.
    ASSERT_TRUE(WaitUntil([&] { return CountCalls(m_shell) >= 3; }, kReaddLimitMs))
        << Describe(m_shell.Calls(), start);
    const long gdiBefore = Harness::GdiObjectCountOf(program);
    const long userBefore = Harness::UserObjectCountOf(program);
    ASSERT_GT(gdiBefore, 0) << "the program's GDI objects cannot be counted";

    const size_t callsBefore = CountCalls(m_shell);
    const size_t kMessages = 100;
    for (size_t i = 0; i < kMessages; ++i) m_shell.BroadcastTaskbarCreated();
    // Each one gives the icon again, and its add comes last.
    auto addsSince = [&] {
        const std::vector<IconCall> calls = m_shell.Calls();
        return std::count_if(calls.begin() + static_cast<std::ptrdiff_t>(callsBefore), calls.end(),
                             [](const IconCall& call) { return call.code == NIM_ADD; });
    };
    ASSERT_TRUE(WaitUntil([&] { return addsSince() >= static_cast<std::ptrdiff_t>(kMessages); }, kLimitMs))
        << addsSince() << " adds for " << kMessages << " messages";
    EXPECT_EQ(callsBefore + 2 * kMessages, CountCalls(m_shell)) << "a deletion before each add";
    EXPECT_EQ(1u, m_shell.Held().size()) << "the shell holds one icon of the program";
    EXPECT_TRUE(WaitUntil([&] { return Harness::GdiObjectCountOf(program) <= gdiBefore; }, 5000))
        << Harness::GdiObjectCountOf(program) << " GDI objects, " << gdiBefore << " before";
    if (userBefore >= 0) {
        EXPECT_TRUE(WaitUntil([&] { return Harness::UserObjectCountOf(program) <= userBefore; }, 5000))
            << Harness::UserObjectCountOf(program) << " USER objects, " << userBefore << " before";
    }

    ASSERT_TRUE(::PostMessageW(mainWindow, WM_COMMAND, kExit, 0));
    ASSERT_TRUE(m_corvane.Wait(kLimitMs));
    EXPECT_EQ(0u, m_corvane.ExitCode());
    EXPECT_TRUE(m_shell.Held().empty()) << "Exit left the icon behind";
}

// Closing the main window ends the program in order: the icon goes while the window is
// still there (after the worker has stopped), and only then is the window destroyed.
TEST_F(TrayIconTest, CloseDeletesTheIconBeforeTheWindowGoes) {
    const HWND mainWindow = StartOnShell();
    ASSERT_NE(nullptr, mainWindow) << Describe(m_shell.Calls(), m_start);
    const ULONGLONG start = m_start;

    ASSERT_TRUE(::PostMessageW(mainWindow, WM_CLOSE, 0, 0));
    ASSERT_TRUE(m_corvane.Wait(kLimitMs));
    EXPECT_EQ(1u, m_corvane.ExitCode());
    const std::vector<IconCall> calls = m_shell.Calls();
    ASSERT_EQ(2u, calls.size()) << Describe(calls, start);
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[1].code) << Describe(calls, start);
    EXPECT_EQ(mainWindow, calls[1].window);
    EXPECT_TRUE(calls[1].windowAlive) << "the icon was deleted after its window was destroyed";
}

namespace {
// The bits of an icon as Wine's shell32 hands them to the shell: the mask's bitmap bits,
// then the colour image's (GetBitmapBits of each).
std::vector<BYTE> ShellBitsOf(HICON icon) {
    std::vector<BYTE> bits;
    ICONINFO info = {};
    if (icon == nullptr || !::GetIconInfo(icon, &info)) return bits;
    BITMAP mask = {};
    BITMAP colour = {};
    ::GetObjectW(info.hbmMask, sizeof(mask), &mask);
    ::GetObjectW(info.hbmColor, sizeof(colour), &colour);
    const LONG maskBytes = (mask.bmPlanes * mask.bmWidth * mask.bmHeight * mask.bmBitsPixel + 15) / 16 * 2;
    const LONG colourBytes =
        (colour.bmPlanes * colour.bmWidth * colour.bmHeight * colour.bmBitsPixel + 15) / 16 * 2;
    bits.resize(static_cast<size_t>(maskBytes + colourBytes));
    ::GetBitmapBits(info.hbmMask, maskBytes, bits.data());
    ::GetBitmapBits(info.hbmColor, colourBytes, bits.data() + maskBytes);
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    return bits;
}

// This test's own drawing of the tray digits for text, at the system's small icon size.
std::vector<BYTE> DrawnDigits(const wchar_t* text) {
    Corvane::UniqueIcon icon = Corvane::DrawDigitsIcon(text, ::GetSystemMetrics(SM_CXSMICON));
    return ShellBitsOf(icon.get());
}

std::vector<IconCall> CallsOf(const TrayShell& shell, DWORD code, UINT flag) {
    std::vector<IconCall> found;
    for (const IconCall& call : shell.Calls()) {
        if (call.code == code && (call.flags & flag) != 0) found.push_back(call);
    }
    return found;
}

size_t CountTraced(const char* text) {
    const std::string trace = TestSupport::ReadAll(TestSupport::TraceFile());
    size_t count = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++count;
    return count;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow.push_back(c < 128 ? static_cast<char>(c) : '#');
    return narrow;
}
}  // namespace

// The tip tells the shown number, and the shell is told again only when the number does
// change: passes with the same reading modify nothing.
TEST_F(TrayIconTest, TheTipTellsTheShownTemperatureOnlyWhenItChanges) {
    ::DeleteFileW(TestSupport::TraceFile().c_str());
    WriteSensor("45.9");
    ASSERT_TRUE(m_unit.Set(L"1"));
    const HWND mainWindow = StartOnShell();
    ASSERT_NE(nullptr, mainWindow) << Describe(m_shell.Calls(), m_start);
    auto tips = [&] {
        std::vector<std::wstring> texts;
        for (const IconCall& call : CallsOf(m_shell, NIM_MODIFY, NIF_TIP)) texts.push_back(call.tip);
        return texts;
    };
    const std::wstring first = L"Halvex - CPU 113 \u00B0F";  // 45 degrees Celsius
    ASSERT_TRUE(WaitUntil([&] { return !tips().empty(); }, kLimitMs)) << Describe(m_shell.Calls(), m_start);
    EXPECT_EQ(first, tips()[0]) << Narrow(tips()[0]);
    // More passes with the same number: no more tips.
    const size_t passes = CountTraced("cpu_temperatures:");
    ASSERT_TRUE(WaitUntil([&] { return CountTraced("cpu_temperatures:") >= passes + 3; }, kLimitMs));
    EXPECT_EQ(1u, tips().size()) << Describe(m_shell.Calls(), m_start);

    WriteSensor("61.2");
    ASSERT_TRUE(WaitUntil([&] { return tips().size() >= 2; }, kLimitMs)) << Describe(m_shell.Calls(), m_start);
    EXPECT_EQ(L"Halvex - CPU 141 \u00B0F", tips()[1]) << Narrow(tips()[1]);
    const size_t later = CountTraced("cpu_temperatures:");
    ASSERT_TRUE(WaitUntil([&] { return CountTraced("cpu_temperatures:") >= later + 3; }, kLimitMs));
    EXPECT_EQ(2u, tips().size()) << Describe(m_shell.Calls(), m_start);
    // Only the tip's flag: the picture and the callback stay as added.
    for (const IconCall& call : CallsOf(m_shell, NIM_MODIFY, NIF_TIP)) {
        EXPECT_EQ(static_cast<UINT>(NIF_TIP), call.flags);
    }
}

// With "Temperature in tray icon" on, the icon's picture is the shown number (compared
// with this test's drawing of the same number), from the re-add on and at each change;
// turned off from the menu, the skin's icon is back.
TEST_F(TrayIconTest, WithTrayDigitsTheIconShowsTheNumber) {
    WriteSensor("45.9");
    ASSERT_TRUE(m_digits.Set(L"1"));
    const std::vector<BYTE> dashes = DrawnDigits(L"--");
    const std::vector<BYTE> digits45 = DrawnDigits(L"45");
    const std::vector<BYTE> digits61 = DrawnDigits(L"61");
    ASSERT_FALSE(digits45.empty());
    ASSERT_NE(digits45, digits61);
    const HWND mainWindow = StartOnShell();
    ASSERT_NE(nullptr, mainWindow) << Describe(m_shell.Calls(), m_start);
    const std::vector<IconCall> firstAdd = CallsOf(m_shell, NIM_ADD, NIF_ICON);
    ASSERT_FALSE(firstAdd.empty());
    EXPECT_EQ(dashes, firstAdd[0].bits) << "no reading at the first add";

    // The number's picture as soon as it is read; the re-add ten seconds on keeps it.
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<IconCall> modifies = CallsOf(m_shell, NIM_MODIFY, NIF_ICON);
            return !modifies.empty() && modifies.back().bits == digits45;
        },
        kLimitMs))
        << Describe(m_shell.Calls(), m_start);
    ASSERT_TRUE(WaitUntil([&] { return CallsOf(m_shell, NIM_ADD, NIF_ICON).size() >= 2; }, kReaddLimitMs))
        << Describe(m_shell.Calls(), m_start);
    EXPECT_EQ(digits45, CallsOf(m_shell, NIM_ADD, NIF_ICON)[1].bits) << "the re-add shows the number";

    WriteSensor("61.2");
    EXPECT_TRUE(WaitUntil([&] { return CallsOf(m_shell, NIM_MODIFY, NIF_ICON).back().bits == digits61; },
                          kLimitMs))
        << Describe(m_shell.Calls(), m_start);
    const size_t redraws = CallsOf(m_shell, NIM_MODIFY, NIF_ICON).size();

    // The menu's toggle: the skin's icon again, as the program loads it.
    ASSERT_TRUE(::PostMessageW(mainWindow, WM_COMMAND, Corvane::ID_MENU_TRAY_DIGITS, 0));
    EXPECT_TRUE(WaitUntil([&] { return CallsOf(m_shell, NIM_MODIFY, NIF_ICON).size() > redraws; }, kLimitMs));
    const std::wstring skinIcon = TestSupport::LayoutDir() + L"skins\\theme1\\Corvane.ico";
    HICON skin = static_cast<HICON>(::LoadImageW(nullptr, skinIcon.c_str(), IMAGE_ICON, 0, 0,
                                                 LR_LOADFROMFILE | LR_DEFAULTSIZE));
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(ShellBitsOf(skin), CallsOf(m_shell, NIM_MODIFY, NIF_ICON).back().bits);
    ::DestroyIcon(skin);
    EXPECT_TRUE(WaitUntil([] { return TestSupport::StoredSetting(L"tray_digits") == L"0"; }, kLimitMs));
}

// The package as built here carries no sensor server. Run so (the installed layout, from a
// folder of its own without the server's folders), the tip says the server is missing and
// the trace names the path tried, once; a server put in place later is found by a later
// attempt, and the tip tells temperatures again.
TEST_F(TrayIconTest, WithoutASensorServerTheTipSaysSoUntilOneIsFound) {
    const std::wstring folder = m_scratch.path() + L"program\\";
    ASSERT_TRUE(TestSupport::CopyTree(TestSupport::OutDir(), folder, {L"Fennick", L"FennickWin7"}));
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((folder + L"Fennick").c_str()));
    ::DeleteFileW(TestSupport::TraceFile().c_str());
    const auto tipSays = [&](const std::wstring& text) {
        const std::vector<IconCall> calls = m_shell.Calls();
        return !calls.empty() && calls.back().tip == text;
    };
    const auto traceLines = [](const char* text) {
        size_t count = 0;
        for (const std::string& line : TestSupport::ReadLines(TestSupport::TraceFile())) {
            if (line.find(text) != std::string::npos) ++count;
        }
        return count;
    };
    ASSERT_TRUE(m_corvane.Start(L"\"" + folder + L"Corvane.exe\"", folder, m_shell.Desktop()));
    const std::wstring missing = L"Halvex - sensor server missing";
    ASSERT_TRUE(WaitUntil([&] { return tipSays(missing); }, kLimitMs)) << Describe(m_shell.Calls(), 0);
    // A watch tick later (the program tries again on each) the server is still missing, and
    // the trace has said so once.
    ::Sleep(5000 + 1000);
    EXPECT_TRUE(tipSays(missing));
    EXPECT_EQ(1u, traceLines("sensor server could not be started from")) << TestSupport::ReadAll(TestSupport::TraceFile());
    EXPECT_EQ(1u, traceLines("\\Fennick\\SentrelServer.exe")) << "the path tried is named";

    // The maker's server (the stand-in) where the program looks: the next attempt finds it.
    for (const wchar_t* server : {L"Fennick", L"FennickWin7"}) {
        ASSERT_TRUE(TestSupport::CopyTree(TestSupport::LayoutDir() + server, folder + server));
    }
    EXPECT_TRUE(WaitUntil([&] { return tipSays(kTipWithoutReading); }, 2 * kLimitMs))
        << Describe(m_shell.Calls(), 0);
    EXPECT_EQ(1u, traceLines("sensor server started from"));
}
