// MScroll: the base of the scroll bars: range, position, page and row step, and the thumb
// laid out along the bar from them. CScrollVertical and CScrollHorizontal draw it and move
// it with the mouse.
//
// The thumb: the page is the visible amount (0: automatic, the bar's length, or a tenth of
// the range when that is more); its length is page / range of the track (the bar less an
// arrow at each end), at least 100 pixels where the track allows. A range of 0 or less
// leaves the position 0, the thumb empty and the bar not scrollable. Moving the thumb
// reports Notify::kPosition with wParam the new position.
#pragma once

#include <windows.h>

#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API MScroll : public MControlFont {
public:
    // The code it sends to the parent (wParam the position, lParam 0): the name kept beside
    // Notify's.
    enum Notification : unsigned { kPositionCode = Notify::kPosition };
    enum ThumbState { ThumbNormal = 0, ThumbHover = 1, ThumbDragged = 2 };

    MScroll(MObject* parent, unsigned id, CRect rect, int visible);
    ~MScroll() override;

    // --- Overridables ----------------------------------------------------------------------
    // lParam 2 moves by a row: back for ids 1 and 3, forward for 2 and 4. Returns 0.
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    // Lays the thumb out again and shows the children while the bar is scrollable.
    void SetControlRect(CRect rect) override;
    int DrawControl(HDC& target, CRect clip) override;  // draws nothing
    // Moves the thumb by up to d pixels and reports the position; returns the distance moved.
    virtual int MoveRange(int d);
    // Lay the thumb out from the position; both return the position (0 here).
    virtual int SetRange();
    virtual int SetRangeEx();

    // --- Operations ------------------------------------------------------------------------
    int SetScrollCurrentPos(int position);
    int SetScrollCurrentPosEx(int position);
    int SetScrollMaxRange(int range);
    int SetScrollSize(int page, int step);  // a step of 0 keeps the row step
    int SetScrollInfo(int range, int position, int page, int step);
    // The position that puts the thumb at the end of the track.
    int SetScrollFinalPos();
    // Moves by rows row steps within 0..range; 1 when the position changed.
    int ScrollRow(int rows);
    int IsChangeing() const;  // set while MoveRange reports

    int GetScrollCurrentPos() const;
    int GetScrollMaxRange() const;
    int GetScrollPage() const;
    int GetRowStep() const;
    int IsScrollable() const;
    int GetThumbState() const;
    CRect GetThumbRect() const;
    void SetArrowSize(int size);

protected:
    // The thumb along the bar's axis (vertical: y; horizontal: x); ex divides the position
    // by top + range - bottom instead of by the range.
    int LayThumb(bool ex);
    int MoveThumb(int d);
    // The thumb length for a track (the page's share, at least 100 where it fits).
    int ThumbLength(int track) const;
    int Track() const;
    int Low() const { return m_vertical ? m_rect.top : m_rect.left; }
    int High() const { return m_vertical ? m_rect.bottom : m_rect.right; }
    int Along(CPoint point) const { return m_vertical ? point.y : point.x; }
    int ThumbLow() const { return m_vertical ? m_thumb.top : m_thumb.left; }
    int ThumbHigh() const { return m_vertical ? m_thumb.bottom : m_thumb.right; }

    // The mouse on the bar (only while scrollable).
    int BarMouseMove(CPoint point);
    int BarLButtonDown(CPoint point);
    int BarLButtonUp(CPoint point);
    // Asks for a repaint after the thumb's look changed (the drawing sees it: DrawBar); 1.
    int Redraw();
    // The bars' body (CScrollBars.cpp), one for both axes: the two bars' overrides of
    // InitControl, DrawControl, SetImage and the mouse come here.
    // The bar image through the host's registry (a resource: the library's own): three
    // columns, of one row (vertical) or four (horizontal), sized from the image (the
    // registry's count does not enter them). 1, or 0 without a host or image, or for
    // resource id 0. No repaint.
    int SetBarImage(unsigned id, const std::wstring& type, int count);
    int SetBarImage(const wchar_t* name, int count);
    int TakeBarImage(const ImgResInfo* info);
    // The library's image when the paint manager names one for the axis (GetScrollVID,
    // GetScrollHID), else the skin folder's file of the axis (SetImage, either form).
    void LoadBarImage(PaintManager* manager);
    // The bar's cached rendering: the track and thumb while scrollable.
    int DrawBar(HDC& target);
    // The frame (column, row) of the bar image drawn into rect (window coordinates) of the
    // memory DC of a bar whose pixels start at (slotLeft, 0) there, in three slices.
    void DrawBarFrame(Gdiplus::Graphics& graphics, int column, int row, CRect rect,
                      int slotLeft);

    // What the bar's cached slots were drawn with (DrawBar).
    struct DrawnBar {
        CRect rect;
        Gdiplus::Image* image = nullptr;
        int scrollable = 0;
        int trackLeft = 0, trackRight = 0;  // the vertical track's column
        CRect thumb;
        int thumbState = -1;
    };
    DrawnBar m_drawn;

    bool m_vertical = true;
    int m_thumbState = ThumbNormal;
    int m_inside = 0;      // the pointer is inside the bar
    int m_scrollable = 0;  // page < range
    int m_arrowSize = 0;   // reserved at each end of the track
    int m_range = 1000;
    int m_position = 0;    // 0..range
    int m_page = 0;        // 0: automatic
    int m_rowStep = 10;
    CRect m_thumb;         // window coordinates
    int m_autoPage = 0;
    int m_changing = 0;
    int m_anchor = -1;     // where a drag holds the thumb, along the axis; -1 none
};

}  // namespace Vela
