/*
 * Implements a drop-down list control. Its items, selection index and field title all live behind
 * one item lock, and every item edit keeps the title equal to the selected item's text. Drawing
 * goes through a four-slot cache, one slot per state, and a press then release inside the field
 * opens a popup window just below the field with each item added to its list. The popup reports a
 * chosen row or its closing through OnMessage, which updates the selection and passes the choice
 * up to the parent. m_dropped is 1 only while the popup is open, and the field shows its pressed
 * frame for that time.
 */
#include "vela/MComboBox.h"

#include <algorithm>

#include "controls/DeletionWatch.h"
#include "controls/ListLock.h"
#include "controls/SlotPainting.h"
#include "vela/CComboBoxWnd.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// One cached slot per state, the count passed to SlotCache::Draw.
const int kStates = 4;
const COLORREF kFieldFill = 0x636363;  // behind the text, left of the arrow
const Gdiplus::ARGB kDisabledText = 0xFF808080;
// The dark field fill stops this many pixels short of the right edge, leaving that strip to the
// image frame.
const int kArrowWidth = 30;
// The drop-down is never taller than this many rows; further items need its scroll bar.
const int kVisibleRows = 5;
// The drop-down: 2 pixels from the field, 12 pixels of frame around its rows.
const int kGap = 2;
const int kFrameHeight = 12;
const DWORD kPopupStyle = 0x96000000;  // popup, visible, clip siblings, clip children

// Null becomes empty, so item texts and the title are never built from a null pointer.
std::wstring Text(const wchar_t* text) { return text != nullptr ? text : L""; }

// Text area relative to the control's own origin, inset 3 pixels on three sides and 26 on the
// right: a 120x30 control gives (3,3,94,27).
CRect TextRectFor(const CRect& rect) {
    if (rect.IsEmpty()) return CRect();
    return CRect(3, 3, rect.Width() - 26, rect.Height() - 3);
}

}  // namespace

MComboBox::MComboBox(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1),
      m_itemLock(std::make_unique<ListLock>()),
      m_textRect(TextRectFor(rect)) {
    m_imageCount = 4;  // normal, hover, pressed, disabled
    if (!enabled) m_state = StateDisabled;
}

// The popup holds this control as its parent, so it must go before this object does.
MComboBox::~MComboBox() { ClosePopup(); }

// m_popup is cleared before the window is destroyed, so a nested call that reaches ClosePopup
// again returns at once.
void MComboBox::ClosePopup() {
    if (m_popup == nullptr) return;
    CComboBoxWnd* popup = m_popup;
    m_popup = nullptr;
    popup->SetParent(nullptr);  // its window's end reports to nobody
    popup->DestroyWindow();
    delete popup;
}

// --- Items -----------------------------------------------------------------------------------

int MComboBox::AddItem(const wchar_t* text, int data, const wchar_t* secondText,
                       Gdiplus::ARGB color) {
    return InsertItem(-1, text, data, secondText, color);
}

// Index -1 appends and any other index inserts before that item; an index equal to the count is
// rejected. The return value is the count before insertion, which is the new item's index only
// when it was appended.
int MComboBox::InsertItem(int index, const wchar_t* text, int data, const wchar_t* secondText,
                          Gdiplus::ARGB color) {
    Base::LockScope lock(*m_itemLock);
    const int count = static_cast<int>(m_items.size());
    if (index < -1 || index >= count) return -1;
    ComboItem item;
    item.text = Text(text);
    item.secondText = Text(secondText);
    item.color = color;
    item.data = data;
    if (index == -1) {
        m_items.push_back(std::move(item));
    } else {
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    return count;
}

int MComboBox::SetItemData(int index, int data) {
    Base::LockScope lock(*m_itemLock);
    // Returns 1 on success and 0 for an index out of range, with no change.
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    m_items[index].data = data;
    return 1;
}

int MComboBox::GetItemData(int index) {
    Base::LockScope lock(*m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
    return m_items[index].data;
}

int MComboBox::SetItemText(int index, const wchar_t* text) {
    {
        Base::LockScope lock(*m_itemLock);
        if (index < 0 || index >= static_cast<int>(m_items.size())) return 0;
        const std::wstring value = Text(text);
        // Unchanged text succeeds without a repaint.
        if (m_items[index].text == value) return 1;
        m_items[index].text = value;
        // Keeps the field text matching the selected item.
        if (index == m_selection) m_title = value;
    }
    // Repaints only after the lock is released.
    UpdateControl(1, 0);
    return 1;
}

int MComboBox::DeleteItem(int index) {
    bool repaint = false;
    {
        Base::LockScope lock(*m_itemLock);
        const int count = static_cast<int>(m_items.size());
        if (index < -1 || index >= count) return 0;
        // An index of -1 succeeds without a change.
        if (index == -1) return 1;  // names no item: nothing is deleted
        m_items.erase(m_items.begin() + index);
        if (index == m_selection) {
            // The item shown is gone: no selection, an empty field.
            m_selection = -1;
            m_title.clear();
            repaint = true;
        } else if (index < m_selection) {
            --m_selection;  // the same item, one place up
        }
    }
    if (repaint) UpdateControl(1, 0);
    return 1;
}

int MComboBox::DelAllItems() {
    {
        Base::LockScope lock(*m_itemLock);
        m_selection = -1;
        m_title.clear();
        m_items.clear();
    }
    UpdateControl(1, 0);
    return 1;
}

// Reads the size without taking the item lock.
int MComboBox::GetItemCount() { return static_cast<int>(m_items.size()); }

std::wstring MComboBox::GetItemText(int index) {
    Base::LockScope lock(*m_itemLock);
    if (index < 0 || index >= static_cast<int>(m_items.size())) return std::wstring();
    return m_items[index].text;
}

// --- Selection -------------------------------------------------------------------------------

int MComboBox::SetCurSel(int index) {
    {
        Base::LockScope lock(*m_itemLock);
        // Index -1 clears both the selection and the title; an out-of-range index returns 0 and
        // leaves both as they were.
        if (index < -1 || index >= static_cast<int>(m_items.size())) return 0;
        m_selection = index;
        m_title = index >= 0 ? m_items[index].text : std::wstring();
    }
    UpdateControl(1, 0);
    return 1;
}

int MComboBox::GetCurSel() const { return m_selection; }

// Returns 0 when nothing is selected, the same value an item's data can hold.
int MComboBox::GetCurData() { return m_selection >= 0 ? GetItemData(m_selection) : 0; }

// Returns the first item whose data matches, or -1.
int MComboBox::FindData(int data) {
    Base::LockScope lock(*m_itemLock);
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].data == data) return static_cast<int>(i);
    }
    return -1;
}

int MComboBox::SelectData(int data) {
    const int index = FindData(data);
    return index >= 0 ? SetCurSel(index) : 0;
}

// --- Drop-down settings ----------------------------------------------------------------------

void MComboBox::SetBackImage(const wchar_t* name) { m_backImage = Text(name); }
void MComboBox::SetBackImage(unsigned id, const wchar_t* type) {
    m_backId = id;
    // A null type falls back to "PNG".
    m_backType = type != nullptr ? type : L"PNG";
}
void MComboBox::SetScrollResID(unsigned vertical, unsigned horizontal) {
    m_scrollV = vertical;
    m_scrollH = horizontal;
}
int MComboBox::GetState() const { return m_state; }
int MComboBox::IsDropped() const { return m_dropped; }
CComboBoxWnd* MComboBox::GetPopup() const { return m_popup; }

// --- Painting --------------------------------------------------------------------------------

int MComboBox::DrawControl(HDC& target, CRect) {
    // While the drop-down is open the field shows its pressed frame.
    return SlotCache::Draw(*this, target, kStates, m_dropped ? StatePressed : m_state,
                           [this](HDC cache, int slot, CRect rect) { PaintSlot(cache, slot, rect); });
}

// Renders one state into its cache slot. The rectangle is the slot's place in the cache, so x
// positions add rect.left.
void MComboBox::PaintSlot(HDC cache, int slot, CRect rect) {
    const int w = rect.Width(), h = rect.Height();
    // Order matters: the GDI fill goes before GDI+ draws on the same DC.
    MRender::FillSolidRect(cache, rect.left, 0, w - kArrowWidth, h, kFieldFill);
    Gdiplus::Graphics graphics(cache);
    const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
    // Frames lie side by side in the image, slot k starting at x = m_frameWidth*k. Example:
    // 40-pixel frames need an image at least 160 wide for slot 3, or the frame is skipped.
    if (m_image != nullptr && m_frameWidth > 0 && m_frameWidth * (slot + 1) <= imageWidth) {
        MRender::DrawImageFrameMID(graphics, m_image, rect, m_frameWidth * slot, 0, m_frameWidth,
                                   m_frameHeight, 6, 6, 32, 6);
    }
    if (m_title.empty()) return;
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledText)};
    // The disabled slot draws the title in grey; the others use the control's text brush.
    const Gdiplus::Brush* brush =
        slot == StateDisabled ? static_cast<Gdiplus::Brush*>(&grey) : m_textBrush.get();
    // Spans the slot's full height so the centred line alignment places the text vertically.
    const Gdiplus::RectF layout(Gdiplus::REAL(rect.left + m_textRect.left), 0.0f,
                                Gdiplus::REAL(m_textRect.Width()), Gdiplus::REAL(h));
    graphics.DrawString(m_title.c_str(), static_cast<INT>(m_title.size()), font.get(), layout,
                        &format, brush);
}

// The text area follows each size change.
void MComboBox::SetControlRect(CRect rect) {
    MControlFont::SetControlRect(rect);
    m_textRect = TextRectFor(rect);
}

// --- States and the mouse --------------------------------------------------------------------

int MComboBox::ChangeState(int state) {
    // Returns 1 only when the state really changes, and repaints only then.
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);
    return 1;
}

void MComboBox::SetControlEnabled(int enabled) {
    // Compares truth values, so moving from 2 to 1 counts as no change.
    if ((enabled != 0) == (m_enabled != 0)) return;
    MControlFont::SetControlEnabled(enabled);
    ChangeState(enabled ? StateNormal : StateDisabled);
}

int MComboBox::OnControlMouseMove(unsigned, CPoint point) {
    // While the button is held, moves leave the pressed state alone.
    if (!m_enabled || m_state == StatePressed) return 0;
    return ChangeState(m_rect.PtInRect(point) ? StateHover : StateNormal);
}

int MComboBox::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    m_dropped = 0;
    return ChangeState(StatePressed);
}

int MComboBox::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    // A release outside only restores the normal state. Inside, the popup opens, and the return
    // value reports only the state change.
    if (!m_rect.PtInRect(point)) return ChangeState(StateNormal);
    const int changed = ChangeState(StateHover);
    OpenPopup();
    return changed;
}

int MComboBox::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    return MControlFont::OnControlKeyDown(key, repeat, flags);
}

// --- The drop-down ---------------------------------------------------------------------------

void MComboBox::OpenPopup() {
    // Any open popup is closed first, and nothing opens without a host window.
    ClosePopup();
    if (m_host == nullptr || m_host->GetPaintWnd() == nullptr) return;
    const HWND host = m_host->GetPaintWnd();
    CRect field = m_rect;
    ::MapWindowPoints(host, nullptr, reinterpret_cast<POINT*>(&field), 2);
    const int rows = std::min(GetItemCount(), kVisibleRows);
    // Example: if GetScaleValue(30) gives 30, seven items make 5 rows, 150 + 12 = 162 pixels high;
    // no items leave only the 12-pixel frame.
    const int height = rows * Manager::GetScaleValue(30) + kFrameHeight;
    CRect rect(field.left, field.bottom + kGap, field.right, field.bottom + kGap + height);

    // Within the work area of the field's monitor: above the field when it does not fit
    // below, and moved sideways to lie inside.
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoW(::MonitorFromRect(&field, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const CRect work = monitor.rcWork;
        // Flipped above the field, with no second check against the top of the work area.
        if (rect.bottom > work.bottom) {
            rect.bottom = field.top - kGap;
            rect.top = rect.bottom - height;
        }
        // Right edge first, then left, so a popup wider than the work area ends up aligned to the
        // left edge.
        if (rect.right > work.right) rect.Offset(work.right - rect.right, 0);
        if (rect.left < work.left) rect.Offset(work.left - rect.left, 0);
    }

    m_popup = new CComboBoxWnd();
    m_popup->SetParent(this);
    m_popup->SetScrollResID(m_scrollV, m_scrollH);  // before the list's bars load their art
    if (!m_backImage.empty()) {
        if (m_popup->LoadBKImage(m_backImage.c_str())) m_popup->SetBackMode(BackModeFrame, 6);
    } else if (m_backId != 0) {
        if (m_popup->LoadBKImage(m_backId, m_backType.c_str())) {
            m_popup->SetBackMode(BackModeFrame, 6);
        }
    }
    // On failure ClosePopup deletes the unshown object, and the control stays closed.
    if (m_popup->Create(host, L"ComboWnd", kPopupStyle, WS_EX_TOOLWINDOW, rect) == nullptr) {
        ClosePopup();
        return;
    }
    // Items are copied after Create, while the list exists, under the item lock so no edit
    // interleaves.
    if (CComboBoxList* list = m_popup->GetList()) {
        {
            Base::LockScope lock(*m_itemLock);
            for (const ComboItem& item : m_items) {
                list->AddItem(item.text.c_str(), item.data, item.secondText.c_str(), item.color);
            }
        }
        list->SetTextColor(m_textColor);
    }
    m_popup->ShowWindow(SW_SHOW);
    // Set before the repaint so DrawControl picks the pressed slot.
    m_dropped = 1;
    UpdateControl(0, 0);
}

// Popup reports arrive here, since the popup's parent is this control. A chosen row comes in
// wParam, with the list's kChosenRow marker in lParam.
long MComboBox::OnMessage(unsigned, unsigned code, unsigned wParam, long lParam) {
    if (code == Notify::kChoose && lParam == CComboBoxList::kChosenRow) {
        m_dropped = 0;
        // Items changed while the drop-down was open may make the row no item: no choice.
        const int index = static_cast<int>(wParam);
        const bool chosen = SetCurSel(index) == 1;
        UpdateControl(0, 0);
        // Goes to the parent's OnBaseMessage with this control's id.
        if (chosen) SendMessageW(Notify::kChoose, static_cast<unsigned>(index), 0);  // last
        return 1;
    }
    // Closed without a choice: the selection stays, and the field returns to its own state.
    if (code == Notify::kPopupClosed) {
        m_dropped = 0;
        UpdateControl(0, 0);
        return 1;
    }
    return 0;
}

}  // namespace Vela
