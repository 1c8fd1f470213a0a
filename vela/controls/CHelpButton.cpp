#include "vela/CHelpButton.h"

#include "controls/HoverBubble.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const int kBubbleDrop = 25;   // the bubble's anchor lies this far below the top right corner
const int kBubbleRight = 1;   // the bubble opens to the right of its anchor

}  // namespace

CHelpButton::CHelpButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                         int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_imageCount = 1;
}

CHelpButton::~CHelpButton() = default;

// One slot: the whole image stretched over the control.
int CHelpButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect slot) {
        if (m_image == nullptr) return;
        Gdiplus::Graphics graphics(cache);
        DrawStripFrame(graphics, m_image, static_cast<int>(m_image->GetWidth()),
                       static_cast<int>(m_image->GetHeight()), 0, slot);
    });
}

int CHelpButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_enabled || m_title.empty()) return 0;
    if (!m_rect.PtInRect(point)) {
        HideHoverBubble(*this);  // only when this button showed it last (or has no id)
        return 0;
    }
    ShowHoverBubble(*this, m_title, CPoint(m_rect.right, m_rect.top + kBubbleDrop), kBubbleRight);
    return 1;
}

}  // namespace Vela
