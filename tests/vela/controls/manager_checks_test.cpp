// The paint manager's checks that stay on: each breaks its invariant on purpose and sees the
// library report it (and the manager step around the damage).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <utility>

#include "support/Gdiplus.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/core/PaintKit.h"

using Vela::CRect;
using VelaTest::Box;
using VelaTest::LibraryReports;

namespace {

::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

class ManagerChecks : public ::testing::Test {
protected:
    void SetUp() override { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

}  // namespace

TEST_F(ManagerChecks, AControlFreedWhileStillInAListOfTheManager) {
    struct Case {
        int kind;  // 0 an area, 1 a control
        const char* list;
    };
    for (const Case& c : {Case{0, "areas"}, Case{1, "controls"}}) {
        SCOPED_TRACE(c.list);
        LibraryReports reports;
        PaintTest::HostWindow window(CRect(0, 0, 100, 100));
        Vela::PaintManager& manager = window.manager;
        Vela::MControl* control = manager.CreateControl(c.kind, &window, L"CArea", 7,
                                                        CRect(0, 0, 50, 50), L"", 1, 0);
        ASSERT_NE(nullptr, control);
        delete control;  // not removed through the manager first
        EXPECT_EQ(1, reports.Count());
        EXPECT_NE(std::string::npos, reports.First().find("list->end()")) << reports.First();
        // The manager let go of it: painting and clearing touch no freed control.
        EXPECT_EQ(nullptr, manager.GetControl(7));
        VelaTest::Frame frame(100, 100);
        frame.Paint(manager);
        manager.ClearAllControls();
        EXPECT_EQ(1, reports.Count());
    }
}

namespace {

// A control whose first tick asks the manager for a repaint directly, instead of through the
// recorded request that waits for the window thread: on the multimedia timer's thread, under
// the multimedia list's lock, it takes the manager's area and control locks.
class StraightTicker : public Box {
public:
    using Box::Box;
    int OnControlTimer() override {
        if (!asked.exchange(true)) GetManager()->OnControlUpdate(m_rect, 0, this);
        return 1;
    }
    std::atomic<bool> asked{false};
};

// A control that paints the manager's frame again while it is drawn.
class NestedPainter : public Box {
public:
    using Box::Box;
    int DrawControl(HDC& target, CRect clip) override {
        if (VelaTest::Frame* again = std::exchange(frame, nullptr)) again->Paint(*GetManager());
        return Box::DrawControl(target, clip);
    }
    VelaTest::Frame* frame = nullptr;  // not owned
};

}  // namespace

TEST_F(ManagerChecks, ATickThatTakesTheControlListLocks) {
    LibraryReports reports;
    PaintTest::HostWindow window(CRect(0, 0, 100, 100));
    Vela::PaintManager& manager = window.manager;
    auto* ticker = window.Add(new StraightTicker(&window, 5, CRect(0, 0, 20, 20)));
    ticker->AddMTimer();
    ASSERT_NE(0u, manager.SetMTimer(1));
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (!ticker->asked && ::GetTickCount64() < end) ::Sleep(5);
    manager.KillMTimer();
    ASSERT_TRUE(ticker->asked);
    // Once for the area lock, once for the control lock.
    EXPECT_EQ(2, reports.Count());
    EXPECT_NE(std::string::npos, reports.First().find("MTimerListsHeld")) << reports.First();
}

TEST_F(ManagerChecks, APaintThatStartsWhileAFrameIsPainted) {
    LibraryReports reports;
    PaintTest::HostWindow window(CRect(0, 0, 100, 100));
    Vela::PaintManager& manager = window.manager;
    VelaTest::Frame frame(100, 100), inner(100, 100);
    auto* painter = window.Add(new NestedPainter(&window, 5, CRect(0, 0, 20, 20)));
    painter->frame = &inner;
    frame.Paint(manager);
    EXPECT_EQ(nullptr, painter->frame);  // the inner paint was asked for
    EXPECT_EQ(1, reports.Count());
    EXPECT_NE(std::string::npos, reports.First().find("m_painting")) << reports.First();
    frame.Paint(manager);  // a paint after the first one is no re-entry
    EXPECT_EQ(1, reports.Count());
}
