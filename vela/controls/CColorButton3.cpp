/*
 * Draws a swatch variant that is a plain disc of the colour, the same whether checked or not.
 */
#include "vela/CColorButton3.h"

namespace Vela {

CColorButton3::CColorButton3(MObject* parent, unsigned id, CRect rect, int visible,
                             int enabled)
    : CColorButton(parent, id, rect, visible, enabled) {}

CColorButton3::~CColorButton3() = default;

const wchar_t* CColorButton3::GetClassNameW() const { return L"CColorButton3"; }

// The drawing ignores the check, so a check change repaints without rendering the slot again.
int CColorButton3::CheckUpdate() const { return 0; }

void CColorButton3::PaintSwatch(Gdiplus::Graphics& graphics, CRect rect) {
    Gdiplus::SolidBrush disc(SwatchColor());
    graphics.FillEllipse(&disc, Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()));
}

}  // namespace Vela
