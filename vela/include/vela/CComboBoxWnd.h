// CComboBoxWnd: a combo box's drop-down, a popup window (MPopupWnd) named "ComboWnd" holding
// one CComboBoxList (id 88) over its client area inset by 3 left and right, 6 top and
// bottom, on a plain background (fill 0x050505, frame 0x515151) or the combo box's art.
//
// It reports to its parent object, the combo box (MPopupWnd::SendMessageToParent):
//   - a row chosen in the list: (0, Notify::kChoose, the row, 19), after which it closes; the
//     choice is handed on from a message of its own, so the combo box's parent may delete
//     the combo box (and with it this popup) in its handler;
//   - its window destroyed by any means: (0, Notify::kPopupClosed, 0, 0).
// Like every popup it closes when it loses activation (a click elsewhere).
//
// Lifecycle: the combo box makes it, Creates its window and deletes it (clearing the parent
// object first, so a dying combo box hears nothing).
#pragma once

#include <windows.h>

#include "vela/MPopupWnd.h"
#include "vela/VelaExport.h"

namespace Vela {

class CComboBoxList;

class VELA_API CComboBoxWnd : public MPopupWnd {
public:
    enum : unsigned { kListId = 88 };

    CComboBoxWnd();
    ~CComboBoxWnd() override;  // destroys the window first

    void InitUI(CRect clientRect) override;  // creates the list
    long OnMessage(unsigned long id, unsigned long message, unsigned long wparam,
                   long lparam) override;
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnDestroyMessage(HWND hwnd) override;

    CComboBoxList* GetList() const;  // null before the window exists

private:
    CComboBoxList* m_list = nullptr;  // not owned: the manager's
};

}  // namespace Vela
