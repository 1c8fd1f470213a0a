// What the scrolling lists (MListBox, the combo box's drop-down CComboBoxList) share when
// they draw rows of equal height:
//   RowView    which rows a paint shows and where, from the list's bar
//   FitBarToRows  the vertical bar after the rows changed
//   RowCanvas  the rendering of the rows in view, kept from paint to paint: a scroll moves
//              the rows it already holds and draws only those that came into view
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "render/Handles.h"
#include "vela/Geometry.h"

namespace Vela {

class CScrollVertical;

// The list's vertical bar after its rows changed: shown only while content (the rows'
// height) is taller than height (a change is painted), its range the content height (an
// automatic page recomputed), its position kept within the range. True when it was shown or
// hidden.
bool FitBarToRows(CScrollVertical& bar, int content, int height);

// The rows of a list of count rows of rowHeight pixels shown in height pixels, scrolled by
// the bar's position of range: the scroll offset s = (rowHeight x count - height) x position
// / range (0 for a range that is not positive), computed in 64 bits (100,000 rows of 30 put
// the product far beyond 32), first = max(0, s / rowHeight), last = (height + s) / rowHeight
// limited to count - 1 and then to at least 0. The rendering is max(height, rowHeight x
// (last - first + 1)) high, row i at y = rowHeight x (i - first); the control shows it from
// y = viewOffset = max(0, s - rowHeight x first).
struct RowView {
    int first = 0;
    int last = 0;
    int viewOffset = 0;
    int height = 0;  // of the rendering

    static RowView Measure(int count, int rowHeight, int height, int position, int range);
    bool operator==(const RowView& other) const {
        return first == other.first && last == other.last && viewOffset == other.viewOffset &&
               height == other.height;
    }
};

class RowCanvas {
public:
    // Paints row index (first .. last of the view; the painter skips an index that names no
    // item) into its place in the rendering, over what lies behind the control.
    using PaintRow = std::function<void(Gdiplus::Graphics& graphics, int index, CRect row)>;

    RowCanvas();
    ~RowCanvas();
    RowCanvas(const RowCanvas&) = delete;
    RowCanvas& operator=(const RowCanvas&) = delete;

    // Shows the rows of view at place in target (place's size: width x the control's height).
    // With fresh false everything in view is drawn again over a copy of what lies behind the
    // control. With fresh true the rendering is kept: when only the rows in view changed (a
    // scroll), the rows it holds are moved to their new places and only the rows that came
    // into view are painted, provided what lies behind the control is the same in every row
    // of pixels and the same as when the rows were painted (a plain colour); otherwise all
    // are drawn again. Returns how many rows it painted.
    int Draw(HDC target, CRect place, const RowView& view, int rowHeight, bool fresh,
             const PaintRow& paint);
    // Forgets the rendering: the next Draw paints every row.
    void Forget();

private:
    // What lies behind the control, read from target: whether all its rows of pixels are
    // equal, and a hash of one of them (with the width). False when it could not be read.
    bool ReadBackdrop(HDC target, CRect place);
    bool EnsureBitmap(HDC target, int width, int height);
    void FillFromBackdrop(int top, int height, int width);
    void PaintRows(Gdiplus::Graphics& graphics, const RowView& view, int rowHeight, int from,
                   int to, const PaintRow& paint);

    // The rendering. Declaration order is release order in reverse: out of the DC first.
    GdiObject<HBITMAP> m_bitmap;
    MemoryDC m_dc;
    std::optional<Selection> m_selection;
    int m_width = 0, m_capacity = 0;  // the bitmap's size

    // The backdrop read back (top-down, 32 bits).
    GdiObject<HBITMAP> m_backBitmap;
    MemoryDC m_backDC;
    std::optional<Selection> m_backSelection;
    const uint32_t* m_backBits = nullptr;  // owned by m_backBitmap
    int m_backWidth = 0, m_backHeight = 0;
    bool m_backUniform = false;
    uint64_t m_backHash = 0;

    // What the rendering holds.
    bool m_valid = false;
    RowView m_view;
    int m_rowHeight = 0;
    bool m_heldUniform = false;
    uint64_t m_heldHash = 0;
};

}  // namespace Vela
