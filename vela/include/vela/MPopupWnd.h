// MPopupWnd: a skinned, borderless popup that belongs to a control (its parent object) and
// reports to it, for example a drop-down list. Like MDialog it joins a native window with
// the notification side of MObject and owns a PaintManager that paints and hosts its
// controls, and it shares MDialog's message flow and handlers (MNotifyWindow: notification
// handler, then the manager, then the default procedure). Unlike a dialog it does not drag,
// and it closes itself as soon as it loses activation (a click elsewhere, another window
// activated): silently, with a posted WM_CLOSE that destroys the window.
//
// A popup is drawn with per-pixel alpha (its manager is layered from the start): where its
// background art is transparent, as at the corners of rounded art, what lies beneath shows.
// SetLayeredWindow(0) before the window is shown draws it opaque instead.
//
// Lifecycle: the creator constructs the object, Creates its window (MWindow::Create; the
// popup is a tool window without caption or frame), shows it, and deletes the object when it
// is done with it. Closing destroys the window, not the object. Deleting the object while its
// window still exists destroys the window first, so a close still on its way reaches no
// freed object.
#pragma once

#include <windows.h>

#include "vela/Geometry.h"
#include "vela/MNotifyWindow.h"
#include "vela/MObject.h"
#include "vela/PaintManager.h"
#include "vela/VelaExport.h"

namespace Vela {

class MControl;

class VELA_API MPopupWnd : public MNotifyWindow, public MObject {
public:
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
    // The dispatcher (MNotifyWindow) with the popup's paint manager.
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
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
    // Handlers (the others keep MNotifyWindow's base behaviour; OnUserCloseWindow and
    // CloseWindow post WM_CLOSE).
    int OnCreate(CREATESTRUCTW* create) override;  // borderless; a tool window
    int OnSize(UINT type, int width, int height) override;  // client rectangle, UISize; 0
    int OnNcActivate(BOOL active) override;  // losing activation posts WM_CLOSE; 1
    // Measures the frame again, sends WM_MOVE and WM_SIZE from the position record and calls
    // OnSize; 1. The frame measurement sends WM_WINDOWPOSCHANGED again: that inner one is
    // left to the default procedure.
    int OnWindowPosChanged(WINDOWPOS* pos) override;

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
