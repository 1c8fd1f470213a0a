// MenuWnd: a skinned popup menu. Its entries are MenuItem controls in one column; an item's
// event is posted to an owner window as a message id the owner chooses. Like every popup it
// is drawn with per-pixel alpha (the corners of rounded art show what lies beneath) and
// closes silently when it loses activation; a click on an ordinary item also closes it.
//
// Building a menu (the owner, on its window thread; images from the skin folder):
//
//   auto* menu = new MenuWnd(nullptr);
//   menu->Create(ownerHwnd, screenPoint, kMenuMessage, L"img_menu_bk.png", 8, 260,
//                BackModeFrame);                          // the window, not shown yet
//   menu->SetTextIndent(40);                               // room for the icons
//   menu->AddMenu(L"Open the log", 11, L"img_menu_open.png", 0, 0);  // 4-frame icon strip
//   menu->AddSeparator(0, L"img_menu_separator.png");
//   menu->AddMenu(L"Celsius", 21, nullptr, 0, 0);          // a two-item group ...
//   menu->AddMenu(L"Fahrenheit", 22, nullptr, 0, 0);
//   menu->AddMenu(L"Show fan speed", 23, nullptr, 0, 0);   // ... and a toggle
//   for (unsigned id : {21u, 22u, 23u}) {
//       auto* item = static_cast<MenuItem*>(menu->GetControl(id));
//       item->SetCheckable(1);
//       item->SetImage(L"img_menu_check.png", 7);          // the 7-frame check strip
//   }
//   static_cast<MenuItem*>(menu->GetControl(23))->SetGroupName(L"");  // toggles
//   static_cast<MenuItem*>(menu->GetControl(21))->SetCheck(1);
//   menu->AddMenu(L"More", 31, L"img_menu_info.png", 0, 0);
//   static_cast<MenuItem*>(menu->GetControl(31))->SetPopupMenu(subMenu);  // not owned
//   menu->ShowWindow(SW_SHOW);                             // active: closes when left
//
// An image strip is registered with its first frame count: a strip used as a 4-frame icon
// cannot also serve as the 7-frame check strip.
//
// What the owner receives (the menu's message id, wParam, lParam = the item id):
//   - an ordinary item clicked: (0, id); the menu then closes;
//   - a checkable item pressed: (its checked value before the press, id); the menu stays.
//     On the release the item turns checked when it has a group name (every item starts in
//     the group "Menu Group": a radio item) or toggles when its group name is empty.
// The menu keeps no groups of its own: the owner unchecks a group's other items
// (GetControl(id) and MenuItem::SetCheck(0)) when it gets the press of one of them. A
// sub-menu rides on its item (MenuItem::SetPopupMenu); the owner opens it, at the pointer,
// when that item's click arrives (the clicked menu closes itself). A closed menu has lost its
// window and its items: a menu is Created and filled each time it opens.
//
// Pending item changes: SetItemTitle, SetItemVisible, SetItemEnable and SetItemCheck take
// the item's id in decimal as the key ("21"). A change is applied at once to an existing item
// (the menu is laid out again); a change for an item that does not exist yet is kept and
// applied when the item is added. A disabled item draws its grey frame and takes no input.
//
// Lifecycle: as MPopupWnd. The window's destruction deletes the items; the owner deletes the
// object, also from its handler for the menu's message.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "vela/Geometry.h"
#include "vela/MPopupWnd.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MenuWnd : public MPopupWnd {
public:
    explicit MenuWnd(MObject* parent);
    ~MenuWnd() override;  // destroys the window when it still exists

    // --- Overridables ------------------------------------------------------------------------
    void InitUI(CRect clientRect) override;  // applies the pending item changes
    // Posts the menu's message to the owner with wparam and the item id; a click (message 2)
    // closes the menu. 1.
    long OnMessage(unsigned long id, unsigned long message, unsigned long wparam,
                   long lparam) override;

    // --- Creation ----------------------------------------------------------------------------
    // "Menu Window" at point (screen), the current width square until the items lay it out,
    // owned by owner, which receives message; a hidden popup (style WS_POPUP | 0x80B) without
    // caption or frame. 1 when a window exists afterwards.
    int Create(HWND owner, CPoint point, UINT message);
    // The same after loading a background image ("PNG" resource of the application, or a
    // skin file) with its back mode and value, and setting the width.
    int Create(HWND owner, CPoint point, UINT message, UINT backgroundId, int backValue,
               int width, enumBackMode backMode);
    int Create(HWND owner, CPoint point, UINT message, const wchar_t* backgroundFile,
               int backValue, int width, enumBackMode backMode);

    // --- Items (after Create) ----------------------------------------------------------------
    // An item with the menu's font and an optional 4-frame icon (resource id -1 or a null or
    // empty file: none); the menu widens to fit the title. a and b are not used. -1.
    int AddMenu(const wchar_t* title, unsigned id, int iconId, int a, int b);
    int AddMenu(const wchar_t* title, unsigned id, const wchar_t* iconFile, int a, int b);
    // A 4-pixel separator line, drawn from the image (stretched) when one is named. -1.
    int AddSeparator(unsigned id, const wchar_t* imageFile);
    // Lays the items out in one column and sizes the window (without moving it).
    void SetMenuPoint();
    // Like OnMessage with lparam passed on instead of an item id.
    int SendMessageToParent(unsigned ignored, unsigned message, unsigned wparam, long lparam);

    // --- Pending item changes (the key is the item id in decimal) -----------------------------
    void SetItemTitle(const std::wstring& key, const std::wstring& title);
    void SetItemVisible(const std::wstring& key, int visible);
    void SetItemEnable(const std::wstring& key, int enable);
    void SetItemCheck(const std::wstring& key, int check);

    // --- Attributes --------------------------------------------------------------------------
    void SetTextIndent(int indent);  // left end of titles and separators; 5
    int GetTextIndent() const;
    void SetItemHeight(int height);  // 35
    int GetMenuWidth() const;        // 300, or wider to fit a title
    void SetHighlightColor(Gdiplus::Color color);  // 0xFFBD30FF
    UINT GetMessageId() const;
    HWND GetOwnerWindow() const;

private:
    struct ItemChange {
        std::wstring key;
        std::wstring title;  // empty: not set
        int visible = 1;
        int enable = 1;
        int check = -1;  // -1: not set
    };
    ItemChange& ChangeFor(const std::wstring& key);
    // Applies (and forgets) every change whose item exists; lays out when one was applied.
    void ApplyPendingChanges();
    int AddItem(const wchar_t* title, unsigned id, const wchar_t* iconFile, int iconId);

    UINT m_messageId = 0;
    std::wstring m_fontName = L"Arial";
    int m_fontSize = 18;
    int m_fontStyle = 0;  // Gdiplus::FontStyle bits
    int m_textIndent = 5;
    int m_itemHeight = 35;
    int m_width = 300;
    int m_topMargin = 6;
    int m_bottomMargin = 6;
    HWND m_owner = nullptr;  // not owned: receives the item messages
    Gdiplus::Color m_highlight{0xFFBD30FF};
    std::vector<ItemChange> m_pending;
};

}  // namespace Vela
