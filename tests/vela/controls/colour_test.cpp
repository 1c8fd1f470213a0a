// Colour swatches and the HSL palette, hosted by ControlKit's stand-in for the paint manager:
// the pictures the three swatch kinds draw (pixels read back from a canvas), the palette's
// conversions to the exact byte, SetSelectColor's hue, saturation, lightness and marker,
// what presses and drags report, and that every notification is the last thing a control
// does (its parent may delete it in the handler).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "harness/GdiCount.h"
#include "vela/CColorButton.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/MPalette.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/controls/SkinKit.h"
#include "support/Canvas.h"

using Vela::CColorButton;
using Vela::CColorButton2;
using Vela::CColorButton3;
using Vela::CPoint;
using Vela::CRect;
using Vela::MPalette;
namespace Notify = Vela::Notify;
using TestSupport::Canvas;
using VelaDialogTest::NearRgb;
using VelaDialogTest::SkinFiles;
using VelaTest::Recorder;
using VelaTest::TestHost;

namespace {

// A one-colour picture for the swatches that show an image.
const wchar_t kPicture[] = L"vela_colour_picture.png";
const DWORD kPictureRgb = 0x20C040;

// The palette's fields, read and set as the pointer would.
class PaletteProbe : public MPalette {
public:
    using MPalette::MPalette;
    void Point(int hue, int saturation, int lightness) {
        m_hue = hue;
        m_saturation = saturation;
        m_lightness = lightness;
        m_colorSet = 0;
    }
    int Hue() const { return m_hue; }
    int Saturation() const { return m_saturation; }
    int Lightness() const { return m_lightness; }
    CPoint Marker() const { return m_marker; }
    CRect Palette() const { return m_paletteRect; }
    CRect Bar() const { return m_barRect; }
};

// The GDI colour of (hue, saturation, lightness) as the palette computes it.
COLORREF Hsl(int hue, int saturation, int lightness) {
    PaletteProbe probe(nullptr, 1, CRect(0, 0, 100, 100), 1);
    probe.Point(hue, saturation, lightness);
    return probe.GetSelectColor();
}

// 0x00RRGGBB of a GDI colour, as a canvas reads it.
DWORD Rgb(COLORREF color) {
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// A parent that checks what its child shows when a notification arrives, and then deletes
// the child (as a parent closing a page would), when it is told to.
class Inspector : public Vela::MObject {
public:
    long OnControlUpdate(CRect, int flag, Vela::MControl*) override {
        updateFlags.push_back(flag);
        return 0;
    }
    long OnBaseMessage(unsigned long, unsigned long code, unsigned long wParam, long) override {
        codes.push_back(code);
        values.push_back(wParam);
        updatesAtNotes.push_back(updateFlags.size());
        if (inspect) inspect();
        if (victim != nullptr) {
            delete victim;
            victim = nullptr;
        }
        return 0;
    }

    std::vector<int> updateFlags;
    std::vector<unsigned long> codes, values;
    std::vector<size_t> updatesAtNotes;  // repaint requests made before each notification
    std::function<void()> inspect;
    Vela::MControl* victim = nullptr;  // owned once set: deleted at the next notification
};

class ColourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_skins = std::make_unique<SkinFiles>();
        ASSERT_TRUE(s_skins->Write(kPicture, 8, 8, [](int, int) { return 0xFF000000 | kPictureRgb; }));
    }
    static void TearDownTestSuite() { s_skins.reset(); }

    // Paints the control over black; its cache is rebuilt when a repaint request with update
    // set reached the top since the last paint, as a dialog does.
    void Paint(Vela::MControl& control) {
        for (; m_delivered < m_top.updates.size(); ++m_delivered) {
            if (m_top.updates[m_delivered].flag) control.SetUpdate(0, 0);
        }
        m_canvas.Fill(0xFF000000);
        control.Draw(m_canvas.dc(), CRect(0, 0, m_canvas.width(), m_canvas.height()));
    }

    static std::unique_ptr<SkinFiles> s_skins;
    TestHost m_host;  // outlives the controls
    Recorder m_top;
    Canvas m_canvas{420, 220};
    size_t m_delivered = 0;
};
std::unique_ptr<SkinFiles> ColourTest::s_skins;

// Swatches are 30 x 30 at (10, 10): the ring's left edge is x 10, the middle row y 25.
const CRect kSwatch(10, 10, 40, 40);
const CPoint kIn(25, 25), kOut(100, 100);

}  // namespace

TEST_F(ColourTest, EachSwatchKindDrawsItsColourAndItsCheck) {
    const DWORD kWhite = 0xFFFFFF, kSelect = 0xBD30FF, kBlack = 0;
    const DWORD kRed = 0xFF0000, kBlue = 0x0000FF;
    struct Case {
        const char* what;
        std::function<CColorButton*(Vela::MObject*)> make;
        COLORREF color;
        bool picture;
        DWORD centre, edgeUnchecked, edgeChecked;  // (25, 25) and (11, 25), on either ring
    };
    const Case cases[] = {
        {"ring and disc", [](Vela::MObject* p) { return new CColorButton(p, 1, kSwatch, 1, 1); },
         RGB(255, 0, 0), false, kRed, kWhite, kSelect},
        {"an image replaces the ring and disc",
         [](Vela::MObject* p) { return new CColorButton(p, 1, kSwatch, 1, 1); }, RGB(255, 0, 0),
         true, kPictureRgb, kPictureRgb, kPictureRgb},
        {"kind 2: a red disc, the select colour's ring when checked",
         [](Vela::MObject* p) { return new CColorButton2(p, 1, kSwatch, 1, 1); }, 0x0000FF,
         true, kRed, kRed, kSelect},
        {"kind 2: black shows its image",
         [](Vela::MObject* p) { return new CColorButton2(p, 1, kSwatch, 1, 1); }, 0, true,
         kPictureRgb, kPictureRgb, kPictureRgb},
        {"kind 3: a disc and no check",
         [](Vela::MObject* p) { return new CColorButton3(p, 1, kSwatch, 1, 1); },
         RGB(0, 0, 255), false, kBlue, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CColorButton> swatch(c.make(&m_top));
        swatch->SetManager(&m_host);
        if (c.picture) {
            ASSERT_EQ(1, swatch->SetImage(kPicture, 1));
        }
        swatch->SetColor(c.color);
        EXPECT_EQ(c.color, swatch->GetColor());
        Paint(*swatch);
        EXPECT_TRUE(NearRgb(c.centre, m_canvas.Rgb(25, 25)));
        EXPECT_TRUE(NearRgb(c.edgeUnchecked, m_canvas.Rgb(11, 25), 40));
        if (c.centre != kPictureRgb) {
            EXPECT_EQ(kBlack, m_canvas.Rgb(11, 11));  // the corner outside the circle
        }
        EXPECT_EQ(1, swatch->SetCheck(1));
        Paint(*swatch);
        EXPECT_TRUE(NearRgb(c.centre, m_canvas.Rgb(25, 25)));
        EXPECT_TRUE(NearRgb(c.edgeChecked, m_canvas.Rgb(11, 25), 40));
    }
}

TEST_F(ColourTest, ASwatchsCheckAndStatesFollowTheMouseAndTheSetters) {
    CColorButton swatch(&m_top, 7, kSwatch, 1, 1);
    struct Step {
        const char* what;
        std::function<int()> act;
        int result, state, check;
        std::vector<unsigned long> codes;
    };
    const Step steps[] = {
        {"move in", [&] { return swatch.OnMouseMove(0, kIn); }, 1, 1, 0, {}},
        {"press", [&] { return swatch.OnLButtonDown(MK_LBUTTON, kIn); }, 1, 2, 1,
         {Notify::kPress}},
        {"pressed, the move changes nothing", [&] { return swatch.OnMouseMove(MK_LBUTTON, kOut); },
         0, 2, 1, {}},
        {"release inside", [&] { return swatch.OnLButtonUp(0, kIn); }, 1, 1, 1, {Notify::kClick}},
        {"press again, release outside: checked, no click",
         [&] {
             swatch.OnLButtonDown(MK_LBUTTON, kIn);
             return swatch.OnLButtonUp(0, kOut);
         },
         1, 0, 1, {Notify::kPress}},
        {"unchecked by the setter", [&] { return swatch.SetCheck(0); }, 0, 0, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const size_t notes = m_top.notes.size();
        EXPECT_EQ(s.result, s.act());
        EXPECT_EQ(s.state, swatch.GetState());
        EXPECT_EQ(s.check, swatch.GetCheck());
        std::vector<unsigned long> codes;
        for (size_t i = notes; i < m_top.notes.size(); ++i) {
            codes.push_back(m_top.notes[i].code);
            EXPECT_EQ(7u, m_top.notes[i].id);
        }
        EXPECT_EQ(s.codes, codes);
    }
    // Disabled: the setter keeps the value, the mouse does nothing.
    swatch.SetEnabled(0);
    EXPECT_EQ(3, swatch.GetState());
    EXPECT_EQ(0, swatch.SetCheck(1));
    EXPECT_EQ(0, swatch.OnLButtonDown(MK_LBUTTON, kIn));
    EXPECT_EQ(0, swatch.GetCheck());
    swatch.SetControlCheck(1);  // whatever the enabled flag
    EXPECT_EQ(1, swatch.GetCheck());
}

TEST_F(ColourTest, ACheckChangeRepaintsWithUpdateWhereThePictureShowsIt) {
    const struct {
        const char* what;
        std::function<CColorButton*(Vela::MObject*)> make;
        int flag;
    } cases[] = {
        {"kind 1", [](Vela::MObject* p) { return new CColorButton(p, 1, kSwatch, 1, 1); }, 1},
        {"kind 2", [](Vela::MObject* p) { return new CColorButton2(p, 1, kSwatch, 1, 1); }, 1},
        {"kind 3", [](Vela::MObject* p) { return new CColorButton3(p, 1, kSwatch, 1, 1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder top;
        std::unique_ptr<CColorButton> swatch(c.make(&top));
        swatch->SetControlCheck(1);
        ASSERT_EQ(1u, top.updates.size());
        EXPECT_EQ(c.flag, top.updates.back().flag);
        swatch->OnLButtonDown(MK_LBUTTON, kIn);  // from state 2 already: nothing to repaint
        EXPECT_EQ(1u, top.updates.size());
        swatch->SetControlCheck(0);
        swatch->OnLButtonDown(MK_LBUTTON, kIn);
        ASSERT_EQ(3u, top.updates.size());
        EXPECT_EQ(c.flag, top.updates.back().flag);
    }
}

TEST_F(ColourTest, ASwatchNotifiesLastAndItsParentMayDeleteIt) {
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "the click" : "the press");
        Inspector parent;
        auto* swatch = new VelaTest::Guarded<CColorButton>(&parent, 3, kSwatch, 1, 1);
        parent.inspect = [&] {  // pressed at the press, hovered at the click
            EXPECT_EQ(1, swatch->GetCheck());
            EXPECT_EQ(parent.codes.back() == Notify::kPress ? 2 : 1, swatch->GetState());
        };
        if (release) {
            swatch->OnLButtonDown(MK_LBUTTON, kIn);
            parent.victim = swatch;
            EXPECT_EQ(1, swatch->OnLButtonUp(0, kIn));  // returns without touching it
            EXPECT_EQ((std::vector<unsigned long>{Notify::kPress, Notify::kClick}), parent.codes);
            EXPECT_EQ(2u, parent.updatesAtNotes[1]);  // the release's repaint came first
        } else {
            parent.victim = swatch;
            EXPECT_EQ(1, swatch->OnLButtonDown(MK_LBUTTON, kIn));
            EXPECT_EQ((std::vector<unsigned long>{Notify::kPress}), parent.codes);
            EXPECT_EQ(1u, parent.updatesAtNotes[0]);
        }
        EXPECT_EQ(nullptr, parent.victim);
    }
}

TEST_F(ColourTest, ThePalettesConversionsAreExact) {
    const struct {
        int hue, saturation, lightness;
        COLORREF expected;
    } cases[] = {
        {180, 200, 120, RGB(51, 255, 254)},  // the defaults: blue falls just short of 255
        {0, 200, 100, RGB(255, 0, 0)},       {360, 200, 100, RGB(255, 0, 0)},
        {120, 200, 100, RGB(0, 255, 0)},     {240, 200, 100, RGB(0, 0, 255)},
        {180, 200, 100, RGB(0, 255, 254)},   {300, 200, 100, RGB(254, 0, 255)},
        {359, 200, 100, RGB(255, 0, 4)},     {120, 100, 100, RGB(63, 191, 63)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Hsl(c.hue, c.saturation, c.lightness))
            << c.hue << ", " << c.saturation << ", " << c.lightness;
    }
    for (const int l : {0, 1, 100, 199, 200}) {  // greys: trunc(l x 255 / 200)
        const int grey = l * 255 / 200;
        EXPECT_EQ(RGB(grey, grey, grey), Hsl(77, 0, l)) << l;
    }
    MPalette fresh(nullptr, 1, CRect(0, 0, 200, 160), 1);
    EXPECT_EQ(RGB(51, 255, 254), fresh.GetSelectColor());
}

TEST_F(ColourTest, SetSelectColorPlacesThePointAndAnswersTheColourSetUntilThePointMoves) {
    const CRect place(10, 10, 408, 170);  // palette (10, 10)-(370, 160): 360 x 150
    const struct {
        COLORREF color;
        int hue, saturation, lightness;
    } cases[] = {
        {0x0000FF, 0, 200, 100},   {0x00FF00, 119, 200, 100}, {0xFF0000, 240, 200, 100},
        {0xFF00FF, 300, 200, 100}, {0x0100FF, 359, 200, 100}, {0x800000, 239, 200, 50},
        {0x000000, 0, 0, 0},       {0xFFFFFF, 0, 0, 200},     {0x808080, 0, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.color);
        Recorder top;
        PaletteProbe palette(&top, 2, place, 1);
        palette.SetSelectColor(c.color);
        EXPECT_EQ(c.hue, palette.Hue());
        EXPECT_EQ(c.saturation, palette.Saturation());
        EXPECT_EQ(c.lightness, palette.Lightness());
        EXPECT_EQ(10 + 360 * c.hue / 360, palette.Marker().x);
        EXPECT_EQ(std::max(10, 10 + (c.lightness - 20) * 150 / 180), palette.Marker().y);
        EXPECT_EQ(c.color, palette.GetSelectColor());
        EXPECT_TRUE(top.notes.empty());
        ASSERT_FALSE(top.updates.empty());
        EXPECT_EQ(1, top.updates.back().flag);
    }
    // Pure red: the marker at the palette's left edge, 80 / 180 of its height down.
    Recorder top;
    PaletteProbe palette(&top, 2, place, 1);
    palette.SetSelectColor(0x0000FF);
    EXPECT_EQ(CPoint(10, 10 + 80 * 150 / 180), palette.Marker());
    // A press on the palette moves the point: the colour is its conversion again.
    palette.OnLButtonDown(MK_LBUTTON, CPoint(130, 60));
    EXPECT_EQ(Hsl(palette.Hue(), palette.Saturation(), palette.Lightness()),
              palette.GetSelectColor());
    EXPECT_NE(0x0000FFu, palette.GetSelectColor());
}

TEST_F(ColourTest, PressesAndDragsReportTheColourLastAndThePaletteMayBeDeleted) {
    // 398 wide with a palette 180 high: a pixel per hue and per lightness step.
    const CRect place(0, 0, 398, 200);
    const struct {
        const char* what;
        std::function<void(PaletteProbe&, Inspector&)> act;  // the last step may delete it
        std::vector<unsigned long> values;                   // of the codes 27, in order
    } cases[] = {
        {"a press on the palette, a drag on it, a press there again",
         [](PaletteProbe& p, Inspector& parent) {
             p.OnLButtonDown(MK_LBUTTON, CPoint(120, 80));
             p.OnMouseMove(MK_LBUTTON, CPoint(240, 80));
             p.OnMouseMove(MK_LBUTTON, CPoint(240, 80));  // the same colour: nothing
             p.OnMouseMove(MK_LBUTTON, CPoint(380, 80));  // off the palette: nothing
             p.OnLButtonUp(0, CPoint(380, 80));
             parent.victim = &p;
             p.OnLButtonDown(MK_LBUTTON, CPoint(120, 80));
         },
         {0x00FF00, 0xFF0000, 0x00FF00}},
        {"the bar: its top reports the grey, a drag each step with 0",
         [](PaletteProbe& p, Inspector& parent) {
             p.OnLButtonDown(MK_LBUTTON, CPoint(120, 80));
             p.OnLButtonUp(0, CPoint(120, 80));
             p.OnLButtonDown(MK_LBUTTON, CPoint(370, 0));
             p.OnMouseMove(MK_LBUTTON, CPoint(370, 90));
             parent.victim = &p;
             p.OnMouseMove(MK_LBUTTON, CPoint(370, 90));
         },
         {0x00FF00, 0x7F7F7F, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Inspector parent;
        auto* palette = new VelaTest::Guarded<PaletteProbe>(&parent, 4, place, 1);
        palette->SetPalletHeight(180);
        palette->SetRect(place);
        parent.inspect = [&] {
            if (parent.values.back() != 0) {
                EXPECT_EQ(parent.values.back(), palette->GetSelectColor());
            }
        };
        c.act(*palette, parent);
        EXPECT_EQ(nullptr, parent.victim);  // deleted in the handler, not reached after
        for (unsigned long code : parent.codes) EXPECT_EQ(Notify::kColorChange, code);
        EXPECT_EQ(c.values, parent.values);
        for (size_t i = 0; i < parent.updatesAtNotes.size(); ++i) {
            ASSERT_GT(parent.updatesAtNotes[i], 0u);
            EXPECT_EQ(1, parent.updateFlags[parent.updatesAtNotes[i] - 1]);  // repaint first
        }
    }
}

TEST_F(ColourTest, APaletteWithoutHeightOrWidthTakesNoPoint) {
    // The height takes effect at once for the arithmetic, for the rectangles only at the next
    // layout: a press on the old bar or palette must not divide by it.
    const struct {
        const char* what;
        CRect rect;
        int height;
        bool layout;  // SetRect after the height
        CPoint press, drag;
    } cases[] = {
        {"height 0 before the layout, the bar", CRect(0, 0, 398, 200), 0, false, CPoint(370, 10),
         CPoint(370, 50)},
        {"height 0 before the layout, the palette", CRect(0, 0, 398, 200), 0, false,
         CPoint(100, 10), CPoint(150, 20)},
        {"height -5 laid out, the bar's place", CRect(0, 0, 398, 200), -5, true, CPoint(370, 0),
         CPoint(370, 50)},
        {"no palette width, the bar", CRect(0, 0, 30, 200), 150, true, CPoint(20, 10),
         CPoint(20, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder top;
        PaletteProbe palette(&top, 4, c.rect, 1);
        palette.SetPalletHeight(c.height);
        if (c.layout) palette.SetRect(c.rect);
        palette.OnLButtonDown(MK_LBUTTON, c.press);
        palette.OnMouseMove(MK_LBUTTON, c.drag);
        palette.OnLButtonUp(0, c.drag);
        EXPECT_EQ(180, palette.Hue());
        EXPECT_EQ(200, palette.Saturation());
        EXPECT_EQ(120, palette.Lightness());
        EXPECT_TRUE(top.notes.empty());
    }
}

TEST_F(ColourTest, ThePalettesPictureIsItsOwnAndASecondInitReleasesTheFirst) {
    PaletteProbe palette(&m_top, 4, CRect(0, 0, 398, 200), 1);
    palette.SetPalletHeight(180);
    palette.SetManager(&m_host);  // InitControl: the picture is made
    palette.SetRect(CRect(0, 0, 398, 200));
    const long held = Harness::GdiObjectCount();
    ASSERT_GT(held, 0);
    for (int i = 0; i < 5; ++i) palette.InitControl(nullptr);
    EXPECT_EQ(held, Harness::GdiObjectCount());
    // Drawn from the new picture: a pixel per hue and lightness step, at the canvas's depth
    // whatever the host's DC is.
    palette.SetUpdate(0, 0);
    m_canvas.Fill(0xFF000000);
    palette.Draw(m_canvas.dc(), CRect(0, 0, m_canvas.width(), m_canvas.height()));
    for (const CPoint p : {CPoint(0, 0), CPoint(359, 179), CPoint(60, 170), CPoint(300, 20)}) {
        EXPECT_EQ(Rgb(Hsl(p.x, 200, p.y + 20)), m_canvas.Rgb(p.x, p.y)) << p.x << ", " << p.y;
    }
    // The bar at hue 180 and lightness 120, saturation 0 at the top.
    // (Stretched from 200 rows to 180: neighbouring rows blend a little.)
    EXPECT_TRUE(NearRgb(Rgb(Hsl(180, 0, 120)), m_canvas.Rgb(370, 0), 6));
    EXPECT_TRUE(NearRgb(Rgb(Hsl(180, 100, 120)), m_canvas.Rgb(370, 90), 6));
}
