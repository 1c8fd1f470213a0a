// HidManager over hidsim's displays: which collections a connect asks hidapi for and
// opens, in which order, what every display receives, the firmware exchange, a display
// that never answers, calls into hidapi that never come back, and the end of hidapi.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/HidCallThread.h"
#include "device/HidManager.h"
#include "device/Reports.h"
#include "support/Wait.h"

using Corvane::BuildTemperatureReport;
using Corvane::HidManager;
using DeviceTest::Hidsim;
using DeviceTest::ReportHex;
using TestSupport::WaitUntil;

namespace {

using Lines = std::vector<std::string>;

const wchar_t kDisplay[] = L"1A2C:444D:FF01:1";

// The process-wide manager with the displays of an earlier test closed, and the logs
// started after that.
HidManager& ClosedManager(Hidsim& sim) {
    HidManager::Instance().CloseAll();
    sim.ClearLogs();
    return HidManager::Instance();
}

std::string SendLine(int index, const std::string& headHex) {
    return "send " + std::to_string(index) + " 65 " + ReportHex(headHex, 65);
}

// The lines of hidsim's call log that start with prefix ("enumerate ", "open 0", "exit ").
Lines CallLines(const Hidsim& sim, const std::string& prefix) {
    Lines matching;
    for (const std::string& line : sim.CallLines()) {
        if (line.compare(0, prefix.size(), prefix) == 0) matching.push_back(line);
    }
    return matching;
}

// Ends every hang and waits until the calls they held have come back, so the next test
// finds the manager's channels idle.
void ReleaseHangs(Hidsim& sim) {
    sim.Set(L"HIDSIM_HANG", nullptr);
    EXPECT_TRUE(WaitUntil([] { return Corvane::HidCallsOut() == 0; }, 10000));
}

// A generous bound for one connect with a call that never comes back: the waits of the
// enumeration and of one display's open and string, with room for a slow machine.
const DWORD kConnectBoundMs = 10000;

}  // namespace

TEST(HidManagerConnect, OpensEachDisplayCollectionOnceInEnumerationOrder) {
    // 0 display, 1 another collection of it, 2 another product of the vendor, 3 display.
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF00:2,1A2C:5555:FF01:1,1A2C:444D:FF01:1");
    HidManager& manager = ClosedManager(sim);
    manager.Connect();
    EXPECT_EQ(manager.DisplayCount(), 2);
    EXPECT_EQ(sim.HandleLines(), (Lines{"open 0", "open 1", "close 1", "open 3"}));
    // hidapi is asked for the display's ids only: it reads no other collection's strings.
    EXPECT_EQ(CallLines(sim, "enumerate "), (Lines{"enumerate 1a2c 444d"}));

    const Corvane::SendOutcome outcome = manager.SendToAll(BuildTemperatureReport(45));
    ASSERT_TRUE(outcome.connected);
    EXPECT_EQ(outcome.displays, 2);
    EXPECT_EQ(outcome.sent, 2);
    EXPECT_EQ(sim.ReportLines(), (Lines{SendLine(0, "07ffff000405"), SendLine(3, "07ffff000405")}));
}

TEST(HidManagerConnect, RebuildsTheListOnEveryConnect) {
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
    HidManager& manager = ClosedManager(sim);
    // An arrival queues two connects: afterwards each display is open once.
    manager.Connect();
    manager.Connect();
    EXPECT_EQ(manager.DisplayCount(), 2);
    EXPECT_EQ(sim.HandleLines(), (Lines{"open 0", "open 1", "close 0", "close 1", "open 0", "open 1"}));

    // The second display is unplugged, then all of them.
    sim.Set(L"HIDSIM_DEVICES", kDisplay);
    sim.ClearLogs();
    manager.Connect();
    EXPECT_EQ(manager.DisplayCount(), 1);
    EXPECT_EQ(sim.HandleLines(), (Lines{"close 0", "close 1", "open 0"}));

    sim.Set(L"HIDSIM_DEVICES", L"");
    manager.Connect();
    EXPECT_EQ(manager.DisplayCount(), 0);
    sim.ClearLogs();
    const Corvane::SendOutcome none = manager.SendToAll(BuildTemperatureReport(45));
    EXPECT_TRUE(none.connected);  // connected, nothing to send to
    EXPECT_EQ(none.displays, 0);
    EXPECT_FALSE(none.AllFailed());
    EXPECT_TRUE(sim.ReportLines().empty());

    manager.CloseAll();
    EXPECT_FALSE(manager.SendToAll(BuildTemperatureReport(45)).connected);  // not connected
}

TEST(HidManagerConnect, SkipsDisplaysThatFailAndFeedsTheOthers) {
    struct Case {
        const wchar_t* variable;
        const wchar_t* value;
        int expectedCount;
        int expectedSent;
        Lines expectedSends;
    } cases[] = {
        // held by another program: not opened, the next one is
        {L"HIDSIM_FAIL_OPEN", L"0", 1, 1, {SendLine(1, "07ffff000102")}},
        // unplugged under the program: its send fails, the next display still gets it
        {L"HIDSIM_FAIL_SEND", L"0", 2, 1, {SendLine(0, "07ffff000102") + " fail", SendLine(1, "07ffff000102")}},
        // both unplugged: every send fails
        {L"HIDSIM_FAIL_SEND", L"*", 2, 0,
         {SendLine(0, "07ffff000102") + " fail", SendLine(1, "07ffff000102") + " fail"}},
    };
    for (const Case& c : cases) {
        Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
        sim.Set(c.variable, c.value);
        HidManager& manager = ClosedManager(sim);
        manager.Connect();
        EXPECT_EQ(manager.DisplayCount(), c.expectedCount);
        const Corvane::SendOutcome outcome = manager.SendToAll(BuildTemperatureReport(12));
        EXPECT_TRUE(outcome.connected);
        EXPECT_EQ(outcome.displays, c.expectedCount);
        EXPECT_EQ(outcome.sent, c.expectedSent);
        EXPECT_EQ(outcome.AllFailed(), c.expectedSent == 0);
        EXPECT_EQ(sim.ReportLines(), c.expectedSends);
    }
}

TEST(HidManagerFirmware, AsksTheFirstDisplayAndRereadsAReplyWithAnotherId) {
    const std::string request = "send 0 64 " + ReportHex("07fd", 64);
    struct Case {
        const wchar_t* replyIds;
        const wchar_t* firmware;
        const wchar_t* failGet;
        bool ok;
        unsigned version;
        Lines expected;
    } cases[] = {
        {L"07", L"0104", nullptr, true, 0x0104, {request, "get 0 64 " + ReportHex("070104", 64)}},
        // the version is taken from the second reply
        {L"05,07", L"0001,0203", nullptr, true, 0x0203,
         {request, "get 0 64 " + ReportHex("050001", 64), "get 0 64 " + ReportHex("070203", 64)}},
        // still another id: the second reply counts all the same
        {L"05", L"0001,0203", nullptr, true, 0x0203,
         {request, "get 0 64 " + ReportHex("050001", 64), "get 0 64 " + ReportHex("050203", 64)}},
        {L"07", L"0104", L"0", false, 0, {request, "get 0 64 fail"}},
    };
    for (const Case& c : cases) {
        Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
        sim.Set(L"HIDSIM_REPLY_IDS", c.replyIds);
        sim.Set(L"HIDSIM_FIRMWARE", c.firmware);
        sim.Set(L"HIDSIM_FAIL_GET", c.failGet);
        HidManager& manager = ClosedManager(sim);
        manager.Connect();
        uint16_t version = 0;
        EXPECT_EQ(manager.ReadFirmwareVersion(&version), c.ok);
        if (c.ok) {
            EXPECT_EQ(version, c.version);
        }
        EXPECT_EQ(sim.ReportLines(), c.expected);
    }

    Hidsim none(L"");
    HidManager::Instance().Connect();
    uint16_t version = 0;
    EXPECT_FALSE(HidManager::Instance().ReadFirmwareVersion(&version));
}

TEST(HidManagerStuckDisplay, ADisplayThatNeverAnswersHoldsNeitherTheCallerNorTheOthers) {
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
    sim.Set(L"HIDSIM_HANG", L"0");
    HidManager& manager = ClosedManager(sim);
    manager.Connect();  // returns although display 0 never answers its product string
    EXPECT_EQ(manager.DisplayCount(), 2);

    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(manager.SendToAll(BuildTemperatureReport(45)).sent, 1);
    }
    EXPECT_EQ(sim.ReportLines(), (Lines(3, SendLine(1, "07ffff000405"))));
    uint16_t version = 0;
    EXPECT_FALSE(manager.ReadFirmwareVersion(&version));  // the first display is asked

    // Reconnects find the stuck display again: it keeps its one handle, its one thread
    // and its place, and is asked nothing new. The other display is reopened each time.
    sim.ClearLogs();
    for (int reconnect = 0; reconnect < 3; ++reconnect) manager.Connect();
    EXPECT_EQ(manager.DisplayCount(), 2);
    EXPECT_EQ(sim.HandleLines(),
              (Lines{"close 1", "open 1", "close 1", "open 1", "close 1", "open 1"}));
    EXPECT_TRUE(CallLines(sim, "string 0").empty());

    // When its call comes back it serves again, on the handle it had.
    sim.Set(L"HIDSIM_HANG", nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        manager.SendToAll(BuildTemperatureReport(45));
        return !sim.ReportLines("send 0 ").empty();
    }, 5000));
    EXPECT_TRUE(CallLines(sim, "open 0").empty());
    manager.Connect();
    sim.ClearLogs();
    EXPECT_EQ(manager.SendToAll(BuildTemperatureReport(45)).sent, 2);
    EXPECT_EQ(sim.ReportLines(), (Lines{SendLine(0, "07ffff000405"), SendLine(1, "07ffff000405")}));
}

TEST(HidManagerStuckHidapi, AConnectReturnsWhenTheEnumerationOrAnOpenNeverComesBack) {
    struct Case {
        const wchar_t* hang;
        const char* heldCall;  // the call log's line of the call that is held
    } cases[] = {
        {L"enumerate", "enumerate 1a2c 444d"},
        {L"open", "open 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HIDSIM_HANG=" << c.hang);
        Hidsim sim(L"1A2C:444D:FF01:1");
        HidManager& manager = ClosedManager(sim);
        sim.Set(L"HIDSIM_HANG", c.hang);
        std::atomic<bool> connected{false};
        std::thread worker([&] {
            manager.Connect();
            connected = true;
        });
        const bool returned = WaitUntil([&] { return connected.load(); }, kConnectBoundMs);
        EXPECT_TRUE(returned);
        if (returned) {
            EXPECT_EQ(manager.DisplayCount(), 0);
            // Reconnects while the call is still out do not repeat it: the one thread that
            // holds it is all the hang costs.
            manager.Connect();
            manager.Connect();
            EXPECT_EQ(CallLines(sim, c.heldCall), (Lines{c.heldCall}));
            EXPECT_EQ(manager.DisplayCount(), 0);
        }
        // Once the call has come back, a connect finds the display again.
        ReleaseHangs(sim);
        worker.join();
        manager.Connect();
        EXPECT_EQ(manager.DisplayCount(), 1);
        sim.ClearLogs();
        EXPECT_EQ(manager.SendToAll(BuildTemperatureReport(45)).sent, 1);
        EXPECT_EQ(sim.ReportLines(), (Lines{SendLine(0, "07ffff000405")}));
    }
}

TEST(HidManagerShutdown, EndsHidapiOnlyWhenNoCallIsOut) {
    struct Case {
        const wchar_t* hang;
        bool send;  // the hang is reached by a send after the connect
    } cases[] = {
        {L"enumerate", false},
        {L"open", false},
        {L"send", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HIDSIM_HANG=" << c.hang);
        Hidsim sim(L"1A2C:444D:FF01:1");
        HidManager& manager = ClosedManager(sim);
        sim.Set(L"HIDSIM_HANG", c.hang);
        manager.Connect();
        if (c.send) manager.SendToAll(BuildTemperatureReport(45));
        ASSERT_EQ(CallLines(sim, "hang ").size(), 1u);

        // hidapi stays as it is under the call that is out: no hid_exit at all.
        manager.Shutdown();
        EXPECT_EQ(manager.DisplayCount(), 0);
        EXPECT_TRUE(CallLines(sim, "exit ").empty());

        // With every call back, the end comes, and a later connect starts hidapi again.
        ReleaseHangs(sim);
        manager.Shutdown();
        EXPECT_EQ(CallLines(sim, "exit "), (Lines{"exit 0"}));
        sim.ClearLogs();
        manager.Connect();
        EXPECT_EQ(manager.DisplayCount(), 1);
        EXPECT_EQ(CallLines(sim, "init"), (Lines{"init"}));
    }
}
