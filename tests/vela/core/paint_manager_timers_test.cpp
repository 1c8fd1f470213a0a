// Window timers of controls with their native ids, and the multimedia-timer list, under
// Wine's real timers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "support/ChildProcess.h"
#include "support/Wait.h"
#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

namespace {

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;
using VelaTest::Box;

// Records the id of every window timer message it receives; passes them on to the manager
// while deliver is set.
class TimerWindow : public HostWindow {
public:
    TimerWindow() : HostWindow(CRect(200, 200, 300, 300)) {}
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_TIMER) {
            seen.insert(static_cast<unsigned>(wparam));
            if (!deliver) return 0;
        }
        return HostWindow::OnWindowMessage(message, wparam, lparam);
    }
    std::set<unsigned> seen;
    bool deliver = true;
};

class PaintManagerTimers : public ::testing::Test {
protected:
    PaintManagerTimers() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

TEST_F(PaintManagerTimers, KilledTimerIsReArmedWithItsNativeId) {
    TimerWindow window;
    auto& manager = window.manager;
    Box* box = window.Add(new Box(&window, 1, CRect(0, 0, 10, 10)));
    EXPECT_EQ(manager.SetTimer(box, 7, 10), 1);
    EXPECT_EQ(manager.SetTimer(box, 7, 10), 0);  // still running
    ASSERT_TRUE(TestSupport::WaitUntil([&] { PumpFor(10); return box->ticks > 0; }, 2000));
    EXPECT_EQ(window.seen, std::set<unsigned>{17});  // the first id after 4096 mod 240

    EXPECT_EQ(manager.KillTimer(box, 7), 1);
    EXPECT_EQ(manager.KillTimer(box, 7), 0);
    window.seen.clear();
    EXPECT_EQ(manager.SetTimer(box, 7, 10), 1);
    const int before = box->ticks;
    ASSERT_TRUE(TestSupport::WaitUntil([&] { PumpFor(10); return box->ticks > before; }, 2000));
    EXPECT_EQ(window.seen, std::set<unsigned>{17});
}

TEST_F(PaintManagerTimers, ControlTimersNeverGetThePanelsIds) {
    TimerWindow window;
    auto& manager = window.manager;
    Box* box = window.Add(new Box(&window, 1, CRect(0, 0, 10, 10)));
    // 240 ids, of which the panel keeps three: every other one goes to a control once.
    for (unsigned key = 0; key < 237; ++key) ASSERT_EQ(manager.SetTimer(box, key, 10), 1) << key;
    EXPECT_EQ(manager.SetTimer(box, 237, 10), 0);  // no id left that is not taken
    PumpFor(300);
    EXPECT_EQ(window.seen.size(), 237u);
    for (unsigned reserved : {66u, 88u, 99u}) EXPECT_EQ(window.seen.count(reserved), 0u);
    // All of them below the ids a program may use on the same window.
    for (unsigned id : window.seen) {
        EXPECT_LT(id, Vela::PaintManager::kControlTimerIdLimit);
        EXPECT_FALSE(Vela::PaintManager::IsProgramTimerId(id)) << id;
    }

    // Removing the control stops its timers: no tick reaches a deleted control.
    manager.RemoveControl(box);
    PumpFor(50);
    window.seen.clear();
    PumpFor(100);
    EXPECT_TRUE(window.seen.empty());
}

// The controls a removal takes away with it, below a top-level control, leave nothing of
// theirs in the manager: no window timer runs on for them, no tick reaches them, and they are
// neither the caret owner nor the focus. Their memory faults once they are deleted.
TEST_F(PaintManagerTimers, ControlsRemovedBelowTheTopLeaveNothingBehind) {
    const struct {
        const char* how;
        bool loose;  // the child is owned by the test rather than by the panel
        std::function<void(Box* panel, Box* child)> remove;
    } cases[] = {
        {"RemoveControl", false, [](Box* panel, Box* child) { panel->RemoveControl(child); }},
        {"RemoveAllControl", false, [](Box* panel, Box*) { panel->RemoveAllControl(); }},
        {"deleted by its owner", true, [](Box*, Box* child) { delete child; }},
    };
    TimerWindow window;
    window.deliver = false;  // the ticks are fired below, once the removal is done
    auto& manager = window.manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        window.seen.clear();
        Box* panel = window.Add(new Box(&window, 1, CRect(0, 0, 80, 80)));
        Box* child = new VelaTest::Guarded<Box>(nullptr, 2, CRect(0, 0, 40, 40));
        if (c.loose) {
            child->SetParent(&window);
            child->SetManager(&manager);
        } else {
            panel->Add(child);
        }
        Box* grandchild = child->Add(new VelaTest::Guarded<Box>(nullptr, 3, CRect(0, 0, 20, 20)));
        bool childGone = false, grandchildGone = false;
        child->deleted = &childGone;
        grandchild->deleted = &grandchildGone;
        for (Box* box : {child, grandchild, panel}) ASSERT_EQ(manager.SetTimer(box, 4, 10), 1);
        manager.CreateCaret(nullptr, 1, 10);
        ASSERT_EQ(manager.SetCaretPos(grandchild, 5, 5), 1);
        manager.SetFocusControl(grandchild);
        ASSERT_TRUE(TestSupport::WaitUntil([&] { PumpFor(10); return window.seen.size() == 3; },
                                           2000));
        const std::set<unsigned> ids = window.seen;

        c.remove(panel, child);
        ASSERT_TRUE(childGone && grandchildGone);
        EXPECT_EQ(manager.GetCurrentCaretObject(), nullptr);
        EXPECT_EQ(manager.GetFocusControl(), nullptr);
        PumpFor(50);
        window.seen.clear();
        PumpFor(100);
        ASSERT_EQ(window.seen.size(), 1u);  // the panel's timer alone runs on

        // Every id that was ticking: only the panel hears it.
        const int before = panel->ticks;
        for (unsigned id : ids) manager.OnTimer(id);
        EXPECT_EQ(panel->ticks, before + 1);
        manager.RemoveControl(panel);
        PumpFor(50);
    }
}

TEST_F(PaintManagerTimers, MultimediaTicksReachListedControls) {
    HostWindow window(CRect(200, 200, 300, 300));
    auto& manager = window.manager;
    Box* box = window.Add(new Box(&window, 1, CRect(0, 0, 10, 10)));
    EXPECT_EQ(box->AddMTimer(), 1);
    ASSERT_NE(manager.SetMTimer(5), 0u);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return box->ticks > 2; }, 2000));
    EXPECT_EQ(manager.DeleteFSTimer(box), 1);
    EXPECT_EQ(manager.DeleteFSTimer(box), 0);
    const int left = box->ticks;
    ::Sleep(50);
    EXPECT_EQ(box->ticks, left);  // off the list: no more ticks
    manager.KillMTimer();
}

}  // namespace
