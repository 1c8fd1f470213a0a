// The edit box under the real pointer and keyboard (SendInput), in a plain and in a layered
// host: a press on the text opens the native edit with the focus, typing reports each change,
// Enter ends editing, a press elsewhere commits the text; the modes in a table (password,
// numbers only with a limit, typed characters dropped); the icon's press and release; Tab to
// the next edit box; GetTitle while editing.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness/Pump.h"
#include "support/Keyboard.h"
#include "support/Pointer.h"
#include "vela/MEdit.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/EditKit.h"
#include "vela/core/Frame.h"

using EditTest::EditHost;
using EditTest::FindEdit;
using Vela::CRect;
using Vela::MEdit;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(200, 200, 460, 330);
const CRect kBox(10, 10, 210, 40);
const DWORD kTextColor = 0x30E060;  // 0xRRGGBB
const DWORD kLimitMs = 5000;

class EditWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = new EditTest::EditSkins();
    }
    static void TearDownTestSuite() {
        delete s_skins;
        s_skins = nullptr;
    }
    static EditTest::EditSkins* s_skins;
};
EditTest::EditSkins* EditWindowTest::s_skins = nullptr;

MEdit* Styled(EditHost& host, unsigned id, CRect rect, const wchar_t* placeholder) {
    MEdit* edit = host.AddEdit(id, rect, placeholder);
    EXPECT_EQ(1, edit->SetImage(EditTest::kEditStrip, 4));
    edit->SetTextColor(Gdiplus::Color(0xFF000000 | kTextColor));
    edit->SetFontWidth(16);
    return edit;
}

// The host in front with its first paint done.
void Show(EditHost& host) {
    ::SetForegroundWindow(host.GetSafeHwnd());
    Harness::PumpUntil([&] { return ::GetForegroundWindow() == host.GetSafeHwnd(); }, kLimitMs,
                       &host);
    ::UpdateWindow(host.GetSafeHwnd());
}

template <class Done>
bool Until(EditHost& host, Done done) {
    return Harness::PumpUntil(done, kLimitMs, &host);
}

POINT OnScreen(int x, int y) { return POINT{kPlace.left + x, kPlace.top + y}; }

// The real pointer to a client point of the host, then a press or a release there: each
// waits until the host has taken it.
bool MoveTo(EditHost& host, int x, int y) {
    const POINT at = OnScreen(x, y);
    if (!TestSupport::SendPointerTo(at)) return false;
    return Until(host, [&] {
        POINT now = {};
        ::GetCursorPos(&now);
        return std::abs(now.x - at.x) <= 1 && std::abs(now.y - at.y) <= 1;
    });
}

// A press then a release at (x, y); done tells when the host has taken each (its argument:
// true for the press).
template <class Done>
bool Click(EditHost& host, int x, int y, Done taken) {
    if (!MoveTo(host, x, y)) return false;
    // The move reaches the manager before the press.
    if (!Until(host, [&] {
            return std::abs(host.lastMove.x - x) <= 1 && std::abs(host.lastMove.y - y) <= 1;
        })) {
        return false;
    }
    if (!TestSupport::SendPointerEvent(OnScreen(x, y), MOUSEEVENTF_LEFTDOWN)) return false;
    if (!Until(host, [&] { return taken(true); })) return false;
    if (!TestSupport::SendPointerEvent(OnScreen(x, y), MOUSEEVENTF_LEFTUP)) return false;
    return Until(host, [&] { return taken(false); });
}

bool Type(EditHost& host, const std::wstring& text, MEdit* edit, const std::wstring& expected) {
    if (!TestSupport::TypeText(text)) return false;
    return Until(host, [&] { return edit->GetEditText() == expected; });
}

bool Near(DWORD rgb, DWORD expected, int tolerance) {
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((rgb >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

int CountNear(const VelaTest::Frame& frame, CRect rect, DWORD rgb) {
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += Near(frame.Rgb(x, y), rgb, 6) ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST_F(EditWindowTest, TypingInAPlainAndInALayeredHost) {
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "layered host" : "plain host");
        EditHost host(kPlace, layered);
        MEdit* edit = Styled(host, 5, kBox, L"Name");
        Show(host);
        const CRect text = edit->GetTextRect();
        {
            VelaTest::Frame frame(host.manager, kPlace.Width(), kPlace.Height());
            EXPECT_GT(CountNear(frame, text, 0x808080), 5) << "the grey placeholder";
        }

        // A press on the text: editing begins (30), then the press (1).
        ASSERT_TRUE(Click(host, 60, 25, [&](bool press) {
            return press ? host.Count(Notify::kPress) == 1 : true;
        }));
        ASSERT_GE(host.notes.size(), 2u);
        EXPECT_EQ(Notify::kEditBegin, host.notes[0].code);
        EXPECT_EQ(Notify::kPress, host.notes[1].code);
        const HWND native = FindEdit(host.GetSafeHwnd());
        ASSERT_NE(nullptr, native);
        EXPECT_TRUE(::IsWindowVisible(native));
        ASSERT_TRUE(Until(host, [&] { return ::GetFocus() == native; }));
        RECT placed = {};
        ::GetWindowRect(native, &placed);
        EXPECT_EQ(kPlace.left + text.left, placed.left);
        EXPECT_EQ(kPlace.top + text.top, placed.top);

        // Typing: one change report per character.
        ASSERT_TRUE(Type(host, L"Bob", edit, L"Bob"));
        ASSERT_TRUE(Until(host, [&] { return host.Count(Notify::kTextChange) == 3; }));
        // Enter ends editing as far as the box can tell; the parent decides.
        ASSERT_TRUE(TestSupport::SendKey(VK_RETURN));
        ASSERT_TRUE(Until(host, [&] { return host.Count(Notify::kEditEnd) >= 1; }));

        // A press elsewhere hides it; the text is the title, drawn in the text colour.
        ASSERT_TRUE(Click(host, 120, 100, [&](bool) { return !::IsWindowVisible(native); }));
        EXPECT_EQ(L"Bob", edit->GetTitle());
        VelaTest::Frame frame(host.manager, kPlace.Width(), kPlace.Height());
        EXPECT_EQ(0, CountNear(frame, text, 0x808080)) << "no grey left";
        EXPECT_GT(CountNear(frame, text, kTextColor), 5);
    }
}

TEST_F(EditWindowTest, TheModes) {
    const struct {
        const char* what;
        std::function<void(MEdit*)> set;
        std::wstring typed, kept;
        int changes;  // reports of a change
    } cases[] = {
        {"password",
         [](MEdit* e) {
             e->EnablePassWord(1);
             e->SetPassWordChar(L'*');
         },
         L"abc", L"abc", 3},
        {"numbers only, limit 3",
         [](MEdit* e) {
             e->SetNumberOnly(1);
             e->SetLimitText(3);
         },
         L"a1b2c3d4", L"123", 3},
        {"typed characters dropped", [](MEdit* e) { e->EnableCharMessage(0); }, L"abc", L"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditHost host(kPlace);
        MEdit* edit = Styled(host, 5, kBox, L"");
        c.set(edit);
        Show(host);
        ASSERT_TRUE(Click(host, 60, 25, [&](bool press) {
            return press ? host.Count(Notify::kPress) == 1 : true;
        }));
        const HWND native = FindEdit(host.GetSafeHwnd());
        ASSERT_NE(nullptr, native);
        ASSERT_TRUE(Until(host, [&] { return ::GetFocus() == native; }));
        if (edit->IsPassWordMode()) {
            EXPECT_EQ(L'*', ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0));
        }
        // Then a marker the edit always takes, so that every typed key has arrived.
        ASSERT_TRUE(TestSupport::TypeText(c.typed));
        ASSERT_TRUE(TestSupport::SendKey(VK_RETURN));
        ASSERT_TRUE(Until(host, [&] { return host.Count(Notify::kEditEnd) == 1; }));
        EXPECT_EQ(c.kept, edit->GetEditText());
        EXPECT_EQ(c.changes, host.Count(Notify::kTextChange));
    }
}

TEST_F(EditWindowTest, ThePressOnTheIconCommitsAndReports9AndTheRelease31) {
    EditHost host(kPlace);
    MEdit* edit = Styled(host, 5, kBox, L"Search");
    ASSERT_EQ(1, edit->SetIconImage(EditTest::kIconStrip, 4));
    Show(host);
    ASSERT_TRUE(Click(host, 60, 25, [&](bool press) {
        return press ? host.Count(Notify::kPress) == 1 : true;
    }));
    const HWND native = FindEdit(host.GetSafeHwnd());
    ASSERT_NE(nullptr, native);
    ASSERT_TRUE(Until(host, [&] { return ::GetFocus() == native; }));
    ASSERT_TRUE(Type(host, L"Hi", edit, L"Hi"));
    host.notes.clear();

    const CRect icon = edit->GetIconRect();
    const int x = (icon.left + icon.right) / 2, y = (icon.top + icon.bottom) / 2;
    ASSERT_TRUE(Click(host, x, y, [&](bool press) {
        return host.Count(press ? Notify::kIconPress : Notify::kIconClick) == 1;
    }));
    EXPECT_FALSE(::IsWindowVisible(native));
    EXPECT_EQ(L"Hi", edit->GetTitle());
    const std::vector<unsigned long> codes = host.Codes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(Notify::kIconClick, codes.back());
    EXPECT_EQ(1, host.Count(Notify::kIconPress));
    EXPECT_EQ(1, host.Count(Notify::kEditEnd));  // the commit, before the icon's press
}

TEST_F(EditWindowTest, TabMovesEditingToTheNextEditBox) {
    EditHost host(kPlace);
    MEdit* first = Styled(host, 5, kBox, L"First");
    MEdit* second = Styled(host, 6, CRect(10, 60, 210, 90), L"Second");
    Show(host);
    ASSERT_TRUE(Click(host, 60, 25, [&](bool press) {
        return press ? host.Count(Notify::kPress) == 1 : true;
    }));
    ASSERT_TRUE(Until(host, [&] { return first->IsEditFocused() == 1; }));
    ASSERT_TRUE(Type(host, L"x", first, L"x"));
    ASSERT_TRUE(TestSupport::SendKey(VK_TAB));
    ASSERT_TRUE(Until(host, [&] { return second->IsEditFocused() == 1; }));
    EXPECT_EQ(L"x", first->GetEditText());  // committed
    EXPECT_EQ(0, first->IsEditFocused());
    ASSERT_TRUE(Type(host, L"y", second, L"y"));
    EXPECT_EQ(second, host.manager.GetFocusControl());
    EXPECT_EQ(L"x", first->GetTitle());
}

TEST_F(EditWindowTest, GetTitleWhileEditingReturnsTheTypedTextAndEndsEditing) {
    EditHost host(kPlace);
    MEdit* edit = Styled(host, 5, kBox, L"Name");
    Show(host);
    ASSERT_TRUE(Click(host, 60, 25, [&](bool press) {
        return press ? host.Count(Notify::kPress) == 1 : true;
    }));
    ASSERT_TRUE(Until(host, [&] { return edit->IsEditFocused() == 1; }));
    ASSERT_TRUE(Type(host, L"Typed", edit, L"Typed"));
    const int ends = host.Count(Notify::kEditEnd);
    EXPECT_EQ(L"Typed", edit->GetTitle());
    EXPECT_EQ(0, edit->IsEditFocused());
    EXPECT_EQ(ends + 1, host.Count(Notify::kEditEnd));
}
