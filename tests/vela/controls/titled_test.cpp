// MControlFont: title, font, alignment and image strips, drawn by a concrete test control.
#include <gtest/gtest.h>

#include <windows.h>
#include <gdiplus.h>

#include <algorithm>
#include <memory>

#include "support/Canvas.h"
#include "support/Gdiplus.h"
#include "vela/MControlFont.h"
#include "vela/MRender.h"
#include "vela/Manager.h"
#include "vela/controls/ControlKit.h"
#include "vela/fixtures/Fixtures.h"

using Vela::CPoint;
using Vela::CRect;
using Vela::Manager;
using TestSupport::Canvas;
using VelaTest::Recorder;
using VelaTest::TestHost;

namespace {

::testing::Environment* const gdiplus =
    ::testing::AddGlobalTestEnvironment(new TestSupport::GdiplusEnvironment);

// A titled control as the concrete ones paint: frame `state` of the strip at its own size
// at the left, then the title placed by the alignment, over what lies behind.
class Label : public Vela::MControlFont {
public:
    Label(Vela::MObject* parent, CRect rect, const wchar_t* title)
        : MControlFont(parent, 20, rect, title, 1, 1, 1) {}

    // Rebuilds the cached bitmap only while m_update is zero; the tests call SetUpdate(0, 0)
    // before Draw to force this. Whether or not it rebuilds, the cache is copied back to the
    // target at m_rect, so a call with m_update set shows the previous image again.
    int DrawControl(HDC& target, CRect) override {
        const int w = m_rect.Width(), h = m_rect.Height();
        if (!m_update) {
            // The memory DC must exist at w x h before the target's pixels under the control are
            // copied into it. Those copied pixels are what the frame and the title are composed
            // over.
            UpdateMemDC(target, w, h);
            ::BitBlt(GetMemDC(), 0, 0, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
            Gdiplus::Graphics graphics(GetMemDC());
            if (m_image != nullptr) {
                // The source column is m_frameWidth * state, and the frame is drawn at its own
                // size, not stretched over the control. With a 100-pixel strip of four frames,
                // each frame is 25 wide, so state 2 reads columns 50 to 74.
                graphics.DrawImage(m_image, Gdiplus::Rect(0, 0, m_frameWidth, m_frameHeight),
                                   m_frameWidth * state, 0, m_frameWidth, m_frameHeight,
                                   Gdiplus::UnitPixel);
            }
            // An empty title skips creating a font and drawing any text.
            if (!m_title.empty()) {
                std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
                // The string's measured size and the two alignment values give the point where the
                // string starts inside the w x h area.
                const Gdiplus::Size size = Vela::MRender::GetTextBounds(*font, m_title);
                const CPoint at = Vela::MRender::GetOriginPoint(w, h, size.Width, size.Height,
                                                                m_hAlign, m_vAlign);
                // The hint is set before DrawString so that it applies to this string.
                graphics.SetTextRenderingHint(m_textHint);
                graphics.DrawString(m_title.c_str(), -1, font.get(),
                                    Gdiplus::PointF(Gdiplus::REAL(at.x), Gdiplus::REAL(at.y)),
                                    m_textBrush.get());
            }
        }
        ::BitBlt(target, m_rect.left, m_rect.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
        // Returns 1 on every path, including when the cache was not rebuilt.
        return 1;
    }

    // Creates a fresh title font on each call, so it reads the library's scale as it is at that
    // moment.
    Gdiplus::REAL TitleEmSize() { return CreateTitleFont()->GetSize(); }
    // Selects the strip frame that is drawn. It is public so that tests can set it directly and
    // then force a rebuild.
    int state = 0;
};

// Puts the fixture strip into the skin folder beside this program, as a file of its own.
class MControlFontTest : public ::testing::Test {
protected:
    // The skins folder is created before the theme folder inside it, since CreateDirectoryW makes
    // one level at a time.
    static void SetUpTestSuite() {
        // Wine's GDI+ knows installed families by their own names only ("Arial" resolves
        // through a font replacement of GDI that GDI+ does not use).
        Manager::SetFontName(L"Liberation Sans");
        const std::wstring folder = TestHost::SkinFolder();
        ::CreateDirectoryW(SkinsOf(folder).c_str(), nullptr);
        ::CreateDirectoryW(folder.c_str(), nullptr);
        // If writing the fixture fails, ASSERT_TRUE ends only this set-up function, and the tests
        // that load the strip then fail on SetImage.
        ASSERT_TRUE(VelaFixtures::WriteResource(VelaFixtures::kStripPng, folder + kStrip));
    }
    // Undoes the set-up in reverse order, because a folder can be removed only once what it holds
    // is gone.
    static void TearDownTestSuite() {
        const std::wstring folder = TestHost::SkinFolder();
        ::DeleteFileW((folder + kStrip).c_str());
        ::RemoveDirectoryW(folder.c_str());  // only when nothing else is in them
        ::RemoveDirectoryW(SkinsOf(folder).c_str());
        Manager::SetFontName(L"Arial");
    }
    // "...\skins\" of "...\skins\theme1\".
    static std::wstring SkinsOf(const std::wstring& folder) {
        // Drops as many trailing characters from the folder as the theme name has.
        return folder.substr(0, folder.size() - Manager::GetTheme().size());
    }
    // A file name relative to the skin folder; SetImage resolves it through the host.
    static constexpr const wchar_t* kStrip = L"vela_titled_strip4.png";
};

// Horizontal extent of the pixels that differ from black in rows [top, bottom).
std::pair<int, int> InkColumns(const Canvas& canvas, int top, int bottom) {
    // Starting first at the width and last at -1 means that an all-black area returns first >
    // last. The alignment test asserts against that case.
    int first = canvas.width(), last = -1;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Any channel that is not zero counts as ink, so anti-aliased edges widen the extent.
            if (canvas.Rgb(x, y) != 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // Both columns are inclusive.
    return {first, last};
}

}  // namespace

TEST_F(MControlFontTest, StartsWithTheLibrarysFontAndAWhiteTitle) {
    // The font width is captured at construction. It is set to 17 just before the label is built
    // and back to 14 just after, and the label still reports 17.
    Manager::SetFontWidth(17);
    Label label(nullptr, CRect(), nullptr);
    Manager::SetFontWidth(14);
    EXPECT_EQ(L"", label.GetTitle());
    EXPECT_EQ(L"Liberation Sans", label.GetTextFont());
    EXPECT_EQ(17, label.GetFontWidth());
    EXPECT_EQ(0xFFFFFFFFu, label.GetTextColor().GetValue());
    // Both values start at 9 so that the checks show GetAlignment writes both of them.
    unsigned h = 9, v = 9;
    label.GetAlignment(h, v);
    EXPECT_EQ(0u, h);
    EXPECT_EQ(4u, v);
    EXPECT_EQ(nullptr, label.GetFontFamily(L"any"));  // no host
}

// Each case builds its own Recorder and label, so the request count starts at zero. A new label
// has alignment (0, 4), which is why the first two cases change nothing.
TEST_F(MControlFontTest, TitleAndAlignmentAskForARepaintOnlyWhenTheyChange) {
    const struct {
        const char* name;
        void (*change)(Label&);
        bool asks;
    } cases[] = {
        {"same alignment", [](Label& l) { l.SetAlignment(0u, 4u); }, false},
        {"same horizontal", [](Label& l) { l.SetAlignment(0u); }, false},
        {"vertical only, two-value form", [](Label& l) { l.SetAlignment(0u, 8u); }, true},
        {"vertical form", [](Label& l) { l.SetVAlignment(0u); }, true},
        {"horizontal", [](Label& l) { l.SetAlignment(2u); }, true},
        {"null title", [](Label& l) { l.SetTitle(nullptr); }, true},
        {"font", [](Label& l) { l.SetFont(L"X", 20, Gdiplus::FontStyleBold); }, false},
        {"colour", [](Label& l) { l.SetTextColor(Gdiplus::Color(0xFF102030)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder top;
        Label label(&top, CRect(0, 0, 50, 20), L"title");
        c.change(label);
        // ASSERT stops the case on a wrong count, so updates[0] is read only when it exists.
        ASSERT_EQ(c.asks ? 1u : 0u, top.updates.size());
        if (c.asks) {
            EXPECT_EQ(1, top.updates[0].flag);
        }
    }
    Label label(nullptr, CRect(), L"title");
    label.SetTitle(nullptr);
    EXPECT_EQ(L"", label.GetTitle());
    label.SetAlignment(1u, 8u);
    unsigned h = 0, v = 0;
    label.GetAlignment(h, v);
    EXPECT_EQ(1u, h);
    EXPECT_EQ(8u, v);
}

TEST_F(MControlFontTest, TheGdiFontIsBuiltOnceUntilClearedOrRetitled) {
    Label label(nullptr, CRect(), L"t");
    // The face name passed here is not used for the GDI font, and the strikeout bit is not carried
    // over.
    label.SetFont(L"ignored", 18, Gdiplus::FontStyle(Gdiplus::FontStyleBold |
                                                     Gdiplus::FontStyleItalic |
                                                     Gdiplus::FontStyleStrikeout));
    // The first call builds the handle and caches it.
    HFONT font = label.GetGDIFont();
    ASSERT_NE(nullptr, font);
    LOGFONTW info = {}, gui = {};
    ::GetObjectW(font, sizeof(info), &info);
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui);
    EXPECT_STREQ(L"Liberation Sans", info.lfFaceName);  // the library's name, not the control's
    // A negative LOGFONT height gives the character height rather than the cell height, so the
    // size of 18 appears as -18.
    EXPECT_EQ(-18, info.lfHeight);
    // Bold adds 700 to the stock GUI font's weight instead of using a fixed bold weight.
    EXPECT_EQ(gui.lfWeight + 700, info.lfWeight);
    EXPECT_TRUE(info.lfItalic);
    EXPECT_FALSE(info.lfUnderline);
    EXPECT_FALSE(info.lfStrikeOut);
    EXPECT_EQ(DEFAULT_CHARSET, info.lfCharSet);

    label.SetFont(L"x", 30, Gdiplus::FontStyleRegular);
    // SetFont leaves the cached handle in place; only ClearGDIFont drops it, so the next call
    // builds a new one.
    EXPECT_EQ(font, label.GetGDIFont());  // kept although the size changed
    label.ClearGDIFont();
    HFONT rebuilt = label.GetGDIFont();
    ::GetObjectW(rebuilt, sizeof(info), &info);
    EXPECT_EQ(-30, info.lfHeight);
    // After a new title, the handle still describes the 30-pixel regular font.
    label.SetTitle(L"new");
    ::GetObjectW(label.GetGDIFont(), sizeof(info), &info);
    EXPECT_EQ(-30, info.lfHeight);
    EXPECT_FALSE(info.lfItalic);
}

// The em size is the font width times the library scale, with the fraction dropped. For example,
// 12 at 1.3 gives 15.6, which reads as 15.
TEST_F(MControlFontTest, TheTitleFontScalesWithTheLibrary) {
    TestHost host;
    const struct {
        int size;
        float scale;
        float em;
    } cases[] = {{14, 1.5f, 21}, {12, 1.25f, 15}, {12, 1.3f, 15}, {14, 1.0f, 14}};
    for (const auto& c : cases) {
        Label label(nullptr, CRect(), L"t");
        label.SetManager(&host);
        label.SetFontWidth(c.size);
        // The scale is changed after SetFontWidth and still takes effect, because the title font
        // is created only when TitleEmSize is called.
        Manager::SetScaleValue(c.scale);
        EXPECT_EQ(c.em, label.TitleEmSize()) << c.size << " at " << c.scale;
    }
    // Restores the scale so that later tests see 1.0.
    Manager::SetScaleValue(1.0f);
}

TEST_F(MControlFontTest, ImageStripsComeFromTheSkinFolderThroughTheHost) {
    TestHost host;  // outlives the control
    Recorder top;
    Label label(&top, CRect(0, 0, 100, 20), nullptr);
    // Without a manager there is no host to resolve the file, so SetImage returns 0.
    EXPECT_EQ(0, label.SetImage(kStrip, 4));  // not attached yet
    label.SetManager(&host);
    EXPECT_EQ(1, label.SetImage(kStrip, 4));
    // The frame size is the strip's size split by the frame count: a 100 x 20 strip in four frames
    // gives 25 x 20.
    EXPECT_EQ(Vela::CSize(25, 20), label.GetImageSize());
    EXPECT_EQ(1u, top.updates.size());
    // A failed load returns 0, keeps the previous strip, makes no repaint request and leaves the
    // stored path empty.
    EXPECT_EQ(0, label.SetImage(L"missing.png", 2));
    EXPECT_EQ(Vela::CSize(25, 20), label.GetImageSize());  // the previous strip stays
    EXPECT_EQ(1u, top.updates.size());
    EXPECT_EQ(L"", label.GetImagePath());
}

TEST_F(MControlFontTest, AConcreteControlDrawsTheFrameOfItsState) {
    TestHost host;
    Label label(nullptr, CRect(10, 5, 110, 25), nullptr);
    label.SetManager(&host);
    ASSERT_EQ(1, label.SetImage(kStrip, 4));
    for (int state = 0; state < 4; ++state) {
        Canvas canvas(120, 30);
        label.state = state;
        // Clearing the update flag makes Draw rebuild the cache with the new state. Without it,
        // Draw would copy out the previous frame.
        label.SetUpdate(0, 0);
        label.Draw(canvas.dc(), CRect(0, 0, 120, 30));
        SCOPED_TRACE(::testing::Message() << "state " << state);
        // The alpha byte is masked off because Rgb reads back only the colour channels.
        const DWORD frame = VelaFixtures::kStripFrames[state] & 0xFFFFFF;
        // (10, 5) is the frame's top-left pixel and (34, 24) its bottom-right one, since a 25 x 20
        // frame is drawn at the control's origin.
        EXPECT_EQ(frame, canvas.Rgb(10, 5));
        EXPECT_EQ(frame, canvas.Rgb(34, 24));
        EXPECT_EQ(0u, canvas.Rgb(35, 15));  // one frame wide, drawn at its own size
        EXPECT_EQ(0u, canvas.Rgb(9, 15));
    }
}

TEST_F(MControlFontTest, AConcreteControlPlacesItsTitleByTheAlignment) {
    TestHost host;
    const int left = 10, width = 200;
    const struct {
        unsigned hAlign;
        int inkFrom, inkTo;  // where the ink must lie, in canvas columns
    } cases[] = {{0, left, left + 60}, {1, left + 60, left + 140}, {2, left + 140, left + width}};
    for (const auto& c : cases) {
        Canvas canvas(left + width + 10, 40);
        Label label(nullptr, CRect(left, 5, left + width, 35), L"HIH");
        label.SetManager(&host);
        label.SetFontWidth(16);
        label.SetAlignment(c.hAlign, 4u);
        label.Draw(canvas.dc(), CRect(0, 0, canvas.width(), 40));
        // All 40 rows are scanned, so ink anywhere in the canvas counts.
        const std::pair<int, int> ink = InkColumns(canvas, 0, 40);
        SCOPED_TRACE(::testing::Message() << "alignment " << c.hAlign << ", ink " << ink.first
                                          << ".." << ink.second);
        ASSERT_LE(ink.first, ink.second);  // something was drawn
        EXPECT_GE(ink.first, c.inkFrom);
        EXPECT_LE(ink.second, c.inkTo);
    }
}
