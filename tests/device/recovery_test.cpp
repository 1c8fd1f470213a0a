// The displays come back by themselves: refreshes whose reports no display takes (stale
// handles) queue one connect, at most one per ten seconds; resumes from sleep queue one
// connect however many arrive in a row, and cut the refresh's one-second wait short.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/CThreadBasic.h"
#include "device/DeviceLink.h"
#include "device/HidManager.h"
#include "device/WorkerCommand.h"
#include "shell/TraceLog.h"
#include "support/Files.h"
#include "support/Wait.h"

using Corvane::DeviceLink;
using Corvane::HidManager;
using DeviceTest::Hidsim;
using DeviceTest::SensorRecordWriter;
using TestSupport::WaitUntil;

namespace {

using Codes = std::vector<uint32_t>;
using Lines = std::vector<std::string>;

// Empties the link's queue, in order.
Codes TakeQueued(DeviceLink& link) {
    Codes codes;
    uint32_t code = 0;
    while (link.Commands().TryTake(&code)) codes.push_back(code);
    return codes;
}

size_t CountContaining(const Lines& lines, const std::string& part) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(part) != std::string::npos;
    }));
}

// A worker that runs the link's passes, as the main window's does.
class LinkWorker : public Corvane::CThreadBasic {
public:
    LinkWorker() : m_link(nullptr) {}
    ~LinkWorker() override { StopWorker(); }
    void RunPass() override { m_link.RunPass(WorkerStop()); }
    DeviceLink& link() { return m_link; }

private:
    DeviceLink m_link;
};

}  // namespace

TEST(StaleDisplays, RefreshesThatReachNoDisplayQueueOneConnectAtMostEveryTenSeconds) {
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
    sim.Set(L"HIDSIM_FAIL_SEND", L"0");    // display 0 never takes a report
    sim.Set(L"HIDSIM_STALE_AFTER", L"2");  // display 1's handles go stale after two
    SensorRecordWriter record;
    record.SetCpuTemperature(45.9f);
    HidManager::Instance().CloseAll();
    TestSupport::ScratchDir scratch(L"recovery");
    const std::wstring trace = scratch.path() + L"trace.log";
    Corvane::AttachTraceFile(trace);
    // Stepped by the test: the gap between reconnects is not waited out.
    ULONGLONG now = 5000000;
    DeviceLink link(nullptr, [&] { return now; });
    link.ConnectDisplay();
    ASSERT_EQ(HidManager::Instance().DisplayCount(), 2);

    // One display that takes the report is enough: these refreshes count as working.
    ASSERT_TRUE(link.FeedDisplays());
    ASSERT_TRUE(link.FeedDisplays());
    // Then no display takes one. A refresh without a reading does not count either way.
    EXPECT_TRUE(link.FeedDisplays());
    EXPECT_TRUE(link.FeedDisplays());
    record.SetCpuTemperature(0.0f);
    EXPECT_FALSE(link.FeedDisplays());
    EXPECT_EQ(TakeQueued(link), Codes{});
    record.SetCpuTemperature(45.9f);
    EXPECT_TRUE(link.FeedDisplays());  // the third
    EXPECT_EQ(TakeQueued(link), Codes{Corvane::kConnectDisplay});

    // The connect gives display 1 a fresh handle, which takes two reports and goes stale
    // again. Three failing refreshes later the last reconnect is not ten seconds old.
    link.ConnectDisplay();
    for (int pass = 0; pass < 5; ++pass) link.FeedDisplays();
    // Display 1: two taken and three failed on each handle.
    EXPECT_EQ(sim.ReportLines("send 1 65 ").size(), 10u);
    EXPECT_EQ(CountContaining(sim.ReportLines("send 1 65 "), " fail"), 6u);
    now += Corvane::kStaleReconnectGapMs - 1;
    link.FeedDisplays();
    EXPECT_EQ(TakeQueued(link), Codes{});
    now += 1;
    link.FeedDisplays();  // the failures went on counting
    EXPECT_EQ(TakeQueued(link), Codes{Corvane::kConnectDisplay});

    // The trace says it once per failing streak of a display (display 0: one streak over
    // every refresh and both connects) and once per reconnect.
    Corvane::DetachTraceFile();
    const Lines lines = DeviceTest::ReadLines(trace);
    EXPECT_EQ(CountContaining(lines, "[Warn ]DisplayChannel.cpp: report to \\\\?\\hid#vid_1a2c&pid_444d&col01"), 1u);
    EXPECT_EQ(CountContaining(lines, "[Warn ]DisplayChannel.cpp: report to \\\\?\\hid#vid_1a2c&pid_444d&col02"), 2u);
    EXPECT_EQ(CountContaining(lines, "[Warn ]DeviceLink.cpp: no display took"), 2u);
    // Each with the call that failed and why.
    EXPECT_EQ(CountContaining(lines, ": hid_send_feature_report refused by the device"), 3u);
    EXPECT_EQ(CountContaining(lines, "[Warn ]"), 5u);
    EXPECT_EQ(CountContaining(lines, "col02#hidsim&1#{4d1e55b2-f16f-11cf-88cb-001111000030} again after 3 failed"), 1u);
}

TEST(Resume, QueuesOneConnectWhileOneWaits) {
    DeviceLink link(nullptr);
    for (int resume = 0; resume < 3; ++resume) link.ResumeFromSleep();
    EXPECT_EQ(TakeQueued(link), Codes{Corvane::kConnectDisplay});

    // Once the connect is taken, the next resume needs one of its own.
    link.PostCommand(Corvane::kCheckSoftwareAtStart);
    link.ResumeFromSleep();
    link.PostCommand(Corvane::kCheckFirmwareAtStart);
    link.ResumeFromSleep();
    EXPECT_EQ(TakeQueued(link), (Codes{Corvane::kCheckSoftwareAtStart, Corvane::kConnectDisplay,
                                       Corvane::kCheckFirmwareAtStart}));
    link.ResumeFromSleep();
    EXPECT_EQ(TakeQueued(link), Codes{Corvane::kConnectDisplay});
}

TEST(Resume, EndsTheRefreshWaitSoTheReconnectedDisplayIsFedAtOnce) {
    Hidsim sim(L"1A2C:444D:FF01:1");
    SensorRecordWriter record;
    record.SetCpuTemperature(45.9f);
    HidManager::Instance().CloseAll();
    sim.ClearLogs();
    LinkWorker worker;
    worker.link().PostCommand(Corvane::kConnectDisplay);
    ASSERT_TRUE(worker.StartWorker());
    auto sends = [&] { return sim.ReportLines("send 0 65 ").size(); };
    ASSERT_TRUE(WaitUntil([&] { return sends() >= 1; }, 10000));

    // Right after a report the worker sits in its one-second wait.
    const size_t before = sends();
    ASSERT_TRUE(WaitUntil([&] { return sends() > before; }, 5000));
    const ULONGLONG resumed = ::GetTickCount64();
    worker.link().ResumeFromSleep();
    ASSERT_TRUE(WaitUntil([&] { return sends() > before + 1; }, 5000));
    const ULONGLONG fed = ::GetTickCount64();
    // Without the wake the report would come after the rest of the second.
    EXPECT_LT(fed - resumed, 500u);
    EXPECT_EQ(sim.HandleLines(), (Lines{"open 0", "close 0", "open 0"}));
    // After it the refresh waits its second again.
    ::Sleep(700);
    EXPECT_EQ(sends(), before + 2);
    worker.StopWorker();
    EXPECT_FALSE(worker.IsWorkerRunning());
}
