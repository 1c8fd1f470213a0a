// What MPicture, CPhotoFrame and CSliderPicture share:
//   LoadOwnedPicture  a control's own image (not the host's registry) from the skin folder or
//                     from the application's module, with the frame size of a strip
//   PictureFit        how a picture is fitted into a rectangle (enumShowMode), and
//   DrawFitted        drawing its first frame that way
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/Geometry.h"
#include "vela/MPicture.h"

namespace Vela {

// Releases owner's image first, then loads the skin folder's file name (or the resource id of
// type of Manager's instance) into it. On success frame is one frame of a strip of count
// frames side by side and the result is 1; otherwise owner stays empty, frame is (0, 0) and
// the result is 0. A count below 1 is refused before anything is released (0).
int LoadOwnedPicture(std::unique_ptr<Gdiplus::Image>& owner, const wchar_t* name, int count,
                     CSize& frame);
int LoadOwnedPicture(std::unique_ptr<Gdiplus::Image>& owner, unsigned id,
                     const std::wstring& type, int count, CSize& frame);

struct PictureFit {
    enumShowMode mode = ShowModeNormal;
    int border = 4;  // ShowModeFrame's border
    int midLeft = 0, midTop = 0, midRight = 0, midBottom = 0;  // ShowModeFrameMID's
    CRect custom;  // ShowModeCustom's source rectangle, in image pixels
    unsigned hAlign = 0, vAlign = 4;  // ShowModeNormal's placement (MControlFont's values)
};

// The first frame (frame.cx x frame.cy from the image's top-left) of image in area as fit
// says: 0 own size placed by the alignment, 1 tiled from the top-left with the last row and
// column cut, 2 stretched, 3 nine-grid with the border, 4 nine-grid with four borders,
// 5 the custom source rectangle stretched; other modes and a missing image draw nothing.
void DrawFitted(Gdiplus::Graphics& graphics, Gdiplus::Image* image, CSize frame,
                const PictureFit& fit, CRect area);

}  // namespace Vela
