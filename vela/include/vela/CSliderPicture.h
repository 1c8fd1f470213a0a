// CSliderPicture: a picture that slides into view from an edge and hides itself when the
// slide ends. It is shown only while it slides: drawn while not running, it hides.
//
// Ticks come from outside (no timer of its own): the parent's timer pass (its run-timer flag
// is set), AddMTimer or a window timer. Each ticks-per-step ticks move the slide by one
// hundredth of the width (from the left or right edge) or height (from the top), at least one
// pixel, and the last step stops on the edge it slides to. A tick invalidates the control's
// part of the host window directly. Where the picture has not arrived yet, the control shows
// kUncovered. It sends no notifications.
//
//     slider->SetVisible(1);
//     slider->SetRun(1, CSliderPicture::SlideFromLeft);   // 100 steps, then it hides
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/MControlFont.h"
#include "vela/MPicture.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CSliderPicture : public MControlFont {
public:
    enum SLIDER_MODE : int { SlideFromLeft = 1, SlideFromTop = 2, SlideFromRight = 3 };
    static const COLORREF kUncovered = 0xF2F2F2;  // GDI colour of the part not slid in yet

    CSliderPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CSliderPicture() override;

    // --- Overridables ----------------------------------------------------------------------
    void InitControl(PaintManager* manager) override;  // nothing
    int DrawControl(HDC& target, CRect clip) override;
    // One tick while running and visible (moves the slide every ticks-per-step ticks): 1;
    // otherwise 0. Any slide mode but 1-3 ends at its first tick.
    int OnControlTimer() override;
    // The picture, as MPicture's: 1 on success, else 0 and no picture; a count below 1 is
    // refused (0) and changes nothing. Repaints otherwise.
    int SetImage(unsigned id, const std::wstring& type, int count) override;
    int SetImage(const wchar_t* name, int count) override;

    // --- Operations ------------------------------------------------------------------------
    int SetShowMode(enumShowMode mode, int border);
    int SetShowModeMID(int left, int top, int right, int bottom);
    // Starts (run 1) or stops a slide in mode from its edge. Disabled: nothing. A change of
    // the running flag repaints (update set). Returns the running flag.
    int SetRun(int run, int mode);
    int IsRunning() const;
    // The slide moves every ticks ticks (at least 1).
    void SetTicksPerStep(int ticks);

private:
    std::unique_ptr<Gdiplus::Image> m_picture;  // owned; m_image points at it
    enumShowMode m_showMode = ShowModeNormal;
    int m_frameBorder = 4;
    int m_midLeft = 0;
    int m_midTop = 0;
    int m_midRight = 0;
    int m_midBottom = 0;
    int m_slideMode = SlideFromLeft;
    int m_tickCount = 0;
    int m_ticksPerStep = 1;
    // Mode 1: columns slid in (0 .. width); mode 2: the client y the picture's bottom has
    // reached (top .. bottom); mode 3: the client x of its left edge (right .. left).
    int m_position = 0;
    int m_target = 0;
};

}  // namespace Vela
