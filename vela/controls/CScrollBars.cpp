// The two scroll bars: their images and drawing; the thumb's geometry and the mouse are
// MScroll's. The bars differ only in their axis (m_vertical, set by their constructors), so
// one body serves both.
#include <windows.h>

#include "controls/SlotPainting.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/ControlHost.h"
#include "vela/PaintManager.h"

namespace Vela {
namespace {

const int kCap = 6;                      // pixels of each end slice
const Gdiplus::ARGB kLine = 0xC8141414;  // the horizontal bar's middle line

}  // namespace

// --- The body, for either axis ---------------------------------------------------------------

int MScroll::SetBarImage(unsigned id, const std::wstring& type, int count) {
    if (m_host == nullptr || id == 0) return 0;
    return TakeBarImage(m_host->AddImgResInfo(id, type.c_str(), count, 0));
}

int MScroll::SetBarImage(const wchar_t* name, int count) {
    if (m_host == nullptr || name == nullptr) return 0;
    return TakeBarImage(m_host->AddImgResInfo(name, count));
}

int MScroll::TakeBarImage(const ImgResInfo* info) {
    if (info == nullptr || !info->image) return 0;
    const int rows = m_vertical ? 1 : 4;
    m_image = info->image.get();
    m_frameWidth = static_cast<int>(m_image->GetWidth()) / 3;
    m_frameHeight = static_cast<int>(m_image->GetHeight()) / rows;
    SetUpdate(0, 0);  // no repaint request: the next paint draws with it
    return 1;
}

void MScroll::LoadBarImage(PaintManager* manager) {
    const UINT resourceId = manager == nullptr ? 0
                            : m_vertical       ? manager->GetScrollVID()
                                               : manager->GetScrollHID();
    if (resourceId != 0 && SetImage(resourceId, L"PNG", 4)) return;
    SetImage(m_vertical ? L"img_scroll_v.png" : L"img_scroll_h.png", 1);
}

void MScroll::DrawBarFrame(Gdiplus::Graphics& graphics, int column, int row, CRect rect,
                           int slotLeft) {
    if (m_image == nullptr) return;
    const int fw = m_frameWidth, fh = m_frameHeight;
    rect.Offset(slotLeft - m_rect.left, -m_rect.top);
    const CRect frame(column * fw, row * fh, column * fw + fw, row * fh + fh);
    DrawSlicedFrame(graphics, m_image, frame, rect, m_vertical, kCap);
}

// Two slots: slot 1 keeps what lies behind the bar with the track (vertical: the track column
// under the thumb, frame 0; horizontal: a line across the middle); slot 0, the one shown, is
// slot 1 with the thumb over it (vertical: frame 1 under the pointer, else 2; horizontal: row
// 1, 2 or 3 by its state). A thumb that moved or changed its look makes slot 0 again only:
// the long track is not drawn again on every step.
int MScroll::DrawBar(HDC& target) {
    const DrawnBar drawn{m_rect, m_image, m_scrollable,
                         m_vertical ? m_thumb.left : 0, m_vertical ? m_thumb.right : 0,
                         m_thumb, m_thumbState};
    if (drawn.rect != m_drawn.rect || drawn.image != m_drawn.image ||
        drawn.scrollable != m_drawn.scrollable || drawn.trackLeft != m_drawn.trackLeft ||
        drawn.trackRight != m_drawn.trackRight) {
        m_update = 0;  // the track too
    } else if (drawn.thumb != m_drawn.thumb || drawn.thumbState != m_drawn.thumbState) {
        SlotCache::Forget(*this, 0);
    }
    m_drawn = drawn;
    const HDC base = SlotCache::Prepare(*this, target, 2, 1, {[this](HDC cache, int, CRect all) {
        if (!m_scrollable) return;
        Gdiplus::Graphics graphics(cache);
        if (m_vertical) {
            DrawBarFrame(graphics, 0, 0,
                         CRect(m_thumb.left, m_rect.top, m_thumb.right, m_rect.bottom), all.left);
        } else {
            Gdiplus::SolidBrush line{Gdiplus::Color(kLine)};
            graphics.FillRectangle(&line, all.left, all.Height() / 2, all.Width(), 1);
        }
    }});
    if (base == nullptr) return 1;
    return SlotCache::Draw(
        *this, target, 2, 0,
        [this](HDC cache, int, CRect all) {
            ::BitBlt(cache, all.left, all.top, all.Width(), all.Height(), cache, all.right,
                     all.top, SRCCOPY);  // slot 1
            if (!m_scrollable) return;
            Gdiplus::Graphics graphics(cache);
            if (m_vertical) {
                DrawBarFrame(graphics, m_thumbState == ThumbHover ? 1 : 2, 0, m_thumb, all.left);
            } else {
                DrawBarFrame(graphics, 0, m_thumbState + 1, m_thumb, all.left);  // rows 1 to 3
            }
        },
        SlotCache::kOwnBackground);
}

// --- The two bars ----------------------------------------------------------------------------

CScrollVertical::CScrollVertical(MObject* parent, unsigned id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    SetRange();
}

CScrollVertical::~CScrollVertical() = default;

CScrollHorizontal::CScrollHorizontal(MObject* parent, unsigned id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    m_vertical = false;
    SetRange();
}

CScrollHorizontal::~CScrollHorizontal() = default;

// The overrides both bars share, written once: each goes to the body above.
#define VELA_SCROLL_BAR_OVERRIDES(Bar)                                                         \
    void Bar::InitControl(PaintManager* manager) { LoadBarImage(manager); }                     \
    int Bar::DrawControl(HDC& target, CRect) { return DrawBar(target); }                        \
    int Bar::SetImage(unsigned id, const std::wstring& type, int count) {                       \
        return SetBarImage(id, type, count);                                                    \
    }                                                                                           \
    int Bar::SetImage(const wchar_t* name, int count) { return SetBarImage(name, count); }      \
    int Bar::MoveRange(int d) { return MoveThumb(d); }                                          \
    int Bar::SetRange() { return LayThumb(false); }                                             \
    int Bar::OnControlMouseMove(unsigned, CPoint p) { return BarMouseMove(p); }                 \
    int Bar::OnControlLButtonDown(unsigned, CPoint p) { return BarLButtonDown(p); }             \
    int Bar::OnControlLButtonUp(unsigned, CPoint p) { return BarLButtonUp(p); }

VELA_SCROLL_BAR_OVERRIDES(CScrollVertical)
VELA_SCROLL_BAR_OVERRIDES(CScrollHorizontal)
#undef VELA_SCROLL_BAR_OVERRIDES

int CScrollVertical::SetRangeEx() { return LayThumb(true); }

}  // namespace Vela
