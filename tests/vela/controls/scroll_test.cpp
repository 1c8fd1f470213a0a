// Scroll bars and the scrolling panel: the thumb's geometry (also where a divisor is 0), the
// row steps and the drag's end, both image sources; the panel's point translation, its
// shifted and clipped content, repaint requests, the wheel over a child, its factory, and a
// wheel step over ten thousand children.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MPanel.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "support/Canvas.h"

using Vela::CPoint;
using Vela::CRect;
using Vela::CScrollHorizontal;
using Vela::CScrollVertical;
using Vela::MControl;
using Vela::MPanel;
using Vela::MScroll;
namespace Notify = Vela::Notify;
using VelaDialogTest::SkinFiles;
using VelaTest::Box;
using TestSupport::Canvas;
using VelaTest::Recorder;
using VelaTest::TestHost;

namespace {

const wchar_t kBarV[] = L"vela_scroll_bar_v.png";  // 3 frames of 10 x 60
const wchar_t kBarH[] = L"vela_scroll_bar_h.png";  // 3 columns of 4 rows, 60 x 10 each
const DWORD kTrack = 0x303030, kThumbHover = 0x00A0FF, kThumb = 0xC0C0C0;
const DWORD kRows[4] = {0x303030, 0xC0C0C0, 0x00A0FF, 0xFFFF00};

class ScrollTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_skins = std::make_unique<SkinFiles>();
        const DWORD frames[3] = {kTrack, kThumbHover, kThumb};
        ASSERT_TRUE(s_skins->Write(kBarV, 30, 60,
                                   [&](int x, int) { return 0xFF000000 | frames[x / 10]; }));
        ASSERT_TRUE(s_skins->Write(kBarH, 180, 40,
                                   [](int, int y) { return 0xFF000000 | kRows[y / 10]; }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }

    static std::unique_ptr<SkinFiles> s_skins;
    TestHost m_host;
    Recorder m_top;
};
std::unique_ptr<SkinFiles> ScrollTest::s_skins;

// A panel at the top of a tree, with its bars placed at its right and bottom edges.
struct PanelFixture {
    PanelFixture(Recorder* top, TestHost* host, CRect rect, int virtualHeight, int virtualWidth)
        : panel(top, 40, rect, 1) {
        panel.SetManager(host);
        panel.SetVirtualHeight(virtualHeight);
        panel.SetVirtualWidth(virtualWidth);
        panel.GetScrollVertical()->SetRect(CRect(rect.right - 6, rect.top, rect.right, rect.bottom));
        panel.GetScrollHorizontal()->SetRect(
            CRect(rect.left, rect.bottom - 6, rect.right - 6, rect.bottom));
    }
    MPanel panel;
};

}  // namespace

TEST_F(ScrollTest, TheThumbFollowsRangePageAndPositionAndNeverDividesByZero) {
    enum Op { Plain, Final, Ex };
    struct Case {
        const char* what;
        CRect bar;
        int range, page, position;
        Op op;
        int wantPage, wantThumb, wantTop, wantPosition, scrollable;
    } cases[] = {
        {"automatic page, raised to 100", CRect(0, 0, 10, 300), 1000, 0, 0, Plain, 300, 100, 0,
         0, 1},
        {"half way", CRect(0, 0, 10, 300), 1000, 0, 500, Plain, 300, 100, 100, 500, 1},
        {"a tenth of a long range", CRect(0, 0, 10, 300), 10000, 0, 0, Plain, 1000, 100, 0, 0, 1},
        {"explicit page", CRect(0, 50, 10, 450), 1000, 500, 1000, Plain, 500, 200, 200, 1000, 1},
        {"the end of the track", CRect(0, 0, 10, 300), 1000, 0, 0, Final, 300, 100, 200, 1000, 1},
        {"page = range: track - thumb is 0", CRect(0, 0, 10, 300), 300, 0, 0, Final, 300, 300, 0,
         0, 0},
        {"empty range", CRect(0, 0, 10, 300), 0, 0, 7, Plain, 300, 0, 0, 0, 0},
        {"negative range", CRect(0, 0, 10, 300), -5, 0, 7, Plain, 300, 0, 0, 0, 0},
        {"top + range - bottom is 0", CRect(0, 0, 10, 300), 300, 100, 150, Ex, 100, 100, 0, 0, 1},
        {"a position past the range", CRect(0, 0, 10, 300), 1000, 0, 5000, Plain, 300, 100, 200,
         1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScrollVertical bar(&m_top, 1, c.bar, 1);
        bar.SetScrollInfo(c.range, c.position, c.page, 0);
        if (c.op == Final) bar.SetScrollFinalPos();
        if (c.op == Ex) bar.SetScrollCurrentPosEx(c.position);
        EXPECT_EQ(c.wantPage, bar.GetScrollPage());
        EXPECT_EQ(c.wantThumb, bar.GetThumbRect().Height());
        if (c.wantThumb > 0) {
            EXPECT_EQ(c.bar.top + c.wantTop, bar.GetThumbRect().top);
            EXPECT_EQ(c.bar.left, bar.GetThumbRect().left);
        }
        EXPECT_EQ(c.wantPosition, bar.GetScrollCurrentPos());
        EXPECT_EQ(c.scrollable, bar.IsScrollable());
    }

    // The horizontal bar lays its thumb out along x the same way.
    CScrollHorizontal bar(&m_top, 2, CRect(20, 0, 320, 10), 1);
    bar.SetScrollInfo(1000, 500, 0, 0);
    EXPECT_EQ(CRect(120, 0, 220, 10), bar.GetThumbRect());
}

TEST_F(ScrollTest, RowsAndDragsStopAtTheEndsAndReportThePosition) {
    CScrollVertical bar(&m_top, 1, CRect(0, 0, 10, 300), 1);
    bar.SetScrollInfo(1000, 0, 0, 25);
    EXPECT_EQ(0, bar.ScrollRow(-1));  // already at 0
    EXPECT_EQ(0, bar.GetScrollCurrentPos());
    EXPECT_EQ(1, bar.ScrollRow(3));
    EXPECT_EQ(75, bar.GetScrollCurrentPos());
    EXPECT_EQ(1, bar.ScrollRow(1000));
    EXPECT_EQ(1000, bar.GetScrollCurrentPos());
    EXPECT_EQ(0, bar.ScrollRow(1));

    // A drag past the end moves the thumb to the track's end and no further.
    bar.SetScrollCurrentPos(0);
    m_top.notes.clear();
    EXPECT_EQ(1, bar.OnLButtonDown(MK_LBUTTON, CPoint(5, 50)));  // on the thumb
    EXPECT_EQ(MScroll::ThumbDragged, bar.GetThumbState());
    EXPECT_EQ(1, bar.OnMouseMove(MK_LBUTTON, CPoint(5, 900)));
    EXPECT_EQ(CRect(0, 200, 10, 300), bar.GetThumbRect());
    EXPECT_EQ(1000, bar.GetScrollCurrentPos());
    ASSERT_EQ(1u, m_top.notes.size());
    EXPECT_EQ(Notify::kPosition, m_top.notes[0].code);
    EXPECT_EQ(1000u, m_top.notes[0].wParam);
    EXPECT_EQ(1, bar.OnMouseMove(MK_LBUTTON, CPoint(5, 950)));
    EXPECT_EQ(1u, m_top.notes.size());  // nothing moved: nothing reported
    bar.OnLButtonUp(0, CPoint(5, 950));
    EXPECT_EQ(MScroll::ThumbNormal, bar.GetThumbState());
    // A press on the track pages towards the pointer: track x page / range = 90.
    EXPECT_EQ(-90, bar.OnLButtonDown(MK_LBUTTON, CPoint(5, 20)));
    EXPECT_EQ(110, bar.GetThumbRect().top);
}

TEST_F(ScrollTest, BarsDrawTheirTrackAndThumbFromTheSkinFile) {
    Canvas canvas(300, 300);
    CScrollVertical vertical(&m_top, 1, CRect(100, 0, 110, 300), 1);
    vertical.SetManager(&m_host);
    ASSERT_EQ(1, vertical.SetImage(kBarV, 1));
    vertical.SetScrollInfo(1000, 0, 0, 0);  // thumb 0..100
    vertical.Draw(canvas.dc(), CRect(0, 0, 300, 300));
    EXPECT_EQ(kThumb, canvas.Rgb(105, 50));
    EXPECT_EQ(kTrack, canvas.Rgb(105, 200));
    EXPECT_EQ(1, vertical.OnMouseMove(0, CPoint(105, 50)));
    vertical.Draw(canvas.dc(), CRect(0, 0, 300, 300));
    EXPECT_EQ(kThumbHover, canvas.Rgb(105, 50));
    // Moved while its drawing is kept: the thumb at its new place, the track where it was.
    ASSERT_EQ(150, vertical.MoveRange(150));  // thumb 150..250
    vertical.Draw(canvas.dc(), CRect(0, 0, 300, 300));
    EXPECT_EQ(kTrack, canvas.Rgb(105, 50));
    EXPECT_EQ(kThumbHover, canvas.Rgb(105, 200));

    canvas.Fill(0xFF000000);
    CScrollHorizontal horizontal(&m_top, 2, CRect(0, 20, 300, 30), 1);
    horizontal.SetManager(&m_host);
    ASSERT_EQ(1, horizontal.SetImage(kBarH, 1));
    horizontal.SetScrollInfo(1000, 0, 0, 0);  // thumb 0..100
    horizontal.Draw(canvas.dc(), CRect(0, 0, 300, 300));
    EXPECT_EQ(kRows[1], canvas.Rgb(50, 25));  // column 0 of row 1, the thumb
    EXPECT_EQ(0u, canvas.Rgb(150, 22));       // beside the thumb: the line only
    EXPECT_NE(0u, canvas.Rgb(150, 25));

    // Not scrollable: nothing but what lies behind.
    canvas.Fill(0xFF000000);
    CScrollVertical idle(&m_top, 1, CRect(100, 0, 110, 300), 1);
    idle.SetManager(&m_host);
    idle.SetImage(kBarV, 1);
    idle.SetScrollInfo(0, 0, 0, 0);
    idle.Draw(canvas.dc(), CRect(0, 0, 300, 300));
    EXPECT_EQ(0u, canvas.Rgb(105, 50));
}

TEST_F(ScrollTest, ThePanelShiftsItsContentPointsAndRepaintsByTheOffset) {
    // 200 high, virtual 600, vertical position 500 of 1000: 200 pixels down.
    PanelFixture f(&m_top, &m_host, CRect(10, 20, 110, 220), 600, 0);
    MPanel& panel = f.panel;
    panel.GetScrollVertical()->SetScrollInfo(1000, 500, 0, 0);
    CPoint point(50, 60);
    EXPECT_EQ(1, panel.OnMousePointChange(point));
    EXPECT_EQ(CPoint(50, 260), point);
    EXPECT_EQ(CPoint(0, 200), panel.GetScrollOffset());

    ASSERT_EQ(1, panel.GetScrollVertical()->SetImage(kBarV, 1));
    Box* shown = new Box(&panel, 50, CRect(10, 370, 60, 400), RGB(0, 200, 0));   // 170..200
    Box* cutBottom = new Box(&panel, 51, CRect(10, 410, 60, 440), RGB(0, 0, 200));  // 210..
    Box* cutTop = new Box(&panel, 52, CRect(10, 200, 60, 230), RGB(200, 0, 0));  // ..30
    Box* hidden = new Box(&panel, 53, CRect(10, 20, 60, 50), RGB(200, 200, 0));  // scrolled away
    for (Box* box : {shown, cutBottom, cutTop, hidden}) {
        panel.GetControls().push_back(box);
        box->SetManager(&m_host);
    }
    Canvas canvas(130, 240);
    panel.Draw(canvas.dc(), CRect(0, 0, 130, 240));
    EXPECT_EQ(0x00C800u, canvas.Rgb(20, 185));  // content 385 at 185
    EXPECT_EQ(0x0000C8u, canvas.Rgb(20, 212));  // the part of it inside the panel
    EXPECT_EQ(0u, canvas.Rgb(20, 225));         // nothing below the panel
    EXPECT_EQ(0xC80000u, canvas.Rgb(20, 25));
    EXPECT_EQ(0u, canvas.Rgb(20, 15));          // nothing above it
    EXPECT_EQ(0, hidden->paints);
    // The bar is not shifted: its thumb at position 500 of 1000 on its own track.
    EXPECT_EQ(CRect(104, 70, 110, 170), panel.GetScrollVertical()->GetThumbRect());
    EXPECT_EQ(kThumb, canvas.Rgb(107, 120));

    // A press there reaches the child with its content point.
    panel.OnLButtonDown(MK_LBUTTON, CPoint(20, 185));
    ASSERT_FALSE(shown->events.empty());
    EXPECT_EQ(CPoint(20, 385), shown->events.back().point);
    panel.OnLButtonUp(0, CPoint(20, 185));

    // A child's repaint request is shifted back, cut to the panel, and marks only it.
    const struct {
        Box* box;
        CRect rect;  // empty: nothing of it in view, no request
    } requests[] = {
        {shown, CRect(10, 170, 60, 200)},
        {cutBottom, CRect(10, 210, 60, 220)},
        {cutTop, CRect(10, 20, 60, 30)},
        {hidden, CRect()},
    };
    for (const auto& r : requests) {
        SCOPED_TRACE(r.box->GetControlID());
        m_top.updates.clear();
        panel.Draw(canvas.dc(), CRect(0, 0, 130, 240));  // all valid again
        r.box->UpdateControl(1, 0);
        EXPECT_EQ(0, r.box->GetUpdate());
        if (r.rect.IsEmpty()) {
            EXPECT_TRUE(m_top.updates.empty());
            continue;
        }
        ASSERT_EQ(1u, m_top.updates.size());
        EXPECT_EQ(r.rect, m_top.updates[0].rect);
        EXPECT_EQ(0, m_top.updates[0].flag);
    }
}

TEST_F(ScrollTest, OnlyADirectionThatOverflowsIsOffset) {
    // Only the width scrolls: no vertical offset, in points as in repaints.
    PanelFixture f(&m_top, &m_host, CRect(0, 0, 100, 200), 100, 400);
    f.panel.GetScrollVertical()->SetScrollInfo(1000, 500, 0, 0);
    f.panel.GetScrollHorizontal()->SetScrollInfo(300, 150, 0, 0);
    CPoint point(10, 10);
    EXPECT_EQ(1, f.panel.OnMousePointChange(point));
    EXPECT_EQ(CPoint(160, 10), point);
    Box* box = new Box(&f.panel, 50, CRect(160, 10, 190, 40));
    f.panel.GetControls().push_back(box);
    box->SetManager(&m_host);
    m_top.updates.clear();
    box->UpdateControl(1, 0);
    ASSERT_EQ(1u, m_top.updates.size());
    EXPECT_EQ(CRect(10, 10, 40, 40), m_top.updates[0].rect);

    // Ten thousand 30-pixel rows with a pixel range: the offset needs more than 32 bits.
    PanelFixture tall(&m_top, &m_host, CRect(0, 0, 380, 580), 300000, 0);
    tall.panel.GetScrollVertical()->SetScrollInfo(300000 - 580, 300000 - 580, 580, 30);
    EXPECT_EQ(CPoint(0, 300000 - 580), tall.panel.GetScrollOffset());
    tall.panel.GetScrollVertical()->SetScrollCurrentPos(150000);
    EXPECT_EQ(CPoint(0, 150000), tall.panel.GetScrollOffset());
}

TEST_F(ScrollTest, TheWheelOverAChildScrollsThePanel) {
    PanelFixture f(&m_top, &m_host, CRect(0, 0, 200, 200), 600, 0);
    f.panel.GetScrollVertical()->SetScrollInfo(400, 0, 200, 30);
    MControl* box = f.panel.CreateControl(L"CCheckButton", 60, CRect(10, 10, 150, 40), L"c", 1, 1);
    ASSERT_NE(nullptr, box);
    f.panel.OnMouseMove(0, CPoint(20, 20));  // the check box becomes the hover child
    for (int notch = 1; notch <= 3; ++notch) {
        EXPECT_EQ(1, f.panel.OnScroll(1, 1, CPoint(20, 20)));
        EXPECT_EQ(30 * notch, f.panel.GetScrollVertical()->GetScrollCurrentPos());
    }
    while (f.panel.GetScrollVertical()->ScrollRow(-1)) {
    }
    // At 0 the wheel up changes nothing, and the panel still takes it.
    EXPECT_EQ(1, f.panel.OnScroll(1, 0, CPoint(20, 20)));
    EXPECT_EQ(0, f.panel.GetScrollVertical()->GetScrollCurrentPos());
    f.panel.SetEnableScroll(0);
    EXPECT_EQ(0, f.panel.OnScroll(1, 1, CPoint(20, 20)));
}

TEST_F(ScrollTest, APressOnABarGoesToTheBarNotToContentBeneathIt) {
    PanelFixture f(&m_top, &m_host, CRect(0, 0, 200, 200), 600, 0);
    f.panel.GetScrollVertical()->SetScrollInfo(400, 0, 200, 30);
    // A row as wide as the panel: its right end lies under the vertical bar.
    auto* box = dynamic_cast<Vela::CCheckButton*>(
        f.panel.CreateControl(L"CCheckButton", 60, CRect(0, 150, 200, 190), L"c", 1, 1));
    ASSERT_NE(nullptr, box);
    const CPoint onBar(197, 170), onRow(20, 170);
    f.panel.OnMouseMove(0, onBar);
    f.panel.OnLButtonDown(MK_LBUTTON, onBar);
    f.panel.OnLButtonUp(0, onBar);
    EXPECT_EQ(0, box->GetCheck());  // the row under the bar was not clicked
    EXPECT_NE(0, f.panel.GetScrollVertical()->GetScrollCurrentPos());  // the bar paged down
    while (f.panel.GetScrollVertical()->ScrollRow(-1)) {
    }
    f.panel.OnMouseMove(0, onRow);
    f.panel.OnLButtonDown(MK_LBUTTON, onRow);
    f.panel.OnLButtonUp(0, onRow);
    EXPECT_EQ(1, box->GetCheck());  // beside the bar the row takes the click
}

TEST_F(ScrollTest, ThePanelFactoryFillsItsListsAndABarsReportGoesOn) {
    MPanel panel(&m_top, 40, CRect(0, 0, 200, 200), 1);
    panel.SetManager(&m_host);
    ASSERT_EQ(2u, panel.GetControls().size());  // the two bars
    EXPECT_EQ(1u, panel.GetScrollVertical()->GetControlID());
    EXPECT_EQ(2u, panel.GetScrollHorizontal()->GetControlID());
    MControl* area = panel.CreateArea(L"CArea", 70, CRect(0, 0, 10, 10), L"", 1, 1);
    MControl* radio = panel.CreateControl(L"CRadioButton", 71, CRect(0, 0, 10, 10), L"r", 1, 1);
    ASSERT_NE(nullptr, area);
    ASSERT_NE(nullptr, radio);
    EXPECT_EQ(3u, panel.GetControls().size());
    EXPECT_EQ(radio, panel.GetControls().back());
    EXPECT_EQ(&m_host, radio->GetHost());
    EXPECT_EQ(&panel, radio->GetParantObject());
    EXPECT_EQ(area, panel.GetControl(70));
    EXPECT_EQ(nullptr, panel.GetControl(99));
    std::unique_ptr<MControl> loose(
        panel.CreateControl(2, &panel, L"CSwitchButton", 72, CRect(), L"", 1, 1));
    ASSERT_NE(nullptr, loose);
    EXPECT_EQ(nullptr, panel.GetControl(72));
    EXPECT_EQ(nullptr, panel.CreateControl(L"ccheckbutton", 73, CRect(), L"", 1, 1));
    EXPECT_EQ(nullptr, panel.CreateControl(L"", 73, CRect(), L"", 1, 1));

    // A bar's position report repaints the content and reaches the panel's parent as it is.
    // The content moved but did not change: the request keeps the children's renderings.
    m_top.notes.clear();
    m_top.updates.clear();
    panel.OnBaseMessage(Vela::kVerticalBarId, Notify::kPosition, 300, 0);
    ASSERT_EQ(1u, m_top.notes.size());
    EXPECT_EQ(Vela::kVerticalBarId, m_top.notes[0].id);
    EXPECT_EQ(Notify::kPosition, m_top.notes[0].code);
    EXPECT_EQ(300u, m_top.notes[0].wParam);
    ASSERT_FALSE(m_top.updates.empty());
    EXPECT_EQ(panel.GetRect(), m_top.updates.back().rect);
    EXPECT_EQ(0, m_top.updates.back().flag);

    panel.SetEnabled(0);
    EXPECT_EQ(0, radio->IsEnabled());
    EXPECT_EQ(0, panel.GetScrollVertical()->IsEnabled());
}

TEST_F(ScrollTest, AWheelStepOverTenThousandChildrenRebuildsOnlyThoseInView) {
    const int rows = 10000, row = 30;
    PanelFixture f(&m_top, &m_host, CRect(0, 0, 380, 580), rows * row, 0);
    MScroll* bar = f.panel.GetScrollVertical();
    bar->SetScrollInfo(rows * row - 580, 0, 580, row);  // a pixel range
    std::vector<Box*> boxes;
    for (int i = 0; i < rows; ++i) {
        boxes.push_back(new Box(&f.panel, 100 + i, CRect(0, i * row, 370, i * row + row)));
        f.panel.GetControls().push_back(boxes.back());
        boxes.back()->SetManager(&m_host);
    }
    Canvas canvas(380, 580);
    f.panel.Draw(canvas.dc(), CRect(0, 0, 380, 580));
    std::vector<int> before;
    for (Box* b : boxes) before.push_back(b->paints);
    for (int i = 0; i < rows; ++i) EXPECT_EQ(i * row < 580 ? 1 : 0, before[i]) << i;

    // Each frame starts from the same backdrop, as the paint manager's frames do. A step
    // keeps the renderings of the rows that stay in view whole; it builds the row that comes
    // into view at the bottom and the one that came whole into view above it (only its top
    // part was shown, composed over what lay below the panel). None out of view is touched.
    for (int step = 1; step <= 2; ++step) {
        ASSERT_EQ(1, f.panel.OnScroll(1, 1, CPoint(100, 100)));
        canvas.Fill(0xFF000000);
        f.panel.Draw(canvas.dc(), CRect(0, 0, 380, 580));
        const int top = step * row;
        const int last = (top + 580 - 1) / row;  // the row at the bottom edge
        int rebuilt = 0;
        for (int i = 0; i < rows; ++i) {
            const int now = boxes[i]->paints - before[i];
            if (now != 0) ++rebuilt;
            EXPECT_EQ(i == last || i == last - 1 ? 1 : 0, now) << i;
            before[i] = boxes[i]->paints;
        }
        EXPECT_EQ(2, rebuilt);
    }
}
