/*
 * Shows a drop-down list of text rows on a panel, with a thin vertical bar that appears once the
 * rows are taller than the list. Items are changed and painted under m_itemLock. DrawControl reads
 * the bar's position, measures the range of visible rows, records each visible item's window rect
 * and has RowCanvas paint the rows through PaintRow. Mouse moves track the hover row, a button
 * press takes the hover row as pressed, and a button release sends the pressed row to the parent.
 */
#include "vela/CComboBoxList.h"

#include <algorithm>

#include "controls/ListLock.h"
#include "controls/RowPainting.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/Manager.h"
#include "vela/Notify.h"

namespace Vela {
namespace {

const int kBarWidth = 5;  // the panel's bar width
const Gdiplus::ARGB kWhite = 0xFFFFFFFF;

// Null text becomes the empty string.
std::wstring Text(const wchar_t* text) { return text != nullptr ? text : L""; }

}  // namespace

// The last argument is unused, and row height is 30 scaled by Manager.
CComboBoxList::CComboBoxList(MObject* parent, unsigned id, CRect rect, int visible, int)
    : MPanel(parent, id, rect, visible),
      m_itemLock(std::make_unique<ListLock>()),
      m_rowHeight(Manager::GetScaleValue(30)),
      m_highlightBrush(std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(kWhite))),
      m_format(std::make_unique<Gdiplus::StringFormat>()),
      m_rows(std::make_unique<RowCanvas>()),
      m_bar(GetScrollVertical()) {
    m_textColor = Gdiplus::Color(kWhite);
    m_textBrush = std::make_unique<Gdiplus::SolidBrush>(m_textColor);
    m_format->SetAlignment(Gdiplus::StringAlignmentNear);
    m_format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    m_format->SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                             Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // The bar shows once the rows are taller than the list; it never scrolls sideways.
    m_bar->SetVisible(0, 0);
    GetScrollHorizontal()->SetVisible(0, 0);
    m_bar->SetRect(CRect(rect.right - kBarWidth, rect.top, rect.right, rect.bottom));
}

CComboBoxList::~CComboBoxList() = default;

// Returns the new item's index; the third item added returns 2. The lock is released before the
// bar is refitted.
int CComboBoxList::AddItem(const wchar_t* text, int data, const wchar_t* secondText,
                           Gdiplus::ARGB color) {
    int last;
    {
        Base::LockScope lock(*m_itemLock);
        ComboItem item;
        item.text = Text(text);
        item.secondText = Text(secondText);
        item.color = color;
        item.data = data;
        m_items.push_back(std::move(item));
        last = static_cast<int>(m_items.size()) - 1;
    }
    UpdateScrollBar();
    return last;
}

// All indices return to -1, so no hover, press or visible range points past the empty list.
void CComboBoxList::DelAllItems() {
    {
        Base::LockScope lock(*m_itemLock);
        m_items.clear();
        m_hoverIndex = m_pressed = -1;
        m_first = m_last = -1;
    }
    UpdateScrollBar();
    UpdateControl(1, 0);
}

int CComboBoxList::GetItemCount() const { return static_cast<int>(m_items.size()); }
// For example 7 rows of 30 give 210.
int CComboBoxList::GetListHeight() const { return GetItemCount() * m_rowHeight; }
int CComboBoxList::GetRowHeight() const { return m_rowHeight; }
int CComboBoxList::GetHoverIndex() const { return m_hoverIndex; }
int CComboBoxList::GetPressedIndex() const { return m_pressed; }
int CComboBoxList::GetFirstVisible() const { return m_first; }

void CComboBoxList::SetTextColor(Gdiplus::Color color) {
    MPanel::SetTextColor(color);  // the text brush follows
    UpdateControl(1, 0);
}

void CComboBoxList::UpdateScrollBar() {
    // When FitBarToRows reports a change, the cached rows are dropped so they are drawn again.
    if (FitBarToRows(*m_bar, GetListHeight(), m_rect.Height())) m_rows->Forget();
}

// Both bars follow the new edges, and the cached rows are dropped before the bar is refitted to
// the new height.
void CComboBoxList::SetControlRect(CRect rect) {
    m_rect = rect;
    m_bar->SetControlRect(CRect(rect.right - kBarWidth, rect.top, rect.right, rect.bottom));
    GetScrollHorizontal()->SetControlRect(
        CRect(rect.left, rect.bottom - kBarWidth, rect.right, rect.bottom));
    m_rows->Forget();
    UpdateScrollBar();
}

int CComboBoxList::ListWidth() const {
    return m_bar->IsVisible() ? m_rect.Width() - kBarWidth : m_rect.Width();
}

CRect CComboBoxList::RowOnWindow(int index) const {
    // For top 100, offset 10, rows of 30, first row 4 and index 6, the row's top is 100 - 10 + 60
    // = 150.
    const int top = m_rect.top - m_viewOffset + m_rowHeight * (index - m_first);
    return CRect(m_rect.left, top, m_rect.left + ListWidth(), top + m_rowHeight);
}

int CComboBoxList::HitRow(CPoint point) const {
    // Returns -1 before the first paint has set m_first. Only drawn rows are tested, clipped to
    // the item count.
    if (m_first < 0) return -1;
    const int last = std::min(m_last, GetItemCount() - 1);
    for (int i = m_first; i <= last; ++i) {
        if (RowOnWindow(i).PtInRect(point)) return i;
    }
    return -1;
}

// --- Painting --------------------------------------------------------------------------------

int CComboBoxList::DrawControl(HDC& target, CRect) {
    const int width = ListWidth();
    const int height = m_rect.Height();
    // A list with no area paints nothing and still reports success.
    if (width <= 0 || height <= 0) return 1;
    const int count = GetItemCount();
    const RowView view = RowView::Measure(count, m_rowHeight, height, m_bar->GetScrollCurrentPos(),
                                          m_bar->GetScrollMaxRange());
    m_first = view.first;
    m_last = view.last;
    m_viewOffset = view.viewOffset;
    // fresh takes the update request before m_update is set to 1.
    const bool fresh = m_update != 0;
    m_update = 1;
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();  // size x scale, truncated
    // The lock covers both the rect bookkeeping and the row painting.
    Base::LockScope lock(*m_itemLock);
    for (int i = view.first; i <= view.last && i < count; ++i) m_items[i].rect = RowOnWindow(i);
    m_rows->Draw(target, CRect(m_rect.left, m_rect.top, m_rect.left + width, m_rect.bottom), view,
                 m_rowHeight, fresh,
                 [this, &font](Gdiplus::Graphics& graphics, int index, CRect row) {
                     if (index < 0 || index >= static_cast<int>(m_items.size())) return;
                     graphics.SetTextRenderingHint(m_textHint);
                     PaintRow(graphics, *font, index, row);
                 });
    return 1;
}

void CComboBoxList::PaintRow(Gdiplus::Graphics& graphics, Gdiplus::Font& font, int index,
                             CRect row) {
    const ComboItem& item = m_items[index];
    // A pressed row wins over the hover row: with pressed 2 and hover 5, only row 2 is framed.
    const bool marked = m_pressed >= 0 ? index == m_pressed : index == m_hoverIndex;
    const Gdiplus::Brush* brush = m_textBrush.get();
    if (marked) {
        Gdiplus::Pen pen(m_frameColor, 1.0f);
        graphics.DrawRectangle(&pen, Gdiplus::Rect(1, row.top, row.Width() - 2, row.Height() - 2));
        brush = m_highlightBrush.get();
    }
    // An item with empty text keeps its frame but draws no text.
    if (item.text.empty()) return;
    const Gdiplus::RectF layout(0.0f, Gdiplus::REAL(row.top), Gdiplus::REAL(row.Width()),
                                Gdiplus::REAL(row.Height()));
    graphics.DrawString(item.text.c_str(), static_cast<INT>(item.text.size()), &font, layout,
                        m_format.get(), brush);
}

// --- Input -----------------------------------------------------------------------------------

int CComboBoxList::OnControlMouseMove(unsigned, CPoint point) {
    if (m_items.empty()) return 0;
    int hover = -1;
    if (m_rect.PtInRect(point)) {
        // Still inside the current hover row, so there is no search and no repaint.
        if (m_hoverIndex >= 0 && m_hoverIndex < GetItemCount() && m_hoverIndex >= m_first &&
            m_hoverIndex <= m_last && RowOnWindow(m_hoverIndex).PtInRect(point)) {
            return 1;
        }
        hover = HitRow(point);
    }
    // Leaving the list sets hover to -1; a repaint happens only on a change.
    if (hover != m_hoverIndex) {
        m_hoverIndex = hover;
        UpdateControl(1, 0);
    }
    return 1;
}

int CComboBoxList::OnControlLButtonDown(unsigned, CPoint) {
    // The pressed row may become -1 when nothing is hovered.
    if (m_pressed != m_hoverIndex) {
        m_pressed = m_hoverIndex;
        UpdateControl(1, 0);
    }
    return 0;
}

int CComboBoxList::OnControlLButtonUp(unsigned, CPoint) {
    // Last: the drop-down closes on it.
    if (m_pressed >= 0) SendMessageW(Notify::kChoose, static_cast<unsigned>(m_pressed), kChosenRow);
    return 0;
}

int CComboBoxList::OnControlScroll(int, unsigned direction, CPoint) {
    // A list that fits needs no scrolling and returns 0.
    if (GetListHeight() <= m_rect.Height()) return 0;
    // Direction 1 passes 2 to ScrollRow; every other direction passes -2.
    if (m_bar->ScrollRow(direction == 1 ? 2 : -2)) {
        UpdateControl(0, 0);  // moved, not changed: the rows drawn are kept
        m_bar->UpdateControl(0, 0);
    }
    return 1;
}

long CComboBoxList::OnMessage(unsigned id, unsigned code, unsigned, long) {
    // A position change from the vertical bar repaints with the cached rows. Every message returns
    // 1.
    if (code == Notify::kPosition && id == kVerticalBarId) UpdateControl(0, 0);
    return 1;  // the bars' notifications end here
}

}  // namespace Vela
