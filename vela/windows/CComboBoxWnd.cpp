#include "vela/CComboBoxWnd.h"

#include "vela/CComboBoxList.h"
#include "vela/Notify.h"

namespace Vela {
namespace {

// Posted to itself by the popup when its list reports a choice (wParam the row).
const UINT kChoiceMessage = WM_APP + 0x2C;

}  // namespace

CComboBoxWnd::CComboBoxWnd() { m_manager.SetBackColor(RGB(5, 5, 5), RGB(0x51, 0x51, 0x51)); }

CComboBoxWnd::~CComboBoxWnd() { DestroyOwnWindow(); }

void CComboBoxWnd::InitUI(CRect client) {
    m_manager.SetLayeredWindow(1);
    const CRect place(client.left + 3, client.top + 6, client.right - 3, client.bottom - 6);
    m_list = static_cast<CComboBoxList*>(
        CreateControl(L"CComboBoxList", kListId, place, nullptr, 1, 1));
}

CComboBoxList* CComboBoxWnd::GetList() const { return m_list; }

long CComboBoxWnd::OnMessage(unsigned long id, unsigned long message, unsigned long wparam,
                             long lparam) {
    if (id == kListId && message == Notify::kChoose && lparam == CComboBoxList::kChosenRow) {
        // Handed on from a message of its own: the combo box's parent may delete the combo
        // box, and this popup with it, and the list's release must not be running then.
        PostMessageW(kChoiceMessage, static_cast<WPARAM>(wparam), 0);
        return 1;
    }
    return 0;
}

long CComboBoxWnd::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kChoiceMessage) {
        CloseWindow();  // posted: it reaches no deleted popup
        // Last, and nothing of this object is used after it: the parent may delete it.
        SendMessageToParent(Notify::kChoose, static_cast<unsigned>(wparam),
                            CComboBoxList::kChosenRow);
        return 0;
    }
    return MPopupWnd::OnWindowMessage(message, wparam, lparam);
}

void CComboBoxWnd::OnDestroyMessage(HWND hwnd) {
    m_list = nullptr;  // the manager lets go of its controls now
    MPopupWnd::OnDestroyMessage(hwnd);
    SendMessageToParent(Notify::kPopupClosed, 0, 0);
}

}  // namespace Vela
