// A double-click whose handler deletes the container that routed it: the container and its
// child are Guarded, so that any read of either by the router after the handler faults at
// once (a freed read need not crash otherwise). Before the router watched for the deletion,
// it read the freed container's hover child after the child's press handler and faulted.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>

#include "vela/MControl.h"
#include "vela/controls/ControlKit.h"

using Vela::CPoint;
using Vela::CRect;
using VelaTest::Box;
using VelaTest::Guarded;
using VelaTest::Recorder;

namespace {

// Stands where the dialog stands: a handler of the child's notification may delete the
// container.
class Dialog : public Recorder {
public:
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override {
        Recorder::OnBaseMessage(id, code, wParam, lParam);
        if (onNote) onNote();
        return 0;
    }
    std::function<void()> onNote;
};

// A child whose press handler runs what the test gives it (the dialog deleting the
// container) and does not take the press, so a second press would follow.
class Dismisses : public Box {
public:
    using Box::Box;
    int OnControlLButtonDown(unsigned flags, CPoint p) override { return Run(flags, p); }
    int OnControlRButtonDown(unsigned flags, CPoint p) override { return Run(flags, p); }
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override {
        // The container passes its children's notifications up, as a panel does.
        return GetParantObject()->OnBaseMessage(id, code, wParam, lParam);
    }
    std::function<void()> onPress;

private:
    int Run(unsigned, CPoint) {
        if (onPress) onPress();
        return 0;
    }
};

}  // namespace

TEST(MControlDoubleClick, AHandlerThatDeletesTheContainerEndsTheRouteWithoutTouchingIt) {
    enum Handler { Press, Notification };
    const struct {
        const char* what;
        int (Vela::MControl::*doubleClick)(unsigned, CPoint);
        Handler handler;
    } cases[] = {
        {"left, the child's press handler", &Vela::MControl::OnLButtonDblClk, Press},
        {"right, the child's press handler", &Vela::MControl::OnRButtonDblClk, Press},
        {"left, the dialog's handler of the child's double-click note",
         &Vela::MControl::OnLButtonDblClk, Notification},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog;
        // Container (the routing one) over a child container over the child: the deletion
        // reaches two routers up the stack.
        auto* outer = new Guarded<Dismisses>(&dialog, 3, CRect(0, 0, 100, 100));
        Box* inner = outer->Add(new Guarded<Dismisses>(nullptr, 4, CRect(5, 5, 60, 60)));
        auto* child = static_cast<Dismisses*>(
            inner->Add(new Guarded<Dismisses>(nullptr, 5, CRect(10, 10, 30, 30))));
        bool innerGone = false, childGone = false;
        inner->deleted = &innerGone;
        child->deleted = &childGone;
        bool outerGone = false;
        outer->deleted = &outerGone;
        inner->consume = child->consume = 1;  // they take the move: the hover children
        outer->OnMouseMove(0, CPoint(15, 15));
        ASSERT_EQ(inner, outer->Hover());
        ASSERT_EQ(child, inner->Hover());

        auto deleteContainer = [&] { delete outer; };
        if (c.handler == Press) {
            child->onPress = deleteContainer;  // no double-click flag: the press handler runs
        } else {
            child->SetDoubleClick(1, 1);  // code 3 to the dialog, which deletes the container
            dialog.onNote = deleteContainer;
        }
        (outer->*c.doubleClick)(0, CPoint(15, 15));
        EXPECT_TRUE(outerGone);
        EXPECT_TRUE(innerGone);
        EXPECT_TRUE(childGone);
        if (c.handler == Notification) {
            ASSERT_EQ(1u, dialog.notes.size());
            EXPECT_EQ(3u, dialog.notes[0].code);
        }
    }
}
