// The real Corvane.exe keeps its display fed whatever the update server does: with a
// server that accepts and never answers, with a version file that never ends, and while
// an accepted update comes in at 1 KiB a second, the simulated display (hidsim's
// HIDSIM_LOG) gets its first report within 3 s of the start and then one about every
// second. The checks still fail with their Warn line, the slow update still completes.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"
#include "update/update_fixtures.h"

using TestSupport::ChildProcess;
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::FindMainWindow;
using TestSupport::ReadLines;
using TestSupport::ScopedEnvironment;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::StartCorvane;
using TestSupport::WaitUntil;
using TestSupport::WriteAll;

namespace {

const DWORD kLimitMs = 30000;
// The first report comes this soon after the start, the next ones each this soon after
// the one before (a refresh comes about every second).
const ULONGLONG kFirstReportMs = 3000;
const ULONGLONG kLongestGapMs = 2500;
// Seconds the slow archive trickles in at 1 KiB a second. The refresh was held for the
// whole download before; 20 s show that as well as a minute would.
const wchar_t kSlowSeconds[] = L"20";

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Notes when each report reaches the display: a thread reads hidsim's log every 25 ms.
class ReportWatch {
public:
    explicit ReportWatch(const std::wstring& log) : m_log(log), m_thread([this] { Run(); }) {}
    ~ReportWatch() {
        m_done = true;
        m_thread.join();
    }
    ReportWatch(const ReportWatch&) = delete;
    ReportWatch& operator=(const ReportWatch&) = delete;

    std::vector<ULONGLONG> Arrivals() const {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_arrivals;
    }

private:
    void Run() {
        size_t seen = 0;
        while (!m_done) {
            size_t reports = 0;
            for (const std::string& line : ReadLines(m_log)) {
                reports += line.compare(0, 10, "send 0 65 ") == 0 ? 1 : 0;
            }
            const ULONGLONG now = ::GetTickCount64();
            {
                std::lock_guard<std::mutex> lock(m_lock);
                for (; seen < reports; ++seen) m_arrivals.push_back(now);
            }
            ::Sleep(25);
        }
    }

    const std::wstring m_log;
    std::atomic<bool> m_done{false};
    mutable std::mutex m_lock;
    std::vector<ULONGLONG> m_arrivals;  // guarded by m_lock
    std::thread m_thread;               // last: starts when the rest is ready
};

// Expects the first report within kFirstReportMs of start and no gap of kLongestGapMs or
// more from then until end; says where the display went without.
void ExpectFedThroughout(const std::vector<ULONGLONG>& arrivals, ULONGLONG start, ULONGLONG end) {
    ASSERT_FALSE(arrivals.empty()) << "no report in " << (end - start) << " ms";
    EXPECT_LT(arrivals.front() - start, kFirstReportMs) << "the first report came late";
    ULONGLONG before = arrivals.front();
    for (ULONGLONG at : arrivals) {
        EXPECT_LT(at - before, kLongestGapMs) << "no report from +" << (before - start) << " ms to +"
                                              << (at - start) << " ms";
        before = at;
    }
    EXPECT_LT(end - before, kLongestGapMs) << "no report after +" << (before - start) << " ms (of "
                                           << (end - start) << " ms watched)";
}

class UpdateNetworkTest : public ::testing::Test {
protected:
    UpdateNetworkTest()
        : m_scratch(L"update-network"),
          m_sensorFile(m_scratch.path() + L"sensor.txt"),
          m_hidLog(m_scratch.path() + L"hid.log") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_FALSE(UpdateTests::ServerUrl().empty()) << "the update-server stand-in is not running";
        ASSERT_TRUE(WriteAll(m_sensorFile, "cpu=50\nalive=1\n"));
        // Corvane inherits these, and passes the first on to the sensor stand-in it starts.
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_sensorFile);
        m_environment.Set(L"HIDSIM_DEVICES", L"1A2C:444D:FF01:1");
        m_environment.Set(L"HIDSIM_LOG", m_hidLog);
    }

    // Whatever way the test ends, neither the program nor the sensor server it started
    // stays behind (an update's exit leaves the server running for the next start).
    void TearDown() override {
        m_corvane.Terminate();
        if (m_corvane.Id() != 0) TestSupport::EndChildrenOf(m_corvane.Id());
    }

    // Starts the program against root below the server; the lines its trace held before.
    void Start(const std::wstring& root) {
        ASSERT_TRUE(m_updateRoot.Set(UpdateTests::ServerUrl() + root));
        m_traceLinesBefore = ReadLines(TestSupport::TraceFile()).size();
        m_start = ::GetTickCount64();
        ASSERT_TRUE(StartCorvane(m_corvane));
    }

    // The trace has a line that contains text, written since the start.
    bool Traced(const std::string& text) const {
        const std::vector<std::string> lines = ReadLines(TestSupport::TraceFile());
        for (size_t i = std::min(m_traceLinesBefore, lines.size()); i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Watches the display until the check of the server at root has failed with its
    // Warn line, then ends the program in order.
    void ExpectFedUntilTheCheckFails(const std::wstring& root, const std::string& warn) {
        ReportWatch watch(m_hidLog);
        Start(root);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(WaitUntil([&] { return Traced(warn); }, kLimitMs)) << "no line \"" << warn << "\"";
        ExpectFedThroughout(watch.Arrivals(), m_start, ::GetTickCount64());
        // The firmware check is now under way against the same server: the close ends it.
        CloseAndExpectOrderedExit(m_corvane, kLimitMs);
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    const std::wstring m_sensorFile;
    const std::wstring m_hidLog;
    ChildProcess m_corvane;
    ULONGLONG m_start = 0;
    size_t m_traceLinesBefore = 0;
};

}  // namespace

TEST_F(UpdateNetworkTest, ASilentServerNeverHoldsTheDisplay) {
    // The stand-in reads the request and never answers (the step's 15 s run out).
    ExpectFedUntilTheCheckFails(L"/-/hang/sw-newer", "update: the software check failed: no answer in time");
}

TEST_F(UpdateNetworkTest, AVersionFileThatNeverEndsNeverHoldsTheDisplay) {
    // 4 KiB a second: the 64 KiB limit is passed after about 16 s.
    ExpectFedUntilTheCheckFails(L"/-/endless/4096/sw-newer",
                                "update: the software check failed: the body is over the limit");
}

TEST_F(UpdateNetworkTest, ASlowDownloadNeverHoldsTheDisplayAndStillCompletes) {
    // Each update unpacks into a new work folder: the one that was not there before.
    const std::vector<std::wstring> earlier = UpdateTests::FoldersIn(UpdateTests::MachineUpdatesFolder());
    ReportWatch watch(m_hidLog);
    // The version file comes at once; the archive trickles.
    Start(std::wstring(L"/-/only-zip/slow/") + kSlowSeconds + L"/sw-newer");
    if (HasFatalFailure()) return;
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (box = TestSupport::FindUpdatePrompt(m_corvane.Id())) != nullptr; },
                          kLimitMs))
        << "no update prompt";
    // YES, as the mouse clicks it (the centre of the button at 70..170, 160..190).
    const LPARAM yes = MAKELPARAM(120, 175);
    ::PostMessageW(box, WM_MOUSEMOVE, 0, yes);
    ::PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, yes);
    ::PostMessageW(box, WM_LBUTTONUP, 0, yes);
    const ULONGLONG accepted = ::GetTickCount64();

    // The download takes its 20 s; then the installer starts and the program ends.
    ASSERT_TRUE(m_corvane.Wait(kLimitMs + 20000)) << "the update did not end the program";
    const ULONGLONG ended = ::GetTickCount64();
    EXPECT_EQ(0u, m_corvane.ExitCode());
    EXPECT_GE(ended - accepted, 15000u) << "the archive did not trickle";
    EXPECT_TRUE(WaitUntil([&] { return Exists(UpdateTests::InNewWorkFolder(earlier, L"Software-1.0.0.12.exe.ran")); },
                          kLimitMs))
        << "the installer was not started";
    // Up to the program's end.
    ExpectFedThroughout(watch.Arrivals(), m_start, ended);
}
