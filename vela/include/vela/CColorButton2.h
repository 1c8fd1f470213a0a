// CColorButton2: a colour swatch (CColorButton's behaviour) drawn as a disc of its colour
// filling the swatch, with a 2-pixel ring in the library's select colour while checked.
// Black (colour 0) stands for "a colour of one's own": the swatch then shows its image
// (SetImage) stretched over it instead. Its class name is "CColorButton2"; a group reset
// reaches only swatches of this kind.
#pragma once

#include "vela/CColorButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CColorButton2 : public CColorButton {
public:
    CColorButton2(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CColorButton2() override;

    const wchar_t* GetClassNameW() const override;  // "CColorButton2"

protected:
    void PaintSwatch(Gdiplus::Graphics& graphics, CRect rect) override;
};

}  // namespace Vela
