// CScrollHorizontal: a horizontal scroll bar: a 1-pixel line across its middle and the thumb
// from an image of three columns of four rows (track, thumb, thumb under the pointer,
// dragged thumb; the thumb takes column 0 of its row), in three slices along x. Its image is
// the library's resource the paint manager names (GetScrollHID), or else
// "img_scroll_h.png" of the skin folder.
#pragma once

#include <string>

#include "vela/MScroll.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CScrollHorizontal : public MScroll {
public:
    CScrollHorizontal(MObject* parent, unsigned id, CRect rect, int visible);
    ~CScrollHorizontal() override;

    void InitControl(PaintManager* manager) override;
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int SetImage(unsigned id, const std::wstring& type, int count) override;
    int SetImage(const wchar_t* name, int count) override;
    int MoveRange(int d) override;
    int SetRange() override;
};

}  // namespace Vela
