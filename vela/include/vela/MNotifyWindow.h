// MNotifyWindow: the foundation of the library's own windows (MDialog, MPopupWnd and
// MenuWnd, MAirBladder, LoadingWnd). An MWindow whose messages go through one dispatcher
// to virtual notification handlers, with the base behaviour of every handler, and the close
// request that ends such a window with a code.
//
// Message flow (Dispatch): WM_ERASEBKGND returns 1 at once (these windows paint their whole
// background); kCloseRequest returns OnUserCloseWindow's result at once; any other message
// first reaches its notification handler, if it has one (the handler's result is not used),
// then the window's paint manager, when the window has one (a non-zero result is returned),
// and what is left goes to the default procedure.
//
// Which messages reach a handler: WM_CREATE, WM_DESTROY, WM_SIZE, WM_SETFOCUS,
// WM_KILLFOCUS, WM_PAINT, WM_CLOSE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
// WM_NCACTIVATE, WM_TIMER, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
// WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_MOUSEHOVER and WM_MOUSELEAVE; MDialog
// and MPopupWnd call PostNcDestroy after their window's final WM_NCDESTROY. The library
// never calls OnMouseWheel, OnKeyDown, OnNcHitTest, OnGetMinMaxInfo, OnNcCalcSize
// or OnNcPaint: those messages reach the manager and the default procedure without a
// notification (a subclass may call them from its own OnWindowMessage).
//
// Base behaviour: OnCreate makes the window borderless and OnUserCloseWindow and
// CloseWindow post WM_CLOSE (below); every other handler does nothing. OnCreate,
// OnWindowPosChanging, OnWindowPosChanged and OnClose return 1, the others 0.
#pragma once

#include <windows.h>

#include "vela/Geometry.h"
#include "vela/MWindow.h"
#include "vela/VelaExport.h"

namespace Vela {

class PaintManager;

class VELA_API MNotifyWindow : public MWindow {
public:
    // The close request: posted by MDialog's result operations (wParam the code, lParam 0)
    // and by an owner that ends a popup; it becomes a WM_CLOSE with the same wParam and
    // lParam, whose wParam ShowModal returns.
    enum : UINT { kCloseRequest = WM_USER + 66 };  // 0x442

    // Dispatch without a paint manager: handler, then the default procedure.
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // --- Overridables, in slot order ---------------------------------------------------------
    // The close request: posts WM_CLOSE with the same wparam and lparam (when the window
    // handle is set); 1.
    virtual long OnUserCloseWindow(WPARAM wparam, LPARAM lparam);
    virtual void CloseWindow();  // posts WM_CLOSE 0, 0 (when the window handle is set)
    // Removes the caption and the sizing frame (measuring the frame again when it removed
    // something, so the client area is the whole window) and adds WS_CLIPSIBLINGS,
    // WS_CLIPCHILDREN and the style bit 0x8; 1.
    virtual int OnCreate(CREATESTRUCTW* create);
    virtual int OnSize(UINT type, int width, int height);
    virtual int OnMouseMove(UINT keys, CPoint point);
    virtual int OnMouseLeave(WPARAM keys, LPARAM lparam);
    virtual int OnMouseHover(WPARAM keys, LPARAM lparam);
    virtual int OnMouseWheel(UINT keys, int delta, CPoint point);
    virtual int OnLButtonDown(UINT keys, CPoint point);
    virtual int OnLButtonUp(UINT keys, CPoint point);
    virtual int OnLButtonDblClk(UINT keys, CPoint point);
    virtual int OnRButtonDown(UINT keys, CPoint point);
    virtual int OnRButtonUp(UINT keys, CPoint point);
    virtual int OnRButtonDblClk(UINT keys, CPoint point);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual int OnNcHitTest(CPoint point);
    virtual int OnGetMinMaxInfo(MINMAXINFO* info);
    virtual int OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    virtual int OnNcActivate(BOOL active);
    virtual int OnSetFocus(HWND previous);
    virtual int OnKillFocus(HWND next);
    virtual int OnWindowPosChanging(WINDOWPOS* pos);  // 1
    virtual int OnWindowPosChanged(WINDOWPOS* pos);   // 1
    virtual int OnPaint();
    virtual void OnTimer(UINT_PTR id);
    virtual int OnNcPaint();
    virtual int OnClose();  // 1; default processing then destroys the window
    virtual int PostNcDestroy();
    virtual int OnDestroy();

protected:
    // The one dispatcher (see the top of this header); manager may be null.
    long Dispatch(PaintManager* manager, UINT message, WPARAM wparam, LPARAM lparam);
};

}  // namespace Vela
