// PaintManager: the engine of one top-level window. It hosts the window's windowless
// controls (areas, painted first, then controls), paints them double-buffered into a 32-bit
// ARGB bitmap kept while the client size stays (also for per-pixel-alpha layered windows),
// repainting and handing over only the update rectangle of each paint message, draws the
// background, the temperature overlay and the message/progress panel, turns repaint requests
// into invalidated rectangles, keeps the window's images and fonts, routes mouse, keyboard and
// timer messages to the controls, keeps hover and focus, drags the window, runs window and
// multimedia timers for controls, the caret, the system tooltip, OLE drag and drop in both
// directions, and creates controls by class name.
//
// Threads and locks. Everything runs on the window's thread except OnMTimer, which the
// multimedia timer service calls on its own thread while holding the multimedia-timer lock.
// A tick never takes the area or control lock: repaint requests made from a tick are recorded
// in the control and delivered on the window thread (PostControlUpdates, then
// kFlushUpdatesMessage); so are the calls a tick hands over (PostControlCall). No timer is killed while the multimedia-timer lock is held. That lock
// comes last: the window thread may take it while holding the area or control lock, and a
// thread that holds it takes neither (a break of this order is reported).
//
// Ownership: the manager owns the controls of its two lists, every ImgResInfo with its image,
// the registered font families and memory fonts, the background image, the drag bitmap, the
// tooltip window and the bubble (made on first use, its window destroyed with the manager).
// The owner window object owns the manager (as a member).
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vela/CIDropTarget.h"
#include "vela/ControlHost.h"
#include "vela/Geometry.h"
#include "vela/RKTimer.h"
#include "vela/VelaExport.h"

namespace Vela {

class ControlCallQueue;
class ControlTimerTable;
class FontRegistry;
class ImageRegistry;
class MAirBladder;
class MControl;
class MObject;
class MShadow;
class MWindow;
class WindowDC;
struct PaintStore;

// How the background image is drawn: stretched, as a nine-part frame, or not at all (any
// other value also draws no plain background).
enum enumBackMode { BackModeStretch = 0, BackModeFrame = 1, BackModeNone = 2 };

// Stored with a panel message; drawing does not depend on it.
enum MsgLevel { MsgLevelInfo = 0, MsgLevelWarning = 1, MsgLevelError = 2 };

class VELA_API PaintManager : public RKTimer, public CIDropTarget, public ControlHost {
public:
    // Posted to the host window by PostControlUpdates and PostControlCall; the owner passes
    // it on to OnWindowMessage like any other message.
    static constexpr UINT kFlushUpdatesMessage = WM_APP + 0x0F1;
    // Window timer ids of the host window. The library sets these timers on it:
    //   0 .. kControlTimerIdLimit - 1  control timers (SetTimer), handed out in turn; the
    //                                   message panel's three ids below lie in this range and
    //                                   are never given to a control
    //   kMessageShowTimer, kMessageFadeTimer, kProgressTimer  the message/progress panel
    //   kCaretTimer                     the caret's blink
    // (The multimedia timer is not a window timer.) Every WM_TIMER of the window reaches
    // OnTimer, which ticks the controls holding that id: a program that sets timers of its
    // own on the same window takes ids for which IsProgramTimerId holds, that is from
    // kFirstProgramTimerId up, except kCaretTimer. (Enumerators: constants without storage,
    // so a program can use them anywhere, also where a reference is bound to them.)
    enum : UINT {
        kControlTimerIdLimit = 240,
        kFirstProgramTimerId = kControlTimerIdLimit,
        kMessageShowTimer = 66,
        kMessageFadeTimer = 88,
        kProgressTimer = 99,
        kCaretTimer = 6553,
    };
    static constexpr bool IsProgramTimerId(UINT_PTR id) {
        return id >= kFirstProgramTimerId && id != kCaretTimer;
    }
    // The tool id of the system tooltip.
    static constexpr UINT kTooltipToolId = 1313;

    PaintManager();
    ~PaintManager() override;
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    // The public part in sections, each naming the file that defines it (a section whose
    // members live in several files names each beside its members), as the private part does.

    // --- Lifecycle (PaintManager.cpp) --------------------------------------------------------
    void Init(HWND hwnd, MWindow* owner);
    void DestroyData();
    void OnDestroyMessage(HWND hwnd);  // DestroyData when hwnd is the host window
    int PostNcDestroy();               // DestroyData; 1
    MWindow* GetMDialog();
    HDC GetPaintDC();

    // --- ControlHost, the controls' view of their manager ------------------------------------
    // PaintManager.cpp
    PaintManager* GetPaintManager() override;
    HWND GetPaintWnd() override;
    int IsLayered() override;
    MControl* GetFocusControl() override;
    // PaintManagerFocus.cpp
    void SetFocusControl(MControl* control) override;
    // PaintManagerTooltip.cpp
    void SetTooltip(const std::wstring& text, CRect rect) override;
    void ClearTooltip() override;
    void SetTooltipCtrlID(int id) override;
    int GetTooltipCtrlID() override;
    // PaintManagerTimers.cpp
    int AddMTimer(MControl* control) override;
    int DeleteFSTimer(MControl* control) override;
    // PaintManagerResources.cpp. FindTempFont does not consult the name: always the family of
    // Manager's default font name (or, when that family is not installed, a family that is).
    Gdiplus::FontFamily* FindTempFont(const wchar_t* name) override;
    ImgResInfo* AddImgResInfo(const wchar_t* name, int count) override;
    ImgResInfo* AddImgResInfo(UINT id, const wchar_t* type, int count,
                              int fromApplication) override;
    // PaintManagerUpdates.cpp
    void PostControlUpdates() override;
    // PaintManagerFactory.cpp. ForgetControl drops the hover and focus control, the caret
    // owner, the window timers and the posted calls (PostControlCall) when they are control
    // or lie below it (focus quietly: the control is going). Called before a control is
    // deleted, by whoever deletes it, and by the control's own destructor. A control that is
    // still in one of the manager's lists or on its multimedia list then is being freed while
    // the manager reaches it: that is reported, and it leaves them.
    void ForgetControl(MControl* control) override;
    void ForEachControl(const std::function<void(MControl*)>& visit) override;
    // PaintManagerUpdates.cpp: the calls wait in the manager and run on the flush message,
    // after its walks.
    int PostControlCall(MControl* control, std::function<void()> call) override;

    // --- Invalidation (PaintManagerUpdates.cpp) ----------------------------------------------
    void Invalidate();
    void InvalidateRect(CRect rect, int erase);
    // A control's repaint request; always 0.
    long OnControlUpdate(CRect rect, int mark, MControl* control);

    // --- Painting (PaintManagerPaint.cpp) ----------------------------------------------------
    // The paint pipeline: PaintWindow, then a pause of 15 ms when something was painted, so
    // a window that is invalidated without a break repaints about 66 times a second.
    int OnPaint();
    // The pipeline without the pause: 1 painted (or minimised: nothing to paint), 0 no update
    // region.
    int PaintWindow();
    // The update rectangle of a frame in a 32-bit bottom-up DIB of width x height selected
    // into dc, whose pixels are bits: background, controls and caret, the alpha repair
    // (layered), the overlay and the panel; no pixel outside the rectangle is touched.
    // PaintWindow draws the same way into its kept frame; it is public so a frame can be read
    // back.
    void PaintFrame(HDC dc, unsigned char* bits, int width, int height, CRect update);
    void DrawControl(HDC& dc, CRect rect);
    void DrawBackImage(Gdiplus::Graphics& graphics, CRect rect);
    // The message/progress panel.
    void SetMessage(const std::wstring& text, CRect rect, MsgLevel level);
    void SetProgress(int percent, const std::wstring& text, CRect rect);
    // The control drawn into a new 32-bit DIB section of rect's size (rect relative to the
    // control); the caller deletes it. Null without a control.
    HBITMAP GetDropBitmap(MControl* control, CRect rect, COLORREF color);

    // --- Appearance (PaintManager.cpp; each stores, the next paint uses it) ------------------
    void SetBackColor(COLORREF fill, COLORREF frame);
    void SetBackMode(enumBackMode mode, int value);
    void SetLayeredWindow(int layered);
    void EnableDrawInfo(int draw);
    void SetCaptionRect(CRect rect);
    void GetCaptionRect(CRect* rect);
    void SetScrollResID(UINT vertical, UINT horizontal);
    UINT GetScrollVID();
    UINT GetScrollHID();
    void SetDefaultEnabledColor(COLORREF color);
    COLORREF GetDefaultEnabledColor();

    // --- Resources (PaintManagerResources.cpp) -----------------------------------------------
    int LoadBKImage(const wchar_t* fileName);
    int LoadBKImage(UINT id, const wchar_t* type);
    void ClearImgResInfo();
    void AddGDITempFont(UINT id);
    Gdiplus::FontFamily* AddTempFont(const std::wstring& name, const std::wstring& filePath);
    Gdiplus::FontFamily* AddTempFont(const std::wstring& name, UINT id);
    void ClearTempFont();

    // --- Shadow (PaintManager.cpp): the setters validate, store and redraw a shown shadow at
    //     once ----------------------------------------------------------------------------------
    // Registers the shadow class (again when flag is non-zero), stores show and creates the
    // shadow window for the host window (nothing without one; once).
    void CreateShadow(int show, int flag);
    int SetSize(int size);               // -35 .. 35
    int SetSharpness(unsigned value);    // 0 .. 35
    int SetDarkness(unsigned value);     // 0 .. 255
    int SetPosition(int x, int y);       // each -35 .. 35
    int SetShadowColor(COLORREF color);
    int SetShadowImage(const wchar_t* fileName, CRect corners);
    int SetShadowImage(UINT id, CRect corners);
    void SetShadowShow(int show);
    void DisableShadow(int flag);
    MShadow& GetShadow();

    // --- The window-message dispatcher (PaintManagerMessages.cpp) ----------------------------
    // Non-zero: handled, and the window procedure's result; 0: default processing. It hands
    // each message to the handler of the collaborator below.
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
    // Also there: the size limits, the position handler, and handlers the dispatcher never
    // calls, which only return 1.
    int OnGetMinMaxInfo(MINMAXINFO* info);
    int OnWindowPosChanged(WINDOWPOS* pos);
    int OnCreate(WPARAM wparam, LPARAM lparam);
    int OnSize(WPARAM wparam, LPARAM lparam);
    int OnMouseHover(WPARAM wparam, LPARAM lparam);
    int OnNcHitTest(WPARAM wparam, LPARAM lparam);
    int OnNcCalcSize(WPARAM wparam, LPARAM lparam);
    int OnWindowPosChanging(WPARAM wparam, LPARAM lparam);
    int OnNcPaint(WPARAM wparam, LPARAM lparam);
    int OnDestroy(WPARAM wparam, LPARAM lparam);

    // --- The mouse and deactivation (PaintManagerInput.cpp) ----------------------------------
    int OnNcActivate(int active);
    int OnMouseMove(UINT keys, CPoint point);
    int OnLButtonDown(UINT keys, CPoint point);
    int OnLButtonUp(UINT keys, CPoint point);
    int OnLButtonDblClk(UINT keys, CPoint point);
    int OnRButtonDown(UINT keys, CPoint point);
    int OnRButtonUp(UINT keys, CPoint point);
    int OnRButtonDblClk(UINT keys, CPoint point);
    int OnMouseWheel(UINT keys, int delta, CPoint screenPoint);
    int OnMouseLeave(WPARAM wparam, LPARAM lparam);
    MControl* GetHoverControl();

    // --- Keys, focus and the caret (PaintManagerFocus.cpp) -----------------------------------
    // Tab focus cycling and tooltip relaying; 1 = consumed.
    int PreTranslateMessage(MSG* msg);
    int OnKeyDown(UINT key, UINT flags);
    int OnKeyUp(UINT key, UINT flags);
    MControl* GetPrevFocusableControl();
    MControl* GetNextFocusableControl();
    int CreateCaret(HBITMAP bitmap, int width, int height);
    int ShowCaret(int show);
    int SetCaretPos(MControl* edit, int x, int y);
    MControl* GetCurrentCaretObject();
    void DrawCaret(HDC& dc, CRect clip);

    // --- Window services (PaintManager.cpp) --------------------------------------------------
    long SendMessageW(UINT msg, WPARAM wparam, LPARAM lparam);
    long PostMessageW(UINT msg, WPARAM wparam, LPARAM lparam);
    HWND SetCapture();
    int ReleaseCapture();
    int IsCaptured();
    void EnableWndDrag(int drag);
    void SetWindowMaxSize(int width, int height);
    void GetWindowManSize(int& width, int& height);
    void SetWindowMixSize(int width, int height);
    void GetWindowMinSize(int& width, int& height);
    HWND GetToolTipWnd();  // the host window, as GetPaintWnd
    void GetClientRect(CRect* rect);
    void GetWindowRect(CRect* rect);
    void GetClientSize(int& width, int& height);

    // --- Window timers and the multimedia timer (PaintManagerTimers.cpp) ---------------------
    void OnTimer(UINT_PTR id);  // every WM_TIMER of the host window
    int SetTimer(MControl* control, UINT key, UINT elapse);
    int KillTimer(MControl* control, UINT key);
    void KillTimer(MControl* control);
    void ClearTimers();
    unsigned SetMTimer(UINT elapse);
    void KillMTimer(unsigned id);
    void KillMTimer();
    void OnMTimer(unsigned id) override;

    // --- Bubble (PaintManagerTooltip.cpp): made on first use with the host window as parent;
    //     without a host window (or before the first message for ShowAirBladder) both
    //     return 0 ---------------------------------------------------------------------------
    int SetAirBladderMsg(const std::wstring& text, CPoint point, int type, int mode);
    int ShowAirBladder(int show, int key);

    // --- Drag and drop (PaintManagerDrag.cpp) ------------------------------------------------
    int InitDragDrop();
    // A dropped image goes to the host window as STM_SETIMAGE (IMAGE_BITMAP). A control takes
    // it by answering that message non-zero in its OnWindowMessage: the bitmap is then its
    // own, and it deletes the image it replaces itself. An image that no control takes is
    // deleted again, and so is a non-null image the message returns. A DIB whose header does
    // not fit its block is refused. Always true: the medium is released by Drop.
    bool OnDrop(FORMATETC* format, STGMEDIUM& medium, DWORD* effect) override;

    // --- Control factory and lists (PaintManagerFactory.cpp) ---------------------------------
    // Kind 0: an area, kind 1: a control, other kinds: registered nowhere (the caller owns
    // it). Class names are compared exactly; unknown names give null.
    MControl* CreateArea(MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                         const wchar_t* text, int a, int b);
    MControl* CreateControl(MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                            const wchar_t* text, int a, int b);
    MControl* CreateControl(int kind, MObject* parent, const wchar_t* className, unsigned id,
                            CRect rect, const wchar_t* text, int a, int b);
    // The one way to add a control made outside the factory (a panel, a program's own class)
    // at the top of the window: as the factory's kind 1, it gets this manager (InitControl)
    // and joins the end of the control list under its lock; the manager owns it from then on.
    // Its parent stays the one it was made with. Returns control (null is ignored).
    MControl* AddControl(MControl* control);
    MControl* GetControl(unsigned id);
    void RemoveControl(MControl* control);
    void ClearAreaControls();
    void ClearControls();
    void ClearAllControls();
    std::vector<MControl*>& GetControls();

private:
    // The private part follows the files: each group below is one collaborator, names the
    // file that holds its helpers and keeps its data, each lock beside what it guards. The
    // types held by pointer are defined inside the library: the locks and the drag image
    // with the manager's files, the image and font registry and the timer table as classes
    // of their own.
    class ListLock;  // a re-entrant lock
    struct DragImage;

    // --- Life and appearance (PaintManager.cpp) ----------------------------------------------
    MWindow* m_owner = nullptr;  // not owned: owns this manager
    int m_initialised = 0;
    HWND m_hwnd = nullptr;       // not owned
    std::unique_ptr<WindowDC> m_paintDC;  // owned: borrowed from m_hwnd from Init to DestroyData
    COLORREF m_fillColor = RGB(5, 5, 5);
    COLORREF m_frameColor = RGB(189, 48, 255);
    int m_layered = 0;
    CRect m_captionRect;
    int m_maxWidth = 0, m_maxHeight = 0;
    int m_minWidth = 0, m_minHeight = 0;
    UINT m_scrollV = 0, m_scrollH = 0;
    COLORREF m_enabledColor = 0x808080;
    std::unique_ptr<MShadow> m_shadow;  // owned: the drop shadow companion window

    // --- Update channel (PaintManagerUpdates.cpp) --------------------------------------------
    // Repaint requests: OnControlUpdate on the window thread; from other threads recorded in
    // the control, announced by PostControlUpdates and delivered here on kFlushUpdatesMessage.
    void FlushControlUpdates();
    // Runs the posted control calls one at a time, each taken out under the queue's lock and
    // run without any lock.
    void RunControlCalls();
    std::atomic<bool> m_flushPosted{false};  // a kFlushUpdatesMessage is on its way
    std::unique_ptr<ControlCallQueue> m_calls;  // owned: PostControlCall's calls

    // --- Painting (PaintManagerPaint.cpp) ----------------------------------------------------
    // PaintFrame on the given graphics over bits; shown, when given, records the overlay as
    // drawn (the window's own frame).
    void PaintFrameOn(Gdiplus::Graphics& graphics, HDC dc, unsigned char* bits, int width,
                      int height, CRect update, PaintStore* shown);
    // WM_PRINTCLIENT: the client area as last painted, copied from the kept frame into dc
    // (with its alpha when dc holds a 32-bit bitmap); false without a frame.
    bool PrintClient(HDC dc);
    // The kept frame to the layered window: only the dirty part unless whole (or refused).
    void HandOverLayered(CRect dirty, bool whole);
    void DrawBackground(Gdiplus::Graphics& graphics, int width, int height);
    // Invalidates the overlay's parts that would be drawn otherwise than last time.
    void InvalidateChangedOverlay(int width);
    bool InfoHot();
    std::wstring InfoText();
    void DrawInfo(Gdiplus::Graphics& graphics, int width, PaintStore* shown);
    void DrawMessage(Gdiplus::Graphics& graphics);
    void OnMessageTimer(UINT id);
    void InvalidateMessage();
    HBITMAP Snapshot(MControl* control, CRect drawRect, CPoint from, CSize size);
    std::unique_ptr<Gdiplus::Image> m_backImage;  // owned (loaded by the resources' file)
    int m_backWidth = 0, m_backHeight = 0;
    enumBackMode m_backMode = BackModeStretch;
    int m_backValue = 4;
    int m_drawInfo = 0;
    std::wstring m_message;
    MsgLevel m_messageLevel = MsgLevelInfo;
    int m_messageAlpha = 0;
    int m_progress = 0;
    int m_progressTarget = 0;
    std::wstring m_messageFont = L"Arial";
    CRect m_messageRect;
    // The frame and the background kept from paint to paint (released with the window) and
    // the count of background changes, which tells the kept background whether it is stale.
    std::unique_ptr<PaintStore> m_store;
    unsigned m_backGeneration = 0;
    bool m_painting = false;  // a frame is being painted (a paint must not re-enter)

    // --- Input and focus (PaintManagerInput.cpp: the mouse; PaintManagerFocus.cpp: keys,
    //     focus, Tab and the caret; the messages reach them from PaintManagerMessages.cpp) ----
    void OnCaretTimer();
    void InvalidateCaret();
    int m_tracking = 0;
    int m_pressed = 0;
    int m_captured = 0;
    int m_wndDrag = 1;
    MControl* m_hover = nullptr;  // not owned: an entry of m_controls
    MControl* m_focus = nullptr;  // not owned
    CRect m_caretRect;
    int m_caretPhase = 0;
    int m_caretShown = 0;
    MControl* m_caretOwner = nullptr;  // not owned

    // --- Control timers and the multimedia list (PaintManagerTimers.cpp) ---------------------
    std::unique_ptr<ControlTimerTable> m_timers;  // owned
    std::atomic<unsigned> m_mtimerId{0};  // read by the ticks on the timer thread
    std::vector<MControl*> m_mtimerList;  // not owned; duplicates allowed
    std::unique_ptr<ListLock> m_mtimerLock;  // owned: guards m_mtimerList

    // --- Tooltip and bubble (PaintManagerTooltip.cpp) ----------------------------------------
    int m_tooltipCtrlId = 0;
    HWND m_tooltip = nullptr;          // owned
    std::unique_ptr<MAirBladder> m_bubble;  // owned: made on first use
    int m_bubbleKey = 0;

    // --- Resources (PaintManagerResources.cpp) -----------------------------------------------
    std::unique_ptr<ImageRegistry> m_images;  // owned
    std::unique_ptr<FontRegistry> m_fonts;    // owned

    // --- Factory and the control lists (PaintManagerFactory.cpp) -----------------------------
    static MControl* Construct(const std::wstring& className, MObject* parent, unsigned id,
                               CRect rect, const wchar_t* text, int a, int b);
    // Whether control is root or lies below it.
    static bool InSubtree(MControl* root, MControl* control);
    // The locks live as long as the manager (not only until DestroyData), so a control
    // destroyed late still finds them.
    std::vector<MControl*> m_areas;          // owned
    std::unique_ptr<ListLock> m_areaLock;    // owned: guards m_areas
    std::vector<MControl*> m_controls;       // owned
    std::unique_ptr<ListLock> m_controlLock;  // owned: guards m_controls

    // --- Drag and drop (PaintManagerDrag.cpp) ------------------------------------------------
    int StartDrag();
    CPoint m_dragPoint;
    int m_dragPending = 0;
    std::unique_ptr<DragImage> m_dragImage;  // owned: the pressed control's drag image
    LPARAM m_unclaimedImage = 0;  // the last STM_SETIMAGE image that no control took
};

}  // namespace Vela
