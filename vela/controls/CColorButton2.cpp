/*
 * Draws a swatch variant: black shows the control's image in place of a disc, and any other colour
 * is a full-size disc. A checked swatch gets a ring in the application's select colour.
 */
#include "vela/CColorButton2.h"

#include "vela/Manager.h"

namespace Vela {

CColorButton2::CColorButton2(MObject* parent, unsigned id, CRect rect, int visible,
                             int enabled)
    : CColorButton(parent, id, rect, visible, enabled) {}

CColorButton2::~CColorButton2() = default;

// A distinct name keeps these swatches in groups separate from CColorButton ones.
const wchar_t* CColorButton2::GetClassNameW() const { return L"CColorButton2"; }

// Black shows the image; any other colour a disc, ringed in the select colour when checked.
void CColorButton2::PaintSwatch(Gdiplus::Graphics& graphics, CRect rect) {
    const int w = rect.Width(), h = rect.Height();
    // COLORREF 0 is black; without an image nothing is drawn.
    if (m_color == 0) {
        if (m_image != nullptr) {
            graphics.DrawImage(m_image, Gdiplus::Rect(rect.left, rect.top, w, h));
        }
        return;
    }
    Gdiplus::SolidBrush disc(SwatchColor());
    graphics.FillEllipse(&disc, Gdiplus::Rect(rect.left, rect.top, w, h));
    if (!m_check) return;
    Gdiplus::Pen ring(Gdiplus::Color(Manager::GetSelectColor()), 2.0f);
    graphics.DrawEllipse(&ring, Gdiplus::Rect(rect.left + 1, rect.top + 1, w - 3, h - 3));
}

}  // namespace Vela
