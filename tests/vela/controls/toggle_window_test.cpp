// Check boxes, radio buttons and switches in a real window with its paint manager: the
// factory's names, and a radio group at the top of the window clicked with the real pointer.
#include <gtest/gtest.h>

#include <vector>

#include "support/Pointer.h"
#include "vela/CCheckButton.h"
#include "vela/CRadioButton.h"
#include "vela/CSwitchButton.h"
#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CRect;
using Vela::MControl;

namespace {

class ToggleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

// Sends the pointer to a screen point and clicks there, from a thread of its own while the
// window thread pumps (SendInput: xdotool's button events do not reach a Wine window).
DWORD WINAPI ClickThread(void* parameter) {
    const POINT at = *static_cast<const POINT*>(parameter);
    for (const DWORD flags : {DWORD{0}, DWORD{MOUSEEVENTF_LEFTDOWN}, DWORD{MOUSEEVENTF_LEFTUP}}) {
        TestSupport::SendPointerEvent(at, flags);
        ::Sleep(150);
    }
    return 0;
}

void ClickWithPointer(HostWindow& window, POINT screen) {
    HANDLE thread = ::CreateThread(nullptr, 0, ClickThread, &screen, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    while (::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) PumpFor(20, &window);
    ::CloseHandle(thread);
    PumpFor(100, &window);
}

}  // namespace

TEST_F(ToggleWindowTest, TheFactoryCreatesTheThreeButtonsByExactName) {
    HostWindow window(CRect(200, 200, 400, 350));
    auto& manager = window.manager;
    auto* check = dynamic_cast<Vela::CCheckButton*>(
        manager.CreateControl(&window, L"CCheckButton", 5, CRect(0, 0, 80, 20), L"c", 1, 0));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(L"c", check->GetTitle());
    EXPECT_EQ(1, check->IsVisible());
    EXPECT_EQ(0, check->IsEnabled());
    EXPECT_EQ(3, check->GetState());  // created disabled
    auto* radio = dynamic_cast<Vela::CRadioButton*>(
        manager.CreateControl(&window, L"CRadioButton", 6, CRect(0, 20, 80, 40), L"r", 0, 1));
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(L"r", radio->GetTitle());
    EXPECT_EQ(0, radio->IsVisible());
    auto* toggle = dynamic_cast<Vela::CSwitchButton*>(
        manager.CreateControl(&window, L"CSwitchButton", 7, CRect(0, 40, 40, 60), L"x", 1, 0));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(L"", toggle->GetTitle());  // a switch has no title
    EXPECT_EQ(0, toggle->IsEnabled());
    for (const MControl* c : {static_cast<MControl*>(check), static_cast<MControl*>(radio),
                              static_cast<MControl*>(toggle)}) {
        EXPECT_EQ(&manager, c->GetManager());
        EXPECT_EQ(1, c->IsTabStop());
    }
    EXPECT_EQ(3u, manager.GetControls().size());
    for (const wchar_t* name : {L"ccheckbutton", L"CRadiobutton", L"CSwitchButton "}) {
        EXPECT_EQ(nullptr, manager.CreateControl(&window, name, 8, CRect(), L"", 1, 1));
    }
}

TEST_F(ToggleWindowTest, ARealClickChecksOneRadioOfItsGroupInTheWindow) {
    const CRect place(200, 200, 400, 350);
    HostWindow window(place);
    std::vector<Vela::CCheckButton*> buttons;  // a, a, a, b, a check box titled "a"
    const wchar_t* groups[] = {L"a", L"a", L"a", L"b"};
    for (unsigned i = 0; i < 5; ++i) {
        const CRect rect(10, 10 + 25 * static_cast<int>(i), 150, 30 + 25 * static_cast<int>(i));
        MControl* created = window.manager.CreateControl(
            &window, i < 4 ? L"CRadioButton" : L"CCheckButton", 20 + i, rect, L"a", 1, 1);
        buttons.push_back(dynamic_cast<Vela::CCheckButton*>(created));
        ASSERT_NE(buttons.back(), nullptr);
        if (i < 4) static_cast<Vela::CRadioButton*>(created)->SetGroupName(groups[i]);
    }
    for (unsigned i : {0u, 3u, 4u}) buttons[i]->SetCheck(1);
    ::SetForegroundWindow(window.GetSafeHwnd());
    PumpFor(100, &window);

    const POINT second = {place.left + 60, place.top + 10 + 25 + 10};
    ClickWithPointer(window, second);
    const int expected[] = {0, 1, 0, 1, 1};
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(expected[i], buttons[i]->GetCheck()) << i;
    ClickWithPointer(window, {place.left + 60, place.top + 10 + 75 + 10});  // the "b" radio
    for (unsigned i = 0; i < 5; ++i) EXPECT_EQ(expected[i], buttons[i]->GetCheck()) << i;
}
