#include "vela/MSpinButton.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <string>

#include "controls/ListLock.h"
#include "controls/SlotPainting.h"
#include "vela/CImageButton.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

const int kStates = 4;
const int kFrameBorder = 6;                   // nine-grid border of the field's frames
const Gdiplus::ARGB kNearlyBlack = 0xFF050505;  // the field's text colour
const Gdiplus::ARGB kFocusFill = 0xFE3399FF;  // behind the number while focused
const Gdiplus::ARGB kDisabledText = 0xFF808080;
const wchar_t* const kUpImage = L"img_spin_up.png";
const wchar_t* const kDownImage = L"img_spin_down.png";

// Characters of value's decimal form, the sign included.
int DecimalLength(int value) {
    int64_t rest = value;
    int length = rest < 0 ? 2 : 1;
    if (rest < 0) rest = -rest;
    while (rest >= 10) {
        rest /= 10;
        ++length;
    }
    return length;
}

}  // namespace

MSpinButton::MSpinButton(MObject* parent, unsigned id, CRect rect, int visible, int)
    : MPanel(parent, id, rect, visible) {
    // The painting makes its own brushes from the colour: the text brush is not rebuilt.
    m_textColor = Gdiplus::Color(kNearlyBlack);
}

MSpinButton::~MSpinButton() = default;

// --- Arrows ------------------------------------------------------------------------------------

MControlFont* MSpinButton::Arrow(unsigned id) {
    // Without the lock, as GetControl: only the window thread changes the lists.
    for (MControl* child : m_controls) {
        if (child->GetControlID() == id) return dynamic_cast<MControlFont*>(child);
    }
    return nullptr;
}

void MSpinButton::InitControl(PaintManager* manager) {
    MPanel::InitControl(manager);
    for (const auto& [id, image] : {std::make_pair(kUpArrowId, kUpImage),
                                    std::make_pair(kDownArrowId, kDownImage)}) {
        MControlFont* arrow = Arrow(id);
        if (arrow == nullptr) {
            arrow = dynamic_cast<MControlFont*>(
                CreateControl(L"CImageButton", id, CRect(), nullptr, 1, 1));
        } else if (m_host != nullptr) {
            arrow->SetManager(m_host);  // a new host: its image registry too
        }
        if (arrow != nullptr) arrow->SetImage(image, 4);
    }
    SetControlRect(m_rect);
}

void MSpinButton::SetControlRect(CRect rect) {
    m_rect = rect;
    const int mid = rect.top + (rect.bottom - rect.top) / 2;
    if (MControlFont* up = Arrow(kUpArrowId)) {
        const CSize size = up->GetImageSize();
        up->SetRect(CRect(rect.right - size.cx - 4, mid - size.cy, rect.right - 4, mid));
    }
    if (MControlFont* down = Arrow(kDownArrowId)) {
        const CSize size = down->GetImageSize();
        down->SetRect(CRect(rect.right - size.cx - 4, mid, rect.right - 4, mid + size.cy));
    }
}

void MSpinButton::SetControlEnabled(int enabled) {
    for (const unsigned id : {kUpArrowId, kDownArrowId}) {
        MControlFont* arrow = Arrow(id);
        if (arrow == nullptr || arrow->IsEnabled() == enabled) continue;
        arrow->SetControlEnabled(enabled);
        if (arrow->IsVisible()) OnControlUpdate(arrow->GetRect(), 1, arrow);
    }
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    m_state = enabled ? StateNormal : StateDisabled;
    UpdateControl(0, 0);
}

int MSpinButton::SetControlFocus(int focus) {
    if (!m_enabled) return 0;
    if (focus == m_focused) return 1;
    m_focused = focus;
    UpdateControl(1, 0);  // the highlight is part of the cached drawing
    return 1;
}

// --- Mouse -------------------------------------------------------------------------------------

int MSpinButton::ChangeState(int state) {
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(0, 0);
    return 1;
}

int MSpinButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_enabled || m_state == StatePressed) return 0;
    return ChangeState(m_rect.PtInRect(point) ? StateHover : StateNormal);
}

int MSpinButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    return ChangeState(StatePressed);
}

int MSpinButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    return ChangeState(m_rect.PtInRect(point) ? StateHover : StateNormal);
}

// --- Value -------------------------------------------------------------------------------------

void MSpinButton::SetCurValue(int value) {
    if (value == m_value) return;
    m_value = value;
    UpdateControl(1, 0);
}

int MSpinButton::GetCurValue() const { return m_value; }

void MSpinButton::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void MSpinButton::SetLimitLength(int limit) { m_limit = limit; }
int MSpinButton::GetState() const { return m_state; }

void MSpinButton::Report(int before) {
    if (m_value != before) UpdateControl(1, 0);
    // Last: the parent may remove the field in its handler.
    SendMessageW(Notify::kValueChange, 0, 0);
}

// value + 1, past the maximum to the minimum; compared before adding, so INT_MAX wraps
// instead of overflowing.
void MSpinButton::StepUp() {
    const int before = m_value;
    m_value = m_value >= m_maximum ? m_minimum : m_value + 1;
    Report(before);
}

void MSpinButton::StepDown() {
    const int before = m_value;
    m_value = m_value <= m_minimum ? m_maximum : m_value - 1;
    Report(before);
}

// The digit appended to the value's decimal form ("%d%d"): value x 10 + digit, or - digit
// for a negative value. A text longer than the limit, or past int, starts over at the digit.
void MSpinButton::CalcValue(int digit) {
    const int before = m_value;
    const int64_t appended =
        static_cast<int64_t>(m_value) * 10 + (m_value < 0 ? -digit : digit);
    const bool tooLong = DecimalLength(m_value) + 1 > m_limit;
    int value = tooLong || appended > INT_MAX || appended < INT_MIN ? digit
                                                                    : static_cast<int>(appended);
    if (value > m_maximum) {
        value = m_minimum;
    } else if (value < m_minimum) {
        value = m_maximum;
    }
    m_value = value;
    Report(before);
}

int MSpinButton::OnControlKeyDown(unsigned key, unsigned, unsigned) {
    if (!m_focused) return 0;
    switch (key) {
    case VK_BACK: {
        // The decimal form without its last character: a tenth of a value of two digits or
        // more; anything shorter becomes 0 (no wrap).
        const int before = m_value;
        m_value = m_value >= 10 ? m_value / 10 : 0;
        if (m_value != before) Report(before);
        return 1;
    }
    case VK_LEFT:
    case VK_RIGHT:
        return 1;
    case VK_UP:
    case VK_ADD:
        StepUp();
        return 1;
    case VK_DOWN:
    case VK_SUBTRACT:
        StepDown();
        return 1;
    default:
        break;
    }
    if (key >= '0' && key <= '9') {
        CalcValue(static_cast<int>(key - '0'));
        return 1;
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        CalcValue(static_cast<int>(key - VK_NUMPAD0));
        return 1;
    }
    return 0;
}

long MSpinButton::OnMessage(unsigned id, unsigned code, unsigned, long) {
    if (code != Notify::kClick) return 0;  // the arrows' presses end here
    if (id == kUpArrowId) {
        StepUp();
        return 1;
    }
    if (id == kDownArrowId) {
        StepDown();
        return 1;
    }
    return 0;
}

// --- Painting ----------------------------------------------------------------------------------

int MSpinButton::DrawControl(HDC& target, CRect) {
    // The title follows the value without a repaint request: a paint asks for no other.
    SetControlTitle(std::to_wstring(m_value).c_str());
    return SlotCache::Draw(
        *this, target, kStates, m_state,
        {[this](HDC cache, int i, CRect slot) { PaintFrameSlot(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintValueSlot(cache, i, slot); }});
}

// Frame i of the field's strip in nine parts, then the focus highlight behind the number.
void MSpinButton::PaintFrameSlot(HDC cache, int i, CRect slot) {
    Gdiplus::Graphics graphics(cache);
    const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
    if (m_image != nullptr && m_frameWidth > 0 && m_frameWidth * (i + 1) <= imageWidth) {
        MRender::DrawImageFrame(graphics, m_image, slot, m_frameWidth * i, 0, m_frameWidth,
                                m_frameHeight, kFrameBorder);
    }
    if (m_focused) {
        Gdiplus::SolidBrush fill{Gdiplus::Color(kFocusFill)};
        graphics.FillRectangle(&fill, slot.left + 5, slot.top + slot.Height() / 2 - 7,
                               slot.Width() - 28, 14);
    }
}

// The number near the left, centred vertically; grey in the disabled slot.
void MSpinButton::PaintValueSlot(HDC cache, int i, CRect slot) {
    Gdiplus::FontFamily* family = GetFontFamily(m_fontName.c_str());
    if (family == nullptr) return;
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    // The font size unscaled, in pixels.
    Gdiplus::Font font(family, static_cast<Gdiplus::REAL>(m_fontSize),
                       static_cast<INT>(m_fontStyle), Gdiplus::UnitPixel);
    Gdiplus::SolidBrush brush{i == StateDisabled ? Gdiplus::Color(kDisabledText) : m_textColor};
    const Gdiplus::RectF layout(Gdiplus::REAL(slot.left + 4), Gdiplus::REAL(slot.top),
                                Gdiplus::REAL(slot.Width() - 18), Gdiplus::REAL(slot.Height()));
    graphics.DrawString(m_title.c_str(), -1, &font, layout, &format, &brush);
}

}  // namespace Vela
