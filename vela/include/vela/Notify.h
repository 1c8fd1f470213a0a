// Notify::Code: the notification codes that Vela's controls send to their parents with
// OnBaseMessage(id, code, wParam, lParam) (MControl::SendMessageW), all in this one place.
// ScrollBarId: the ids of a container's own two scroll bars.
//
// Each code is named by what it means. Where one value carries two meanings (a click and a
// value chosen are both 2), each meaning has a name of its own with the same value; a parent
// tells them apart by the sender's id. Codes that one control sends for different events
// always differ (the notification test checks that for every sender). Header only: these
// are enumerations, nothing is exported.
#pragma once

namespace Vela {

namespace Notify {

enum Code : unsigned {
    // The left button went down on the enabled control (buttons, pictures, swatches; a list:
    // wParam the item under the pointer). An edit box starts editing with it.
    kPress = 1,
    // A click: the left button was released over the control after going down on it. A check
    // box, radio button or switch has changed its value by then (a switch: lParam the value).
    kClick = 2,
    // A value or an item was chosen: a slider's or level control's value committed (wParam
    // the value), a combo box's row chosen (wParam its index).
    kChoose = 2,
    // A double-click on a control that reports them (wParam the mouse flags, lParam the
    // address of the point).
    kDoubleClick = 3,
    // The right button was released on a list item (wParam the item).
    kRightClick = 5,
    // The space bar or the accelerator key changed a check box or radio button (lParam the
    // check).
    kKeyCheck = 7,
    // A checkable menu item was pressed (wParam its check before the press, lParam 1); the
    // menu stays open.
    kCheckPress = 7,
    // A thumb moved: a scroll bar's new position, or a slider's value while it is dragged,
    // in wParam.
    kPosition = 8,
    // The left button went down on an edit box's icon.
    kIconPress = 9,
    // A key was routed through a control that reports keys (wParam the key, lParam its
    // flags).
    kKey = 14,
    // A control's popup window (a combo box's drop-down list) was destroyed.
    kPopupClosed = 22,
    // The text of an edit box changed while editing.
    kTextChange = 26,
    // A colour palette's colour changed (wParam the colour, or 0 while the saturation bar is
    // dragged).
    kColorChange = 27,
    // A spin field's value changed or was confirmed again; the parent reads the value.
    kValueChange = 28,
    // Editing ended: an edit box lost the focus, took Enter or was hidden; a list's in-place
    // edit ended with changed text (lParam the item).
    kEditEnd = 29,
    // An edit box started editing.
    kEditBegin = 30,
    // The left button was released on an edit box's icon.
    kIconClick = 31,
};

}  // namespace Notify

// A container's own scroll bars: the mouse reaches them with points as they come in (not
// translated by the scroll position), and their kPosition notifications reach the
// container's parent with these ids.
enum ScrollBarId : unsigned { kVerticalBarId = 1, kHorizontalBarId = 2 };

}  // namespace Vela
