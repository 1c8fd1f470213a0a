// LoadingWnd: a small skinned busy popup: an animated GIF strip under a logo on translucent
// white (or a skin background), with a close button in its top-right corner, drawn as a
// per-pixel-alpha layered window on every animation tick (timer 100, every 18 ms; a new
// frame every second tick). A click on the close button posts kCloseClicked to the parent
// window given to CreateDlg; the window does not close itself.
//
// Ownership: the window object owns its images and its window: the destructor destroys the
// window when it still exists.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "vela/Geometry.h"
#include "vela/MNotifyWindow.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API LoadingWnd : public MNotifyWindow {
public:
    enum : UINT {
        kAnimationTimer = 100,
        kAnimationTime = 18,     // ms per tick
        kCloseClicked = 1524,    // posted to the parent, wparam and lparam 0
        kAnimationSlots = 16,
        kAnimationWidth = 232,
        kAnimationHeight = 58,
    };

    LoadingWnd();
    ~LoadingWnd() override;
    LoadingWnd(const LoadingWnd&) = delete;
    LoadingWnd& operator=(const LoadingWnd&) = delete;

    // Operations
    // Loads "loading\\loading.gif" and "logo\\logo_loading.png" from the skin folder and
    // creates the visible window "Loading Window" at rect with parent. Null on failure.
    HWND CreateDlg(HWND parent, CRect rect);
    // Each deletes the image it replaces; 1 on success, 0 otherwise.
    int LoadBKImage(const wchar_t* fileName);
    int LoadBKImage(UINT id, const wchar_t* type);
    // The GIF's frames along its time dimension become the animation; always 0.
    int LoadGifImage(const wchar_t* fileName);
    // Slot index 0 .. 15 (others are refused with 0); stored, not drawn.
    int LoadAnimateImage(const wchar_t* fileName, int index);
    void SetBackMode(int mode, int value);  // stored; drawing does not use them
    void SetupRegion(int radius);

    // Overridables (the dispatcher and the other handlers are MNotifyWindow's)
    // Starts the animation and loads the close button "img_sys_close.png"; 1.
    int OnInitDialog() override;
    long OnUserCloseWindow(WPARAM wparam, LPARAM lparam) override;  // 1, nothing else
    void CloseWindow() override;                                    // nothing
    int OnCreate(CREATESTRUCTW* create) override;  // borderless; a tool window
    // Unless minimised, the rounded region (radius 3; square when maximised); invalidates; 1.
    int OnSize(UINT type, int width, int height) override;
    // The close button: its look follows the pointer and the left button; a release over it
    // posts kCloseClicked.
    int OnMouseMove(UINT keys, CPoint point) override;
    int OnMouseLeave(WPARAM keys, LPARAM lparam) override;
    int OnLButtonDown(UINT keys, CPoint point) override;
    int OnLButtonUp(UINT keys, CPoint point) override;
    int OnPaint() override;
    void OnTimer(UINT_PTR id) override;  // the animation timer: the next tick
    // Each stops the animation.
    int OnClose() override;
    int PostNcDestroy() override;
    int OnDestroy() override;

protected:
    void DrawWindow();  // the whole frame to the layered window

    struct Slot {
        std::unique_ptr<Gdiplus::Image> image;  // owned
        int width = 0, height = 0;
    };

    std::unique_ptr<Gdiplus::Image> m_bkImage;  // owned
    int m_bkWidth = 0, m_bkHeight = 0;
    int m_backMode = 1;
    int m_backValue = 18;
    std::unique_ptr<Gdiplus::Image> m_logo;  // owned
    int m_logoWidth = 0, m_logoHeight = 0;
    Slot m_slots[kAnimationSlots];
    std::unique_ptr<Gdiplus::Image> m_gif;  // owned
    int m_frameCount = 0;
    int m_running = 0;
    int m_closeState = 0;  // 0 normal, 1 hover, 2 pressed: the close image's frame
    std::unique_ptr<Gdiplus::Image> m_closeImage;  // owned: 4 frames side by side
    int m_closeWidth = 0, m_closeHeight = 0;       // of one frame
    CRect m_closeRect;
    int m_frame = 0;
    int m_frameLimit = 18;
    int m_ticks = 0;
    int m_ticksPerFrame = 2;
    int m_tracking = 0;  // leave and hover notifications armed
};

}  // namespace Vela
