// The image buttons and the help button drawn on a canvas: CImageButton's stretched state
// frames with its icon placed in every state, CImageButton2's stretched frames without title
// or icon, the help picture stretched; and the image button's press, click and bubble-less
// hover. Hosted by ControlKit's stand-in for the paint manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "support/Canvas.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"

using TestSupport::Canvas;
using Vela::CPoint;
using Vela::CRect;
using Vela::MButton;
using Vela::Manager;
using VelaDialogTest::SkinFiles;
using VelaTest::Recorder;
using VelaTest::TestHost;
namespace Notify = Vela::Notify;

namespace {

const wchar_t kStrip[] = L"vela_image_button_strip.png";  // 4 frames of 5 x 3
const wchar_t kIcon[] = L"vela_image_button_icon.png";    // 16 x 16
const wchar_t kPicture[] = L"vela_help_picture.png";      // 2 x 2
const DWORD kFrames[] = {0xC01010, 0x10C010, 0x1010C0, 0xC0C010};
const DWORD kIconColor = 0xFF00FF;
const DWORD kPictureColor = 0x20A0E0;

Gdiplus::ARGB Opaque(DWORD rgb) { return 0xFF000000 | rgb; }

class ImageButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Manager::SetFontName(L"Liberation Sans");  // a family that Wine's GDI+ knows
        s_skins = std::make_unique<SkinFiles>();
        ASSERT_TRUE(
            s_skins->Write(kStrip, 20, 3, [](int x, int) { return Opaque(kFrames[x / 5]); }));
        ASSERT_TRUE(s_skins->Write(kIcon, 16, 16, [](int, int) { return Opaque(kIconColor); }));
        ASSERT_TRUE(s_skins->Write(kPicture, 2, 2, [](int, int) { return Opaque(kPictureColor); }));
    }
    static void TearDownTestSuite() {
        s_skins.reset();
        Manager::SetFontName(L"Arial");
    }

    void Paint(Vela::MControl& control) {
        m_canvas.Fill(0xFF000000);
        control.Draw(m_canvas.dc(), CRect(0, 0, m_canvas.width(), m_canvas.height()));
    }
    // The bounding box of the pixels of colour rgb within rect (empty if none).
    CRect Extent(CRect rect, DWORD rgb) const {
        CRect box(rect.right, rect.bottom, rect.left, rect.top);
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (m_canvas.Rgb(x, y) != rgb) continue;
                box = CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                            std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
            }
        }
        return box.left < box.right ? box : CRect();
    }
    // Every pixel of rect has colour rgb.
    bool Solid(CRect rect, DWORD rgb) const {
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (m_canvas.Rgb(x, y) != rgb) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex
                                  << m_canvas.Rgb(x, y);
                    return false;
                }
            }
        }
        return true;
    }

    static std::unique_ptr<SkinFiles> s_skins;
    TestHost m_host;  // outlives the buttons
    Recorder m_top;
    Canvas m_canvas{80, 50};
};
std::unique_ptr<SkinFiles> ImageButtonTest::s_skins;

// The four states in turn, by the mouse and then disabling.
const std::vector<std::function<void(MButton&, CRect)>> kToState = {
    [](MButton&, CRect) {},
    [](MButton& b, CRect r) { b.OnMouseMove(0, CPoint(r.left + 5, r.top + 5)); },
    [](MButton& b, CRect r) { b.OnLButtonDown(MK_LBUTTON, CPoint(r.left + 5, r.top + 5)); },
    [](MButton& b, CRect) { b.SetEnabled(0); },
};

}  // namespace

TEST_F(ImageButtonTest, EachStateStretchesItsFrameWithTheIconAt14And3On40By30) {
    const CRect rect(10, 10, 50, 40);
    Vela::CImageButton button(&m_top, 7, rect, L"Help", 1, 1);
    button.SetManager(&m_host);
    ASSERT_EQ(1, button.SetImage(kStrip, 4));
    ASSERT_EQ(1, button.SetIconImage(kIcon, 1));
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        kToState[state](button, rect);
        Paint(button);
        // The icon, unscaled, at (14, 3) of the button; the title is not drawn: every other
        // pixel is the state's frame.
        const CRect icon(rect.left + 14, rect.top + 3, rect.left + 30, rect.top + 19);
        EXPECT_EQ(icon, Extent(rect, kIconColor));
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (icon.PtInRect(CPoint(x, y))) continue;
                ASSERT_EQ(kFrames[state], m_canvas.Rgb(x, y)) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageButtonTest, PressAndClickAreTheButtonsAndComeLast) {
    const CRect rect(0, 0, 40, 30);
    Vela::CImageButton button(&m_top, 7, rect, L"Help", 1, 1);
    button.SetManager(&m_host);
    button.SetAlrBladderMode(1);  // no paint manager: the bubble is left alone
    EXPECT_EQ(1, button.GetAlrBladderMode());
    button.OnMouseMove(0, CPoint(5, 5));
    const size_t before = m_top.updates.size();
    button.OnLButtonDown(MK_LBUTTON, CPoint(5, 5));
    button.OnLButtonUp(0, CPoint(5, 5));
    ASSERT_EQ(2u, m_top.notes.size());
    EXPECT_EQ(Notify::kPress, m_top.notes[0].code);
    EXPECT_EQ(Notify::kClick, m_top.notes[1].code);
    EXPECT_EQ(before + 2, m_top.updates.size());  // pressed, then hovered: update 0 each
    EXPECT_EQ(0, m_top.updates.back().flag);
}

TEST_F(ImageButtonTest, ImageButton2StretchesItsFramesWithoutTitleOrIcon) {
    const CRect rect(5, 5, 65, 45);
    Vela::CImageButton2 button(&m_top, 8, rect, L"Go", 1, 1);
    button.SetManager(&m_host);
    ASSERT_EQ(1, button.SetImage(kStrip, 4));
    ASSERT_EQ(1, button.SetIconImage(kIcon, 1));
    for (int state = 0; state < 4; ++state) {
        SCOPED_TRACE(state);
        kToState[state](button, rect);
        Paint(button);
        // Wine's GDI+ leaves an edge pixel of some stretched frames blended with the
        // transparent outside: inside that edge every pixel is the frame's, no title ink.
        EXPECT_TRUE(Solid(CRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1),
                          kFrames[state]));
        EXPECT_EQ(0u, m_canvas.Rgb(rect.right, rect.bottom));  // nothing outside
    }
}

TEST_F(ImageButtonTest, TheHelpPictureIsStretchedOverTheButton) {
    const CRect rect(10, 10, 30, 40);
    Vela::CHelpButton help(&m_top, 5, rect, L"Some help", 1, 1);
    help.SetManager(&m_host);
    ASSERT_EQ(1, help.SetImage(kPicture, 1));
    Paint(help);
    EXPECT_TRUE(Solid(rect, kPictureColor));
    // Without a paint manager the pointer over it only reports that it took the move.
    EXPECT_EQ(1, help.OnControlMouseMove(0, CPoint(15, 15)));
    EXPECT_EQ(0, help.OnControlMouseMove(0, CPoint(50, 15)));
    EXPECT_TRUE(m_top.notes.empty());
    Vela::CHelpButton untitled(&m_top, 6, rect, L"", 1, 1);
    EXPECT_EQ(0, untitled.OnControlMouseMove(0, CPoint(15, 15)));
}
