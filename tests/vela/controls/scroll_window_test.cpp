// The scrolling panel in a real window with its paint manager: the bars drawn from the
// library's own images, a click with the real pointer on a scrolled child, wheel notches
// over a child, and a thumb's drag released in the corner between the bars in every scroll
// position.
#include <gtest/gtest.h>

#include "support/Pointer.h"
#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

using VelaTest::Frame;
using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;

namespace {

class ScrollWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

// Real input from a thread of its own while the window thread pumps (SendInput: xdotool's
// button events do not reach a Wine window).
struct PointerInput {
    POINT at;
    DWORD flags;  // besides the move
    DWORD data;
};

DWORD WINAPI InputThread(void* parameter) {
    const PointerInput* input = static_cast<const PointerInput*>(parameter);
    for (; input->flags != ~DWORD{0}; ++input) {
        TestSupport::SendPointerEvent(input->at, input->flags, input->data);
        ::Sleep(150);
    }
    return 0;
}

void Send(HostWindow& window, const PointerInput* inputs) {
    HANDLE thread = ::CreateThread(nullptr, 0, InputThread, const_cast<PointerInput*>(inputs), 0,
                                   nullptr);
    ASSERT_NE(thread, nullptr);
    while (::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) PumpFor(20, &window);
    ::CloseHandle(thread);
    PumpFor(100, &window);
}

}  // namespace

TEST_F(ScrollWindowTest, ARealClickAndTheWheelReachAScrolledChild) {
    const CRect place(200, 200, 420, 420);
    HostWindow window(place);
    // A panel 200 high over content 600 high, its bar at its right edge.
    auto* panel = window.Add(new Vela::MPanel(&window, 30, CRect(10, 10, 210, 210), 1));
    panel->SetVirtualHeight(600);
    Vela::MScroll* bar = panel->GetScrollVertical();
    bar->SetRect(CRect(200, 10, 210, 210));
    bar->SetScrollInfo(400, 200, 200, 30);  // a pixel range: 200 pixels down
    auto* box = dynamic_cast<Vela::CCheckButton*>(
        panel->CreateControl(L"CCheckButton", 31, CRect(20, 360, 180, 390), L"row", 1, 1));
    ASSERT_NE(box, nullptr);

    {  // the bar from the library's own image: a thumb over the track
        Frame frame(220, 220);
        frame.Paint(window.manager);
        const Vela::CRect thumb = bar->GetThumbRect();
        ASSERT_FALSE(thumb.IsEmpty());
        EXPECT_NE(frame.Pixel(205, (thumb.top + thumb.bottom) / 2) & 0xFFFFFF,
                  frame.Pixel(205, thumb.bottom + 5 < 210 ? thumb.bottom + 5 : thumb.top - 5) &
                      0xFFFFFF);
    }

    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(100, &window);
    // Content y 375 shows at window y 175.
    const POINT row = {place.left + 60, place.top + 175};
    const PointerInput click[] = {{row, 0, 0},
                                  {row, MOUSEEVENTF_LEFTDOWN, 0},
                                  {row, MOUSEEVENTF_LEFTUP, 0},
                                  {row, ~DWORD{0}, 0}};
    Send(window, click);
    EXPECT_EQ(1, box->GetCheck());

    // Three notches towards the user over the child: three row steps.
    const PointerInput wheel[] = {{row, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)},
                                  {row, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)},
                                  {row, MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)},
                                  {row, ~DWORD{0}, 0}};
    Send(window, wheel);
    EXPECT_EQ(200 + 3 * 30, bar->GetScrollCurrentPos());
}

TEST_F(ScrollWindowTest, AThumbsPressAndReleaseGoToItsBarWhereverTheReleaseHappens) {
    // A panel 220 x 220 over content 600 x 600, the bars 10 wide along its right and bottom
    // edges, the 10 x 10 corner between them. Pixel ranges: a position is the offset.
    const CRect place(200, 200, 440, 440);
    const POINT corner = {place.left + 225, place.top + 225};
    const POINT content = {place.left + 100, place.top + 100};
    const struct {
        const char* what;
        int down, sideways;  // the scroll position before the drag
        bool dragVertical;
    } cases[] = {
        {"scrolled down, the horizontal thumb", 200, 0, false},
        {"scrolled sideways, the vertical thumb", 0, 200, true},
        {"not scrolled, the horizontal thumb", 0, 0, false},
        {"not scrolled, the vertical thumb", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HostWindow window(place);
        auto* panel = window.Add(new Vela::MPanel(&window, 30, CRect(10, 10, 230, 230), 1));
        panel->SetVirtualHeight(600);
        panel->SetVirtualWidth(600);
        Vela::MScroll* vertical = panel->GetScrollVertical();
        vertical->SetRect(CRect(220, 10, 230, 220));
        vertical->SetScrollInfo(380, c.down, 220, 30);
        Vela::MScroll* horizontal = panel->GetScrollHorizontal();
        horizontal->SetRect(CRect(10, 220, 220, 230));
        horizontal->SetScrollInfo(380, c.sideways, 220, 30);
        Vela::MScroll* dragged = c.dragVertical ? vertical : horizontal;
        ::SetForegroundWindow(window.GetSafeHwnd());
        PumpFor(100, &window);

        // Down on the thumb's middle, along the bar, into the corner, released there.
        const CRect thumb = dragged->GetThumbRect();
        const POINT on = {place.left + (thumb.left + thumb.right) / 2,
                          place.top + (thumb.top + thumb.bottom) / 2};
        const POINT along = {on.x + (c.dragVertical ? 0 : 30), on.y + (c.dragVertical ? 30 : 0)};
        const PointerInput drag[] = {{on, 0, 0},
                                     {on, MOUSEEVENTF_LEFTDOWN, 0},
                                     {along, 0, 0},
                                     {corner, 0, 0},
                                     {corner, MOUSEEVENTF_LEFTUP, 0},
                                     {corner, ~DWORD{0}, 0}};
        Send(window, drag);
        const int released = dragged->GetScrollCurrentPos();
        EXPECT_GT(released, c.dragVertical ? c.down : c.sideways);  // the drag moved it
        EXPECT_NE(Vela::MScroll::ThumbDragged, dragged->GetThumbState());

        // With no button held the thumb stays where it was let go.
        const PointerInput away[] = {{content, 0, 0},
                                     {POINT{content.x - 60, content.y - 60}, 0, 0},
                                     {content, ~DWORD{0}, 0}};
        Send(window, away);
        EXPECT_EQ(released, dragged->GetScrollCurrentPos());
        EXPECT_EQ(Vela::MScroll::ThumbNormal, dragged->GetThumbState());
    }
}
