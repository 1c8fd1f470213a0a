// The notification codes: every code an existing control sends, driven through the control
// and compared with Notify's name for it; and, at compile time, the protocol's values and
// that the codes one sender uses for different events never coincide.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "harness/HostWindow.h"
#include "vela/CCheckButton.h"
#include "vela/CGifPicture.h"
#include "vela/CPhotoFrame.h"
#include "vela/CSliderPicture.h"
#include "vela/CColorButton.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/MSpinButton.h"
#include "support/Canvas.h"
#include "vela/CCheckButton.h"
#include "vela/CComboBoxList.h"
#include "vela/CRadioButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/CSwitchButton.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/MButton.h"
#include "vela/MPalette.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/MEdit.h"
#include "vela/MLevelCtrl.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/MComboBox.h"
#include "vela/MListBox.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/MenuItem.h"
#include "vela/Notify.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"

using Vela::CPoint;
using Vela::CRect;
using VelaTest::Box;
using VelaTest::Recorder;
namespace Notify = Vela::Notify;

namespace {

// The values are the protocol: parents outside the library compare with these numbers.
struct Pinned {
    // The code as the library names it; its numeric value is compared with the pinned number
    // below.
    Notify::Code code;
    unsigned value;
};
// Some names share a number on purpose: kClick and kChoose are both 2, and kKeyCheck and
// kCheckPress are both 7. Pinning only checks each name against its own number. Two names may
// share a value as long as no single sender's set below holds both.
constexpr Pinned kProtocol[] = {
    {Notify::kPress, 1},      {Notify::kClick, 2},        {Notify::kChoose, 2},
    {Notify::kDoubleClick, 3}, {Notify::kRightClick, 5},  {Notify::kKeyCheck, 7},
    {Notify::kCheckPress, 7}, {Notify::kPosition, 8},     {Notify::kIconPress, 9},
    {Notify::kKey, 14},       {Notify::kPopupClosed, 22}, {Notify::kTextChange, 26},
    {Notify::kColorChange, 27}, {Notify::kValueChange, 28}, {Notify::kEditEnd, 29},
    {Notify::kEditBegin, 30}, {Notify::kIconClick, 31},
};
// Walks the table and stops at the first code whose numeric value differs from its pinned number.
// Being constexpr, it runs inside the static_assert, so a moved value fails the build rather than
// a test run.
constexpr bool Pins() {
    for (const Pinned& p : kProtocol) {
        if (static_cast<unsigned>(p.code) != p.value) return false;
    }
    return true;
}
static_assert(Pins(), "a notification code moved off its protocol value");
// The panel case below expects its bars' notes under exactly these ids, not under the panel's own
// id.
static_assert(Vela::kVerticalBarId == 1 && Vela::kHorizontalBarId == 2,
              "a container's own scroll bars have ids 1 and 2");

// The codes one sender uses for different events must differ, or its parent could not tell
// them apart. Every control may also report double-clicks and keys (kDoubleClick, kKey).
constexpr bool Distinct(std::initializer_list<unsigned> codes) {
    // Compares every pair once, each element with those after it. An empty or one-element list is
    // distinct. Example: {kPress, kClick, kDoubleClick, kKey} is {1, 2, 3, 14}, so it holds.
    // Adding kChoose, which is 2, would make it false.
    for (const unsigned* a = codes.begin(); a != codes.end(); ++a) {
        for (const unsigned* b = a + 1; b != codes.end(); ++b) {
            if (*a == *b) return false;
        }
    }
    return true;
}
using namespace Notify;
// Each set lists the codes its senders send, plus kDoubleClick and kKey. The assertion's message
// names those senders.
static_assert(Distinct({kPress, kClick, kDoubleClick, kKey}), "buttons, pictures, swatches");
static_assert(Distinct({kClick, kKeyCheck, kDoubleClick, kKey}), "check boxes, radio buttons");
static_assert(Distinct({kCheckPress, kClick, kDoubleClick, kKey}), "menu items");
// kChoose (2) sits beside kPosition (8) here. This holds only because scroll bars and sliders
// never also send kClick, which has the same value.
static_assert(Distinct({kPosition, kChoose, kDoubleClick, kKey}), "scroll bars, sliders");
static_assert(Distinct({kPress, kClick, kIconPress, kIconClick, kTextChange, kEditEnd,
                        kEditBegin, kDoubleClick, kKey}),
              "edit boxes");
// kPosition belongs to the list box's set because its bars' position notes reach the parent
// through it.
static_assert(Distinct({kPress, kDoubleClick, kRightClick, kEditEnd, kPosition, kKey}),
              "list boxes (their bars' positions pass through them)");
static_assert(Distinct({kChoose, kPopupClosed, kDoubleClick, kKey}), "combo boxes");
static_assert(Distinct({kValueChange, kDoubleClick, kKey}), "spin fields");
static_assert(Distinct({kColorChange, kDoubleClick, kKey}), "colour palettes");

// A note reduced to its sender's id and its code; wParam and lParam are ignored. operator== lets
// EXPECT_EQ compare whole vectors, and PrintTo makes a mismatch print as readable pairs.
struct Sent {
    unsigned long id;
    unsigned long code;
    bool operator==(const Sent& o) const { return id == o.id && code == o.code; }
};

void PrintTo(const Sent& s, std::ostream* os) {
    *os << "(id " << s.id << ", code " << s.code << ")";
}

// A 60 x 20 rectangle and a point inside it, shared by the cases that need no geometry of their
// own.
const CRect kRect(0, 0, 60, 20);
const CPoint kIn(10, 10);

}  // namespace

// Each case builds its controls inside its lambda, with the Recorder as parent, so they are
// destroyed before the notes are read. The whole sequence is compared, so order and count both
// matter.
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
             // A press and a release at the same point inside the button give kPress, then kClick.
             button.OnLButtonDown(MK_LBUTTON, kIn);
             button.OnLButtonUp(0, kIn);
         },
         {{5, Notify::kPress}, {5, Notify::kClick}}},
        {"check box: click, then space bar",
         [](Recorder& top) {
             Vela::CCheckButton box(&top, 6, kRect, L"Box", 1, 1);
             box.OnLButtonDown(MK_LBUTTON, kIn);
             box.OnLButtonUp(0, kIn);
             // The focus is set before the space bar, and the key gives kKeyCheck, a different
             // code from the mouse's kClick.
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
             // Made checkable, the item reports its press as kCheckPress and sends no kClick. The
             // ordinary item with id 12 sends only kClick.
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
             // Each point lies far along its 300-long bar. A press alone, with no release, is
             // expected to give one kPosition.
             vertical.OnLButtonDown(MK_LBUTTON, CPoint(5, 250));
             Vela::CScrollHorizontal horizontal(&top, 22, CRect(0, 0, 300, 10), 1);
             horizontal.OnLButtonDown(MK_LBUTTON, CPoint(250, 5));
         },
         {{21, Notify::kPosition}, {22, Notify::kPosition}}},
        {"panel: its own bars' positions reach its parent under the bars' ids",
         [](Recorder& top) {
             Vela::MPanel panel(&top, 30, CRect(0, 0, 300, 300), 1);
             Vela::CScrollVertical* vertical = panel.GetScrollVertical();
             // The bars are placed along the panel's right and bottom edges so that the presses at
             // (295, 250) and (250, 295) land inside them.
             vertical->SetControlRect(CRect(290, 0, 300, 300));
             vertical->OnLButtonDown(MK_LBUTTON, CPoint(295, 250));
             Vela::CScrollHorizontal* horizontal = panel.GetScrollHorizontal();
             horizontal->SetControlRect(CRect(0, 290, 300, 300));
             horizontal->OnLButtonDown(MK_LBUTTON, CPoint(250, 295));
         },
         {{Vela::kVerticalBarId, Notify::kPosition}, {Vela::kHorizontalBarId, Notify::kPosition}}},
        {"swatches of each kind: press, then click",
         [](Recorder& top) {
             Vela::CColorButton one(&top, 51, kRect, 1, 1);
             Vela::CColorButton2 two(&top, 52, kRect, 1, 1);
             Vela::CColorButton3 three(&top, 53, kRect, 1, 1);
             // The casts give the initializer list one element type; this requires both the two
             // and three classes to convert to CColorButton*.
             for (Vela::CColorButton* swatch : {&one, static_cast<Vela::CColorButton*>(&two),
                                                static_cast<Vela::CColorButton*>(&three)}) {
                 swatch->OnLButtonDown(MK_LBUTTON, kIn);
                 swatch->OnLButtonUp(0, kIn);
             }
         },
         {{51, Notify::kPress}, {51, Notify::kClick}, {52, Notify::kPress}, {52, Notify::kClick},
          {53, Notify::kPress}, {53, Notify::kClick}}},
        {"palette: a press on the palette, a drag on the bar",
         [](Recorder& top) {
             // These four pointer events are expected to give exactly three kColorChange notes
             // under the palette's id.
             Vela::MPalette palette(&top, 54, CRect(0, 0, 200, 160), 1);
             palette.OnLButtonDown(MK_LBUTTON, CPoint(20, 20));
             palette.OnLButtonUp(0, CPoint(20, 20));
             palette.OnLButtonDown(MK_LBUTTON, CPoint(180, 40));
             palette.OnMouseMove(MK_LBUTTON, CPoint(180, 80));
         },
         {{54, Notify::kColorChange}, {54, Notify::kColorChange}, {54, Notify::kColorChange}}},
        {"any control: a double-click and a key, when it reports them",
         [](Recorder& top) {
             Box box(&top, 40, kRect);
             // These two calls switch the reports on for the plain Box; the case names them as the
             // condition for reporting.
             box.SetDoubleClick(1, 1);
             box.SetKeyNotify(1);
             box.OnLButtonDblClk(MK_LBUTTON, kIn);
             box.OnKeyDown('A', 1, 0);
         },
         {{40, Notify::kDoubleClick}, {40, Notify::kKey}}},
        {"photo frame: press, then click; a release outside sends nothing",
         [](Recorder& top) {
             Vela::CPhotoFrame photo(&top, 50, kRect, 1, 1);
             photo.OnLButtonDown(MK_LBUTTON, kIn);
             photo.OnLButtonUp(0, kIn);
             // The second press still gives kPress, but the release at (200, 200) lies outside
             // kRect, so no second kClick follows.
             photo.OnLButtonDown(MK_LBUTTON, kIn);
             photo.OnLButtonUp(0, CPoint(200, 200));
         },
         {{50, Notify::kPress}, {50, Notify::kClick}, {50, Notify::kPress}}},
        {"sliding and animated pictures: ticks send nothing",
         [](Recorder& top) {
             Vela::CSliderPicture slider(&top, 51, kRect, 1, 1);
             slider.SetRun(1, Vela::CSliderPicture::SlideFromLeft);
             // 120 timer steps of a sliding picture, then a tick, a press and a release on the
             // animated one. The expected list is empty, so none of these may send anything.
             for (int i = 0; i < 120; ++i) slider.OnTimer();
             Vela::CGifPicture gif(&top, 52, kRect, 1, 1);
             gif.OnTimer();
             gif.OnLButtonDown(MK_LBUTTON, kIn);
             gif.OnLButtonUp(0, kIn);
         },
         {}},
        {"further buttons: tile, flat toggle, link and countdown button, press then click",
         [](Recorder& top) {
             Vela::MButton2 tile(&top, 51, kRect, L"Tile", 1, 1);
             Vela::MButton3 flat(&top, 52, kRect, L"Flat", 1, 1);
             Vela::CTextButton link(&top, 53, kRect, L"Link", 1, 1);
             Vela::CTimerButton timer(&top, 54, kRect, L"Go", 1, 1);
             // The same single-type cast as for the swatches; each of the four must convert to
             // MButton*.
             for (Vela::MButton* button : {static_cast<Vela::MButton*>(&tile),
                                           static_cast<Vela::MButton*>(&flat),
                                           static_cast<Vela::MButton*>(&link),
                                           static_cast<Vela::MButton*>(&timer)}) {
                 button->OnLButtonDown(MK_LBUTTON, kIn);
                 button->OnLButtonUp(0, kIn);
             }
         },
         {{51, Notify::kPress}, {51, Notify::kClick}, {52, Notify::kPress}, {52, Notify::kClick},
          {53, Notify::kPress}, {53, Notify::kClick}, {54, Notify::kPress}, {54, Notify::kClick}}},
        {"edit box: editing begins with the press and click on its text, the text changes, "
         "the icon's press ends editing, then its click; the focus, then the space bar",
         [](Recorder& top) {
             // The instance handle and the skin files must exist before the edit loads its icon.
             // Every pixel of the 32 x 8 strip is opaque white.
             Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
             VelaDialogTest::SkinFiles skins;
             ASSERT_TRUE(skins.Write(L"vela_notify_icon.png", 32, 8,
                                     [](int, int) { return Gdiplus::ARGB(0xFFFFFFFF); }));
             // A window whose paint manager hands the native edit's change notice back to it.
             Harness::HostWindow window(CRect(100, 100, 300, 200));
             Vela::MEdit edit(&top, 50, CRect(0, 0, 100, 20), L"Name", 1, 1);
             edit.SetManager(&window.manager);
             // Four frames in a 32-wide strip are 8 wide each, so the icon spans x 83 .. 91 and x
             // 87 is its middle.
             ASSERT_EQ(1, edit.SetIconImage(L"vela_notify_icon.png", 4));  // at x 83 .. 91
             edit.OnLButtonDown(MK_LBUTTON, kIn);
             edit.OnLButtonUp(0, kIn);
             ::SetWindowTextW(::FindWindowExW(window.GetSafeHwnd(), nullptr, L"FSEditWindow",
                                              nullptr),
                              L"Bob");
             // A press on the icon while editing ends the edit first: kEditEnd comes before
             // kIconPress, then the release gives kIconClick.
             edit.OnLButtonDown(MK_LBUTTON, CPoint(87, 10));
             edit.OnLButtonUp(0, CPoint(87, 10));
             edit.SetControlFocus(1);  // editing again: the space bar presses and clicks
             edit.OnKeyDown(VK_SPACE, 1, 0);
         },
         {{50, Notify::kEditBegin},
          {50, Notify::kPress},
          {50, Notify::kClick},
          {50, Notify::kTextChange},
          {50, Notify::kEditEnd},
          {50, Notify::kIconPress},
          {50, Notify::kIconClick},
          {50, Notify::kEditBegin},
          {50, Notify::kPress},
          {50, Notify::kClick}}},
        {"image buttons: press, then click; a help button reports nothing",
         [](Recorder& top) {
             Vela::CImageButton image(&top, 41, kRect, L"Help", 1, 1);
             image.OnLButtonDown(MK_LBUTTON, kIn);
             image.OnLButtonUp(0, kIn);
             Vela::CImageButton2 image2(&top, 42, kRect, L"", 1, 1);
             image2.OnLButtonDown(MK_LBUTTON, kIn);
             image2.OnLButtonUp(0, kIn);
             Vela::CHelpButton help(&top, 43, kRect, L"Help", 1, 1);
             help.OnMouseMove(0, kIn);
             help.OnLButtonDown(MK_LBUTTON, kIn);
             help.OnLButtonUp(0, kIn);
         },
         {{41, Notify::kPress}, {41, Notify::kClick}, {42, Notify::kPress}, {42, Notify::kClick}}},
        {"spin field: an arrow's click and a key, under the field's id; an arrow's press ends "
         "in the field",
         [](Recorder& top) {
             Vela::MSpinButton spin(&top, 44, kRect, 1, 1);
             // Messages as if from the up arrow. Only the arrow's click gives a note, kValueChange
             // under the field's id 44; its press reaches the parent as nothing. The down key
             // gives the second kValueChange.
             spin.OnMessage(Vela::MSpinButton::kUpArrowId, Notify::kPress, 0, 0);
             spin.OnMessage(Vela::MSpinButton::kUpArrowId, Notify::kClick, 0, 0);
             spin.SetControlFocus(1);
             spin.OnKeyDown(VK_DOWN, 1, 0);
         },
         {{44, Notify::kValueChange}, {44, Notify::kValueChange}}},
        {"slider: a press that moves the thumb, the release, a wheel notch",
         [](Recorder& top) {
             Vela::MSlider slider(&top, 50, CRect(0, 0, 216, 16), 1, 1);
             // The press at x 170 moves the thumb and gives kPosition. The release and the wheel
             // notch each give kChoose.
             slider.OnLButtonDown(MK_LBUTTON, CPoint(170, 8));
             slider.OnLButtonUp(0, CPoint(170, 8));
             slider.OnScroll(1, 0, CPoint(170, 8));
         },
         {{50, Notify::kPosition}, {50, Notify::kChoose}, {50, Notify::kChoose}}},
        {"thin slider: a press that moves the thumb, the release, a wheel notch",
         [](Recorder& top) {
             Vela::MSlider2 slider(&top, 51, CRect(0, 0, 200, 16), 1, 1);
             slider.OnLButtonDown(MK_LBUTTON, CPoint(100, 8));
             slider.OnLButtonUp(0, CPoint(100, 8));
             slider.OnScroll(1, 1, CPoint(100, 8));
         },
         {{51, Notify::kPosition}, {51, Notify::kChoose}, {51, Notify::kChoose}}},
        {"level control: a release on a segment",
         [](Recorder& top) {
             Vela::MLevelCtrl level(&top, 52, CRect(0, 0, 160, 30), 1, 1);
             // Only the release on the segment reports, with kChoose; the press sends nothing.
             level.OnLButtonDown(MK_LBUTTON, CPoint(23, 5));
             level.OnLButtonUp(0, CPoint(23, 5));
         },
         {{52, Notify::kChoose}}},
        {"list box: a press, a double click and a right release on a row",
         [](Recorder& top) {
             Vela::MListBox list(&top, 50, CRect(0, 0, 200, 90), 1);
             for (const wchar_t* text : {L"a", L"b", L"c"}) list.AddString(text, -1);
             TestSupport::Canvas canvas(200, 90);
             // The box is drawn first because its hit-testing uses the rows laid out by drawing.
             // Without this, the presses below would hit no row.
             list.DrawControl(canvas.dc(), CRect(0, 0, 200, 90));  // the rows it hit-tests
             const CPoint second(50, 45);
             // At y 45 of a 90-high box, the point is on the second of the three rows. The left
             // release adds no note here; the right release gives kRightClick.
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
             // A message as if from the drop-down's list, choosing row 1 with kChosenRow. The
             // combo box passes it up as kChoose under its own id, 60.
             combo.OnMessage(0, Notify::kChoose, 1, Vela::CComboBoxList::kChosenRow);
             // The drop-down's list alone, drawn so its row can be hit, sends kChoose under its
             // own id 61 when the row is released.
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
    // A fresh Recorder for each case keeps notes from carrying over. Its notes are reduced to (id,
    // code) pairs, so a missing, extra or reordered note fails the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder top;
        c.drive(top);
        std::vector<Sent> sent;
        for (const Recorder::Note& note : top.notes) sent.push_back({note.id, note.code});
        EXPECT_EQ(c.expected, sent);
    }
}
