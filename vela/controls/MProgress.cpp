/*
 * A progress bar that paints from a background and foreground image pair, from a two-frame strip,
 * or as a plain line with a filled bar, with an optional centred number on top. SetProgress and
 * SetRun change m_progress for the caller, and OnControlTimer advances it on its own while
 * running, wrapping to 0. Each change asks UpdateControl for a repaint. DrawControl then paints
 * the bar slot and then the text slot through the slot cache, and both read m_progress.
 */
#include "vela/MProgress.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <memory>

#include "controls/SlotPainting.h"
#include "vela/ControlHost.h"
#include "vela/MRender.h"

namespace Vela {

MProgress::MProgress(MObject* parent, unsigned id, CRect rect, int visible, int enabled)
    : MControlFont(parent, id, rect, nullptr, visible, enabled, 1) {
    m_hAlign = 1;
    m_vAlign = 4;
    // Two frames: the empty bar and the filled part, as PaintBar reads the strip.
    m_imageCount = 2;
    m_running = 0;
}

MProgress::~MProgress() = default;

// --- Progress --------------------------------------------------------------------------------

int MProgress::SetProgress(int progress) {
    if (m_enabled) {
        // Values above the maximum are pulled down to it; negatives are ignored and the old value
        // returned.
        const int p = std::min(progress, m_maximum);
        if (p >= 0 && p != m_progress) {
            m_progress = p;
            UpdateControl(1, 0);
        }
    }
    return m_progress;
}

int MProgress::GetProgress() const { return m_progress; }
void MProgress::SetMaxProgress(int maximum) { m_maximum = maximum; }
int MProgress::GetMaxProgress() const { return m_maximum; }
void MProgress::EnableShowText(int show) { m_showText = show; }

int MProgress::SetRun(int run, int progress) {
    if (!m_enabled) return m_running;
    bool changed = run != m_running;
    m_running = run;
    // A progress outside 0..maximum, such as -1, leaves the value as it is and changes only the
    // running flag.
    if (progress >= 0 && progress <= m_maximum && progress != m_progress) {
        m_progress = progress;
        changed = true;
    }
    if (changed) UpdateControl(1, 0);
    return m_running;
}

// The multimedia timer's thread, or the window's (see the tick rule in MControl.h): only
// the bar's own counters change here. A maximum of 0 or below leaves the bar still.
int MProgress::OnControlTimer() {
    if (!m_running || !m_visible || m_maximum <= 0) return 0;
    // One step per m_ticksPerStep ticks: with 5, four ticks return 0 and the fifth moves the bar.
    if (++m_ticks < m_ticksPerStep) return 0;  // nothing new to show: no repaint
    m_ticks = 0;
    // With maximum 100 the running bar counts 0..99 and wraps to 0 instead of showing 100.
    const int next = m_progress + 1;
    m_progress = next >= m_maximum ? 0 : next;  // also from above a lowered maximum
    UpdateControl(1, 0);
    return 1;
}

int MProgress::Filled(int width) const {
    if (m_maximum <= 0 || width <= 0) return 0;
    // 64 bits so width times progress cannot overflow: width 200, progress 30, maximum 100 gives
    // 60; a progress above a lowered maximum is cut to the full width.
    const int64_t f = int64_t{width} * m_progress / m_maximum;
    return static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(f, width)));
}

// --- Images ----------------------------------------------------------------------------------

bool MProgress::TakeImage(const ImgResInfo* info, Gdiplus::Image*& image, int& width,
                          int& height) {
    // An unloaded entry keeps the previous image; image is a raw pointer taken from the host's
    // entry and is not owned here.
    if (info == nullptr || !info->image) return false;
    image = info->image.get();
    width = info->frameWidth;
    height = info->height;
    UpdateControl(1, 0);
    return true;
}

bool MProgress::SetBackGroundImage(const wchar_t* name) {
    return m_host != nullptr && TakeImage(m_host->AddImgResInfo(name, 1), m_background,
                                          m_backgroundWidth, m_backgroundHeight);
}

bool MProgress::SetBackGroundImage(unsigned id) {
    // The id overload asks the host for a PNG resource.
    return m_host != nullptr && TakeImage(m_host->AddImgResInfo(id, L"PNG", 1, 1), m_background,
                                          m_backgroundWidth, m_backgroundHeight);
}

bool MProgress::SetForeGroundImage(const wchar_t* name) {
    return m_host != nullptr && TakeImage(m_host->AddImgResInfo(name, 1), m_foreground,
                                          m_foregroundWidth, m_foregroundHeight);
}

bool MProgress::SetForeGroundImage(unsigned id) {
    return m_host != nullptr && TakeImage(m_host->AddImgResInfo(id, L"PNG", 1, 1), m_foreground,
                                          m_foregroundWidth, m_foregroundHeight);
}

// --- Painting --------------------------------------------------------------------------------

int MProgress::DrawControl(HDC& target, CRect) {
    return SlotCache::Draw(*this, target, 1, 0,
                           {[this](HDC cache, int, CRect slot) { PaintBar(cache, slot); },
                            [this](HDC cache, int, CRect slot) { PaintText(cache, slot); }});
}

// The images' look, else the strip's, else the plain line and bar; f is read once, so a tick
// between two reads cannot draw two lengths.
void MProgress::PaintBar(HDC cache, CRect slot) {
    const int w = slot.Width(), h = slot.Height();
    const int progress = m_progress;
    const int f = Filled(w);
    Gdiplus::Graphics graphics(cache);
    if (m_foreground != nullptr) {
        if (m_background != nullptr) {
            MRender::DrawImageFrameMID(graphics, m_background, CRect(0, 0, w, h), 0, 0,
                                       m_backgroundWidth, m_backgroundHeight, m_barBorder, 0,
                                       m_barBorder, 0);
        }
        // An empty bar shows the background alone.
        if (progress == 0 || f <= 0) return;
        // Narrower than m_barBorder, the fill is drawn as a plain stretch instead of with its two
        // ends.
        if (f < m_barBorder) {
            // Shorter than one end: the foreground's first f columns, stretched to the height.
            graphics.DrawImage(m_foreground, Gdiplus::Rect(0, 0, f, h), 0, 0,
                               std::min(f, m_foregroundWidth), m_foregroundHeight,
                               Gdiplus::UnitPixel);
        } else {
            MRender::DrawImageFrameMID(graphics, m_foreground, CRect(0, 0, f, h), 0, 0,
                                       m_foregroundWidth, m_foregroundHeight, m_barBorder, 0,
                                       m_barBorder, 0);
        }
        return;
    }
    if (m_image != nullptr && m_frameWidth > 0) {
        // Frame 0 the empty bar, frame 1 the filled part, each in nine parts of border 2.
        const int bar = std::min(m_stripHeight, h);
        // A strip with a single frame has no filled part, so only the empty bar is drawn.
        const int frames = static_cast<int>(m_image->GetWidth()) / m_frameWidth;
        MRender::DrawImageFrame(graphics, m_image, CRect(0, 0, w, bar), 0, 0, m_frameWidth,
                                m_frameHeight, 2);
        if (progress != 0 && f > 0 && frames > 1) {
            MRender::DrawImageFrame(graphics, m_image, CRect(0, 0, f, bar), m_frameWidth, 0,
                                    m_frameWidth, m_frameHeight, 2);
        }
        return;
    }
    // No images: a one-pixel line two pixels above the bottom, and a three-pixel-high fill from h
    // - 3 over the filled width.
    Gdiplus::Pen line{Gdiplus::Color(m_lineColor), 1.0f};
    graphics.DrawLine(&line, 1, h - 2, w, h - 2);
    if (progress != 0 && f > 0) {
        Gdiplus::SolidBrush fill{Gdiplus::Color(m_fillColor)};
        graphics.FillRectangle(&fill, 0, h - 3, f, 3);
    }
}

void MProgress::PaintText(HDC cache, CRect slot) {
    if (!m_showText) return;
    wchar_t text[300];
    // Title, value and a percent sign only when the maximum is exactly 100, e.g. title "Load " at
    // 42 gives "Load 42%"; swprintf cuts the text at 299 characters.
    std::swprintf(text, 300, L"%ls%d%ls", m_title.c_str(), static_cast<int>(m_progress),
                  m_maximum == 100 ? L"%" : L"");
    Gdiplus::Graphics graphics(cache);
    graphics.SetTextRenderingHint(m_textHint);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    std::unique_ptr<Gdiplus::Font> font = CreateTitleFont();
    // A fixed 60 by 20 box centred across the slot at its top: a 200-pixel slot puts it at x 70.
    const Gdiplus::RectF box(Gdiplus::REAL((slot.Width() - 60) / 2), 0, 60, 20);
    graphics.DrawString(text, -1, font.get(), box, &format, m_textBrush.get());
}

}  // namespace Vela
