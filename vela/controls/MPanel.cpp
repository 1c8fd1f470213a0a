#include "vela/MPanel.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "controls/ListLock.h"
#include "core/ControlFactory.h"
#include "render/Handles.h"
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

// The size of the bitmap selected into dc; false without one.
bool TargetSize(HDC dc, int& width, int& height) {
    HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP info = {};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(info), &info) == 0) return false;
    width = info.bmWidth;
    height = info.bmHeight;
    return width > 0 && height > 0;
}

}  // namespace

// A top-down 32-bit bitmap the parts of a target are copied into to be read: the target's
// own rows cannot be read in place (its DIB may run either way, and GetObject does not tell).
class MPanel::Scratch {
public:
    // Copies the part of source at its logical rectangle from (width x height pixels);
    // null when no bitmap could be made.
    const uint32_t* Copy(HDC source, POINT from, int width, int height) {
        if (width > m_width || height > m_height) {
            m_selection.reset();
            m_dc.reset(::CreateCompatibleDC(source));
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            info.bmiHeader.biWidth = std::max(width, m_width);
            info.bmiHeader.biHeight = -std::max(height, m_height);
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            m_bitmap.reset(::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
            if (!m_dc || !m_bitmap || bits == nullptr) {
                m_width = m_height = 0;
                return nullptr;
            }
            m_selection.emplace(m_dc.get(), m_bitmap.get());
            m_bits = static_cast<const uint32_t*>(bits);
            m_width = static_cast<int>(info.bmiHeader.biWidth);
            m_height = -static_cast<int>(info.bmiHeader.biHeight);
        }
        ::BitBlt(m_dc.get(), 0, 0, width, height, source, from.x, from.y, SRCCOPY);
        ::GdiFlush();
        return m_bits;
    }
    int stride() const { return m_width; }

private:
    // Declaration order is release order in reverse: out of the DC, then the DC, the bitmap.
    GdiObject<HBITMAP> m_bitmap;
    MemoryDC m_dc;
    std::optional<Selection> m_selection;
    const uint32_t* m_bits = nullptr;  // owned by m_bitmap
    int m_width = 0, m_height = 0;
};

namespace {

// FNV-1a over 32-bit words, 64 bits wide.
const uint64_t kHashStart = 14695981039346656037ull;
uint64_t Mix(uint64_t hash, uint32_t word) { return (hash ^ word) * 1099511628211ull; }

}  // namespace

// --- What the content's renderings were composed over ------------------------------------------

// A child's cached rendering holds what lay behind it where it was drawn (the window's
// background, the panel's areas, the content before it). It may be shown at another scroll
// position only when what lies behind its shown part there is the same: over a gradient or an
// image it is not, and the child is drawn again. Computed in the target's device pixels,
// before the child draws; 0 when the target's pixels cannot be read (never equal).
uint64_t MPanel::Backdrop(HDC target, const CRect& child, const CRect& view) {
    int width = 0, height = 0;
    if (!TargetSize(target, width, height)) return 0;
    const CRect shown = Intersection(child, view);
    if (shown.IsEmpty()) return 0;
    POINT corners[2] = {{shown.left, shown.top}, {shown.right, shown.bottom}};
    ::LPtoDP(target, corners, 2);
    const CRect device = Intersection(CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y),
                                      CRect(0, 0, width, height));
    // Where the shown part lies in the child (and how much of it is in the bitmap) is part of
    // what it was composed over.
    uint64_t hash = kHashStart;
    for (const LONG v : {shown.left - child.left, shown.top - child.top, shown.right - child.left,
                         shown.bottom - child.top, device.Width(), device.Height()}) {
        hash = Mix(hash, static_cast<uint32_t>(v));
    }
    if (device.IsEmpty()) return hash == 0 ? 1 : hash;
    POINT from = {device.left, device.top};
    ::DPtoLP(target, &from, 1);
    if (!m_scratch) m_scratch = std::make_unique<Scratch>();
    const uint32_t* bits = m_scratch->Copy(target, from, device.Width(), device.Height());
    if (bits == nullptr) return 0;
    for (int y = 0; y < device.Height(); ++y) {
        const uint32_t* row = bits + static_cast<size_t>(y) * m_scratch->stride();
        for (int x = 0; x < device.Width(); ++x) hash = Mix(hash, row[x]);
    }
    return hash == 0 ? 1 : hash;
}

void MPanel::DrawComposed(HDC& target, MControl* child, const CRect& view, const CPoint& offset,
                          bool overContent) {
    auto known = m_backdrops.find(child);
    const bool kept = child->GetUpdate() != 0;
    uint64_t backdrop = 0;
    if (!kept || overContent || known == m_backdrops.end() || known->second.offset != offset) {
        // Built now, shown at another scroll position than where it was built, or (a bar)
        // lying over the content, which may have moved under it: what it is composed over
        // decides.
        backdrop = Backdrop(target, child->GetRect(), view);
        if (kept && (known == m_backdrops.end() || backdrop == 0 ||
                     backdrop != known->second.backdrop)) {
            child->SetUpdate(0, 0);
        }
    }
    const bool building = child->GetUpdate() == 0;
    child->Draw(target, view);
    if (building) {
        m_backdrops[child] = Composed{offset, backdrop};
    } else if (known != m_backdrops.end()) {
        known->second.offset = offset;  // the same behind it here
    }
}

void MPanel::ForgetGoneBackdrops() {
    // Removed children leave their entries behind; they are dropped once they outnumber the
    // children (an entry whose address a new child takes is harmless: a new child is built).
    if (m_backdrops.size() <= 2 * m_controls.size() + 64) return;
    std::unordered_map<const MControl*, Composed> kept;
    for (MControl* child : m_controls) {
        auto known = m_backdrops.find(child);
        if (known != m_backdrops.end()) kept.insert(*known);
    }
    m_backdrops.swap(kept);
}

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

// The part of the panel where content shows: its rectangle less the strip of each shown,
// scrollable own bar that lies along its right or bottom edge, so that content never shows
// under a bar.
CRect MPanel::ContentArea() const {
    CRect area = m_rect;
    if (m_vertical->IsVisible() && m_vertical->IsScrollable()) {
        const CRect bar = m_vertical->GetRect();
        if (bar.right >= area.right && bar.left > area.left && bar.left < area.right) area.right = bar.left;
    }
    if (m_horizontal->IsVisible() && m_horizontal->IsScrollable()) {
        const CRect bar = m_horizontal->GetRect();
        if (bar.bottom >= area.bottom && bar.top > area.top && bar.top < area.bottom) area.bottom = bar.top;
    }
    return area;
}

int MPanel::DrawSubControls(HDC& target, CRect clip) {
    const CRect visible = Intersection(ContentArea(), clip);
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
            DrawComposed(target, child, view, offset, false);
        }
        ::RestoreDC(target, saved);
        ForgetGoneBackdrops();
    }
    for (MControl* bar : {static_cast<MControl*>(m_vertical), static_cast<MControl*>(m_horizontal)}) {
        // Over the content, unshifted.
        if (bar->IsVisible() && Meets(bar->GetRect(), clip)) {
            DrawComposed(target, bar, clip, CPoint(), true);
        }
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
        // The content is shown at the new position; its look has not changed, so the
        // children keep their renderings (see DrawComposed). The bar asked for its own.
        UpdateControl(0, 0);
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
        UpdateControl(0, 0);  // as for a bar's report: shown elsewhere, not changed
        m_vertical->UpdateControl(0, 0);  // its drawing sees the moved thumb
    }
    return 1;  // consumed even at the end of the range
}

}  // namespace Vela
