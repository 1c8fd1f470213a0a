// MListBox: items, selection, painting and the scroll bar. The mouse, the wheel and the
// in-place edit are in MListBoxInput.cpp.
#include "vela/MListBox.h"

#include <algorithm>

#include "controls/ListEditWindow.h"
#include "controls/ListLock.h"
#include "controls/RowPainting.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/MImageList.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// The panel's bar width: the vertical bar's strip at the list's right edge.
const int kBarWidth = 5;
// The default text colour; the constructor gives both the text brush and the highlight brush this
// colour.
const Gdiplus::ARGB kListTextColor = 0xFEFFFFFF;
// Left margin of the text, and of the icon column, inside each row.
const int kTextLeft = 5;

// Null becomes an empty string, so items never store a null text.
std::wstring Text(const wchar_t* text) { return text != nullptr ? text : L""; }

}  // namespace

MListBox::MListBox(MObject* parent, unsigned id, CRect rect, int visible)
    : MPanel(parent, id, rect, visible),
      m_itemLock(std::make_unique<ListLock>()),
      m_hoverColor(Manager::GetSelectColor()),
      m_selectColor(Manager::GetSelectColor()),
      m_format(std::make_unique<Gdiplus::StringFormat>()),
      m_rows(std::make_unique<RowCanvas>()),
      m_bar(GetScrollVertical()) {
    m_textColor = Gdiplus::Color(kListTextColor);
    m_textBrush = std::make_unique<Gdiplus::SolidBrush>(m_textColor);
    m_highlightBrush = std::make_unique<Gdiplus::SolidBrush>(m_textColor);
    m_format->SetAlignment(Gdiplus::StringAlignmentNear);
    m_format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_format->SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                             Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // The bar shows only while the content is taller than the list. The list never scrolls
    // sideways: its horizontal bar stays hidden, so that it takes no press at the bottom edge.
    GetScrollVertical()->SetVisible(0, visible);
    GetScrollHorizontal()->SetVisible(0, 0);
    // The bar takes the right kBarWidth pixels of the list, over its full height.
    GetScrollVertical()->SetRect(CRect(rect.right - kBarWidth, rect.top, rect.right, rect.bottom));
}

MListBox::~MListBox() {
    // The window goes first, told nothing: a dying list takes no kEditEnd or repaint request.
    if (m_edit != nullptr) {
        // m_edit is cleared before the window is touched, so nothing the window does now reaches
        // it through the list.
        ListEditWindow* edit = m_edit;
        m_edit = nullptr;
        edit->SetOwner(nullptr);
        if (edit->GetSafeHwnd() != nullptr && ::IsWindow(edit->GetSafeHwnd())) {
            edit->DestroyWindow();  // its last message deletes the wrapper
        } else {
            // A wrapper whose window was never made or is gone has nothing to delete it, so it is
            // deleted here.
            delete edit;
        }
    }
}

// --- Items -----------------------------------------------------------------------------------

int MListBox::AddString(const wchar_t* text, int image) {
    return InsertString(-1, text, image, 0);
}

int MListBox::AddString(const wchar_t* text, int data, int image) {
    return InsertString(-1, text, image, data);
}

// Returns the item count before the insert, which for an append is the new item's index; the bar
// and the repaint are updated after the lock is released.
int MListBox::InsertString(int index, const wchar_t* text, int image, int data) {
    int last;
    {
        Base::LockScope lock(*m_itemLock);
        const int count = static_cast<int>(m_items.size());
        // Index -1 appends; an index equal to the count is refused, as with MImageList.
        if (index < -1 || index >= count) return -1;
        ListItem item;
        item.text = Text(text);
        item.image = image;
        item.data = data;
        if (index == -1) {
            m_items.push_back(std::move(item));
        } else {
            m_items.insert(m_items.begin() + index, std::move(item));
        }
        last = count;
    }
    UpdateScrollBar();
    RequestRepaint();
    return last;
}

int MListBox::DeleteItem(int index) {
    {
        Base::LockScope lock(*m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
        DropEdit();  // the edited row may be gone: nothing is stored
        m_items.erase(m_items.begin() + index);
        // Hover and selection are cleared rather than shifted, since the indexes after the deleted
        // row now point one row later.
        m_hoverIndex = -1;
        m_selection = -1;
    }
    UpdateScrollBar();
    RequestRepaint();
    return 1;
}

int MListBox::DeleteAllItems() {
    {
        Base::LockScope lock(*m_itemLock);
        DropEdit();
        m_items.clear();
        m_items.shrink_to_fit();
        m_hoverIndex = -1;
        m_selection = -1;
        // With no visible range, HitRow finds no row until the next paint measures the rows.
        m_first = m_last = -1;
    }
    UpdateScrollBar();
    RequestRepaint();
    return 1;
}

int MListBox::GetItemCount() { return static_cast<int>(m_items.size()); }

std::wstring MListBox::GetItemText(int index) {
    Base::LockScope lock(*m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return std::wstring();
    return m_items[index].text;
}

int MListBox::ModifyItemString(int index, const wchar_t* text) {
    {
        Base::LockScope lock(*m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
        m_items[index].text = Text(text);
    }
    RequestRepaint();
    return 1;
}

int MListBox::SetItemData(int index, int data) {
    Base::LockScope lock(*m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items[index].data = data;
    return 1;
}

int MListBox::GetItemData(int index) {
    Base::LockScope lock(*m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[index].data;
}

// The first item whose text is exactly equal; the comparison is case-sensitive.
int MListBox::FindString(const wchar_t* text) {
    const std::wstring wanted = Text(text);
    Base::LockScope lock(*m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].text == wanted) return static_cast<int>(i);
    }
    return -1;
}

// The first item with equal data; a later duplicate is never found.
int MListBox::FindItemData(int data) {
    Base::LockScope lock(*m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data == data) return static_cast<int>(i);
    }
    return -1;
}

void MListBox::SwapItem(int a, int b) {
    {
        Base::LockScope lock(*m_itemLock);
        const int count = static_cast<int>(m_items.size());
        if (a == b || a < 0 || b < 0 || a >= count || b >= count) return;
        // Swaps whole items (text, data and image); the selection stays on the same position, not
        // on the item.
        std::swap(m_items[a], m_items[b]);
    }
    RequestRepaint();
}

// Always an empty rectangle, whatever the index.
CRect MListBox::GetItemRect(int) { return CRect(); }

// --- Selection and appearance ----------------------------------------------------------------

int MListBox::SetCurSel(int index) {
    // -1 clears the selection; an index out of range returns 0 and leaves the selection as it was.
    if (index < -1 || index >= static_cast<int>(m_items.size())) return 0;
    if (index != m_selection) {
        m_selection = index;
        RequestRepaint();
    }
    return 1;
}

int MListBox::GetCurSel() const { return m_selection; }

// Returns the found index, or -1 with the selection unchanged.
int MListBox::SetCurData(int data) {
    const int index = FindItemData(data);
    if (index >= 0) SetCurSel(index);
    return index;
}

// Only stored: neither the bar nor the painting is updated until the next change that updates
// them.
void MListBox::SetItemHeight(int height) { m_itemHeight = height; }

// Read by PaintRow on each paint; a null pointer removes the icon column.
int MListBox::SetImageList(MImageList* list) {
    m_imageList = list;
    return 1;
}

void MListBox::EnableShowEdit(int enable) { m_editEnabled = enable; }

void MListBox::SetHoverColor(Gdiplus::Color color) {
    m_hoverColor = color;
    RequestRepaint();
}

void MListBox::SetSelectColor(Gdiplus::Color color) {
    m_selectColor = color;
    RequestRepaint();
}

void MListBox::SetTextColor(Gdiplus::Color color) {
    MPanel::SetTextColor(color);
    m_highlightBrush = std::make_unique<Gdiplus::SolidBrush>(color);
    if (m_edit != nullptr) {
        // The edit window keeps a fixed light background and takes the new colour for its text.
        m_edit->SetColors(0xF8F8F7, RGB(color.GetR(), color.GetG(), color.GetB()));
    }
    RequestRepaint();
}

int MListBox::GetHoverIndex() const { return m_hoverIndex; }
int MListBox::GetEditIndex() const { return m_editIndex; }
int MListBox::GetFirstVisible() const { return m_first; }
int MListBox::GetLastVisible() const { return m_last; }
HWND MListBox::GetEditWindow() const {
    return m_edit != nullptr ? m_edit->GetSafeHwnd() : nullptr;
}

// Every change to the items or colours goes through here and asks for a full rerender.
void MListBox::RequestRepaint() { UpdateControl(1, 0); }

// --- Geometry and the bar --------------------------------------------------------------------

int MListBox::PtInRect(CPoint point) {
    // The whole rectangle: the bar's strip too, so that a press on the bar reaches the bar
    // (and does not fall through to the window, which would start dragging it).
    return m_visible && m_rect.PtInRect(point) ? 1 : 0;
}

// 20 items of 24 pixels give 480, which FitBarToRows compares with the list's height.
int MListBox::ContentHeight() const {
    return static_cast<int>(m_items.size()) * m_itemHeight;
}

int MListBox::ListWidth() const {
    const int width = m_rect.Width();
    // With the bar showing, rows end at its strip, so they neither paint under it nor take its
    // presses.
    return m_bar->IsVisible() ? width - kBarWidth : width;
}

void MListBox::SetControlRect(CRect rect) {
    // Set directly, without the base class, so the bars are placed below and the rows rendered
    // afresh.
    m_rect = rect;  // no repaint request of its own
    {
        Base::LockScope lock(*m_controlLock);
        CScrollVertical* vertical = m_bar;
        const CRect was = vertical->GetRect();
        vertical->SetControlRect(CRect(rect.right - kBarWidth, rect.top, rect.right, rect.bottom));
        if (vertical->IsVisible()) {
            const CRect now = vertical->GetRect();
            // Repaints the union of the old and new bar rectangles, so the old position is cleared
            // as well.
            vertical->UpdateControl(
                CRect(std::min(was.left, now.left), std::min(was.top, now.top),
                      std::max(was.right, now.right), std::max(was.bottom, now.bottom)),
                1, 0);
        }
        GetScrollHorizontal()->SetControlRect(
            CRect(rect.left, rect.bottom - kBarWidth, rect.right, rect.bottom));
    }
    // A new size can change the row width, so the cached rows are dropped.
    m_rows->Forget();
    UpdateScrollBar();
}

void MListBox::UpdateScrollBar() {
    // When the bar is shown or hidden the row width changes, so the cached rows are dropped.
    if (FitBarToRows(*m_bar, ContentHeight(), m_rect.Height())) m_rows->Forget();  // new width
}

// --- Painting --------------------------------------------------------------------------------

CRect MListBox::RowOnWindow(int index) const {
    // The first drawn row starts m_viewOffset pixels above the list's top: top 100, offset 10,
    // height 24, first row 3 and index 5 give 100 - 10 + 48 = 138.
    const int top = m_rect.top - m_viewOffset + m_itemHeight * (index - m_first);
    return CRect(m_rect.left, top, m_rect.left + ListWidth(), top + m_itemHeight);
}

int MListBox::HitRow(CPoint point) const {
    // Before the first paint, or after DeleteAllItems, no row can be hit.
    if (m_first < 0) return -1;
    // Only rows the last paint drew, and only rows that still exist.
    const int last = std::min(m_last, static_cast<int>(m_items.size()) - 1);
    for (int i = m_first; i <= last; ++i) {
        if (RowOnWindow(i).PtInRect(point)) return i;
    }
    return -1;
}

int MListBox::DrawControl(HDC& target, CRect) {
    const int width = ListWidth();
    const int height = m_rect.Height();
    if (width <= 0 || height <= 0) return 1;
    CScrollVertical* bar = m_bar;
    const int count = static_cast<int>(m_items.size());
    // The visible range and the partial-row offset come from the bar's position; they are stored
    // for HitRow and RowOnWindow between paints.
    const RowView view = RowView::Measure(count, m_itemHeight, height,
                                          bar->GetScrollCurrentPos(), bar->GetScrollMaxRange());
    m_first = view.first;
    m_last = view.last;
    m_viewOffset = view.viewOffset;
    // Records whether an update was requested before this paint; m_update is then set to 1.
    const bool fresh = m_update != 0;
    m_update = 1;

    // Made once for the rows this paint draws.
    std::unique_ptr<Gdiplus::Font> font = std::make_unique<Gdiplus::Font>(
        GetFontFamily(m_fontName.c_str()), static_cast<Gdiplus::REAL>(m_fontSize),
        static_cast<INT>(m_fontStyle), Gdiplus::UnitPixel);
    // Held for the row rectangles and all row painting, so no item can be removed during the
    // paint.
    Base::LockScope lock(*m_itemLock);
    for (int i = view.first; i <= view.last && i < count; ++i) {
        // Each row's rectangle is kept in the row canvas's coordinates, with the first drawn row
        // at the top.
        const int top = m_itemHeight * (i - view.first);
        m_items[i].rect = CRect(0, top, width, top + m_itemHeight);
    }
    m_rows->Draw(target, CRect(m_rect.left, m_rect.top, m_rect.left + width, m_rect.bottom), view,
                 m_itemHeight, fresh,
                 [this, &font](Gdiplus::Graphics& graphics, int index, CRect row) {
                     // The canvas may ask for an index beyond the items, which paints nothing.
                     if (index < 0 || index >= static_cast<int>(m_items.size())) return;
                     graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
                     PaintRow(graphics, *font, index, row);
                 });
    return 1;
}

void MListBox::PaintRow(Gdiplus::Graphics& graphics, Gdiplus::Font& font, int index, CRect row) {
    const ListItem& item = m_items[index];
    const int height = m_itemHeight;
    int textLeft = kTextLeft;
    CRect icon;
    if (m_imageList != nullptr) {
        const CSize size = m_imageList->GetIconSize();
        // The icon is centred in the icon column: a 30-pixel column and a 16-pixel icon give a
        // left edge of 7 + 5 = 12.
        const int left = (m_iconColumn - size.cx) / 2 + kTextLeft;
        const int top = (height - size.cy) / 2;
        icon = CRect(left, row.top + top, left + size.cx, row.top + top + size.cy);
        textLeft = m_iconColumn + kTextLeft;
    }
    // The edited row shows frame 1 of the list's skin strip and no text, since the edit window
    // covers it.
    const bool editing = m_editEnabled && index == m_editIndex;
    const Gdiplus::Brush* brush = m_textBrush.get();
    if (editing) {
        // Frame 1 of the list's strip frames the editor.
        const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
        // Needs a strip with at least two whole frames.
        if (m_image != nullptr && m_frameWidth > 0 && 2 * m_frameWidth <= imageWidth) {
            MRender::DrawImageFrame(graphics, m_image, row, m_frameWidth, 0, m_frameWidth,
                                    m_frameHeight, 6);
        }
    } else if (index == m_hoverIndex || index == m_selection) {
        // When a row is both hovered and selected, the hover colour wins.
        Gdiplus::SolidBrush fill(index == m_hoverIndex ? m_hoverColor : m_selectColor);
        graphics.FillRectangle(&fill, Gdiplus::Rect(row.left, row.top, row.Width(), row.Height()));
        brush = m_highlightBrush.get();
    }
    // An image of -1 means no icon; any other value is looked up by id, not by position in the
    // image list.
    if (m_imageList != nullptr && item.image != -1) {
        const _M_IAMGELIST* record = m_imageList->GetImageDataByID(item.image);
        if (record != nullptr && record->image && record->frameWidth > 0) {
            graphics.DrawImage(record->image.get(),
                               Gdiplus::Rect(icon.left, icon.top, icon.Width(), icon.Height()), 0,
                               0, record->frameWidth, record->height, Gdiplus::UnitPixel);
        }
    }
    // An empty text draws nothing more, so a row can show only its icon.
    if (editing || item.text.empty()) return;
    const Gdiplus::RectF layout(Gdiplus::REAL(textLeft), Gdiplus::REAL(row.top),
                                Gdiplus::REAL(row.Width() - textLeft), Gdiplus::REAL(height));
    graphics.DrawString(item.text.c_str(), static_cast<INT>(item.text.size()), &font, layout,
                        m_format.get(), brush);
}

}  // namespace Vela
