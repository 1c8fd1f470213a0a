// What the real Corvane.exe shows, chosen with "display_source": the CPU, graphics adapter
// A or B of the sensor record, or the hottest of them, with the sensor stand-in writing
// the adapters and the simulated display logging every report. The window's source label
// is read from the screen; the tray menu's "Show" sub-menu is worked with the real pointer.
#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "shell/Product.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/Pointer.h"
#include "support/RegistryValue.h"
#include "support/ScreenPixels.h"
#include "support/TestPaths.h"
#include "support/TopWindow.h"
#include "support/Wait.h"

using TestSupport::CaptureScreen;
using TestSupport::ChildProcess;
using TestSupport::CloseAndExpectOrderedExit;
using TestSupport::FindMainWindow;
using TestSupport::Pixels;
using TestSupport::ReadAll;
using TestSupport::ScopedEnvironment;
using TestSupport::ScopedRegistryValue;
using TestSupport::ScopedUpdateRoot;
using TestSupport::ScratchDir;
using TestSupport::ShowFromTray;
using TestSupport::StoredSetting;
using TestSupport::TraceFile;
using TestSupport::WaitUntil;
using TestSupport::WriteAll;

namespace {

const DWORD kLimitMs = 20000;
const DWORD kReportLimitMs = 30000;
// The window's source label, in client coordinates: under the number.
const RECT kLabelRect = {130, 136, 210, 154};

// What the stand-in writes: the CPU and the two adapters (an empty name: absent).
struct Record {
    const char* cpu;
    std::string nameA;
    const char* a;
    std::string nameB;
    const char* b;
};

std::string ControlFile(const Record& record) {
    return std::string("cpu=") + record.cpu + "\nalive=1\ngpu1_name=" + record.nameA + "\ngpu1=" +
           record.a + "\ngpu2_name=" + record.nameB + "\ngpu2=" + record.b + "\n";
}

// The report lines to the first display after offset, as their three digit bytes
// ("000405" for 45).
std::vector<std::string> ReportsAfter(const std::wstring& log, size_t offset) {
    const std::string text = ReadAll(log);
    const std::string prefix = "send 0 65 07ffff";
    std::vector<std::string> digits;
    size_t start = offset < text.size() ? text.rfind('\n', offset) : std::string::npos;
    start = start == std::string::npos ? 0 : start + 1;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        if (start >= offset && text.compare(start, prefix.size(), prefix) == 0) {
            digits.push_back(text.substr(start + prefix.size(), 6));
        }
        start = end + 1;
    }
    return digits;
}

std::string DigitsOf(int shown) {
    char text[8];
    std::snprintf(text, sizeof(text), "%02d%02d%02d", shown / 100, shown / 10 % 10, shown % 10);
    return text;
}

size_t CountTraced(const std::string& text) {
    const std::string trace = ReadAll(TraceFile());
    size_t count = 0;
    for (size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + 1)) ++count;
    return count;
}

// The label as the screen shows it.
Pixels LabelPixels(HWND window) {
    POINT origin = {0, 0};
    ::ClientToScreen(window, &origin);
    const RECT rect = {origin.x + kLabelRect.left, origin.y + kLabelRect.top, origin.x + kLabelRect.right,
                       origin.y + kLabelRect.bottom};
    return CaptureScreen(rect);
}

// The label's text is light: a capture without light pixels is not the label (the
// window not painted yet).
bool HasLightText(const Pixels& pixels) {
    for (uint32_t pixel : pixels.argb) {
        if (((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) > 200 && (pixel & 0xFF) > 200) return true;
    }
    return false;
}

class DisplaySourceTest : public ::testing::Test {
protected:
    DisplaySourceTest()
        : m_scratch(L"display-source"),
          m_sensorFile(m_scratch.path() + L"sensor.txt"),
          m_hidLog(m_scratch.path() + L"hid.log"),
          m_unit(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tempe_type"),
          m_source(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"display_source"),
          m_digits(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tray_digits") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        ASSERT_TRUE(m_digits.Set(L"0"));
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_sensorFile);
        m_environment.Set(L"HIDSIM_LOG", m_hidLog);
        m_environment.Set(L"HIDSIM_DEVICES", L"1A2C:444D:FF01:1");
    }

    void Write(const Record& record) {
        // Written aside and moved in, so the stand-in never reads half a file.
        const std::wstring part = m_sensorFile + L".part";
        ASSERT_TRUE(WriteAll(part, ControlFile(record)));
        ASSERT_TRUE(::MoveFileExW(part.c_str(), m_sensorFile.c_str(), MOVEFILE_REPLACE_EXISTING));
    }

    size_t LogSize() const { return ReadAll(m_hidLog).size(); }

    bool WaitForReport(size_t offset, const std::string& digits) const {
        return WaitUntil(
            [&] {
                for (const std::string& sent : ReportsAfter(m_hidLog, offset)) {
                    if (sent == digits) return true;
                }
                return false;
            },
            kReportLimitMs);
    }

    bool Start(ChildProcess& corvane) {
        ::DeleteFileW(TraceFile().c_str());
        return TestSupport::StartCorvane(corvane) &&
               WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs);
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    const std::wstring m_sensorFile;
    const std::wstring m_hidLog;
    ScopedRegistryValue m_unit;
    ScopedRegistryValue m_source;
    ScopedRegistryValue m_digits;
};

}  // namespace

// Record contents x setting -> the digits the display receives and the window's label,
// in Celsius and Fahrenheit. "--": the chosen adapter is there without a reading; the
// display is sent nothing while the window shows "--".
TEST_F(DisplaySourceTest, TheDisplayAndTheLabelFollowTheSourceSetting) {
    const Record records[] = {
        {"45.9", "Radeon RX", "61.7", "GeForce GT", "72.2"},
        {"45.9", "", "80", "GeForce GT", "nan"},            // A absent, B no reading
        {"52.3", "Radeon RX", "38.0", "", "90"},            // B absent
        {"50.0", std::string(150, 'x'), "250", "GeForce GT", "inf"},  // A's name fills its field
    };
    const int kDashes = -1;
    enum Label { kCpu, kGpu, kMax };
    struct Expected {
        int celsius;  // or kDashes
        int fahrenheit;
        Label label;
    };
    const struct {
        const wchar_t* setting;
        Expected shown[4];  // one per record
    } cases[] = {
        {L"cpu", {{45, 113, kCpu}, {45, 113, kCpu}, {52, 125, kCpu}, {50, 122, kCpu}}},
        {L"gpu1", {{61, 141, kGpu}, {45, 113, kCpu}, {38, 100, kGpu}, {199, 199, kGpu}}},
        {L"gpu2", {{72, 161, kGpu}, {kDashes, kDashes, kGpu}, {52, 125, kCpu}, {kDashes, kDashes, kGpu}}},
        {L"hottest", {{72, 161, kMax}, {45, 113, kMax}, {52, 125, kMax}, {199, 199, kMax}}},
        {L"abc", {{45, 113, kCpu}, {45, 113, kCpu}, {52, 125, kCpu}, {50, 122, kCpu}}},
    };
    // The three labels as the window draws them, taken from the screen as each first shows
    // and stops changing ("CPU" first, then each other one as it replaces those known).
    std::map<Label, Pixels> labels;
    // The first capture waits until no other desktop's shell is about: done here, before
    // the timed waits.
    CaptureScreen(RECT{0, 0, 1, 1});
    for (const bool fahrenheit : {false, true}) {
        ASSERT_TRUE(m_unit.Set(fahrenheit ? L"1" : L"0"));
        for (const auto& c : cases) {
            ASSERT_TRUE(m_source.Set(c.setting));
            Write(records[0]);
            ChildProcess corvane;
            ASSERT_TRUE(Start(corvane));
            const HWND window = ShowFromTray(kLimitMs);
            ASSERT_NE(nullptr, window);
            size_t offset = 0;
            size_t dashesAt = std::string::npos;  // the log's size when "--" was shown
            for (int r = 0; r < 4; ++r) {
                const Expected& expected = c.shown[r];
                const int shown = fahrenheit ? expected.fahrenheit : expected.celsius;
                SCOPED_TRACE(testing::Message() << (fahrenheit ? "F, " : "C, ") << std::string(c.setting, c.setting + wcslen(c.setting))
                                                << ", record " << r);
                if (r > 0) {
                    offset = LogSize();
                    Write(records[r]);
                }
                if (shown == kDashes) {
                    const std::string note = "the adapter has no reading";
                    const size_t before = r == 0 ? 0 : CountTraced(note);
                    ASSERT_TRUE(WaitUntil([&] { return CountTraced(note) > before; }, kReportLimitMs))
                        << ReadAll(TraceFile());
                    dashesAt = LogSize();
                } else {
                    ASSERT_TRUE(WaitForReport(offset, DigitsOf(shown))) << ReadAll(m_hidLog).substr(offset);
                    if (dashesAt != std::string::npos) {
                        // Nothing was sent while "--" showed: every report since is the new one.
                        for (const std::string& sent : ReportsAfter(m_hidLog, dashesAt)) {
                            EXPECT_EQ(DigitsOf(shown), sent);
                        }
                        dashesAt = std::string::npos;
                    }
                }
                // The label: once known, the screen shows it.
                const Label label = expected.label;
                if (labels.count(label) != 0) {
                    EXPECT_TRUE(WaitUntil([&] { return LabelPixels(window) == labels[label]; }, kLimitMs))
                        << "label " << label;
                } else {
                    Pixels last;
                    ASSERT_TRUE(WaitUntil(
                        [&] {
                            const Pixels now = LabelPixels(window);
                            bool known = false;
                            for (const auto& entry : labels) known = known || entry.second == now;
                            const bool settled = !known && HasLightText(now) && now == last;
                            last = now;
                            if (!settled) ::Sleep(100);
                            return settled;
                        },
                        kLimitMs))
                        << "label " << label << " never showed";
                    labels[label] = last;
                }
            }
            CloseAndExpectOrderedExit(corvane, kLimitMs);
        }
    }
    EXPECT_EQ(3u, labels.size());
}

// The chosen adapter goes away (the stand-in rewrites the record without it) and comes
// back: the CPU's digits meanwhile, one trace line as that starts and one as it ends,
// then the adapter's digits again.
TEST_F(DisplaySourceTest, AnAdapterThatGoesAndComesBack) {
    ASSERT_TRUE(m_unit.Set(L"0"));
    ASSERT_TRUE(m_source.Set(L"gpu2"));
    const Record with = {"45.9", "Radeon RX", "61.7", "GeForce GT", "70.4"};
    const Record without = {"45.9", "Radeon RX", "61.7", "", "70.4"};
    Write(with);
    ChildProcess corvane;
    ASSERT_TRUE(Start(corvane));
    ASSERT_TRUE(WaitForReport(0, "000700")) << ReadAll(m_hidLog);

    size_t offset = LogSize();
    Write(without);
    ASSERT_TRUE(WaitForReport(offset, "000405")) << ReadAll(m_hidLog).substr(offset);
    const std::string starts = "display_source gpu2: the adapter is absent, the CPU is shown instead";
    const std::string ends = "display_source gpu2: the CPU no longer stands in for the adapter";
    // A few more passes without it: still one line.
    const size_t passes = CountTraced("cpu_temperatures:");
    ASSERT_TRUE(WaitUntil([&] { return CountTraced("cpu_temperatures:") >= passes + 3; }, kLimitMs));
    EXPECT_EQ(1u, CountTraced(starts)) << ReadAll(TraceFile());
    EXPECT_EQ(0u, CountTraced(ends));

    offset = LogSize();
    Write(with);
    ASSERT_TRUE(WaitForReport(offset, "000700")) << ReadAll(m_hidLog).substr(offset);
    const size_t later = CountTraced("cpu_temperatures:");
    ASSERT_TRUE(WaitUntil([&] { return CountTraced("cpu_temperatures:") >= later + 3; }, kLimitMs));
    EXPECT_EQ(1u, CountTraced(starts)) << ReadAll(TraceFile());
    EXPECT_EQ(1u, CountTraced(ends)) << ReadAll(TraceFile());
    EXPECT_EQ(L"gpu2", StoredSetting(L"display_source")) << "the choice stays while the adapter is away";
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

namespace {
// The visible popup menus of a thread, in no particular order.
std::vector<HWND> OpenMenusOf(DWORD threadId) {
    std::vector<HWND> menus;
    TestSupport::FindTopLevelWindow([&](HWND hwnd) {
        if (TestSupport::ClassOf(hwnd) == L"#32768" && ::IsWindowVisible(hwnd) &&
            ::GetWindowThreadProcessId(hwnd, nullptr) == threadId) {
            menus.push_back(hwnd);
        }
        return false;  // look at them all
    });
    return menus;
}

bool MovePointer(POINT point) { return TestSupport::MovePointerTo(point, kLimitMs); }
}  // namespace

// The tray menu's "Show" opened with the real pointer and an adapter chosen there: the
// setting is written at once, the next report carries the adapter's digits, and a
// restart keeps the choice.
TEST_F(DisplaySourceTest, AnAdapterChosenFromTheTrayMenuWithThePointer) {
    ASSERT_TRUE(m_unit.Set(L"0"));
    ASSERT_TRUE(m_source.Set(L"cpu"));
    Write({"45.9", "Radeon RX", "60.4", "", "0"});
    ChildProcess corvane;
    ASSERT_TRUE(Start(corvane));
    ASSERT_TRUE(WaitForReport(0, "000405")) << ReadAll(m_hidLog);
    const HWND window = FindMainWindow();
    ASSERT_NE(nullptr, window);
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);

    // The menu opens at the pointer, as after a right click on the tray icon.
    ASSERT_TRUE(MovePointer({400, 300}));
    TestSupport::PostTrayEvent(window, WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<HWND> menus = OpenMenusOf(thread);
            menu = menus.size() == 1 ? menus[0] : nullptr;
            return menu != nullptr;
        },
        kLimitMs));
    RECT menuRect = {};
    ::GetWindowRect(menu, &menuRect);

    // Down the menu until "Show" opens its sub-menu (items above it open none).
    HWND show = nullptr;
    POINT at = {menuRect.left + 30, menuRect.top + 2};
    for (; at.y < menuRect.bottom && show == nullptr; at.y += 3) {
        ASSERT_TRUE(MovePointer(at));
        WaitUntil(
            [&] {
                for (HWND open : OpenMenusOf(thread)) {
                    if (open != menu) show = open;
                }
                return show != nullptr;
            },
            150);
    }
    ASSERT_NE(nullptr, show) << "no sub-menu opened along the menu";
    RECT showRect = {};
    ::GetWindowRect(show, &showRect);
    // "CPU", "Radeon RX", "Hottest": the middle of the sub-menu is the adapter. Across
    // on the row of "Show" first, so the pointer never leaves it for another item.
    ASSERT_TRUE(MovePointer({showRect.left + 20, at.y - 3}));
    const POINT adapter = {(showRect.left + showRect.right) / 2, (showRect.top + showRect.bottom) / 2};
    ASSERT_TRUE(MovePointer(adapter));
    const size_t offset = LogSize();
    ASSERT_TRUE(TestSupport::SendPointerEvent(adapter, MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(TestSupport::SendPointerEvent(adapter, MOUSEEVENTF_LEFTUP));
    EXPECT_TRUE(WaitUntil([&] { return OpenMenusOf(thread).empty(); }, kLimitMs));
    EXPECT_TRUE(WaitUntil([] { return StoredSetting(L"display_source") == L"gpu1"; }, kLimitMs))
        << std::string(StoredSetting(L"display_source").begin(), StoredSetting(L"display_source").end());
    EXPECT_TRUE(WaitForReport(offset, "000600")) << ReadAll(m_hidLog).substr(offset);
    CloseAndExpectOrderedExit(corvane, kLimitMs);

    // The next run shows the adapter from its first report on.
    ::DeleteFileW(m_hidLog.c_str());
    ChildProcess again;
    ASSERT_TRUE(Start(again));
    ASSERT_TRUE(WaitUntil([&] { return !ReportsAfter(m_hidLog, 0).empty(); }, kReportLimitMs));
    EXPECT_EQ("000600", ReportsAfter(m_hidLog, 0)[0]);
    CloseAndExpectOrderedExit(again, kLimitMs);
}
