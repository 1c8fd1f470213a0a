// MButton2: a tall tile button. A two-frame background strip (frame 0 normal and disabled,
// frame 1 hovered and pressed) stretched as a nine-part frame, a two-frame icon centred
// horizontally near the top, and the title in a band 60 to 30 pixels above the bottom edge.
//
// It behaves as MButton (states, cursor, Notify::kPress and Notify::kClick, notifications
// last). The icon sits at ((w - icon frame width) / 2, (250 - icon height) / 2) whatever the
// button's height; the title is drawn in the font's unscaled size, in 0xFFBA32F9 while
// hovered or pressed and in the text colour otherwise (not greyed when disabled).
#pragma once

#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MButton2 : public MButton {
public:
    MButton2(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
             int enabled);
    ~MButton2() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;

    // --- Operations ------------------------------------------------------------------------
    // The icon strip from the skin folder, always split into two frames whatever count says
    // (icon count 2). 1 on success; 0 when it cannot be loaded, and the tile has no icon then.
    // No repaint.
    int SetIconImage(const wchar_t* name, int count);

private:
    void PaintTileSlot(HDC cache, int slot, CRect rect);
    void PaintTitleBand(HDC cache, int slot, CRect rect);
};

}  // namespace Vela
