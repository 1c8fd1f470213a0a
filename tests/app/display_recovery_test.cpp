// The real Corvane.exe of the run layout keeps its displays fed when their handles go
// stale: a resume from sleep (however many resume messages come in a row) reopens every
// display once and feeds it at once; refreshes that no display takes reopen it, at most
// once per ten seconds. hidsim's report log and handle log go to one file here, so the
// order of opens, closes and reports in it is the order they happened in.
#include <gtest/gtest.h>

#include <windows.h>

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
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::CountProcesses;
using TestSupport::FindMainWindow;
using TestSupport::FindMainWindowOn;
using TestSupport::StartCorvane;
using TestSupport::ReadLines;
using TestSupport::WriteAll;
using TestSupport::ScopedEnvironment;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::WaitUntil;

namespace {

using Lines = std::vector<std::string>;

const DWORD kLimitMs = 20000;
const WPARAM kResumeAutomatic = 0x12;  // PBT_APMRESUMEAUTOMATIC

bool StartsWith(const std::string& line, const std::string& head) {
    return line.compare(0, head.size(), head) == 0;
}

bool IsSentReport(const std::string& line, int display) {
    const std::string head = "send " + std::to_string(display) + " 65 ";
    return StartsWith(line, head) && line.find(" fail") == std::string::npos;
}

bool IsFailedReport(const std::string& line) {
    return StartsWith(line, "send 0 65 ") && line.find(" fail") != std::string::npos;
}

size_t Count(const Lines& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

class DisplayRecoveryTest : public ::testing::Test {
protected:
    DisplayRecoveryTest()
        : m_scratch(L"display-recovery"),
          m_sensorFile(m_scratch.path() + L"sensor.txt"),
          m_hidLog(m_scratch.path() + L"hid.log") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        ASSERT_TRUE(WriteAll(m_sensorFile, "cpu=50\nalive=1\n"));
        // Corvane inherits these, and passes the first on to the sensor stand-in it starts.
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_sensorFile);
        m_environment.Set(L"HIDSIM_LOG", m_hidLog);
        m_environment.Set(L"HIDSIM_HANDLE_LOG", m_hidLog);
    }

    // Starts the program with these displays and HIDSIM_STALE_AFTER (null: unset), and
    // waits for its main window.
    void Start(const wchar_t* devices, const wchar_t* staleAfter) {
        m_environment.Set(L"HIDSIM_DEVICES", devices);
        m_environment.Set(L"HIDSIM_STALE_AFTER", staleAfter);
        ASSERT_TRUE(StartCorvane(m_corvane, m_desktop));
        ASSERT_TRUE(WaitUntil([&] { return MainWindow() != nullptr; }, kLimitMs));
    }

    HWND MainWindow() const { return FindMainWindowOn(m_desktop); }
    Lines Log() const { return ReadLines(m_hidLog); }

    void CloseProgram() {
        CloseAndExpectOrderedExit(m_corvane, kLimitMs, m_desktop);
        EXPECT_TRUE(WaitUntil([] { return CountProcesses(L"SentrelServer.exe") == 0; }, kLimitMs));
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    const std::wstring m_sensorFile;
    const std::wstring m_hidLog;  // hidsim's HIDSIM_LOG and HIDSIM_HANDLE_LOG
    // On a virtual desktop of Wine's, hiding the window costs no wait for a window manager.
    const std::wstring m_desktop = TestSupport::ScreenDesktop(1024, 768);
    ChildProcess m_corvane;
};

}  // namespace

TEST_F(DisplayRecoveryTest, ResumesInARowReopenEveryDisplayOnceAndFeedItAtOnce) {
    Start(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1", nullptr);
    // The start's commands are done once both displays take reports.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Lines log = Log();
            return std::count_if(log.begin(), log.end(), [](const std::string& l) { return IsSentReport(l, 1); }) >= 2;
        },
        kLimitMs))
        << "no reports";
    const Lines before = Log();
    for (int resume = 0; resume < 3; ++resume) {
        ASSERT_TRUE(::PostMessageW(MainWindow(), WM_POWERBROADCAST, kResumeAutomatic, 0));
    }

    ASSERT_TRUE(WaitUntil([&] { return Count(Log(), "open 1") > Count(before, "open 1"); }, kLimitMs))
        << "no reconnect after the resume";
    const ULONGLONG reopened = ::GetTickCount64();
    const size_t reopenedLines = Log().size();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Lines log = Log();
            return std::any_of(log.begin() + static_cast<std::ptrdiff_t>(reopenedLines), log.end(),
                               [](const std::string& l) { return IsSentReport(l, 1); });
        },
        kLimitMs));
    EXPECT_LE(::GetTickCount64() - reopened, 1500u) << "no report soon after the reopen";

    // Long enough for a second reconnect to show.
    ::Sleep(2500);
    const Lines after = Log();
    for (const char* line : {"close 0", "open 0", "close 1", "open 1"}) {
        EXPECT_EQ(Count(after, line), Count(before, line) + 1) << line;
    }
    CloseProgram();
}

TEST_F(DisplayRecoveryTest, AStaleHandleIsReopenedAfterThreeFailedRefreshes) {
    Start(L"1A2C:444D:FF01:1", L"5");
    // The first reopen, and a report that reached the display after it.
    auto fedAfterReopen = [](const Lines& log) {
        const auto open = std::find(log.begin(), log.end(), "open 0");
        if (open == log.end()) return false;
        const auto reopen = std::find(open + 1, log.end(), "open 0");
        return std::any_of(reopen, log.end(), [](const std::string& l) { return IsSentReport(l, 0); });
    };
    ASSERT_TRUE(WaitUntil([&] { return fedAfterReopen(Log()); }, 30000)) << TestSupport::ReadAll(m_hidLog);

    const Lines log = Log();
    const auto firstFailure = std::find_if(log.begin(), log.end(), IsFailedReport);
    const auto close = std::find(log.begin(), log.end(), "close 0");
    ASSERT_TRUE(firstFailure != log.end());
    ASSERT_TRUE(close != log.end());
    // Three refreshes failed in a row, then the one reconnect.
    EXPECT_EQ(close - firstFailure, 3);
    EXPECT_TRUE(std::all_of(firstFailure, close, IsFailedReport));
    ASSERT_TRUE(close + 1 != log.end());
    EXPECT_EQ(*(close + 1), "open 0");
    EXPECT_EQ(Count(log, "open 0"), 2u);
    EXPECT_EQ(Count(log, "close 0"), 1u);
    CloseProgram();
}

TEST_F(DisplayRecoveryTest, ADisplayThatStaysUnreachableIsReopenedAtMostOncePerTenSeconds) {
    Start(L"1A2C:444D:FF01:1", L"0");
    ASSERT_TRUE(WaitUntil([&] { return Count(Log(), "open 0") >= 1; }, kLimitMs));
    // The times the reopens showed in the log.
    std::vector<ULONGLONG> reopens;
    size_t opens = 1;
    const ULONGLONG end = ::GetTickCount64() + 25000;
    while (::GetTickCount64() < end) {
        const size_t now = Count(Log(), "open 0");
        for (; opens < now; ++opens) reopens.push_back(::GetTickCount64());
        ::Sleep(20);
    }
    // The first after three failed refreshes, the next ones ten seconds apart.
    EXPECT_GE(reopens.size(), 2u);
    for (size_t i = 1; i < reopens.size(); ++i) {
        EXPECT_GE(reopens[i] - reopens[i - 1], 9000u) << "reopen " << i;
    }
    const Lines log = Log();
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return IsSentReport(l, 0); }));
    CloseProgram();
}
