/*
 * A text box that draws a cached skin frame with its text, and that lays a native edit window over
 * its text area while the user types. The state (normal, hover, editing, disabled) picks which of
 * four cached slots DrawControl copies. The icon strip is then drawn over that slot with its own
 * frame index. ShowEdit opens or reuses the edit window, moves it to EditRect and gives it the
 * title. HideEdit copies the window's text back into m_title, hides the window and sends kEditEnd.
 * The window reports endings, changes and its own destruction through the Link object, and
 * DeletionWatch guards any code that runs after a notice the parent could answer by deleting the
 * box.
 */
#include "vela/MEdit.h"

#include "controls/DeletionWatch.h"
#include "controls/EditWindow.h"
#include "controls/SlotPainting.h"
#include "core/SkinFolder.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"
#include "vela/Notify.h"

namespace Vela {
namespace {

// SlotCache::Draw keeps this many slots and m_state picks the one copied; PaintTextSlot compares
// its slot index with StateDisabled, so the state values serve as slot indexes.
const int kStates = 4;
// Used for the placeholder and for any text painted into the disabled slot, whatever the text
// colour.
const COLORREF kGreyText = RGB(0x80, 0x80, 0x80);

// GDI colours carry no alpha, so it is dropped: the default text colour 0xFE050505 becomes RGB(5,
// 5, 5).
COLORREF ToGdi(Gdiplus::Color c) { return RGB(c.GetR(), c.GetG(), c.GetB()); }

}  // namespace

// The edit window's view of the box: it reports through here, so the box's public class
// carries nothing of the library's internal edit window interface.
class MEdit::Link : public EditWindowOwner {
public:
    // Holds a reference only; the box owns its Link through m_link, so the Link is gone with the
    // box.
    explicit Link(MEdit& edit) : m_edit(edit) {}
    // The edit window asks through here whether typed characters should be reported as character
    // messages.
    int AcceptsCharacters() override { return m_edit.m_charMessage; }
    void OnEditEnded() override { m_edit.OnEditEnded(); }
    void OnEditChanged() override { m_edit.OnEditChanged(); }
    COLORREF EditBackColor() override { return m_edit.m_editBack; }
    COLORREF EditTextColor() override { return m_edit.GetEditTextColor(); }
    // After this the box forgets its pointer, so the next ShowEdit opens a new window.
    void OnEditWindowGone() override { m_edit.OnEditWindowGone(); }

private:
    MEdit& m_edit;
};

// The text argument becomes the placeholder, not the title: the base gets no title, so a new box
// starts empty and paints its placeholder in grey.
MEdit::MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
             int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1),
      m_placeholder(text != nullptr ? text : L""),
      m_link(std::make_unique<Link>(*this)) {
    // A colour with alpha 0xFE; GetEditTextColor hands the edit window and the painted text its
    // RGB part.
    SetTextColor(Gdiplus::Color(0xFE050505));
    m_tabStop = 1;
    // A box made disabled paints its disabled slot from the first frame.
    if (!enabled) m_state = StateDisabled;
}

MEdit::~MEdit() {
    // Nothing of the dying box may be reached from the window's last messages: it loses the
    // focus and is destroyed without an owner.
    if (m_editWindow != nullptr) m_editWindow->Close();
    // Cleared so that no later call in the destructor reaches the closed window.
    m_editWindow = nullptr;
}

// --- Text ------------------------------------------------------------------------------------

void MEdit::SetEditText(const wchar_t* text) { m_title = text != nullptr ? text : L""; }

// While the window shows, the live text is read from it; m_title can lag until a change notice or
// HideEdit copies the text across.
std::wstring MEdit::GetEditText() {
    return EditShown() ? m_editWindow->Text() : m_title;
}

// A null pointer clears the placeholder.
void MEdit::SetTipInfo(const wchar_t* text) { m_placeholder = text != nullptr ? text : L""; }
std::wstring MEdit::GetTipInfo() const { return m_placeholder; }

void MEdit::SetControlTitle(const wchar_t* title) {
    const std::wstring text = title != nullptr ? title : L"";
    // An equal title does nothing, not even a repaint.
    if (text == m_title) return;
    m_title = text;
    // The edit's change notice finds the title equal and reports nothing.
    if (m_editWindow != nullptr) m_editWindow->SetWindowTextW(m_title.c_str());
    // The 1 asks for the slots to be rendered again, since the text in them changed.
    UpdateControl(1, 0);
}

std::wstring MEdit::GetControlTitle() {
    // Ends any editing first, so that typed text is in m_title; if the window was showing, this
    // also sends kEditEnd.
    HideEdit();
    return m_title;
}

// --- Modes and appearance --------------------------------------------------------------------

void MEdit::EnablePassWord(int enable) { m_password = enable; }
int MEdit::IsPassWordMode() const { return m_password; }
void MEdit::EnableMultLine(int enable) { m_multiLine = enable; }
int MEdit::IsMultLineMode() const { return m_multiLine; }
// A read-only box never opens its edit window (ShowEdit returns first), so its text can only be
// set in code.
void MEdit::SetReadOnly(int readOnly) { m_readOnly = readOnly; }
int MEdit::IsReadOnly() const { return m_readOnly; }
void MEdit::SetNumberOnly(int numbersOnly) { m_numbersOnly = numbersOnly; }
int MEdit::IsNumberOnly() const { return m_numbersOnly; }
void MEdit::EnableCharMessage(int enable) { m_charMessage = enable; }
int MEdit::GetCharMessage() const { return m_charMessage; }
// Stored here and passed to the window through Settings when it is opened or next shown.
void MEdit::SetLimitText(int limit) { m_limit = limit; }
int MEdit::GetLimitText() const { return m_limit; }
// Used both for the painted mask and for the window, but only while password mode is on.
void MEdit::SetPassWordChar(wchar_t c) { m_passwordChar = c; }
wchar_t MEdit::GetPassWordChar() const { return m_passwordChar; }
void MEdit::SetEditBKColor(COLORREF color) { m_editBack = color; }
COLORREF MEdit::GetEditBKColor() const { return m_editBack; }
// The border handed to DrawImageFrame when the frame strip is stretched into a slot.
void MEdit::SetFrameBorder(int border) { m_frameBorder = border; }
int MEdit::GetState() const { return m_state; }
int MEdit::GetIconState() const { return m_iconState; }
COLORREF MEdit::GetEditTextColor() const { return ToGdi(m_textColor); }

// Created on first use from the box's font settings; the box owns the handle.
HFONT MEdit::GetDefaultFont() {
    if (!m_editFont) SetEditFont();
    return m_editFont.get();
}

// Each style bit of m_fontStyle is passed on as a nonzero flag for bold, underline and italic.
void MEdit::SetEditFont() {
    SetEditFont(m_fontName.c_str(), m_fontSize, m_fontStyle & Gdiplus::FontStyleBold,
                m_fontStyle & Gdiplus::FontStyleUnderline, m_fontStyle & Gdiplus::FontStyleItalic);
}

// Starts from the default GUI font's LOGFONT, so every field not set below keeps that font's
// value.
void MEdit::SetEditFont(const wchar_t* name, int size, int bold, int underline, int italic) {
    LOGFONTW font = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    // At most 31 characters and the terminator: the face field holds 32.
    const std::wstring face = name != nullptr ? name : L"";
    // copy returns the count it wrote: a 40-character name gives 31, and the terminator goes at
    // index 31.
    const size_t length = face.copy(font.lfFaceName, LF_FACESIZE - 1);
    font.lfFaceName[length] = L'\0';
    font.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks for the character height in logical units rather than the cell
    // height.
    font.lfHeight = -size;
    if (bold) font.lfWeight += FW_BOLD;  // added, not set
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfItalic = italic ? TRUE : FALSE;
    // Owned through FontDeleter, so the handle is deleted when the holder goes.
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> made(::CreateFontIndirectW(&font));
    // The edit takes the new font before the old one is deleted.
    if (m_editWindow != nullptr) {
        m_editWindow->SendMessageW(WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    }
    // The move assignment deletes the previous font, after the window has already switched away
    // from it.
    m_editFont = std::move(made);
}

// From now on GetTextRect returns this rectangle, and CalcTextRect is no longer consulted.
void MEdit::SetTextRect(CRect rect) {
    m_textRect = rect;
    m_textRectFixed = 1;
}

CRect MEdit::GetTextRect() { return m_textRectFixed ? m_textRect : CalcTextRect(); }
CRect MEdit::GetIconRect() const { return m_iconRect; }

// A box from 10 to 210 wide and 30 high with font 14 gives left 16, right 204, top at +8 and
// bottom at +22; with a 16-pixel icon frame the right edge moves to 210 - 12 - 16 = 182.
CRect MEdit::CalcTextRect() {
    CRect r(m_rect.left + 6, 0, m_rect.right - 6, 0);
    if (m_multiLine) {
        r.top = m_rect.top + 5;
        r.bottom = m_rect.bottom - 5;
    } else {
        r.top = m_rect.top + (m_rect.Height() - m_fontSize) / 2;
        r.bottom = r.top + m_fontSize;
    }
    if (m_icon) r.right = m_rect.right - 12 - m_iconFrameWidth;
    m_textRect = r;
    return r;
}

void MEdit::CalcIconRect() {
    // The icon sits 9 pixels in from the right edge, centred vertically: a right edge of 210 with
    // 16-pixel frames gives 185 to 201.
    m_iconRect.left = m_rect.right - m_iconFrameWidth - 9;
    m_iconRect.right = m_rect.right - 9;
    m_iconRect.top = m_rect.top + (m_rect.Height() - m_iconHeight) / 2;
    m_iconRect.bottom = m_iconRect.top + m_iconHeight;
}

int MEdit::SetIconImage(const wchar_t* name, int count) {
    // The frames lie side by side in one image, so the width is split by count; a failed load
    // returns 0 and keeps the previous icon.
    if (count < 1) return 0;  // no strip has fewer than one frame
    std::unique_ptr<Gdiplus::Image> icon(MRender::LoadImageFromFile(SkinPath(name)));
    if (!icon) return 0;
    m_icon = std::move(icon);  // releases the previous icon
    // Integer division: a 50-pixel strip of 3 frames gives 16-pixel frames, and the last 2 pixels
    // are never drawn.
    m_iconFrameWidth = static_cast<int>(m_icon->GetWidth()) / count;
    m_iconHeight = static_cast<int>(m_icon->GetHeight());
    m_iconCount = count;
    if (!m_rect.IsEmpty()) CalcIconRect();
    return 1;
}

// Adopting a window closes the previous one; the new window then reports to this box's Link.
void MEdit::SetEditWindow(EditWindow* window) {
    if (window == m_editWindow) return;
    if (m_editWindow != nullptr) m_editWindow->Close();
    m_editWindow = window;
    if (m_editWindow != nullptr) m_editWindow->SetOwner(m_link.get());
}

void MEdit::SetControlRect(CRect rect) {
    // Compared before the base call, since that call replaces m_rect.
    const bool changed = !::EqualRect(&rect, &m_rect);
    MControlFont::SetControlRect(rect);
    if (changed && m_icon) CalcIconRect();
}

void MEdit::SetControlVisible(int visible) {
    MControlFont::SetControlVisible(visible);
    // A hidden box ends editing, which copies the text back and sends kEditEnd if the window was
    // showing.
    if (!visible) HideEdit();
}

// --- Drawing ---------------------------------------------------------------------------------

int MEdit::DrawControl(HDC& target, CRect) {
    // Both painters receive the slot index i, so each slot is painted as state i would look; only
    // the current state's slot is copied to the target.
    SlotCache::Draw(*this, target, kStates, m_state,
                    {[this](HDC cache, int i, CRect slot) { PaintFrameSlot(cache, i, slot); },
                     [this](HDC cache, int i, CRect slot) { PaintTextSlot(cache, i, slot); }});
    // The icon goes over the copied slot: its state changes without rendering the slots.
    if (m_icon && !m_iconRect.IsEmpty()) {
        Gdiplus::Graphics graphics(target);
        graphics.DrawImage(m_icon.get(),
                           Gdiplus::Rect(m_iconRect.left, m_iconRect.top, m_iconRect.Width(),
                                         m_iconRect.Height()),
                           m_iconState * m_iconFrameWidth, 0, m_iconFrameWidth, m_iconHeight,
                           Gdiplus::UnitPixel);
    }
    return 1;
}

void MEdit::PaintFrameSlot(HDC cache, int i, CRect slot) {
    const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
    // Frame i lies at x = frameWidth * i, and a strip too narrow for it leaves the slot unpainted:
    // with 40-pixel frames, a 120-pixel strip has frames 0 to 2, and slot 3 would need 160.
    if (m_image == nullptr || m_frameWidth * (i + 1) > imageWidth) return;
    Gdiplus::Graphics graphics(cache);
    MRender::DrawImageFrame(graphics, m_image, slot, m_frameWidth * i, 0, m_frameWidth,
                            m_frameHeight, m_frameBorder);
}

void MEdit::PaintTextSlot(HDC cache, int i, CRect slot) {
    if (m_title.empty() && m_placeholder.empty()) return;
    CRect text = GetTextRect();
    // The text rectangle is in window coordinates: x shifts by the slot's left edge and y by the
    // box's top, so the box's top lands on the cache's row 0.
    text.Offset(slot.left - m_rect.left, -m_rect.top);
    UINT format = DT_NOPREFIX;
    // m_hAlign 1 centres a single line; 2 aligns right; any other value aligns left. A multi-line
    // box that is not centred wraps its words.
    if (m_hAlign == 1) {
        format |= DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS;
    } else if (m_multiLine) {
        format |= DT_WORDBREAK | DT_EDITCONTROL | DT_VCENTER;
    } else {
        // Right-aligned text stays where the native edit (ES_RIGHT) puts it.
        format |= (m_hAlign == 2 ? DT_RIGHT : DT_LEFT) | DT_VCENTER | DT_SINGLELINE |
                  DT_WORD_ELLIPSIS;
    }
    std::wstring shown;
    COLORREF colour = kGreyText;
    if (!m_title.empty()) {
        // The mask has one password character per character of the title.
        shown = m_password ? std::wstring(m_title.size(), m_passwordChar) : m_title;
        colour = GetEditTextColor();
    } else {
        shown = m_placeholder;
    }
    if (i == StateDisabled) colour = kGreyText;
    // The font handle belongs to the box, which is why the previous font is put back below.
    const HGDIOBJ previous = ::SelectObject(cache, GetDefaultFont());
    ::SetBkMode(cache, TRANSPARENT);
    ::SetTextColor(cache, colour);
    ::DrawTextW(cache, shown.c_str(), static_cast<int>(shown.size()), &text, format);
    ::SelectObject(cache, previous);  // the font is ours: out of the DC before it can go
}

// --- States and input ------------------------------------------------------------------------

int MEdit::ChangeState(int state, int iconState) {
    // Returns 1 only when the state or the icon state changed, and only then asks for a repaint.
    if (state == m_state && iconState == m_iconState) return 0;
    m_state = state;
    m_iconState = iconState;
    UpdateControl(0, 0);
    return 1;
}

bool MEdit::EditShown() const {
    return m_editWindow != nullptr && m_editWindow->IsWindowVisible();
}

// An unchanged value does nothing; otherwise the state is reset to normal or disabled, whatever it
// was before.
void MEdit::SetControlEnabled(int enabled) {
    if (enabled == m_enabled) return;
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? StateNormal : StateDisabled;
    UpdateControl(0, 0);
}

int MEdit::OnControlMouseMove(unsigned, CPoint point) {
    // While the edit window shows, the pointer leaves the editing state alone.
    if (!m_enabled || EditShown()) return 0;
    if (!m_rect.PtInRect(point)) return ChangeState(StateNormal, 0);
    // Over the icon the icon state becomes 1; elsewhere in the box it becomes 0.
    return ChangeState(StateHover, m_iconRect.PtInRect(point) ? 1 : 0);
}

int MEdit::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    DeletionWatch watch(this, nullptr);
    if (m_icon && m_iconRect.PtInRect(point)) {
        // The box state stays as it is; only the icon shows as pressed.
        const int changed = ChangeState(m_state, 2);
        HideEdit();
        if (watch.Deleted(this)) return 1;
        SendMessageW(Notify::kIconPress, 0, 0);
        return changed;
    }
    const int changed = ChangeState(StateEditing, m_iconState);
    // Editing may have begun with this press already: the routing gives a box that is not
    // the focus control the focus first (SetControlFocus), a box in a panel for one.
    if (!IsEditFocused()) ShowEdit();
    // ShowEdit's kEditBegin may have made the parent delete this box.
    if (watch.Deleted(this)) return 1;
    SendMessageW(Notify::kPress, 0, 0);
    return changed;
}

// A release outside the box resets both states and sends nothing.
int MEdit::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    if (!m_rect.PtInRect(point)) return ChangeState(StateNormal, 0);
    // Read before any ChangeState below, which replaces the state.
    const bool wasEditing = m_state == StateEditing;
    if (m_icon && m_iconRect.PtInRect(point)) {
        DeletionWatch watch(this, nullptr);
        ChangeState(StateHover, 1);
        HideEdit();
        if (watch.Deleted(this)) return 1;
        SendMessageW(Notify::kIconClick, 0, 0);
        return 1;
    }
    // kClick follows only a press that put the box into the editing state; a release without that
    // press only shows hover.
    const int changed = ChangeState(StateHover, 0);
    if (wasEditing) SendMessageW(Notify::kClick, 0, 0);  // last
    return changed;
}

int MEdit::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    // Space with no key flags acts as a press and a click, with the second notice skipped if the
    // first deleted the box.
    if (m_focused && key == VK_SPACE && flags == 0) {
        DeletionWatch watch(this, nullptr);
        SendMessageW(Notify::kPress, 0, 0);
        if (!watch.Deleted(this)) SendMessageW(Notify::kClick, 0, 0);
        return 1;
    }
    return MControlFont::OnControlKeyDown(key, repeat, flags);
}

int MEdit::SetControlFocus(int focus) {
    if (!m_enabled) return 0;
    // Returns whether the box state changed, not whether the edit window was shown or hidden.
    const int state = focus ? StateEditing : StateNormal;
    const int changed = state != m_state ? 1 : 0;
    m_state = state;
    if (changed) UpdateControl(1, 0);
    // Last: ShowEdit's and HideEdit's notifications.
    if (focus) {
        ShowEdit();
    } else {
        HideEdit();
    }
    return changed;
}

// --- Editing ---------------------------------------------------------------------------------

CRect MEdit::EditRect() {
    // A text rectangle set or computed earlier comes first; only an empty one falls back to
    // 6-pixel insets. For example, a single-line box 30 high with font 14 gets its top at (30 - 14
    // - 2) / 2 + 1 = 8 and its bottom at 24.
    CRect rect = GetTextRect();
    if (rect.IsEmpty()) {
        rect = m_rect;
        rect.left += 6;
        rect.right -= 6;
        if (m_multiLine) {
            rect.top += 6;
            rect.bottom -= 6;
        } else {
            rect.top = m_rect.top + (m_rect.Height() - m_fontSize - 2) / 2 + 1;
            rect.bottom = rect.top + m_fontSize + 2;
        }
    }
    if (m_host != nullptr && m_host->IsLayered()) {
        // A layered window shows no child windows: the edit is a popup over the same place.
        POINT origin = {0, 0};
        ::ClientToScreen(m_host->GetPaintWnd(), &origin);
        // Moved from client to screen coordinates by the paint window's client origin.
        rect.Offset(origin.x, origin.y);
    }
    return rect;
}

EditSettings MEdit::Settings() {
    EditSettings settings;
    settings.font = GetDefaultFont();
    settings.limit = m_limit;
    // 0 when the box is not in password mode, so the window does not mask its text.
    settings.passwordChar = m_password ? m_passwordChar : 0;
    settings.readOnly = m_readOnly;
    settings.numbersOnly = m_numbersOnly;
    settings.enabled = m_enabled;
    return settings;
}

void MEdit::OpenEditWindow() {
    // Without a host or a paint window no edit window is made, and ShowEdit then returns without
    // notices.
    if (m_host == nullptr || m_host->GetPaintWnd() == nullptr) return;
    DWORD style = m_multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : ES_AUTOHSCROLL;
    if (m_hAlign == 1) style |= ES_CENTER;
    if (m_hAlign == 2) style |= ES_RIGHT;
    if (m_password) style |= ES_PASSWORD;
    // The new window reports to the Link from the start.
    m_editWindow = EditWindow::Open(m_link.get(), m_host->GetPaintWnd(),
                                    m_host->IsLayered() != 0, EditRect(), style, Settings());
}

void MEdit::ShowEdit() {
    // A read-only or disabled box never shows the edit window and sends no kEditBegin.
    if (m_readOnly || !m_enabled) return;
    if (m_editWindow != nullptr) {
        m_editWindow->MoveWindow(EditRect(), TRUE);
        // What was set since it was last shown: a password box never shows typed text.
        m_editWindow->Apply(Settings());
    } else {
        OpenEditWindow();
        if (m_editWindow == nullptr) return;
    }
    // The window always starts from m_title, so text typed earlier and lost with a closed window
    // is not restored.
    m_editWindow->ShowWithText(m_title);
    // Set before kEditBegin, so that an end reported by the window from here on reaches
    // OnEditEnded.
    m_focused = 1;
    SendMessageW(Notify::kEditBegin, 0, 0);
}

void MEdit::HideEdit() {
    // Cleared before hiding, so the focus loss caused by the hide makes OnEditEnded send nothing;
    // kEditEnd below is then the only end notice.
    m_focused = 0;
    if (!EditShown()) return;
    const std::wstring text = m_editWindow->Text();
    // A repaint is requested only when typing changed the text.
    if (text != m_title) {
        m_title = text;
        UpdateControl(1, 0);
    }
    // The focus it loses now is no end of its own: this one reports it, once.
    m_editWindow->ShowWindow(SW_HIDE);
    SendMessageW(Notify::kEditEnd, 0, 0);
}

// Asks the window itself, so focus moved into it by a press counts even before ShowEdit ran.
int MEdit::IsEditFocused() { return m_editWindow != nullptr && m_editWindow->HasFocus() ? 1 : 0; }

// --- What the edit window reports ------------------------------------------------------------

void MEdit::OnEditEnded() {
    // While HideEdit hides the edit the box is no longer focused: HideEdit reports the end.
    if (m_focused) SendMessageW(Notify::kEditEnd, 0, 0);
}

// Text equal to m_title reports nothing, which is how the notice raised by SetControlTitle's own
// SetWindowTextW is silenced.
void MEdit::OnEditChanged() {
    const std::wstring text = m_editWindow != nullptr ? m_editWindow->Text() : m_title;
    if (text == m_title) return;
    SetEditText(text.c_str());
    UpdateControl(1, 0);
    SendMessageW(Notify::kTextChange, 0, 0);  // last
}

void MEdit::OnEditWindowGone() {
    // Forgotten and not closed: the window is already going.
    m_editWindow = nullptr;
    UpdateControl(1, 0);
}

}  // namespace Vela
