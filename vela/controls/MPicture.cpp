/*
 * Shows one picture, possibly a strip of equal frames, inside the control. The SetImage overloads
 * load it into the owned m_picture and TakePicture records it; the show-mode setters choose how it
 * is fitted; DrawControl hands all of these settings to DrawFitted through the slot cache. Setters
 * that change the look ask for a repaint, but SetCustomRect does not, so a new custom rect shows
 * only at the next repaint.
 */
#include "vela/MPicture.h"

#include "controls/PictureFit.h"
#include "controls/SlotPainting.h"

namespace Vela {
MPicture::MPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
    m_imageCount = 1;
}

MPicture::~MPicture() = default;

// --- Images ----------------------------------------------------------------------------------

int MPicture::TakePicture(int loaded, CSize frame, int count) {
    // m_image follows whatever LoadOwnedPicture left in m_picture, also after a failed load; the
    // frame count changes only on success.
    m_image = m_picture.get();
    m_frameWidth = frame.cx;
    m_frameHeight = frame.cy;
    if (loaded) m_imageCount = count;
    return loaded;
}

int MPicture::SetImage(const wchar_t* name, int count) {
    if (count < 1) return 0;  // no strip has fewer than one frame: the picture stays as it is
    CSize frame;
    const int loaded = TakePicture(LoadOwnedPicture(m_picture, name, count, frame), frame, count);
    // Repaints even when loading failed, unlike the resource overload below.
    UpdateControl(1, 0);
    return loaded;
}

int MPicture::SetImage(unsigned id, const std::wstring& type, int count) {
    if (count < 1) return 0;
    CSize frame;
    const int loaded =
        TakePicture(LoadOwnedPicture(m_picture, id, type, count, frame), frame, count);
    if (loaded) UpdateControl(1, 0);
    return loaded;
}

// --- Fitting ---------------------------------------------------------------------------------

int MPicture::SetShowMode(enumShowMode mode, int border) {
    // Nothing changes: the border counts only in ShowModeFrame, so another border under another
    // mode returns 0 without a repaint.
    if (mode == m_showMode && (mode != ShowModeFrame || border == m_frameBorder)) return 0;
    m_frameBorder = border;
    m_showMode = mode;
    UpdateControl(1, 0);
    return 1;
}

int MPicture::SetShowModeMID(int left, int top, int right, int bottom) {
    m_midLeft = left;
    m_midTop = top;
    m_midRight = right;
    m_midBottom = bottom;
    m_showMode = ShowModeFrameMID;
    UpdateControl(1, 0);
    return 1;
}

void MPicture::SetCustomRect(CRect rect) { m_customRect = rect; }

int MPicture::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect all) {
        if (m_image == nullptr) return;
        PictureFit fit;
        fit.mode = m_showMode;
        fit.border = m_frameBorder;
        fit.midLeft = m_midLeft;
        fit.midTop = m_midTop;
        fit.midRight = m_midRight;
        fit.midBottom = m_midBottom;
        fit.custom = m_customRect;
        fit.hAlign = m_hAlign;
        fit.vAlign = m_vAlign;
        Gdiplus::Graphics graphics(cache);
        DrawFitted(graphics, m_image, CSize(m_frameWidth, m_frameHeight), fit, all);
    });
}

}  // namespace Vela
