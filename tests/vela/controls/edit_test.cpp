// The edit box in a window with its paint manager, driven by its operations (the real
// pointer and keys: edit_window_test.cpp): the factory's name, its defaults, what it paints
// (placeholder, text, password characters, the disabled frame), the native edit it shows
// (child of the host, or a popup over a layered host), its lifetime and limits: the edit
// window never outlives its box, the face name fits LOGFONT, a long text round-trips, a null
// text is empty, settings made after the edit window exists reach it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "harness/Pump.h"
#include "vela/MEdit.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/EditKit.h"
#include "vela/core/Frame.h"

using EditTest::EditHost;
using EditTest::FindEdit;
using Vela::CRect;
using Vela::MEdit;
using VelaTest::Frame;
namespace Notify = Vela::Notify;

namespace {

// The host window's rectangle in screen coordinates, 260 x 130; the frames below are rendered at
// this size.
const CRect kPlace(200, 200, 460, 330);
const CRect kBox(10, 10, 210, 40);  // 200 x 30
const DWORD kTextColor = 0x30E060;  // 0xRRGGBB

// One set of edit skins serves the whole suite, made after the manager's instance is set to this
// module's handle.
class MEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = new EditTest::EditSkins();
    }
    static void TearDownTestSuite() {
        delete s_skins;
        s_skins = nullptr;
    }

    // An edit box with the test strip, light text at 16 pixels.
    static MEdit* Styled(EditHost& host, unsigned id, CRect rect, const wchar_t* placeholder) {
        MEdit* edit = host.AddEdit(id, rect, placeholder);
        // The strip is loaded with a count of 4; the disabled state paints its frame with the
        // fourth colour, kFrameColors[3].
        EXPECT_EQ(1, edit->SetImage(EditTest::kEditStrip, 4));
        // Adds an opaque alpha byte to the 0xRRGGBB value.
        edit->SetTextColor(Gdiplus::Color(0xFF000000 | kTextColor));
        edit->SetFontWidth(16);
        return edit;
    }

    static EditTest::EditSkins* s_skins;
};
EditTest::EditSkins* MEditTest::s_skins = nullptr;

// Compares the three 8-bit channels at shifts 0, 8 and 16, failing when any of them differs by
// more than tolerance. For example, 0x33E060 against 0x30E060 differs by 3 in the top channel.
bool Near(DWORD rgb, DWORD expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// Pixels of rect in frame within a small tolerance of rgb (0xRRGGBB).
int CountNear(const Frame& frame, CRect rect, DWORD rgb) {
    // Counts over the half-open rectangle with a tolerance of 6 per channel.
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += Near(frame.Rgb(x, y), rgb, 6) ? 1 : 0;
    }
    return count;
}

std::wstring ClassOf(HWND window) {
    // GetClassNameW truncates longer class names to fit the 64-character buffer.
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

}  // namespace

TEST_F(MEditTest, TheFactoriesMakeAnEditBoxWhoseTextIsThePlaceholder) {
    EditHost host(kPlace);
    auto* made = dynamic_cast<MEdit*>(
        host.manager.CreateControl(&host, L"MEdit", 5, kBox, L"Name", 1, 0));
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(L"Name", made->GetTipInfo());
    EXPECT_EQ(L"", made->GetEditText());
    EXPECT_EQ(1, made->IsVisible());
    EXPECT_EQ(0, made->IsEnabled());
    EXPECT_EQ(MEdit::StateDisabled, made->GetState());
    // The lowercase name makes nothing: the factory's name match is case-sensitive.
    EXPECT_EQ(nullptr, host.manager.CreateControl(&host, L"medit", 6, kBox, L"", 1, 1));

    auto* panel = host.Add(new Vela::MPanel(&host, 7, CRect(0, 50, 250, 120), 1));
    auto* inPanel = dynamic_cast<MEdit*>(panel->CreateControl(L"MEdit", 8, CRect(0, 50, 200, 80),
                                                              L"Search", 1, 1));
    ASSERT_NE(nullptr, inPanel);
    EXPECT_EQ(L"Search", inPanel->GetTipInfo());
}

TEST_F(MEditTest, ItsDefaults) {
    EditHost host(kPlace);
    MEdit* edit = host.AddEdit(5, kBox, L"Name");
    // The same grey in both forms: ARGB with alpha 0xFE, and RGB(5, 5, 5) for the native edit.
    EXPECT_EQ(0xFE050505u, edit->GetTextColor().GetValue());
    EXPECT_EQ(RGB(5, 5, 5), edit->GetEditTextColor());
    EXPECT_EQ(1, edit->IsTabStop());
    EXPECT_EQ(120, edit->GetLimitText());
    EXPECT_EQ(0xA1F1, edit->GetPassWordChar());
    EXPECT_EQ(0x222527u, edit->GetEditBKColor());
    EXPECT_EQ(1, edit->GetCharMessage());
    EXPECT_EQ(0, edit->IsPassWordMode() + edit->IsMultLineMode() + edit->IsReadOnly() +
                     edit->IsNumberOnly());
    // The text rectangle: 6 in from the sides, a band of the font size in the middle; an
    // icon takes 12 + its width from the right.
    edit->SetFontWidth(16);
    // Worked from kBox (10..210 by 10..40): 6 in from each side gives 16..204, and a 16-pixel band
    // centred in 30 gives 10 + 7 = 17 to 33.
    EXPECT_EQ(CRect(16, 17, 204, 33), edit->GetTextRect());
    ASSERT_EQ(1, edit->SetIconImage(EditTest::kIconStrip, 4));
    EXPECT_EQ(CRect(16, 17, 210 - 12 - EditTest::kIconSize, 33), edit->GetTextRect());
    // The icon sits 9 in from the box's right edge at 201, starting 19 from the top, and is
    // kIconSize square.
    EXPECT_EQ(CRect(210 - 9 - EditTest::kIconSize, 19, 201, 19 + EditTest::kIconSize),
              edit->GetIconRect());
    edit->EnableMultLine(1);
    // Multi-line mode widens the band by 2 above and below, from 15 to 35.
    EXPECT_EQ(CRect(16, 15, 210 - 12 - EditTest::kIconSize, 35), edit->GetTextRect());
    // A missing file and a count of 0 are both refused with 0.
    EXPECT_EQ(0, edit->SetIconImage(L"no such icon.png", 4));
    EXPECT_EQ(0, edit->SetIconImage(EditTest::kIconStrip, 0));
}

TEST_F(MEditTest, ThePlaceholderIsGreyTheTextInItsColourAndTheDisabledFrameIsTheFourth) {
    EditHost host(kPlace);
    MEdit* edit = Styled(host, 5, kBox, L"Name");
    const CRect text = edit->GetTextRect();
    {
        // Each block renders a new frame after one change, so every check sees only the current
        // state.
        Frame frame(host.manager, kPlace.Width(), kPlace.Height());
        // An empty box shows its placeholder in grey and nothing in the text colour.
        EXPECT_GT(CountNear(frame, text, 0x808080), 5) << "the grey placeholder";
        EXPECT_EQ(0, CountNear(frame, text, kTextColor));
        // (12, 12) lies on the frame, 2 in from the box's corner.
        EXPECT_TRUE(Near(frame.Rgb(12, 12), EditTest::kFrameColors[0], 2));
    }
    edit->SetTitle(L"Bob");
    {
        Frame frame(host.manager, kPlace.Width(), kPlace.Height());
        EXPECT_EQ(0, CountNear(frame, text, 0x808080)) << "no grey left";
        EXPECT_GT(CountNear(frame, text, kTextColor), 5);
    }
    // Disabling the box switches to the fourth frame colour and greys the text.
    edit->SetEnabled(0);
    {
        Frame frame(host.manager, kPlace.Width(), kPlace.Height());
        EXPECT_EQ(MEdit::StateDisabled, edit->GetState());
        EXPECT_TRUE(Near(frame.Rgb(12, 12), EditTest::kFrameColors[3], 2));
        EXPECT_GT(CountNear(frame, text, 0x808080), 5) << "the disabled text is grey";
        EXPECT_EQ(0, CountNear(frame, text, kTextColor));
    }
}

TEST_F(MEditTest, APasswordPaintsLikeItsPasswordCharactersInClear) {
    EditHost host(kPlace);
    MEdit* secret = Styled(host, 5, kBox, L"");
    secret->EnablePassWord(1);
    secret->SetPassWordChar(L'*');
    secret->SetTitle(L"abcde");
    // This box sits 50 pixels lower and shows five literal stars.
    MEdit* plain = Styled(host, 6, CRect(10, 60, 210, 90), L"");
    plain->SetTitle(L"*****");
    Frame frame(host.manager, kPlace.Width(), kPlace.Height());
    int lit = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Every pixel of the two 200 x 30 boxes must match at a 50-pixel offset, so masked
            // text paints exactly like the stars.
            ASSERT_EQ(frame.Rgb(10 + x, 60 + y), frame.Rgb(10 + x, 10 + y)) << x << ", " << y;
            lit += Near(frame.Rgb(10 + x, 10 + y), kTextColor, 6) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 5);  // the stars are there
}

TEST_F(MEditTest, TheNativeEditLiesOverTheTextAreaAsAChildOrOverALayeredHostAsAPopup) {
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered host" : "plain host");
        EditHost host(kPlace, layered);
        MEdit* edit = Styled(host, 5, kBox, L"Name");
        edit->ShowEdit();
        const HWND native = FindEdit(host.GetSafeHwnd());
        ASSERT_NE(nullptr, native);
        // The native edit window has its own class name.
        EXPECT_EQ(L"FSEditWindow", ClassOf(native));
        EXPECT_TRUE(::IsWindowVisible(native));
        // ShowEdit also moves the keyboard focus into the native edit.
        EXPECT_EQ(native, ::GetFocus());
        EXPECT_EQ(1, edit->IsEditFocused());
        const DWORD style = static_cast<DWORD>(::GetWindowLongW(native, GWL_STYLE));
        // A layered host gets a popup edit; a plain host gets a child edit.
        EXPECT_EQ(layered ? WS_POPUP : WS_CHILD, style & (WS_POPUP | WS_CHILD));
        RECT placed = {};
        ::GetWindowRect(native, &placed);
        CRect expected = edit->GetTextRect();
        expected.Offset(kPlace.left, kPlace.top);  // the host's client area is its window
        EXPECT_EQ(expected, CRect(placed));
        // Showing sends only kEditBegin; hiding then adds kEditEnd.
        EXPECT_EQ(host.Codes(), (std::vector<unsigned long>{Notify::kEditBegin}));
        edit->HideEdit();
        EXPECT_FALSE(::IsWindowVisible(native));
        EXPECT_EQ(host.Codes(), (std::vector<unsigned long>{Notify::kEditBegin, Notify::kEditEnd}));
    }
}

TEST_F(MEditTest, HidingTheBoxEndsEditing) {
    EditHost host(kPlace);
    MEdit* edit = Styled(host, 5, kBox, L"Name");
    edit->ShowEdit();
    const HWND native = FindEdit(host.GetSafeHwnd());
    ASSERT_NE(nullptr, native);
    ::SetWindowTextW(native, L"kept");
    edit->SetVisible(0);
    EXPECT_FALSE(::IsWindowVisible(native));
    EXPECT_EQ(L"kept", edit->GetEditText());
    EXPECT_EQ(1, host.Count(Notify::kEditEnd));
}

TEST_F(MEditTest, ReadOnlyAndDisabledBoxesNeverMakeTheNativeEdit) {
    const struct {
        const char* what;
        int readOnly, enabled;
    } cases[] = {{"read-only", 1, 1}, {"disabled", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditHost host(kPlace);
        MEdit* edit = Styled(host, 5, kBox, L"Name");
        edit->SetReadOnly(c.readOnly);
        edit->SetEnabled(c.enabled);
        edit->ShowEdit();
        // Even with focus and a press inside the text area, no native edit appears.
        host.manager.SetFocusControl(edit);
        edit->OnLButtonDown(MK_LBUTTON, Vela::CPoint(20, 20));
        EXPECT_EQ(nullptr, FindEdit(host.GetSafeHwnd()));
        EXPECT_EQ(0, host.Count(Notify::kEditBegin));
    }
}

// --- Lifetime and limits ----------------------------------------------------------------------

TEST_F(MEditTest, TheEditWindowNeverOutlivesItsBoxAndADyingBoxReportsNothing) {
    const struct {
        const char* what;
        bool layered, removeBox;  // else the host goes first, with the box
    } cases[] = {{"box removed, plain host", false, true},
                 {"box removed, layered host", true, true},
                 {"host destroyed, plain", false, false},
                 {"host destroyed, layered", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by a unique_ptr so that the host can be destroyed partway through a case.
        auto host = std::make_unique<EditHost>(kPlace, c.layered);
        MEdit* edit = Styled(*host, 5, kBox, L"Name");
        edit->ShowEdit();
        const HWND native = FindEdit(host->GetSafeHwnd());
        ASSERT_NE(nullptr, native);
        ASSERT_EQ(native, ::GetFocus());
        // Cleared so that only what the removal causes is checked.
        host->notes.clear();
        host->updatesFrom.clear();
        if (c.removeBox) {
            host->manager.RemoveControl(edit);
            // Removing the box destroys its native edit at once.
            EXPECT_FALSE(::IsWindow(native));
            Harness::Pump(host.get());  // and what its going left waiting
            // Any note that arrives after the removal counts as a failure.
            for (const EditTest::Sent& s : host->notes) ADD_FAILURE() << "code " << s.code;
            for (const Vela::MControl* from : host->updatesFrom) EXPECT_NE(edit, from);
        }
        // Destroying the host must leave no native edit behind in any case.
        host.reset();
        EXPECT_FALSE(::IsWindow(native));
    }
}

TEST_F(MEditTest, TheFaceNameIsCutTo31CharactersAndATerminator) {
    EditHost host(kPlace);
    MEdit* edit = host.AddEdit(5, kBox, L"");
    // Forty characters; LOGFONT's face name holds 32 characters with the terminator, so 31 remain.
    const std::wstring longName(40, L'F');
    const std::wstring cut(31, L'F');
    edit->SetFont(longName.c_str(), 14, Gdiplus::FontStyleBold);
    LOGFONTW font = {};
    ASSERT_NE(0, ::GetObjectW(edit->GetDefaultFont(), sizeof(font), &font));
    EXPECT_EQ(cut, std::wstring(font.lfFaceName));
    // A negative lfHeight asks GDI for the character height, here 14.
    EXPECT_EQ(-14, font.lfHeight);
    edit->SetEditFont(longName.c_str(), 20, 0, 1, 1);
    ASSERT_NE(0, ::GetObjectW(edit->GetDefaultFont(), sizeof(font), &font));
    EXPECT_EQ(cut, std::wstring(font.lfFaceName));
    EXPECT_EQ(-20, font.lfHeight);
    EXPECT_TRUE(font.lfUnderline && font.lfItalic);
}

TEST_F(MEditTest, ALongTextRoundTripsAndANullTextIsEmpty) {
    EditHost host(kPlace);
    MEdit* edit = host.AddEdit(5, kBox, L"");
    std::wstring text;
    // Five thousand characters cycling a..z, far beyond the default limit.
    for (int i = 0; i < 5000; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
    edit->SetTitle(text.c_str());  // beyond the edit's limit of 120
    edit->ShowEdit();
    EXPECT_EQ(text, edit->GetEditText());
    EXPECT_EQ(text, edit->GetTitle());  // ends editing and reads the edit back whole
    // Reading the title ended editing.
    EXPECT_EQ(0, edit->IsEditFocused());

    // A null text reads back as empty for the edit text, the title and the tip.
    edit->SetEditText(nullptr);
    EXPECT_EQ(L"", edit->GetEditText());
    edit->SetTitle(L"x");
    edit->SetTitle(nullptr);
    EXPECT_EQ(L"", edit->GetTitle());
    edit->SetTipInfo(nullptr);
    EXPECT_EQ(L"", edit->GetTipInfo());
}

TEST_F(MEditTest, SettingsMadeAfterTheEditWindowExistsReachIt) {
    EditHost host(kPlace);
    MEdit* edit = host.AddEdit(5, kBox, L"");
    edit->ShowEdit();
    const HWND native = FindEdit(host.GetSafeHwnd());
    ASSERT_NE(nullptr, native);
    // The native edit starts with no password character.
    EXPECT_EQ(0, ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0));
    edit->HideEdit();

    // These settings are made while the native edit exists but is hidden.
    edit->EnablePassWord(1);
    edit->SetPassWordChar(L'*');
    edit->SetNumberOnly(1);
    edit->SetLimitText(3);
    const HFONT before = edit->GetDefaultFont();
    edit->SetEditFont(L"Arial", 22, 1, 0, 0);
    const HFONT after = edit->GetDefaultFont();
    EXPECT_NE(before, after);
    // The new font is already applied to the native edit before it is shown again.
    EXPECT_EQ(reinterpret_cast<LRESULT>(after), ::SendMessageW(native, WM_GETFONT, 0, 0));
    EXPECT_EQ(0, ::GetObjectType(before)) << "the old font is deleted";
    edit->ShowEdit();
    // After showing again, the password character, the limit and ES_NUMBER all reach the native
    // edit.
    EXPECT_EQ(L'*', ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_EQ(3, ::SendMessageW(native, EM_GETLIMITTEXT, 0, 0));
    EXPECT_TRUE(::GetWindowLongW(native, GWL_STYLE) & ES_NUMBER);
    edit->HideEdit();

    // Turning the settings off clears the password character and the ES_NUMBER style.
    edit->EnablePassWord(0);
    edit->SetNumberOnly(0);
    edit->ShowEdit();
    EXPECT_EQ(0, ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0));
    EXPECT_FALSE(::GetWindowLongW(native, GWL_STYLE) & ES_NUMBER);
}
