/*
 * Draws a colour swatch that acts as a radio choice within a group. Checking a swatch unchecks the
 * visible, enabled siblings that have the same class name and the same group name. StatePressed
 * stands for checked, and mouse handlers flip it from hover to pressed to hover. DrawControl
 * renders one cached slot through the virtual PaintSwatch, which CColorButton2 and CColorButton3
 * override. CheckUpdate decides whether a change of the check value renders the slot again.
 */
#include "vela/CColorButton.h"

#include "controls/Siblings.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

const Gdiplus::ARGB kRing = 0xFFFFFFFF;
// The ring colours around the disc, unchecked and checked.
const Gdiplus::ARGB kCheckedRing = 0xFFBD30FF;

void UseCursor(const wchar_t* cursor) { ::SetCursor(::LoadCursorW(nullptr, cursor)); }

}  // namespace

CColorButton::CColorButton(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, L"", visible, enabled, 1) {
    // A swatch created disabled starts in StateDisabled.
    if (!enabled) m_state = StateDisabled;
}

CColorButton::~CColorButton() = default;

// ResetGroupCheck matches siblings by this name, so each subclass that returns its own name forms
// groups apart from the others.
const wchar_t* CColorButton::GetClassNameW() const { return L"ColorButton"; }

// --- Attributes ------------------------------------------------------------------------------

COLORREF CColorButton::GetColor() const { return m_color; }

void CColorButton::SetColor(COLORREF color) {
    if (color == m_color) return;
    m_color = color;
    UpdateControl(1, 0);  // only when visible
}

int CColorButton::GetCheck() const { return m_check; }
int CColorButton::GetState() const { return m_state; }
// A null name becomes the empty string, and all swatches with an empty name share one group.
void CColorButton::SetGroupName(const wchar_t* name) { m_group = name != nullptr ? name : L""; }
std::wstring CColorButton::GetGroupName() const { return m_group; }
void CColorButton::SetVisibleBorder(bool visible) { m_visibleBorder = visible; }

Gdiplus::Color CColorButton::SwatchColor() const {
    // The swatch is always drawn opaque; for example RGB(255,0,0) becomes the ARGB colour
    // 0xFFFF0000.
    return Gdiplus::Color(0xFF, GetRValue(m_color), GetGValue(m_color), GetBValue(m_color));
}

// Update flag passed on a check change; 1 renders the slot again, because the ring colour depends
// on the check.
int CColorButton::CheckUpdate() const { return 1; }

// --- Value and group -------------------------------------------------------------------------

int CColorButton::SetCheck(int check) {
    if (!m_enabled) return m_check;  // a disabled swatch keeps its value
    const int value = check ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    m_state = value ? StatePressed : StateNormal;
    if (changed) {
        ResetGroupCheck();
        UpdateControl(CheckUpdate(), 0);
    }
    return m_check;
}

// Sets the value with no enabled test and no group reset, and always repaints.
void CColorButton::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    m_state = m_check ? StatePressed : StateNormal;
    UpdateControl(CheckUpdate(), 0);
}

int CColorButton::ResetGroupCheck() {
    const wchar_t* kind = GetClassNameW();
    const auto uncheck = [this, kind](MControl* sibling) {
        // Skips itself, other class names, hidden or disabled swatches and other groups.
        if (sibling == this || sibling == nullptr || !sibling->IsClass(kind)) return;
        auto* swatch = dynamic_cast<CColorButton*>(sibling);
        if (swatch == nullptr || !swatch->m_visible || !swatch->m_enabled) return;
        if (swatch->m_group != m_group) return;
        swatch->m_check = 0;
        swatch->m_state = StateNormal;
        swatch->UpdateControl(swatch->CheckUpdate(), 0);
    };
    return ForEachSibling(*this, uncheck) ? 1 : 0;
}

// --- Mouse and keys --------------------------------------------------------------------------

void CColorButton::SetControlEnabled(int enabled) {
    if ((enabled != 0) == (m_enabled != 0)) return;
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? StateNormal : StateDisabled;
    UpdateControl(0, 0);
}

// Nothing drawn depends on hovering: no repaint.
int CColorButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_enabled || m_state == StatePressed) return 0;
    const bool inside = m_rect.PtInRect(point) != 0;
    UseCursor(inside ? IDC_HAND : IDC_ARROW);
    const int state = inside ? StateHover : StateNormal;
    if (state == m_state) return 0;
    m_state = state;
    return 1;
}

int CColorButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    UseCursor(IDC_HAND);
    // The press notification is sent even when the swatch was already pressed; only the repaint
    // and the result depend on a change.
    const int changed = m_state != StatePressed ? 1 : 0;
    m_state = StatePressed;
    m_check = 1;
    ResetGroupCheck();
    if (changed) UpdateControl(CheckUpdate(), 0);
    // Last: the parent may remove this swatch in its handler.
    SendMessageW(Notify::kPress, 0, 0);
    return changed;
}

// m_check stays 1 on release, so a clicked swatch stays checked while its state becomes hover. A
// release outside returns to normal without a click.
int CColorButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int was = m_state;
    if (!m_rect.PtInRect(point)) {
        m_state = StateNormal;
        return was != StateNormal ? 1 : 0;
    }
    m_state = StateHover;
    if (was != StatePressed) return was != StateHover ? 1 : 0;
    UpdateControl(0, 0);
    SendMessageW(Notify::kClick, 0, 0);  // last, as for the press
    return 1;
}

// Keys only reach the base class's handling; there is no key that checks a swatch.
int CColorButton::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    return MControlFont::OnControlKeyDown(key, repeat, flags);
}

// --- Drawing ---------------------------------------------------------------------------------

int CColorButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect slot) {
        Gdiplus::Graphics graphics(cache);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
        PaintSwatch(graphics, slot);
    });
}

// The image alone when one is set; otherwise the ring and the disc inside it.
void CColorButton::PaintSwatch(Gdiplus::Graphics& graphics, CRect rect) {
    // With no image, a 24×24 rect gets a ring of 23×23 and a disc of 17×17 inset 3 px.
    const int w = rect.Width(), h = rect.Height();
    if (m_image != nullptr) {
        graphics.DrawImage(m_image, Gdiplus::Rect(rect.left, rect.top, w, h));
        return;
    }
    Gdiplus::Pen ring(Gdiplus::Color(m_check ? kCheckedRing : kRing), 2.0f);
    graphics.DrawEllipse(&ring, Gdiplus::Rect(rect.left, rect.top, w - 1, h - 1));
    Gdiplus::SolidBrush disc(SwatchColor());
    graphics.FillEllipse(&disc, Gdiplus::Rect(rect.left + 3, rect.top + 3, w - 7, h - 7));
}

}  // namespace Vela
