// The real Corvane.exe of the run layout with a simulated display whose hidapi calls
// never come back: at the enumeration, at the open, at a send. The ordered shutdown (the
// main window's WM_CLOSE) still ends the process within 2 s with exit code 1, leaves
// nothing running, and never ends hidapi under the call that is held.
#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"

using TestSupport::ChildProcess;
using TestSupport::CountProcesses;
using TestSupport::FindMainWindow;
using TestSupport::FindMainWindowOn;
using TestSupport::ReadLines;
using TestSupport::ScopedEnvironment;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::StartCorvane;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 20000;
// The ordered shutdown's bound, counted from the close request.
const DWORD kShutdownBoundMs = 2000;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class HungDisplayTest : public ::testing::Test {
protected:
    HungDisplayTest() : m_scratch(L"hung"), m_callLog(m_scratch.path() + L"calls.log") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        m_environment.Set(L"HIDSIM_DEVICES", L"1A2C:444D:FF01:1");
        m_environment.Set(L"HIDSIM_CALL_LOG", m_callLog);
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    std::wstring m_callLog;  // hidsim's HIDSIM_CALL_LOG inside the program
    // The program runs on a virtual desktop of Wine's: there hiding a window and deleting
    // the tray icon take no time, while on the bare X screen each waits 2 s for a window
    // manager that is not there (Wine's X11 driver waits that long for a window to be
    // withdrawn), which would hide what the hung display costs.
    const std::wstring m_desktop = TestSupport::ScreenDesktop(1024, 768);
};

}  // namespace

TEST_F(HungDisplayTest, OrderedShutdownEndsTheProcessWhileAHidCallNeverComesBack) {
    struct Case {
        const wchar_t* hang;
        const char* heldLine;  // hidsim's call log once the program is held there
    } cases[] = {
        {L"open", "hang open 0"},
        {L"enumerate", "hang enumerate"},
        {L"send", "hang send 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HIDSIM_HANG=" << c.hang);
        ::DeleteFileW(m_callLog.c_str());
        m_environment.Set(L"HIDSIM_HANG", c.hang);
        ChildProcess corvane;
        ASSERT_TRUE(StartCorvane(corvane, m_desktop));
        ASSERT_TRUE(WaitUntil(
            [&] { return FindMainWindowOn(m_desktop) != nullptr && Contains(ReadLines(m_callLog), c.heldLine); },
            kLimitMs));

        const ULONGLONG closed = ::GetTickCount64();
        ::PostMessageW(FindMainWindowOn(m_desktop), WM_CLOSE, 0, 0);
        if (!corvane.Wait(kShutdownBoundMs)) {
            // Late or never: say which, then look at the rest all the same.
            const bool ended = corvane.Wait(kLimitMs);
            ADD_FAILURE() << "the process "
                          << (ended ? "ended only " + std::to_string(::GetTickCount64() - closed) +
                                          " ms after the close request"
                                    : std::string("was still running long after the close request"));
            if (!ended) continue;  // ended by the ChildProcess
        }
        EXPECT_EQ(1u, corvane.ExitCode());
        EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 0; }, kLimitMs));
        // hidapi stays as it is under the held call: an end would find it still inside.
        for (const std::string& line : ReadLines(m_callLog)) {
            if (line.compare(0, 5, "exit ") == 0) {
                EXPECT_EQ(line, "exit 0");
            }
        }
    }
}
