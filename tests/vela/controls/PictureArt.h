// PictureArt: the photo and the frame overlays that the picture tests write into the skin
// folder (SkinFiles), and what they show.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/controls/SkinKit.h"

namespace VelaPictureArt {

const wchar_t kPhoto[] = L"vela_pf_photo.png";        // 100 x 80, kPhotoRgb
const wchar_t kOverlay3[] = L"vela_pf_overlay3.png";  // 3 frames of 40 x 40: kBorders[0..2]
const wchar_t kOverlay2[] = L"vela_pf_overlay2.png";  // 2 frames: kBorders[0..1]
const wchar_t kOverlay1[] = L"vela_pf_overlay1.png";  // 1 frame: kBorders[0]
const DWORD kPhotoRgb = 0x808080;
const DWORD kBorders[3] = {0xFF0000, 0x00C000, 0x0000FF};  // normal, hover, pressed
const int kOverlayFrame = 40, kOverlayBorder = 12;

// A 12-pixel frame of colour with a clear centre, one per frame of a strip.
inline Gdiplus::ARGB Overlay(int x, int y) {
    const int fx = x % kOverlayFrame;
    const bool border = fx < kOverlayBorder || fx >= kOverlayFrame - kOverlayBorder ||
                        y < kOverlayBorder || y >= kOverlayFrame - kOverlayBorder;
    return border ? 0xFF000000u | kBorders[x / kOverlayFrame] : 0u;
}

inline bool WritePhotoArt(VelaDialogTest::SkinFiles& skins) {
    return skins.Write(kPhoto, 100, 80, [](int, int) { return 0xFF000000u | kPhotoRgb; }) &&
           skins.Write(kOverlay3, 3 * kOverlayFrame, kOverlayFrame, Overlay) &&
           skins.Write(kOverlay2, 2 * kOverlayFrame, kOverlayFrame, Overlay) &&
           skins.Write(kOverlay1, kOverlayFrame, kOverlayFrame, Overlay);
}

}  // namespace VelaPictureArt
