// CSwitchButton: an on/off switch drawn from two four-frame skin strips, one per value
// (frames: normal, hover, unused, disabled). Mouse only; a click reports Notify::kClick with
// lParam the new value.
//
// The on frame is stretched over the whole button; the off frame is drawn at its own size
// at the button's left, centred vertically. Both values' four states are cached side by
// side, so a change of value rebuilds the cache.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CSwitchButton : public MControlFont {
public:
    // The code it sends to the parent: the name kept beside Notify's.
    enum Notification : unsigned { kClickCode = Notify::kClick };

    CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CSwitchButton() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;  // 0

    // --- Operations ------------------------------------------------------------------------
    // The on and off strips from the skin folder, count frames each. 1 when both loaded;
    // 0 for a count below 1 (nothing changes) or when an image cannot be loaded (that image
    // stays as it was). No repaint.
    int SetImage(const wchar_t* on, const wchar_t* off, int count);
    using MControlFont::SetImage;
    int GetCheck() const;
    // Stores the value, also while disabled; returns it.
    int SetCheck(int check);
    int GetState() const;

private:
    int ChangeState(int state, int update);

    int m_state = 0;
    std::unique_ptr<Gdiplus::Image> m_on;   // owned
    std::unique_ptr<Gdiplus::Image> m_off;  // owned
    int m_onWidth = 0, m_onHeight = 0;      // one frame of each
    int m_offWidth = 0, m_offHeight = 0;
    int m_check = 0;
    int m_pressed = 0;
};

}  // namespace Vela
