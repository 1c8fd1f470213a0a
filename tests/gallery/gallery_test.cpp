// The real VelaGallery.exe under the real pointer: pages picked in its page list, a check box
// and a group's second radio button clicked, three wheel notches over the scrolling panel,
// its vertical thumb dragged past the end, its horizontal thumb dragged and let go in the
// corner between the bars; the text page, a name typed into its first edit box and
// committed, a search typed and cleared by the search box's icon, the combo box's drop-down
// open; the companion windows' page, its menu open and a choice made (the bubble and the loading window are seen to come
// and, closed, to go); the buttons page; the value controls' page, its slider dragged (and
// its busy bar seen to run after Start and to stand still after the page was left);
// after each, with the pointer moved away and two equal captures in a row, the window is
// compared with tests/gallery/reference/<state>.png. A pixel differs when its red, green and
// blue differences add up to more than 48; more than 64 such pixels (fewer than any change
// of state makes) fail the state, and its capture and difference are left in
// build/gallery-diff/. With GALLERY_REFERENCES=1 the captures replace the references
// (scripts/gallery.sh --references), for review before they are committed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/ChildProcess.h"
#include "support/Keyboard.h"
#include "support/Pointer.h"
#include "support/ScreenPixels.h"
#include "support/Wait.h"

using TestSupport::ChildProcess;
using TestSupport::Pixels;

namespace {

const int kTolerance = 48;     // summed over R, G and B
const int kMaxDiffering = 64;  // fewer than any change of state makes

std::wstring Here() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.erase(folder.rfind(L'\\') + 1);
}

void Input(DWORD flags, POINT at, DWORD data = 0) {
    TestSupport::SendPointerTo(at);
    ::Sleep(100);
    if (flags == 0) return;
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = data;
    ::SendInput(1, &input, sizeof(input));
    ::Sleep(150);
}

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring gallery = Here() + L"..\\gallery\\";
        ASSERT_TRUE(m_gallery.Start(L"\"" + gallery + L"VelaGallery.exe\"", gallery));
        ASSERT_TRUE(TestSupport::WaitUntil(
            [&] { return (m_window = ::FindWindowW(nullptr, L"Vela gallery")) != nullptr; },
            15000));
        ::GetWindowRect(m_window, &m_rect);
        ASSERT_EQ(800, m_rect.right - m_rect.left);
        ASSERT_EQ(560, m_rect.bottom - m_rect.top);
        ::SetForegroundWindow(m_window);
    }
    void TearDown() override {
        if (m_gallery.Running()) m_gallery.Terminate();
    }

    POINT At(int x, int y) const { return POINT{m_rect.left + x, m_rect.top + y}; }
    // Picks the page of the page list's row at y and waits until the list shows it picked:
    // the picked row carries a bar in the accent colour at x 14, as the row picked before
    // did. (The window may still be busy ending a companion window when the click comes;
    // two equal captures of an unchanged window prove nothing then.)
    void PickPage(int y) {
        const auto barAt = [&](int row) {
            const RECT spot = {m_rect.left + 14, m_rect.top + row, m_rect.left + 15, m_rect.top + row + 1};
            const Pixels pixel = TestSupport::CaptureScreen(spot);
            return pixel.Empty() ? 0u : pixel.argb[0] & 0xFFFFFFu;
        };
        const uint32_t picked = barAt(m_pickedRow);
        Click(80, y);
        EXPECT_TRUE(TestSupport::WaitUntil([&] { return barAt(y) == picked; }, 15000))
            << "the page of the row at y " << y << " was not picked";
        m_pickedRow = y;
    }
    int m_pickedRow = 76;  // "Basics", the first page
    void Click(int x, int y) {
        Input(0, At(x, y));
        Input(MOUSEEVENTF_LEFTDOWN, At(x, y));
        Input(MOUSEEVENTF_LEFTUP, At(x, y));
    }

    // The window once it shows the same pixels twice in a row, the pointer away from it.
    // A capture of one colour only is a window not painted yet (two of them are equal too).
    Pixels Settled() {
        // First over an empty spot of the window, so that the control last under the pointer
        // sees it leave, then outside the window.
        Input(0, At(190, 540));
        ::Sleep(200);
        Input(0, POINT{m_rect.left - 40 > 0 ? m_rect.left - 40 : m_rect.right + 40, 5});
        const auto painted = [](const Pixels& p) {
            return !p.Empty() && std::any_of(p.argb.begin(), p.argb.end(),
                                             [&](uint32_t c) { return c != p.argb[0]; });
        };
        Pixels last = TestSupport::CaptureScreen(m_rect);
        for (int i = 0; i < 75; ++i) {
            ::Sleep(200);
            Pixels now = TestSupport::CaptureScreen(m_rect);
            if (now == last && painted(now)) return now;
            last = now;
        }
        ADD_FAILURE() << "the window kept changing";
        return last;
    }

    void Compare(const wchar_t* state) {
        SCOPED_TRACE(testing::Message() << "state " << std::string(state, state + wcslen(state)));
        const Pixels shown = Settled();
        ASSERT_FALSE(shown.Empty());
        const std::wstring reference = std::wstring(GALLERY_REFERENCE_W) + state + L".png";
        const char* rewrite = std::getenv("GALLERY_REFERENCES");
        if (rewrite != nullptr && std::string(rewrite) == "1") {
            ASSERT_TRUE(TestSupport::SaveImageFile(shown, reference));
            return;
        }
        const Pixels expected = TestSupport::LoadImageFile(reference);
        ASSERT_FALSE(expected.Empty()) << "no reference: scripts/gallery.sh --references";
        ASSERT_EQ(expected.width, shown.width);
        ASSERT_EQ(expected.height, shown.height);
        Pixels difference = shown;
        int differing = 0;
        for (size_t i = 0; i < shown.argb.size(); ++i) {
            const bool differs =
                TestSupport::ColourDistance(shown.argb[i], expected.argb[i]) > kTolerance;
            differing += differs ? 1 : 0;
            difference.argb[i] = differs ? 0xFFFF00FF : 0xFF000000 | ((shown.argb[i] >> 2) & 0x3F3F3F);
        }
        if (differing > kMaxDiffering) {
            const std::wstring folder = Here() + L"..\\gallery-diff\\";
            ::CreateDirectoryW(folder.c_str(), nullptr);
            TestSupport::SaveImageFile(shown, folder + state + L".png");
            TestSupport::SaveImageFile(difference, folder + state + L"-diff.png");
        }
        EXPECT_LE(differing, kMaxDiffering) << "pixels that differ from the reference";
    }

    ChildProcess m_gallery;
    HWND m_window = nullptr;
    RECT m_rect = {};
};

}  // namespace

TEST_F(GalleryTest, EachPageAndStateMatchesItsReference) {
    Compare(L"basics");  // the first page

    PickPage(116);  // "Toggles" in the page list
    Compare(L"toggles");
    Click(230, 100);  // the unchecked check box
    Click(440, 133);  // the second radio button of the first group
    Compare(L"toggles-clicked");
    // Tab moves the keyboard focus on from the radio button: the control that has it shows
    // the focus mark, a ring in the theme's accent colour.
    ASSERT_TRUE(TestSupport::SendKey(VK_TAB));
    Compare(L"toggles-tab");

    PickPage(156);  // "Scrolling"
    Compare(L"scrolling");
    for (int notch = 0; notch < 3; ++notch) {
        Input(MOUSEEVENTF_WHEEL, At(300, 250), static_cast<DWORD>(-WHEEL_DELTA));
    }
    Compare(L"scrolling-wheel");
    // The vertical bar's thumb dragged far past the end of its track: it stops there, and
    // the status line shows the bar's report (id 1, code 8) with the last position.
    Input(0, At(699, 160));
    Input(MOUSEEVENTF_LEFTDOWN, At(699, 160));
    for (int y = 200; y <= 540; y += 85) Input(0, At(699, y));
    Input(MOUSEEVENTF_LEFTUP, At(699, 540));
    Compare(L"scrolling-dragged");
    // The horizontal thumb dragged to the end of its track and let go in the 10 x 10 corner
    // between the bars, then the pointer over the content with no button held: the release
    // reached the bar, whose thumb stays at the end with its normal look.
    Input(0, At(350, 459));
    Input(MOUSEEVENTF_LEFTDOWN, At(350, 459));
    for (int x = 440; x < 699; x += 90) Input(0, At(x, 459));
    Input(0, At(699, 459));
    Input(MOUSEEVENTF_LEFTUP, At(699, 459));
    Input(0, At(400, 250));
    Compare(L"scrolling-corner");
    // Text and lists: a name typed into the first edit box (keys by SendInput, which reach
    // the edit window that has the focus), shown while editing on the native edit's dark
    // background, then committed by a press on the page's empty part and drawn in light text.
    PickPage(236);  // "Text and lists"
    Compare(L"text");
    Click(330, 104);  // the "Name" box
    ASSERT_TRUE(TestSupport::TypeText(L"Ada Lovelace"));
    Compare(L"text-editing");
    Click(600, 420);
    Compare(L"text-typed");
    // The search box's icon clears what was typed into it (its release, code 31).
    Click(330, 318);  // the "Search" box
    ASSERT_TRUE(TestSupport::TypeText(L"vela"));
    Click(446, 318);  // its icon
    Compare(L"text-cleared");
    // The combo box's drop-down of five rows opens below it, inside the window; a click
    // elsewhere closes it without a choice.
    Click(636, 341);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] {
            HWND popup = ::FindWindowW(nullptr, L"ComboWnd");
            return popup != nullptr && ::IsWindowVisible(popup);
        },
        5000));
    Compare(L"text-popup");
    Click(400, 40);
    ASSERT_TRUE(TestSupport::WaitUntil([] { return ::FindWindowW(nullptr, L"ComboWnd") == nullptr; },
                                       10000));

    // The companion windows: the gallery window gets rounded corners and a drop shadow.
    PickPage(196);  // "Companions"
    Compare(L"companions");
    // The skinned menu under its button, then Fahrenheit (the group's other item) and Open:
    // the menu closes and the label shows the choice and the unit.
    Click(269, 220);  // "Menu"
    Compare(L"companions-menu");
    Click(300, 372);  // "Fahrenheit"
    Click(300, 263);  // "Open"
    // Without a window manager Wine holds the closing menu's thread 2 s, the screen still.
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ::FindWindowW(nullptr, L"Menu Window") == nullptr; }, 10000));
    Compare(L"companions-chosen");
    // The shadow's colours in a popup under their button: Red sets it and closes the popup.
    Click(689, 220);  // "Colour popup"
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ::FindWindowW(nullptr, L"Colour Popup") != nullptr; }, 5000));
    Click(694, 329);  // "red"
    ASSERT_TRUE(TestSupport::WaitUntil(
        [] { return ::FindWindowW(nullptr, L"Colour Popup") == nullptr; }, 10000));
    Compare(L"companions-colour");
    // The bubble under its button; the loading window over the page until a click on its
    // close button, on which the page ends it.
    Click(409, 220);  // "Bubble"
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] {
            HWND bubble = ::FindWindowW(nullptr, L"AirBladder Window");
            return bubble != nullptr && ::IsWindowVisible(bubble);
        },
        5000));
    Click(549, 220);  // "Loading"
    HWND loading = nullptr;
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] { return (loading = ::FindWindowW(nullptr, L"Loading Window")) != nullptr; }, 5000));
    RECT shown = {};
    ::GetWindowRect(loading, &shown);
    const POINT close = {shown.right - 27, shown.top + 22};  // its 24 x 24 close button
    Input(0, close);
    Input(MOUSEEVENTF_LEFTDOWN, close);
    Input(MOUSEEVENTF_LEFTUP, close);
    EXPECT_TRUE(TestSupport::WaitUntil(
        [] { return ::FindWindowW(nullptr, L"Loading Window") == nullptr; }, 10000));

    // The buttons page, idle: image buttons, help buttons and spin fields.
    PickPage(276);  // "Buttons"
    Compare(L"buttons");
    // The colours (their column's top left at (546, 56)): the third ringed swatch (green)
    // takes the ring, the palette its colour, the large swatch shows it; then a point of the
    // palette: the marker moves there and the large swatch shows the colour it reported.
    Click(645, 105);
    Compare(L"buttons-swatch");
    Click(674, 232);
    Compare(L"buttons-palette");
    // The value controls: the slider's thumb (at 42) dragged to 75 sets both bars to 75 %,
    // the level control to 75 x 15 / 100 = 11 (12 segments lit) and the thin slider to 75.
    PickPage(316);  // "Values"
    Compare(L"values");
    Input(0, At(296, 98));
    Input(MOUSEEVENTF_LEFTDOWN, At(296, 98));
    for (int x = 310; x < 353; x += 15) Input(0, At(x, 98));
    Input(0, At(353, 98));
    Input(MOUSEEVENTF_LEFTUP, At(353, 98));
    Compare(L"values-dragged");
    // Start runs the busy bar (its pixels change), leaving the page stops it: back on the
    // page it stands still.
    const RECT busy = {m_rect.left + 204, m_rect.top + 348, m_rect.left + 444, m_rect.top + 362};
    const Pixels still = TestSupport::CaptureScreen(busy);
    Click(259, 389);  // "Start"
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return TestSupport::CaptureScreen(busy) != still; },
                                       5000));
    PickPage(76);   // "Basics"
    PickPage(316);  // "Values"
    const Pixels stopped = TestSupport::CaptureScreen(busy);
    ::Sleep(300);  // ten steps of a running bar
    EXPECT_EQ(stopped, TestSupport::CaptureScreen(busy));

    Click(773, 22);  // the close button: the run ends with 0
    ASSERT_TRUE(m_gallery.Wait(10000));
    EXPECT_EQ(0u, m_gallery.ExitCode());
}
