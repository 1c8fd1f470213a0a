#include "vela/CRadioButton.h"

#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

const COLORREF kDisabledTitle = 0x808080;

COLORREF Gdi(Gdiplus::Color color) {
    return RGB(color.GetR(), color.GetG(), color.GetB());
}

}  // namespace

CRadioButton::CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title,
                           int visible, int enabled)
    : CCheckButton(parent, id, rect, title, visible, enabled) {}

CRadioButton::~CRadioButton() = default;

const wchar_t* CRadioButton::GetClassNameW() const { return L"RadioButton"; }

void CRadioButton::SetGroupName(const wchar_t* name) { m_group = name != nullptr ? name : L""; }
std::wstring CRadioButton::GetGroupName() const { return m_group; }

int CRadioButton::SetCheck(int check) {
    if (!m_enabled) return m_check;
    const int value = check ? 1 : 0;
    if (value != m_check) ResetGroupCheck();
    return CCheckButton::SetCheck(value);
}

void CRadioButton::SetControlCheck(int check) {
    m_check = check ? 1 : 0;
    m_state = Shown(m_enabled ? 0 : 3);
    UpdateControl(0, 0);  // only when visible
}

int CRadioButton::ResetGroupCheck() {
    if (m_parent == nullptr) return 0;
    const auto uncheck = [this](MControl* sibling) {
        if (sibling == this || sibling == nullptr || !sibling->IsClass(L"RadioButton")) return;
        auto* radio = dynamic_cast<CRadioButton*>(sibling);
        if (radio == nullptr || radio->m_group != m_group) return;
        radio->m_check = 0;
        radio->m_state = radio->m_enabled ? 0 : 3;
        radio->UpdateControl(0, 0);  // only when visible
    };
    // The siblings: a dialog's buttons are its paint manager's, a control's its own list.
    if (m_parent->IsClass(L"MDialog")) {
        if (m_host != nullptr) m_host->ForEachControl(uncheck);
    } else if (auto* parent = dynamic_cast<MControl*>(m_parent)) {
        parent->ForEachControl(uncheck);
    }
    return 1;
}

void CRadioButton::Activate() {
    m_check = 1;
    ResetGroupCheck();
}

void CRadioButton::ActivateByKey() {
    const int was = m_check;
    const bool moved = m_state != 4;
    m_check = 1;
    m_state = 4;
    if (!was) ResetGroupCheck();
    if (!was || moved) UpdateControl(0, 0);  // only when visible
}

// The glyph at the library's scale, the title with GDI text output.
void CRadioButton::PaintSlots(HDC mem, int w, int h) {
    const float scale = Manager::GetScaleValue();
    const int gw = static_cast<int>(m_frameWidth * scale);
    const int gh = static_cast<int>(m_frameHeight * scale);
    {
        Gdiplus::Graphics graphics(mem);
        for (int i = 0; i < kStateCount; ++i) {
            DrawStripFrame(graphics, m_image, m_frameWidth, m_frameHeight, i,
                           CRect(i * w, (h - gh) / 2, i * w + gw, (h - gh) / 2 + gh));
        }
    }  // the graphics object has drawn the glyphs before GDI writes the titles
    if (m_title.empty()) return;
    const unsigned format = DT_SINGLELINE | DT_WORD_ELLIPSIS | m_hAlign | m_vAlign;
    for (int i = 0; i < kStateCount; ++i) {
        CRect box(i * w + gw + 8, (h - gh) / 2, i * w + w, (h - gh) / 2 + gh);
        const COLORREF color = (i == 3 || i == 7) ? kDisabledTitle : Gdi(m_textColor);
        MRender::DrawTextW(mem, box, m_title.c_str(), color, GetGDIFont(), format);
    }
}

}  // namespace Vela
