// MProgress: a horizontal progress bar, drawn from a background and a foreground image (each
// a frame with 12-pixel ends), from a two-frame image strip, or plainly as a thin line with
// a filled bar under it; it can run as an endless busy indicator.
//
// The filled length is f = width x progress / maximum, limited to 0 ... width (a lowered
// maximum leaves the progress above it: the bar is full); a maximum of 0 or below fills
// nothing. The busy indicator steps the progress by 1 every third tick and wraps to 0 on
// reaching the maximum. It owns no timer: the ticks come from the parent's timer pass
// (SetRunTimer(1)), the paint manager's multimedia-timer list (AddMTimer) or a window timer
// (PaintManager::SetTimer); a tick only changes the bar's own state and asks for a repaint.
//
//     auto* bar = static_cast<MProgress*>(manager.CreateControl(parent, L"MProgress", id,
//                                                               rect, L"", 1, 1));
//     bar->SetImage(L"img_busy_strip.png", 2);  // or the two images, or nothing: plain
//     bar->AddMTimer();                         // with manager.SetMTimer(10)
//     bar->SetRun(1, 0);
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <atomic>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MProgress : public MControlFont {
public:
    // Centred both ways, an image strip of two frames, not running.
    MProgress(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MProgress() override;

    // --- Overridables ----------------------------------------------------------------------
    // One step of the busy indicator (see above): 1 when the progress moved and a repaint
    // was asked for, else 0. Only while running and visible.
    int OnControlTimer() override;
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // While enabled: the progress limited to the maximum; a value from 0 on that differs is
    // stored and repainted (a negative one changes nothing). Returns the progress.
    int SetProgress(int progress);
    int GetProgress() const;
    // Plain stores: nothing is limited or repainted.
    void SetMaxProgress(int maximum);
    int GetMaxProgress() const;
    // The text "<title><progress>%" (the percent sign only for a maximum of 100) centred in
    // the 60 x 20 box in the middle of the top edge. No repaint.
    void EnableShowText(int show);
    // While enabled: runs (1) or stops (0) the busy indicator, and takes progress when it
    // lies in 0 ... maximum; repaints when either changed. Returns the running flag (while
    // disabled, unchanged).
    int SetRun(int run, int progress);
    // The bar's two images, registered with the paint manager as one frame (a file of the
    // skin folder, or the application's "PNG" resource); repaints. False without a paint
    // manager or when the image does not load; the previous one stays then.
    bool SetBackGroundImage(const wchar_t* name);
    bool SetBackGroundImage(unsigned id);
    bool SetForeGroundImage(const wchar_t* name);
    bool SetForeGroundImage(unsigned id);

private:
    // The filled length for a width.
    int Filled(int width) const;
    bool TakeImage(const ImgResInfo* info, Gdiplus::Image*& image, int& width, int& height);
    void PaintBar(HDC cache, CRect slot);
    void PaintText(HDC cache, CRect slot);

    std::atomic<int> m_progress{0};   // the ticks change it on the timer's thread
    int m_maximum = 100;
    std::atomic<int> m_ticks{0};      // ticks since the last step
    int m_ticksPerStep = 3;
    int m_barBorder = 12;             // the left and right ends of the two images
    int m_showText = 0;
    int m_stripHeight = 14;           // the strip look's height
    Gdiplus::ARGB m_lineColor = 0x64050505;
    Gdiplus::ARGB m_fillColor = 0xFFFFE100;
    Gdiplus::Image* m_background = nullptr;  // not owned: the paint manager's image registry
    Gdiplus::Image* m_foreground = nullptr;  // not owned: the same
    int m_backgroundWidth = 0, m_backgroundHeight = 0;
    int m_foregroundWidth = 0, m_foregroundHeight = 0;
};

}  // namespace Vela
