// The spin field, the image button and the help button in a real window with its paint
// manager, under the real pointer: the spin's arrows step, and the hover bubble of the image
// and help buttons shows beside them without taking the activation from the window, moves
// between help buttons, stays with the control that showed it last and goes when the pointer
// leaves or presses.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "support/Pointer.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/MSpinButton.h"
#include "vela/Manager.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using Harness::PumpUntil;
using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;
using VelaDialogTest::SkinFiles;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(400, 300, 700, 500);
const DWORD kLimitMs = 3000;

class NotedWindow : public HostWindow {
public:
    explicit NotedWindow(CRect rect) : HostWindow(rect) {}
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long, long) override {
        notes.push_back({id, code});
        return 0;
    }
    std::vector<std::pair<unsigned long, unsigned long>> notes;
};

class ButtonsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        const auto arrow = [](int, int) -> Gdiplus::ARGB { return 0xFF406080; };
        ASSERT_TRUE(s_skins->Write(L"img_spin_up.png", 48, 10, arrow));
        ASSERT_TRUE(s_skins->Write(L"img_spin_down.png", 48, 10, arrow));
    }
    static void TearDownTestSuite() { s_skins.reset(); }

    void SetUp() override {
        ::SetForegroundWindow(m_window.GetSafeHwnd());
        PumpFor(100, &m_window);
    }

    POINT Screen(int x, int y) const { return {kPlace.left + x, kPlace.top + y}; }
    // The real pointer to a client point; then the window's messages for a while.
    void MoveTo(int x, int y) {
        ASSERT_TRUE(TestSupport::SendPointerTo(Screen(x, y)));
        PumpFor(150, &m_window);
    }
    HWND Bubble() const;
    bool BubbleShown() const {
        HWND bubble = Bubble();
        return bubble != nullptr && ::IsWindowVisible(bubble);
    }
    bool WaitShown(bool shown) {
        return PumpUntil([&] { return BubbleShown() == shown; }, kLimitMs);
    }
    RECT BubbleRect() const {
        RECT rect = {};
        ::GetWindowRect(Bubble(), &rect);
        return rect;
    }

    static std::unique_ptr<SkinFiles> s_skins;
    NotedWindow m_window{kPlace};
};
std::unique_ptr<SkinFiles> ButtonsWindowTest::s_skins;

struct Found {
    HWND owner;
    HWND bubble;
};

BOOL CALLBACK FindBubble(HWND hwnd, LPARAM found) {
    auto* f = reinterpret_cast<Found*>(found);
    wchar_t name[64] = {};
    ::GetWindowTextW(hwnd, name, 64);
    if (lstrcmpW(name, L"AirBladder Window") == 0 && ::GetWindow(hwnd, GW_OWNER) == f->owner) {
        f->bubble = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ButtonsWindowTest::Bubble() const {
    Found found = {m_window.GetSafeHwnd(), nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindBubble, reinterpret_cast<LPARAM>(&found));
    return found.bubble;
}

// Presses and releases the left button where the pointer is, from a thread of its own while
// the window thread pumps (SendInput: xdotool's button events do not reach a Wine window).
struct Click {
    POINT at;
    DWORD flags;
};

DWORD WINAPI ClickThread(void* parameter) {
    for (const Click* c = static_cast<const Click*>(parameter); c->flags != ~DWORD{0}; ++c) {
        TestSupport::SendPointerEvent(c->at, c->flags);
        ::Sleep(150);
    }
    return 0;
}

void Send(HostWindow& window, const Click* clicks) {
    HANDLE thread = ::CreateThread(nullptr, 0, ClickThread, const_cast<Click*>(clicks), 0, nullptr);
    ASSERT_NE(thread, nullptr);
    while (::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) PumpFor(20, &window);
    ::CloseHandle(thread);
    PumpFor(100, &window);
}

int VerticalMiddle(const RECT& r) { return (r.top + r.bottom) / 2; }

}  // namespace

TEST_F(ButtonsWindowTest, TheSpinsArrowsPressedByThePointerStep) {
    auto* spin = dynamic_cast<Vela::MSpinButton*>(m_window.manager.CreateControl(
        &m_window, L"MSpinButton", 20, CRect(10, 10, 110, 36), nullptr, 1, 1));
    ASSERT_NE(spin, nullptr);
    spin->SetCurValue(50);
    // Up arrow (94, 13)-(106, 23), down arrow (94, 23)-(106, 33).
    const POINT up = Screen(100, 17), down = Screen(100, 28);
    const Click clicks[] = {{up, 0},
                            {up, MOUSEEVENTF_LEFTDOWN},
                            {up, MOUSEEVENTF_LEFTUP},
                            {up, MOUSEEVENTF_LEFTDOWN},
                            {up, MOUSEEVENTF_LEFTUP},
                            {down, 0},
                            {down, MOUSEEVENTF_LEFTDOWN},
                            {down, MOUSEEVENTF_LEFTUP},
                            {{0, 0}, ~DWORD{0}}};
    Send(m_window, clicks);
    EXPECT_EQ(51, spin->GetCurValue());
    // Each click reported once with the field's id; the arrows' own presses end in the field.
    const std::vector<std::pair<unsigned long, unsigned long>> expected(
        3, {20ul, static_cast<unsigned long>(Notify::kValueChange)});
    EXPECT_EQ(expected, m_window.notes);
}

TEST_F(ButtonsWindowTest, AnImageButtonsBubbleShowsAtItsRightEdgeAndGoesOnLeavingOrPressing) {
    const CRect rect(20, 20, 60, 50);
    auto* button = dynamic_cast<Vela::CImageButton*>(
        m_window.manager.CreateControl(&m_window, L"CImageButton", 7, rect, L"Help", 1, 1));
    ASSERT_NE(button, nullptr);
    button->SetAlrBladderMode(1);
    auto* untitled = dynamic_cast<Vela::CImageButton*>(m_window.manager.CreateControl(
        &m_window, L"CImageButton", 8, CRect(20, 120, 60, 150), L"", 1, 1));
    ASSERT_NE(untitled, nullptr);
    untitled->SetAlrBladderMode(1);

    MoveTo(40, 35);
    ASSERT_TRUE(WaitShown(true));
    const RECT bubble = BubbleRect();
    EXPECT_EQ(Screen(rect.right, 0).x, bubble.left);
    EXPECT_LE(std::abs(VerticalMiddle(bubble) - Screen(0, 35).y), 1);
    // Shown without activating: the window stays active, so its hover stays on the button.
    PumpFor(300, &m_window);
    EXPECT_EQ(m_window.GetSafeHwnd(), ::GetForegroundWindow());
    EXPECT_TRUE(BubbleShown());

    MoveTo(200, 80);  // left
    EXPECT_TRUE(WaitShown(false));

    MoveTo(40, 35);
    ASSERT_TRUE(WaitShown(true));
    const Click press[] = {{Screen(40, 35), MOUSEEVENTF_LEFTDOWN}, {{0, 0}, ~DWORD{0}}};
    Send(m_window, press);
    EXPECT_TRUE(WaitShown(false));
    const Click release[] = {{Screen(40, 35), MOUSEEVENTF_LEFTUP}, {{0, 0}, ~DWORD{0}}};
    Send(m_window, release);

    MoveTo(200, 80);
    MoveTo(40, 135);  // over the button without a title: no bubble
    PumpFor(300, &m_window);
    EXPECT_FALSE(BubbleShown());
}

TEST_F(ButtonsWindowTest, TheBubbleMovesBetweenHelpButtonsAndStaysWithWhoShowedItLast) {
    // The image button first in the list: on the way to it the help buttons see the pointer
    // leave them after it has shown its bubble.
    auto* image = dynamic_cast<Vela::CImageButton*>(m_window.manager.CreateControl(
        &m_window, L"CImageButton", 7, CRect(100, 100, 140, 130), L"Seven", 1, 1));
    ASSERT_NE(image, nullptr);
    image->SetAlrBladderMode(1);
    for (const unsigned id : {5u, 6u}) {
        const int top = id == 5 ? 20 : 60;
        ASSERT_NE(nullptr, m_window.manager.CreateControl(&m_window, L"CHelpButton", id,
                                                          CRect(20, top, 40, top + 20),
                                                          id == 5 ? L"Five" : L"Six", 1, 1));
    }

    MoveTo(30, 30);  // help button 5: anchored at its right edge, 25 px down
    ASSERT_TRUE(WaitShown(true));
    EXPECT_EQ(Screen(40, 0).x, BubbleRect().left);
    EXPECT_LE(std::abs(VerticalMiddle(BubbleRect()) - Screen(0, 45).y), 1);

    MoveTo(30, 70);  // help button 6
    ASSERT_TRUE(PumpUntil(
        [&] {
            return BubbleShown() && std::abs(VerticalMiddle(BubbleRect()) - Screen(0, 85).y) <= 1;
        },
        kLimitMs));
    EXPECT_EQ(Screen(40, 0).x, BubbleRect().left);

    MoveTo(200, 170);  // off both
    EXPECT_TRUE(WaitShown(false));

    MoveTo(30, 30);
    ASSERT_TRUE(WaitShown(true));
    MoveTo(120, 115);  // to the image button: its bubble, which 5 leaving does not hide
    ASSERT_TRUE(PumpUntil([&] { return BubbleShown() && BubbleRect().left == Screen(140, 0).x; },
                          kLimitMs));
    MoveTo(122, 117);
    PumpFor(300, &m_window);
    EXPECT_TRUE(BubbleShown());
    EXPECT_EQ(Screen(140, 0).x, BubbleRect().left);
}
