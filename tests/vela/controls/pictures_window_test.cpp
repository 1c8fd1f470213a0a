// CPhotoFrame in a real dialog under the real pointer: hovering shows the overlay's hover
// frame, a press its pressed frame with code 1, a release inside code 2 and the hover frame
// again, a release outside no code and the normal frame. Pixels through the dialog's frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "support/Pointer.h"
#include "vela/CPhotoFrame.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/controls/PictureArt.h"
#include "vela/controls/SkinKit.h"
#include "vela/core/PaintKit.h"
#include "vela/core/TestDialog.h"

using PaintTest::PumpFor;
using Vela::CPhotoFrame;
using Vela::CRect;
using VelaDialogTest::TestDialog;
using VelaTest::Frame;
using namespace VelaPictureArt;
namespace Notify = Vela::Notify;

namespace {

const CRect kPlace(200, 200, 400, 350);  // the dialog on the screen
const CRect kPhotoRect(20, 20, 120, 100);

// Real input from a thread of its own while the window thread pumps (SendInput: xdotool's
// button events do not reach a Wine window).
struct PointerInput {
    POINT at;     // client point of the dialog
    DWORD flags;  // besides the move
};

struct InputRun {
    std::vector<PointerInput> inputs;
};

DWORD WINAPI InputThread(void* parameter) {
    for (const PointerInput& input : static_cast<InputRun*>(parameter)->inputs) {
        TestSupport::SendPointerEvent({kPlace.left + input.at.x, kPlace.top + input.at.y},
                                      input.flags);
        ::Sleep(150);
    }
    return 0;
}

void Send(TestDialog& dialog, std::vector<PointerInput> inputs) {
    InputRun run{std::move(inputs)};
    HANDLE thread = ::CreateThread(nullptr, 0, InputThread, &run, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    while (::WaitForSingleObject(thread, 0) == WAIT_TIMEOUT) PumpFor(20, &dialog);
    ::CloseHandle(thread);
    PumpFor(100, &dialog);
}

// The overlay colour at the photo's top-left border, and the photo through the clear centre.
DWORD BorderShown(TestDialog& dialog) {
    Frame frame(dialog.Manager(), kPlace.Width(), kPlace.Height());
    EXPECT_EQ(kPhotoRgb, frame.Rgb(kPhotoRect.left + 50, kPhotoRect.top + 40));
    return frame.Rgb(kPhotoRect.left + 3, kPhotoRect.top + 3);
}

std::vector<unsigned long> Codes(const TestDialog& dialog, unsigned id) {
    std::vector<unsigned long> codes;
    for (const TestDialog::Note& note : dialog.notes) {
        if (note.id == id) codes.push_back(note.code);
    }
    return codes;
}

}  // namespace

TEST(PhotoFrameWindowTest, TheRealPointerHoversPressesAndClicksAPhotoFrame) {
    Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
    VelaDialogTest::SkinFiles skins;
    ASSERT_TRUE(WritePhotoArt(skins));
    TestDialog dialog;
    ASSERT_NE(nullptr, dialog.CreatePopup(kPlace));
    auto* photo = dynamic_cast<CPhotoFrame*>(
        dialog.CreateControl(L"CPhotoFrame", 4, kPhotoRect, L"", 1, 1));
    ASSERT_NE(nullptr, photo);
    ASSERT_EQ(1, photo->SetPhotoFrame(kPhoto, 1));
    ASSERT_EQ(1, photo->SetImage(kOverlay3, 3));
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.GetSafeHwnd());
    PumpFor(100, &dialog);
    const POINT inside = {70, 60}, outside = {170, 120};

    Send(dialog, {{outside, 0}});
    EXPECT_EQ(kBorders[0], BorderShown(dialog));
    Send(dialog, {{inside, 0}});
    EXPECT_EQ(CPhotoFrame::StateHover, photo->GetState());
    EXPECT_EQ(kBorders[1], BorderShown(dialog));
    Send(dialog, {{inside, MOUSEEVENTF_LEFTDOWN}});
    EXPECT_EQ(kBorders[2], BorderShown(dialog));
    EXPECT_EQ(std::vector<unsigned long>{Notify::kPress}, Codes(dialog, 4));
    Send(dialog, {{inside, MOUSEEVENTF_LEFTUP}});
    EXPECT_EQ(kBorders[1], BorderShown(dialog));
    EXPECT_EQ((std::vector<unsigned long>{Notify::kPress, Notify::kClick}), Codes(dialog, 4));

    // Pressed inside, released outside: no click, and the normal look.
    dialog.notes.clear();
    Send(dialog, {{inside, MOUSEEVENTF_LEFTDOWN}, {outside, 0}, {outside, MOUSEEVENTF_LEFTUP}});
    EXPECT_EQ(std::vector<unsigned long>{Notify::kPress}, Codes(dialog, 4));
    EXPECT_EQ(CPhotoFrame::StateNormal, photo->GetState());
    EXPECT_EQ(kBorders[0], BorderShown(dialog));
}
