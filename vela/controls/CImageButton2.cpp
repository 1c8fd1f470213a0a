#include "vela/CImageButton2.h"

#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const int kStates = 4;

}  // namespace

CImageButton2::CImageButton2(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                             int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CImageButton2::~CImageButton2() = default;

// Each slot: frame i of the strip stretched over it; the title and any icon are not drawn.
int CImageButton2::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, kStates, m_state, [this](HDC cache, int i, CRect slot) {
        Gdiplus::Graphics graphics(cache);
        DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, i, slot);
    });
}

int CImageButton2::OnControlMouseMove(unsigned flags, CPoint point) {
    return MButton::OnControlMouseMove(flags, point);
}

}  // namespace Vela
