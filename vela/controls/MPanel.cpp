#include "vela/MPanel.h"

#include <algorithm>
#include <cstdint>

#include "controls/ListLock.h"
#include "core/ControlFactory.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"

namespace Vela {
namespace {

bool Meets(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CRect Intersection(const CRect& a, const CRect& b) {
    CRect r(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom));
    return r.IsEmpty() ? CRect() : r;
}

CRect Union(const CRect& a, const CRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    return CRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom));
}

// (virtual - visible) x position / range in 64 bits (a pixel range of ten thousand 30-pixel
// rows overflows 32), 0 unless the virtual size exceeds the visible one and the range is
// positive.
int Offset(int virtualSize, int visible, int position, int range) {
    if (virtualSize <= visible || range <= 0) return 0;
    return static_cast<int>(static_cast<int64_t>(virtualSize - visible) * position / range);
}

}  // namespace

MPanel::MPanel(MObject* parent, unsigned id, CRect rect, int visible)
    : MControlFont(parent, id, rect, nullptr, visible, 1, 1),
      m_vertical(new CScrollVertical(this, kVerticalBarId, CRect(-5, 0, 0, 0), 1)),
      m_horizontal(new CScrollHorizontal(this, kHorizontalBarId, CRect(0, -5, 0, 0), 1)) {
    m_dblClk = 1;
    Base::LockScope lock(*m_controlLock);
    m_controls.push_back(m_vertical);
    m_controls.push_back(m_horizontal);
}

MPanel::~MPanel() = default;

void MPanel::InitControl(PaintManager*) {
    m_overlap = 1;
    m_vertical->SetManager(m_host);  // the bars load their images now
    m_horizontal->SetManager(m_host);
}

CScrollVertical* MPanel::GetScrollVertical() { return m_vertical; }
CScrollHorizontal* MPanel::GetScrollHorizontal() { return m_horizontal; }
void MPanel::SetVirtualHeight(int height) { m_virtualHeight = height; }
void MPanel::SetVirtualWidth(int width) { m_virtualWidth = width; }
int MPanel::GetVirtualHeight() const { return m_virtualHeight; }
int MPanel::GetVirtualWidth() const { return m_virtualWidth; }
void MPanel::SetEnableScroll(int enable) { m_scrollEnabled = enable; }
int MPanel::GetEnableScroll() const { return m_scrollEnabled; }

bool MPanel::IsBar(const MControl* control) const {
    return control == m_vertical || control == m_horizontal;
}

bool MPanel::IsArea(const MControl* control) {
    // Without the area list's lock: a repaint request can come while the control list's
    // lock is held (a radio button resetting its group), and a walk never holds both. Only
    // the window thread changes the lists.
    return std::find(m_areas.begin(), m_areas.end(), control) != m_areas.end();
}

CPoint MPanel::GetScrollOffset() const {
    if (!m_scrollEnabled) return CPoint();
    return CPoint(Offset(m_virtualWidth, m_rect.Width(), m_horizontal->GetScrollCurrentPos(),
                         m_horizontal->GetScrollMaxRange()),
                  Offset(m_virtualHeight, m_rect.Height(), m_vertical->GetScrollCurrentPos(),
                         m_vertical->GetScrollMaxRange()));
}

CRect MPanel::ContentView() const {
    CRect view = m_rect;
    const CPoint offset = GetScrollOffset();
    view.Offset(offset.x, offset.y);
    return view;
}

// --- Factory ---------------------------------------------------------------------------------

MControl* MPanel::CreateArea(const wchar_t* className, unsigned id, CRect rect,
                             const wchar_t* title, int a, int b) {
    return CreateControl(0, this, className, id, rect, title, a, b);
}

MControl* MPanel::CreateControl(const wchar_t* className, unsigned id, CRect rect,
                                const wchar_t* title, int a, int b) {
    return CreateControl(1, this, className, id, rect, title, a, b);
}

MControl* MPanel::CreateControl(unsigned kind, MObject* parent, const wchar_t* className,
                                unsigned id, CRect rect, const wchar_t* title, int a, int b) {
    if (className == nullptr || *className == L'\0') return nullptr;
    MControl* control =
        ConstructControl(kPanelFactory, className, parent, id, rect, title, a, b);
    if (control == nullptr) return nullptr;
    if (m_host != nullptr) control->SetManager(m_host);  // also its InitControl
    if (kind == 0) {
        Base::LockScope lock(*m_areaLock);
        m_areas.push_back(control);
    } else if (kind == 1) {
        Base::LockScope lock(*m_controlLock);
        m_controls.push_back(control);
    }
    return control;
}

// --- Painting --------------------------------------------------------------------------------

int MPanel::DrawControl(HDC&, CRect) { return 1; }

int MPanel::DrawSubControls(HDC& target, CRect clip) {
    const CRect visible = Intersection(m_rect, clip);
    Base::LockScope lock(*m_controlLock);
    if (!visible.IsEmpty()) {
        const CPoint offset = GetScrollOffset();
        CRect view = visible;  // the part to paint, in content coordinates
        view.Offset(offset.x, offset.y);
        // Order matters: the clip is set in window coordinates before the origin moves, so
        // the content is drawn shifted and cut at the panel's edges.
        const int saved = ::SaveDC(target);
        ::IntersectClipRect(target, visible.left, visible.top, visible.right, visible.bottom);
        ::OffsetViewportOrgEx(target, -offset.x, -offset.y, nullptr);
        for (MControl* child : m_controls) {
            if (IsBar(child) || !child->IsVisible() || !Meets(child->GetRect(), view)) continue;
            child->Draw(target, view);
        }
        ::RestoreDC(target, saved);
    }
    for (MControl* bar : {static_cast<MControl*>(m_vertical), static_cast<MControl*>(m_horizontal)}) {
        if (bar->IsVisible()) bar->Draw(target, clip);  // over the content, unshifted
    }
    return 1;
}

void MPanel::SetUpdate(int update, unsigned long backColor) {
    // Without the lock, as MControl's: only the window thread changes the lists.
    m_update = update;
    const CRect view = ContentView();
    for (MControl* child : m_controls) {
        const CRect& within = IsBar(child) ? m_rect : view;
        if (Meets(child->GetRect(), within)) child->SetUpdate(update, backColor);
    }
}

long MPanel::OnControlUpdate(CRect rect, int update, MControl* from) {
    if (from == nullptr) return 0;
    if (update) from->SetUpdate(0, 0);
    const bool content = !IsBar(from) && !IsArea(from);
    if (m_overlap && content) {
        // What lies over the child in the content is drawn again with it.
        bool after = false;
        for (MControl* child : m_controls) {  // without the lock, as a repaint request runs
            if (child == from) {
                after = true;
                continue;
            }
            if (!after || IsBar(child) || !child->IsVisible() || !Meets(child->GetRect(), rect)) {
                continue;
            }
            child->SetUpdate(0, 0);
            rect = Union(rect, child->GetRect());
        }
    }
    if (content) {
        const CPoint offset = GetScrollOffset();
        rect.Offset(-offset.x, -offset.y);
    }
    rect = Intersection(rect, m_rect);
    if (!rect.IsEmpty()) UpdateControl(rect, 0, 0);  // marked above; the window repaints it
    return 0;
}

// --- Input -----------------------------------------------------------------------------------

int MPanel::OnMousePointChange(CPoint& point) {
    if (!m_scrollEnabled) return 0;
    if (m_rect.Height() >= m_virtualHeight && m_rect.Width() >= m_virtualWidth) return 0;
    const CPoint offset = GetScrollOffset();
    point.x += offset.x;
    point.y += offset.y;
    return 1;
}

int MPanel::OnCheckMouseResponse(unsigned, CPoint) { return 1; }

long MPanel::OnWindowMessage(unsigned message, unsigned wParam, long lParam) {
    Base::LockScope lock(*m_controlLock);
    for (MControl* child : m_controls) {
        if (child->OnWindowMessage(message, wParam, lParam)) return 1;
    }
    return 0;
}

long MPanel::OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                           long lParam) {
    return OnMessage(static_cast<unsigned>(id), static_cast<unsigned>(code),
                     static_cast<unsigned>(wParam), lParam);
}

long MPanel::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
    if (code == Notify::kPosition && (id == kVerticalBarId || id == kHorizontalBarId)) {
        SetUpdate(0, 0);  // the content in view at the new position
        UpdateControl(1, 0);
    }
    return m_parent != nullptr ? m_parent->OnBaseMessage(id, code, wParam, lParam) : 0;
}

void MPanel::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    Base::LockScope lock(*m_controlLock);
    for (MControl* child : m_controls) {
        if ((child->IsEnabled() != 0) != (enabled != 0)) child->SetEnabled(enabled);
    }
}

int MPanel::OnControlScroll(int, unsigned direction, CPoint) {
    if (!m_scrollEnabled || m_virtualHeight < m_rect.Height()) return 0;
    if (m_vertical->ScrollRow(direction == 1 ? 1 : -1)) {
        SetUpdate(0, 0);
        UpdateControl(1, 0);
        m_vertical->UpdateControl(1, 0);
    }
    return 1;  // consumed even at the end of the range
}

}  // namespace Vela
