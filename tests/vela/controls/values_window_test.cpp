// A slider in a real dialog under the real pointer (SendInput: xdotool's button events do
// not reach a Wine window): its thumb pressed, dragged along and past the end of its track
// outside the window, and released there; a press on the track that jumps and drags.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "harness/Pump.h"
#include "support/Pointer.h"
#include "vela/MSlider.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/core/TestDialog.h"

using Vela::CRect;
using VelaDialogTest::TestDialog;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(200, 200, 500, 300);  // the dialog on the screen: 300 x 100

class ValuesWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    void SetUp() override {
        ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
        dialog.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(dialog.GetSafeHwnd());
        Harness::Pump(&dialog);
    }

    // Whether the window's handler name (TestDialog's record) saw the client point.
    bool Saw(const std::string& name, POINT client) {
        for (const std::string& call : dialog.calls) {
            std::istringstream words(call);
            std::string what;
            unsigned keys = 0;
            int x = 0, y = 0;
            char comma = 0;
            if ((words >> what >> keys >> x >> comma >> y) && what == name &&
                std::abs(x - client.x) <= 1 && std::abs(y - client.y) <= 1) {
                return true;
            }
        }
        return false;
    }

    // One pointer event at a client point (a move with the button flags), waited for until
    // the window has handled it.
    void Send(POINT client, DWORD flags, const char* name) {
        dialog.Take();
        const POINT screen = {kPlace.left + client.x, kPlace.top + client.y};
        ASSERT_TRUE(TestSupport::SendPointerEvent(screen, flags));
        ASSERT_TRUE(Harness::PumpUntil([&] { return Saw(name, client); }, 5000))
            << name << " at " << client.x << "," << client.y;
    }

    // The notifications from id since the last call, as "code:wParam".
    std::vector<std::string> Notes(unsigned long id) {
        std::vector<std::string> sent;
        for (const TestDialog::Note& n : dialog.notes) {
            if (n.id == id) sent.push_back(std::to_string(n.code) + ":" + std::to_string(n.wparam));
        }
        dialog.notes.clear();
        return sent;
    }

    TestDialog dialog;
};

}  // namespace

TEST_F(ValuesWindowTest, AThumbDraggedPastTheEndReachesItAndTheReleaseCommits) {
    auto* slider = dynamic_cast<Vela::MSlider*>(
        dialog.CreateControl(L"MSlider", 5, CRect(20, 40, 236, 56), L"", 1, 1));
    ASSERT_NE(nullptr, slider);
    Harness::Pump(&dialog);

    // Down on the thumb, to x 120, to x 400 outside the window (past the end), up there.
    Send({28, 48}, 0, "MouseMove");
    Send({28, 48}, MOUSEEVENTF_LEFTDOWN, "LButtonDown");
    EXPECT_EQ(Vela::MSlider::ThumbDragging, slider->GetThumbState());
    Send({120, 48}, 0, "MouseMove");
    Send({400, 48}, 0, "MouseMove");
    Send({400, 48}, MOUSEEVENTF_LEFTUP, "LButtonUp");
    static_assert(Notify::kPosition == 8 && Notify::kChoose == 2, "the codes below");
    EXPECT_EQ((std::vector<std::string>{"8:4", "8:50", "8:100", "2:100"}), Notes(5));
    EXPECT_EQ(100, slider->GetProgress());
    EXPECT_EQ(CRect(220, 40, 236, 56), slider->GetThumbRect());  // at the end of the track
    EXPECT_EQ(Vela::MSlider::ThumbNormal, slider->GetThumbState());

    // A press on the track at x 170 jumps to 75 and drags from there.
    slider->SetProgress(0);
    Send({170, 48}, 0, "MouseMove");
    Send({170, 48}, MOUSEEVENTF_LEFTDOWN, "LButtonDown");
    EXPECT_EQ(Vela::MSlider::ThumbDragging, slider->GetThumbState());
    Send({180, 48}, 0, "MouseMove");
    Send({180, 48}, MOUSEEVENTF_LEFTUP, "LButtonUp");
    EXPECT_EQ((std::vector<std::string>{"8:75", "8:80", "2:80"}), Notes(5));
    Send({250, 90}, 0, "MouseMove");  // away from the slider
}
