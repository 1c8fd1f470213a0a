// Manager's process-wide values and its message loop.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "vela/MWindow.h"
#include "vela/Manager.h"

using Vela::Manager;

namespace {
// Every test of this program puts back the library's globals it changes (module handle,
// font, scale, CPU temperature), whether it passes or not, so the defaults a fresh process
// starts with hold before each test in any order.
class ManagerTest : public ::testing::Test {
protected:
    // Snapshots every library global a test here can change, before the test body runs.
    ManagerTest()
        : m_instance(Manager::GetInstance()),
          m_fontName(Manager::GetFontName()),
          m_fontWidth(Manager::GetFontWidth()),
          m_scale(Manager::GetScaleValue()),
          m_cpuTemp(Manager::GetCPUTemp()) {}
    // Runs even after a failed assertion, putting the snapshot back so later tests start from the
    // process defaults.
    ~ManagerTest() override {
        Manager::SetInstance(m_instance);
        Manager::SetFont(m_fontName, m_fontWidth);
        Manager::SetScaleValue(m_scale);
        Manager::SetCPUTemp(m_cpuTemp);
    }

private:
    const HINSTANCE m_instance;
    const std::wstring m_fontName;
    const int m_fontWidth;
    const float m_scale;
    const float m_cpuTemp;
};
}  // namespace

// Holds only while no earlier test leaves a global changed, which the fixture's destructor
// provides. Select colour bytes are alpha 255, then 189, 48, 255.
TEST_F(ManagerTest, StartsWithItsDefaults) {
    EXPECT_EQ(L"Arial", Manager::GetFontName());
    EXPECT_EQ(14, Manager::GetFontWidth());
    EXPECT_FLOAT_EQ(1.0f, Manager::GetScaleValue());
    EXPECT_EQ(0.0f, Manager::GetCPUTemp());
    const DWORD c = Manager::GetSelectColor();
    EXPECT_EQ(255u, c >> 24);
    EXPECT_EQ(189u, (c >> 16) & 0xFF);
    EXPECT_EQ(48u, (c >> 8) & 0xFF);
    EXPECT_EQ(255u, c & 0xFF);
    EXPECT_EQ(nullptr, Manager::GetInstance());
}

// Scaling truncates toward zero. 1.25 x 10 = 12.5 gives 12, 1.5 x 15 = 22.5 gives 22, 0.5 x -3 =
// -1.5 gives -1, and 1.5 x -3 = -4.5 gives -4, not -5.
TEST_F(ManagerTest, ScalesValuesTruncatingTowardZero) {
    struct Case {
        float scale;
        int value;
        int expected;
    } cases[] = {{1.0f, 10, 10}, {1.25f, 10, 12}, {0.5f, -3, -1}, {1.5f, 15, 22}, {1.5f, -3, -4}};
    for (const Case& c : cases) {
        Manager::SetScaleValue(c.scale);
        EXPECT_EQ(c.expected, Manager::GetScaleValue(c.value)) << c.scale << " x " << c.value;
    }
    Manager::SetScaleValue(1.0f);
}

TEST_F(ManagerTest, FontThemeAndTemperature) {
    Manager::SetFont(L"Tahoma", 12);
    EXPECT_EQ(L"Tahoma", Manager::GetFontName());
    EXPECT_EQ(12, Manager::GetFontWidth());
    Manager::SetFontName(L"Arial");
    Manager::SetFontWidth(14);
    EXPECT_EQ(L"Arial", Manager::GetFontName());
    EXPECT_EQ(14, Manager::GetFontWidth());

    EXPECT_EQ(L"theme1\\", Manager::GetTheme());

    Manager::SetCPUTemp(45.9f);
    EXPECT_FLOAT_EQ(45.9f, Manager::GetCPUTemp());
    Manager::SetCPUTemp(0.0f);
}

namespace {
// Records the messages it receives.
class RecordingWindow : public Vela::MWindow {
public:
    // Keeps only WM_APP and WM_CHAR so creation and other messages do not disturb the order check.
    // Every message still reaches the base handler.
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_APP || message == WM_CHAR) received.push_back(message);
        if (message == WM_CHAR) lastChar = static_cast<wchar_t>(wparam);
        return MWindow::OnWindowMessage(message, wparam, lparam);
    }
    std::vector<UINT> received;
    wchar_t lastChar = 0;
};
}  // namespace

TEST_F(ManagerTest, MessageLoopDispatchesTranslatesAndEndsOnQuit) {
    Manager::SetInstance(::GetModuleHandleW(nullptr));
    RecordingWindow window;
    ASSERT_NE(nullptr, window.Create(nullptr, L"loop", WS_POPUP, 0, Vela::CRect(0, 0, 50, 50)));
    // With neither Alt nor F4 held, nothing is filtered.
    MSG any = {};
    // A zero MSG holds no Alt or F4 key message, so PreTranslateMessage answers 0.
    EXPECT_EQ(0, Manager::PreTranslateMessage(&any));

    window.PostMessageW(WM_APP, 0, 0);
    // TranslateMessage inside the loop turns this key press into a WM_CHAR; with no Shift or Caps
    // Lock down it is 'a'.
    window.PostMessageW(WM_KEYDOWN, 'A', 0x001E0001);  // translated into a WM_CHAR
    ::PostQuitMessage(3);
    // The quit message was posted last, so both earlier messages are dispatched before the loop
    // ends.
    Manager::MessageLoop();

    ASSERT_EQ(2u, window.received.size());
    EXPECT_EQ(static_cast<UINT>(WM_APP), window.received[0]);
    EXPECT_EQ(static_cast<UINT>(WM_CHAR), window.received[1]);
    EXPECT_EQ(L'a', window.lastChar);
    window.DestroyWindow();
}
