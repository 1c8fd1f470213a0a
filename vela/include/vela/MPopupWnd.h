// MPopupWnd: a skinned, borderless popup that belongs to a control (its parent object) and
// reports to it, for example a drop-down list. Like MDialog it joins a native window with
// the notification side of MObject and owns a PaintManager that paints and hosts its
// controls, and it shares MDialog's message flow (notification handler, then the manager,
// then the default procedure). Unlike a dialog it does not drag, and it closes itself as soon
// as it loses activation (a click elsewhere, another window activated): silently, with a
// posted WM_CLOSE that destroys the window.
//
// Lifecycle: the creator constructs the object, Creates its window (MWindow::Create; the
// popup is a tool window without caption or frame), shows it, and deletes the object when it
// is done with it. Closing destroys the window, not the object. Deleting the object while its
// window still exists destroys the window first, so a close still on its way reaches no
// freed object.
#pragma once

#include <windows.h>

#include "vela/Geometry.h"
#include "vela/MObject.h"
#include "vela/MWindow.h"
#include "vela/PaintManager.h"
#include "vela/VelaExport.h"

namespace Vela {

class MControl;

class VELA_API MPopupWnd : public MWindow, public MObject {
public:
    // The close request (as MDialog's): becomes a WM_CLOSE with the same wParam and lParam.
    enum : UINT { kCloseRequest = WM_USER + 66 };

    MPopupWnd();
    // Destroys the window when it still exists.
    ~MPopupWnd() override;
    MPopupWnd(const MPopupWnd&) = delete;
    MPopupWnd& operator=(const MPopupWnd&) = delete;

    // --- MObject -----------------------------------------------------------------------------
    // Notifications of the popup's controls go to OnMessage, repaint requests to the manager.
    long OnBaseMessage(unsigned long id, unsigned long message, unsigned long wparam,
                       long lparam) override;
    long OnControlUpdate(CRect rect, int mark, MControl* control) override;

    // --- MWindow -----------------------------------------------------------------------------
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    int PreTranslateMessage(MSG* msg) override;  // 0
    // Initialises the manager with the window, switches its window drag off, reads the client
    // rectangle and calls InitUI; 1.
    int OnInitDialog() override;
    void OnDestroyMessage(HWND hwnd) override;  // the manager lets go, then PostNcDestroy

    // --- Overridables ------------------------------------------------------------------------
    virtual MObject* GetParent();
    virtual void InitUI(CRect clientRect);  // nothing
    virtual void UISize(CRect clientRect);  // nothing
    virtual long OnMessage(unsigned long id, unsigned long message, unsigned long wparam,
                           long lparam);  // 0
    virtual long OnUserCloseWindow(WPARAM wparam, LPARAM lparam);  // posts WM_CLOSE; 1
    virtual void CloseWindow();                                    // posts WM_CLOSE 0, 0
    // Notifications, called before the manager sees the message; their results are not used.
    virtual int OnCreate(CREATESTRUCTW* create);  // no caption or frame; a tool window
    virtual int OnSize(UINT type, int width, int height);  // client rectangle, UISize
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
    virtual int OnNcActivate(BOOL active);  // losing activation posts WM_CLOSE
    virtual int OnWindowPosChanging(WINDOWPOS* pos);  // 1
    // Measures the frame again, sends WM_MOVE and WM_SIZE from the position record and calls
    // OnSize; 1. The frame measurement sends WM_WINDOWPOSCHANGED again: that inner one is
    // left to the default procedure.
    virtual int OnWindowPosChanged(WINDOWPOS* pos);
    virtual int OnPaint();
    virtual void OnTimer(UINT_PTR id);
    virtual int OnNcPaint();
    virtual int OnClose();  // 1; default processing then destroys the window
    virtual int PostNcDestroy();
    virtual int OnDestroy();

    // --- Operations --------------------------------------------------------------------------
    void SetParent(MObject* parent);
    // The parent's OnMessage(0, message, wparam, lparam) when the parent is a control (its
    // OnBaseMessage with id 0 for any other object); 0 without a parent.
    int SendMessageToParent(unsigned message, unsigned wparam, long lparam);

    // Created through the manager's factory with this popup as parent; null for an unknown
    // class name.
    MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect, const wchar_t* text,
                         int a, int b);
    MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect,
                            const wchar_t* text, int a, int b);
    MControl* GetControl(unsigned id);
    int LoadBKImage(const wchar_t* fileName);  // replaces (and frees) the previous image
    int LoadBKImage(UINT id, const wchar_t* type);
    void SetBackMode(enumBackMode mode, int value);
    void SetScrollResID(UINT vertical, UINT horizontal);
    void SetLayeredWindow(int layered);
    // WS_EX_LAYERED with the window alpha when it is not 255, else with the colour key when
    // it is not 0xFFFFFF; else nothing.
    void SetupBackTranslucent();
    // A rounded-rectangle window region of the window's size, radius x radius corners.
    void SetupRegion(int radius);

protected:
    MObject* m_parentObject = nullptr;  // not owned: the control the popup reports to
    PaintManager m_manager;             // owned: paints and hosts the popup's controls
    COLORREF m_colorKey = 0xF1F1F1;     // used by SetupBackTranslucent
    int m_windowAlpha = 255;            // used by SetupBackTranslucent
    CRect m_clientRect;

    // For the destructors: the window goes before the object.
    void DestroyOwnWindow();

private:
    int m_positionDepth = 0;  // OnWindowPosChanged running (its own re-entry is skipped)
};

}  // namespace Vela
