/*
 * Paints a tile button that inherits MButton's states and input handling. Its icon strip always
 * has two frames. Hover and pressed show the second frame of both the background strip and the
 * icon. The other states show the first frame, and the title is drawn in a band near the bottom of
 * the tile.
 */
#include "vela/MButton2.h"

#include "controls/ButtonText.h"
#include "controls/SlotPainting.h"
#include "core/SkinFolder.h"
#include "vela/MRender.h"

namespace Vela {
namespace {

const int kStates = 4;
const int kIconFrames = 2;
const int kIconAreaHeight = 250;  // the icon is centred in this height, whatever the tile's
const int kBandAbove = 60;        // the title band starts this far above the bottom edge
const int kBandHeight = 30;
const Gdiplus::ARGB kHotTitle = 0xFFBA32F9;

// Hovered and pressed show the second frame of the background and the icon.
bool Hot(int slot) { return slot == MButton::StateHover || slot == MButton::StatePressed; }

}  // namespace

MButton2::MButton2(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                   int enabled)
    : MButton(parent, id, rect, title, visible, enabled) {}

MButton2::~MButton2() = default;

// The frame count passed in is ignored. A failed load clears the icon, unlike MButton, which keeps
// its previous icon.
int MButton2::SetIconImage(const wchar_t* name, int) {
    std::unique_ptr<Gdiplus::Image> icon(MRender::LoadImageFromFile(SkinPath(name)));
    if (!icon) {
        m_icon.reset();
        return 0;
    }
    m_iconFrameWidth = static_cast<int>(icon->GetWidth()) / kIconFrames;
    m_iconHeight = static_cast<int>(icon->GetHeight());
    m_iconCount = kIconFrames;
    m_icon = std::move(icon);  // releases the previous icon
    return 1;
}

int MButton2::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(
        *this, target, kStates, m_state,
        {[this](HDC cache, int i, CRect slot) { PaintTileSlot(cache, i, slot); },
         [this](HDC cache, int i, CRect slot) { PaintTitleBand(cache, i, slot); }});
}

void MButton2::PaintTileSlot(HDC cache, int i, CRect slot) {
    const int frame = Hot(i) ? 1 : 0;
    Gdiplus::Graphics graphics(cache);
    const int imageWidth = m_image != nullptr ? static_cast<int>(m_image->GetWidth()) : 0;
    // A background strip narrower than the frame needs is skipped, and the icon is still drawn.
    if (m_image != nullptr && m_frameWidth * (frame + 1) <= imageWidth) {
        MRender::DrawImageFrame(graphics, m_image, slot, m_frameWidth * frame, 0, m_frameWidth,
                                m_frameHeight, m_frameSize);
    }
    if (m_icon) {
        const int x = slot.left + (slot.Width() - m_iconFrameWidth) / 2;
        // The icon's vertical position ignores the tile's height: a 100-pixel icon sits at y 75.
        const int y = (kIconAreaHeight - m_iconHeight) / 2;
        graphics.DrawImage(m_icon.get(), Gdiplus::Rect(x, y, m_iconFrameWidth, m_iconHeight),
                           m_iconFrameWidth * frame, 0, m_iconFrameWidth, m_iconHeight,
                           Gdiplus::UnitPixel);
    }
}

void MButton2::PaintTitleBand(HDC cache, int i, CRect slot) {
    if (m_title.empty()) return;
    std::unique_ptr<Gdiplus::Font> font = UnscaledTitleFont(*this, m_fontStyle);
    // For a 300-pixel tile the band spans y 240 to 270.
    const Gdiplus::RectF band(Gdiplus::REAL(slot.left), Gdiplus::REAL(slot.Height() - kBandAbove),
                              Gdiplus::REAL(slot.Width()), Gdiplus::REAL(kBandHeight));
    DrawCentredTitle(cache, m_title, *font, m_textHint, band,
                     Hot(i) ? kHotTitle : m_textColor.GetValue());
}

}  // namespace Vela
