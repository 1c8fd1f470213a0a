// The list box and the combo box in real windows under the real pointer (SendInput): a list
// of 1,000 items with icons (hover and selection fills and the icons in the host's frame, a
// press, a right release, an in-place edit stored by a press on another row, the wheel, the
// thumb dragged, 100,000 items scrolled to the last), and a combo box (its drop-down's place
// and size, five rows that scroll, a choice, a click elsewhere, a disabled field).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Pointer.h"
#include "vela/CComboBoxList.h"
#include "vela/CComboBoxWnd.h"
#include "vela/CScrollVertical.h"
#include "vela/MComboBox.h"
#include "vela/MImageList.h"
#include "vela/MListBox.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"

using Harness::PumpUntil;
using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CPoint;
using Vela::CRect;
using VelaDialogTest::SkinFiles;
using VelaTest::Frame;
using VelaTest::Recorder;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(200, 200, 560, 560);
const CRect kList(10, 10, 310, 310);  // ten rows of 30, the bar at x 305 .. 310
const DWORD kIconRgb[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
const DWORD kFrameRgb[4] = {0x306090, 0x40A040, 0xC06020, 0x505050};  // the field's states
const wchar_t kFieldStrip[] = L"vela_combo_field.png";

class ListWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(s_skins->Write(Icon(i), 16, 16, [i](int, int) -> Gdiplus::ARGB {
                return 0xFF000000 | kIconRgb[i];
            }));
        }
        ASSERT_TRUE(s_skins->Write(kFieldStrip, 4 * 40, 30, [](int x, int) -> Gdiplus::ARGB {
            return 0xFF000000 | kFrameRgb[x / 40];
        }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }
    static std::wstring Icon(int i) { return L"vela_list_icon" + std::to_wstring(i) + L".png"; }
    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> ListWindowTest::s_skins;

POINT Screen(CPoint client) { return POINT{kPlace.left + client.x, kPlace.top + client.y}; }

// Pointer events one by one, the window's messages running between them.
struct Event {
    CPoint at;  // client point
    DWORD flags;
    DWORD data;
};
void Send(HostWindow& window, std::initializer_list<Event> events) {
    for (const Event& e : events) {
        ASSERT_TRUE(TestSupport::SendPointerEvent(Screen(e.at), e.flags, e.data));
        PumpFor(80, &window);
    }
    PumpFor(100, &window);
}
void Click(HostWindow& window, CPoint at) {
    Send(window, {{at, 0, 0}, {at, MOUSEEVENTF_LEFTDOWN, 0}, {at, MOUSEEVENTF_LEFTUP, 0}});
}

void Type(HostWindow& window, const wchar_t* text) {
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        INPUT keys[2] = {};
        for (int i = 0; i < 2; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wScan = *c;
            keys[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
        }
        ASSERT_EQ(2u, ::SendInput(2, keys, sizeof(INPUT)));
        PumpFor(60, &window);
    }
}

bool Sent(const Recorder& top, unsigned long code, unsigned long wParam, long lParam) {
    for (const auto& note : top.notes) {
        if (note.code == code && note.wParam == wParam && note.lParam == lParam) return true;
    }
    return false;
}

CPoint RowPoint(const Vela::MListBox& list, int index, int x = 250) {
    return CPoint(kList.left + x - kList.left, kList.top + 15 + 30 * (index - list.GetFirstVisible()));
}

}  // namespace

TEST_F(ListWindowTest, AListOfAThousandWithIconsUnderTheRealPointer) {
    Recorder top;
    HostWindow window(kPlace);
    top.forwardUpdates = &window.manager;
    window.manager.EnableWndDrag(0);  // see the combo box's test
    Vela::MImageList images;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(i, images.AddImage((SkinFiles::Folder() + Icon(i)).c_str(), 10 + i, 1));
    }
    images.SetDrawImgSize(16, 16);
    auto* list = window.Add(new Vela::MListBox(&top, 7, kList, 1));
    list->SetImageList(&images);
    list->EnableShowEdit(1);
    for (int i = 0; i < 1000; ++i) {
        list->AddString((L"Item " + std::to_wstring(i)).c_str(), i, 10 + i % 4);
    }
    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(200, &window);
    ASSERT_EQ(0, list->GetFirstVisible());
    Frame frame(kPlace.Width(), kPlace.Height());

    {  // the row under the pointer and the selected row filled, each icon's first frame
        list->SetCurSel(4);
        Send(window, {{RowPoint(*list, 2), 0, 0}});
        ASSERT_EQ(2, list->GetHoverIndex());
        frame.Paint(window.manager);
        const DWORD select = Vela::Manager::GetSelectColor() & 0xFFFFFF;
        for (int row = 0; row < 8; ++row) {
            SCOPED_TRACE(row);
            const CPoint fill = RowPoint(*list, row);
            if (row == 2 || row == 4) {
                EXPECT_EQ(select, frame.Rgb(fill.x, fill.y));
            } else {
                EXPECT_NE(select, frame.Rgb(fill.x, fill.y));
            }
            // The icon column is 30 wide: a 16 x 16 icon at (12, 7) of the row.
            EXPECT_EQ(kIconRgb[row % 4], frame.Rgb(kList.left + 12 + 8, kList.top + 30 * row + 15));
        }
    }
    {  // a press: code 1 with the row under the pointer; a right release: code 5
        Click(window, RowPoint(*list, 3));
        EXPECT_TRUE(Sent(top, Notify::kPress, 3, 0));
        EXPECT_EQ(3, list->GetCurSel());
        const CPoint five = RowPoint(*list, 5);
        Send(window, {{five, 0, 0}, {five, MOUSEEVENTF_RIGHTDOWN, 0}, {five, MOUSEEVENTF_RIGHTUP, 0}});
        EXPECT_TRUE(Sent(top, Notify::kRightClick, 5, 0));
    }
    {  // a double click opens the editor over the row; a press on another row stores it
        const CPoint one = RowPoint(*list, 1, 80);
        Send(window, {{one, 0, 0}, {one, MOUSEEVENTF_LEFTDOWN, 0}, {one, MOUSEEVENTF_LEFTUP, 0},
                      {one, MOUSEEVENTF_LEFTDOWN, 0}, {one, MOUSEEVENTF_LEFTUP, 0}});
        const HWND edit = list->GetEditWindow();
        ASSERT_NE(nullptr, edit);
        EXPECT_TRUE(::IsWindowVisible(edit));
        EXPECT_EQ(1, list->GetEditIndex());
        EXPECT_EQ(edit, ::GetFocus());
        RECT over = {};
        ::GetWindowRect(edit, &over);
        EXPECT_GE(over.top, kPlace.top + kList.top + 30);
        EXPECT_LE(over.bottom, kPlace.top + kList.top + 60);
        EXPECT_GE(over.left, kPlace.left + kList.left + 30);  // after the icon column
        Type(window, L"X");
        ASSERT_TRUE(PumpUntil([&] { return ::GetWindowTextLengthW(edit) == 7; }, 3000));
        top.notes.clear();
        Click(window, RowPoint(*list, 6));
        EXPECT_FALSE(::IsWindowVisible(edit));
        EXPECT_EQ(L"Item 1X", list->GetItemText(1));
        EXPECT_TRUE(Sent(top, Notify::kEditEnd, 0, 1));
        EXPECT_TRUE(Sent(top, Notify::kPress, 6, 0));
    }
    {  // a wheel notch: ten row steps
        Vela::CScrollVertical* bar = list->GetScrollVertical();
        ASSERT_TRUE(bar->IsVisible());
        Send(window, {{RowPoint(*list, 5), MOUSEEVENTF_WHEEL, static_cast<DWORD>(-WHEEL_DELTA)}});
        EXPECT_EQ(10 * bar->GetRowStep(), bar->GetScrollCurrentPos());
        frame.Paint(window.manager);
        EXPECT_GT(list->GetFirstVisible(), 0);
    }
    {  // the thumb dragged by the pointer scrolls
        Vela::CScrollVertical* bar = list->GetScrollVertical();
        const int before = bar->GetScrollCurrentPos();
        const CRect thumb = bar->GetThumbRect();
        const CPoint on((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const CPoint lower(on.x, on.y + 60);
        Send(window, {{on, 0, 0}, {on, MOUSEEVENTF_LEFTDOWN, 0}, {CPoint(on.x, on.y + 30), 0, 0},
                      {lower, 0, 0}, {lower, MOUSEEVENTF_LEFTUP, 0}});
        EXPECT_GT(bar->GetScrollCurrentPos(), before);
        frame.Paint(window.manager);
        EXPECT_GT(list->GetFirstVisible(), 10);
    }
}

TEST_F(ListWindowTest, AHundredThousandItemsScrollToTheLastByTheThumb) {
    Recorder top;
    HostWindow window(kPlace);
    top.forwardUpdates = &window.manager;
    window.manager.EnableWndDrag(0);  // see the combo box's test
    auto* list = window.Add(new Vela::MListBox(&top, 7, kList, 1));
    for (int i = 0; i < 100000; ++i) list->AddString((L"Item " + std::to_wstring(i)).c_str(), i, -1);
    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(200, &window);
    Vela::CScrollVertical* bar = list->GetScrollVertical();
    const CRect thumb = bar->GetThumbRect();
    const CPoint on((thumb.left + thumb.right) / 2, thumb.top + 5);
    const CPoint end(on.x, kList.bottom + 40);  // past the track's end
    Send(window, {{on, 0, 0}, {on, MOUSEEVENTF_LEFTDOWN, 0}, {CPoint(on.x, on.y + 40), 0, 0},
                  {end, 0, 0}, {end, MOUSEEVENTF_LEFTUP, 0}});
    EXPECT_EQ(bar->GetScrollMaxRange(), bar->GetScrollCurrentPos());
    Frame frame(window.manager, kPlace.Width(), kPlace.Height());
    EXPECT_EQ(99999, list->GetLastVisible());
    Send(window, {{CPoint(100, kList.bottom - 5), 0, 0}});
    EXPECT_EQ(99999, list->GetHoverIndex());
}

TEST_F(ListWindowTest, AComboBoxUnderTheRealPointer) {
    const CRect field(10, 10, 210, 40);
    const CPoint onField(60, 25), elsewhere(300, 300);
    const struct {
        const char* what;
        int items;
    } cases[] = {{"three items", 3}, {"eight items", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder top;
        HostWindow window(kPlace);
        top.forwardUpdates = &window.manager;
        // A press beside the controls would start the window's drag, whose move loop holds
        // this thread until a release that this thread has yet to send.
        window.manager.EnableWndDrag(0);
        auto* combo = window.Add(new Vela::MComboBox(&top, 7, field, 1, 1));
        ASSERT_EQ(1, combo->SetImage(kFieldStrip, 4));
        for (int i = 0; i < c.items; ++i) {
            combo->AddItem((L"Item " + std::to_wstring(i)).c_str(), i, L"", 0xFF000000);
        }
        ::SetForegroundWindow(window.GetSafeHwnd());
        PumpFor(200, &window);
        Frame frame(kPlace.Width(), kPlace.Height());
        const CPoint arrow(field.right - 8, field.top + 15);  // the frame's own colour there

        Click(window, onField);
        ASSERT_NE(nullptr, combo->GetPopup());
        const HWND popup = combo->GetPopup()->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(popup));
        EXPECT_EQ(popup, ::FindWindowW(nullptr, L"ComboWnd"));
        RECT at = {};
        ::GetWindowRect(popup, &at);
        const int rows = c.items < 5 ? c.items : 5;
        EXPECT_EQ(kPlace.left + field.left, at.left);
        EXPECT_EQ(kPlace.top + field.bottom + 2, at.top);
        EXPECT_EQ(rows * 30 + 12, at.bottom - at.top);
        frame.Paint(window.manager);
        EXPECT_EQ(kFrameRgb[2], frame.Rgb(arrow.x, arrow.y));  // pressed while open

        Vela::CComboBoxList* list = combo->GetPopup()->GetList();
        ASSERT_NE(nullptr, list);
        if (c.items > 5) {  // five rows that scroll
            const POINT inside = {at.left + 50, at.top + 40};
            ASSERT_TRUE(TestSupport::SendPointerEvent(inside, 0));
            PumpFor(80, &window);
            ASSERT_TRUE(TestSupport::SendPointerEvent(inside, MOUSEEVENTF_WHEEL,
                                                      static_cast<DWORD>(-WHEEL_DELTA)));
            ASSERT_TRUE(PumpUntil([&] { return list->GetScrollVertical()->GetScrollCurrentPos() > 0; },
                                  3000));
            ASSERT_TRUE(TestSupport::SendPointerEvent(inside, MOUSEEVENTF_WHEEL, WHEEL_DELTA));
            ASSERT_TRUE(PumpUntil([&] { return list->GetScrollVertical()->GetScrollCurrentPos() == 0; },
                                  3000));
            PumpFor(100, &window);
        }
        // The second row chosen: closed, its text shown, (id, 2, 1, 0) sent.
        const POINT second = {at.left + 50, at.top + 6 + 30 + 15};
        for (const DWORD flags : {DWORD{0}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
            ASSERT_TRUE(TestSupport::SendPointerEvent(second, flags));
            PumpFor(80, &window);
        }
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(popup); }, 5000));
        EXPECT_EQ(1, combo->GetCurSel());
        EXPECT_EQ(L"Item 1", combo->GetTitle());
        ASSERT_EQ(1u, top.notes.size());
        EXPECT_EQ(7u, top.notes[0].id);
        EXPECT_EQ(Notify::kChoose, top.notes[0].code);
        EXPECT_EQ(1u, top.notes[0].wParam);
        EXPECT_EQ(0, top.notes[0].lParam);

        // Opened again and closed by a click elsewhere: no code, the normal frame again.
        Click(window, onField);
        ASSERT_NE(nullptr, combo->GetPopup());
        const HWND again = combo->GetPopup()->GetSafeHwnd();
        ASSERT_TRUE(::IsWindowVisible(again));
        Click(window, elsewhere);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(again); }, 5000));
        PumpFor(100, &window);
        EXPECT_EQ(1u, top.notes.size());
        EXPECT_EQ(0, combo->IsDropped());
        frame.Paint(window.manager);
        EXPECT_EQ(kFrameRgb[0], frame.Rgb(arrow.x, arrow.y));

        // Disabled: frame 3, and a click opens nothing.
        combo->SetEnabled(0);
        frame.Paint(window.manager);
        EXPECT_EQ(kFrameRgb[3], frame.Rgb(arrow.x, arrow.y));
        Vela::CComboBoxWnd* const before = combo->GetPopup();
        Click(window, onField);
        EXPECT_EQ(before, combo->GetPopup());
        EXPECT_EQ(0, combo->IsDropped());
        EXPECT_EQ(nullptr, ::FindWindowW(nullptr, L"ComboWnd"));
    }
}
