// The main window of the real Corvane.exe of the run layout, with the sensor stand-in
// and the simulated display: the reading it feeds to the display, the unit switch under
// a real pointer press and the background it shows, the unit kept from an earlier run,
// the close button, and the tray menu with the number of displays.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <string>
#include <thread>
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
using TestSupport::ColourDistance;
using TestSupport::LoadImageFile;
using TestSupport::FindMainWindow;
using TestSupport::FindTopLevelWindow;
using TestSupport::LayoutDir;
using TestSupport::Pixels;
using TestSupport::PostTrayEvent;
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
// The display is fed on a timer and the stand-in re-reads its file every 200 ms: a new
// reading reaches the display well within this.
const DWORD kReportLimitMs = 30000;

std::wstring StoredUnit() { return StoredSetting(L"tempe_type"); }

// The log line of a temperature report to the first display showing the three digits
// (one byte each, e.g. "000405" for 45).
std::string ReportLine(const char* digits) {
    return std::string("send 0 65 07ffff") + digits + std::string(118, '0');
}

// True when the simulated display's log has the report line at or after offset.
bool LogHasReport(const std::wstring& log, size_t offset, const char* digits) {
    const std::string text = ReadAll(log);
    const std::string line = ReportLine(digits) + "\n";
    size_t at = text.find(line, offset);
    // A whole line: at the start of the log or right after a line end.
    while (at != std::string::npos && at != 0 && text[at - 1] != '\n') {
        at = text.find(line, at + 1);
    }
    return at != std::string::npos;
}

// The first temperature report line of the log ("" when there is none yet).
std::string FirstReport(const std::wstring& log) {
    const std::string text = ReadAll(log);
    const std::string prefix = "send 0 65 07ffff";
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;  // a line being written
        const std::string line = text.substr(start, end - start);
        if (line.compare(0, prefix.size(), prefix) == 0) return line;
        start = end + 1;
    }
    return {};
}

size_t LogSize(const std::wstring& log) { return ReadAll(log).size(); }

// Moves the real pointer to a screen point and waits until it is there.
void MovePointer(POINT point) {
    ASSERT_TRUE(TestSupport::MovePointerTo(point, kLimitMs))
        << "the pointer did not reach " << point.x << "," << point.y;
}

// A press and release of the left button with the real pointer at a client point.
void ClickClient(HWND hwnd, int x, int y) {
    ASSERT_TRUE(TestSupport::ClickClientWithPointer(hwnd, x, y, kLimitMs))
        << "no press with the pointer at " << x << "," << y;
}

// The two backgrounds of the window differ only where the unit switch lights one unit.
// Holds the points where they differ clearly and tells which one the screen shows there.
class UnitBackgrounds {
public:
    UnitBackgrounds()
        : m_celsius(LoadImageFile(SkinFile(L"img_cpu_bkg5.png"))),
          m_fahrenheit(LoadImageFile(SkinFile(L"img_cpu_bkg6.png"))) {
        if (m_celsius.Empty() || m_celsius.width != m_fahrenheit.width ||
            m_celsius.height != m_fahrenheit.height) {
            return;
        }
        for (int y = 0; y < m_celsius.height; ++y) {
            for (int x = 0; x < m_celsius.width; ++x) {
                const uint32_t c = m_celsius.At(x, y);
                const uint32_t f = m_fahrenheit.At(x, y);
                // Opaque in both, so the screen shows the image's own colour there.
                if ((c >> 24) == 0xFF && (f >> 24) == 0xFF && ColourDistance(c, f) >= 150) {
                    m_points.push_back({x, y});
                }
            }
        }
    }

    size_t Points() const { return m_points.size(); }

    // Shares of those points at which the window on screen matches the Celsius and the
    // Fahrenheit background.
    void Shares(HWND hwnd, double* celsius, double* fahrenheit) const {
        *celsius = *fahrenheit = 0.0;
        RECT rect = {};
        ::GetWindowRect(hwnd, &rect);
        const Pixels shown = CaptureScreen(rect);
        if (shown.width != m_celsius.width || shown.height != m_celsius.height) return;
        int c = 0;
        int f = 0;
        for (const POINT& p : m_points) {
            const uint32_t pixel = shown.At(p.x, p.y);
            if (ColourDistance(pixel, m_celsius.At(p.x, p.y)) <= kMatch) ++c;
            if (ColourDistance(pixel, m_fahrenheit.At(p.x, p.y)) <= kMatch) ++f;
        }
        *celsius = static_cast<double>(c) / static_cast<double>(m_points.size());
        *fahrenheit = static_cast<double>(f) / static_cast<double>(m_points.size());
    }

    bool Shows(HWND hwnd, bool fahrenheit) const {
        double c = 0.0;
        double f = 0.0;
        Shares(hwnd, &c, &f);
        return fahrenheit ? (f > 0.95 && c < 0.05) : (c > 0.95 && f < 0.05);
    }

private:
    static const int kMatch = 24;  // colour distance still taken as the same pixel

    static std::wstring SkinFile(const wchar_t* name) {
        return LayoutDir() + L"skins\\theme1\\" + name;
    }

    Pixels m_celsius;
    Pixels m_fahrenheit;
    std::vector<POINT> m_points;
};

// The visible popup menu window that a thread of this process or another one opened.
HWND OpenMenuWindowOf(DWORD threadId) {
    return FindTopLevelWindow([&](HWND hwnd) {
        return TestSupport::ClassOf(hwnd) == L"#32768" && ::IsWindowVisible(hwnd) &&
               ::GetWindowThreadProcessId(hwnd, nullptr) == threadId;
    });
}

// What the open menu of that thread looks like once it has stopped changing; the menu is
// closed again. Empty when none opened.
Pixels CaptureMenuOf(DWORD threadId) {
    HWND menu = nullptr;
    if (!WaitUntil([&] { return (menu = OpenMenuWindowOf(threadId)) != nullptr; }, kLimitMs)) {
        return Pixels();
    }
    Pixels last;
    Pixels now;
    WaitUntil(
        [&] {
            ::Sleep(150);
            RECT rect = {};
            ::GetWindowRect(menu, &rect);
            last = now;
            now = CaptureScreen(rect);
            return !now.Empty() && now == last;
        },
        kLimitMs);
    ::PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    WaitUntil([&] { return OpenMenuWindowOf(threadId) == nullptr; }, kLimitMs);
    return now;
}

// The tray menu as this test draws it itself at the pointer: "Version: 1.0.0.11",
// "<count> Device", a separator, the "Show" sub-menu, "Temperature in tray icon"
// (unchecked), "Exit".
Pixels ReferenceMenu(int count) {
    DWORD threadId = 0;
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread owner([&] {
        threadId = ::GetCurrentThreadId();
        HWND hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"menu owner", WS_POPUP, 0, 0,
                                      1, 1, nullptr, nullptr, nullptr, nullptr);
        HMENU menu = ::CreatePopupMenu();
        ::AppendMenuW(menu, MF_STRING, 203, L"Version: 1.0.0.11");
        ::AppendMenuW(menu, MF_STRING, 202, (std::to_wstring(count) + L" Device").c_str());
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        HMENU show = ::CreatePopupMenu();
        ::AppendMenuW(show, MF_STRING | MF_CHECKED, 210, L"CPU");
        ::AppendMenuW(show, MF_STRING, 213, L"Hottest");
        ::AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(show), L"Show");
        ::AppendMenuW(menu, MF_STRING, 220, L"Temperature in tray icon");
        ::AppendMenuW(menu, MF_STRING, 100, L"Exit");
        POINT at = {};
        ::GetCursorPos(&at);
        ::SetEvent(ready);
        ::SetForegroundWindow(hwnd);
        ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
        ::DestroyMenu(menu);
        ::DestroyWindow(hwnd);
    });
    ::WaitForSingleObject(ready, kLimitMs);
    const Pixels pixels = CaptureMenuOf(threadId);
    owner.join();
    ::CloseHandle(ready);
    return pixels;
}

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
        : m_scratch(L"main-window"),
          m_unit(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tempe_type"),
          m_digits(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath, L"tray_digits"),
          m_sensorFile(m_scratch.path() + L"sensor.txt"),
          m_hidLog(m_scratch.path() + L"hid.log") {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
        WriteSensor("45.9");
        ASSERT_TRUE(m_digits.Set(L"0"));
        ::DeleteFileW(TraceFile().c_str());
        // Corvane inherits these, and passes them on to the sensor stand-in it starts.
        m_environment.Set(L"SENSOR_STANDIN_FILE", m_sensorFile);
        m_environment.Set(L"HIDSIM_LOG", m_hidLog);
        m_environment.Set(L"HIDSIM_DEVICES", L"1A2C:444D:FF01:1");
    }

    void WriteSensor(const char* cpu) {
        // Written aside and moved in, so the stand-in never reads half a file.
        const std::wstring part = m_sensorFile + L".part";
        ASSERT_TRUE(WriteAll(part, std::string("cpu=") + cpu + "\nalive=1\n"));
        ASSERT_TRUE(::MoveFileExW(part.c_str(), m_sensorFile.c_str(), MOVEFILE_REPLACE_EXISTING));
    }

    ChildProcess StartCorvane() {
        ChildProcess corvane;
        EXPECT_TRUE(TestSupport::StartCorvane(corvane));
        EXPECT_TRUE(WaitUntil([] { return FindMainWindow() != nullptr; }, kLimitMs));
        return corvane;
    }

    ScopedUpdateRoot m_updateRoot;
    ScopedEnvironment m_environment;
    ScratchDir m_scratch;
    ScopedRegistryValue m_unit;
    ScopedRegistryValue m_digits;
    const std::wstring m_sensorFile;
    const std::wstring m_hidLog;
};

}  // namespace

TEST_F(MainWindowTest, FeedsTheCpuReadingToTheDisplayAndFollowsItsChanges) {
    ASSERT_TRUE(m_unit.Set(L"0"));
    ChildProcess corvane = StartCorvane();
    ASSERT_NE(nullptr, FindMainWindow());

    EXPECT_TRUE(WaitUntil([&] { return LogHasReport(m_hidLog, 0, "000405"); }, kReportLimitMs))
        << ReadAll(m_hidLog);
    EXPECT_TRUE(WaitUntil(
        [] {
            const std::string trace = ReadAll(TraceFile());
            return trace.find("cpu_temperatures: 45.900000") != std::string::npos &&
                   trace.find("buffer[3]: 0, buffer[4]: 4, buffer[5]: 5") != std::string::npos;
        },
        kLimitMs))
        << ReadAll(TraceFile());

    const size_t before = LogSize(m_hidLog);
    WriteSensor("61.2");
    EXPECT_TRUE(WaitUntil([&] { return LogHasReport(m_hidLog, before, "000601"); }, kReportLimitMs))
        << ReadAll(m_hidLog).substr(before);

    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(MainWindowTest, APressOnTheUnitAreaSwitchesToFahrenheitAndBack) {
    const UnitBackgrounds backgrounds;
    ASSERT_GT(backgrounds.Points(), 500u) << "the two backgrounds should differ in the unit switch";
    ASSERT_TRUE(m_unit.Set(L"0"));
    ChildProcess corvane = StartCorvane();
    ASSERT_TRUE(WaitUntil([&] { return LogHasReport(m_hidLog, 0, "000405"); }, kReportLimitMs));
    const HWND hwnd = ShowFromTray(kLimitMs);
    ASSERT_NE(nullptr, hwnd);
    EXPECT_TRUE(WaitUntil([&] { return backgrounds.Shows(hwnd, false); }, kLimitMs))
        << "the Celsius background at start";

    // 45.9 degrees Celsius: 45 * 9 / 5 + 32 = 113 degrees Fahrenheit.
    size_t before = LogSize(m_hidLog);
    ClickClient(hwnd, 170, 182);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitUntil([] { return StoredUnit() == L"1"; }, kLimitMs)) << StoredUnit();
    EXPECT_TRUE(WaitUntil([&] { return backgrounds.Shows(hwnd, true); }, kLimitMs))
        << "the Fahrenheit background after the press";
    EXPECT_TRUE(WaitUntil([&] { return LogHasReport(m_hidLog, before, "010103"); }, kReportLimitMs))
        << ReadAll(m_hidLog).substr(before);

    // Far enough apart that the second press is not taken for a double click.
    ::Sleep(::GetDoubleClickTime() + 100);
    before = LogSize(m_hidLog);
    ClickClient(hwnd, 170, 182);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitUntil([] { return StoredUnit() == L"0"; }, kLimitMs)) << StoredUnit();
    EXPECT_TRUE(WaitUntil([&] { return backgrounds.Shows(hwnd, false); }, kLimitMs))
        << "the Celsius background after the second press";
    EXPECT_TRUE(WaitUntil([&] { return LogHasReport(m_hidLog, before, "000405"); }, kReportLimitMs))
        << ReadAll(m_hidLog).substr(before);

    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(MainWindowTest, StartsInFahrenheitWhenThatWasStored) {
    ASSERT_TRUE(m_unit.Set(L"1"));
    ChildProcess corvane = StartCorvane();
    std::string first;
    EXPECT_TRUE(WaitUntil(
        [&] {
            first = FirstReport(m_hidLog);
            return !first.empty();
        },
        kReportLimitMs))
        << ReadAll(m_hidLog);
    EXPECT_EQ(ReportLine("010103"), first);
    EXPECT_EQ(L"1", StoredUnit());
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(MainWindowTest, ThePressOnTheCloseButtonHidesTheWindow) {
    ChildProcess corvane = StartCorvane();
    const HWND hwnd = ShowFromTray(kLimitMs);
    ASSERT_NE(nullptr, hwnd);
    ClickClient(hwnd, 304, 33);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitUntil([&] { return !::IsWindowVisible(hwnd); }, kLimitMs));
    EXPECT_TRUE(corvane.Running()) << "closing the window leaves the program in the tray";
    EXPECT_EQ(hwnd, FindMainWindow());
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

namespace {
// A window of one plain colour that stands in for the desktop behind the main window.
class Backdrop {
public:
    Backdrop(const RECT& rect, COLORREF colour) : m_brush(::CreateSolidBrush(colour)) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hbrBackground = m_brush;
        windowClass.lpszClassName = L"CorvaneTestBackdrop";
        ::RegisterClassW(&windowClass);
        m_window = ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"CorvaneTestBackdrop", L"",
                                     WS_POPUP | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                     rect.bottom - rect.top, nullptr, nullptr, windowClass.hInstance, nullptr);
        ::UpdateWindow(m_window);
    }
    ~Backdrop() {
        ::DestroyWindow(m_window);
        ::DeleteObject(m_brush);
    }
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

private:
    HBRUSH m_brush;   // owned
    HWND m_window;    // owned
};
}  // namespace

// The panel is rounded: outside its edge the desktop shows through (the skin art is
// transparent there), and the window never asks for a taskbar button.
TEST_F(MainWindowTest, TheDesktopShowsAtThePanelsCornersAndNoTaskbarButtonIsAsked) {
    for (const wchar_t* name : {L"img_cpu_bkg5.png", L"img_cpu_bkg6.png"}) {
        const Pixels art = LoadImageFile(LayoutDir() + L"skins\\theme1\\" + name);
        ASSERT_FALSE(art.Empty()) << name;
        for (const POINT& p : {POINT{0, 0}, POINT{art.width - 1, 0}, POINT{0, art.height - 1},
                               POINT{art.width - 1, art.height - 1}}) {
            EXPECT_EQ(0u, art.At(p.x, p.y) >> 24) << name << " at " << p.x << "," << p.y;
        }
    }

    RECT work;
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT corner = {work.right - 400, work.bottom - 300, work.right, work.bottom};
    const uint32_t magenta = 0xFFFF00FF;
    Backdrop backdrop(corner, RGB(255, 0, 255));
    ChildProcess corvane = StartCorvane();
    const HWND hwnd = ShowFromTray(kLimitMs);
    ASSERT_NE(nullptr, hwnd);
    RECT rect = {};
    ::GetWindowRect(hwnd, &rect);
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    // Once the panel is on the screen (its middle is no longer the backdrop's colour),
    // its corners show what lies behind the window.
    Pixels shown;
    ASSERT_TRUE(WaitUntil(
        [&] {
            shown = CaptureScreen(rect);
            return !shown.Empty() && ColourDistance(shown.At(w / 2, h / 2), magenta) > 200;
        },
        kLimitMs))
        << "the panel does not show over the backdrop";
    for (const POINT& p : {POINT{0, 0}, POINT{w - 1, 0}, POINT{0, h - 1}, POINT{w - 1, h - 1}}) {
        EXPECT_LE(ColourDistance(shown.At(p.x, p.y), magenta), 24)
            << "corner " << p.x << "," << p.y << " shows " << std::hex << shown.At(p.x, p.y);
    }

    // A tool window without the application-window style gets no taskbar button; the
    // style holds after the paints that showing brought.
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    EXPECT_NE(0, style & WS_EX_TOOLWINDOW);
    EXPECT_EQ(0, style & WS_EX_APPWINDOW);
    EXPECT_EQ(nullptr, ::GetWindow(hwnd, GW_OWNER));
    CloseAndExpectOrderedExit(corvane, kLimitMs);
}

TEST_F(MainWindowTest, TheTrayMenuShowsTheNumberOfConnectedDisplays) {
    // The menu is drawn by the program's own process; it is compared pixel for pixel with
    // menus of the three texts that this test draws at the same place.
    MovePointer({400, 300});
    ASSERT_FALSE(HasFatalFailure());
    std::vector<Pixels> references;
    for (int count = 0; count <= 2; ++count) {
        references.push_back(ReferenceMenu(count));
        ASSERT_FALSE(references.back().Empty()) << "no reference menu for " << count;
    }
    ASSERT_NE(references[0], references[1]);
    ASSERT_NE(references[1], references[2]);

    const struct {
        const wchar_t* devices;  // HIDSIM_DEVICES
        int count;
    } cases[] = {
        {L"", 0},
        {L"1A2C:444D:FF01:1", 1},
        {L"1A2C:444D:FF01:1,1A2C:444D:FF01:1", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " display(s)");
        m_environment.Set(L"HIDSIM_DEVICES", c.devices);
        ::DeleteFileW(m_hidLog.c_str());
        ::DeleteFileW(TraceFile().c_str());
        ChildProcess corvane = StartCorvane();
        // Feeding has begun once the reading is traced: the displays are connected by then.
        ASSERT_TRUE(WaitUntil(
            [] { return ReadAll(TraceFile()).find("cpu_temperatures:") != std::string::npos; },
            kReportLimitMs));
        if (c.count > 0) {
            const std::string last = "send " + std::to_string(c.count - 1) + " 65 07ffff";
            ASSERT_TRUE(WaitUntil([&] { return ReadAll(m_hidLog).find(last) != std::string::npos; },
                                  kReportLimitMs))
                << ReadAll(m_hidLog);
        }
        const HWND hwnd = FindMainWindow();
        ASSERT_NE(nullptr, hwnd);
        PostTrayEvent(hwnd, WM_RBUTTONUP);
        const Pixels menu = CaptureMenuOf(::GetWindowThreadProcessId(hwnd, nullptr));
        ASSERT_FALSE(menu.Empty()) << "the right release opened no menu";
        for (int count = 0; count <= 2; ++count) {
            EXPECT_EQ(count == c.count, menu == references[count])
                << "the menu compared with the one for " << count << " display(s)";
        }
        CloseAndExpectOrderedExit(corvane, kLimitMs);
    }
}
