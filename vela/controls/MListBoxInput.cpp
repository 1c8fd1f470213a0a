// MListBox: the mouse, the wheel, the focus, the in-place edit and the drag image.
#include "vela/MListBox.h"

#include <algorithm>

#include "controls/DeletionWatch.h"
#include "controls/ListEditWindow.h"
#include "controls/ListLock.h"
#include "controls/RowPainting.h"
#include "vela/CScrollVertical.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"
#include "vela/PaintManager.h"

namespace Vela {
namespace {

// The editor's background and the drag image's width limit.
const COLORREF kEditBackground = 0xF8F8F7;
// In pixels: GetControlDropBitmap takes the lesser of this and the text width plus the icon column
// plus 10.
const int kDropWidthLimit = 300;

// GDI's COLORREF keeps only red, green and blue, so the alpha channel is dropped.
COLORREF GdiColor(Gdiplus::Color color) {
    return RGB(color.GetR(), color.GetG(), color.GetB());
}

}  // namespace

// --- The mouse and the wheel -----------------------------------------------------------------

int MListBox::OnControlMouseMove(unsigned, CPoint point) {
    // There is nothing to hit without rows, while disabled, or while no first shown row is known
    // (m_first below 0).
    if (m_items.empty() || !m_enabled || m_first < 0) return 0;
    // This stays -1 when the point is outside the list, so leaving the list clears the hover
    // highlight.
    int hover = -1;
    if (m_rect.PtInRect(point)) {
        const int count = static_cast<int>(m_items.size());
        // Fast path: the point is still over the hovered row, which is in range and among the
        // shown rows m_first .. m_last, so nothing changes and 1 is returned.
        if (m_hoverIndex >= 0 && m_hoverIndex < count && m_hoverIndex >= m_first &&
            m_hoverIndex <= m_last && RowOnWindow(m_hoverIndex).PtInRect(point)) {
            return 1;
        }
        hover = HitRow(point);
    }
    // The list repaints only when the hovered row changes, not on every move.
    if (hover != m_hoverIndex) {
        m_hoverIndex = hover;
        RequestRepaint();
    }
    return 0;
}

int MListBox::OnControlLButtonDown(unsigned, CPoint point) {
    // Returns 1 even while disabled or outside the list; outside, the list only repaints.
    if (!m_enabled) return 1;
    if (!m_rect.PtInRect(point)) {
        RequestRepaint();
        return 1;
    }
    // The selection becomes the row tracked by OnControlMouseMove, not a fresh hit test of this
    // point, so it is -1 when no row is hovered.
    m_selection = m_hoverIndex;
    int edited = -1;
    const bool stored = CloseEdit(0, edited);  // an edit of another row ends
    RequestRepaint();
    // Last: the parent may delete the list in its handler.
    DeletionWatch watch(this, nullptr);
    // The press is reported first, with the hovered index cast to unsigned (-1 becomes its largest
    // value). The edit end follows only if the handler left the list alive.
    SendMessageW(Notify::kPress, static_cast<unsigned>(m_hoverIndex), 0);
    if (stored && !watch.Deleted(this)) SendMessageW(Notify::kEditEnd, 0, edited);
    return 1;
}

int MListBox::OnControlLButtonUp(unsigned, CPoint) { return 0; }

int MListBox::OnControlLButtonDblClk(unsigned, CPoint point) {
    // A double click outside the list, or while disabled, is not consumed.
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    // Only a double click on the hovered row opens the editor on it. Elsewhere in the list the
    // notice still goes out, with the current selection.
    if (m_hoverIndex >= 0 && m_hoverIndex < static_cast<int>(m_items.size()) &&
        RowOnWindow(m_hoverIndex).PtInRect(point)) {
        m_selection = m_hoverIndex;
        ShowEdit();
        RequestRepaint();
    }
    SendMessageW(Notify::kDoubleClick, static_cast<unsigned>(m_selection), 0);
    return 1;
}

int MListBox::OnControlRButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int before = m_selection;
    // The selection follows the hovered row even when the point is outside the list, but the
    // right-click notice needs the point inside and a hovered row.
    m_selection = m_hoverIndex;
    if (m_selection != before) RequestRepaint();
    if (m_rect.PtInRect(point) && m_hoverIndex >= 0) {
        SendMessageW(Notify::kRightClick, static_cast<unsigned>(m_selection), 0);
    }
    return 1;
}

int MListBox::OnControlScroll(int, unsigned direction, CPoint) {
    // When all rows fit there is nothing to scroll, and the wheel is left unconsumed (0).
    if (ContentHeight() <= m_rect.Height()) return 0;
    // Ten row steps a notch, within 0 .. range (ScrollRow limits it).
    if (m_bar->ScrollRow(direction == 1 ? 10 : -10)) {
        // Shown elsewhere, not changed: the rows drawn are kept and moved (RowCanvas).
        UpdateControl(0, 0);
        m_bar->UpdateControl(0, 0);  // its drawing sees the moved thumb
    }
    return 1;
}

long MListBox::OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) {
    // The bar's position report repaints the rows at the new offset (keeping those drawn) and
    // goes on to the parent unchanged, as every child's notification does.
    return MPanel::OnMessage(id, code, wParam, lParam);
}

int MListBox::SetControlFocus(int focus) {
    if (!m_enabled) return 0;
    // Gaining focus changes nothing. Losing it force-closes the editor, and HideEdit stores and
    // reports a changed text.
    if (focus) return 1;
    HideEdit(1);
    RequestRepaint();
    return 1;
}

// --- In-place edit ---------------------------------------------------------------------------

void MListBox::ShowEdit() {
    const int count = static_cast<int>(m_items.size());
    // Needs editing enabled, the list enabled, a selected row in range, and a host window to place
    // the editor over.
    if (!m_editEnabled || !m_enabled || m_selection < 0 || m_selection >= count) return;
    if (m_host == nullptr || m_host->GetPaintWnd() == nullptr) return;
    // m_editIndex marks the row being edited until CloseEdit, DropEdit or EditWindowGone sets it
    // to -1.
    m_editIndex = m_selection;

    // Over the row's text: a band of the font's height, centred in the row.
    CRect rect = RowOnWindow(m_editIndex);
    rect.left += 3;
    rect.right -= 1;
    const int f = m_fontSize;
    const int rowTop = rect.top, rowHeight = rect.Height();
    // The band is the font size + 4 for size 8 and + 6 otherwise, with size 14 raised one pixel.
    // Example: a 20-pixel row with size 8 gives top = rowTop + (20 - 8 - 4) / 2 = rowTop + 4 and a
    // 12-pixel band.
    if (f == 8) {
        rect.top = rowTop + (rowHeight - f - 4) / 2;
        rect.bottom = rect.top + f + 4;
    } else if (f == 14) {
        rect.top = rowTop + (rowHeight - f - 6) / 2 - 1;
        rect.bottom = rect.top + f + 6;
    } else {
        rect.top = rowTop + (rowHeight - f - 6) / 2;
        rect.bottom = rect.top + f + 6;
    }
    // With an image list, the editor starts after the icon column.
    if (m_imageList != nullptr) rect.left += m_iconColumn;
    const HWND host = m_host->GetPaintWnd();
    const bool layered = m_host->IsLayered() != 0;
    // A layered host gets a popup editor, so the rectangle is mapped from the host's client
    // coordinates to the screen.
    if (layered) ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&rect), 2);

    // An existing editor window is only moved; the font and style it was created with stay.
    if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) {
        m_edit->MoveWindow(rect, 1);
    } else {
        // An empty row rectangle falls back to a band of the font size + 2, centred in the whole
        // list and 6 pixels in from each side.
        if (rect.IsEmpty()) {
            rect = CRect(m_rect.left + 6, m_rect.top + (m_rect.Height() - f - 2) / 2,
                         m_rect.right - 6, 0);
            rect.bottom = rect.top + f + 2;
        }
        DWORD style = layered ? (WS_POPUP | WS_VISIBLE) : WS_CHILD;
        style |= ES_AUTOHSCROLL;
        if (m_hAlign == 1) style |= ES_CENTER;
        if (m_hAlign == 2) style |= ES_RIGHT;
        // As the edit box's font, but a cell height of the font size + 6.
        LOGFONTW logfont = {};
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(logfont), &logfont);
        // copy does not terminate the buffer, hence the terminator written after the copied
        // length.
        const size_t length = m_fontName.copy(logfont.lfFaceName, LF_FACESIZE - 1);
        logfont.lfFaceName[length] = L'\0';  // at most 31 characters and the terminator
        logfont.lfCharSet = DEFAULT_CHARSET;
        logfont.lfHeight = f + 6;
        // Adds FW_BOLD to the stock font's weight rather than replacing it.
        if (m_fontStyle & Gdiplus::FontStyleBold) logfont.lfWeight += FW_BOLD;
        logfont.lfItalic = (m_fontStyle & Gdiplus::FontStyleItalic) ? TRUE : FALSE;
        logfont.lfUnderline = (m_fontStyle & Gdiplus::FontStyleUnderline) ? TRUE : FALSE;
        m_edit = new ListEditWindow(this, kEditBackground, GdiColor(m_textColor));
        // The title is passed as the first text; the row's text replaces it below.
        if (m_edit->CreateOver(host, rect, style, ::CreateFontIndirectW(&logfont), m_title,
                               m_enabled) == nullptr) {
            delete m_edit;  // no window: nothing will delete it
            m_edit = nullptr;
            m_editIndex = -1;
            return;
        }
    }
    const HWND edit = m_edit->GetSafeHwnd();
    std::wstring text;
    {
        // The row text is copied under the item lock, then set on the window outside it.
        Base::LockScope lock(*m_itemLock);
        text = m_items[m_editIndex].text;
    }
    ::SetWindowTextW(edit, text.c_str());
    ::ShowWindow(edit, SW_SHOW);
    // Start and end are both the text length: nothing is selected.
    const LPARAM end = static_cast<LPARAM>(text.size());
    ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(end), end);  // the caret at the end
    ::SetFocus(edit);
    m_focused = 1;
}

bool MListBox::CloseEdit(int force, int& edited) {
    // Returns whether a changed text was written back; edited is set only in that case.
    if (!m_editEnabled) return false;
    // Without force, an editor on the selected row stays open, so a click on the row being edited
    // keeps editing.
    if (m_editIndex == m_selection && !force) return false;
    m_focused = 0;
    bool stored = false;
    // This is read before m_editIndex is reset, because it decides both the write-back and the
    // repaint.
    const bool wasEditing = m_editIndex >= 0;
    if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) {
        if (wasEditing) {
            const std::wstring text = m_edit->GetText();
            Base::LockScope lock(*m_itemLock);
            // The index is checked again under the lock, since rows may be gone by now. Unchanged
            // text is neither stored nor reported.
            if (m_editIndex < static_cast<int>(m_items.size()) &&
                text != m_items[m_editIndex].text) {
                m_items[m_editIndex].text = text;
                edited = m_editIndex;
                stored = true;
            }
        }
        ::ShowWindow(m_edit->GetSafeHwnd(), SW_HIDE);
    }
    m_editIndex = -1;
    if (wasEditing) RequestRepaint();
    return stored;
}

// Closes the editor and, only if text was stored, sends the edit-end notice with the row in
// lParam.
void MListBox::HideEdit(int force) {
    int edited = -1;
    if (CloseEdit(force, edited)) SendMessageW(Notify::kEditEnd, 0, edited);
}

// Hides the editor without reading its text: nothing is stored or reported, and no repaint is
// asked for.
void MListBox::DropEdit() {
    if (m_editIndex < 0) return;
    m_editIndex = -1;
    m_focused = 0;
    if (m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) {
        ::ShowWindow(m_edit->GetSafeHwnd(), SW_HIDE);
    }
}

void MListBox::OnEditTextChange(const std::wstring& text) {
    if (text != m_title) m_title = text;  // stored only: the list draws no title
}

// The pointer is only cleared here, so the next ShowEdit creates a new editor.
void MListBox::EditWindowGone() {
    m_edit = nullptr;
    m_editIndex = -1;
    RequestRepaint();
}

// --- Drag image ------------------------------------------------------------------------------

HBITMAP MListBox::GetControlDropBitmap() {
    const int count = static_cast<int>(m_items.size());
    if (!m_enabled || m_hoverIndex < 0 || m_hoverIndex >= count) return nullptr;
    // Starting a drag also selects the hovered row.
    m_selection = m_hoverIndex;
    PaintManager* manager = GetManager();
    if (manager == nullptr) return nullptr;
    const std::wstring text = GetItemText(m_hoverIndex);
    // The text is measured at two pixels above the list's font size.
    Gdiplus::Font font(GetFontFamily(m_fontName.c_str()),
                       static_cast<Gdiplus::REAL>(m_fontSize + 2),
                       static_cast<INT>(m_fontStyle), Gdiplus::UnitPixel);
    const int textWidth = MRender::GetTextBounds(font, text).Width;
    // Example: text 120 wide with an icon column of 20 gives min(150, 300) = 150; text 400 wide
    // gives 300.
    const int width = std::min(textWidth + m_iconColumn + 10, kDropWidthLimit);
    CRect row = RowOnWindow(m_hoverIndex);
    // The row goes to GetDropBitmap relative to the list's rectangle, cut to the drag width from
    // its left edge.
    row.Offset(-m_rect.left, -m_rect.top);  // relative to the list
    row.right = row.left + width;
    return manager->GetDropBitmap(this, row, GdiColor(m_selectColor));
}

}  // namespace Vela
