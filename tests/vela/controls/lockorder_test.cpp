// The lock rule between the multimedia timer's thread and the window's thread: a tick never
// waits for a control's child-list lock and never reaches the window's own locks; repaint
// requests made off the window thread are handed to it and delivered there. The stress runs
// against the real paint manager in a real window.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "harness/Pump.h"
#include "support/Canvas.h"
#include "support/Gdiplus.h"
#include "vela/MWindow.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/core/PaintKit.h"

using Vela::CRect;
using VelaTest::Box;
using TestSupport::Canvas;
using VelaTest::Recorder;

namespace {

::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// The window's messages are taken a bounded number at a time: ticks keep adding more.
constexpr size_t kMessagesAtOnce = 1000;

// A window whose flush message hands the recorded repaint requests of one tree upward.
class FlushWindow : public Vela::MWindow {
public:
    explicit FlushWindow(VelaTest::TestHost& host) : m_host(host) {}
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == m_host.flushMessage && tree != nullptr) {
            m_host.BeginFlush();
            tree->FlushUpdateRequests();
            return 0;
        }
        return MWindow::OnWindowMessage(message, wparam, lparam);
    }
    Vela::MControl* tree = nullptr;  // not owned

private:
    VelaTest::TestHost& m_host;
};

}  // namespace

TEST(MControlThreads, ARepaintRequestFromAnotherThreadArrivesOnTheWindowThread) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    VelaTest::TestHost host;
    host.flushMessage = ::RegisterWindowMessageW(L"VelaTestFlush");
    FlushWindow window(host);
    ASSERT_NE(nullptr, window.Create(nullptr, L"flush", WS_POPUP, 0, CRect(0, 0, 50, 50)));
    host.window = window.GetSafeHwnd();

    Recorder top;
    Box root(&top, 3, CRect(0, 0, 100, 100));
    root.forwardUpdates = true;
    root.SetManager(&host);
    Box* child = root.Add(new Box(nullptr, 4, CRect(10, 10, 20, 20)));
    window.tree = &root;

    std::thread other([&] {
        child->UpdateControl(0, 0);
        child->UpdateControl(CRect(30, 30, 40, 40), 1, 0);
    });
    other.join();
    EXPECT_TRUE(top.updates.empty());  // nothing reached the parents on the other thread
    EXPECT_EQ(1, host.posts);          // the two requests wait together

    Harness::PumpAtMost(kMessagesAtOnce);
    ASSERT_EQ(1u, top.updates.size());
    EXPECT_EQ(CRect(10, 10, 40, 40), top.updates[0].rect);
    EXPECT_EQ(1, top.updates[0].flag);
    EXPECT_EQ(::GetCurrentThreadId(), top.updates[0].thread);

    child->UpdateControl(1, 0);  // on the window thread: straight up
    EXPECT_EQ(2u, top.updates.size());
    EXPECT_EQ(1, host.posts);
    window.DestroyWindow();
}

namespace {

std::atomic<long> g_ticks{0};  // ticks that reached a Ticker

// A control that asks for a repaint on every tick, alternating the two kinds of request.
// Sent kTrade with its id, it trades its first child for a fresh ticking one: from the
// dispatcher, which holds the manager's control lock while a control handles a message, the
// removal and the new registration take the manager's multimedia list lock under it.
class Ticker : public Box {
public:
    static constexpr unsigned kTrade = WM_APP + 0x71;
    using Box::Box;
    int OnControlTimer() override {
        ++g_ticks;
        if (++m_ticks % 2) {
            UpdateControl(1, 0);
        } else {
            UpdateControl(CRect(m_rect.left, m_rect.top, m_rect.left + 2, m_rect.top + 2), 0, 0);
        }
        return 1;
    }
    long OnWindowMessage(unsigned message, unsigned wParam, long lParam) override {
        if (message != kTrade || wParam != GetControlID()) return 0;
        if (!m_controls.empty()) RemoveControl(m_controls.front());
        auto* fresh = new Ticker(nullptr, 4000 + static_cast<unsigned>(lParam), m_rect);
        fresh->SetRunTimer(1);
        Add(fresh);
        fresh->AddMTimer();
        return 1;
    }

private:
    std::atomic<int> m_ticks{0};
};

// The real paint manager in a window: counts the repaint requests that reach it and the
// ones that came on another thread than the window's.
class StressWindow : public PaintTest::HostWindow {
public:
    StressWindow() : HostWindow(CRect(0, 0, 200, 200)), m_windowThread(::GetCurrentThreadId()) {}
    long OnControlUpdate(CRect rect, int flag, Vela::MControl* control) override {
        if (::GetCurrentThreadId() != m_windowThread) ++offThreadRequests;
        ++requests;
        return HostWindow::OnControlUpdate(rect, flag, control);
    }

    std::atomic<long> offThreadRequests{0};
    long requests = 0;  // window thread only

private:
    DWORD m_windowThread;
};

// Ends the process with a message when the window thread makes no progress for a while: a
// deadlock would otherwise only show as the test's time running out.
class Watchdog {
public:
    explicit Watchdog(std::atomic<long>& progress) : m_progress(progress) {
        m_thread = std::thread([this] { Watch(); });
    }
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        long seen = -1;
        while (!m_done) {
            m_wake.wait_for(lock, std::chrono::seconds(20));
            if (m_done) break;
            const long now = m_progress.load();
            if (now == seen) {
                std::fprintf(stderr, "the window thread is stuck: deadlock\n");
                std::fflush(stderr);
                ::TerminateProcess(::GetCurrentProcess(), 3);
            }
            seen = now;
        }
    }

    std::atomic<long>& m_progress;  // not owned
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_done = false;
    std::thread m_thread;
};

// A container with two ticking children (one with a child of its own) that forwards their
// repaint requests up, as containers do.
Ticker* MakeContainer(Vela::MObject* parent, int n) {
    const int x = (n * 37) % 150, y = (n * 53) % 150;
    auto* container = new Ticker(parent, 100 + n, CRect(x, y, x + 50, y + 50));
    container->forwardUpdates = true;
    return container;
}

void AddChildren(Ticker* container, int n) {
    const CRect r = container->GetRect();
    auto* a = new Ticker(nullptr, 1000 + n, CRect(r.left, r.top, r.left + 30, r.top + 30));
    auto* b = new Ticker(nullptr, 2000 + n, CRect(r.left + 10, r.top + 10, r.right, r.bottom));
    a->forwardUpdates = true;
    a->SetRunTimer(1);
    b->SetRunTimer(1);
    container->Add(a);
    container->Add(b);
    auto* grandchild = new Ticker(nullptr, 3000 + n, CRect(r.left, r.top, r.left + 10, r.top + 10));
    grandchild->SetRunTimer(1);
    a->Add(grandchild);
}

}  // namespace

TEST(MControlThreads, TicksAtOneMillisecondWhileTheWindowThreadPaintsAddsAndRemoves) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    VelaTest::LibraryReports reports;
    StressWindow window;
    ASSERT_NE(nullptr, window.GetSafeHwnd());
    Vela::PaintManager& manager = window.manager;
    VelaTest::Frame frame(200, 200);
    std::atomic<long> progress{0};
    Watchdog watchdog(progress);
    g_ticks = 0;

    // Two areas from the factory: the walks and paints take the area lock as well.
    for (unsigned id : {90u, 91u}) {
        Vela::MControl* area = manager.CreateArea(&window, L"CArea", id, CRect(0, 0, 200, 200),
                                                  L"", 1, 0);
        ASSERT_NE(nullptr, area);
        area->AddMTimer();
    }
    ASSERT_NE(0u, manager.SetMTimer(1));
    const ULONGLONG end = ::GetTickCount64() + 3000;
    int n = 0;
    while (::GetTickCount64() < end) {
        // A new container with children joins the tree and the timer list...
        Ticker* container = window.Add(MakeContainer(&window, n));
        AddChildren(container, n);
        container->AddMTimer();
        if (n % 3 == 0) container->GetControls()[1]->AddMTimer();  // a child ticked directly
        // ...one of the containers trades a child from a message handler (under the
        // manager's control lock; the removal deletes under the container's child-list lock,
        // and the deleted child leaves the timer list)...
        std::vector<Vela::MControl*>& controls = manager.GetControls();
        manager.OnWindowMessage(Ticker::kTrade, controls[n % controls.size()]->GetControlID(),
                                n);
        // ...the oldest top-level controls go...
        while (controls.size() > 6) manager.RemoveControl(controls.front());
        // ...and the manager paints a frame, and the window takes its messages (the handed-
        // over requests, its paint messages).
        frame.Paint(manager);
        Harness::PumpAtMost(50);
        ++progress;
        ++n;
    }
    manager.KillMTimer();
    Harness::PumpAtMost(kMessagesAtOnce);

    EXPECT_GT(g_ticks.load(), 0);
    EXPECT_GT(window.requests, 0);
    EXPECT_EQ(0, window.offThreadRequests.load());  // no request reached the window's locks
    EXPECT_EQ(0, reports.Count()) << reports.First();
}
