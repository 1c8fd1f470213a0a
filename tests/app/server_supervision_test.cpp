// The real Corvane.exe of the run layout keeps the sensor server running for the whole
// run: a stand-in that dies after the first minute is started again, and while none runs
// the display gets no stale number and the window shows "--"; one that keeps dying is
// started at growing intervals, not more often.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/ScreenPixels.h"
#include "support/TestPaths.h"
#include "support/Wait.h"

using TestSupport::CaptureScreen;
using TestSupport::ChildProcess;
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::CountProcesses;
using TestSupport::FindMainWindow;
using TestSupport::Pixels;
using TestSupport::ReadLines;
using TestSupport::ScopedEnvironment;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::StartCorvane;
using TestSupport::WaitUntil;
using TestSupport::WriteAll;

namespace {

const DWORD kLimitMs = 20000;
const wchar_t kServer[] = L"SentrelServer.exe";

// The reports sent to the first display so far (hidsim's log).
int CountReports(const std::wstring& log) {
    int count = 0;
    for (const std::string& line : ReadLines(log)) count += line.compare(0, 16, "send 0 65 07ffff") == 0;
    return count;
}

// The report to the first display showing the three digits (one byte each, "000601" for 61).
bool HasReport(const std::wstring& log, const std::string& digits) {
    const std::string wanted = "send 0 65 07ffff" + digits;
    for (const std::string& line : ReadLines(log)) {
        if (line.compare(0, wanted.size(), wanted) == 0) return true;
    }
    return false;
}

// What the readout box of the shown window holds: the near-white text pixels and the
// rows they cover. A number's digits are some 36 rows high; "--" is two short bars a few
// rows high.
struct Readout {
    int inked = 0;
    int rows = 0;
};

Readout ReadReadout(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    // The library draws the number centred in (width / 2 - 60, 70) .. (+120, +60).
    const int width = rect.right - rect.left;
    const RECT box = {rect.left + width / 2 - 60, rect.top + 70, rect.left + width / 2 + 60, rect.top + 130};
    const Pixels pixels = CaptureScreen(box);
    Readout readout;
    int top = pixels.height;
    int bottom = -1;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (TestSupport::ColourDistance(pixels.At(x, y), 0xFFFBFBFB) > 60) continue;
            ++readout.inked;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    readout.rows = bottom >= top ? bottom - top + 1 : 0;
    return readout;
}

bool ShowsDashes(HWND window) {
    const Readout readout = ReadReadout(window);
    return readout.inked >= 20 && readout.rows <= 10;
}

bool ShowsNumber(HWND window) {
    const Readout readout = ReadReadout(window);
    return readout.inked >= 100 && readout.rows >= 25;
}

// The program with a stand-in server that reads its values from a file of the test and
// logs its starts, and a simulated display that logs its reports.
class ServerSupervisionTest : public ::testing::Test {
protected:
    ServerSupervisionTest()
        : m_scratch(L"supervision"),
          m_values(m_scratch.path() + L"values.txt"),
          m_starts(m_scratch.path() + L"starts.log"),
          m_display(m_scratch.path() + L"display.log") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        ASSERT_TRUE(WriteAll(m_values, "cpu=50\nalive=1\n"));
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_values);
        m_environment.Set(L"SENSOR_STANDIN_START_LOG", m_starts);
        m_environment.Set(L"HIDSIM_LOG", m_display);
    }
    void TearDown() override {
        m_corvane.Terminate();
        ::Sleep(200);
        TestSupport::ChildProcess killer;  // a server the program left running
        if (CountProcesses(kServer) > 0 && killer.Start(L"taskkill /f /im SentrelServer.exe")) killer.Wait(kLimitMs);
    }

    // The stand-in's starts so far, in milliseconds after the first.
    std::vector<ULONGLONG> Starts() const {
        std::vector<ULONGLONG> starts;
        for (const std::string& line : ReadLines(m_starts)) {
            const ULONGLONG tick = std::strtoull(line.c_str(), nullptr, 10);
            starts.push_back(starts.empty() ? 0 : tick - m_firstStart);
            if (starts.size() == 1) m_firstStart = tick;
        }
        return starts;
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    std::wstring m_values;
    std::wstring m_starts;
    std::wstring m_display;
    ChildProcess m_corvane;
    mutable ULONGLONG m_firstStart = 0;
};

}  // namespace

TEST_F(ServerSupervisionTest, AServerThatDiesAfterTheFirstMinuteIsStartedAgainAndNothingStaleIsShown) {
    m_environment.Set(L"SENSOR_STANDIN_EXIT_AFTER_MS", L"70000");
    ASSERT_TRUE(StartCorvane(m_corvane));
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    const HWND window = TestSupport::ShowFromTray(kLimitMs);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitUntil([&] { return HasReport(m_display, "000500"); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return ShowsNumber(window); }, kLimitMs)) << "the readout shows no number";

    // The stand-in ends itself 70 s after its start.
    ASSERT_TRUE(WaitUntil([] { return CountProcesses(kServer) == 0; }, 90000));
    const ULONGLONG gone = ::GetTickCount64();
    ::Sleep(1100);  // a pass under way when it ended may still send its report
    const int reportsWhileGone = CountReports(m_display);
    EXPECT_TRUE(WaitUntil([&] { return ShowsDashes(window); }, 5000)) << "the readout does not show \"--\"";

    // The reports while none runs, counted up to the moment the new server is seen.
    int reportsUntilRestart = reportsWhileGone;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const int reports = CountReports(m_display);
            if (CountProcesses(kServer) == 1) return true;
            reportsUntilRestart = reports;
            return false;
        },
        15000))
        << "no new server within 15 s of the end";
    EXPECT_LE(::GetTickCount64() - gone, 15000u);
    EXPECT_EQ(reportsWhileGone, reportsUntilRestart) << "a stale number was sent while no server ran";
    EXPECT_TRUE(WaitUntil([&] { return Starts().size() == 2; }, kLimitMs)) << "the new server is no stand-in of ours";

    // The new server's values reach the display and the window.
    ASSERT_TRUE(WriteAll(m_values, "cpu=61\nalive=1\n"));
    EXPECT_TRUE(WaitUntil([&] { return HasReport(m_display, "000601"); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([&] { return ShowsNumber(window); }, kLimitMs));
    CloseAndExpectOrderedExit(m_corvane, kLimitMs);
}

TEST_F(ServerSupervisionTest, AServerThatKeepsDyingIsStartedAtGrowingIntervals) {
    // It writes its values, then ends half a second after each start; the record keeps
    // them, so the first minute's watch sees a publishing server and launches nothing.
    m_environment.Set(L"SENSOR_STANDIN_EXIT_AFTER_MS", L"500");
    ASSERT_TRUE(StartCorvane(m_corvane));
    ASSERT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
    ::Sleep(100000);
    ASSERT_TRUE(m_corvane.Running());

    const std::vector<ULONGLONG> starts = Starts();
    std::string seen;
    for (ULONGLONG at : starts) seen += std::to_string(at) + " ";
    // The first minute's watch launches nothing; then the server is started again after
    // 5 s, and each further start waits longer than the one before.
    ASSERT_GE(starts.size(), 3u) << seen;
    EXPECT_LE(starts.size(), 5u) << seen;
    EXPECT_GE(starts[1], 60000u) << seen;
    for (size_t i = 2; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], 5000u) << seen;
        if (i >= 3) {
            EXPECT_GT(starts[i] - starts[i - 1], starts[i - 1] - starts[i - 2]) << seen;
        }
    }
    CloseAndExpectOrderedExit(m_corvane, kLimitMs);
}
