// The paint manager's bubble as a hovered control uses it: shown beside the control without
// taking the activation from the window (an activating bubble deactivates the window, which
// moves the hover away and so hides the bubble at once), owned by the control's id.
#pragma once

#include <string>

#include "vela/Geometry.h"

namespace Vela {

class MControl;

// Lays the bubble out at anchor (client coordinates of the control's host window, converted
// to the screen) with the hide timer's type 5 and mode, then shows it; a non-zero id of the
// control becomes the bubble's owner key. Nothing without a manager or a host window.
void ShowHoverBubble(MControl& control, const std::wstring& text, CPoint anchor, int mode);
// Hides the bubble when the control owns it, or when the control's id is 0.
void HideHoverBubble(MControl& control);

}  // namespace Vela
