// MComboBox: a drop-down selector. The closed field shows the selected item's text (its
// title) over a four-frame strip (normal, hover, pressed, disabled) whose right 32 pixels
// hold the arrow. A click opens a CComboBoxWnd ("ComboWnd") 2 pixels below the field with up
// to five rows of the items; while it is open the field shows its pressed frame.
//
// The drop-down opens below the field when it fits in the work area of the field's monitor,
// else above it (its bottom 2 pixels above the field's top); it is kept inside the work area
// sideways. Choosing a row closes it, selects the item and sends (id, Notify::kChoose, the
// index, 0) to the parent, last; a click elsewhere closes it without a notification. A choice
// that SetCurSel refuses (the items changed while it was open) sends nothing.
//
// Deleting items: DeleteItem(-1) deletes nothing (1); deleting the selected item leaves no
// selection and an empty field; deleting one before it moves the selection down by one.
//
// The combo box owns its drop-down: deleting the combo box clears the drop-down's parent
// object, destroys its window and deletes it.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "vela/CComboBoxList.h"
#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class CComboBoxWnd;

class VELA_API MComboBox : public MControlFont {
public:
    enum State { StateNormal = 0, StateHover = 1, StatePressed = 2, StateDisabled = 3 };

    MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~MComboBox() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlRect(CRect rect) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // --- Items -----------------------------------------------------------------------------
    int AddItem(const wchar_t* text, int data, const wchar_t* secondText, Gdiplus::ARGB color);
    // -1 appends; the count - 1 after it, or -1 for an index outside -1 .. count - 1.
    int InsertItem(int index, const wchar_t* text, int data, const wchar_t* secondText,
                   Gdiplus::ARGB color);
    int SetItemData(int index, int data);
    int GetItemData(int index);  // 0 for a bad index
    int SetItemText(int index, const wchar_t* text);
    int DeleteItem(int index);  // 0 outside -1 .. count - 1, else 1
    int DelAllItems();          // 1
    int GetItemCount();
    std::wstring GetItemText(int index);  // empty for a bad index

    // --- Selection -------------------------------------------------------------------------
    int SetCurSel(int index);  // 0 outside -1 .. count - 1
    int GetCurSel() const;
    int GetCurData();  // 0 without a selection
    int FindData(int data);
    int SelectData(int data);

    // --- Drop-down -------------------------------------------------------------------------
    void SetBackImage(const wchar_t* name);  // a skin file, drawn as a nine-part frame (6)
    void SetBackImage(unsigned id, const wchar_t* type);
    void SetScrollResID(unsigned vertical, unsigned horizontal);
    int GetState() const;
    int IsDropped() const;
    CComboBoxWnd* GetPopup() const;  // the drop-down last opened (its window may be gone)

private:
    int ChangeState(int state);
    void OpenPopup();
    void ClosePopup();  // the drop-down deleted, its window with it, its parent cleared first
    void PaintSlot(HDC cache, int slot, CRect rect);

    std::vector<ComboItem> m_items;        // guarded by m_itemLock
    std::unique_ptr<ListLock> m_itemLock;  // owned
    int m_selection = -1;
    CComboBoxWnd* m_popup = nullptr;  // owned
    int m_state = StateNormal;
    CRect m_textRect;  // relative to the control
    std::wstring m_backImage;
    unsigned m_backId = 0;
    std::wstring m_backType = L"PNG";
    unsigned m_scrollV = 0, m_scrollH = 0;
    int m_dropped = 0;
};

}  // namespace Vela
