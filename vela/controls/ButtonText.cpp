/*
 * Makes a title font from a control and draws one centred, unwrapped line of text with GDI+ onto a
 * device context.
 */
#include "controls/ButtonText.h"

#include "vela/MControlFont.h"

namespace Vela {

// The family comes from the control's text font name. GetFontWidth is the em size in pixels
// (UnitPixel), with no DPI scaling.
std::unique_ptr<Gdiplus::Font> UnscaledTitleFont(MControlFont& control, INT style) {
    const std::wstring name = control.GetTextFont();
    return std::make_unique<Gdiplus::Font>(control.GetFontFamily(name.c_str()),
                                           static_cast<Gdiplus::REAL>(control.GetFontWidth()),
                                           style, Gdiplus::UnitPixel);
}

void DrawCentredTitle(HDC cache, const std::wstring& text, const Gdiplus::Font& font,
                      Gdiplus::TextRenderingHint hint, const Gdiplus::RectF& layout,
                      Gdiplus::ARGB colour) {
    if (text.empty()) return;
    ::SetBkMode(cache, TRANSPARENT);
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(hint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::SolidBrush brush{Gdiplus::Color(colour)};
    // A length of -1 makes GDI+ measure the null-terminated string itself.
    graphics.DrawString(text.c_str(), -1, &font, layout, &format, &brush);
}

}  // namespace Vela
