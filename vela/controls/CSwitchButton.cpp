#include "vela/CSwitchButton.h"

#include "controls/SlotPainting.h"
#include "core/SkinFolder.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

const int kStates = 4;
const int kDisabled = 3;

}  // namespace

CSwitchButton::CSwitchButton(MObject* parent, unsigned id, CRect rect, int visible,
                             int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
    m_tabStop = 1;
    if (!enabled) m_state = kDisabled;
}

CSwitchButton::~CSwitchButton() = default;

int CSwitchButton::SetImage(const wchar_t* on, const wchar_t* off, int count) {
    if (count < 1) return 0;  // no strip has fewer than one frame: nothing changes
    int loaded = 1;
    const auto load = [count, &loaded](const wchar_t* name, std::unique_ptr<Gdiplus::Image>& held,
                                       int& width, int& height) {
        std::unique_ptr<Gdiplus::Image> image(
            name != nullptr ? MRender::LoadImageFromFile(SkinPath(name)) : nullptr);
        if (!image) {
            loaded = 0;
            return;
        }
        width = static_cast<int>(image->GetWidth()) / count;
        height = static_cast<int>(image->GetHeight());
        held = std::move(image);  // releases the previous image
    };
    load(on, m_on, m_onWidth, m_onHeight);
    load(off, m_off, m_offWidth, m_offHeight);
    m_imageCount = count;
    SetUpdate(0, 0);  // no repaint request: the next paint renders the new strips
    return loaded;
}

int CSwitchButton::GetCheck() const { return m_check; }
int CSwitchButton::GetState() const { return m_state; }

int CSwitchButton::SetCheck(int check) {
    const int value = check ? 1 : 0;
    const bool changed = value != m_check;
    m_check = value;
    m_state = m_enabled ? 0 : kDisabled;
    if (changed) UpdateControl(1, 0);  // the cached slots hold the other value
    return m_check;
}

int CSwitchButton::ChangeState(int state, int update) {
    if (state == m_state) return 0;
    m_state = state;
    UpdateControl(update, 0);
    return 1;
}

void CSwitchButton::SetControlEnabled(int enabled) {
    if ((enabled != 0) == (m_enabled != 0)) return;
    MControlFont::SetControlEnabled(enabled);
    m_state = enabled ? 0 : kDisabled;
    UpdateControl(0, 0);
}

int CSwitchButton::OnControlMouseMove(unsigned, CPoint point) {
    if (!m_enabled || m_pressed) return 0;
    return ChangeState(m_rect.PtInRect(point) ? 1 : 0, 0);
}

int CSwitchButton::OnControlLButtonDown(unsigned, CPoint point) {
    if (!m_enabled || !m_rect.PtInRect(point)) return 0;
    m_pressed = 1;
    return ChangeState(1, 0);
}

int CSwitchButton::OnControlLButtonUp(unsigned, CPoint point) {
    if (!m_enabled) return 0;
    const int pressed = m_pressed;
    m_pressed = 0;
    if (!m_rect.PtInRect(point)) return ChangeState(0, 0);
    if (!pressed) return 0;
    m_check = m_check ? 0 : 1;
    m_state = 1;
    UpdateControl(1, 0);  // the other value's slots
    SendMessageW(Notify::kClick, 0, m_check);  // last: the parent may remove the switch
    return 1;
}

int CSwitchButton::OnControlKeyDown(unsigned, unsigned, unsigned) { return 0; }

// The four states of the current value: the on frame over the whole slot, the off frame at
// its own size at the slot's left, centred vertically.
int CSwitchButton::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, kStates, m_state, [this](HDC cache, int i, CRect slot) {
        Gdiplus::Graphics graphics(cache);
        if (m_check) {
            DrawStripFrame(graphics, m_on.get(), m_onWidth, m_onHeight, i, slot);
        } else {
            const int top = (slot.Height() - m_offHeight) / 2;
            DrawStripFrame(graphics, m_off.get(), m_offWidth, m_offHeight, i,
                           CRect(slot.left, top, slot.left + m_offWidth, top + m_offHeight));
        }
    });
}

}  // namespace Vela
