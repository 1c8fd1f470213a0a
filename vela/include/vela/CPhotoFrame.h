// CPhotoFrame: a clickable picture (the photo) with an optional frame overlay drawn over it
// as a nine-part frame of border 12. The overlay is a strip of up to three frames, normal,
// hover and pressed: state s shows frame min(s, count - 1), so a one-frame overlay serves
// every state. Both images are the control's own.
//
// While enabled: a move (not while pressed) hovers inside and returns to normal outside; a
// press inside is pressed and reports Notify::kPress; a release inside hovers and, after a
// press, reports Notify::kClick; a release outside returns to normal. Each reaction that
// changes the state asks for a repaint with update 0 (the three looks are cached side by
// side) and answers 1. Notifications go out last: the parent may delete the control in its
// handler.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/MControlFont.h"
#include "vela/MPicture.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CPhotoFrame : public MControlFont {
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2 };

    CPhotoFrame(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CPhotoFrame() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    // The overlay strip of count frames (normal, hover, pressed), from a resource of the
    // application's module or a file of the skin folder: 1 on success, else 0 and no
    // overlay. A count below 1 is refused (0) and changes nothing. Repaints otherwise.
    int SetImage(unsigned id, const std::wstring& type, int count) override;
    int SetImage(const wchar_t* name, int count) override;

    // --- Operations ------------------------------------------------------------------------
    // The photo, as the overlay above; its first frame (a strip of count) is drawn.
    int SetPhotoFrame(const wchar_t* name, int count);
    int SetPhotoFrame(unsigned id, const std::wstring& type, int count);
    // How the photo is fitted, as MPicture's: 1 when changed (the border counts only for
    // ShowModeFrame), else 0.
    int SetShowMode(enumShowMode mode, int border);
    // Borders for ShowModeFrameMID, which it selects; returns 1.
    int SetShowModeMID(int left, int top, int right, int bottom);
    int GetState() const;

private:
    int ChangeState(int state);  // a change repaints (update 0); whether it changed
    void PaintPhoto(HDC cache, CRect slot);
    void PaintOverlay(HDC cache, int slot, CRect rect);

    std::unique_ptr<Gdiplus::Image> m_photo;  // owned
    int m_photoWidth = 0;   // one frame of the photo strip
    int m_photoHeight = 0;
    int m_state = StateNormal;
    enumShowMode m_showMode = ShowModeNormal;
    int m_frameBorder = 4;  // border of ShowModeFrame
    int m_midLeft = 0;
    int m_midTop = 0;
    int m_midRight = 0;
    int m_midBottom = 0;
    std::unique_ptr<Gdiplus::Image> m_overlay;  // owned; m_image points at it
};

}  // namespace Vela
