// The two scroll bars: their images and drawing; the thumb's geometry and the mouse are
// MScroll's.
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

// --- What both bars share --------------------------------------------------------------------

int MScroll::TakeBarImage(const ImgResInfo* info, int rows) {
    if (info == nullptr || !info->image) return 0;
    m_image = info->image.get();
    m_frameWidth = static_cast<int>(m_image->GetWidth()) / 3;
    m_frameHeight = static_cast<int>(m_image->GetHeight()) / rows;
    SetUpdate(0, 0);  // no repaint request: the next paint draws with it
    return 1;
}

void MScroll::LoadBarImage(UINT resourceId, const wchar_t* fileName) {
    if (resourceId != 0 && SetImage(resourceId, L"PNG", 4)) return;
    SetImage(fileName, 1);
}

void MScroll::DrawBarFrame(Gdiplus::Graphics& graphics, int column, int row, CRect rect) {
    if (m_image == nullptr) return;
    const int fw = m_frameWidth, fh = m_frameHeight;
    rect.Offset(-m_rect.left, -m_rect.top);
    DrawSlicedFrame(graphics, m_image, CRect(column * fw, row * fh, column * fw + fw, row * fh + fh),
                    rect, m_vertical, kCap);
}

// --- CScrollVertical -------------------------------------------------------------------------

CScrollVertical::CScrollVertical(MObject* parent, unsigned id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    SetRange();
}

CScrollVertical::~CScrollVertical() = default;

void CScrollVertical::InitControl(PaintManager* manager) {
    LoadBarImage(manager != nullptr ? manager->GetScrollVID() : 0, L"img_scroll_v.png");
}

int CScrollVertical::SetImage(unsigned id, const std::wstring& type, int count) {
    if (m_host == nullptr || id == 0) return 0;
    return TakeBarImage(m_host->AddImgResInfo(id, type.c_str(), count, 0), 1);
}

int CScrollVertical::SetImage(const wchar_t* name, int count) {
    if (m_host == nullptr || name == nullptr) return 0;
    return TakeBarImage(m_host->AddImgResInfo(name, count), 1);
}

int CScrollVertical::MoveRange(int d) { return MoveThumb(d); }
int CScrollVertical::SetRange() { return LayThumb(false); }
int CScrollVertical::SetRangeEx() { return LayThumb(true); }
int CScrollVertical::OnControlMouseMove(unsigned, CPoint p) { return BarMouseMove(p); }
int CScrollVertical::OnControlLButtonDown(unsigned, CPoint p) { return BarLButtonDown(p); }
int CScrollVertical::OnControlLButtonUp(unsigned, CPoint p) { return BarLButtonUp(p); }

int CScrollVertical::DrawControl(HDC& target, CRect) {
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0) return 1;
    if (!m_update) {
        UpdateMemDC(target, w, h);
        HDC mem = GetMemDC();
        ::BitBlt(mem, 0, 0, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
        if (m_scrollable) {
            Gdiplus::Graphics graphics(mem);
            DrawBarFrame(graphics, 0, 0, CRect(m_thumb.left, m_rect.top, m_thumb.right, m_rect.bottom));
            DrawBarFrame(graphics, m_thumbState == ThumbHover ? 1 : 2, 0, m_thumb);
        }
    }  // the graphics object has drawn before the bar is copied out
    ::BitBlt(target, m_rect.left, m_rect.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
    return 1;
}

// --- CScrollHorizontal -----------------------------------------------------------------------

CScrollHorizontal::CScrollHorizontal(MObject* parent, unsigned id, CRect rect, int visible)
    : MScroll(parent, id, rect, visible) {
    m_vertical = false;
    SetRange();
}

CScrollHorizontal::~CScrollHorizontal() = default;

void CScrollHorizontal::InitControl(PaintManager* manager) {
    LoadBarImage(manager != nullptr ? manager->GetScrollHID() : 0, L"img_scroll_h.png");
}

int CScrollHorizontal::SetImage(unsigned id, const std::wstring& type, int count) {
    if (m_host == nullptr || id == 0) return 0;
    return TakeBarImage(m_host->AddImgResInfo(id, type.c_str(), count, 0), 4);
}

int CScrollHorizontal::SetImage(const wchar_t* name, int count) {
    if (m_host == nullptr || name == nullptr) return 0;
    return TakeBarImage(m_host->AddImgResInfo(name, count), 4);
}

int CScrollHorizontal::MoveRange(int d) { return MoveThumb(d); }
int CScrollHorizontal::SetRange() { return LayThumb(false); }
int CScrollHorizontal::OnControlMouseMove(unsigned, CPoint p) { return BarMouseMove(p); }
int CScrollHorizontal::OnControlLButtonDown(unsigned, CPoint p) { return BarLButtonDown(p); }
int CScrollHorizontal::OnControlLButtonUp(unsigned, CPoint p) { return BarLButtonUp(p); }

int CScrollHorizontal::DrawControl(HDC& target, CRect) {
    const int w = m_rect.Width(), h = m_rect.Height();
    if (w <= 0 || h <= 0) return 1;
    if (!m_update) {
        UpdateMemDC(target, w, h);
        HDC mem = GetMemDC();
        ::BitBlt(mem, 0, 0, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
        if (m_scrollable) {
            Gdiplus::Graphics graphics(mem);
            Gdiplus::SolidBrush line{Gdiplus::Color(kLine)};
            graphics.FillRectangle(&line, 0, h / 2, w, 1);
            DrawBarFrame(graphics, 0, m_thumbState + 1, m_thumb);  // rows 1 to 3
        }
    }  // the graphics object has drawn before the bar is copied out
    ::BitBlt(target, m_rect.left, m_rect.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
    return 1;
}

}  // namespace Vela
