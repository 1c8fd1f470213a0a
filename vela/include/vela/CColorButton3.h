// CColorButton3: a colour swatch (CColorButton's behaviour) drawn as a plain disc of its
// colour, without any sign of the check. Its class name is "CColorButton3"; a group reset
// reaches only swatches of this kind.
#pragma once

#include "vela/CColorButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CColorButton3 : public CColorButton {
public:
    CColorButton3(MObject* parent, unsigned id, CRect rect, int visible, int enabled);
    ~CColorButton3() override;

    const wchar_t* GetClassNameW() const override;  // "CColorButton3"

protected:
    void PaintSwatch(Gdiplus::Graphics& graphics, CRect rect) override;
    int CheckUpdate() const override;  // 0: the picture does not show the check
};

}  // namespace Vela
