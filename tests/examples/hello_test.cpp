// examples/hello as a user meets it: each control clicked under the real pointer says so in
// the window's caption, the wheel scrolls the panel's rows, and the close button ends the
// program with 0.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "support/ChildProcess.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "support/TestPaths.h"
#include "support/Wait.h"

namespace {

const DWORD kLimitMs = 15000;
const int kWidth = 420;

std::wstring Caption(HWND window) {
    wchar_t text[128] = {};
    ::GetWindowTextW(window, text, 128);
    return text;
}

class HelloTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring folder = TestSupport::TestsDir() + L"..\\examples\\hello\\";
        ASSERT_TRUE(m_program.Start(L"\"" + folder + L"hello.exe\"", folder));
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return (m_window = ::FindWindowW(nullptr, L"Hello, Vela")) != nullptr; }, kLimitMs))
            << "no window: hello.exe did not start from its folder (a missing DLL or skin?)";
        ::SetForegroundWindow(m_window);
    }
    void TearDown() override {
        if (m_program.Running()) m_program.Terminate();
    }

    // Clicks a client point and waits for the caption to say what.
    void ClickAndExpect(int x, int y, const std::wstring& what) {
        ASSERT_TRUE(TestSupport::ClickClientWithPointer(m_window, x, y, kLimitMs));
        const std::wstring expected = L"Hello, Vela: " + what;
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return Caption(m_window) == expected; }, kLimitMs))
            << "caption: " << std::string(Caption(m_window).begin(), Caption(m_window).end());
    }

    // The screen's rect once two captures in a row are equal and, when given, differ from
    // *unlike (the program has drawn what it was asked to).
    static TestSupport::Pixels Settled(const RECT& rect, const TestSupport::Pixels* unlike = nullptr) {
        TestSupport::Pixels last = TestSupport::CaptureScreen(rect);
        TestSupport::WaitUntil(
            [&] {
                TestSupport::Pixels now = TestSupport::CaptureScreen(rect);
                const bool rests = now == last && (unlike == nullptr || !(now == *unlike));
                last = std::move(now);
                return rests;
            },
            kLimitMs);
        return last;
    }

    TestSupport::ChildProcess m_program;
    HWND m_window = nullptr;
};

TEST_F(HelloTest, EachControlAnswersTheRealPointerAndTheCloseButtonEndsIt) {
    ClickAndExpect(86, 72, L"button pressed 1");
    ClickAndExpect(86, 72, L"button pressed 2");
    ClickAndExpect(200, 73, L"check on");
    ClickAndExpect(200, 73, L"check off");
    // The panel's first row, then the wheel: the row under the pointer is a later one.
    ClickAndExpect(150, 127, L"row 1");
    RECT frame = {};
    ::GetWindowRect(m_window, &frame);
    const POINT overPanel{frame.left + 150, frame.top + 127};
    ASSERT_TRUE(TestSupport::MovePointerTo(overPanel, kLimitMs));
    const RECT rows{frame.left + 30, frame.top + 110, frame.left + 380, frame.top + 340};
    const TestSupport::Pixels before = Settled(rows);
    for (int notch = 0; notch < 3; ++notch) {
        INPUT wheel = {};
        wheel.type = INPUT_MOUSE;
        wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
        wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ASSERT_EQ(1u, ::SendInput(1, &wheel, sizeof(wheel)));
    }
    // The wheel is handled when the program gets to it: the rows move, then rest.
    EXPECT_FALSE(Settled(rows, &before) == before) << "the rows did not move";
    // The second visible row (a click on the first one's place could count as a double click).
    ASSERT_TRUE(TestSupport::ClickClientWithPointer(m_window, 150, 163, kLimitMs));
    EXPECT_TRUE(TestSupport::WaitUntil(
        [&] {
            const std::wstring caption = Caption(m_window);
            return caption.rfind(L"Hello, Vela: row ", 0) == 0 && caption != L"Hello, Vela: row 1" &&
                   caption != L"Hello, Vela: row 2";
        },
        kLimitMs))
        << "the wheel did not scroll the rows";

    ASSERT_TRUE(TestSupport::ClickClientWithPointer(m_window, kWidth - 27, 22, kLimitMs));
    ASSERT_TRUE(m_program.Wait(kLimitMs)) << "the close button did not end the program";
    EXPECT_EQ(0u, m_program.ExitCode());
}

}  // namespace
