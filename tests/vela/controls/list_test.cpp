// The list box and its image list in a window painted by its paint manager: items and
// selection, the bar that follows the content, the deletions (also during an in-place edit),
// hit tests after rows went away, the scroll offset of a long list, the bar's strip, the
// image list's refusals and frame limit, scrolled rows against freshly drawn ones, the
// factory's name, and an editor that never outlives its list or host.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/Canvas.h"
#include "vela/CScrollVertical.h"
#include "vela/MImageList.h"
#include "vela/MListBox.h"
#include "vela/MPanel.h"
#include "vela/MRender.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::SkinFiles;
using VelaTest::Frame;
using VelaTest::Recorder;

namespace {

// The host window and the painted frame share this size, so the pixel loops below cover everything
// the window's manager drew.
const int kWidth = 340, kHeight = 340;
const CRect kPlace(10, 10, 310, 310);  // ten rows of 30
const wchar_t kTwoFrames[] = L"vela_list_two_frames.png";  // 8 x 8 red, then 8 x 8 blue

class ListTest : public ::testing::Test {
protected:
    // Runs once for the suite: the manager gets this executable's module handle before any scene
    // builds a window, and the two-frame strip is written to the skin folder.
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        // A 16 x 8 strip whose left eight columns are red and right eight blue, so an image list
        // told it has two frames gets frames 8 pixels wide.
        ASSERT_TRUE(s_skins->Write(kTwoFrames, 16, 8, [](int x, int) -> Gdiplus::ARGB {
            return x < 8 ? 0xFFFF0000 : 0xFF0000FF;
        }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }
    // The image list takes a path, so the file name is joined to the skin folder.
    static std::wstring TwoFrames() { return SkinFiles::Folder() + kTwoFrames; }
    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> ListTest::s_skins;

// A list at kPlace in a window, reporting to a recorder (its parent), filled with "Item i".
struct Scene {
    // The window sits at screen (100, 100) with the frame's size, and the recorder stands in as
    // the list's parent that receives its notifications.
    explicit Scene(int items, CRect place = kPlace)
        : window(CRect(100, 100, 100 + kWidth, 100 + kHeight)) {
        top.forwardUpdates = &window.manager;  // as a dialog, the list's parent, would
        // Add hands back the list typed, but the window's manager keeps it: tests must not delete
        // it, and RemoveControl ends it.
        list = window.Add(new Vela::MListBox(&top, 7, place, 1));
        for (int i = 0; i < items; ++i) list->AddString((L"Item " + std::to_wstring(i)).c_str(), i);
    }
    // Draws the whole window through its paint manager into the frame, which also lays out the
    // rows that Row and the hit tests use.
    void Paint() { frame.Paint(window.manager); }
    // The window point at the middle of a row of the last paint.
    CPoint Row(int index) const {
        // Mid-row at x 50, relative to the first visible row of the last paint: with row 0 first,
        // row 8 is at y 10 + 15 + 240 = 265.
        return CPoint(kPlace.left + 40,
                      kPlace.top + 15 + 30 * (index - list->GetFirstVisible()));
    }
    // The notification codes the recorder received, in arrival order.
    std::vector<unsigned long> Codes() const {
        std::vector<unsigned long> codes;
        for (const auto& note : top.notes) codes.push_back(note.code);
        return codes;
    }

    Recorder top;
    HostWindow window;
    Vela::MListBox* list = nullptr;  // the manager's
    Frame frame{kWidth, kHeight};
};

}  // namespace

TEST_F(ListTest, ItemsInsertFindAndSelect) {
    Scene scene(3);
    Vela::MListBox& list = *scene.list;
    EXPECT_EQ(3, list.InsertString(0, L"First", -1, 40));  // the last index after it
    EXPECT_EQ(L"First", list.GetItemText(0));
    // After the first insert the list holds four items, so index 5 is past the end and is refused;
    // -2 is refused as well, while -1 appends and returns 4.
    EXPECT_EQ(-1, list.InsertString(5, L"Far", -1, 0));
    EXPECT_EQ(-1, list.InsertString(-2, L"Far", -1, 0));
    EXPECT_EQ(4, list.InsertString(-1, L"Last", -1, 0));
    // The insert at 0 moved "Item 0" to index 1.
    EXPECT_EQ(1, list.FindString(L"Item 0"));
    EXPECT_EQ(-1, list.FindString(L"item 0"));  // case-sensitive
    EXPECT_EQ(0, list.FindItemData(40));
    ASSERT_EQ(1, list.SetCurSel(2));
    // No item carries data 12345, so the call fails and the selection stays at 2.
    EXPECT_EQ(-1, list.SetCurData(12345));
    EXPECT_EQ(2, list.GetCurSel());
    // The five items are 0 to 4, so 5 is refused without touching the selection.
    EXPECT_EQ(0, list.SetCurSel(5));
    EXPECT_EQ(2, list.GetCurSel());
    // Before any paint the rows have no rectangles.
    EXPECT_TRUE(list.GetItemRect(1).IsEmpty());

    scene.Paint();  // the inserted item is drawn first, in the list's white text
    // Only the blue channel is scanned across the first row: white text drives it to 255, and a
    // value above 200 shows ink was drawn there.
    int brightest = 0;
    for (int y = kPlace.top; y < kPlace.top + 30; ++y) {
        for (int x = kPlace.left + 5; x < kPlace.left + 120; ++x) {
            brightest = std::max(brightest, static_cast<int>(scene.frame.Rgb(x, y) & 0xFF));
        }
    }
    EXPECT_GT(brightest, 200);
}

TEST_F(ListTest, DeletionsResetTheSelectionAndEndAnEditWithoutStoringIt) {
    // result is what the removal returns; count is how many of the six items remain.
    const struct {
        const char* what;
        std::function<int(Vela::MListBox&)> remove;
        int result, count;
    } cases[] = {
        {"one item", [](Vela::MListBox& l) { return l.DeleteItem(4); }, 1, 5},
        {"the edited item", [](Vela::MListBox& l) { return l.DeleteItem(2); }, 1, 5},
        {"an index past the end", [](Vela::MListBox& l) { return l.DeleteItem(6); }, 0, 6},
        {"index -1", [](Vela::MListBox& l) { return l.DeleteItem(-1); }, 0, 6},
        {"everything", [](Vela::MListBox& l) { return l.DeleteAllItems(); }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own six-item scene, so earlier deletions do not carry over.
        Scene scene(6);
        Vela::MListBox& list = *scene.list;
        // Painted first, because rows have no rectangles before a paint.
        scene.Paint();
        list.EnableShowEdit(1);
        ASSERT_EQ(1, list.SetCurSel(2));
        list.ShowEdit();
        const HWND edit = list.GetEditWindow();
        ASSERT_NE(nullptr, edit);
        ASSERT_TRUE(::IsWindowVisible(edit));
        ASSERT_EQ(2, list.GetEditIndex());
        ::SetWindowTextW(edit, L"typed");

        // Only a successful removal (result 1) clears the selection, hover and edit index and
        // hides the editor; a refused one leaves the editor open.
        EXPECT_EQ(c.result, c.remove(list));
        EXPECT_EQ(c.count, list.GetItemCount());
        if (c.result == 1) {
            EXPECT_EQ(-1, list.GetCurSel());
            EXPECT_EQ(-1, list.GetHoverIndex());
            EXPECT_EQ(-1, list.GetEditIndex());
            EXPECT_FALSE(::IsWindowVisible(edit));
            // The edit ended with its text dropped: the next focus loss stores nothing.
            list.SetControlFocus(0);
        }
        // Whatever the outcome, the typed text reaches no item and no kEditEnd is sent.
        EXPECT_EQ(-1, list.FindString(L"typed"));
        for (unsigned long code : scene.Codes()) EXPECT_NE(Vela::Notify::kEditEnd, code);
    }
}

TEST_F(ListTest, TheBarFollowsTheContentAndItsStripTakesThePointer) {
    Scene scene(10, CRect(10, 10, 210, 110));  // 10 rows of 30 in 100 pixels
    Vela::MListBox& list = *scene.list;
    Vela::CScrollVertical* bar = list.GetScrollVertical();
    EXPECT_TRUE(bar->IsVisible());
    // The range is the full content height, 10 x 30 = 300, not the content less the 100-pixel
    // view.
    EXPECT_EQ(300, bar->GetScrollMaxRange());
    // The bar is a 5-pixel strip along the list's right edge, inside its rectangle, so a point at
    // x 207 belongs to the list and one at x 211 does not.
    EXPECT_EQ(CRect(205, 10, 210, 110), bar->GetRect());
    EXPECT_EQ(1, list.PtInRect(CPoint(207, 50)));  // on the bar: the list takes it
    EXPECT_EQ(0, list.PtInRect(CPoint(211, 50)));

    // A wheel notch: ten row steps, not beyond the range.
    EXPECT_EQ(1, list.OnScroll(1, 1, CPoint(50, 50)));
    // One notch moves ten row steps.
    EXPECT_EQ(10 * bar->GetRowStep(), bar->GetScrollCurrentPos());
    for (int i = 0; i < 5; ++i) list.OnScroll(1, 1, CPoint(50, 50));
    // Five more notches would go far past 300, so the position stops at the range.
    EXPECT_EQ(300, bar->GetScrollCurrentPos());

    // Three rows of 30 take 90 pixels and fit in 100, so the bar hides.
    for (int i = 0; i < 7; ++i) ASSERT_EQ(1, list.DeleteItem(0));
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(0, list.PtInRect(CPoint(207, 150)));
    EXPECT_EQ(0, list.OnScroll(1, 1, CPoint(50, 50)));  // nothing to scroll
}

TEST_F(ListTest, HitTestsLeaveOutRowsDeletedSinceThePaint) {
    Scene scene(10);
    Vela::MListBox& list = *scene.list;
    scene.Paint();
    ASSERT_EQ(0, list.GetFirstVisible());
    ASSERT_EQ(9, list.GetLastVisible());
    // Row 8's point is taken while the last paint still shows ten rows.
    const CPoint eighth = scene.Row(8);
    // Removes rows 9 down to 5, leaving 0 to 4, without a repaint in between.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(1, list.DeleteItem(9 - i));  // no paint between
    list.OnMouseMove(0, eighth);
    // The point still lies inside row 8's old rectangle, but that row no longer exists, so nothing
    // is hovered.
    EXPECT_EQ(-1, list.GetHoverIndex());
    list.OnMouseMove(0, scene.Row(3));
    EXPECT_EQ(3, list.GetHoverIndex());
}

TEST_F(ListTest, TheLastOfAHundredThousandRowsScrollsIntoView) {
    // The offset (30 x 100,000 - 300) x position overflows 32 bits long before the end.
    Scene scene(100000);
    Vela::MListBox& list = *scene.list;
    Vela::CScrollVertical* bar = list.GetScrollVertical();
    // 30 pixels x 100,000 rows.
    ASSERT_EQ(3000000, bar->GetScrollMaxRange());
    for (const int position : {1500000, 3000000}) {
        SCOPED_TRACE(position);
        bar->SetScrollCurrentPos(position);
        scene.Paint();
        // The 64-bit offset is (3,000,000 - 300) x position / 3,000,000 pixels, then divided by 30
        // rows: 1,500,000 gives 1,499,850 / 30 = 49,995, and 3,000,000 gives 2,999,700 / 30 =
        // 99,990.
        const int shown = static_cast<int>((3000000LL - 300) * position / 3000000 / 30);
        EXPECT_EQ(shown, list.GetFirstVisible());
        // Ten rows plus a partly shown one, capped at the last index: 99,990 + 10 = 100,000
        // becomes 99,999.
        EXPECT_EQ(std::min(shown + 10, 99999), list.GetLastVisible());
    }
    // At the end the view shows content 2,999,700 to 3,000,000. y 300 is 290 pixels into the list,
    // content 2,999,990, which falls in row 99,999 (2,999,970 to 3,000,000).
    list.OnMouseMove(0, CPoint(kPlace.left + 40, kPlace.bottom - 10));
    EXPECT_EQ(99999, list.GetHoverIndex());
}

TEST_F(ListTest, AScrolledListShowsWhatAFreshlyDrawnOneShowsThere) {
    // Over the window's plain background the rows drawn are moved; over a gradient they
    // are drawn again. Either way the pixels are those of a list drawn at that position.
    class Gradient : public Vela::MControl {
    public:
        // Covers the whole window with id 5, behind whatever is added after it.
        explicit Gradient(Vela::MObject* parent)
            : MControl(parent, 5, CRect(0, 0, kWidth, kHeight), 1, 1, 0) {}
        // Red grows by one every two lines, 20 at y 0 to 189 at y 339, so a row drawn at the wrong
        // height shows against a background that differs there.
        int DrawControl(HDC& target, CRect) override {
            for (int y = 0; y < kHeight; ++y) {
                Vela::MRender::FillSolidRect(target, 0, y, kWidth, 1, RGB(20 + y / 2, 40, 90));
            }
            return 1;
        }
    };
    enum Move { Down, Up, Drag, Hover };
    const struct {
        const char* what;
        std::vector<Move> moves;
    } cases[] = {
        {"wheel notches down", {Down, Down, Down}},
        {"down and back up", {Down, Down, Up}},
        {"the thumb dragged", {Drag, Drag}},
        {"a row hovered, then scrolled", {Hover, Down, Drag}},
    };
    for (const bool gradient : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (gradient ? ", gradient" : ", plain"));
            // With a gradient, the scene's empty list is removed and a new 60-item list is added
            // after the gradient, so it paints over it; both scenes select row 4 so the highlights
            // match.
            auto build = [&](Scene& scene) {
                if (gradient) {
                    scene.window.manager.RemoveControl(scene.list);
                    scene.window.Add(new Gradient(&scene.window));
                    scene.list = scene.window.Add(new Vela::MListBox(&scene.top, 7, kPlace, 1));
                    for (int i = 0; i < 60; ++i) {
                        scene.list->AddString((L"Item " + std::to_wstring(i)).c_str(), i);
                    }
                }
                scene.list->SetCurSel(4);
            };
            // Gradient scenes start empty because build replaces their list.
            Scene shown(gradient ? 0 : 60);
            build(shown);
            shown.Paint();
            for (const Move move : c.moves) {
                switch (move) {
                case Down: shown.list->OnScroll(1, 1, CPoint(50, 50)); break;
                case Up: shown.list->OnScroll(1, 0, CPoint(50, 50)); break;
                case Drag: shown.list->GetScrollVertical()->MoveRange(17); break;
                case Hover: shown.list->OnMouseMove(0, shown.Row(2)); break;
                }
                // Painting after every move makes each step go through the scrolled drawing path,
                // not just the last one.
                shown.Paint();
            }
            const int position = shown.list->GetScrollVertical()->GetScrollCurrentPos();
            // A zero position would leave nothing scrolled to compare.
            ASSERT_GT(position, 0);

            Scene fresh(gradient ? 0 : 60);
            build(fresh);
            // The fresh list jumps straight to the final position and is drawn from scratch.
            fresh.list->GetScrollVertical()->SetScrollCurrentPos(position);
            // The hover is reproduced at the same window point. The fresh list is painted first
            // because hit tests use the last paint's layout.
            if (shown.list->GetHoverIndex() >= 0) {
                fresh.Paint();
                fresh.list->OnMouseMove(0, shown.Row(shown.list->GetHoverIndex()));
            }
            fresh.Paint();
            ASSERT_EQ(shown.list->GetFirstVisible(), fresh.list->GetFirstVisible());
            // Counts differing pixels and keeps the first one for the failure message.
            int differ = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (shown.frame.Pixel(x, y) == fresh.frame.Pixel(x, y)) continue;
                    if (differ++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
            EXPECT_EQ(0, differ) << "first at (" << firstX << ", " << firstY << ")";
        }
    }
}

TEST_F(ListTest, TheImageListRefusesEmptyStripsAndKeepsFramesInside) {
    Vela::MImageList images;
    EXPECT_EQ(-1, images.AddImage(TwoFrames().c_str(), 1, 0));  // no frames: no division
    EXPECT_EQ(-1, images.AddImage(TwoFrames().c_str(), 1, -1));
    // A null path is refused just as a zero or negative frame count is, and nothing is stored.
    EXPECT_EQ(-1, images.AddImage(nullptr, 1, 2));
    EXPECT_EQ(0, images.GetImageCount());
    // The first stored image gets index 0; 8-pixel frames follow from 16 / 2.
    ASSERT_EQ(0, images.AddImage(TwoFrames().c_str(), 1, 2));
    // A file that cannot be loaded still yields a record, here at index 1, with no image.
    EXPECT_EQ(1, images.AddImage(L"C:\\no such folder\\missing.png", 2, 1));
    EXPECT_EQ(-1, images.InsertImage(0, TwoFrames().c_str(), 3, 2));  // inserted all the same
    EXPECT_EQ(3, images.GetImageCount());
    // Inserting at 0 shifted the others: index 0 is id 3, 1 is id 1 (the strip) and 2 is id 2 (the
    // missing file).
    EXPECT_EQ(3, images.GetItemImageData(0)->id);
    ASSERT_NE(nullptr, images.GetImageDataByID(1));
    EXPECT_EQ(8, images.GetImageDataByID(1)->frameWidth);

    const struct {
        const char* what;
        int index, frame;
        DWORD expected;  // 0x00RRGGBB at the middle of the target
    } cases[] = {
        {"frame 0", 1, 0, 0xFF0000},
        {"frame 1", 1, 1, 0x0000FF},
        {"frame count: the last frame", 1, 2, 0x0000FF},
        {"far past the end: the last frame", 1, 9, 0x0000FF},
        {"a record without image: nothing", 2, 0, 0x00FF00},
        {"no such record: nothing", 7, 0, 0x00FF00},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The canvas starts green, so any pixel the list does not draw reads 0x00FF00.
        TestSupport::Canvas canvas(32, 32, 0xFF00FF00);
        {
            Gdiplus::Graphics graphics(canvas.dc());
            images.DrawItemIcon(graphics, CRect(0, 0, 32, 32), c.index, c.frame);
        }
        // Nearness rather than equality, since an 8-pixel frame stretched to 32 may blend at the
        // sampled point.
        EXPECT_TRUE(VelaDialogTest::NearRgb(c.expected, canvas.Rgb(16, 16)));
    }
    images.DelAllImages();
    EXPECT_EQ(0, images.GetImageCount());
}

TEST_F(ListTest, TheFactoryMakesListsAndTheDragImageCoversTheRow) {
    Scene scene(3);
    Vela::MControl* made =
        scene.window.manager.CreateControl(&scene.window, L"MListBox", 9, kPlace, nullptr, 1, 0);
    EXPECT_NE(nullptr, dynamic_cast<Vela::MListBox*>(made));
    EXPECT_TRUE(made->IsVisible());
    Vela::MPanel panel(&scene.top, 8, kPlace, 1);
    std::unique_ptr<Vela::MControl> child(
        panel.CreateControl(3, &panel, L"MListBox", 10, kPlace, nullptr, 0, 0));
    EXPECT_NE(nullptr, dynamic_cast<Vela::MListBox*>(child.get()));
    EXPECT_FALSE(child->IsVisible());

    scene.Paint();
    // With nothing hovered there is no row to picture.
    EXPECT_EQ(nullptr, scene.list->GetDropBitmap());  // nothing hovered
    scene.list->OnMouseMove(0, scene.Row(1));
    const HBITMAP bitmap = scene.list->GetDropBitmap();
    ASSERT_NE(nullptr, bitmap);
    BITMAP info = {};
    ::GetObjectW(bitmap, sizeof(info), &info);
    // One row high and no wider than the 300-pixel list.
    EXPECT_EQ(30, info.bmHeight);
    EXPECT_GT(info.bmWidth, 40);
    EXPECT_LE(info.bmWidth, 300);
    // Row 1 is the selection after it was hovered and its drag image taken.
    EXPECT_EQ(1, scene.list->GetCurSel());
    ::DeleteObject(bitmap);
}

TEST_F(ListTest, NoEditorOutlivesItsListOrHost) {
    for (const bool hostFirst : {false, true}) {
        SCOPED_TRACE(hostFirst ? "the host window destroyed" : "the list deleted");
        Scene scene(5);
        scene.Paint();
        scene.list->EnableShowEdit(1);
        scene.list->SetCurSel(1);
        scene.list->ShowEdit();
        const HWND edit = scene.list->GetEditWindow();
        ASSERT_NE(nullptr, edit);
        wchar_t name[32] = {};
        ::GetClassNameW(edit, name, 32);
        // The editor is a real child window of this class, so IsWindow can track its end.
        EXPECT_STREQ(L"FSEditWindow", name);
        ::SetWindowTextW(edit, L"changed");
        // The count before teardown, so any late notification would show.
        const size_t notes = scene.top.notes.size();
        if (hostFirst) {
            // Destroying the host clears the list's editor handle.
            scene.window.DestroyWindow();
            EXPECT_EQ(nullptr, scene.list->GetEditWindow());
        } else {
            // Removing the list from its manager ends it, and scene.list is not used afterwards.
            scene.window.manager.RemoveControl(scene.list);
        }
        // Either way the editor window is destroyed.
        EXPECT_FALSE(::IsWindow(edit));
        EXPECT_EQ(notes, scene.top.notes.size());  // no kEditEnd from a dying list
    }
}

TEST_F(ListTest, TheEditorTakesTheListsColoursAndEnterStoresItsText) {
    Scene scene(4);
    Vela::MListBox& list = *scene.list;
    // ARGB 0xFF203040: the GDI colour expected on the DC below is its RGB part.
    list.SetTextColor(Gdiplus::Color(0xFF203040));
    scene.Paint();
    list.EnableShowEdit(1);
    list.SetCurSel(2);
    list.ShowEdit();
    const HWND edit = list.GetEditWindow();
    ASSERT_NE(nullptr, edit);
    // The editor takes the keyboard focus as it opens.
    EXPECT_EQ(edit, ::GetFocus());
    // The editor opens holding the selected item's text.
    EXPECT_EQ(L"Item 2", [&] {
        wchar_t text[32] = {};
        ::GetWindowTextW(edit, text, 32);
        return std::wstring(text);
    }());

    // The edit's colour message reaches the host, whose paint manager hands it back to the
    // edit (+0x2000): the list's text colour on the editor's own background.
    TestSupport::Canvas canvas(8, 8);
    // Sent to the host as the edit would send it, with the canvas DC standing in for the edit's.
    const LRESULT brush = ::SendMessageW(scene.window.GetSafeHwnd(), WM_CTLCOLOREDIT,
                                         reinterpret_cast<WPARAM>(canvas.dc()),
                                         reinterpret_cast<LPARAM>(edit));
    ASSERT_NE(0, brush);
    LOGBRUSH fill = {};
    ASSERT_NE(0, ::GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof(fill), &fill));
    EXPECT_EQ(RGB(0xF7, 0xF8, 0xF8), fill.lbColor);  // GDI 0xF8F8F7
    // The list's text colour was set on the DC that came with the message.
    EXPECT_EQ(RGB(0x20, 0x30, 0x40), ::GetTextColor(canvas.dc()));

    // Typed text, then Enter: the list loses the focus, the edit ends and stores it.
    ::SetWindowTextW(edit, L"Renamed");
    ::SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    // Enter ends the edit: the editor hides, the edit index is cleared and the text replaces item
    // 2.
    EXPECT_FALSE(::IsWindowVisible(edit));
    EXPECT_EQ(-1, list.GetEditIndex());
    EXPECT_EQ(L"Renamed", list.GetItemText(2));
    ASSERT_FALSE(scene.top.notes.empty());
    const Recorder::Note& last = scene.top.notes.back();
    EXPECT_EQ(Vela::Notify::kEditEnd, last.code);
    // The kEditEnd notification carries the edited index, 2, in its lParam.
    EXPECT_EQ(2, last.lParam);
}
