// MRender: nine-grid drawing of skin images.
#include "vela/MRender.h"

namespace Vela {
namespace {

// One part: destination (x, y, width, height) from source (x, y, width, height), in pixels.
// Scaled, a part may come out without its first row or column under Wine (a seam across the
// frame at some sizes). A stretched part is therefore drawn one pixel larger towards the top
// and left, into its neighbour, and the neighbours are drawn after it: centre, then edges,
// then corners, which are copied at their own size.
// intoLeft, intoTop: whether the frame has a part left of and above this one.
void DrawPart(Gdiplus::Graphics& graphics, Gdiplus::Image* image, int dx, int dy, int dw, int dh,
              int sx, int sy, int sw, int sh, bool intoLeft = false, bool intoTop = false) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const int growX = dw != sw && intoLeft ? 1 : 0;
    const int growY = dh != sh && intoTop ? 1 : 0;
    graphics.DrawImage(image, Gdiplus::Rect(dx - growX, dy - growY, dw + growX, dh + growY), sx,
                       sy, sw, sh, Gdiplus::UnitPixel);
}

}  // namespace

void MRender::DrawImageFrame(Gdiplus::Graphics& graphics, Gdiplus::Image* image,
                             const CRect& dst, int srcX, int srcY, int srcWidth, int srcHeight,
                             int border) {
    DrawImageFrameMID(graphics, image, dst, srcX, srcY, srcWidth, srcHeight, border, border,
                      border, border);
}

void MRender::DrawImageFrameMID(Gdiplus::Graphics& graphics, Gdiplus::Image* image,
                                const CRect& dst, int srcX, int srcY, int srcWidth,
                                int srcHeight, int l, int t, int r, int b) {
    if (image == nullptr) return;
    const int L = dst.left, T = dst.top, R = dst.right, B = dst.bottom;
    const int midW = R - L - l - r, midH = B - T - t - b;                // destination middles
    const int srcMidW = srcWidth - l - r, srcMidH = srcHeight - t - b;  // source middles
    const int srcR = srcX + srcWidth, srcB = srcY + srcHeight;

    // Stretched parts first (see DrawPart), the corners last.
    const bool left = l > 0, top = t > 0;
    DrawPart(graphics, image, L + l, T + t, midW, midH, srcX + l, srcY + t, srcMidW, srcMidH,
             left, top);                                                                  // centre
    DrawPart(graphics, image, L, T + t, l, midH, srcX, srcY + t, l, srcMidH, false, top);  // left
    DrawPart(graphics, image, L + l, T, midW, t, srcX + l, srcY, srcMidW, t, left);        // top
    DrawPart(graphics, image, R - r, T + t, r, midH, srcR - r, srcY + t, r, srcMidH, true,
             top);                                                                        // right
    DrawPart(graphics, image, L + l, B - b, midW, b, srcX + l, srcB - b, srcMidW, b, left,
             true);                                                                       // bottom
    DrawPart(graphics, image, L, T, l, t, srcX, srcY, l, t);                               // top-left
    DrawPart(graphics, image, R - r, T, r, t, srcR - r, srcY, r, t);                       // top-right
    DrawPart(graphics, image, L, B - b, l, b, srcX, srcB - b, l, b);                       // bottom-left
    DrawPart(graphics, image, R - r, B - b, r, b, srcR - r, srcB - b, r, b);               // bottom-right
}

}  // namespace Vela
