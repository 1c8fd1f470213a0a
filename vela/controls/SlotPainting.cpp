#include "controls/SlotPainting.h"

#include <algorithm>
#include <memory>

#include "controls/CacheDC.h"
#include "vela/MControl.h"

namespace Vela {

// --- SlotCache -------------------------------------------------------------------------------

int SlotCache::Draw(MControl& control, HDC& target, int slots, int shown,
                    const PaintSlot& paint, Background background) {
    return Draw(control, target, slots, shown, {paint}, background);
}

int SlotCache::Draw(MControl& control, HDC& target, int slots, int shown,
                    std::initializer_list<PaintSlot> layers, Background background) {
    HDC cache = Prepare(control, target, slots, shown, layers, background);
    if (cache == nullptr) return 1;
    const CRect place = control.m_rect;
    const int w = place.Width(), h = place.Height();
    ::BitBlt(target, place.left, place.top, w, h, cache, w * shown, 0, SRCCOPY);
    return 1;
}

HDC SlotCache::Prepare(MControl& control, HDC& target, int slots, int slot,
                       std::initializer_list<PaintSlot> layers, Background background) {
    const CRect place = control.m_rect;
    const int w = place.Width(), h = place.Height();
    if (w <= 0 || h <= 0 || slots < 1 || slots > MControl::CacheDC::kMaxSlots) return nullptr;
    if (slot < 0 || slot >= slots) return nullptr;
    // The cache's validity rule, decided here and nowhere else: the slots are forgotten only
    // while the control is marked out of date (its update flag 0: not painted yet, or
    // SetUpdate(0, ...) after a repaint request with update set), or one by one (Forget);
    // each is rendered again when it is shown next. Otherwise a rendered slot is valid,
    // whatever now lies behind the control, and a paint is one block copy of it.
    if (!control.m_update) control.UpdateMemDC(target, slots * w, h);  // same size: kept
    if (!control.m_memDC->Rendered(slot)) RenderSlot(control, target, slot, layers, background);
    return control.GetMemDC();
}

void SlotCache::Forget(MControl& control, int slot) { control.m_memDC->ForgetRendered(slot); }

void SlotCache::RenderSlot(MControl& control, HDC& target, int slot,
                           std::initializer_list<PaintSlot> layers, Background background) {
    const CRect place = control.m_rect;
    const int w = place.Width(), h = place.Height();
    const CRect rect(slot * w, 0, slot * w + w, h);
    HDC cache = control.GetMemDC();
    // Cut at the slot: the other slots may hold renderings already. Restored after, with
    // whatever the painters left selected.
    const int saved = ::SaveDC(cache);
    ::IntersectClipRect(cache, rect.left, rect.top, rect.right, rect.bottom);
    if (background == kCopyBackground) {
        ::BitBlt(cache, rect.left, 0, w, h, target, place.left, place.top, SRCCOPY);
    }
    for (const PaintSlot& paint : layers) paint(cache, slot, rect);
    if (saved != 0) ::RestoreDC(cache, saved);
    control.m_memDC->MarkRendered(slot);
}

namespace {

// The source rectangle of image as a bitmap of its own, so that a stretched draw mirrors
// its own edge pixels instead of blending in the image's neighbouring pixels.
std::unique_ptr<Gdiplus::Bitmap> CopyOut(Gdiplus::Image* image, CRect src) {
    auto copy = std::make_unique<Gdiplus::Bitmap>(src.Width(), src.Height(),
                                                  PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(copy.get());
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    graphics.DrawImage(image, Gdiplus::Rect(0, 0, src.Width(), src.Height()), src.left, src.top,
                       src.Width(), src.Height(), Gdiplus::UnitPixel);
    return copy;
}

void DrawStretched(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CRect src, CRect dst) {
    if (src.Width() <= 0 || src.Height() <= 0 || dst.Width() <= 0 || dst.Height() <= 0) return;
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(image, Gdiplus::Rect(dst.left, dst.top, dst.Width(), dst.Height()),
                       src.left, src.top, src.Width(), src.Height(), Gdiplus::UnitPixel,
                       &attributes);
}

}  // namespace

void DrawSlicedFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CRect src, CRect dst,
                     bool vertical, int cap) {
    if (image == nullptr || src.Width() <= 0 || src.Height() <= 0) return;
    if (dst.Width() <= 0 || dst.Height() <= 0) return;
    std::unique_ptr<Gdiplus::Bitmap> frame = CopyOut(image, src);
    const int w = src.Width(), h = src.Height();
    if (vertical) {
        const int c = std::min(cap, std::min<int>(h / 2, dst.Height() / 2));
        DrawStretched(graphics, frame.get(), CRect(0, 0, w, c),
                      CRect(dst.left, dst.top, dst.right, dst.top + c));
        DrawStretched(graphics, frame.get(), CRect(0, c, w, h - c),
                      CRect(dst.left, dst.top + c, dst.right, dst.bottom - c));
        DrawStretched(graphics, frame.get(), CRect(0, h - c, w, h),
                      CRect(dst.left, dst.bottom - c, dst.right, dst.bottom));
    } else {
        const int c = std::min(cap, std::min<int>(w / 2, dst.Width() / 2));
        DrawStretched(graphics, frame.get(), CRect(0, 0, c, h),
                      CRect(dst.left, dst.top, dst.left + c, dst.bottom));
        DrawStretched(graphics, frame.get(), CRect(c, 0, w - c, h),
                      CRect(dst.left + c, dst.top, dst.right - c, dst.bottom));
        DrawStretched(graphics, frame.get(), CRect(w - c, 0, w, h),
                      CRect(dst.right - c, dst.top, dst.right, dst.bottom));
    }
}

void DrawStripFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int frameWidth,
                    int frameHeight, int index, CRect dst) {
    if (image == nullptr || frameWidth <= 0 || frameHeight <= 0) return;
    if (frameWidth * (index + 1) > static_cast<int>(image->GetWidth())) return;
    const Gdiplus::Rect to(dst.left, dst.top, dst.Width(), dst.Height());
    if (dst.Width() == frameWidth && dst.Height() == frameHeight) {
        graphics.DrawImage(image, to, frameWidth * index, 0, frameWidth, frameHeight,
                           Gdiplus::UnitPixel);
        return;
    }
    // Stretched: the frame is copied out first, so that the filter at its edges mirrors the
    // frame's own pixels instead of blending in the neighbouring frame's.
    Gdiplus::Bitmap frame(frameWidth, frameHeight, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics copy(&frame);
        copy.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        copy.DrawImage(image, Gdiplus::Rect(0, 0, frameWidth, frameHeight), frameWidth * index, 0,
                       frameWidth, frameHeight, Gdiplus::UnitPixel);
    }
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    graphics.DrawImage(&frame, to, 0, 0, frameWidth, frameHeight, Gdiplus::UnitPixel,
                       &attributes);
}

}  // namespace Vela
