// The notification codes: every code an existing control sends, driven through the control
// and compared with Notify's name for it; and, at compile time, the protocol's values and
// that the codes one sender uses for different events never coincide.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "support/Canvas.h"
#include "vela/CCheckButton.h"
#include "vela/CComboBoxList.h"
#include "vela/CRadioButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/CSwitchButton.h"
#include "vela/MButton.h"
#include "vela/MComboBox.h"
#include "vela/MListBox.h"
#include "vela/MPanel.h"
#include "vela/MenuItem.h"
#include "vela/Notify.h"
#include "vela/controls/ControlKit.h"

using Vela::CPoint;
using Vela::CRect;
using VelaTest::Box;
using VelaTest::Recorder;
namespace Notify = Vela::Notify;

namespace {

// The values are the protocol: parents outside the library compare with these numbers.
struct Pinned {
    Notify::Code code;
    unsigned value;
};
constexpr Pinned kProtocol[] = {
    {Notify::kPress, 1},      {Notify::kClick, 2},        {Notify::kChoose, 2},
    {Notify::kDoubleClick, 3}, {Notify::kRightClick, 5},  {Notify::kKeyCheck, 7},
    {Notify::kCheckPress, 7}, {Notify::kPosition, 8},     {Notify::kIconPress, 9},
    {Notify::kKey, 14},       {Notify::kPopupClosed, 22}, {Notify::kTextChange, 26},
    {Notify::kColorChange, 27}, {Notify::kValueChange, 28}, {Notify::kEditEnd, 29},
    {Notify::kEditBegin, 30}, {Notify::kIconClick, 31},
};
constexpr bool Pins() {
    for (const Pinned& p : kProtocol) {
        if (static_cast<unsigned>(p.code) != p.value) return false;
    }
    return true;
}
static_assert(Pins(), "a notification code moved off its protocol value");
static_assert(Vela::kVerticalBarId == 1 && Vela::kHorizontalBarId == 2,
              "a container's own scroll bars have ids 1 and 2");

// The codes one sender uses for different events must differ, or its parent could not tell
// them apart. Every control may also report double-clicks and keys (kDoubleClick, kKey).
constexpr bool Distinct(std::initializer_list<unsigned> codes) {
    for (const unsigned* a = codes.begin(); a != codes.end(); ++a) {
        for (const unsigned* b = a + 1; b != codes.end(); ++b) {
            if (*a == *b) return false;
        }
    }
    return true;
}
using namespace Notify;
static_assert(Distinct({kPress, kClick, kDoubleClick, kKey}), "buttons, pictures, swatches");
static_assert(Distinct({kClick, kKeyCheck, kDoubleClick, kKey}), "check boxes, radio buttons");
static_assert(Distinct({kCheckPress, kClick, kDoubleClick, kKey}), "menu items");
static_assert(Distinct({kPosition, kChoose, kDoubleClick, kKey}), "scroll bars, sliders");
static_assert(Distinct({kPress, kClick, kIconPress, kIconClick, kTextChange, kEditEnd,
                        kEditBegin, kDoubleClick, kKey}),
              "edit boxes");
static_assert(Distinct({kPress, kDoubleClick, kRightClick, kEditEnd, kPosition, kKey}),
              "list boxes (their bars' positions pass through them)");
static_assert(Distinct({kChoose, kPopupClosed, kDoubleClick, kKey}), "combo boxes");
static_assert(Distinct({kValueChange, kDoubleClick, kKey}), "spin fields");
static_assert(Distinct({kColorChange, kDoubleClick, kKey}), "colour palettes");

struct Sent {
    unsigned long id;
    unsigned long code;
    bool operator==(const Sent& o) const { return id == o.id && code == o.code; }
};

void PrintTo(const Sent& s, std::ostream* os) {
    *os << "(id " << s.id << ", code " << s.code << ")";
}

const CRect kRect(0, 0, 60, 20);
const CPoint kIn(10, 10);

}  // namespace

TEST(Notify, EveryExistingControlSendsItsCodesUnderTheirNames) {
    struct Case {
        const char* what;
        std::function<void(Recorder&)> drive;  // builds the control under the recorder
        std::vector<Sent> expected;
    };
    const std::vector<Case> cases = {
        {"button: press, then click",
         [](Recorder& top) {
             Vela::MButton button(&top, 5, kRect, L"Go", 1, 1);
             button.OnLButtonDown(MK_LBUTTON, kIn);
             button.OnLButtonUp(0, kIn);
         },
         {{5, Notify::kPress}, {5, Notify::kClick}}},
        {"check box: click, then space bar",
         [](Recorder& top) {
             Vela::CCheckButton box(&top, 6, kRect, L"Box", 1, 1);
             box.OnLButtonDown(MK_LBUTTON, kIn);
             box.OnLButtonUp(0, kIn);
             box.SetControlFocus(1);
             box.OnKeyDown(VK_SPACE, 1, 0);
         },
         {{6, Notify::kClick}, {6, Notify::kKeyCheck}}},
        {"radio button: click, then space bar",
         [](Recorder& top) {
             Vela::CRadioButton radio(&top, 7, kRect, L"Radio", 1, 1);
             radio.OnLButtonDown(MK_LBUTTON, kIn);
             radio.OnLButtonUp(0, kIn);
             radio.SetControlFocus(1);
             radio.OnKeyDown(VK_SPACE, 1, 0);
         },
         {{7, Notify::kClick}, {7, Notify::kKeyCheck}}},
        {"switch: click",
         [](Recorder& top) {
             Vela::CSwitchButton toggle(&top, 8, kRect, 1, 1);
             toggle.OnLButtonDown(MK_LBUTTON, kIn);
             toggle.OnLButtonUp(0, kIn);
         },
         {{8, Notify::kClick}}},
        {"menu items: a checkable one's press, an ordinary one's click",
         [](Recorder& top) {
             Vela::MenuItem checkable(&top, 11, kRect, L"Units", 1, 1);
             checkable.SetCheckable(1);
             checkable.OnLButtonDown(MK_LBUTTON, kIn);
             checkable.OnLButtonUp(0, kIn);
             Vela::MenuItem item(&top, 12, kRect, L"Open", 1, 1);
             item.OnLButtonDown(MK_LBUTTON, kIn);
             item.OnLButtonUp(0, kIn);
         },
         {{11, Notify::kCheckPress}, {12, Notify::kClick}}},
        {"scroll bars: a press on the track pages",
         [](Recorder& top) {
             Vela::CScrollVertical vertical(&top, 21, CRect(0, 0, 10, 300), 1);
             vertical.OnLButtonDown(MK_LBUTTON, CPoint(5, 250));
             Vela::CScrollHorizontal horizontal(&top, 22, CRect(0, 0, 300, 10), 1);
             horizontal.OnLButtonDown(MK_LBUTTON, CPoint(250, 5));
         },
         {{21, Notify::kPosition}, {22, Notify::kPosition}}},
        {"panel: its own bars' positions reach its parent under the bars' ids",
         [](Recorder& top) {
             Vela::MPanel panel(&top, 30, CRect(0, 0, 300, 300), 1);
             Vela::CScrollVertical* vertical = panel.GetScrollVertical();
             vertical->SetControlRect(CRect(290, 0, 300, 300));
             vertical->OnLButtonDown(MK_LBUTTON, CPoint(295, 250));
             Vela::CScrollHorizontal* horizontal = panel.GetScrollHorizontal();
             horizontal->SetControlRect(CRect(0, 290, 300, 300));
             horizontal->OnLButtonDown(MK_LBUTTON, CPoint(250, 295));
         },
         {{Vela::kVerticalBarId, Notify::kPosition}, {Vela::kHorizontalBarId, Notify::kPosition}}},
        {"any control: a double-click and a key, when it reports them",
         [](Recorder& top) {
             Box box(&top, 40, kRect);
             box.SetDoubleClick(1, 1);
             box.SetKeyNotify(1);
             box.OnLButtonDblClk(MK_LBUTTON, kIn);
             box.OnKeyDown('A', 1, 0);
         },
         {{40, Notify::kDoubleClick}, {40, Notify::kKey}}},
        {"list box: a press, a double click and a right release on a row",
         [](Recorder& top) {
             Vela::MListBox list(&top, 50, CRect(0, 0, 200, 90), 1);
             for (const wchar_t* text : {L"a", L"b", L"c"}) list.AddString(text, -1);
             TestSupport::Canvas canvas(200, 90);
             list.DrawControl(canvas.dc(), CRect(0, 0, 200, 90));  // the rows it hit-tests
             const CPoint second(50, 45);
             list.OnMouseMove(0, second);
             list.OnLButtonDown(MK_LBUTTON, second);
             list.OnLButtonUp(0, second);
             list.OnLButtonDblClk(MK_LBUTTON, second);
             list.OnRButtonDown(MK_RBUTTON, second);
             list.OnRButtonUp(0, second);
         },
         {{50, Notify::kPress}, {50, Notify::kDoubleClick}, {50, Notify::kRightClick}}},
        {"combo box: a row chosen in its drop-down; the drop-down's list: the row released",
         [](Recorder& top) {
             Vela::MComboBox combo(&top, 60, kRect, 1, 1);
             combo.AddItem(L"one", 1, L"", 0xFF000000);
             combo.AddItem(L"two", 2, L"", 0xFF000000);
             combo.OnMessage(0, Notify::kChoose, 1, Vela::CComboBoxList::kChosenRow);
             Vela::CComboBoxList list(&top, 61, CRect(0, 0, 200, 60), 1, 1);
             list.AddItem(L"one", 1, L"", 0xFF000000);
             TestSupport::Canvas canvas(200, 60);
             list.DrawControl(canvas.dc(), CRect(0, 0, 200, 60));
             list.OnMouseMove(0, kIn);
             list.OnLButtonDown(MK_LBUTTON, kIn);
             list.OnLButtonUp(0, kIn);
         },
         {{60, Notify::kChoose}, {61, Notify::kChoose}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder top;
        c.drive(top);
        std::vector<Sent> sent;
        for (const Recorder::Note& note : top.notes) sent.push_back({note.id, note.code});
        EXPECT_EQ(c.expected, sent);
    }
}
