// MControl: routing of mouse, wheel, key and timer events down the tree, focus hand-over
// and tooltips through the host.
#include <gtest/gtest.h>

#include <windows.h>

#include "vela/MControl.h"
#include "vela/controls/ControlKit.h"

using Vela::CPoint;
using Vela::CRect;
using VelaTest::Box;
using VelaTest::Recorder;
using VelaTest::TestHost;

// Once the child has taken the press, moves outside its rectangle still go to it with the point
// unchanged. It stays the hover child until the button is released and a later move lands outside
// it.
TEST(MControlInput, TheHoverChildKeepsTheMouseWhileAButtonIsHeld) {
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    // The child's rectangle runs from 10 to 30 on both axes, so (15, 15) hits it; consume = 1 lets
    // it take the move and become the hover child.
    Box* child = root.Add(new Box(nullptr, 5, CRect(10, 10, 30, 30)));
    child->consume = 1;

    EXPECT_EQ(1, root.OnMouseMove(0, CPoint(15, 15)));
    EXPECT_EQ(child, root.Hover());
    EXPECT_EQ(1, root.OnLButtonDown(MK_LBUTTON, CPoint(15, 15)));
    EXPECT_EQ(1, child->Press());
    // Cleared so that the next check counts only the move made with the button held.
    child->events.clear();
    root.OnMouseMove(MK_LBUTTON, CPoint(80, 80));  // outside the child, button held
    // Exactly one event, although (80, 80) lies outside the child's 10..30 rectangle.
    ASSERT_EQ(1u, child->events.size());
    EXPECT_EQ("move", child->events[0].what);
    EXPECT_EQ(CPoint(80, 80), child->events[0].point);
    EXPECT_EQ(child, root.Hover());

    // Releasing at the same outside point ends the press on the root, and the release still
    // reaches the child as "up".
    root.OnLButtonUp(0, CPoint(80, 80));
    EXPECT_EQ(0, root.Press());
    EXPECT_EQ("up", child->events.back().what);
    // With no button held, the same outside point now drops the hover child.
    root.OnMouseMove(0, CPoint(80, 80));
    EXPECT_EQ(nullptr, root.Hover());
}

// Ids 1 and 2, which the test name calls scroll bar ids, get the raw (95, 50). Ids 3 and 5 get it
// shifted by the panel's translation of (0, 100), giving (95, 150).
TEST(MControlInput, ScrollBarIdsGetThePointAsItCameInOthersTheTranslatedOne) {
    const struct {
        unsigned id;
        CPoint expected;
    } cases[] = {{1, CPoint(95, 50)}, {2, CPoint(95, 50)}, {3, CPoint(95, 150)},
                 {5, CPoint(95, 150)}};
    for (const auto& c : cases) {
        Recorder top;
        // A fresh recorder and panel for each case, so the events of one id never carry into the
        // next.
        Box panel(&top, 9, CRect(0, 0, 100, 100));
        panel.translation = CPoint(0, 100);  // content scrolled up by 100
        // The child is 200 high, so both the raw point (95, 50) and the translated point (95, 150)
        // fall inside it.
        Box* child = panel.Add(new Box(nullptr, c.id, CRect(0, 0, 100, 200)));
        panel.OnMouseMove(0, CPoint(95, 50));
        ASSERT_EQ(1u, child->events.size()) << "id " << c.id;
        EXPECT_EQ(c.expected, child->events[0].point) << "id " << c.id;
    }
}

// Without the double-click flag a double-click arrives as a plain "down" and sends no
// notification. After SetDoubleClick(1, 1) it arrives as "dblclk" and sends exactly one
// kDoubleClick to the top.
TEST(MControlInput, ADoubleClickWithoutTheFlagIsASecondPress) {
    Recorder top;
    Box box(&top, 4, CRect(0, 0, 20, 20));
    box.OnLButtonDblClk(MK_LBUTTON, CPoint(5, 5));
    ASSERT_EQ(1u, box.events.size());
    EXPECT_EQ("down", box.events[0].what);
    // No note at all for the flagless case.
    EXPECT_TRUE(top.notes.empty());

    // From here the box handles a double-click as its own event.
    box.SetDoubleClick(1, 1);
    box.OnLButtonDblClk(MK_LBUTTON, CPoint(5, 5));
    EXPECT_EQ("dblclk", box.events.back().what);
    ASSERT_EQ(1u, top.notes.size());  // kDoubleClick before the reaction, point by address
    EXPECT_EQ(Vela::Notify::kDoubleClick, top.notes[0].code);
    EXPECT_EQ(static_cast<unsigned long>(MK_LBUTTON), top.notes[0].wParam);
    EXPECT_NE(0, top.notes[0].lParam);
    box.OnLButtonDblClk(0, CPoint(50, 5));  // outside: no notification
    // Still one note: the point (50, 5) misses the 20 x 20 box.
    EXPECT_EQ(1u, top.notes.size());

    // Through a hover child that has no double-click flag: it gets a press.
    Box root(&top, 6, CRect(0, 0, 100, 100));
    Box* child = root.Add(new Box(nullptr, 7, CRect(10, 10, 30, 30)));
    // A full click first, so the double-click follows a press and a release at the same point. The
    // child has no flag, so it then records a press.
    root.OnLButtonDown(0, CPoint(15, 15));
    root.OnLButtonUp(0, CPoint(15, 15));
    child->events.clear();
    root.OnLButtonDblClk(0, CPoint(15, 15));
    ASSERT_FALSE(child->events.empty());
    EXPECT_EQ("down", child->events.back().what);
}

// A child whose press handler takes it out of its parent, as a press that closes a panel
// does. Its memory faults once it is deleted, so any later use of it by the router shows.
class LeavesOnPress : public Box {
public:
    using Box::Box;
    // Both presses lead to the same removal, so left and right double-clicks exercise one path.
    int OnControlLButtonDown(unsigned, CPoint) override { return Leave(); }
    int OnControlRButtonDown(unsigned, CPoint) override { return Leave(); }

private:
    int Leave() {
        // The parent removes the child while it is still routing this press; the tests below see
        // the child's deleted flag set. The cast holds because every parent here is a Box.
        static_cast<Box*>(GetParantObject())->RemoveControl(this);
        return 0;  // not taken, so a second press would follow
    }
};

// The child's own press removes and deletes it in the middle of a double-click. The root must end
// with no hover child, no controls and a return of 0.
TEST(MControlInput, ADoubleClickWhosePressRemovesTheChildLeavesItAlone) {
    const struct {
        const char* button;
        // A pointer to a member function, so that one body runs for both buttons.
        int (Vela::MControl::*doubleClick)(unsigned, CPoint);
    } cases[] = {
        {"left", &Vela::MControl::OnLButtonDblClk},
        {"right", &Vela::MControl::OnRButtonDblClk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Recorder top;
        Box root(&top, 3, CRect(0, 0, 100, 100));
        bool gone = false;
        Box* child =
            root.Add(new VelaTest::Guarded<LeavesOnPress>(nullptr, 5, CRect(10, 10, 30, 30)));
        // The Guarded wrapper sets gone when the child is deleted.
        child->deleted = &gone;
        child->consume = 1;  // takes the move: the hover child
        root.OnMouseMove(0, CPoint(15, 15));
        ASSERT_EQ(child, root.Hover());

        // No double-click flag: the child handles the double-click as a press, which removes it.
        EXPECT_EQ(0, (root.*c.doubleClick)(0, CPoint(15, 15)));
        EXPECT_TRUE(gone);
        // The root must not keep a pointer to the deleted child as its hover child.
        EXPECT_EQ(nullptr, root.Hover());
        EXPECT_TRUE(root.GetControls().empty());
    }
}

// Keys follow only the children whose focus flag is set, from the root down to b. b's parent a
// gets a kKey note carrying b's id 11.
TEST(MControlInput, KeysGoDownTheChainOfFocusedChildren) {
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    Box* a = root.Add(new Box(nullptr, 10, CRect(0, 0, 50, 50)));
    Box* b = a->Add(new Box(nullptr, 11, CRect(0, 0, 20, 20)));
    Box* sibling = root.Add(new Box(nullptr, 12, CRect(50, 0, 100, 50)));
    // Flagging a and b makes the chain root, a, b; the unflagged sibling never sees the key.
    a->SetFocusedFlag(1);
    b->SetFocusedFlag(1);
    // With key notify on, b reports each key to its parent, whether or not it takes the key.
    b->SetKeyNotify(1);
    b->consume = 1;

    // Returns 1 because b takes the key; 0x10 comes back as the note's lParam.
    EXPECT_EQ(1, root.OnKeyDown('A', 1, 0x10));
    ASSERT_EQ(1u, b->events.size());
    EXPECT_TRUE(root.events.empty() && a->events.empty() && sibling->events.empty());
    ASSERT_EQ(1u, a->notes.size());  // kKey to b's parent with key and flags
    EXPECT_EQ(11u, a->notes[0].id);
    EXPECT_EQ(Vela::Notify::kKey, a->notes[0].code);
    EXPECT_EQ(static_cast<unsigned long>('A'), a->notes[0].wParam);
    EXPECT_EQ(0x10, a->notes[0].lParam);

    // Not consumed: still reported; an accelerator with its flags is consumed.
    b->consume = 0;
    // Returns 0 now that b does not take the key, yet a second note still reaches a.
    EXPECT_EQ(0, root.OnKeyDown('B', 1, 0));
    EXPECT_EQ(2u, a->notes.size());
    b->SetAccelerator('Q', 0x11);
    // 'Q' with flags 0 does not match the accelerator registered with flags 0x11, so it is not
    // taken.
    EXPECT_EQ(0, root.OnKeyDown('Q', 1, 0));
    // With matching flags the accelerator is taken, even though consume is 0.
    EXPECT_EQ(1, root.OnKeyDown('Q', 1, 0x11));

    // A hidden control on the chain ends the routing.
    b->SetVisible(0);
    b->events.clear();
    // Returns 0 even for the matching accelerator, and b records nothing.
    EXPECT_EQ(0, root.OnKeyDown('Q', 1, 0x11));
    EXPECT_TRUE(b->events.empty());
}

// A left or right press moves the host's focus to the child under the point. The child losing
// focus is told with a 0.
TEST(MControlInput, PressesHandTheFocusToTheControlThatTakesThem) {
    TestHost host;
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    // Only the root gets the host, yet the children's focus changes reach it through the root.
    root.SetManager(&host);
    Box* left = root.Add(new Box(nullptr, 10, CRect(0, 0, 50, 50)));
    Box* right = root.Add(new Box(nullptr, 11, CRect(50, 0, 100, 50)));

    root.OnLButtonDown(0, CPoint(10, 10));
    EXPECT_EQ(left, host.focus);
    // focusCalls records each focus change: 1 when a control gains focus, 0 when it loses it.
    EXPECT_EQ((std::vector<int>{1}), left->focusCalls);
    // Released first, so the left child does not keep the mouse as the held-button hover child.
    root.OnLButtonUp(0, CPoint(10, 10));
    root.OnRButtonDown(0, CPoint(60, 10));
    EXPECT_EQ(right, host.focus);
    EXPECT_EQ((std::vector<int>{1, 0}), left->focusCalls);
    EXPECT_EQ(1, right->IsFocusControl());
    EXPECT_EQ(0, left->IsFocusControl());

    // A control without a host still reacts; it just has no focus to take.
    Box detached(&top, 4, CRect(0, 0, 10, 10));
    // detached has no manager: it records the press, but IsFocusControl stays 0.
    detached.OnLButtonDown(0, CPoint(5, 5));
    EXPECT_EQ("down", detached.events.back().what);
    EXPECT_EQ(0, detached.IsFocusControl());
}

// The host shows the tooltip once, however many moves stay inside the control. Owner and rectangle
// are the control's id 10 and its rectangle.
TEST(MControlInput, ATooltipIsShownOnceForTheControlThatOwnsIt) {
    TestHost host;
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    root.SetManager(&host);
    Box* tipped = root.Add(new Box(nullptr, 10, CRect(0, 0, 50, 50)));
    tipped->SetTooltip(L"tip text");
    EXPECT_EQ(L"tip text", tipped->GetTooltip());

    root.OnMouseMove(0, CPoint(10, 10));
    // A second move inside the same control must not show the tip again.
    root.OnMouseMove(0, CPoint(12, 10));
    ASSERT_EQ(1u, host.tooltips.size());
    EXPECT_EQ(L"tip text", host.tooltips[0]);
    EXPECT_EQ(10, host.tooltipOwner);
    EXPECT_EQ(CRect(0, 0, 50, 50), host.tooltipRect);

    tipped->ClearTooltip();
    // A clear is counted and resets the owner to 0.
    EXPECT_EQ(1, host.tooltipClears);
    EXPECT_EQ(0, host.tooltipOwner);
    // The overload with a string and a rectangle shows "now" through the host without replacing
    // the stored text.
    tipped->SetTooltip(std::wstring(L"now"), CRect(1, 2, 3, 4));
    EXPECT_EQ(L"now", host.tooltips.back());
    EXPECT_EQ(10, host.tooltipOwner);
    EXPECT_EQ(L"tip text", tipped->GetTooltip());  // the stored text stays
    // A null text empties the stored tooltip.
    tipped->SetTooltip(nullptr);
    EXPECT_EQ(L"", tipped->GetTooltip());
}

// A wheel event goes to the hover child first; otherwise to the child under the point if it takes
// it. The control itself comes before its children when no hover child exists, and a disabled
// control returns 0.
TEST(MControlInput, TheWheelGoesToTheHoverChildOrTheFirstChildThatTakesIt) {
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    Box* left = root.Add(new Box(nullptr, 10, CRect(0, 0, 50, 50)));
    Box* right = root.Add(new Box(nullptr, 11, CRect(50, 0, 100, 50)));
    right->consume = 1;

    // (60, 10) lies in the right child, which takes it, so 1.
    EXPECT_EQ(1, root.OnScroll(1, 1, CPoint(60, 10)));
    EXPECT_EQ("scroll", right->events.back().what);
    EXPECT_EQ(0, root.OnScroll(1, 1, CPoint(10, 10)));  // the left one does not take it
    // (200, 10) is outside the root and both children.
    EXPECT_EQ(0, root.OnScroll(1, 1, CPoint(200, 10)));
    root.consume = 1;
    // (10, 80) is below both children, which end at y 50, so only the root's own handling can take
    // it.
    EXPECT_EQ(1, root.OnScroll(1, 0, CPoint(10, 80)));  // the control itself first
    EXPECT_EQ("scroll", root.events.back().what);
    // Disabled, the root returns 0 although it would take the event.
    root.SetEnabled(0);
    EXPECT_EQ(0, root.OnScroll(1, 0, CPoint(10, 80)));
    root.SetEnabled(1);

    left->consume = 1;
    // left now takes the move and becomes the hover child.
    root.OnMouseMove(0, CPoint(10, 10));
    ASSERT_EQ(left, root.Hover());
    left->events.clear();
    root.consume = 1;
    // With a hover child in place, the scroll at its point reaches left.
    EXPECT_EQ(1, root.OnScroll(1, 0, CPoint(10, 10)));
    EXPECT_EQ("scroll", left->events.back().what);
}

TEST(MControlInput, TicksReachTheChildrenThatRunTimersAndShow) {
    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    // Empty rectangles are enough, since ticks do not depend on position.
    Box* running = root.Add(new Box(nullptr, 10, CRect()));
    Box* idle = root.Add(new Box(nullptr, 11, CRect()));
    // Built with a colour and a final 0. It runs a timer yet gets no tick, as the test name
    // requires of children that are not shown.
    Box* hidden = root.Add(new Box(nullptr, 12, CRect(), RGB(1, 1, 1), 0));
    running->SetRunTimer(1);
    hidden->SetRunTimer(1);
    running->consume = 1;

    // 1 because running takes the tick; the root counts its own tick as well.
    EXPECT_EQ(1, root.OnTimer());
    EXPECT_EQ(1, root.ticks);
    EXPECT_EQ(1, running->ticks);
    EXPECT_EQ(0, idle->ticks);
    EXPECT_EQ(0, hidden->ticks);
    running->consume = 0;
    // With no child taking the tick, the result is 0.
    EXPECT_EQ(0, root.OnTimer());
}
