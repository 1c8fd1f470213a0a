// MListBox: a scrolling list of text items, each with an optional icon (from an MImageList)
// and a 32-bit data value. A panel whose vertical bar (id 1) runs along its right edge and
// tracks the content height (item count x item height); it is shown only while the content
// is taller than the list.
//
// Painting: only the rows in view are drawn, into a rendering the list keeps; a scroll (the
// wheel, the bar's thumb) moves the rows it holds and draws only those that came into view
// (over a plain backdrop; over a gradient or an image everything is drawn again). The row
// under the pointer is filled with the hover colour, the selected row with the selection
// colour (both Manager's select colour at first).
//
// Input and notifications (to the parent, last, after the state change and the repaint
// request; the parent may delete the list in its handler):
//   Notify::kPress        a left press inside the list: wParam the row under the pointer,
//                         which becomes the selection
//   Notify::kDoubleClick  a double click inside the list: wParam the selection (this list's
//                         own meaning of code 3; lParam 0)
//   Notify::kRightClick   a right release on a row: wParam the selection
//   Notify::kEditEnd      an in-place edit ended with changed text: lParam the edited item
// The bar's notifications reach the parent unchanged (kPosition with id 1).
//
// In-place editing (EnableShowEdit(1)): a double click on a row opens a native edit window
// (class "FSEditWindow", a super class of "Edit") over the row's text; a press on another
// row, Enter or the list losing the focus ends it and stores a changed text (kEditEnd).
// Deleting items ends it without storing. The edit window lives as long as the list.
//
// Threads: the window thread only; item access takes the item lock.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "vela/MPanel.h"
#include "vela/VelaExport.h"

namespace Vela {

class ListEditWindow;
class CScrollVertical;
class MImageList;
class RowCanvas;

// One item of the list.
struct ListItem {
    std::wstring text;
    int image = -1;  // an id of the image list; -1 none
    int data = 0;
    CRect rect;      // its place in the list's rendering, set while drawing
};

class VELA_API MListBox : public MPanel {
public:
    MListBox(MObject* parent, unsigned id, CRect rect, int visible);
    // Destroys the edit window (its owner cleared first: a dying list gets no kEditEnd or
    // repaint request from it).
    ~MListBox() override;

    // --- Overridables ----------------------------------------------------------------------
    // Visible and inside the whole rectangle, the bar's strip included, so a press on the
    // bar reaches the bar.
    int PtInRect(CPoint point) override;
    int DrawControl(HDC& target, CRect clip) override;
    int SetControlFocus(int focus) override;
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlRect(CRect rect) override;
    HBITMAP GetControlDropBitmap() override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;  // 0
    int OnControlLButtonDblClk(unsigned flags, CPoint point) override;
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;
    int OnControlRButtonUp(unsigned flags, CPoint point) override;

    // --- Items -----------------------------------------------------------------------------
    // The three return the count - 1 after the insertion, or -1 for an index outside
    // -1 .. count - 1 (-1 appends).
    int AddString(const wchar_t* text, int image);
    int AddString(const wchar_t* text, int data, int image);
    int InsertString(int index, const wchar_t* text, int image, int data);
    int DeleteItem(int index);  // 1, or 0 for a bad index
    int DeleteAllItems();       // 1
    int GetItemCount();
    std::wstring GetItemText(int index);  // empty for a bad index
    int ModifyItemString(int index, const wchar_t* text);
    int SetItemData(int index, int data);
    int GetItemData(int index);  // 0 for a bad index
    int FindString(const wchar_t* text);  // exact, case-sensitive; -1
    int FindItemData(int data);           // -1
    void SwapItem(int a, int b);
    CRect GetItemRect(int index);  // always empty: use the rows' hit rule

    // --- Selection -------------------------------------------------------------------------
    int SetCurSel(int index);  // -1 .. count - 1: 1; else 0
    int GetCurSel() const;
    int SetCurData(int data);  // the index selected, or -1 (the selection stays)

    // --- Appearance ------------------------------------------------------------------------
    void SetItemHeight(int height);  // no repaint
    int SetImageList(MImageList* list);  // not owned; it must outlive the list. 1
    void EnableShowEdit(int enable);
    void SetHoverColor(Gdiplus::Color color);
    void SetSelectColor(Gdiplus::Color color);
    void SetTextColor(Gdiplus::Color color) override;  // also the highlight text brush

    // --- State, for the list's users and tests ---------------------------------------------
    int GetHoverIndex() const;
    int GetEditIndex() const;
    int GetFirstVisible() const;
    int GetLastVisible() const;
    // The native edit window of the in-place edit; null before the first edit.
    HWND GetEditWindow() const;

    // --- In-place editing ------------------------------------------------------------------
    void ShowEdit();
    void HideEdit(int force);

private:
    friend class ListEditWindow;

    void UpdateScrollBar();
    int ContentHeight() const;
    int ListWidth() const;  // without the bar while it shows
    // The row of index moved onto the window: (left, top - view offset).
    CRect RowOnWindow(int index) const;
    int HitRow(CPoint point) const;  // -1
    // Ends an in-place edit without storing its text.
    void DropEdit();
    // Ends an in-place edit (HideEdit's rule) without notifying: true when the text changed
    // and was stored, with the edited item.
    bool CloseEdit(int force, int& edited);
    void PaintRow(Gdiplus::Graphics& graphics, Gdiplus::Font& font, int index, CRect row);
    void RequestRepaint();  // a repaint request with update set, when visible
    void EditWindowGone();  // the edit window's native window was destroyed
    void OnEditTextChange(const std::wstring& text);  // the editor's text became the title

    std::vector<ListItem> m_items;       // guarded by m_itemLock
    std::unique_ptr<ListLock> m_itemLock;  // owned
    int m_hoverIndex = -1;
    Gdiplus::Color m_hoverColor;
    Gdiplus::Color m_selectColor;
    std::unique_ptr<Gdiplus::SolidBrush> m_highlightBrush;  // owned
    std::unique_ptr<Gdiplus::StringFormat> m_format;        // owned
    int m_selection = -1;
    int m_first = -1, m_last = -1;  // drawn by the last paint
    int m_iconColumn = 30;
    int m_viewOffset = 0;
    int m_editIndex = -1;
    int m_itemHeight = 30;
    MImageList* m_imageList = nullptr;  // not owned
    int m_editEnabled = 0;
    ListEditWindow* m_edit = nullptr;   // owned: destroyed with its window (see ~MListBox)
    std::unique_ptr<RowCanvas> m_rows;  // owned: the rows in view, kept from paint to paint
    CScrollVertical* m_bar;             // not owned: the panel's vertical bar
};

}  // namespace Vela
