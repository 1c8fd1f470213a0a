// MPicture: the six ways of fitting an image, its own images from the skin folder and from
// resources, and when it asks for a repaint. Pixels are read back from a canvas.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/Canvas.h"
#include "vela/MPicture.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "vela/fixtures/Fixtures.h"

using Vela::CRect;
using Vela::CSize;
using Vela::MPicture;
using VelaDialogTest::CoordinateRgb;
using VelaDialogTest::NearRgb;
using VelaDialogTest::SkinFiles;
using TestSupport::Canvas;
using VelaTest::Recorder;

namespace {

// Each test builds an MPicture at (kLeft, kTop), loads one of two PNGs that the suite writes once
// into the skin folder, adjusts it, and paints it into a black canvas through Paint; probes are
// given in the picture's own coordinates and offset by kLeft and kTop before being read. Pictures
// with a Recorder as parent let the tests count the repaint requests that each call makes. The
// fitting cases work out their expected colours from the image's pixel coordinates, and the later
// tests go through a single picture's states in order.
const wchar_t kCoords[] = L"vela_picture_coords.png";  // 30 x 30, CoordinateColor
const wchar_t kHalves[] = L"vela_picture_halves.png";  // 20 x 10, red left, blue right
// Because the picture is offset from the canvas origin, there is black on every side of it, so a
// pixel drawn outside the picture shows up in the probes.
const int kLeft = 10, kTop = 10;                         // where the pictures sit

class MPictureTest : public ::testing::Test {
protected:
    // The module instance is set before any image is loaded, and both files are written once for
    // the whole suite.
    static void SetUpTestSuite() {
        Vela::Manager::SetInstance(::GetModuleHandleW(nullptr));
        s_skins = std::make_unique<SkinFiles>();
        ASSERT_TRUE(s_skins->Write(kCoords, 30, 30, VelaDialogTest::CoordinateColor));
        // The images are opaque (alpha FF): columns 0 to 9 are red and 10 to 19 are blue, so any
        // scaling must keep the seam at half the width.
        ASSERT_TRUE(s_skins->Write(kHalves, 20, 10, [](int x, int) {
            return x < 10 ? 0xFFFF0000u : 0xFF0000FFu;
        }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }

    // Paints the picture over black into a canvas with room around it.
    static std::unique_ptr<Canvas> Paint(MPicture& picture) {
        const CRect r = picture.GetRect();
        // The canvas reaches 10 pixels past the picture's right and bottom edges, which matches
        // the kLeft and kTop margin on the other two sides.
        auto canvas = std::make_unique<Canvas>(r.right + 10, r.bottom + 10);
        picture.Draw(canvas->dc(), CRect(0, 0, canvas->width(), canvas->height()));
        return canvas;
    }

    static std::unique_ptr<SkinFiles> s_skins;
};
std::unique_ptr<SkinFiles> MPictureTest::s_skins;

struct Probe {
    int x, y;  // in the picture's own coordinates
    DWORD rgb;
};

}  // namespace

// Tiled: a probe at (64, 12) falls at 64 mod 30 = 4 in the third tile, so it is CoordinateRgb(4,
// 12). Stretched: 20 x 10 to 60 x 40 scales x by 3, so the seam lands at 30 and the probes at 25
// and 35 stay clear of it. Own size: the 30 x 30 image is centred vertically in a height of 40, so
// it starts at y = 5.
TEST_F(MPictureTest, EachShowModeFitsTheImageItsOwnWay) {
    const DWORD red = 0xFF0000, blue = 0x0000FF, behind = 0;
    const struct {
        const char* name;
        const wchar_t* image;
        int width, height;
        std::function<void(MPicture&)> setUp;
        std::vector<Probe> probes;
    } cases[] = {
        // By default a titled control aligns left and vertically centred.
        {"0: own size", kCoords, 50, 40, [](MPicture&) {},
         {{0, 5, CoordinateRgb(0, 0)}, {29, 34, CoordinateRgb(29, 29)}, {30, 20, behind},
          {15, 4, behind}, {15, 35, behind}}},
        // 30 x 30 tiles in 100 x 50: 4 x 2 of them, the last column 10 wide, the last row 20.
        {"1: tiled", kCoords, 100, 50,
         [](MPicture& p) { p.SetShowMode(Vela::ShowModeTile, 0); },
         {{0, 0, CoordinateRgb(0, 0)}, {35, 35, CoordinateRgb(5, 5)},
          {64, 12, CoordinateRgb(4, 12)}, {95, 45, CoordinateRgb(5, 15)},
          {99, 49, CoordinateRgb(9, 19)}}},
        {"2: stretched", kHalves, 60, 40,
         [](MPicture& p) { p.SetShowMode(Vela::ShowModeStretch, 0); },
         {{3, 3, red}, {25, 20, red}, {35, 20, blue}, {56, 36, blue}}},
        // Corners of border 6 are copied unscaled; the rest is stretched.
        {"3: nine-grid", kCoords, 60, 40,
         [](MPicture& p) { p.SetShowMode(Vela::ShowModeFrame, 6); },
         {{0, 0, CoordinateRgb(0, 0)}, {5, 5, CoordinateRgb(5, 5)},
          {54, 34, CoordinateRgb(24, 24)}, {59, 39, CoordinateRgb(29, 29)},
          {59, 0, CoordinateRgb(29, 0)}, {0, 39, CoordinateRgb(0, 29)}}},
        {"4: nine-grid with four borders", kCoords, 60, 40,
         [](MPicture& p) { p.SetShowModeMID(2, 3, 4, 5); },
         {{1, 2, CoordinateRgb(1, 2)}, {56, 35, CoordinateRgb(26, 25)},
          {59, 39, CoordinateRgb(29, 29)}, {56, 0, CoordinateRgb(26, 0)},
          {0, 35, CoordinateRgb(0, 25)}}},
        {"5: custom source", kHalves, 60, 40,
         [](MPicture& p) {
             // This source rect is the blue half of kHalves alone, so every probe in this case
             // expects blue.
             p.SetCustomRect(CRect(10, 0, 20, 10));
             p.SetShowMode(Vela::ShowModeCustom, 0);
         },
         {{3, 3, blue}, {30, 20, blue}, {50, 30, blue}}},
        {"other: nothing", kCoords, 60, 40,
         [](MPicture& p) { p.SetShowMode(static_cast<Vela::enumShowMode>(6), 0); },
         {{5, 5, behind}, {30, 20, behind}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no parent, no repaint requests are gathered here; only the pixels are checked.
        MPicture picture(nullptr, 5, CRect(kLeft, kTop, kLeft + c.width, kTop + c.height), 1, 1);
        ASSERT_EQ(1, picture.SetImage(c.image, 1));
        c.setUp(picture);
        const std::unique_ptr<Canvas> canvas = Paint(picture);
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(NearRgb(p.rgb, canvas->Rgb(kLeft + p.x, kTop + p.y)))
                << "at " << p.x << ", " << p.y;
        }
    }
}

// The free space is 50 - 30 = 20 across and 40 - 30 = 10 down, so alignments 0, 1, 2 (and 0, 4, 8)
// give offsets 0, 10, 20 (and 0, 5, 10); the pair (7, 3) is expected to land centred at (10, 5).
TEST_F(MPictureTest, AtItsOwnSizeThePictureFollowsTheAlignment) {
    const struct {
        unsigned hAlign, vAlign;
        int x, y;  // where the 30 x 30 image lands in the 50 x 40 picture
    } cases[] = {{0, 0, 0, 0},  {1, 0, 10, 0},  {2, 0, 20, 0}, {0, 4, 0, 5},  {2, 4, 20, 5},
                 {0, 8, 0, 10}, {1, 8, 10, 10}, {2, 8, 20, 10}, {7, 3, 10, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alignment " << c.hAlign << ", " << c.vAlign);
        MPicture picture(nullptr, 5, CRect(kLeft, kTop, kLeft + 50, kTop + 40), 1, 1);
        ASSERT_EQ(1, picture.SetImage(kCoords, 1));
        picture.SetAlignment(c.hAlign, c.vAlign);
        const std::unique_ptr<Canvas> canvas = Paint(picture);
        const int x = kLeft + c.x, y = kTop + c.y;
        // Probes sit one pixel inside the image's corners so that edge blending cannot sway them,
        // while the pixels just left and right of it must stay exactly black.
        EXPECT_TRUE(NearRgb(CoordinateRgb(1, 1), canvas->Rgb(x + 1, y + 1)));
        EXPECT_TRUE(NearRgb(CoordinateRgb(28, 28), canvas->Rgb(x + 28, y + 28)));
        EXPECT_EQ(0u, canvas->Rgb(x - 1, y + 1));
        EXPECT_EQ(0u, canvas->Rgb(x + 30, y + 1));
    }
}

TEST_F(MPictureTest, ImagesComeFromTheSkinFolderOrTheApplicationsResources) {
    Recorder top;
    MPicture picture(&top, 5, CRect(kLeft, kTop, kLeft + 50, kTop + 40), 1, 1);
    EXPECT_EQ(CSize(0, 0), picture.GetImageSize());

    // The reported size is that of a single frame: later, kHalves (20 wide) loaded with 2 frames
    // gives 10 x 10.
    EXPECT_EQ(1, picture.SetImage(VelaFixtures::kStripPng, L"PNG", 4));
    EXPECT_EQ(CSize(25, 20), picture.GetImageSize());
    // A successful load asks its parent for exactly one repaint.
    EXPECT_EQ(1u, top.updates.size());
    picture.SetShowMode(Vela::ShowModeStretch, 0);
    // Stretched: the first frame of the strip (red) fills the picture.
    EXPECT_TRUE(NearRgb(0xFF0000, Paint(picture)->Rgb(kLeft + 25, kTop + 20)));

    // A failed load leaves no image: the picture shows what lies behind. Without a file the
    // picture still asks for a repaint (so the old image goes); a failed resource does not.
    const size_t before = top.updates.size();
    EXPECT_EQ(0, picture.SetImage(VelaFixtures::kNotAnImage, L"PNG", 1));
    EXPECT_EQ(0, picture.SetImage(999, L"PNG", 1));
    EXPECT_EQ(before, top.updates.size());
    EXPECT_EQ(CSize(0, 0), picture.GetImageSize());

    // This success adds one update, and the missing file below adds another, which makes before +
    // 2.
    EXPECT_EQ(1, picture.SetImage(kHalves, 2));
    EXPECT_EQ(CSize(10, 10), picture.GetImageSize());
    EXPECT_EQ(0, picture.SetImage(L"vela_picture_missing.png", 1));
    EXPECT_EQ(before + 2, top.updates.size());
    EXPECT_EQ(1, top.updates.back().flag);
    picture.SetUpdate(0, 0);
    // With no image left, the centre shows the canvas's black.
    EXPECT_EQ(0u, Paint(picture)->Rgb(kLeft + 25, kTop + 20));
}

TEST_F(MPictureTest, AFrameCountBelowOneIsRefusedAndChangesNothing) {
    // The subclass exposes the protected frame count so the test can confirm that a refused call
    // leaves it at 2.
    struct Counted : MPicture {
        using MPicture::MPicture;
        int Count() const { return m_imageCount; }
    };
    Recorder top;
    const CRect rect(kLeft, kTop, kLeft + 50, kTop + 40);
    Counted picture(&top, 5, rect, 1, 1);
    ASSERT_EQ(1, picture.SetImage(kHalves, 2));
    picture.SetShowMode(Vela::ShowModeStretch, 0);
    const size_t updates = top.updates.size();
    const struct {
        const char* what;
        std::function<int(MPicture&)> call;
    } refused[] = {
        {"file, 0 frames", [](MPicture& p) { return p.SetImage(kCoords, 0); }},
        {"file, -1 frames", [](MPicture& p) { return p.SetImage(kCoords, -1); }},
        {"resource, 0 frames",
         [](MPicture& p) { return p.SetImage(VelaFixtures::kStripPng, L"PNG", 0); }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        // Each refusal must return 0 and leave the size, frame count, rect and repaint count
        // exactly as the earlier successful load left them.
        EXPECT_EQ(0, r.call(picture));
        EXPECT_EQ(CSize(10, 10), picture.GetImageSize());
        EXPECT_EQ(2, picture.Count());
        EXPECT_EQ(rect, picture.GetRect());
        EXPECT_EQ(updates, top.updates.size());
    }
    // The image is still there: its first frame (red) stretched over the picture.
    picture.SetUpdate(0, 0);
    EXPECT_TRUE(NearRgb(0xFF0000, Paint(picture)->Rgb(kLeft + 25, kTop + 20)));
}

// The steps share one picture and run in order, each starting from the state the previous one
// left.
TEST_F(MPictureTest, ShowModeChangesRepaintOnlyWhenTheyChangeSomething) {
    Recorder top;
    MPicture picture(&top, 5, CRect(0, 0, 20, 20), 1, 1);
    const struct {
        const char* name;
        std::function<int(MPicture&)> call;
        int result;
        bool asks;
    } steps[] = {
        {"mode 0, border 6: same mode", [](MPicture& p) {
             // Mode 0 is expected to be the default already, so this call counts as no change even
             // though its border differs.
             return p.SetShowMode(Vela::ShowModeNormal, 6); }, 0, false},
        {"mode 3, border 4", [](MPicture& p) {
             return p.SetShowMode(Vela::ShowModeFrame, 4); }, 1, true},
        {"mode 3, border 4 again", [](MPicture& p) {
             return p.SetShowMode(Vela::ShowModeFrame, 4); }, 0, false},
        {"mode 3, border 6", [](MPicture& p) {
             return p.SetShowMode(Vela::ShowModeFrame, 6); }, 1, true},
        {"four borders", [](MPicture& p) { return p.SetShowModeMID(1, 2, 3, 4); }, 1, true},
        {"four borders again", [](MPicture& p) { return p.SetShowModeMID(1, 2, 3, 4); }, 1, true},
        {"custom rect", [](MPicture& p) {
             // Setting the custom rect alone asks for no repaint; the lambda returns 0 just so the
             // step fits the table.
             p.SetCustomRect(CRect(0, 0, 5, 5));
             return 0; }, 0, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const size_t before = top.updates.size();
        EXPECT_EQ(s.result, s.call(picture));
        // The count must go up by exactly one when a repaint is expected, and not at all
        // otherwise.
        EXPECT_EQ(s.asks ? before + 1 : before, top.updates.size());
    }
}
