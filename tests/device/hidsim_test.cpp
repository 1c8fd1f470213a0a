// hidsim, the stand-in that the device tests and the demo run put in hidapi's place:
// the collections it lists, its log lines and its extra modes, called through hidapi's
// own interface.
#include <gtest/gtest.h>

#include <windows.h>

#include <hidapi.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "DeviceTestSupport.h"
#include "support/Wait.h"

using DeviceTest::Hidsim;
using DeviceTest::ReportHex;
using TestSupport::WaitUntil;

namespace {

// The four fields each test compares, copied out of one entry of hidapi's enumeration list.
struct Listed {
    unsigned short vendor, product, usagePage, usage;
};

// Passing 0, 0 to hid_enumerate matches every vendor and product, so this lists everything hidsim
// offers, in its order. The fields are copied before hid_free_enumeration releases the list they
// live in.
std::vector<Listed> Enumerate() {
    std::vector<Listed> listed;
    hid_device_info* first = hid_enumerate(0, 0);
    for (hid_device_info* info = first; info != nullptr; info = info->next) {
        listed.push_back(Listed{info->vendor_id, info->product_id, info->usage_page, info->usage});
    }
    hid_free_enumeration(first);
    return listed;
}

// Matches whole lines only; a line that merely contains the text does not count.
bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Opens the collection at index of the current list.
hid_device* OpenIndex(size_t index) {
    // Enumerates afresh on each call, so the index refers to the list as it is at that moment. The
    // path is opened inside the loop because it is freed with the list. Returns null when the
    // index is past the end or the open is refused.
    hid_device_info* first = hid_enumerate(0, 0);
    hid_device* device = nullptr;
    size_t at = 0;
    for (hid_device_info* info = first; info != nullptr; info = info->next, ++at) {
        if (at == index) device = hid_open_path(info->path);
    }
    hid_free_enumeration(first);
    return device;
}

}  // namespace

// In order, the cases are: unset, which gives one default collection; empty, which gives none;
// three entries listed in order, with lowercase hex accepted; and entries without four
// colon-separated fields, which are skipped.
TEST(HidsimDevices, ListsTheCollectionsOfTheVariable) {
    struct Case {
        const wchar_t* devices;  // null: unset
        std::vector<Listed> expected;
    } cases[] = {
        {nullptr, {{0x1A2C, 0x444D, 0xFF01, 1}}},
        {L"", {}},
        {L"1A2C:444D:FF01:1,1a2c:444d:ff00:2,1A2C:5555:FF01:1",
         {{0x1A2C, 0x444D, 0xFF01, 1}, {0x1A2C, 0x444D, 0xFF00, 2}, {0x1A2C, 0x5555, 0xFF01, 1}}},
        {L"nonsense,1A2C:444D:FF01,1A2C:444D:FF01:1", {{0x1A2C, 0x444D, 0xFF01, 1}}},
    };
    for (const Case& c : cases) {
        Hidsim sim(c.devices);  // null leaves HIDSIM_DEVICES unset
        const std::vector<Listed> listed = Enumerate();
        // This is an ASSERT so that the element loop below never indexes c.expected past its end.
        ASSERT_EQ(listed.size(), c.expected.size()) << (c.devices ? "set" : "unset");
        for (size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(listed[i].vendor, c.expected[i].vendor);
            EXPECT_EQ(listed[i].product, c.expected[i].product);
            EXPECT_EQ(listed[i].usagePage, c.expected[i].usagePage);
            EXPECT_EQ(listed[i].usage, c.expected[i].usage);
        }
    }
}

TEST(HidsimLog, WritesOneLinePerFeatureReportCall) {
    Hidsim sim(L"1A2C:444D:FF00:2,1A2C:444D:FF01:1");
    // Index 1 is the FF01:1 entry, and the log lines name it by that index.
    hid_device* device = OpenIndex(1);
    ASSERT_NE(device, nullptr);
    wchar_t product[64] = {};
    EXPECT_EQ(hid_get_product_string(device, product, 64), 0);
    EXPECT_STREQ(product, L"hidsim display");

    // Byte 0 is the report ID. The unlisted bytes are zero, and the whole 65-byte buffer is sent
    // and counted.
    unsigned char report[65] = {0x07, 0xFF, 0xFF, 0x00, 0x04, 0x05};
    EXPECT_EQ(hid_send_feature_report(device, report, sizeof(report)), 65);
    // The get overwrites bytes 1 and 2, and 0x01 * 256 + 0x04 gives 0x0104.
    unsigned char reply[64] = {0x07, 0xFD};
    EXPECT_EQ(hid_get_feature_report(device, reply, sizeof(reply)), 64);
    EXPECT_EQ(reply[0], 0x07);
    EXPECT_EQ(reply[1] * 256 + reply[2], 0x0104);  // the default version
    hid_close(device);

    const std::vector<std::string> lines = sim.ReportLines();
    // Only the two feature-report calls land in the report log. The string query leaves no line
    // there, and open and close go to the handle log.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "send 1 65 " + ReportHex("07ffff000405", 65));
    EXPECT_EQ(lines[1], "get 1 64 " + ReportHex("070104", 64));
    EXPECT_EQ(sim.HandleLines(), (std::vector<std::string>{"open 1", "close 1"}));
}

TEST(HidsimModes, RepliesFailuresAndRefusedOpens) {
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1,1A2C:444D:FF01:1");
    // Successive replies take the listed IDs and firmware pairs in turn: 05 with 00 01, then 07
    // with 02 03. Once a list runs out, its last entry repeats, as the third expected reply shows.
    sim.Set(L"HIDSIM_FIRMWARE", L"0001,0203");
    sim.Set(L"HIDSIM_REPLY_IDS", L"05,07");
    // The value names the collection index. Index 1 still opens but fails both calls, and index 2
    // refuses to open.
    sim.Set(L"HIDSIM_FAIL_SEND", L"1");
    sim.Set(L"HIDSIM_FAIL_GET", L"1");
    sim.Set(L"HIDSIM_FAIL_OPEN", L"2");

    hid_device* first = OpenIndex(0);
    ASSERT_NE(first, nullptr);
    const unsigned char expected[3][3] = {{0x05, 0x00, 0x01}, {0x07, 0x02, 0x03}, {0x07, 0x02, 0x03}};
    for (const auto& e : expected) {
        unsigned char reply[64] = {0x07, 0xFD};
        ASSERT_EQ(hid_get_feature_report(first, reply, sizeof(reply)), 64);
        EXPECT_EQ(reply[0], e[0]);
        EXPECT_EQ(reply[1], e[1]);
        EXPECT_EQ(reply[2], e[2]);
    }

    hid_device* failing = OpenIndex(1);
    ASSERT_NE(failing, nullptr);
    unsigned char report[65] = {0x07, 0xFF, 0xFF};
    EXPECT_EQ(hid_send_feature_report(failing, report, sizeof(report)), -1);
    unsigned char reply[64] = {0x07, 0xFD};
    EXPECT_EQ(hid_get_feature_report(failing, reply, sizeof(reply)), -1);
    EXPECT_EQ(OpenIndex(2), nullptr);

    // The prefix keeps only collection 1's sends. A failed send still logs its bytes with " fail"
    // appended, while a failed get logs none.
    const std::vector<std::string> failures = sim.ReportLines("send 1 ");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], "send 1 65 " + ReportHex("07ffff", 65) + " fail");
    EXPECT_EQ(sim.ReportLines("get 1 "), (std::vector<std::string>{"get 1 64 fail"}));
    hid_close(first);
    hid_close(failing);
}

TEST(HidsimModes, AHandleGoesStaleAfterItsSendsAndANewHandleWorksAgain) {
    Hidsim sim(L"1A2C:444D:FF01:1,1A2C:444D:FF01:1");
    unsigned char report[65] = {0x07, 0xFF, 0xFF};
    auto send = [&](hid_device* device) { return hid_send_feature_report(device, report, sizeof(report)); };
    auto get = [](hid_device* device) {
        unsigned char reply[64] = {0x07, 0xFD};
        return hid_get_feature_report(device, reply, sizeof(reply));
    };

    // Each handle takes two sends; after that, every send and get on it returns -1.
    sim.Set(L"HIDSIM_STALE_AFTER", L"2");
    hid_device* first = OpenIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(get(first), 64);  // reads do not count
    EXPECT_EQ(send(first), 65);
    EXPECT_EQ(send(first), 65);
    EXPECT_EQ(send(first), -1);  // stale from here on
    EXPECT_EQ(get(first), -1);
    // Reopening index 0 gives a new handle with its own count of zero, while first stays stale.
    hid_device* second = OpenIndex(0);  // the collection opens afresh
    hid_device* other = OpenIndex(1);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(send(other), 65);  // each handle counts its own sends
    EXPECT_EQ(send(second), 65);
    EXPECT_EQ(send(first), -1);
    EXPECT_EQ(send(second), 65);
    EXPECT_EQ(send(second), -1);
    const std::string hex = ReportHex("07ffff", 65);
    // Traced over index 0's handles: first ok, ok, fail; second ok; first fail; second ok, fail.
    // The sends to other go under index 1 and are filtered out.
    EXPECT_EQ(sim.ReportLines("send 0 "),
              (std::vector<std::string>{"send 0 65 " + hex, "send 0 65 " + hex, "send 0 65 " + hex + " fail",
                                        "send 0 65 " + hex, "send 0 65 " + hex + " fail",
                                        "send 0 65 " + hex, "send 0 65 " + hex + " fail"}));
    // This is the single get made on first after it went stale.
    EXPECT_EQ(sim.ReportLines("get 0 64 fail"), (std::vector<std::string>{"get 0 64 fail"}));

    // 0: every handle is stale from its open, and no notice or failed open says so.
    sim.Set(L"HIDSIM_STALE_AFTER", L"0");
    // The open itself still succeeds; only the calls fail.
    hid_device* unreachable = OpenIndex(1);
    ASSERT_NE(unreachable, nullptr);
    EXPECT_EQ(send(unreachable), -1);
    EXPECT_EQ(get(unreachable), -1);
    // This is other's second send, still within the limit of 2 that was in force when it opened.
    EXPECT_EQ(send(other), 65);  // fixed at its open
    for (hid_device* device : {first, second, other, unreachable}) hid_close(device);
}

TEST(HidsimModes, ANeverAnsweringDisplayHoldsItsCallUntilExit) {
    Hidsim sim(L"1A2C:444D:FF01:1");
    // "*" holds every call, on every collection.
    sim.Set(L"HIDSIM_HANG", L"*");
    // The library is initialised so that hid_exit below has something to end.
    ASSERT_EQ(hid_init(), 0);
    hid_device* device = OpenIndex(0);
    ASSERT_NE(device, nullptr);

    // A manual-reset event set after the call returns lets the test wait with a timeout instead of
    // joining a thread that may never end.
    HANDLE returned = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int result = 0;
    std::thread caller([&] {
        unsigned char report[65] = {0x07, 0xFF, 0xFF};
        result = hid_send_feature_report(device, report, sizeof(report));
        ::SetEvent(returned);
    });
    // It cannot come back: no answer ever arrives before hid_exit.
    EXPECT_EQ(::WaitForSingleObject(returned, 300), static_cast<DWORD>(WAIT_TIMEOUT));
    // Ending the library releases the held send, which then returns -1.
    hid_exit();
    caller.join();
    EXPECT_EQ(result, -1);
    // A held send that ends this way leaves no report line.
    EXPECT_TRUE(sim.ReportLines().empty());
    ::CloseHandle(returned);
    hid_close(device);
    // This re-initialises the library after hid_exit.
    hid_init();
}

TEST(HidsimModes, ACallNamedInHangIsHeldUntilTheVariableNoLongerNamesIt) {
    Hidsim sim(L"1A2C:444D:FF01:1");
    ASSERT_EQ(hid_init(), 0);
    // The path is copied into a std::string before the list is freed, because the case lambdas
    // reopen it later.
    hid_device_info* listed = hid_enumerate(0x1A2C, 0x444D);
    ASSERT_NE(listed, nullptr);
    const std::string path = listed->path;
    hid_free_enumeration(listed);
    hid_device* device = hid_open_path(path.c_str());
    ASSERT_NE(device, nullptr);

    struct Case {
        const wchar_t* hang;
        const char* heldLine;
        std::function<int()> call;  // -1 (or a null result) when it failed
    } cases[] = {
        {L"enumerate", "hang enumerate", [] { return hid_enumerate(0, 0) == nullptr ? -1 : 0; }},
        {L"open", "hang open 0", [&] { return hid_open_path(path.c_str()) == nullptr ? -1 : 0; }},
        {L"string", "hang string 0", [&] {
             wchar_t text[64] = {};
             return hid_get_product_string(device, text, 64);
         }},
        {L"send", "hang send 0", [&] {
             unsigned char report[65] = {0x07, 0xFF, 0xFF};
             return hid_send_feature_report(device, report, sizeof(report));
         }},
        {L"get", "hang get 0", [&] {
             unsigned char reply[64] = {0x07, 0xFD};
             return hid_get_feature_report(device, reply, sizeof(reply));
         }},
        // the last: a held close still closes the handle
        {L"close", "hang close 0", [&] {
             hid_close(device);
             return -1;
         }},
    };
    // The close case runs last because it closes the handle that the earlier cases use.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "HIDSIM_HANG=" << c.hang);
        // Clearing the logs first means the line searched for below can only come from this case.
        sim.ClearLogs();
        sim.Set(L"HIDSIM_HANG", c.hang);
        // The flag is atomic because the main thread polls it while the caller writes it. result
        // is read only after the join.
        std::atomic<bool> back{false};
        int result = 0;
        std::thread caller([&] {
            result = c.call();
            back = true;
        });
        // The held line proves that the call reached hidsim and is waiting there.
        EXPECT_TRUE(WaitUntil([&] { return Contains(sim.CallLines(), c.heldLine); }, 5000));
        // hid_exit ends no hang by name: it is a stalled call, not a display's answer.
        hid_exit();
        ::Sleep(200);
        EXPECT_FALSE(back.load());
        // The exit is logged even though the held call stays held.
        EXPECT_TRUE(Contains(sim.CallLines(), "exit 1"));

        sim.Set(L"HIDSIM_HANG", L"1");  // another collection's calls: this one comes back
        const bool returned = WaitUntil([&] { return back.load(); }, 5000);
        EXPECT_TRUE(returned);
        // A thread that never returned is detached and the test stops, since a join would block
        // for good.
        returned ? caller.join() : caller.detach();
        if (!returned) return;
        // Every released call fails; the close case returns -1 by construction.
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(sim.ReportLines().empty());
        // The library is set up again for the next case after this case's hid_exit.
        hid_init();
    }
    // The per-case clears leave only the last case's line. The open at the top was cleared, and
    // the held open logged no handle line.
    EXPECT_EQ(sim.HandleLines(), (std::vector<std::string>{"close 0"}));
}
