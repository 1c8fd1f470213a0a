/*
 * Plays an animated image once. SetImage loads the image through the base class and counts its
 * frames from its first frame dimension. SetRunState starts or stops playback at a given frame.
 * Each timer pass moves one frame on, and after the last frame playback stops and the control
 * hides itself. DrawControl selects the current frame just before drawing.
 */
#include "vela/CGifPicture.h"

#include <vector>

#include "controls/SlotPainting.h"

namespace Vela {

CGifPicture::CGifPicture(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1),
      m_dimension(Gdiplus::FrameDimensionTime) {
    m_imageCount = 1;
    // m_imageCount stays 1: the whole image fills one slot.
    m_runTimer = 1;  // the parent's timer pass reaches it
}

CGifPicture::~CGifPicture() = default;

// --- Image -----------------------------------------------------------------------------------

int CGifPicture::SetImage(const wchar_t* name, int) {
    if (!MControlFont::SetImage(name, 4)) return 0;  // the registry's form: four frames
    const UINT dimensions = m_image->GetFrameDimensionsCount();
    // An image without frame dimensions is dropped and the frame count is set to 0.
    if (dimensions == 0) {
        m_image = nullptr;
        m_frameCount = 0;
        return 0;
    }
    std::vector<GUID> ids(dimensions);
    m_image->GetFrameDimensionsList(ids.data(), dimensions);
    // Only the first dimension's frame count is used.
    m_frameCount = static_cast<int>(m_image->GetFrameCount(&ids[0]));
    return 0;
}

int CGifPicture::GetFrameCount() const { return m_frameCount; }
int CGifPicture::GetCurrentFrame() const { return m_frame; }
int CGifPicture::IsRunning() const { return m_running; }
int CGifPicture::IsAnimate() const { return m_frameCount > 1 ? 1 : 0; }
void CGifPicture::SetMouseMoveActive(int active) { m_mouseMoveActive = active; }
int CGifPicture::OnControlMouseMove(unsigned, CPoint) { return 0; }

// --- Playback --------------------------------------------------------------------------------

int CGifPicture::SetRunState(int run, int frame) {
    // A still image (fewer than 2 frames) cannot be run and returns 0.
    if (m_frameCount < 2) return 0;
    m_frame = frame;
    m_running = run != 0 ? 1 : 0;
    // Another frame must be rendered again: update set, not just the cached copy.
    UpdateControl(1, 0);
    return 1;
}

int CGifPicture::OnControlTimer() {
    if (!m_running || !m_visible) return 0;
    // A frame index beyond the count stops advancing.
    if (m_frame > m_frameCount) return 0;
    int next = m_frame + 1;
    // With 5 frames, frame 4 gives next 5, so the frame resets to 0, playback stops and the
    // control hides.
    if (next >= m_frameCount) {
        next = 0;
        m_frame = next;
        m_running = 0;
        SetVisible(0);  // asks for the repaint of what lies beneath
        return 0;
    }
    m_frame = next;
    UpdateControl(1, 0);
    return 0;
}

void CGifPicture::ActiveNextFrame() {
    if (m_frameCount < 1) return;  // no frames: nothing to advance or divide by
    // Wraps around: frame 4 of 5 goes to 0.
    m_frame = (m_frame + 1) % m_frameCount;
    SelectActiveFrame(m_frame);
}

void CGifPicture::SelectActiveFrame(int index) {
    // A missing image or an index outside the frame range changes nothing.
    if (m_image == nullptr || index < 0 || index >= m_frameCount) return;
    m_image->SelectActiveFrame(&m_dimension, static_cast<UINT>(index));
}

// --- Drawing ---------------------------------------------------------------------------------

int CGifPicture::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0, [this](HDC cache, int, CRect slot) {
        if (m_image == nullptr) return;
        // The registry's image may be shared: select this control's frame before each drawing.
        const int frame = m_frame;
        if (m_frameCount >= 2 && frame >= 0 && frame < m_frameCount) {
            m_image->SelectActiveFrame(&m_dimension, static_cast<UINT>(frame));
        }
        Gdiplus::Graphics graphics(cache);
        graphics.DrawImage(m_image, Gdiplus::Rect(slot.left, slot.top, slot.Width(),
                                                  slot.Height()));
    });
}

}  // namespace Vela
