#include "vela/CArea.h"

#include "controls/SlotPainting.h"
#include "render/Handles.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

// The veil's colour as GDI+ draws it: the COLORREF's red, green and blue with alpha 0xFE.
Gdiplus::Color AreaColor(unsigned long color) {
    return Gdiplus::Color(0xFE, GetRValue(color), GetGValue(color), GetBValue(color));
}

}  // namespace

CArea::CArea(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControl(parent, id, rect, visible, enabled, 1) {}

void CArea::SetTransparent(int start, int end, unsigned long color) {
    m_startTransparency = start;
    m_endTransparency = end;
    m_color = color;
    UpdateControl(1, 0);
}

void CArea::SetFrame(int frame, Gdiplus::Color color, int) {
    m_frame = frame;
    m_frameColor = color;
    UpdateControl(1, 0);
}

int CArea::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect all) {
        const int w = all.Width(), h = all.Height();
        if (m_startTransparency != 0 || m_endTransparency != 0) {
            // A solid sheet of the colour, faded onto what lies behind row by row.
            MemoryDC sheet(::CreateCompatibleDC(cache));
            GdiObject<HBITMAP> bitmap(::CreateCompatibleBitmap(cache, w, h));
            Selection selected(sheet.get(), bitmap.get());  // deselected before both die
            HDC sheetDC = sheet.get();
            MRender::FillSolidRect(sheetDC, 0, 0, w, h, m_color);
            MRender::DrawVerticalTransition(cache, sheetDC, all, all, m_startTransparency,
                                            m_endTransparency);
            return;
        }
        Gdiplus::Graphics graphics(cache);
        Gdiplus::SolidBrush fill(AreaColor(m_color));
        if (m_frame) {
            Gdiplus::SolidBrush frame(m_frameColor);
            graphics.FillRectangle(&frame, 0, 0, w, h);
            graphics.FillRectangle(&fill, 1, 1, w - 2, h - 2);
        } else {
            graphics.FillRectangle(&fill, 0, 0, w, h);
        }
    });
}

}  // namespace Vela
