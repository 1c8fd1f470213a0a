/*
 * Shows and hides the paint manager's bubble for a control. The anchor is converted from the host
 * window's client coordinates to screen coordinates, the manager lays out the text there, and the
 * bubble is shown without activation under the control's id; hiding sends SW_HIDE under the same
 * id.
 */
#include "controls/HoverBubble.h"

#include <windows.h>

#include "vela/MControl.h"
#include "vela/PaintManager.h"

namespace Vela {
namespace {

const int kHideAfterFiveSeconds = 5;  // the bubble's type: its 5-second hide timer runs

}  // namespace

void ShowHoverBubble(MControl& control, const std::wstring& text, CPoint anchor, int mode) {
    PaintManager* manager = control.GetManager();
    // ClientToScreen needs the paint window, so both it and the manager must exist.
    if (manager == nullptr || manager->GetPaintWnd() == nullptr) return;
    POINT screen = {anchor.x, anchor.y};
    ::ClientToScreen(manager->GetPaintWnd(), &screen);
    // If the manager refuses the layout, nothing is shown.
    if (!manager->SetAirBladderMsg(text, CPoint(screen.x, screen.y), kHideAfterFiveSeconds,
                                   mode)) {
        return;
    }
    manager->ShowAirBladder(SW_SHOWNOACTIVATE, static_cast<int>(control.GetControlID()));
}

void HideHoverBubble(MControl& control) {
    PaintManager* manager = control.GetManager();
    if (manager == nullptr) return;
    manager->ShowAirBladder(SW_HIDE, static_cast<int>(control.GetControlID()));
}

}  // namespace Vela
