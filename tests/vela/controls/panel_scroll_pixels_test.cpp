// A scrolled panel shows what a freshly drawn panel at the same position shows: its children
// keep their renderings across a scroll, and nothing of them is stale, over a plain and over
// a gradient backdrop (under which a rendering moved elsewhere would carry the old one),
// after wheel steps, thumb drags both ways, and children changed while out of view (a state,
// a title) and then scrolled into it. The window's frame is painted by its paint manager at
// each step, as the paint message does.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "vela/CArea.h"
#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MPanel.h"
#include "vela/MRender.h"
#include "vela/Manager.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::SkinFiles;
using VelaTest::Frame;

namespace {

const int kWidth = 300, kHeight = 240, kRow = 30, kRows = 30, kColumn = 280;
const wchar_t kGlyphs[] = L"vela_panel_pixels_strip8.png";  // 8 frames of 16 x 16

// A vertical gradient painted straight into the frame at every draw, behind the panel.
class Gradient : public Vela::MControl {
public:
    explicit Gradient(Vela::MObject* parent)
        : MControl(parent, 5, CRect(0, 0, kWidth, kHeight), 1, 1, 0) {}
    int DrawControl(HDC& target, CRect) override {
        for (int y = m_rect.top; y < m_rect.bottom; ++y) {
            Vela::MRender::FillSolidRect(target, m_rect.left, y, m_rect.Width(), 1,
                                         RGB(20 + y / 2, 30 + y / 3, 90 - y / 4));
        }
        return 1;
    }
};

class PanelPixelsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        // Half-transparent glyphs, one colour per state: what lies behind shows through.
        const Gdiplus::ARGB colours[8] = {0x80FF0000, 0x8000FF00, 0x800000FF, 0x80FFFF00,
                                          0x80FF00FF, 0x8000FFFF, 0x80FFFFFF, 0x80808000};
        ASSERT_TRUE(s_skins->Write(kGlyphs, 128, 16,
                                   [&](int x, int y) { return y % 4 == 0 ? 0 : colours[x / 16]; }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }
    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> PanelPixelsTest::s_skins;

// A panel 280 x 220 over two columns of 30 rows of check boxes, both bars along its edges,
// pixel ranges (a position is the offset).
struct Scene {
    explicit Scene(bool gradient) : window(CRect(100, 100, 100 + kWidth, 100 + kHeight)) {
        if (gradient) window.Add(new Gradient(&window));
        const CRect place(10, 10, 290, 230);
        panel = window.Add(new Vela::MPanel(&window, 10, place, 1));
        const int contentWidth = 2 * kColumn, contentHeight = kRows * kRow;
        panel->SetVirtualWidth(contentWidth);
        panel->SetVirtualHeight(contentHeight);
        vertical = panel->GetScrollVertical();
        vertical->SetRect(CRect(280, 10, 290, 220));
        vertical->SetScrollInfo(contentHeight - 220, 0, 220 * (contentHeight - 220) / contentHeight,
                                kRow);
        horizontal = panel->GetScrollHorizontal();
        horizontal->SetRect(CRect(10, 220, 280, 230));
        horizontal->SetScrollInfo(contentWidth - 280, 0, 280 * (contentWidth - 280) / contentWidth,
                                  kRow);
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < 2; ++column) {
                const int x = place.left + 4 + column * kColumn, y = place.top + row * kRow;
                const std::wstring title = L"Row " + std::to_wstring(row + 1);
                auto* box = static_cast<Vela::CCheckButton*>(panel->CreateControl(
                    L"CCheckButton", static_cast<unsigned>(100 + boxes.size()),
                    CRect(x, y + 2, x + 200, y + 28), title.c_str(), 1, 1));
                box->SetImage(kGlyphs, 8);
                box->SetCheck(row % 3 == 0);
                boxes.push_back(box);
            }
        }
    }
    Vela::CCheckButton* Box(int row, int column) { return boxes[row * 2 + column]; }
    void Wheel(int notches) {  // towards the user: down the content
        for (int i = 0; i < notches; ++i) panel->OnScroll(1, 1, CPoint(100, 100));
    }
    void WheelUp(int notches) {
        for (int i = 0; i < notches; ++i) panel->OnScroll(1, 0, CPoint(100, 100));
    }

    HostWindow window;
    Vela::MPanel* panel = nullptr;
    Vela::MScroll* vertical = nullptr;
    Vela::MScroll* horizontal = nullptr;
    std::vector<Vela::CCheckButton*> boxes;  // not owned: the panel's
};

// The pixels where shown and fresh differ, with the first of them.
struct Difference {
    int count = 0;
    int x = -1, y = -1;
};
Difference Compare(const Frame& shown, const Frame& fresh) {
    Difference d;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (shown.Pixel(x, y) == fresh.Pixel(x, y)) continue;
            if (d.count++ == 0) {
                d.x = x;
                d.y = y;
            }
        }
    }
    return d;
}

}  // namespace

TEST_F(PanelPixelsTest, AScrolledPanelShowsWhatAFreshlyDrawnOneShowsThere) {
    enum Move { WheelDown, WheelUp, DragDown, DragRight, DragLeft, OffScreenChanges };
    const struct {
        const char* what;
        std::vector<Move> moves;
    } cases[] = {
        {"wheel steps down", {WheelDown, WheelDown, WheelDown}},
        {"down and back up", {WheelDown, WheelDown, WheelUp}},
        {"the vertical thumb dragged", {DragDown, DragDown}},
        {"the horizontal thumb dragged both ways", {DragRight, DragRight, DragLeft}},
        {"both ways", {WheelDown, DragRight, WheelDown, DragLeft}},
        // Rows 12 and 13 shown and rendered, scrolled away, changed, scrolled back.
        {"children changed out of view", {OffScreenChanges}},
    };
    for (bool gradient : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (gradient ? ", gradient" : ", plain"));
            Scene scene(gradient);
            Frame shown(kWidth, kHeight);
            shown.Paint(scene.window.manager);
            for (Move move : c.moves) {
                switch (move) {
                case WheelDown: scene.Wheel(1); break;
                case WheelUp: scene.WheelUp(1); break;
                case DragDown: scene.vertical->MoveRange(17); break;
                case DragRight: scene.horizontal->MoveRange(23); break;
                case DragLeft: scene.horizontal->MoveRange(-11); break;
                case OffScreenChanges:
                    scene.Wheel(8);  // rows 8 to 15 in view
                    shown.Paint(scene.window.manager);
                    scene.WheelUp(8);
                    shown.Paint(scene.window.manager);
                    ASSERT_EQ(0, scene.panel->GetScrollOffset().y);
                    scene.Box(12, 0)->SetCheck(scene.Box(12, 0)->GetCheck() ? 0 : 1);
                    scene.Box(13, 0)->SetTitle(L"Changed out of view");
                    scene.Wheel(7);
                    break;
                }
                shown.Paint(scene.window.manager);
            }
            ASSERT_NE(CPoint(), scene.panel->GetScrollOffset());  // it did scroll

            // The same position drawn afresh: every child in view renders again.
            scene.panel->SetUpdate(0, 0);
            Frame fresh(scene.window.manager, kWidth, kHeight);
            const Difference d = Compare(shown, fresh);
            EXPECT_EQ(0, d.count) << "first at (" << d.x << ", " << d.y << ")";
        }
    }
}

// Content shows in the panel less the strips of its scrollable bars: none of it under a bar,
// where the bar's own art does not cover (the track's edges, the horizontal bar around its
// middle line); with the bars not scrollable, the content reaches the panel's edges.
TEST_F(PanelPixelsTest, ContentNeverShowsUnderTheScrollBars) {
    for (const bool scrollable : {true, false}) {
        SCOPED_TRACE(scrollable ? "scrollable" : "all content in view");
        Scene scene(false);
        // A solid child as large as the panel, made by the panel's factory: an opaque area.
        auto* solid = static_cast<Vela::CArea*>(
            scene.panel->CreateControl(L"CArea", 7, CRect(10, 10, 290, 230), L"", 1, 1));
        ASSERT_NE(nullptr, solid);
        solid->SetTransparent(0, 0, RGB(200, 0, 0));
        if (!scrollable) {
            scene.vertical->SetScrollInfo(0, 0, 0, kRow);
            scene.horizontal->SetScrollInfo(0, 0, 0, kRow);
        }
        Frame frame(kWidth, kHeight);
        frame.Paint(scene.window.manager);
        // The area's red (its fill may round by one step): red at least 0xC0, no green or blue.
        const auto red = [&](int x, int y) {
            const DWORD c = frame.Rgb(x, y);
            return ((c >> 16) & 0xFF) >= 0xC0 && (c & 0xFFFF) == 0;
        };
        EXPECT_TRUE(red(100, 100)) << "the content's area";
        for (const POINT p : {POINT{280, 100}, POINT{289, 100}, POINT{100, 221}, POINT{100, 229}}) {
            if (scrollable) {
                EXPECT_FALSE(red(p.x, p.y)) << "content under a bar at " << p.x << "," << p.y;
            } else {
                EXPECT_TRUE(red(p.x, p.y)) << "no content at the edge " << p.x << "," << p.y;
            }
        }
    }
}
