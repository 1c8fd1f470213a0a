// CComboBoxList: the scrolling list inside a combo box's drop-down (CComboBoxWnd). A panel
// whose rows (Manager's scale value x 30 high) show the items' texts; the row under the
// pointer, or the row pressed, is outlined in the frame colour. Only the rows in view are
// drawn, and a scroll moves the rows already drawn (as MListBox's). The wheel moves its bar
// by two row steps; its bar's notifications end here.
//
// A release after a press on a row sends (its id, Notify::kChoose, the row, 19) to its parent,
// the drop-down. Created by the paint manager's factory only ("CComboBoxList"); a panel's
// factory does not know it.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "vela/MPanel.h"
#include "vela/VelaExport.h"

namespace Vela {

class CScrollVertical;
class RowCanvas;

// One item of a combo box (and of its drop-down list).
struct ComboItem {
    std::wstring text;
    std::wstring secondText;            // stored only
    Gdiplus::ARGB color = 0xFF000000;   // stored only
    int data = 0;
    CRect rect;                         // the row's place in the host window, set while drawing
};

class VELA_API CComboBoxList : public MPanel {
public:
    // The lParam of the list's kChoose: the release chose a row.
    enum : long { kChosenRow = 19 };

    CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CComboBoxList() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;     // 1
    int OnControlLButtonDown(unsigned flags, CPoint point) override;   // 0
    int OnControlLButtonUp(unsigned flags, CPoint point) override;     // 0
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;  // 1
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;
    void SetControlRect(CRect rect) override;
    void SetTextColor(Gdiplus::Color color) override;  // the rows' text brush

    // --- Operations ------------------------------------------------------------------------
    int AddItem(const wchar_t* text, int data, const wchar_t* secondText, Gdiplus::ARGB color);
    void DelAllItems();
    int GetItemCount() const;
    int GetListHeight() const;  // count x row height
    int GetRowHeight() const;
    int GetHoverIndex() const;
    int GetPressedIndex() const;
    int GetFirstVisible() const;

private:
    void UpdateScrollBar();
    int ListWidth() const;
    CRect RowOnWindow(int index) const;
    int HitRow(CPoint point) const;  // -1
    void PaintRow(Gdiplus::Graphics& graphics, Gdiplus::Font& font, int index, CRect row);

    std::vector<ComboItem> m_items;        // guarded by m_itemLock
    std::unique_ptr<ListLock> m_itemLock;  // owned
    int m_hoverIndex = -1;
    int m_pressed = -1;
    int m_first = -1, m_last = -1;  // drawn by the last paint
    int m_viewOffset = 0;
    int m_rowHeight;
    std::unique_ptr<Gdiplus::SolidBrush> m_highlightBrush;  // owned, opaque white
    Gdiplus::Color m_frameColor{0xFFBD30FF};
    std::unique_ptr<Gdiplus::StringFormat> m_format;  // owned
    std::unique_ptr<RowCanvas> m_rows;               // owned
    CScrollVertical* m_bar;                          // not owned: the panel's vertical bar
};

}  // namespace Vela
