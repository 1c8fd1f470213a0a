// CScrollVertical: a vertical scroll bar drawn from an image of three frames side by side
// (track, thumb under the pointer, thumb), each in three slices: 6-pixel caps and a middle
// stretched between them. Its image is the library's resource the paint manager names
// (GetScrollVID), or else "img_scroll_v.png" of the skin folder.
#pragma once

#include <string>

#include "vela/MScroll.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CScrollVertical : public MScroll {
public:
    CScrollVertical(MObject* parent, unsigned id, CRect rect, int visible);
    ~CScrollVertical() override;

    void InitControl(PaintManager* manager) override;
    int DrawControl(HDC& target, CRect clip) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    // The image through the host's registry (resources: the library's own). 1, or 0 without
    // a host or image, or for resource id 0. No repaint.
    int SetImage(unsigned id, const std::wstring& type, int count) override;
    int SetImage(const wchar_t* name, int count) override;
    int MoveRange(int d) override;
    int SetRange() override;
    int SetRangeEx() override;
};

}  // namespace Vela
