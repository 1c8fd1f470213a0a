/*
 * Loads a control's own image, from a skin file or a module resource, into a caller's owner and
 * works out one frame of a horizontal strip. It then draws that first frame into a rectangle the
 * way a PictureFit asks. Both loaders end in Take, and tile mode goes through DrawTiles.
 */
#include "controls/PictureFit.h"

#include <algorithm>
#include <utility>

#include "core/SkinFolder.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// Integer division gives the frame width, so a 301-pixel strip of 3 frames gives frames 100 wide
// and the last pixel column is never drawn. The callers have already refused a count below 1.
int Take(std::unique_ptr<Gdiplus::Image>& owner, std::unique_ptr<Gdiplus::Image> image,
         int count, CSize& frame) {
    // A resource whose bytes no decoder took still gives an image object: no image either.
    if (image && image->GetLastStatus() != Gdiplus::Ok) image.reset();
    owner = std::move(image);
    frame = CSize();
    if (!owner) return 0;
    frame = CSize(static_cast<LONG>(owner->GetWidth()) / count,
                  static_cast<LONG>(owner->GetHeight()));
    return 1;
}

void DrawTiles(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CSize frame, CRect area) {
    const int fw = frame.cx, fh = frame.cy, w = area.Width(), h = area.Height();
    // A zero-sized frame, as from a strip narrower than count, would make the loop bounds below
    // divide by zero.
    if (fw <= 0 || fh <= 0) return;
    // Columns run to w / fw inclusive so that a partial last column is drawn cut. For example, w =
    // 250 and fw = 100 give c = 0, 1, 2, and the last tile is 50 wide.
    for (int c = 0; c <= w / fw; ++c) {
        for (int r = 0; r <= h / fh; ++r) {
            const int restW = w - c * fw, restH = h - r * fh;
            if (restW < 0 || restH < 0) continue;
            const int tw = std::min(fw, restW), th = std::min(fh, restH);
            graphics.DrawImage(image, Gdiplus::Rect(area.left + c * fw, area.top + r * fh, tw, th),
                               0, 0, tw, th, Gdiplus::UnitPixel);
        }
    }
}

}  // namespace

int LoadOwnedPicture(std::unique_ptr<Gdiplus::Image>& owner, const wchar_t* name, int count,
                     CSize& frame) {
    if (count < 1) return 0;  // no strip has fewer than one frame: nothing changes
    owner.reset();  // the old image goes first, whatever the load gives
    return Take(owner, std::unique_ptr<Gdiplus::Image>(MRender::LoadImageFromFile(SkinPath(name))),
                count, frame);
}

int LoadOwnedPicture(std::unique_ptr<Gdiplus::Image>& owner, unsigned id,
                     const std::wstring& type, int count, CSize& frame) {
    if (count < 1) return 0;
    owner.reset();
    return Take(owner,
                std::unique_ptr<Gdiplus::Image>(
                    MRender::LoadImageFromIDResource(id, type, Manager::GetInstance())),
                count, frame);
}

void DrawFitted(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CSize frame,
                const PictureFit& fit, CRect area) {
    if (image == nullptr) return;
    const int w = area.Width(), h = area.Height();
    const int fw = frame.cx, fh = frame.cy;
    switch (fit.mode) {
    case ShowModeNormal: {
        // hAlign 0 puts the frame left, 2 right and any other value centres it. A frame larger
        // than the area gets a negative offset, so w = 100 and fw = 140, centred, give x = -20.
        const int x = fit.hAlign == 0 ? 0 : fit.hAlign == 2 ? w - fw : (w - fw) / 2;
        const int y = fit.vAlign == 0 ? 0 : fit.vAlign == 8 ? h - fh : (h - fh) / 2;
        graphics.DrawImage(image, Gdiplus::Rect(area.left + x, area.top + y, fw, fh), 0, 0, fw,
                           fh, Gdiplus::UnitPixel);
        break;
    }
    case ShowModeTile:
        DrawTiles(graphics, image, frame, area);
        break;
    case ShowModeStretch:
        // Only the first frame's rectangle is stretched, never the whole strip.
        graphics.DrawImage(image, Gdiplus::Rect(area.left, area.top, w, h), 0, 0, fw, fh,
                           Gdiplus::UnitPixel);
        break;
    case ShowModeFrame:
        MRender::DrawImageFrame(graphics, image, area, 0, 0, fw, fh, fit.border);
        break;
    case ShowModeFrameMID:
        MRender::DrawImageFrameMID(graphics, image, area, 0, 0, fw, fh, fit.midLeft, fit.midTop,
                                   fit.midRight, fit.midBottom);
        break;
    case ShowModeCustom:
        // Here the source is fit.custom in image pixels and frame is not used.
        graphics.DrawImage(image, Gdiplus::Rect(area.left, area.top, w, h), fit.custom.left,
                           fit.custom.top, fit.custom.Width(), fit.custom.Height(),
                           Gdiplus::UnitPixel);
        break;
    }
}

}  // namespace Vela
