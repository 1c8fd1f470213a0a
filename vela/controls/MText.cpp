/*
 * A text label that draws its title with GDI+ into one cached slot, with horizontal and vertical
 * alignment, single or multiple lines and an optional solid background. The mark-text setters
 * store a second string, a colour and a flag, and repaint only when something differs; the setters
 * for multiple lines, shadow and vertical centring only store their flag. When scrolling is on,
 * the label keeps a child bar with kVerticalBarId at its right edge and repaints whenever that bar
 * reports a new position.
 */
#include "vela/MText.h"

#include <memory>

#include "controls/ListLock.h"
#include "controls/SlotPainting.h"

namespace Vela {
namespace {

// A null pointer becomes an empty string, so a null mark compares equal to an empty one.
std::wstring Text(const wchar_t* text) { return text != nullptr ? text : L""; }

// The string alignment for an alignment value: centre, far, or near for any other value.
Gdiplus::StringAlignment Alignment(unsigned align, unsigned centreValue, unsigned farValue) {
    if (align == centreValue) return Gdiplus::StringAlignmentCenter;
    if (align == farValue) return Gdiplus::StringAlignmentFar;
    return Gdiplus::StringAlignmentNear;
}

}  // namespace

MText::MText(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible)
    : MControlFont(parent, id, rect, title, visible, 0, 1) {}

MText::~MText() = default;

// --- Children --------------------------------------------------------------------------------

long MText::OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                          long lParam) {
    // Narrows the arguments and hands them to OnMessage.
    return OnMessage(static_cast<unsigned>(id), static_cast<unsigned>(code),
                     static_cast<unsigned>(wParam), lParam);
}

long MText::OnMessage(unsigned id, unsigned code, unsigned, long) {
    // Only a position change from the label's own vertical bar matters, and only while the label
    // is visible; the return is 0 either way.
    if (id == kVerticalBarId && code == Notify::kPosition && m_visible) UpdateControl(1, 0);
    return 0;
}

void MText::SetControlRect(CRect rect) {
    m_rect = rect;
    // Without scrolling there is no bar to place.
    if (!m_scroll) return;
    // The child list is walked under the control lock.
    Base::LockScope lock(*m_controlLock);
    for (MControl* child : m_controls) {
        if (child->GetControlID() == kVerticalBarId) {
            // The first child with the bar's id gets a strip m_scrollWidth wide along the right
            // edge, at full height.
            child->SetRect(CRect(rect.right - m_scrollWidth, rect.top, rect.right, rect.bottom));
            break;
        }
    }
}

// Wheel input is reported as handled without moving anything.
int MText::OnControlScroll(int, unsigned, CPoint) { return 1; }

// --- Mark text and flags ---------------------------------------------------------------------

void MText::SetMarkText(const wchar_t* mark) {
    const std::wstring text = Text(mark);
    if (text == m_markText) return;
    m_markText = text;
    UpdateControl(1, 0);
}

void MText::SetMarkText(const wchar_t* mark, Gdiplus::Color color, int flag) {
    const std::wstring text = Text(mark);
    // Colours are compared by their ARGB value.
    if (text == m_markText && color.GetValue() == m_markColor.GetValue() && flag == m_mark) {
        return;
    }
    m_markText = text;
    m_markColor = color;
    m_mark = flag;
    UpdateControl(1, 0);
}

void MText::SetMarkText(const wchar_t* title, const wchar_t* mark, Gdiplus::Color color,
                        int flag) {
    const std::wstring newTitle = Text(title), text = Text(mark);
    if (newTitle == m_title && text == m_markText &&
        color.GetValue() == m_markColor.GetValue() && flag == m_mark) {
        return;
    }
    // The title is set through SetControlTitle, while the mark fields are assigned directly.
    SetControlTitle(newTitle.c_str());
    m_markText = text;
    m_markColor = color;
    m_mark = flag;
    UpdateControl(1, 0);
}

void MText::SetTitleMarkText(const wchar_t* title, const wchar_t* mark, int) {
    const std::wstring newTitle = Text(title), text = Text(mark);
    if (newTitle == m_title && text == m_markText) return;
    SetControlTitle(newTitle.c_str());
    m_markText = text;
    UpdateControl(1, 0);
}

void MText::EnableTextBack(int enable, Gdiplus::Color color) {
    // The colour is kept only when the flag changes, but the repaint happens on every call.
    if (enable != m_textBack) {
        m_textBack = enable;
        m_textBackColor = color;
    }
    UpdateControl(1, 0);
}

// These three setters only store their flag; the next repaint picks it up.
void MText::EnableMultiLine(int enable) { m_multiLine = enable; }
void MText::EnableShadow(int enable) { m_shadow = enable; }
void MText::EnableVCenter(int enable) { m_vCenter = enable; }
int MText::GetVirtualHeight() { return 0; }

// --- Painting --------------------------------------------------------------------------------

int MText::DrawControl(HDC& target, CRect) {
    // With its text background the label fills itself; otherwise it lies over what is behind.
    const SlotCache::Background background =
        m_textBack ? SlotCache::kOwnBackground : SlotCache::kCopyBackground;
    // One slot in state 0; the background choice decides whether the cache starts from a copy of
    // what lies behind or from the label's own fill.
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect all) {
        Gdiplus::Graphics graphics(cache);
        if (m_textBack) graphics.Clear(m_textBackColor);
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        graphics.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);

        Gdiplus::StringFormat format;
        // Horizontally 1 means centre and 2 means far, so e.g. an m_hAlign of 2 right-aligns;
        // vertically 4 is centre and 8 is far; any other value is near.
        format.SetAlignment(Alignment(m_hAlign, 1, 2));
        format.SetLineAlignment(Alignment(m_vAlign, 4, 8));
        if (m_multiLine) {
            format.SetFormatFlags(Gdiplus::StringFormatFlagsNoClip |
                                  Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
            // With multiple lines, m_vCenter overrides the vertical alignment.
            if (m_vCenter) format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
        } else {
            // A single line does not wrap.
            format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                                  Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        }
        // The font (and the family copy it uses) dies before the graphics object.
        std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
        // The layout covers the whole slot from its origin.
        const Gdiplus::RectF layout(0, 0, Gdiplus::REAL(all.Width()),
                                    Gdiplus::REAL(all.Height()));
        graphics.DrawString(m_title.c_str(), -1, font.get(), layout, &format, m_textBrush.get());
    }, background);
}

}  // namespace Vela
