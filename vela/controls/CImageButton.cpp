#include "vela/CImageButton.h"

#include "controls/HoverBubble.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const int kStates = 4;

}  // namespace

CImageButton::CImageButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

CImageButton::~CImageButton() = default;

void CImageButton::SetAlrBladderMode(AIRBLADDER_MODE mode) { m_bubbleMode = mode; }
AIRBLADDER_MODE CImageButton::GetAlrBladderMode() const { return m_bubbleMode; }

// Each slot: frame i stretched over it, then the icon's first frame at its own size, centred
// 2 px right and 4 px up of the middle. No title.
int CImageButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, kStates, m_state, [this](HDC cache, int i, CRect slot) {
        Gdiplus::Graphics graphics(cache);
        DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, i, slot);
        if (m_icon == nullptr || m_iconFrameWidth <= 0 || m_iconHeight <= 0) return;
        const int x = slot.left + (slot.Width() - m_iconFrameWidth) / 2 + 2;
        const int y = slot.top + (slot.Height() - m_iconHeight) / 2 - 4;
        graphics.DrawImage(m_icon.get(), Gdiplus::Rect(x, y, m_iconFrameWidth, m_iconHeight), 0,
                           0, m_iconFrameWidth, m_iconHeight, Gdiplus::UnitPixel);
    });
}

int CImageButton::OnControlMouseMove(unsigned flags, CPoint point) {
    if (!MButton::OnControlMouseMove(flags, point)) return 0;  // the state did not change
    SetAirBladderInfo();
    return 1;
}

int CImageButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    const int changed = ChangeState(StatePressed);
    SetAirBladderInfo();  // pressed is not hovered: the bubble goes
    // Last: the parent may remove this button in its handler.
    SendMessageW(Notify::kPress, 0, 0);
    return changed;
}

void CImageButton::SetAirBladderInfo() {
    if (m_bubbleMode == 0 || m_title.empty()) return;
    if (m_state != StateHover) {
        HideHoverBubble(*this);
        return;
    }
    const int x = m_bubbleMode == 1 ? m_rect.right : m_bubbleMode == 2 ? m_rect.left : 0;
    ShowHoverBubble(*this, m_title, CPoint(x, m_rect.top + (m_rect.bottom - m_rect.top) / 2),
                    m_bubbleMode);
}

}  // namespace Vela
