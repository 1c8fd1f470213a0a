/*
 * Implements a button painted in four state slots through SlotCache. DrawControl hands SlotCache
 * one frame painter and one title painter for each state, and SlotCache shows the slot of m_state.
 * The mouse handlers move m_state among normal, hover, pressed and disabled. They repaint only
 * when the state actually changes, and send the press and click notifications to the parent as
 * their final step.
 */
#include "vela/MButton.h"

#include "controls/SlotPainting.h"
#include "core/SkinFolder.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// Normal, hover, pressed and disabled each get one slot.
const int kStates = 4;
const Gdiplus::ARGB kDisabledTitle = 0xFF808080;

}  // namespace

MButton::MButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                 int enabled)
    : MControlFont(parent, id, rect, title, visible, enabled, 1) {
    m_hAlign = 1;
    // A button created disabled starts in the disabled slot.
    if (!enabled) m_state = StateDisabled;
}

MButton::~MButton() = default;

// --- Appearance ------------------------------------------------------------------------------

void MButton::SetFrameSize(int size) { m_frameSize = size; }
void MButton::SetTextRect(CRect rect) { m_textRect = rect; }

int MButton::SetIconImage(const wchar_t* name, int count) {
    // A failed load also leaves the previous icon in place.
    if (count < 1) return 0;  // no strip has fewer than one frame: the icon stays as it is
    std::unique_ptr<Gdiplus::Image> icon(MRender::LoadImageFromFile(SkinPath(name)));
    if (!icon) return 0;
    // Integer division: a 90-pixel strip with count 4 gives 22-pixel frames, and the remaining 2
    // pixels are never drawn.
    m_iconFrameWidth = static_cast<int>(icon->GetWidth()) / count;
    m_iconHeight = static_cast<int>(icon->GetHeight());
    m_iconCount = count;
    m_icon = std::move(icon);  // releases the previous icon
    return 1;
}

int MButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(
        *this, target, kStates, m_state,
        {[this](HDC cache, int i, CRect slot) { PaintFrameSlot(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintTitleSlot(cache, i, slot); }});
}

// Frame i of the strip in nine parts; a strip with fewer frames leaves the slot without one.
void MButton::PaintFrameSlot(HDC cache, int i, CRect slot) {
    const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
    // With 40-pixel frames and a 120-pixel strip, slots 0 to 2 are drawn, while slot 3 would need
    // 160 pixels and stays empty.
    if (m_image == nullptr || m_frameWidth * (i + 1) > imageWidth) return;
    Gdiplus::Graphics graphics(cache);
    MRender::DrawImageFrame(graphics, m_image, slot, m_frameWidth * i, 0, m_frameWidth,
                            m_frameHeight, m_frameSize);
}

// The title centred, one pixel right and down when pressed, grey when disabled.
void MButton::PaintTitleSlot(HDC cache, int i, CRect slot) {
    PaintTitleSlot(cache, i, slot, m_title);
}

void MButton::PaintTitleSlot(HDC cache, int i, CRect slot, const std::wstring& text) {
    if (text.empty()) return;
    ::SetBkMode(cache, TRANSPARENT);
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    const int p = i == StatePressed ? 1 : 0;  // the pressed title sits 1 px lower
    // Without a text rectangle the title is centred in the whole slot. Otherwise m_textRect is
    // taken relative to the slot's left edge. Both cases shift by p.
    const Gdiplus::RectF layout =
        m_textRect.IsEmpty()
            ? Gdiplus::RectF(Gdiplus::REAL(slot.left + p), Gdiplus::REAL(p),
                             Gdiplus::REAL(slot.Width()), Gdiplus::REAL(slot.Height()))
            : Gdiplus::RectF(Gdiplus::REAL(slot.left + m_textRect.left + p),
                             Gdiplus::REAL(m_textRect.top + p),
                             Gdiplus::REAL(m_textRect.Width()),
                             Gdiplus::REAL(m_textRect.Height()));
    Gdiplus::SolidBrush grey{Gdiplus::Color(kDisabledTitle)};
    const Gdiplus::Brush* brush =
        i == StateDisabled ? static_cast<Gdiplus::Brush*>(&grey) : m_textBrush.get();
    graphics.DrawString(text.c_str(), -1, font.get(), layout, &format, brush);
}

// --- States ----------------------------------------------------------------------------------

int MButton::ChangeState(int state) {
    // Returns 0 without repainting when the state is unchanged, so callers can report whether
    // anything changed.
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);
    return 1;
}

void MButton::PointWith(const wchar_t* cursor) const {
    if (m_setsCursor) ::SetCursor(::LoadCursorW(nullptr, cursor));
}

void MButton::SetControlEnabled(int enabled) {
    MControlFont::SetControlEnabled(enabled);
    // Enabling moves the button back to normal only from disabled, and leaves hover or pressed as
    // they are.
    if (!enabled) {
        m_state = StateDisabled;
    } else if (m_state == StateDisabled) {
        m_state = StateNormal;
    }
}

int MButton::OnControlMouseMove(unsigned, CPoint point) {
    // While pressed, moves neither hover nor change state, so the pressed slot holds during a
    // drag.
    if (!m_enabled || m_state == StatePressed) return 0;
    const bool inside = m_rect.PtInRect(point) != 0;
    PointWith(inside ? IDC_HAND : IDC_ARROW);
    return ChangeState(inside ? StateHover : StateNormal);
}

int MButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    PointWith(IDC_HAND);
    const int changed = ChangeState(StatePressed);
    // Last: the parent may end the dialog, or remove this button, in its handler.
    SendMessageW(Notify::kPress, 0, 0);
    return changed;
}

int MButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    // Releasing outside the button cancels the press without a click.
    if (!m_rect.PtInRect(point)) return ChangeState(StateNormal);
    // A release with no press from this button only sets hover.
    if (m_state != StatePressed) return ChangeState(StateHover);
    ChangeState(StateHover);
    SendMessageW(Notify::kClick, 0, 0);  // last, as for the press
    return 1;
}

// Adds nothing to the base key handling.
int MButton::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    return MControlFont::OnControlKeyDown(key, repeat, flags);
}

}  // namespace Vela
