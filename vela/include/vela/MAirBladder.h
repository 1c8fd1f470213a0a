// MAirBladder: the bubble, a small skinned popup that shows a short message of one or more
// lines (line feeds) next to a screen point, in white text in the library's embedded font on
// a nine-part background, drawn as a per-pixel-alpha layered window. It hides itself after
// 5 seconds (timer 10, unless the type is 4) and when it loses the focus (unless the mode
// is 5). A paint manager creates one on first use (PaintManager::SetAirBladderMsg).
//
// Ownership: the bubble owns its images, its font and string format, and its window: the
// destructor destroys the window when it still exists.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/Geometry.h"
#include "vela/MNotifyWindow.h"
#include "vela/VelaExport.h"

namespace Vela {

class FontRegistry;

// Type 4 keeps the bubble up (no hide timer).
typedef int AIRBLADDER_TYPE;
// Placement around the anchor: 1 right of it, 2 left of it, 3 below it, 4 above it centred,
// 5 right of it (and kept up when the focus goes).
typedef int AIRBLADDER_MODE;

class VELA_API MAirBladder : public MNotifyWindow {
public:
    // The window timer that hides the bubble, and its time.
    enum : UINT { kHideTimer = 10, kHideTime = 5000 };

    MAirBladder();
    ~MAirBladder() override;
    MAirBladder(const MAirBladder&) = delete;
    MAirBladder& operator=(const MAirBladder&) = delete;

    // Operations
    // Each loads from the skin folder (or a resource of the application module) with its
    // size, deleting the image it replaces: 1 on success, 0 otherwise.
    int LoadBKImage(const wchar_t* fileName);
    int LoadBKImage(UINT id, const wchar_t* type);
    int LoadArrowLImage(const wchar_t* fileName);
    int LoadArrowLImage(UINT id, const wchar_t* type);
    int LoadArrowRImage(const wchar_t* fileName);
    int LoadArrowRImage(UINT id, const wchar_t* type);
    int LoadArrowTImage(const wchar_t* fileName);
    int LoadArrowTImage(UINT id, const wchar_t* type);
    void SetBackMode(int mode, int value);  // stored; drawing does not use them
    // Lays the text out around point (screen) by mode, moves and paints the window and,
    // unless the type is 4, starts the hide timer. The same text, point, type and mode
    // again change nothing. Always 1.
    int SetAirBladderMsg(const std::wstring& text, CPoint point, AIRBLADDER_TYPE type,
                         AIRBLADDER_MODE mode);
    void SetupRegion(int radius);

    // Overridables (the dispatcher and the other handlers are MNotifyWindow's; its
    // OnUserCloseWindow and CloseWindow post WM_CLOSE)
    int OnInitDialog() override;  // loads the font; 1
    int OnCreate(CREATESTRUCTW* create) override;  // borderless; a tool window
    // Unless minimised, the rounded region (radius 3; square when maximised); invalidates; 1.
    int OnSize(UINT type, int width, int height) override;
    int OnKillFocus(HWND next) override;  // hides the bubble unless the mode is 5; 1
    int OnPaint() override;
    void OnTimer(UINT_PTR id) override;  // the hide timer hides the bubble

protected:
    void AutoFit();       // layout and placement of the current text
    void LoadTempFont();  // the embedded font (see the source for its stand-in)

    std::wstring m_text;
    CPoint m_point;
    AIRBLADDER_TYPE m_type = 1;
    AIRBLADDER_MODE m_mode = 3;
    Gdiplus::FontFamily* m_fontFamily = nullptr;  // not owned: held by m_fonts (or static)
    std::unique_ptr<Gdiplus::StringFormat> m_format;  // owned
    std::unique_ptr<Gdiplus::Image> m_bkImage;        // owned
    int m_bkWidth = 0, m_bkHeight = 0;
    std::unique_ptr<Gdiplus::Image> m_arrowL;  // owned; kept, not drawn
    int m_arrowLWidth = 0, m_arrowLHeight = 0;
    std::unique_ptr<Gdiplus::Image> m_arrowR;  // owned; kept, not drawn
    int m_arrowRWidth = 0, m_arrowRHeight = 0;
    std::unique_ptr<Gdiplus::Image> m_arrowT;  // owned; kept, not drawn
    int m_arrowTWidth = 0, m_arrowTHeight = 0;
    int m_backMode = 1;
    int m_backValue = 18;
    int m_lineCount = 1;
    int m_lineHeight = 0;  // measured height of one line by the last layout

private:
    void ResetFormat();
    std::unique_ptr<FontRegistry> m_fonts;  // owned: the font's collection and family
};

}  // namespace Vela
