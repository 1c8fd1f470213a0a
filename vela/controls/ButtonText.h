// The one-line title of the tile, flat and link buttons: in a font of the control's family
// at its unscaled size in pixels, centred both ways in a layout rectangle, without wrapping
// and with trailing spaces measured (StringFormatFlagsNoWrap | MeasureTrailingSpaces).
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

namespace Vela {

class MControlFont;

// A font of control's family (GetFontFamily), its font size unscaled, in style; invalid
// (GDI+ then draws no text with it) without a family.
std::unique_ptr<Gdiplus::Font> UnscaledTitleFont(MControlFont& control, INT style);

// text centred in layout on cache, with hint, in one colour. Nothing for empty text.
void DrawCentredTitle(HDC cache, const std::wstring& text, const Gdiplus::Font& font,
                      Gdiplus::TextRenderingHint hint, const Gdiplus::RectF& layout,
                      Gdiplus::ARGB colour);

}  // namespace Vela
