// MControl: routing of mouse, wheel, key and timer events down the tree.
#include "vela/MControl.h"

#include "controls/DeletionWatch.h"
#include "controls/ListLock.h"
#include "vela/ControlHost.h"

namespace Vela {
namespace {

// The lParam of a notification that carries a point: its address.
long PointAddress(CPoint* point) {
    return static_cast<long>(reinterpret_cast<LONG_PTR>(point));
}

}  // namespace

// A container's own scroll bars (ScrollBarId) are not scrolled with its content: they get the
// point as it came in, everything else the translated one.
CPoint MControl::ChildPoint(const MControl* child, CPoint incoming, CPoint translated) const {
    return IsOwnBar(child) ? incoming : translated;
}

// The bars lie over the content's edge: where one of them is, it takes the mouse, also when
// a child of the content (after the bars in the list) reaches under it.
bool MControl::IsOwnBar(const MControl* child) {
    return child->m_id == kVerticalBarId || child->m_id == kHorizontalBarId;
}

void MControl::TakeHover(MControl* child) {
    if (m_hover == nullptr || !IsOwnBar(m_hover)) m_hover = child;
}

int MControl::OnMouseMove(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    CPoint translated = point;
    OnMousePointChange(translated);

    if (m_hover != nullptr) {
        // A held button keeps the mouse on the hover child even outside it.
        const CPoint p = ChildPoint(m_hover, point, translated);
        if ((m_hover->PtInRect(p) && m_hover->OnCheckMouseResponse(flags, p)) || m_press) {
            return m_hover->OnMouseMove(flags, p) ? 1 : 0;
        }
    }
    const bool hadHover = m_hover != nullptr;
    m_hover = nullptr;

    // The control's own rectangle lies where the point came in; only its content is scrolled.
    if (!m_tooltip.empty() && m_rect.PtInRect(point) &&
        OnCheckMouseResponse(flags, translated) && m_host != nullptr &&
        m_host->GetTooltipCtrlID() != static_cast<int>(m_id)) {
        m_host->SetTooltip(m_tooltip, m_rect);
        m_host->SetTooltipCtrlID(static_cast<int>(m_id));
    }
    OnControlSetCursor(flags, translated);
    // A drag reports each new position: the parent may delete this control in its handler.
    DeletionWatch watch(this, nullptr);
    int result = OnControlMouseMove(flags, translated);
    if (watch.Deleted(this) || m_press) return result;

    {
        // Every child hears the move so it can update its own hover state; the last one that
        // takes it and contains its point becomes the hover child (a container's own bar
        // stays it).
        Base::LockScope lock(*m_controlLock);
        for (MControl* child : m_controls) {
            const CPoint p = ChildPoint(child, point, translated);
            if (child->OnMouseMove(flags, p)) {
                result = 1;
                if (child->PtInRect(p)) TakeHover(child);
            }
        }
    }
    return hadHover || m_hover != nullptr ? 1 : result;
}

void MControl::HoverChildUnderPress(CPoint point, CPoint translated) {
    Base::LockScope lock(*m_controlLock);
    for (MControl* child : m_controls) {
        const CPoint p = ChildPoint(child, point, translated);
        if (child->PtInRect(p) && child->m_visible && child->m_enabled && child->m_response) {
            TakeHover(child);
        }
    }
}

int MControl::RoutePress(unsigned flags, CPoint point, RouteHandler childHandler,
                         RouteHandler ownHandler) {
    if (!m_visible || !m_response) return 0;
    CPoint translated = point;
    OnMousePointChange(translated);
    // Whether the press is inside is asked with the point as it came in: the rectangle is
    // not scrolled with the content. (With the shifted point a press on a scrolled panel's
    // bar counted as outside, the panel let the hover go while the button was held, and the
    // release went past the bar, which kept dragging with no button held.)
    m_press = m_rect.PtInRect(point) ? 1 : 0;
    HoverChildUnderPress(point, translated);
    if (m_hover != nullptr) {
        return (m_hover->*childHandler)(flags, ChildPoint(m_hover, point, translated)) ? 1 : 0;
    }
    // SetFocusControl tells the old focus control that it lost the focus, this one that it
    // has it.
    if (m_host != nullptr && m_host->GetFocusControl() != this) m_host->SetFocusControl(this);
    return (this->*ownHandler)(flags, translated);
}

int MControl::RouteRelease(unsigned flags, CPoint point, RouteHandler childHandler,
                           RouteHandler ownHandler) {
    if (!m_visible || !m_response) return 0;
    CPoint translated = point;
    OnMousePointChange(translated);
    m_press = 0;
    if (m_hover != nullptr) {
        return (m_hover->*childHandler)(flags, ChildPoint(m_hover, point, translated));
    }
    return (this->*ownHandler)(flags, translated);
}

int MControl::OnLButtonDown(unsigned flags, CPoint point) {
    return RoutePress(flags, point, &MControl::OnLButtonDown, &MControl::OnControlLButtonDown);
}

int MControl::OnLButtonUp(unsigned flags, CPoint point) {
    return RouteRelease(flags, point, &MControl::OnLButtonUp, &MControl::OnControlLButtonUp);
}

int MControl::OnLButtonDblClk(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    CPoint translated = point;
    OnMousePointChange(translated);
    m_press = 0;
    if (m_hover == nullptr) {
        // Without the double-click flag a double-click is a second press.
        if (!m_dblClk) return OnControlLButtonDown(flags, translated);
        if (m_dblClkNotify && m_rect.PtInRect(point)) {
            // The parent's handler may delete this control: then its own reaction is left out.
            DeletionWatch watch(this, nullptr);
            SendMessageW(Notify::kDoubleClick, flags, PointAddress(&translated));
            if (watch.Deleted(this)) return 1;
        }
        return OnControlLButtonDblClk(flags, translated);
    }
    return RouteDoubleClick(flags, ChildPoint(m_hover, point, translated),
                            &MControl::OnLButtonDblClk, &MControl::OnLButtonDown);
}

int MControl::RouteDoubleClick(unsigned flags, CPoint point, RouteHandler doubleClick,
                               RouteHandler press) {
    // The child's handlers may delete it (a press that closes a panel) or this control with
    // it (a handler that makes the dialog delete the container that routed the double-click):
    // what is needed after the call is read before it, and neither is touched again once
    // deleted. A child that is no longer the hover child was replaced: it is left alone too.
    MControl* hover = m_hover;
    const bool secondPress = hover->m_dblClk == 0;
    DeletionWatch watch(this, hover);
    if ((hover->*doubleClick)(flags, point)) return 1;
    if (!secondPress || watch.Deleted(this) || watch.Deleted(hover) || m_hover != hover) return 0;
    return (hover->*press)(flags, point) ? 1 : 0;
}

int MControl::OnRButtonDown(unsigned flags, CPoint point) {
    return RoutePress(flags, point, &MControl::OnRButtonDown, &MControl::OnControlRButtonDown);
}

int MControl::OnRButtonUp(unsigned flags, CPoint point) {
    return RouteRelease(flags, point, &MControl::OnRButtonUp, &MControl::OnControlRButtonUp);
}

int MControl::OnRButtonDblClk(unsigned flags, CPoint point) {
    if (!m_visible || !m_response) return 0;
    CPoint translated = point;
    OnMousePointChange(translated);
    m_press = 0;
    if (m_hover == nullptr) {
        return m_dblClk ? OnControlRButtonDblClk(flags, translated)
                        : OnControlRButtonDown(flags, translated);
    }
    return RouteDoubleClick(flags, ChildPoint(m_hover, point, translated),
                            &MControl::OnRButtonDblClk, &MControl::OnRButtonDown);
}

int MControl::OnScroll(int kind, unsigned direction, CPoint point) {
    // The wheel point is not translated.
    if (!m_visible || !m_response || !m_enabled) return 0;
    // A hover child that does not take the wheel (a check box in a scrolling list) leaves it
    // to this control and the other children.
    if (m_hover != nullptr && m_hover->PtInRect(point) &&
        m_hover->OnCheckMouseResponse(0, point) && m_hover->OnScroll(kind, direction, point)) {
        return 1;
    }
    if (!m_rect.PtInRect(point)) return 0;
    if (OnControlScroll(kind, direction, point)) return 1;
    Base::LockScope lock(*m_controlLock);
    for (MControl* child : m_controls) {
        if (child->PtInRect(point) && child->OnScroll(kind, direction, point)) return 1;
    }
    return 0;
}

int MControl::OnKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    if (!m_visible) return 0;
    // Down the chain of focused children to the deepest one.
    MControl* current = this;
    for (;;) {
        if (!current->m_response) return 0;
        MControl* focused = nullptr;
        {
            Base::LockScope lock(*current->m_controlLock);
            for (MControl* child : current->m_controls) {
                if (child->m_focused) {
                    focused = child;
                    break;
                }
            }
        }
        if (focused == nullptr) break;
        if (!focused->m_visible) return 0;
        current = focused;
    }

    if (current->m_hover != nullptr && current->m_hover->OnKeyDown(key, repeat, flags)) return 1;
    auto notify = [&] {
        if (current->m_keyNotify) {
            current->SendMessageW(Notify::kKey, key, static_cast<long>(flags));
        }
    };
    // The control's reaction may make its parent delete it (a spin field's report that
    // closes the dialog): then it is not touched again.
    DeletionWatch watch(current, nullptr);
    if (current->OnControlKeyDown(key, repeat, flags)) {
        if (!watch.Deleted(current)) notify();
        return 1;
    }
    bool consumed = false;
    {
        Base::LockScope lock(*current->m_controlLock);
        for (MControl* child : current->m_controls) {
            if (child->OnKeyDown(key, repeat, flags)) {
                consumed = true;
                break;
            }
        }
    }
    notify();
    return consumed ? 1 : 0;
}

int MControl::OnKeyUp(unsigned, unsigned, unsigned) { return 0; }

int MControl::OnTimer() {
    int result = OnControlTimer();
    // Never waits for the list: while another thread holds it (the window thread painting or
    // changing the list), the children miss this tick. See the lock rule in the header.
    Base::TryLockScope lock(*m_controlLock);
    if (!lock.held()) return result ? 1 : 0;
    for (MControl* child : m_controls) {
        if (child->m_runTimer && child->m_visible && child->OnTimer()) result = 1;
    }
    return result ? 1 : 0;
}

}  // namespace Vela
