// PaintManager: life and appearance. Construction, the window it manages, its life, the
// appearance setters (with the shadow settings, which go to the window's drop shadow) and the
// thin window services.
#include "vela/PaintManager.h"

#include "core/PaintManagerParts.h"
#include "render/FrameSurface.h"
#include "vela/MAirBladder.h"
#include "vela/MControl.h"
#include "vela/MShadow.h"
#include "vela/MWindow.h"
#include "vela/Manager.h"

namespace Vela {

PaintManager::PaintManager()
    : m_shadow(std::make_unique<MShadow>()),
      m_calls(std::make_unique<ControlCallQueue>()),
      m_store(std::make_unique<PaintStore>()),
      m_timers(std::make_unique<ControlTimerTable>()),
      m_mtimerLock(std::make_unique<ListLock>()),
      m_images(std::make_unique<ImageRegistry>()),
      m_fonts(std::make_unique<FontRegistry>()),
      m_areaLock(std::make_unique<ListLock>()),
      m_controlLock(std::make_unique<ListLock>()),
      m_dragImage(std::make_unique<DragImage>()) {}

PaintManager::~PaintManager() {
    // The multimedia ticks call into this object: stop them while it is still whole
    // (RKTimer's own destructor runs only after the members are gone).
    RKTimer::KillTimer();
    if (m_tooltip != nullptr && ::IsWindow(m_tooltip)) ::DestroyWindow(m_tooltip);
    m_tooltip = nullptr;
    // The bubble's window lives as long as its owner, the host window, which may outlive
    // the manager: it goes first, so its hide timer never reaches a freed bubble.
    if (m_bubble) m_bubble->DestroyWindow();
    m_bubble.reset();
    m_dragImage->bitmap.reset();
    DestroyData();
    // A manager that was never initialised may still hold controls and resources.
    ClearAllControls();
    ClearImgResInfo();
    ClearTempFont();
}

// --- Lifecycle ---------------------------------------------------------------------------------

void PaintManager::Init(HWND hwnd, MWindow* owner) {
    if (hwnd == nullptr || !::IsWindow(hwnd)) return;
    if (hwnd != m_hwnd) {
        m_paintDC.reset();  // released to the window it came from
        m_hwnd = hwnd;
        m_paintDC = std::make_unique<WindowDC>(hwnd);
    }
    m_owner = owner;
    InitDragDrop();
    SetTargetWnd(hwnd);
    m_initialised = 1;
    m_scrollV = 102;
    m_scrollH = 101;
    AddGDITempFont(106);
}

void PaintManager::DestroyData() {
    if (!m_initialised) return;
    m_backImage.reset();
    ++m_backGeneration;
    // The kept frame and background go with the window.
    m_store = std::make_unique<PaintStore>();
    m_paintDC.reset();
    // Ticks reach the controls: stop them before the controls go. Not under the timer-list
    // lock (a kill waits for a running tick, which holds that lock).
    RKTimer::KillTimer();
    m_mtimerId = 0;
    ClearTimers();
    if (m_hwnd != nullptr && ::IsWindow(m_hwnd)) ::RevokeDragDrop(m_hwnd);
    ClearAreaControls();
    ClearControls();
    m_calls->Clear();  // no call outlives the window that would have run it
    ClearImgResInfo();
    ClearTempFont();
    m_initialised = 0;
}

void PaintManager::OnDestroyMessage(HWND hwnd) {
    if (hwnd != nullptr && hwnd == m_hwnd) DestroyData();
}

int PaintManager::PostNcDestroy() {
    DestroyData();
    return 1;
}

MWindow* PaintManager::GetMDialog() { return m_owner; }
HDC PaintManager::GetPaintDC() { return m_paintDC ? m_paintDC->get() : nullptr; }

// --- ControlHost: plain attributes -------------------------------------------------------------

PaintManager* PaintManager::GetPaintManager() { return this; }
HWND PaintManager::GetPaintWnd() { return m_hwnd; }
int PaintManager::IsLayered() { return m_layered; }
MControl* PaintManager::GetFocusControl() { return m_focus; }

// --- Appearance --------------------------------------------------------------------------------

void PaintManager::SetBackColor(COLORREF fill, COLORREF frame) {
    m_fillColor = fill;
    m_frameColor = frame;
    ++m_backGeneration;
}

void PaintManager::SetBackMode(enumBackMode mode, int value) {
    m_backMode = mode;
    m_backValue = value;
    ++m_backGeneration;
}

void PaintManager::SetLayeredWindow(int layered) { m_layered = layered; }
void PaintManager::EnableDrawInfo(int draw) { m_drawInfo = draw; }
void PaintManager::SetCaptionRect(CRect rect) { m_captionRect = rect; }
void PaintManager::GetCaptionRect(CRect* rect) {
    if (rect != nullptr) *rect = m_captionRect;
}
void PaintManager::SetScrollResID(UINT vertical, UINT horizontal) {
    m_scrollV = vertical;
    m_scrollH = horizontal;
}
UINT PaintManager::GetScrollVID() { return m_scrollV; }
UINT PaintManager::GetScrollHID() { return m_scrollH; }
void PaintManager::SetDefaultEnabledColor(COLORREF color) { m_enabledColor = color; }
COLORREF PaintManager::GetDefaultEnabledColor() { return m_enabledColor; }

// --- Shadow settings ---------------------------------------------------------------------------

void PaintManager::CreateShadow(int show, int flag) {
    MShadow::Initialize(Manager::GetInstance(), flag);
    m_shadow->ShowShadow(show);
    m_shadow->Create(this);
}

int PaintManager::SetSize(int size) { return m_shadow->SetSize(size); }
int PaintManager::SetSharpness(unsigned value) { return m_shadow->SetSharpness(value); }
int PaintManager::SetDarkness(unsigned value) { return m_shadow->SetDarkness(value); }
int PaintManager::SetPosition(int x, int y) { return m_shadow->SetPosition(x, y); }
int PaintManager::SetShadowColor(COLORREF color) { return m_shadow->SetColor(color); }

int PaintManager::SetShadowImage(const wchar_t* fileName, CRect corners) {
    m_shadow->SetImage(fileName);
    m_shadow->SetShadowCorner(corners);  // kept only when no value is negative
    return 1;
}

int PaintManager::SetShadowImage(UINT id, CRect corners) {
    m_shadow->SetImage(id);
    m_shadow->SetShadowCorner(corners);
    return 1;
}

void PaintManager::SetShadowShow(int show) { m_shadow->ShowShadow(show); }
void PaintManager::DisableShadow(int flag) { m_shadow->DisableShadow(flag); }
MShadow& PaintManager::GetShadow() { return *m_shadow; }

// --- Window services ---------------------------------------------------------------------------

void PaintManager::GetClientRect(CRect* rect) { ::GetClientRect(m_hwnd, rect); }
void PaintManager::GetWindowRect(CRect* rect) { ::GetWindowRect(m_hwnd, rect); }
void PaintManager::GetClientSize(int& width, int& height) {
    CRect client;
    ::GetClientRect(m_hwnd, &client);
    width = client.Width();
    height = client.Height();
}

long PaintManager::SendMessageW(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (m_hwnd == nullptr || !::IsWindow(m_hwnd)) return 0;
    return static_cast<long>(::SendMessageW(m_hwnd, msg, wparam, lparam));
}

long PaintManager::PostMessageW(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (m_hwnd == nullptr || !::IsWindow(m_hwnd)) return 0;
    return ::PostMessageW(m_hwnd, msg, wparam, lparam) ? 1 : 0;
}

HWND PaintManager::SetCapture() {
    if (m_hwnd == nullptr || !::IsWindow(m_hwnd)) return nullptr;
    return ::SetCapture(m_hwnd);
}

int PaintManager::ReleaseCapture() {
    if (m_hwnd == nullptr || !::IsWindow(m_hwnd)) return 0;
    return ::ReleaseCapture() ? 1 : 0;
}

int PaintManager::IsCaptured() { return m_captured; }
void PaintManager::EnableWndDrag(int drag) { m_wndDrag = drag; }
void PaintManager::SetWindowMaxSize(int width, int height) {
    m_maxWidth = width;
    m_maxHeight = height;
}
void PaintManager::GetWindowManSize(int& width, int& height) {
    width = m_maxWidth;
    height = m_maxHeight;
}
void PaintManager::SetWindowMixSize(int width, int height) {
    m_minWidth = width;
    m_minHeight = height;
}
void PaintManager::GetWindowMinSize(int& width, int& height) {
    width = m_minWidth;
    height = m_minHeight;
}
HWND PaintManager::GetToolTipWnd() { return m_hwnd; }

}  // namespace Vela
