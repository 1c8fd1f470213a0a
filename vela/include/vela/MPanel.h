// MPanel: a container control that creates and owns child controls (the factory's panel
// names) and can present content larger than itself (the virtual size), scrolled by its
// two bars: the vertical one with id 1 and the horizontal one with id 2, which the panel's
// user places and configures (GetScrollVertical, GetScrollHorizontal).
//
// Scrolled content: the children keep their content rectangles; the panel draws them shifted
// by the scroll offset (dx, dy) = (virtual - panel size) x position / range in each
// direction whose virtual size exceeds the panel's, clipped to the panel's rectangle and
// only those meeting its visible part. Mouse points and repaint requests are moved by the
// same offset. The bars and the areas stay where they are. The wheel moves the vertical bar
// by a row step; a bar's position report (code 8) repaints the content and goes on to the
// panel's parent unchanged, as every child's notification does.
//
// A scroll changes where the content is shown, not how it looks: the children keep their
// cached renderings and are copied to their new places. A child is drawn again only when it
// asked to be (its state or text changed), or when what lies behind its shown part at the
// new position differs from what its rendering was composed over (a gradient or an image
// behind the panel, the edge of the panel's view).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class CScrollHorizontal;
class CScrollVertical;

class VELA_API MPanel : public MControlFont {
public:
    MPanel(MObject* parent, unsigned id, CRect rect, int visible);
    ~MPanel() override;

    // --- Overridables ----------------------------------------------------------------------
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override;
    long OnControlUpdate(CRect rect, int update, MControl* from) override;
    void InitControl(PaintManager* manager) override;  // attaches the bars too
    int DrawControl(HDC& target, CRect clip) override;  // draws nothing itself
    int DrawSubControls(HDC& target, CRect clip) override;
    // Marks the bars and only the content children in view.
    void SetUpdate(int update, unsigned long backColor) override;
    int OnMousePointChange(CPoint& point) override;
    int OnCheckMouseResponse(unsigned flags, CPoint point) override;  // 1
    long OnWindowMessage(unsigned message, unsigned wParam, long lParam) override;
    // Passes a child's notification to the panel's parent unchanged.
    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override;
    void SetControlEnabled(int enabled) override;  // and every child's
    int OnControlScroll(int kind, unsigned direction, CPoint point) override;

    // The factory: the class names the panel knows; kind 0 appends to the area list, 1 to
    // the control list, any other kind to neither (the caller owns the control).
    virtual MControl* CreateArea(const wchar_t* className, unsigned id, CRect rect,
                                 const wchar_t* title, int a, int b);
    virtual MControl* CreateControl(unsigned kind, MObject* parent, const wchar_t* className,
                                    unsigned id, CRect rect, const wchar_t* title, int a, int b);
    virtual MControl* CreateControl(const wchar_t* className, unsigned id, CRect rect,
                                    const wchar_t* title, int a, int b);

    // --- Operations ------------------------------------------------------------------------
    CScrollVertical* GetScrollVertical();
    CScrollHorizontal* GetScrollHorizontal();
    void SetVirtualHeight(int height);
    void SetVirtualWidth(int width);
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    void SetEnableScroll(int enable);
    int GetEnableScroll() const;
    // How far the content is scrolled: content point = window point + offset.
    CPoint GetScrollOffset() const;

private:
    bool IsBar(const MControl* control) const;
    bool IsArea(const MControl* control);
    // The panel's rectangle in content coordinates.
    CRect ContentView() const;
    // Where content shows (window coordinates): the rectangle less the strips of the shown,
    // scrollable own bars along its right and bottom edges.
    CRect ContentArea() const;
    // What lies behind the part of child (content coordinates) shown in view, in target's
    // pixels: a hash with the part's place in the child; 0 when the pixels cannot be read.
    uint64_t Backdrop(HDC target, const CRect& child, const CRect& view);
    // Draws a child (a content child at the current offset, a bar over the content at none),
    // first marking its rendering out of date when it was composed over something else than
    // what now lies behind it; a bar is checked at every draw.
    void DrawComposed(HDC& target, MControl* child, const CRect& view, const CPoint& offset,
                      bool overContent);
    void ForgetGoneBackdrops();

    // Where a child's rendering was built or last found valid, and over what.
    struct Composed {
        CPoint offset;
        uint64_t backdrop;
    };

    int m_overlap = 0;
    int m_virtualHeight = 0;
    int m_virtualWidth = 0;
    CScrollVertical* m_vertical;      // owned through the control list
    CScrollHorizontal* m_horizontal;  // owned through the control list
    int m_barWidth = 5;
    int m_scrollEnabled = 1;
    std::unordered_map<const MControl*, Composed> m_backdrops;  // keys not owned: children
    class Scratch;
    std::unique_ptr<Scratch> m_scratch;  // owned: where the backdrops are read
};

}  // namespace Vela
