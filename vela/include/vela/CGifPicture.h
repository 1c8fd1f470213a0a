// CGifPicture: plays the frames of a multi-frame image (an animated GIF of the skin folder)
// once, one frame per tick, then hides itself. The GIF's own frame delays are not read: the
// pace is the tick's. The image comes from the host's image registry (shared, not owned).
//
// Ticks come from outside (no timer of its own): the parent's timer pass (its run-timer flag
// is set), AddMTimer or a window timer. Removing the control (RemoveControl of its parent or
// the paint manager) takes it off both kinds of timer, so no tick reaches it afterwards.
//
//     gif->SetImage(L"spinner.gif", 1);
//     gif->SetRunState(1, 0);   // frames 0, 1, ... one per tick; hidden after the last
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CGifPicture : public MControlFont {
public:
    CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CGifPicture() override;

    // --- Overridables ----------------------------------------------------------------------
    // The image from the registry (count ignored); its frame count is that of its first frame
    // dimension, and an image without one is not used (frame count 0). Always 0.
    int SetImage(const wchar_t* name, int count) override;
    using MControlFont::SetImage;
    int OnControlMouseMove(unsigned flags, CPoint point) override;  // 0
    // While running and visible: the next frame; after the last one, frame 0, stopped and
    // hidden. Repaints (update set); returns 0.
    int OnControlTimer() override;
    // The current frame stretched over the control.
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // With two frames or more: current frame and running flag (run != 0), repaint; 1.
    // Otherwise 0 and nothing changes.
    int SetRunState(int run, int frame);
    void SetMouseMoveActive(int active);  // stored only
    // The next frame, after the last the first, selected in the image; nothing without frames.
    void ActiveNextFrame();
    // Selects frame index in the image when the image has it.
    void SelectActiveFrame(int index);
    int IsAnimate() const;  // more than one frame
    int GetFrameCount() const;
    int GetCurrentFrame() const;
    int IsRunning() const;

private:
    int m_frameCount = 0;
    int m_frame = 0;  // written by ticks, read by paints: each reads it once
    int m_mouseMoveActive = 0;
    GUID m_dimension;  // the frames are selected in time (FrameDimensionTime)
};

}  // namespace Vela
