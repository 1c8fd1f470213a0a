/*
 * Draws a check box from an image strip and keeps its value, look and focus in step with mouse and
 * keys. The mouse and key handlers move m_state and m_check. DrawControl has SlotCache render the
 * states into cached slots: each slot gets the glyph frame, the title and, while focused, the
 * focus mark, and m_state picks the slot to show. A click or the space bar flips the value and
 * notifies the parent as the very last step. SetImage gets the strip from the host's image
 * registry, and TakeImage copies its frame size.
 */
#include "vela/CCheckButton.h"

#include <memory>

#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"

namespace Vela {
namespace {

// Title colour for the slots that Disabled reports; every other slot uses m_textBrush.
const Gdiplus::ARGB kDisabledTitle = 0xFE808080;
const unsigned kSpace = VK_SPACE;

// Slot indices 3 and 7 are the disabled looks; PaintTitle uses this to grey the title in those
// slots only.
bool Disabled(int state) { return state == 3 || state == 7; }

}  // namespace

// Creates the control as a tab stop so focus can reach it, with one strip frame per state. A
// control created disabled starts in state 3.
CCheckButton::CCheckButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_tabStop = 1;
    m_imageCount = kStateCount;
    m_vAlign = 4;
    if (!enabled) m_state = 3;
}

CCheckButton::~CCheckButton() = default;

// --- Image strip -----------------------------------------------------------------------------

int CCheckButton::SetImage(const wchar_t* name, int count) {
    // Without a host there is no registry to ask, so it returns 0 and keeps the current image.
    if (m_host == nullptr || name == nullptr) return 0;
    return TakeImage(m_host->AddImgResInfo(name, count), count);
}

int CCheckButton::SetImage(unsigned id, const std::wstring& type, int count) {
    if (m_host == nullptr) return 0;
    return TakeImage(m_host->AddImgResInfo(id, type.c_str(), count, 1), count);
}

// A null info, meaning the registry gave nothing, returns 0 and leaves the old strip. Otherwise
// the control keeps a raw pointer to the registry's image, and the caller's count replaces
// kStateCount.
int CCheckButton::TakeImage(const ImgResInfo* info, int count) {
    if (info == nullptr) return 0;
    m_image = info->image.get();
    m_frameWidth = info->frameWidth;
    m_frameHeight = info->height;
    m_imageCount = count;
    SetUpdate(0, 0);  // no repaint request: the next paint renders the new frames
    return 1;
}

// --- Value and state -------------------------------------------------------------------------

int CCheckButton::GetCheck() const { return m_check; }
int CCheckButton::GetState() const { return m_state; }
int CCheckButton::HasFocusFlag() const { return m_hasFocus; }

// Any nonzero check is stored as 1, so SetCheck(5) stores 1. The state is reset on every call, but
// a repaint is asked for only when the value changed.
int CCheckButton::SetCheck(int check) {
    if (!m_enabled) return m_check;  // a disabled button keeps its value
    const int value = check ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    m_state = Shown(0);
    if (changed) UpdateControl(0, 0);
    return m_check;
}

// Returns 1 only for a real change, which the mouse handlers pass back as their own result.
int CCheckButton::ChangeState(int state) {
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);  // only when visible
    return 1;
}

// Flips the value with no repaint; OnControlLButtonUp follows it with ChangeState.
void CCheckButton::Activate() { m_check = m_check ? 0 : 1; }

// Goes through SetCheck, so a disabled box keeps its value and a repaint happens only on change.
void CCheckButton::ActivateByKey() { SetCheck(m_check ? 0 : 1); }

void CCheckButton::SetControlEnabled(int enabled) {
    // Compares truth values, so going from enabled 2 to enabled 1 is no change.
    if ((enabled != 0) == (m_enabled != 0)) return;
    MControlFont::SetControlEnabled(enabled);
    m_state = Shown(enabled ? 0 : 3);
}

int CCheckButton::SetControlFocus(int focus) {
    MControlFont::SetControlFocus(focus);
    if (!focus) m_hasFocus = 0;  // a loss always counts, or a re-enabled box took the space bar
    // A focus gain by a hidden or disabled box is refused and m_hasFocus stays 0.
    if (!m_visible || !m_enabled) return 0;
    m_hasFocus = focus;
    UpdateControl(1, 0);
    return 1;
}

// --- Mouse and keys --------------------------------------------------------------------------

int CCheckButton::OnControlMouseMove(unsigned, CPoint point) {
    // While the button is held, moves leave the pressed look until release.
    if (!m_enabled || m_pressed) return 0;
    return ChangeState(Shown(m_rect.PtInRect(point) ? 1 : 0));
}

int CCheckButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    m_pressed = 1;
    return ChangeState(Shown(2));
}

// A release outside the box cancels the click without flipping the value. A release inside with no
// press before it only shows the hover look.
int CCheckButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int pressed = m_pressed;
    m_pressed = 0;
    if (!m_rect.PtInRect(point)) return ChangeState(Shown(0));
    if (!pressed) return ChangeState(Shown(1));
    Activate();
    const int changed = ChangeState(Shown(1));
    // Last: the parent may remove this button in its handler.
    SendMessageW(Notify::kClick, 0, 0);
    return changed;
}

// Fires on the base class's accelerator, or on a bare space press while focused; a disabled box
// ignores both. The notification carries the new value as its last argument.
int CCheckButton::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    const bool accelerator = MControlFont::OnControlKeyDown(key, repeat, flags) != 0;
    const bool space = key == kSpace && flags == 0 && m_hasFocus;
    if (!(accelerator || space) || !m_enabled) return 0;
    ActivateByKey();
    SendMessageW(Notify::kKeyCheck, 0, m_check);  // last, as for the click
    return 1;
}

// --- Drawing ---------------------------------------------------------------------------------

int CCheckButton::DrawControl(HDC& target, CRect) {
    // A focus change renders the slots again (UpdateControl with update set), with the mark
    // or without.
    return SlotCache::Draw(*this, target, kStateCount, m_state,
                           {[this](HDC cache, int i, CRect slot) { PaintGlyph(cache, i, slot); },
                            [this](HDC cache, int i, CRect slot) { PaintTitle(cache, i, slot); },
                            [this](HDC cache, int, CRect slot) {
                                if (m_hasFocus) PaintFocusMark(cache, slot);
                            }});
}

// Frame i of the strip at its own size at the slot's left, centred vertically.
void CCheckButton::PaintGlyph(HDC cache, int i, CRect slot) {
    Gdiplus::Graphics graphics(cache);
    // The offset is taken from the slot's height alone: a slot 20 high and a frame 16 high give a
    // top of 2.
    const int top = (slot.Height() - m_frameHeight) / 2;
    DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, i,
                   CRect(slot.left, top, slot.left + m_frameWidth, top + m_frameHeight));
}

// The title 8 pixels right of the glyph, centred vertically, grey when disabled.
void CCheckButton::PaintTitle(HDC cache, int i, CRect slot) {
    if (m_title.empty()) return;
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledTitle)};
    // The text box starts 8 px past the glyph. For a slot 120 wide and a glyph 16 wide it is 96
    // wide and starts 24 px from slot.left.
    const Gdiplus::RectF layout(Gdiplus::REAL(slot.left + m_frameWidth + 8), 0,
                                Gdiplus::REAL(slot.Width() - m_frameWidth - 8),
                                Gdiplus::REAL(slot.Height()));
    const Gdiplus::Brush* brush =
        Disabled(i) ? static_cast<Gdiplus::Brush*>(&grey) : m_textBrush.get();
    graphics.DrawString(m_title.c_str(), -1, font.get(), layout, &format, brush);
}

}  // namespace Vela
