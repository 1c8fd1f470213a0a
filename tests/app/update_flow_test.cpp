// The real Corvane.exe against the update-server stand-in: a newer software version is
// offered at start; YES downloads, unpacks and starts the installer and ends the
// program, NO leaves it running.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/RegistryValue.h"
#include "support/TopWindow.h"
#include "support/Wait.h"
#include "update/update_fixtures.h"

using TestSupport::ChildProcess;
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::ScopedUpdateRoot;
using TestSupport::StartCorvane;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 30000;

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

HWND FindPrompt(DWORD processId) { return TestSupport::FindUpdatePrompt(processId); }

// Clicks a point of the box's 380 x 200 client area the way the mouse does.
void ClickAt(HWND box, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    ::PostMessageW(box, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(box, WM_LBUTTONUP, 0, at);
}

// The centres of "YES" (70..170) and "NO" (210..310), both at 160..190.
const int kYesX = 120;
const int kNoX = 260;
const int kButtonY = 175;

class UpdateFlowTest : public ::testing::Test {
protected:
    void SetUp() override { Begin(L"/sw-newer", L"1.0.0.12"); }

    // Starts the program against root below the server, which offers version, and waits
    // for its prompt.
    void Begin(const std::wstring& root, const std::wstring& version) {
        ASSERT_FALSE(UpdateTests::ServerUrl().empty()) << "the update-server stand-in is not running";
        ASSERT_TRUE(m_updateRoot.Set(UpdateTests::ServerUrl() + root));
        m_program = L"Software-" + version + L".exe";
        m_earlier = UpdateTests::FoldersIn(UpdateTests::MachineUpdatesFolder());
        ASSERT_TRUE(StartCorvane(m_corvane));
        ASSERT_TRUE(WaitUntil([&] { return FindPrompt(m_corvane.Id()) != nullptr; }, kLimitMs))
            << "no update prompt";
        m_box = FindPrompt(m_corvane.Id());
    }

    // Closes the main window while the accepted update is under way: the program ends in
    // order (exit code 1) and starts nothing.
    void CloseAndExpectNothingStarted() {
        CloseAndExpectOrderedExit(m_corvane, kLimitMs);
        if (HasFatalFailure()) return;
        ::Sleep(2000);  // a start, had there been one, would have left its marker by now
        EXPECT_FALSE(Exists(ThisRuns(m_program + L".ran"))) << "an installer was started during the shutdown";
    }

    // name in the work folder of this run's update; empty while there is none.
    std::wstring ThisRuns(const std::wstring& name) const { return UpdateTests::InNewWorkFolder(m_earlier, name); }

    ScopedUpdateRoot m_updateRoot;
    ChildProcess m_corvane;
    HWND m_box = nullptr;
    std::wstring m_program;  // the name of the installer the archive holds
    std::vector<std::wstring> m_earlier;  // the work folders of updates before this run
};

// The prompt of a chosen server root, answered YES, and a close while the update runs.
class UpdateCloseTest : public UpdateFlowTest {
protected:
    void SetUp() override {}
};

}  // namespace

TEST_F(UpdateFlowTest, YesStartsTheDownloadedInstallerAndEndsTheProgram) {
    RECT client;
    ::GetClientRect(m_box, &client);
    EXPECT_EQ(380, client.right);
    EXPECT_EQ(200, client.bottom);
    ClickAt(m_box, kYesX, kButtonY);
    ASSERT_TRUE(m_corvane.Wait(kLimitMs));
    EXPECT_EQ(0u, m_corvane.ExitCode());
    EXPECT_TRUE(WaitUntil([&] { return Exists(ThisRuns(L"Software-1.0.0.12.exe.ran")); }, kLimitMs))
        << "the installer from the archive was started";
}

TEST_F(UpdateFlowTest, NoKeepsTheProgramRunning) {
    ClickAt(m_box, kNoX, kButtonY);
    ASSERT_TRUE(WaitUntil([&] { return FindPrompt(m_corvane.Id()) == nullptr; }, kLimitMs));
    ::Sleep(1000);
    EXPECT_TRUE(m_corvane.Running());
    EXPECT_EQ(std::wstring(), ThisRuns(L"Software-1.0.0.12.exe.ran")) << "no update folder of this run";
    const HWND main = ::FindWindowW(L"DeviceMainDlg", L"DIGITAL");
    ASSERT_NE(nullptr, main);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(m_corvane.Wait(kLimitMs));
    EXPECT_EQ(1u, m_corvane.ExitCode());
}

TEST_F(UpdateCloseTest, CloseDuringAStalledDownloadStartsNothing) {
    Begin(L"/-/only-zip/stall/1000/sw-newer", L"1.0.0.12");
    ClickAt(m_box, kYesX, kButtonY);
    ASSERT_TRUE(WaitUntil([&] { return FindPrompt(m_corvane.Id()) == nullptr; }, kLimitMs));
    ::Sleep(1000);  // the archive's request is out and stalls
    ASSERT_TRUE(m_corvane.Running());
    CloseAndExpectNothingStarted();
}

TEST_F(UpdateCloseTest, CloseDuringTheUnpackStartsNothing) {
    Begin(L"/sw-slow", L"1.0.0.16");
    ClickAt(m_box, kYesX, kButtonY);
    // The large first entry is being written: the program comes after it.
    ASSERT_TRUE(WaitUntil([&] { return Exists(ThisRuns(L"large.bin")); }, kLimitMs));
    CloseAndExpectNothingStarted();
    EXPECT_FALSE(Exists(ThisRuns(m_program))) << "the unpack went on after the close";
}
