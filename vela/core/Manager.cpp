/*
 * Holds process-wide settings as static members of Manager (module instance, default font, scale
 * factor, selection colour, CPU temperature) that the rest of the library reads through plain
 * getters and setters. InitGdiplus starts GDI+, COM and OLE before any window or drawing, and
 * UnInitGdiplus stops them with the token it saved. Windows are recorded with AddWnd and DeleteWnd
 * in a registry that both calls empty. MessageLoop pumps the thread's messages until WM_QUIT or an
 * error. Trace lines are formatted into a fixed buffer and passed to whatever sink the application
 * set.
 */
#include "vela/Manager.h"

#include <objbase.h>
#include <ole2.h>

#include <cstdarg>
#include <cstdio>
#include <map>

#include "base/Report.h"
#include "core/Keys.h"

namespace Vela {

HINSTANCE Manager::m_hInstance = nullptr;
Gdiplus::GdiplusStartupInput Manager::m_gdiplusStartupInput;
ULONG_PTR Manager::m_gdiplusToken = 0;
std::wstring Manager::m_fontname = L"Arial";
int Manager::m_fontwidth = 14;
float Manager::m_scale_value = 1.0f;
DWORD Manager::m_select_color = 0xFFBD30FF;
std::atomic<float> Manager::m_cpu_temp{0.0f};
UINT Manager::m_uControlID = 0;

namespace {
// Live windows that the application registered; the value is always 0.
std::map<MWindow*, int>& WindowRegistry() {
    // Built on first use, so the map exists before any static initialiser in another file calls
    // AddWnd.
    static std::map<MWindow*, int> registry;
    return registry;
}
}  // namespace

void Manager::SetInstance(HINSTANCE instance) { m_hInstance = instance; }
HINSTANCE Manager::GetInstance() { return m_hInstance; }

void Manager::SetFont(const std::wstring& name, int size) {
    m_fontname = name;
    m_fontwidth = size;
}
void Manager::SetFontName(const std::wstring& name) { m_fontname = name; }
void Manager::SetFontWidth(int size) { m_fontwidth = size; }
std::wstring Manager::GetFontName() { return m_fontname; }
int Manager::GetFontWidth() { return m_fontwidth; }

void Manager::SetScaleValue(float scale) { m_scale_value = scale; }
float Manager::GetScaleValue() { return m_scale_value; }
// For example, 15 at a scale of 1.25 gives 18.75, which becomes 18.
int Manager::GetScaleValue(int v) {
    // float to int conversion truncates toward zero
    return static_cast<int>(static_cast<float>(v) * m_scale_value);
}

void Manager::SetSelectColor(DWORD color) { m_select_color = color; }
DWORD Manager::GetSelectColor() { return m_select_color; }

// The value may be written from another thread; the relaxed atomic keeps each read whole but
// orders nothing else.
void Manager::SetCPUTemp(float temp) { m_cpu_temp.store(temp, std::memory_order_relaxed); }
float Manager::GetCPUTemp() { return m_cpu_temp.load(std::memory_order_relaxed); }

std::wstring Manager::GetTheme() { return L"theme1\\"; }

void Manager::InitGdiplus() {
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
    ::CoInitialize(nullptr);
    ::OleInitialize(nullptr);
    WindowRegistry().clear();
}

void Manager::UnInitGdiplus() {
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    m_gdiplusToken = 0;
    ::CoUninitialize();
    ::OleUninitialize();
    WindowRegistry().clear();
}

void Manager::AddWnd(MWindow* window) { WindowRegistry()[window] = 0; }
void Manager::DeleteWnd(MWindow* window) { WindowRegistry().erase(window); }

int Manager::PreTranslateMessage(MSG* /*msg*/) {
    // The message itself is not looked at: the answer depends only on KeyDownNow for Alt and F4 at
    // the moment of the call.
    return KeyDownNow(VK_MENU) && KeyDownNow(VK_F4) ? 1 : 0;
}

void Manager::MessageLoop() {
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, and both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The system's Alt+F4 close gesture never reaches windows run by this loop.
        if (PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

namespace {

std::atomic<MTraceSink>& TraceSink() {
    static std::atomic<MTraceSink> sink{nullptr};
    return sink;
}

void TraceFormatted(int level, const wchar_t* format, va_list args) {
    // The sink is read once, so a concurrent M_SetTraceSink cannot change it partway through. When
    // no sink is set, nothing is formatted.
    const MTraceSink sink = TraceSink().load();
    if (sink == nullptr) return;
    if (REPORT_IF(format == nullptr)) return;
    wchar_t line[256];
    // Cut at the buffer's end when longer (the count leaves room for the terminator).
    ::_vsnwprintf(line, 255, format, args);
    // _vsnwprintf leaves the buffer unterminated when the text fills the count, so the last slot
    // is set here.
    line[255] = L'\0';
    sink(level, line);
}

}  // namespace

void M_SetTraceSink(MTraceSink sink) { TraceSink().store(sink); }

void M_TraceLevel(int level, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    TraceFormatted(level, format, args);
    va_end(args);
}

// Same as M_TraceLevel at MTraceInfo. A va_list cannot be passed on to another variadic function,
// which is why TraceFormatted takes one.
void M_Trace(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    TraceFormatted(MTraceInfo, format, args);
    va_end(args);
}

}  // namespace Vela
