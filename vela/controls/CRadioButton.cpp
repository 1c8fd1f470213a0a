/*
 * A radio button built on the check button: checking it clears every sibling radio button that has
 * the same group name, and it paints a glyph from an image strip at the manager's scale with the
 * title beside it. SetCheck, Activate and ActivateByKey all reach ResetGroupCheck, which walks the
 * parent's other children and unchecks matching radios by writing their fields directly rather
 * than through SetCheck. Glyph and title share one vertical centring derived from GlyphSize.
 */
#include "vela/CRadioButton.h"

#include "controls/Siblings.h"
#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// Grey used for the title in slots 3 and 7 in place of m_textColor.
const COLORREF kDisabledTitle = 0x808080;

// Drops alpha, because MRender::DrawTextW takes a COLORREF.
COLORREF Gdi(Gdiplus::Color color) {
    return RGB(color.GetR(), color.GetG(), color.GetB());
}

}  // namespace

CRadioButton::CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

CRadioButton::~CRadioButton() = default;

const wchar_t* CRadioButton::GetClassNameW() const { return L"RadioButton"; }

// A null name gives the empty group, and radios with empty groups still match one another.
void CRadioButton::SetGroupName(const wchar_t* name) { m_group = name != nullptr ? name : L""; }
std::wstring CRadioButton::GetGroupName() const { return m_group; }

int CRadioButton::SetCheck(int check) {
    // A disabled radio ignores the request and reports its current value.
    if (!m_enabled) return m_check;
    const int value = check ? 1 : 0;
    // Siblings are cleared on any change, unchecking included, before the base class stores the
    // value.
    if (value != m_check) ResetGroupCheck();
    return CCheckButton::SetCheck(value);
}

// Sets the value without touching the group; the state argument is 3 when disabled, else 0.
void CRadioButton::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    m_state = Shown(m_enabled ? 0 : 3);
    UpdateControl(0, 0);  // only when visible
}

int CRadioButton::ResetGroupCheck() {
    if (m_parent == nullptr) return 0;
    // The dynamic_cast guards against a control that reports this class name without being a
    // CRadioButton.
    const auto uncheck = [this](MControl* sibling) {
        if (sibling == this || sibling == nullptr || !sibling->IsClass(L"RadioButton")) return;
        auto* radio = dynamic_cast<CRadioButton*>(sibling);
        if (radio == nullptr || radio->m_group != m_group) return;
        radio->m_check = 0;
        radio->m_state = radio->m_enabled ? 0 : 3;
        radio->UpdateControl(0, 0);  // only when visible
    };
    ForEachSibling(*this, uncheck);
    // Returns 1 even when no sibling matched; 0 only without a parent.
    return 1;
}

// Does not repaint itself; only the siblings it clears are updated.
void CRadioButton::Activate() {
    m_check = 1;
    ResetGroupCheck();
}

void CRadioButton::ActivateByKey() {
    const int was = m_check;
    // Repaints only if the value or the state changed: an already checked radio in state 4 does
    // nothing.
    const bool moved = m_state != 4;
    m_check = 1;
    m_state = 4;
    if (!was) ResetGroupCheck();
    if (!was || moved) UpdateControl(0, 0);  // only when visible
}

// The glyph at the library's scale, centred vertically.
void CRadioButton::PaintGlyph(HDC cache, int i, CRect slot) {
    const CSize glyph = GlyphSize();
    // Relative to 0, not slot.top: slot 30 high and glyph 20 gives top 5.
    const int top = (slot.Height() - glyph.cy) / 2;
    Gdiplus::Graphics graphics(cache);
    DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, i,
                   CRect(slot.left, top, slot.left + glyph.cx, top + glyph.cy));
}

// The title with GDI text output, beside the scaled glyph and as high as it.
void CRadioButton::PaintTitle(HDC cache, int i, CRect slot) {
    if (m_title.empty()) return;
    const CSize glyph = GlyphSize();
    const int top = (slot.Height() - glyph.cy) / 2;
    const unsigned format = DT_SINGLELINE | DT_WORD_ELLIPSIS | m_hAlign | m_vAlign;
    // An 8 pixel gap separates the title from the glyph.
    CRect box(slot.left + glyph.cx + 8, top, slot.right, top + glyph.cy);
    const COLORREF color = (i == 3 || i == 7) ? kDisabledTitle : Gdi(m_textColor);
    MRender::DrawTextW(cache, box, m_title.c_str(), color, GetGDIFont(), format);
}

// Truncates: a 16 pixel frame at scale 1.5 gives 24.
CSize CRadioButton::GlyphSize() const {
    const float scale = Manager::GetScaleValue();
    return CSize(static_cast<int>(m_frameWidth * scale), static_cast<int>(m_frameHeight * scale));
}

}  // namespace Vela
