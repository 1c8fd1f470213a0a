// The real Corvane.exe of the run layout (with the sensor stand-in): one instance per
// session, its window, its settings on first start, the sensor server it starts and
// stops, and an ordered shutdown that leaves nothing behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <fstream>
#include <string>

#include "shell/Product.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"
#include "ui/MainWindowLayout.h"

using TestSupport::ChildProcess;
using TestSupport::CountProcesses;
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::FindMainWindow;
using TestSupport::LayoutDir;
using TestSupport::PostTrayEvent;
using TestSupport::ReadAll;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::StoredSetting;
using TestSupport::TestsDir;
using TestSupport::TraceFile;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 20000;

// Counts every top-level window of the main window class, walking them one after another by
// passing the previous match as the start of the next search; the single-instance test needs this
// count because FindMainWindow returns only one window.
int CountMainWindows() {
    int count = 0;
    for (HWND hwnd = ::FindWindowExW(nullptr, nullptr, L"DeviceMainDlg", nullptr); hwnd != nullptr;
         hwnd = ::FindWindowExW(nullptr, hwnd, L"DeviceMainDlg", nullptr)) {
        ++count;
    }
    return count;
}

// Tells whether the program's named mutex is still open anywhere. Open fails and returns null when
// no object by that name exists, and the handle opened here is closed at once so the check itself
// keeps nothing alive.
bool MutexExists() {
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, L"Halvex");
    if (mutex == nullptr) return false;
    ::CloseHandle(mutex);
    return true;
}

// Each test starts from an empty desktop with the update root set to refusing. A fatal failure in
// SetUp skips the test body.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A window left from another run would be found in place of this test's own window and
        // make every check below meaningless.
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
    }

    // Uses EXPECT rather than ASSERT so that a ChildProcess is always returned; a failed start
    // then shows up in the caller's following WaitUntil for the window.
    ChildProcess StartCorvane() {
        ChildProcess corvane;
        EXPECT_TRUE(TestSupport::StartCorvane(corvane));
        return corvane;
    }

    ScopedUpdateRoot m_updateRoot;
};

}  // namespace

TEST_F(ProgramTest, SecondInstanceLeavesAtOnceAndTheFirstRunsOn) {
    ChildProcess first = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    const HWND window = FindMainWindow();

    // Started while the first holds the window, so this one must find it is not alone, end by
    // itself with exit code 0 within the limit, and leave the first's window untouched.
    ChildProcess second = StartCorvane();
    ASSERT_TRUE(second.Wait(kLimitMs));
    EXPECT_EQ(0u, second.ExitCode());
    EXPECT_EQ(1, CountMainWindows());
    EXPECT_TRUE(first.Running());
    // The same handle, not just one window, shows the first instance neither closed nor recreated
    // its window.
    EXPECT_EQ(window, FindMainWindow());

    CloseAndExpectOrderedExit(first, kLimitMs);
}

TEST_F(ProgramTest, MainWindowIsHiddenAtTheWorkAreaCornerAndGeometryIsTraced) {
    ::DeleteFileW(TraceFile().c_str());
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    const HWND hwnd = FindMainWindow();

    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT placed;
    ::GetWindowRect(hwnd, &placed);
    // The expected rectangle is derived from the same work area the program reads, so comparing
    // all four edges checks position and size together.
    const RECT corner = Corvane::MainWindowRect(work);
    EXPECT_EQ(corner.left, placed.left);
    EXPECT_EQ(corner.top, placed.top);
    EXPECT_EQ(corner.right, placed.right);
    EXPECT_EQ(corner.bottom, placed.bottom);
    // Created as popup | visible | clip-siblings | clip-children, then hidden by the modal run.
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); }, kLimitMs));
    // Only the high word is compared, where the general WS_ styles live; the low word holds
    // class-specific bits. WS_VISIBLE is taken out of the expected value because the window was
    // just seen hidden.
    EXPECT_EQ(Corvane::kPopupWindowStyle & ~static_cast<DWORD>(WS_VISIBLE),
              static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)) & 0xFFFF0000u);
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW);

    char expected[128];
    // Formats the trace line exactly as the program must write it, with %ld for the LONG fields of
    // RECT; the file was deleted before the start, so a match can only come from this run.
    std::snprintf(expected, sizeof(expected),
                  "[Info ]screen_width: %d, screen_height: %d, workArea(%ld-%ld-%ld-%ld)",
                  ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), work.left,
                  work.top, work.right, work.bottom);
    EXPECT_NE(std::string::npos, ReadAll(TraceFile()).find(expected)) << expected;

    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(ProgramTest, StartStopsAStaleSensorServer) {
    ScratchDir scratch(L"stale");
    // An idle program copied under the sensor server's file name stands in for a server left from
    // an earlier run.
    const std::wstring stale = scratch.path() + L"SentrelServer.exe";
    ASSERT_TRUE(::CopyFileW((TestsDir() + L"idle_process.exe").c_str(), stale.c_str(), FALSE));
    ChildProcess server;
    ASSERT_TRUE(server.Start(L"\"" + stale + L"\""));

    ChildProcess corvane = StartCorvane();
    // Only EXPECT here so that a live stale server still lets the window check and the ordered
    // close run.
    EXPECT_TRUE(server.Wait(kLimitMs)) << "start-up must stop the sensor server of an earlier run";
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(ProgramTest, RepeatedRunsLeaveNoProcessWindowOrMutexBehind) {
    // Twenty full start and close cycles, each checked for leftovers: any process, window or mutex
    // that outlives a run would show up on a later pass.
    for (int run = 0; run < 20; ++run) {
        ChildProcess corvane = StartCorvane();
        ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs)) << run;
        CloseAndExpectOrderedExit(corvane, kLimitMs);
        // An ASSERT inside the helper only leaves the helper, so a fatal failure there has to be
        // checked here to stop the loop.
        if (HasFatalFailure()) return;
        EXPECT_EQ(nullptr, FindMainWindow()) << run;
        EXPECT_EQ(0, CountProcesses(L"Corvane.exe")) << run;
        EXPECT_EQ(0, CountProcesses(L"SentrelServer.exe")) << run;
        EXPECT_FALSE(MutexExists()) << run;
    }
}

TEST_F(ProgramTest, FirstStartOnACleanAccountSwitchesTheLedsOnAndKeepsCelsius) {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath);
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    EXPECT_EQ(L"1", StoredSetting(L"led_switch"));
    EXPECT_EQ(L"<absent>", StoredSetting(L"tempe_type"));
    CloseAndExpectOrderedExit(corvane, kLimitMs);

    // "0" is rewritten as "1" at the next start.
    HKEY key = nullptr;
    // Only write access is needed. The byte count 4 covers L"0" and its terminator, two wchar_t of
    // 2 bytes each.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExW(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, 0, KEY_SET_VALUE, &key));
    ::RegSetValueExW(key, L"led_switch", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"0"), 4);
    ::RegCloseKey(key);
    ChildProcess again = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    EXPECT_EQ(L"1", StoredSetting(L"led_switch"));
    CloseAndExpectOrderedExit(again, kLimitMs);
}

namespace {
// Copies the folder from into to, with everything below it.
void CopyTree(const std::wstring& from, const std::wstring& to) {
    ::CreateDirectoryW(to.c_str(), nullptr);
    WIN32_FIND_DATAW found;
    // The source folder must end with a backslash, since the wildcard and each name are appended
    // to it directly. A missing or unreadable folder leaves only the empty target.
    HANDLE search = ::FindFirstFileW((from + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // The dot entries name the folder itself and its parent; following them would recurse
        // without end.
        if (name == L"." || name == L"..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CopyTree(from + name + L"\\", to + name + L"\\");
        } else {
            ::CopyFileW((from + name).c_str(), (to + name).c_str(), FALSE);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}
}  // namespace

// Installed under a folder whose name holds a space, with a program named after the
// folder's first word planted beside it: the system's search over the prefixes of an
// unquoted command line would run that program, with the rights of this one.
TEST_F(ProgramTest, InAFolderWithSpacesTheServerRunsAndNoPlantedPrefixProgram) {
    const std::wstring root = L"R:\\";
    // The folder name's first word is also the planted program's name, so a search over the
    // prefixes of an unquoted path would reach R:\Halvex.exe.
    const std::wstring folder = root + L"Halvex Corvane\\";
    const std::wstring planted = root + L"Halvex.exe";
    // Clears what an earlier failed run may have left, so the copy starts from the current layout.
    TestSupport::RemoveTree(folder);
    CopyTree(LayoutDir(), folder);
    ASSERT_TRUE(::CopyFileW((TestsDir() + L"update_launch_marker.exe").c_str(), planted.c_str(), FALSE));
    ::DeleteFileW((planted + L".ran").c_str());

    ChildProcess corvane;
    // Started with a quoted path and the install folder as working directory, as a user start from
    // that folder would be.
    ASSERT_TRUE(corvane.Start(L"\"" + folder + L"Corvane.exe\"", folder));
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 1; }, kLimitMs));
    ::Sleep(1000);  // a start of the planted program would have left its marker by now
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((planted + L".ran").c_str()))
        << "the planted prefix program ran";
    CloseAndExpectOrderedExit(corvane, kLimitMs);
    // Shutdown must also stop the server started from the folder with spaces.
    EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 0; }, kLimitMs));

    ::DeleteFileW(planted.c_str());
    ::DeleteFileW((planted + L".ran").c_str());
    TestSupport::RemoveTree(folder);
}

TEST_F(ProgramTest, StartsTheSensorServerAndStopsItAtShutdown) {
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 1; }, kLimitMs));
    CloseAndExpectOrderedExit(corvane, kLimitMs);
    EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 0; }, kLimitMs));
}

namespace {
// The visible popup menu window of the system menu class, if one is open.
HWND OpenMenuWindow() {
    // A window of this class can be present without a menu on screen, so only a visible one counts
    // as open.
    HWND menu = ::FindWindowW(L"#32768", nullptr);
    return (menu != nullptr && ::IsWindowVisible(menu)) ? menu : nullptr;
}

}  // namespace

TEST_F(ProgramTest, TrayLeftPressShowsTheWindowBackAtItsCorner) {
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    const HWND hwnd = FindMainWindow();
    ::SetWindowPos(hwnd, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    PostTrayEvent(hwnd, WM_RBUTTONDOWN);  // ignored
    PostTrayEvent(hwnd, WM_LBUTTONDBLCLK);  // ignored
    ::Sleep(300);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_EQ(nullptr, OpenMenuWindow()) << "a right press alone opens no menu";

    PostTrayEvent(hwnd, WM_LBUTTONDOWN);
    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT placed = {};
    // Shown first, then moved: wait for both.
    EXPECT_TRUE(WaitUntil(
        [&] {
            ::GetWindowRect(hwnd, &placed);
            // Waits on visibility and the left edge together, since showing and moving arrive one
            // after the other; the remaining edges and the size are checked once both hold.
            return ::IsWindowVisible(hwnd) && placed.left == Corvane::MainWindowRect(work).left;
        },
        kLimitMs));
    EXPECT_EQ(Corvane::MainWindowRect(work).left, placed.left);
    EXPECT_EQ(Corvane::MainWindowRect(work).top, placed.top);
    EXPECT_EQ(Corvane::kMainWindowWidth, placed.right - placed.left);
    EXPECT_EQ(Corvane::kMainWindowHeight, placed.bottom - placed.top);
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(ProgramTest, TrayRightReleaseOpensAMenuAndTheInfoItemsDoNothing) {
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    const HWND hwnd = FindMainWindow();

    // A right release opens the menu; the right press earlier in the other test must not.
    PostTrayEvent(hwnd, WM_RBUTTONUP);
    ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() != nullptr; }, kLimitMs));
    // The items themselves are checked in-process: menus do not cross processes here.
    ::PostMessageW(OpenMenuWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(WaitUntil([] { return OpenMenuWindow() == nullptr; }, kLimitMs));

    ::PostMessageW(hwnd, WM_COMMAND, 203, 0);
    ::PostMessageW(hwnd, WM_COMMAND, 202, 0);
    ::Sleep(500);
    // Neither posted command may end or crash the program.
    EXPECT_TRUE(corvane.Running());
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(ProgramTest, ExitEndsAtOnceAndLeavesTheSensorServerForTheNextStart) {
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    ASSERT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 1; }, kLimitMs));
    ::PostMessageW(FindMainWindow(), WM_COMMAND, 100, 0);
    // The posted command must end the process within the limit with exit code 0, without the
    // ordered shutdown that stops the server.
    ASSERT_TRUE(corvane.Wait(kLimitMs));
    EXPECT_EQ(0u, corvane.ExitCode());
    EXPECT_EQ(nullptr, FindMainWindow());
    EXPECT_EQ(1, CountProcesses(L"SentrelServer.exe")) << "Exit leaves the sensor server running";

    // The next start stops the old server and starts its own.
    ChildProcess next = StartCorvane();
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    ::Sleep(500);
    // Exactly one server after the next start: the leftover was stopped and a new one started, not
    // both kept.
    EXPECT_EQ(1, CountProcesses(L"SentrelServer.exe"));
    CloseAndExpectOrderedExit(next, kLimitMs);
    // This time the ordered shutdown must remove the server as well.
    EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 0; }, kLimitMs));
}
