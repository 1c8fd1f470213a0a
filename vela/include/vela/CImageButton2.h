// CImageButton2: a push button (MButton's states, press and click) drawn only from its four
// state frames, each stretched over the whole button: no title, no icon, no bubble.
#pragma once

#include "vela/MButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CImageButton2 : public MButton {
public:
    CImageButton2(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                  int enabled);
    ~CImageButton2() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;  // MButton's
};

}  // namespace Vela
