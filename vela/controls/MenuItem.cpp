/*
 * A menu entry drawn as a strip of cached frames, one per state: one frame for a separator, seven
 * for a checkable item and four for an ordinary one. The mouse handlers move m_state among those
 * frames through ChangeState, which only picks another frame, while setters that change what the
 * frames hold ask for them to be redrawn. A press marks the item; a release over it toggles or
 * sets the check of a checkable item, or sends a click for an ordinary one. Each frame is painted
 * in three layers: the hover fill, the icon from the image strip and the title.
 */
#include "vela/MenuItem.h"

#include <memory>

#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const Gdiplus::ARGB kTitleColor = 0xFFFFFFFF;
const Gdiplus::ARGB kDisabledTitle = 0xFE808080;
// A separator without an image: a faint line.
const Gdiplus::ARGB kSeparatorLine = 0x60FFFFFF;
const int kCheckableFrames = 7;  // states 0 to 6
const int kItemFrames = 4;       // states 0 to 3

Gdiplus::StringAlignment LineAlignment(unsigned vAlign) {
    if (vAlign == 4) return Gdiplus::StringAlignmentCenter;
    if (vAlign == 8) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}

}  // namespace

MenuItem::MenuItem(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                   int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_vAlign = 4;
    // A disabled item starts in the disabled frame.
    if (!enabled) m_state = StateDisabled;
}

MenuItem::~MenuItem() = default;

const wchar_t* MenuItem::GetClassNameW() const { return L"MenuItem"; }

// --- States ----------------------------------------------------------------------------------

int MenuItem::FrameCount() const {
    // A separator has a single frame whatever its check setting.
    if (m_separator) return 1;
    return m_checkable ? kCheckableFrames : kItemFrames;
}

// The look without hover, which is checked only for a checkable item that is checked.
int MenuItem::RestLook() const { return m_checkable && m_checked ? StateChecked : StateNormal; }
int MenuItem::HoverLook() const {
    return m_checkable && m_checked ? StateCheckedHover : StateHover;
}

int MenuItem::ChangeState(int state) {
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);  // another slot of the cached frames
    return 1;
}

int MenuItem::GetState() const { return m_state; }
int MenuItem::IsHover() const {
    return m_state == StateHover || m_state == StateCheckedHover ? 1 : 0;
}

void MenuItem::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // A pending press is dropped, so a release after re-enabling sends no click.
    m_pressed = 0;
    // Enabling returns the item to its rest look, so any hover look is lost until the pointer
    // moves.
    m_state = enabled ? RestLook() : StateDisabled;
}

// --- Check -----------------------------------------------------------------------------------

int MenuItem::GetCheck() const { return m_checked; }

int MenuItem::SetCheck(int check) {
    if (!m_checkable) return 0;
    // A disabled item keeps its check; the current value is returned either way.
    if (m_enabled) {
        const int value = check ? 1 : 0;
        const bool changed = value != m_checked;
        m_checked = value;
        // The state is set even when the check is unchanged, so a hovered item takes the rest look
        // of its new check.
        m_state = m_checked ? StateChecked : StateNormal;
        if (changed) UpdateControl(0, 0);
    }
    return m_checked;
}

void MenuItem::SetControlCheck(int check) {
    // Stores the value as given, without the checkable test and without updating m_state.
    m_checked = check;
    UpdateControl(0, 0);
}

void MenuItem::SetCheckable(int checkable) {
    m_checkable = checkable ? 1 : 0;
    // A disabled item keeps the disabled state.
    if (m_enabled) m_state = RestLook();
    UpdateControl(1, 0);  // another number of frames
}

int MenuItem::IsCheckable() const { return m_checkable; }

// --- Kind, group, value ----------------------------------------------------------------------

int MenuItem::IsSeparator() const { return m_separator; }

void MenuItem::SetSeparator(int separator) {
    m_separator = separator ? 1 : 0;
    // A separator takes no mouse input.
    m_response = m_separator ? 0 : 1;
    UpdateControl(1, 0);
}

int MenuItem::IsPopup() const { return m_popupMenu != nullptr ? 1 : 0; }
std::wstring MenuItem::GetGroupName() const { return m_groupName; }
void MenuItem::SetGroupName(const std::wstring& name) { m_groupName = name; }
std::wstring MenuItem::GetValue() const { return m_value; }
std::wstring MenuItem::GetGroupValue() const { return std::wstring(); }
int MenuItem::ResetGroupCheck() { return 1; }
MenuWnd* MenuItem::GetParentMenu() { return nullptr; }
void MenuItem::ShowPopupMenu() {}
void MenuItem::SetPopupMenu(MenuWnd* menu) { m_popupMenu = menu; }
MenuWnd* MenuItem::GetPopupMenu() const { return m_popupMenu; }

void MenuItem::SetFrameWidth(int width) {
    // Sets the icon's drawn width; a value of 0 or less makes PaintIcon fall back to the image's
    // frame width.
    m_iconWidth = width;
    UpdateControl(1, 0);
}

void MenuItem::SetTextIndent(int indent) {
    if (indent == m_textIndent) return;
    m_textIndent = indent;
    UpdateControl(1, 0);
}

int MenuItem::GetTextIndent() const { return m_textIndent; }

void MenuItem::SetHoverColor(Gdiplus::Color color) {
    if (color.GetValue() == m_hoverColor.GetValue()) return;
    m_hoverColor = color;
    UpdateControl(1, 0);
}

Gdiplus::Color MenuItem::GetHoverColor() const { return m_hoverColor; }

// --- Mouse -----------------------------------------------------------------------------------

int MenuItem::OnControlMouseMove(unsigned, CPoint point) {
    // While the button is pressed, the look is held until the release.
    if (!m_enabled || m_pressed || m_separator) return 0;
    return ChangeState(m_rect.PtInRect(point) ? HoverLook() : RestLook());
}

int MenuItem::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || m_separator || !m_rect.PtInRect(point)) return 0;
    m_pressed = 1;
    // An ordinary item uses StateChecked as its pressed look; it carries no checked meaning here.
    if (!m_checkable) return ChangeState(StateChecked);  // the pressed look
    const int changed = ChangeState(HoverLook());
    // Sends the check as it stands before the release.
    SendMessageW(Notify::kCheckPress, static_cast<unsigned>(m_checked), 1);
    return changed;
}

int MenuItem::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled || m_separator) return 0;
    const int pressed = m_pressed;
    m_pressed = 0;
    // A release outside the item gives the rest look, with no toggle and no click.
    if (!m_rect.PtInRect(point)) return ChangeState(RestLook());
    if (m_checkable) {
        // Inside a named group a release only checks and never unchecks; e.g. an unchecked item
        // becomes checked and then shows StateCheckedHover.
        if (pressed) m_checked = m_groupName.empty() ? !m_checked : 1;
        return ChangeState(HoverLook());
    }
    // A release with no press on this item, such as a drag that comes in from elsewhere, changes
    // the look but sends no click.
    const int changed = ChangeState(StateHover);
    // Last: the menu closes on it (and its owner may delete it).
    if (pressed) SendMessageW(Notify::kClick, 0, 0);
    return changed;
}

// --- Drawing ---------------------------------------------------------------------------------

// Every frame starts from the window background under the item.
int MenuItem::DrawControl(HDC& target, CRect) {
    const int frames = FrameCount();
    // A state beyond the frame count shows frame 0; e.g. the four frames of an ordinary item leave
    // states 4 to 6 on frame 0.
    const int shown = m_state < frames ? m_state : 0;
    if (m_separator) {
        return SlotCache::Draw(*this, target, frames, shown,
                               [this](HDC cache, int, CRect slot) { PaintSeparator(cache, slot); });
    }
    return SlotCache::Draw(
        *this, target, frames, shown,
        {[this](HDC cache, int i, CRect slot) { PaintHover(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintIcon(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintTitle(cache, i, slot); }});
}

// The separator's image stretched over it, or without one a faint line.
void MenuItem::PaintSeparator(HDC cache, CRect slot) {
    Gdiplus::Graphics graphics(cache);
    if (m_image != nullptr) {
        DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, 0, slot);
        return;
    }
    Gdiplus::SolidBrush line{Gdiplus::Color(kSeparatorLine)};
    // Fills the slot's full height, starting from row 0.
    graphics.FillRectangle(&line, slot.left, 0, slot.Width(), slot.Height());
}

// Frames 1 and 6, and frame 2 of an ordinary item, are filled with the hover colour.
void MenuItem::PaintHover(HDC cache, int i, CRect slot) {
    // For an ordinary item StateChecked is the pressed look, so it also gets the hover fill.
    const bool filled =
        i == StateHover || i == StateCheckedHover || (i == StateChecked && !m_checkable);
    if (!filled) return;
    Gdiplus::Graphics graphics(cache);
    Gdiplus::SolidBrush hover(m_hoverColor);
    graphics.FillRectangle(&hover, slot.left, 0, slot.Width(), slot.Height());
}

// The icon's frame of the state (frame 0 when the strip is shorter), centred in the
// text-indent area.
void MenuItem::PaintIcon(HDC cache, int i, CRect slot) {
    if (m_image == nullptr) return;
    const int iconWidth = m_iconWidth > 0 ? m_iconWidth : m_frameWidth;
    // e.g. a strip of 4 images drawn for frame 5 shows frame 0.
    const int frame = i < m_imageCount ? i : 0;
    // Centred in the text indent: an indent of 30 with an icon 16 wide puts the icon 7 pixels in.
    const int x = slot.left + (m_textIndent - iconWidth) / 2;
    const int y = (slot.Height() - m_frameHeight) / 2;
    Gdiplus::Graphics graphics(cache);
    DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, frame,
                   CRect(x, y, x + iconWidth, y + m_frameHeight));
}

// The title from the text indent, white, grey in the disabled frame.
void MenuItem::PaintTitle(HDC cache, int i, CRect slot) {
    if (m_title.empty()) return;
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(LineAlignment(m_vAlign));
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    Gdiplus::SolidBrush white{Gdiplus::Color(kTitleColor)};
    Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledTitle)};
    // The text starts at the text indent and spans the rest of the slot.
    const Gdiplus::RectF layout(Gdiplus::REAL(slot.left + m_textIndent), 0,
                                Gdiplus::REAL(slot.Width() - m_textIndent),
                                Gdiplus::REAL(slot.Height()));
    graphics.DrawString(m_title.c_str(), -1, font.get(), layout, &format,
                        i == StateDisabled ? &grey : &white);
}

}  // namespace Vela
