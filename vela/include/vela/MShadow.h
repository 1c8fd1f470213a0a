// MShadow: a top-level window's soft drop shadow, a transparent click-through layered popup
// of the class "ShadowWnd" owned by the window (so it stays directly above it in z-order; in
// every mode the shadow leaves the pixels inside the parent's window region clear, so the
// parent shows through as if there were no shadow). It follows the parent's moves, sizes,
// visibility and activation by taking over the parent's window procedure once, and draws
// either a shadow computed from the parent's window region or a nine-part image around it.
//
// Ownership: the shadow owns its window and its image. Its destructor gives the parent its
// procedure back (when ParentProc is still installed), destroys the shadow window and leaves
// the class map; the parent's destruction destroys the shadow window and ends the take-over.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>
#include <string>

#include "vela/Geometry.h"
#include "vela/VelaExport.h"

namespace Vela {

class PaintManager;

class VELA_API MShadow {
public:
    MShadow();
    virtual ~MShadow();
    MShadow(const MShadow&) = delete;
    MShadow& operator=(const MShadow&) = delete;

    // Registers "ShadowWnd" for module: 1, or 0 when it was registered and force is 0.
    static int Initialize(HINSTANCE module, int force);
    // Creates the shadow window for the manager's host window (once; nothing without a host
    // window or with the show flag 0).
    void Create(PaintManager* manager);
    HWND GetShadowWnd() const;  // null when there is none

    void ShowShadow(int show);
    int IsShowShadow() const;
    void DisableShadow(int flag);
    int IsDisableShadow() const;

    // Each returns 0 for a value out of range (changing nothing), else stores, redraws a
    // shown shadow at once and returns 1.
    int SetSize(int size);              // -35 .. 35
    int SetSharpness(unsigned value);   // 0 .. 35
    int SetDarkness(unsigned value);    // 0 .. 255
    int SetPosition(int x, int y);      // each -35 .. 35
    int SetColor(COLORREF color);       // 0x00BBGGRR
    int SetShadowCorner(CRect corners); // none negative
    // Image mode from a skin file (1; 0 for a null name) or a "PNG" resource of the
    // application module (always 0).
    int SetImage(const wchar_t* fileName);
    int SetImage(UINT id);
    // Back to the computed shadow (0) or to the image last set (non-zero); redraws.
    void SetImageMode(int mode);
    int GetImageMode() const;
    int CopyShadow(MShadow* other);

protected:
    void Update(HWND parent);
    // The computed shadow of the parent (rect: its window rectangle) into bits, a bottom-up
    // 32-bit premultiplied BGRA bitmap of (width + 2 size) x (height + 2 size) cleared to 0.
    void MakeShadow(uint32_t* bits, HWND parent, RECT* rect);
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    // Each of the three low bytes times factor / 255.
    static COLORREF PreMultiply(COLORREF color, unsigned char factor);

private:
    enum : uint8_t { kEnabled = 1, kVisible = 2, kParentVisible = 4 };

    LRESULT OnParentMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    HWND LiveWindow();              // the shadow window, forgotten once it is gone
    void StatusFromParent(HWND parent);
    bool DrawsImage() const;        // image mode with an image to draw
    POINT Origin(const RECT& parent) const;
    void Place(HWND parent, UINT flags);
    void KeepAboveParent(HWND parent);
    void RedrawIfShown();
    void LeaveParent();             // procedure back, map entry gone

    PaintManager* m_manager = nullptr;  // not owned
    HWND m_hWnd = nullptr;              // owned
    HWND m_parent = nullptr;            // not owned: the window taken over
    WNDPROC m_parentProc = nullptr;
    uint8_t m_status = 0;
    int m_imageMode = 0;
    int m_show = 0;
    int m_disabled = 0;
    std::unique_ptr<Gdiplus::Image> m_image;  // owned
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    uint8_t m_darkness = 150;
    uint8_t m_sharpness = 5;
    int8_t m_size = 0;
    int8_t m_xOffset = 5;
    int8_t m_yOffset = 5;
    uint16_t m_lastWidth = 0;
    uint16_t m_lastHeight = 0;
    int m_updatePending = 0;
    COLORREF m_color = 0;
    std::wstring m_imageName;
    UINT m_imageId = 0;
    CRect m_corners;

    static bool s_bHasInit;
};

}  // namespace Vela
