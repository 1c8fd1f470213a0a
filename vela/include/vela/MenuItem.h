// MenuItem: one entry of a MenuWnd: an ordinary item (icon, title), a checkable item or a
// separator. It renders all its state frames side by side once and shows one of them.
//
// States: 0 normal, 1 hover, 2 checked (checkable) or pressed (ordinary), 3 disabled,
// 6 checked and hovered. A checkable item renders seven frames (0 to 6), an ordinary one four,
// a separator one. Frames 1 and 6, and frame 2 of an ordinary item, are filled with the hover
// colour; the icon strip's frame of the same index (frame 0 when the strip is shorter) is
// centred in the text-indent area; the title is white from the text indent, grey in frame 3.
//
// Notifications to the parent (OnBaseMessage): a checkable item's press Notify::kCheckPress
// with wParam its checked value before the press and lParam 1; an ordinary item's click
// Notify::kClick (0, 0). On the release a checkable item turns checked when it has a group
// name, or toggles when the group name is empty. A separator takes no input.
//
// The item keeps no group and opens no sub-menu itself (ResetGroupCheck and ShowPopupMenu do
// nothing): its owner does both, see MenuWnd.h.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class MenuWnd;

class VELA_API MenuItem : public MControlFont {
public:
    // The codes it sends to the parent: names kept beside Notify's.
    enum Notification : unsigned {
        kClickCode = Notify::kClick,
        kCheckCode = Notify::kCheckPress,
    };
    enum State : int {
        StateNormal = 0, StateHover = 1, StateChecked = 2, StateDisabled = 3,
        StateCheckedHover = 6
    };

    MenuItem(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
             int enabled);
    ~MenuItem() override;

    // --- Overridables ------------------------------------------------------------------------
    const wchar_t* GetClassNameW() const override;  // "MenuItem"
    int DrawControl(HDC& target, CRect clip) override;
    void SetControlEnabled(int enabled) override;  // disabled: state 3
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;

    // --- Check -------------------------------------------------------------------------------
    int GetCheck() const;
    // Not checkable: 0. Enabled: stores the value, shows state 2 or 0, repaints on a change.
    // Returns the checked value.
    int SetCheck(int check);
    void SetControlCheck(int check);  // stores it as it is and repaints
    void SetCheckable(int checkable);
    int IsCheckable() const;

    // --- Kind, group, value ------------------------------------------------------------------
    int IsSeparator() const;
    void SetSeparator(int separator);  // a separator takes no input
    int IsPopup() const;               // has a sub-menu
    int IsHover() const;               // state 1 or 6
    int GetState() const;
    std::wstring GetGroupName() const;  // "Menu Group" at first
    void SetGroupName(const std::wstring& name);  // empty: a toggle, not a radio item
    std::wstring GetValue() const;
    std::wstring GetGroupValue() const;  // empty
    int ResetGroupCheck();               // 1; the owner unchecks a group's other items
    MenuWnd* GetParentMenu();            // null
    void ShowPopupMenu();                // nothing; the owner opens the sub-menu
    void SetPopupMenu(MenuWnd* menu);    // not owned
    MenuWnd* GetPopupMenu() const;

    // --- Look --------------------------------------------------------------------------------
    void SetFrameWidth(int width);  // the icon frame's drawn width; 0: the strip's own
    void SetTextIndent(int indent);
    int GetTextIndent() const;
    void SetHoverColor(Gdiplus::Color color);
    Gdiplus::Color GetHoverColor() const;

private:
    int FrameCount() const;
    int RestLook() const;   // 2 for a checked checkable item, else 0
    int HoverLook() const;  // 6 for a checked checkable item, else 1
    int ChangeState(int state);  // 1 and a repaint when it changed
    // The layers of frame slot in rect, its slot of the cached strip, over the window
    // background (see DrawControl): a separator's one; an item's hover fill, icon and title.
    void PaintSeparator(HDC cache, CRect rect);
    void PaintHover(HDC cache, int slot, CRect rect);
    void PaintIcon(HDC cache, int slot, CRect rect);
    void PaintTitle(HDC cache, int slot, CRect rect);

    int m_state = StateNormal;
    int m_checked = 0;
    int m_pressed = 0;
    int m_checkable = 0;
    int m_separator = 0;
    int m_textIndent = 5;
    int m_iconWidth = 0;  // 0: the strip's frame width
    std::wstring m_groupName = L"Menu Group";
    std::wstring m_value;
    Gdiplus::Color m_hoverColor{0xFFBD30FF};
    MenuWnd* m_popupMenu = nullptr;  // not owned
};

}  // namespace Vela
