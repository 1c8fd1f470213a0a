// Manager: the library's process-wide state (module handle, GDI+ token, default font,
// scale factor, highlight colour, the CPU temperature of the information overlay).
// A class of static members only; it is never instantiated.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <atomic>
#include <string>

#include "vela/VelaExport.h"

namespace Vela {

class MWindow;

class VELA_API Manager {
public:
    Manager() = delete;

    // Attributes
    static void SetInstance(HINSTANCE instance);
    static HINSTANCE GetInstance();

    static void SetFont(const std::wstring& name, int size);
    static void SetFontName(const std::wstring& name);
    static void SetFontWidth(int size);
    static std::wstring GetFontName();
    static int GetFontWidth();

    static void SetScaleValue(float scale);
    static float GetScaleValue();
    // v * scale in single precision, truncated toward zero.
    static int GetScaleValue(int v);

    // The theme's accent colour, GDI+ 0xAARRGGBB (default 0xFFBD30FF): the focus mark of
    // the controls that take keys. A program sets it once before its windows are made.
    static void SetSelectColor(DWORD color);
    static DWORD GetSelectColor();

    // Written by the application's worker thread, read while painting. A value that is
    // not a number is drawn as "--": no live reading.
    static void SetCPUTemp(float temp);
    static float GetCPUTemp();

    // Always "theme1\\".
    static std::wstring GetTheme();
    // The skin folder of the current theme, where everything that loads art by file name
    // looks: the program's folder (the process's module, not this library's), "skins\\"
    // and the theme, e.g. "C:\\Program Files\\X\\skins\\theme1\\".
    static std::wstring GetSkinFolder();

    // Operations
    static void InitGdiplus();
    static void UnInitGdiplus();

    static void AddWnd(MWindow* window);
    static void DeleteWnd(MWindow* window);

    // 1 when Alt and F4 both read as pressed, else 0; the message itself is ignored.
    static int PreTranslateMessage(MSG* msg);
    static void MessageLoop();

private:
    static HINSTANCE m_hInstance;
    static Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
    static ULONG_PTR m_gdiplusToken;
    static std::wstring m_fontname;
    static int m_fontwidth;
    static float m_scale_value;
    static DWORD m_select_color;
    static std::atomic<float> m_cpu_temp;
    static UINT m_uControlID;
};

// The library's diagnostic lines. The application decides where they go: it hands the
// library a sink, which gets each line's level (counted as the application's trace
// counts them: 2 Info, 3 Warn, 4 Error) and its text (at most 255 characters). Without
// a sink the lines are dropped. The library's own checks (a broken invariant, with its
// source file and line) arrive at MTraceError.
enum MTraceLevel : int {
    MTraceInfo = 2,
    MTraceWarn = 3,
    MTraceError = 4,
};
using MTraceSink = void (*)(int level, const wchar_t* text);

// Sets the sink (null: none). Safe from any thread; a sink must be too, since lines come
// from any thread.
VELA_API void M_SetTraceSink(MTraceSink sink);
// Formats one line (printf-style, wide) and hands it to the sink at level; costs no
// formatting without a sink.
VELA_API void M_TraceLevel(int level, const wchar_t* format, ...);

// Where the library's checks of invariants that must never break (a control freed while its
// manager still reaches it, a lock taken out of order, a paint re-entered) go: sink gets the
// condition, the source file and the line of each break; null drops them. By default they
// end in the trace sink above as MTraceError lines; a host that wants them raw sets its own.
VELA_API void SetReportSink(void (*sink)(const char* condition, const char* file, int line));

// M_TraceLevel at MTraceInfo.
VELA_API void M_Trace(const wchar_t* format, ...);

}  // namespace Vela
