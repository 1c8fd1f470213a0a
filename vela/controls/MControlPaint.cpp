// MControl: the cached renderings and the painting order of a control and its children.
#include "vela/MControl.h"

#include <gdiplus.h>

#include "controls/CacheDC.h"
#include "controls/ListLock.h"
#include "render/Rects.h"
#include "vela/Manager.h"

namespace Vela {

void MControl::UpdateMemDC(HDC& target, int width, int height) {
    m_update = 1;
    m_memDC->ForgetRendered();  // rendered again from here, slot by slot
    if (m_memDC->HasSize(width, height)) return;
    m_memDC->Create(target, width, height);
}

void MControl::UpdateAnimateDC(HDC& target, int width, int height) {
    m_animateDC->Create(target, width, height);
    m_animate = 1;
}

HDC MControl::GetMemDC() const { return m_memDC->dc(); }
HDC MControl::GetAnimateDC() const { return m_animateDC->dc(); }

int MControl::Draw(HDC& target, CRect clip) {
    if (!m_visible || !Intersects(clip, m_rect)) return 0;
    // Order matters: the areas lie behind the control, the controls in front of it, and
    // later controls over earlier ones.
    {
        Base::LockScope lock(*m_areaLock);
        for (MControl* area : m_areas) {
            if (Intersects(area->m_rect, m_rect)) area->Draw(target, clip);
        }
    }
    DrawControl(target, clip);
    DrawSubControls(target, clip);
    return 1;
}

int MControl::DrawSubControls(HDC& target, CRect clip) {
    Base::LockScope lock(*m_controlLock);
    for (MControl* control : m_controls) {
        if (control->m_visible) control->Draw(target, clip);
    }
    return 1;
}

void MControl::SetUpdate(int update, unsigned long backColor) {
    // Without the lock: it runs on the window thread, the only one that changes the lists.
    m_update = update;
    for (MControl* control : m_controls) {
        if (Intersects(control->m_rect, m_rect)) control->SetUpdate(update, backColor);
    }
}

void MControl::PaintFocusMark(HDC cache, CRect rect) {
    if (rect.Width() < 2 || rect.Height() < 2) return;
    Gdiplus::Graphics graphics(cache);
    Gdiplus::Pen pen{Gdiplus::Color(Manager::GetSelectColor()), 1.0f};
    graphics.DrawRectangle(&pen, static_cast<INT>(rect.left), static_cast<INT>(rect.top),
                           static_cast<INT>(rect.Width() - 1), static_cast<INT>(rect.Height() - 1));
}

}  // namespace Vela
