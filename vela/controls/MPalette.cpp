/*
 * Picks a colour from a hue-by-lightness palette and a saturation bar beside it, with an optional
 * thumb marking the saturation. An off-screen PaletteBitmap holds both. FillPalette writes every
 * hue and lightness at saturation 200. FillBar writes the saturations for the current hue and
 * lightness, so it is refilled whenever those change. Presses and drags map a point to hue and
 * lightness on the palette, or to saturation on the bar, and send kColorChange. DrawControl
 * stretches the picture into a cached slot with the marker, then paints the thumb over it on every
 * paint.
 */
#include "vela/MPalette.h"

#include <algorithm>

#include "controls/Hsl.h"
#include "controls/PaletteBitmap.h"
#include "controls/SlotPainting.h"
#include "core/SkinFolder.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

// The off-screen picture: the palette in columns 0 .. 359 (hue) and rows 0 .. 199
// (lightness), the bar from column 370 (rows: saturation). The palette shows rows 20 .. 199.
const int kHues = 360;
const int kRows = 200;
const int kShownTop = 20;
// That makes 180 shown rows: the palette shows lightness 20 .. 199.
const int kShownRows = kRows - kShownTop;
const int kBarColumn = 370;
const Gdiplus::ARGB kMarker = 0xFEFFFFFF;
const Gdiplus::ARGB kMarkerShade = 0xFE808080;
// While disabled, this is drawn over the whole slot.
const Gdiplus::ARGB kDisabledVeil = 0x0A808080;

}  // namespace

MPalette::MPalette(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, L"", visible, 1, 1),
      m_color(Hsl::ToRgb(m_hue, m_saturation, m_lightness)) {
    // The rectangles come first, because the marker is placed within the palette rectangle.
    ComputeRects();
    PlaceMarker();
}

MPalette::~MPalette() = default;

// --- Colour ----------------------------------------------------------------------------------

COLORREF MPalette::GetSelectColor() const {
    // While m_colorSet is on, the colour given to SetSelectColor is answered as it is. Otherwise
    // the colour is computed from the current hue, saturation and lightness.
    return m_colorSet ? m_color : Hsl::ToRgb(m_hue, m_saturation, m_lightness);
}

// The point takes the colour's hue and lightness, truncated to the units, so the colour
// they give may differ a little from the one set (0x00FF00 gives 0x00FF04): the colour set
// is what GetSelectColor answers until the point moves.
void MPalette::SetSelectColor(COLORREF color) {
    m_color = color;
    m_colorSet = 1;
    const Hsl::Units units = Hsl::FromRgb(color);
    m_hue = units.hue;
    m_saturation = units.saturation;
    m_lightness = units.lightness;
    // Example: a palette 360 wide at left 0 puts hue 120 at x 120. Lightness 110 with a 180-pixel
    // height gives y = top + (110 - 20) * 180 / 180 = top + 90, and any lightness under 20 is held
    // at the top.
    m_marker.x = m_paletteRect.left + m_paletteRect.Width() * m_hue / kHues;
    m_marker.y = std::max<int>(
        m_paletteRect.top, m_paletteRect.top + (m_lightness - kShownTop) * m_paletteHeight / kShownRows);
    // The bar depends on hue and lightness, so it is refilled.
    FillBar();
    UpdateControl(1, 0);
}

// --- Appearance ------------------------------------------------------------------------------

int MPalette::SetThumbImage(const wchar_t* name) {
    std::unique_ptr<Gdiplus::Image> thumb(MRender::LoadImageFromFile(SkinPath(name)));
    if (thumb) {
        // The thumb image holds four frames side by side, so one frame is a quarter of its width;
        // only the first frame is drawn.
        m_thumbWidth = static_cast<int>(thumb->GetWidth()) / 4;
        m_thumbHeight = static_cast<int>(thumb->GetHeight());
        m_thumb = std::move(thumb);  // releases the previous thumb
    }
    // Always returns 0; a failed load keeps the previous thumb.
    return 0;
}

void MPalette::SetPalletHeight(int height) {
    // The height is only stored and repainted: the rectangles are recomputed only in the
    // constructor and SetControlRect, and the marker is not moved.
    m_paletteHeight = height;
    UpdateControl(1, 0);
}

int MPalette::GetPalletHeight() const { return m_paletteHeight; }

void MPalette::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    UpdateControl(1, 0);
}

// --- Geometry and the off-screen picture -----------------------------------------------------

void MPalette::ComputeRects() {
    // The bar strip is m_barWidth + 16 wide at the right edge, 6 pixels after the palette.
    // Example: width 300 and bar 20 give palette 0 .. 258 and bar 264 .. 300.
    m_paletteRect = CRect(m_rect.left, m_rect.top, m_rect.right - m_barWidth - 22,
                          m_rect.top + m_paletteHeight);
    m_barRect = CRect(m_rect.right - m_barWidth - 16, m_rect.top, m_rect.right,
                      m_rect.top + m_paletteHeight);
}

void MPalette::PlaceMarker() {
    m_marker.x = m_paletteRect.left + m_paletteRect.Width() * m_hue / kHues;
    // This is the same mapping as SetSelectColor's, but y is not held at the palette's top.
    m_marker.y = (m_lightness - kShownTop) * m_paletteHeight / kShownRows + m_paletteRect.top;
}

void MPalette::InitControl(PaintManager*) {
    m_picture.reset();  // the previous picture first: DC and section are released
    m_picture = std::make_unique<PaletteBitmap>();
    // The palette does not depend on the colour, so it is filled only here and in SetControlRect.
    FillPalette();
    FillBar();
    PlaceMarker();
}

void MPalette::SetControlRect(CRect rect) {
    m_rect = rect;
    ComputeRects();
    FillPalette();
    FillBar();
    PlaceMarker();
    UpdateControl(1, 0);
}

void MPalette::FillPalette() {
    if (!m_picture || !m_picture->Valid()) return;
    PaletteBitmap::BeginWriting();
    for (int y = 0; y < kRows; ++y) {
        // Column x is hue x and row y is lightness y, all at saturation 200.
        for (int x = 0; x < kHues; ++x) m_picture->Put(x, y, Hsl::ToRgb(x, 200, y));
    }
}

void MPalette::FillBar() {
    if (!m_picture || !m_picture->Valid()) return;
    PaletteBitmap::BeginWriting();
    // The bar's columns are cut to what fits in the bitmap from column 370.
    const int width = std::min(m_barWidth, PaletteBitmap::kWidth - kBarColumn);
    for (int y = 0; y < kRows; ++y) {
        // Row y is saturation y (0 .. 199) at the current hue and lightness.
        const COLORREF color = Hsl::ToRgb(m_hue, y, m_lightness);
        for (int x = 0; x < width; ++x) m_picture->Put(kBarColumn + x, y, color);
    }
}

// --- Mouse -----------------------------------------------------------------------------------

bool MPalette::HasArea() const { return m_paletteHeight >= 1 && m_paletteRect.Width() >= 1; }

void MPalette::PickOnPalette(CPoint point) {
    const CRect& p = m_paletteRect;
    // Example: x 129 in a 258-wide palette gives hue 180, and y 90 in a 180 height gives lightness
    // 90 * 180 / 180 + 20 = 110. Callers check HasArea first, so neither division is by zero.
    m_hue = std::clamp<int>((point.x - p.left) * kHues / p.Width(), 0, kHues);
    m_lightness =
        std::clamp<int>((point.y - p.top) * kShownRows / m_paletteHeight + kShownTop, kShownTop, kRows);
    // The marker is the point itself held inside the palette, not the position rounded to the
    // units.
    m_marker.x = std::clamp<int>(point.x, p.left, p.right);
    m_marker.y = std::clamp<int>(point.y, p.top, p.top + m_paletteHeight);
    // Moving the point drops a colour set by SetSelectColor.
    m_colorSet = 0;
    FillBar();
}

void MPalette::PickOnBar(CPoint point) {
    // The bar's top maps to 0 and the full palette height to 200. Drags past the bar are held
    // within 0 .. 200, since bar drags do not test the point.
    m_saturation = std::clamp<int>((point.y - m_barRect.top) * kRows / m_paletteHeight, 0, kRows);
    m_colorSet = 0;
}

void MPalette::RepaintAndReport() {
    const COLORREF now = GetSelectColor();
    // The new colour is compared with m_color, the last one stored, so an unchanged colour is
    // repainted but not reported.
    const bool changed = now != m_color;
    m_color = now;
    UpdateControl(1, 0);
    // Last: the parent may remove the palette in its handler.
    if (changed) SendMessageW(Notify::kColorChange, now, 0);
}

int MPalette::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    // Each press starts with no drag. A press inside the control but in neither the palette nor
    // the bar still repaints and reports.
    m_barDrag = 0;
    m_paletteDrag = 0;
    if (!m_rect.PtInRect(point) || !HasArea()) return 1;
    if (m_paletteRect.PtInRect(point)) {
        PickOnPalette(point);
        m_paletteDrag = 1;
    } else if (m_barRect.PtInRect(point)) {
        PickOnBar(point);
        m_barDrag = 1;
    }
    RepaintAndReport();
    return 1;
}

int MPalette::OnControlMouseMove(unsigned flags, CPoint point) {
    if (!m_enabled) return 0;
    if (!HasArea()) return 1;
    // Palette drags need the left button held and stop at the palette's edge. Bar drags go on,
    // without a button or point check, until the button is released.
    if (m_paletteDrag && (flags & MK_LBUTTON) != 0) {
        if (!m_paletteRect.PtInRect(point)) return 1;
        PickOnPalette(point);
        RepaintAndReport();
    } else if (m_barDrag) {
        PickOnBar(point);
        // Unlike RepaintAndReport, this sends the notice on every step and passes 0 for the
        // colour.
        m_color = GetSelectColor();
        UpdateControl(1, 0);
        SendMessageW(Notify::kColorChange, 0, 0);  // every step, last
    }
    return 1;
}

int MPalette::OnControlLButtonUp(unsigned, CPoint) {
    if (!m_enabled) return 0;
    m_barDrag = 0;
    m_paletteDrag = 0;
    UpdateControl(1, 0);
    return 1;
}

// The wheel is consumed and ignored.
int MPalette::OnControlScroll(int, unsigned, CPoint) { return 1; }

// Child messages are answered with 0 and not passed on to the parent.
long MPalette::OnMessage(unsigned, unsigned, unsigned, long) { return 0; }

// --- Drawing ---------------------------------------------------------------------------------

int MPalette::DrawControl(HDC& target, CRect) {
    // PaintPalette draws into the slot SlotCache gives it, in that slot's coordinates.
    SlotCache::Draw(*this, target, 1, 0,
                    [this](HDC cache, int, CRect slot) { PaintPalette(cache, slot); });
    PaintThumb(target);  // not cached: over the copy, every paint
    return 1;
}

// The palette and the bar stretched from the off-screen picture, the marker, and the veil
// while disabled.
void MPalette::PaintPalette(HDC cache, CRect slot) {
    // Places within the control are made relative to m_rect, then moved to the slot's origin; the
    // marker below is placed the same way.
    const int barLeft = slot.left + m_barRect.left - m_rect.left;
    if (m_picture && m_picture->Valid()) {
        ::SetStretchBltMode(cache, HALFTONE);
        ::SetBrushOrgEx(cache, 0, 0, nullptr);  // as HALFTONE asks
        ::StretchBlt(cache, slot.left, slot.top, m_paletteRect.Width(), m_paletteHeight,
                     m_picture->dc(), 0, kShownTop, kHues, kShownRows, SRCCOPY);
        ::StretchBlt(cache, barLeft, slot.top, m_barWidth, m_paletteHeight, m_picture->dc(),
                     kBarColumn, 0, m_barWidth, kRows, SRCCOPY);
    }
    Gdiplus::Graphics graphics(cache);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    const int x = slot.left + m_marker.x - m_rect.left;
    const int y = slot.top + m_marker.y - m_rect.top;
    Gdiplus::Pen ring{Gdiplus::Color(kMarker), 1.0f};
    // There are two rings, the shaded one a pixel down and right of the light one.
    graphics.DrawEllipse(&ring, x - 4, y - 4, 8, 8);
    Gdiplus::Pen shade{Gdiplus::Color(kMarkerShade), 1.0f};
    graphics.DrawEllipse(&shade, x - 3, y - 3, 8, 8);
    if (!m_enabled) {
        Gdiplus::SolidBrush veil{Gdiplus::Color(kDisabledVeil)};
        graphics.FillRectangle(&veil, Gdiplus::Rect(slot.left, slot.top, slot.Width(), slot.Height()));
    }
}

// The first frame of the thumb at its own size, right of the bar at the saturation's height.
void MPalette::PaintThumb(HDC target) {
    if (!m_thumb) return;
    // The thumb sits after the bar's coloured width, centred at the saturation's height. Example:
    // height 180 and saturation 100 put its centre 90 pixels below the top.
    const int left = m_barRect.left + m_barWidth;
    const int top = m_rect.top + m_paletteHeight * m_saturation / kRows - m_thumbHeight / 2;
    // m_thumbRect is refreshed on every paint.
    m_thumbRect = CRect(left, top, left + m_thumbWidth, top + m_thumbHeight);
    Gdiplus::Graphics graphics(target);
    graphics.DrawImage(m_thumb.get(), Gdiplus::Rect(left, top, m_thumbWidth, m_thumbHeight), 0, 0,
                       m_thumbWidth, m_thumbHeight, Gdiplus::UnitPixel);
}

}  // namespace Vela
