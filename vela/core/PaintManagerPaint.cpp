// PaintManager: painting. The paint pipeline, the background, the temperature overlay, the
// message and progress panel with its timers, and control snapshots.
#include "vela/PaintManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/PaintManagerParts.h"
#include "render/FrameSurface.h"
#include "vela/MControl.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// The update rectangle clipped to the bitmap, as rows and columns of the bottom-up DIB.
template <class PixelOp>
void ForEachPixel(unsigned char* bits, int width, int height, CRect rect, PixelOp op) {
    const RECT clipped = ClipToImage(rect, width, height);
    if (bits == nullptr) return;
    for (int y = clipped.top; y < clipped.bottom; ++y) {
        DWORD* row = ImageRow(bits, width, height, y);
        for (int x = clipped.left; x < clipped.right; ++x) op(row[x]);
    }
}

Gdiplus::Color FromColorRef(BYTE alpha, COLORREF color) {
    return Gdiplus::Color(alpha, GetRValue(color), GetGValue(color), GetBValue(color));
}

// The overlay's hot corner (its outline is one pixel wide on these edges) and the box of its
// number, as rectangles to repaint.
const CRect kInfoHot(275, 10, 293, 27);
CRect InfoHotArea() { return CRect(kInfoHot.left - 1, kInfoHot.top - 1, kInfoHot.right + 2, kInfoHot.bottom + 2); }
CRect InfoTextBox(int width) { return CRect(width / 2 - 60, 70, width / 2 + 60, 130); }

// UpdateLayeredWindowIndirect, looked up at run time: the import library of the compiler may
// lack it. The structure is UPDATELAYEREDWINDOWINFO's layout.
struct LayeredUpdate {
    DWORD cbSize;
    HDC hdcDst;
    const POINT* pptDst;
    const SIZE* psize;
    HDC hdcSrc;
    const POINT* pptSrc;
    COLORREF crKey;
    const BLENDFUNCTION* pblend;
    DWORD dwFlags;
    const RECT* prcDirty;
};
using LayeredUpdateFn = BOOL(WINAPI*)(HWND, const LayeredUpdate*);

// The pixels of rect (inside the image) of a bottom-up frame, row by row from its top, into or
// out of a buffer of box's rows (rect lies inside box).
void CopyOut(unsigned char* bits, int width, int height, const RECT& box, const RECT& rect,
             std::vector<DWORD>& to) {
    const int boxWidth = box.right - box.left;
    to.resize(static_cast<size_t>(boxWidth) * (box.bottom - box.top));
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::memcpy(&to[static_cast<size_t>(y - box.top) * boxWidth + (rect.left - box.left)],
                    ImageRow(bits, width, height, y) + rect.left,
                    static_cast<size_t>(rect.right - rect.left) * 4);
    }
}

void CopyIn(unsigned char* bits, int width, int height, const RECT& box, const RECT& rect,
            const std::vector<DWORD>& from) {
    const int boxWidth = box.right - box.left;
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::memcpy(ImageRow(bits, width, height, y) + rect.left,
                    &from[static_cast<size_t>(y - box.top) * boxWidth + (rect.left - box.left)],
                    static_cast<size_t>(rect.right - rect.left) * 4);
    }
}

bool SamePixels(unsigned char* bits, int width, int height, const RECT& box, const RECT& rect,
                const std::vector<DWORD>& held) {
    const int boxWidth = box.right - box.left;
    if (held.size() != static_cast<size_t>(boxWidth) * (box.bottom - box.top)) return false;
    for (int y = rect.top; y < rect.bottom; ++y) {
        if (std::memcmp(ImageRow(bits, width, height, y) + rect.left,
                        &held[static_cast<size_t>(y - box.top) * boxWidth + (rect.left - box.left)],
                        static_cast<size_t>(rect.right - rect.left) * 4) != 0) {
            return false;
        }
    }
    return true;
}

LayeredUpdateFn IndirectLayeredUpdate() {
    static const LayeredUpdateFn function = [] {
        HMODULE user = ::GetModuleHandleW(L"user32.dll");
        return user != nullptr ? reinterpret_cast<LayeredUpdateFn>(reinterpret_cast<void*>(
                                     ::GetProcAddress(user, "UpdateLayeredWindowIndirect")))
                               : nullptr;
    }();
    return function;
}

}  // namespace

// --- The paint pipeline ------------------------------------------------------------------------

int PaintManager::OnPaint() {
    const int painted = PaintWindow();
    // The pause caps the frame rate of a window that is invalidated all the time (a
    // multimedia-timer animation) at about 66 frames a second, leaving the thread to input.
    if (painted && m_hwnd != nullptr && !::IsIconic(m_hwnd)) ::Sleep(15);
    return painted;
}

bool PaintManager::InfoHot() {
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    ::ScreenToClient(m_hwnd, &cursor);
    return kInfoHot.PtInRect(cursor) != FALSE;
}

std::wstring PaintManager::InfoText() {
    wchar_t text[16] = {};
    // A value that is not a number means "no live reading" (and has no int form).
    const float temp = Manager::GetCPUTemp();
    if (std::isnan(temp)) {
        std::swprintf(text, 16, L"--");
    } else {
        std::swprintf(text, 16, L"%d", static_cast<int>(temp));
    }
    return text;
}

void PaintManager::InvalidateChangedOverlay(int width) {
    // The overlay follows the pointer and the temperature, which invalidate nothing of their
    // own: what of it would look otherwise than on the screen is painted again.
    const PaintStore& shown = *m_store;
    const bool on = m_drawInfo != 0;
    const bool hot = on && InfoHot();
    const std::wstring text = on ? InfoText() : std::wstring();
    if (shown.infoDrawn != on || shown.infoHot != hot) {
        const CRect area = InfoHotArea();
        ::InvalidateRect(m_hwnd, &area, FALSE);
    }
    if (shown.infoDrawn != on || shown.infoText != text) {
        const CRect box = InfoTextBox(width);
        ::InvalidateRect(m_hwnd, &box, FALSE);
    }
}

int PaintManager::PaintWindow() {
    if (m_hwnd == nullptr) return 0;
    if (::IsIconic(m_hwnd)) return 1;  // nothing to see; the update region stays
    CRect update;
    if (!::GetUpdateRect(m_hwnd, &update, FALSE)) return 0;
    CRect client;
    ::GetClientRect(m_hwnd, &client);
    const int width = client.Width();
    const int height = client.Height();
    PaintStore& store = *m_store;
    if (store.infoDrawn || m_drawInfo) {
        InvalidateChangedOverlay(width);
        ::GetUpdateRect(m_hwnd, &update, FALSE);
    }
    // Layered: the window takes its frames from UpdateLayeredWindow from now on.
    if (m_layered) {
        const LONG style = ::GetWindowLongW(m_hwnd, GWL_EXSTYLE);
        if (!(style & WS_EX_LAYERED)) {
            ::SetWindowLongW(m_hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
            store.layeredWhole = false;
        }
    }

    PAINTSTRUCT paint = {};
    HDC target = ::BeginPaint(m_hwnd, &paint);
    // The frame is kept while the client size stays. A new one, a changed background and a
    // layered window that has no whole frame yet are painted whole; otherwise only the
    // update rectangle is cleared, painted and handed over.
    FrameSurface& frame = store.frame;
    HDC reference = GetPaintDC();
    if (reference == nullptr) reference = target;
    if (frame.Prepare(reference, width, height)) {
        if (frame.fresh()) store.layeredWhole = false;
        const bool whole = frame.fresh() ||
                           !store.background.Matches(width, height, m_backGeneration) ||
                           (m_layered && !store.layeredWhole);
        if (whole) update = client;
        PaintFrameOn(*frame.graphics(), frame.dc(), frame.bits(), width, height, update, &store);
        if (m_layered) {
            HandOverLayered(update, whole);
        } else {
            // The paint DC clips the copy to the update region.
            ::BitBlt(target, update.left, update.top, update.Width(), update.Height(),
                     frame.dc(), update.left, update.top, SRCCOPY);
        }
    }
    ::EndPaint(m_hwnd, &paint);
    return 1;
}

void PaintManager::HandOverLayered(CRect dirty, bool whole) {
    PaintStore& store = *m_store;
    const FrameSurface& frame = store.frame;
    SIZE size = {frame.width(), frame.height()};
    POINT origin = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!whole) {
        // Only the dirty part, where the system takes it; a refusal hands over the whole frame.
        if (LayeredUpdateFn indirect = IndirectLayeredUpdate()) {
            const RECT rect = dirty;
            const LayeredUpdate info = {sizeof(LayeredUpdate), GetPaintDC(), nullptr, &size,
                                        frame.dc(), &origin, 0, &blend, ULW_ALPHA, &rect};
            if (indirect(m_hwnd, &info)) return;
        }
    }
    store.layeredWhole = ::UpdateLayeredWindow(m_hwnd, GetPaintDC(), nullptr, &size, frame.dc(),
                                               &origin, 0, &blend, ULW_ALPHA) != FALSE;
}

bool PaintManager::PrintClient(HDC dc) {
    const FrameSurface& frame = m_store->frame;
    if (dc == nullptr || frame.dc() == nullptr) return false;
    return ::BitBlt(dc, 0, 0, frame.width(), frame.height(), frame.dc(), 0, 0, SRCCOPY) != FALSE;
}

void PaintManager::PaintFrame(HDC dc, unsigned char* bits, int width, int height,
                              CRect update) {
    if (bits == nullptr || width <= 0 || height <= 0) return;
    // GDI+ draws on the frame's own pixels as ARGB, so its alpha lands in the frame (on a DC
    // it would treat the pixels as opaque RGB). The rows are bottom-up: the first image row
    // is the last memory row, and the stride is negative.
    const INT stride = width * 4;
    Gdiplus::Bitmap pixels(width, height, -stride, PixelFormat32bppARGB,
                           bits + static_cast<size_t>(height - 1) * stride);
    Gdiplus::Graphics graphics(&pixels);
    PaintFrameOn(graphics, dc, bits, width, height, update, nullptr);
}

void PaintManager::DrawBackground(Gdiplus::Graphics& graphics, int width, int height) {
    if (m_backImage) {
        DrawBackImage(graphics, CRect(0, 0, width, height));
    } else {
        // The plain background: a one-pixel frame around the fill, both at alpha 254
        // (not 255).
        Gdiplus::SolidBrush frame(FromColorRef(254, m_frameColor));
        graphics.FillRectangle(&frame, 0, 0, width, height);
        Gdiplus::SolidBrush fill(FromColorRef(254, m_fillColor));
        graphics.FillRectangle(&fill, 1, 1, width - 2, height - 2);
    }
}

void PaintManager::PaintFrameOn(Gdiplus::Graphics& graphics, HDC dc, unsigned char* bits,
                                int width, int height, CRect update, PaintStore* shown) {
    if (bits == nullptr || width <= 0 || height <= 0) return;
    update = ClipToImage(update, width, height);
    if (update.IsEmpty()) return;
    // A control that paints a frame (or runs the messages) while it is drawn would paint
    // into the frame being built: the inner paint is left out.
    if (REPORT_IF(m_painting)) return;
    m_painting = true;
    struct PaintingEnds {
        bool& painting;
        ~PaintingEnds() { painting = false; }
    } ends{m_painting};
    ::GdiFlush();
    // The background is drawn once per size onto a clear bitmap; each paint copies its rows
    // of the update rectangle. So the rectangle starts as the background alone, and on a
    // layered window what no one paints where there is no background stays see-through.
    BackgroundCache& background = m_store->background;
    if (!background.Matches(width, height, m_backGeneration)) {
        background.Refill(width, height, m_backGeneration,
                          [&](Gdiplus::Graphics& g) { DrawBackground(g, width, height); });
    }
    background.CopyTo(bits, update);

    // Nothing outside the update rectangle is touched: it still shows the last paint.
    const int state = ::SaveDC(dc);
    ::IntersectClipRect(dc, update.left, update.top, update.right, update.bottom);
    const Gdiplus::GraphicsState saved = graphics.Save();
    graphics.SetClip(Gdiplus::Rect(update.left, update.top, update.Width(), update.Height()));

    HDC target = dc;
    DrawControl(target, update);
    DrawCaret(target, update);
    ::GdiFlush();

    // Layered: GDI writes colour with alpha 0, which the layered window would show as
    // nothing. A pixel with colour but no alpha was drawn by GDI and becomes opaque; a
    // pixel that is 0 in all four bytes was never painted and stays transparent.
    if (m_layered) {
        ForEachPixel(bits, width, height, update, [](DWORD& pixel) {
            if ((pixel & 0xFF000000) == 0 && (pixel & 0x00FFFFFF) != 0) pixel |= 0xFF000000;
        });
    }
    if (m_drawInfo) DrawInfo(graphics, width, shown);
    if (shown != nullptr && !m_drawInfo) shown->infoDrawn = false;
    if (m_messageAlpha > 10 && !m_message.empty()) DrawMessage(graphics);
    graphics.Flush(Gdiplus::FlushIntentionSync);
    graphics.Restore(saved);
    ::RestoreDC(dc, state);
}

void PaintManager::DrawControl(HDC& dc, CRect rect) {
    {
        ControlListScope lock(*m_areaLock);
        for (MControl* area : m_areas) {
            if (area != nullptr) area->Draw(dc, rect);
        }
    }
    ControlListScope lock(*m_controlLock);
    for (MControl* control : m_controls) {
        if (control != nullptr) control->Draw(dc, rect);
    }
}

void PaintManager::DrawBackImage(Gdiplus::Graphics& graphics, CRect rect) {
    if (!m_backImage) return;
    if (m_backMode == BackModeStretch) {
        graphics.DrawImage(m_backImage.get(), 0, 0, rect.Width(), rect.Height());
    } else if (m_backMode == BackModeFrame) {
        MRender::DrawImageFrame(graphics, m_backImage.get(), rect, 0, 0, m_backWidth,
                                m_backHeight, m_backValue);
    }
}

void PaintManager::DrawInfo(Gdiplus::Graphics& graphics, int width, PaintStore* shown) {
    const bool hot = InfoHot();
    const std::wstring text = InfoText();
    if (shown != nullptr) {
        shown->infoDrawn = true;
        shown->infoHot = hot;
        shown->infoText = text;
    }
    if (hot) {
        Gdiplus::Pen pen(Gdiplus::Color(0xFFC8C8C8), 1.0f);
        graphics.DrawRectangle(&pen, Gdiplus::Rect(kInfoHot.left, kInfoHot.top,
                                                   kInfoHot.Width(), kInfoHot.Height()));
    }
    Gdiplus::FontFamily* family = FindTempFont(L"Arial");
    if (family == nullptr) return;
    const CRect box = InfoTextBox(width);

    // The window's own frame keeps the text as last drawn (ReadoutCache): drawn once per
    // shown value, size and font over the same pixels. The text stays inside its box (the
    // layout rectangle clips it) and each of its pixels depends only on what lay under it,
    // so the part of the box this paint updates may be taken from the cache alone.
    FrameSurface& frame = m_store->frame;
    const bool cached = shown != nullptr && frame.bits() != nullptr;
    RECT boxInFrame = {}, part = {};
    if (cached) {
        boxInFrame = ClipToImage(box, frame.width(), frame.height());
        Gdiplus::Rect clip;
        graphics.GetClipBounds(&clip);
        const RECT update = {clip.X, clip.Y, clip.GetRight(), clip.GetBottom()};
        if (!::IntersectRect(&part, &boxInFrame, &update)) return;  // not painted now
        graphics.Flush(Gdiplus::FlushIntentionSync);  // the outline is in the frame
        ReadoutCache& readout = m_store->readout;
        if (readout.valid && readout.text == text && readout.family == family &&
            ::EqualRect(&readout.box, &boxInFrame) &&
            SamePixels(frame.bits(), frame.width(), frame.height(), boxInFrame, part,
                       readout.before)) {
            CopyIn(frame.bits(), frame.width(), frame.height(), boxInFrame, part, readout.after);
            return;
        }
        readout.valid = false;
        if (::EqualRect(&part, &boxInFrame)) {
            CopyOut(frame.bits(), frame.width(), frame.height(), boxInFrame, part, readout.before);
        }
    }
    Gdiplus::Font font(family, 50.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::StringFormat format;
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                          Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::SolidBrush brush(Gdiplus::Color(0xFFFBFBFB));
    const Gdiplus::RectF layout(static_cast<float>(box.left), static_cast<float>(box.top),
                                static_cast<float>(box.Width()), static_cast<float>(box.Height()));
    graphics.DrawString(text.c_str(), -1, &font, layout, &format, &brush);
    if (cached && ::EqualRect(&part, &boxInFrame)) {
        // Drawn over the whole box: kept for the paints that find the same pixels there.
        graphics.Flush(Gdiplus::FlushIntentionSync);
        ReadoutCache& readout = m_store->readout;
        CopyOut(frame.bits(), frame.width(), frame.height(), boxInFrame, part, readout.after);
        readout.text = text;
        readout.box = boxInFrame;
        readout.family = family;
        readout.valid = true;
    }
}

void PaintManager::DrawMessage(Gdiplus::Graphics& graphics) {
    const Gdiplus::Rect r(m_messageRect.left, m_messageRect.top, m_messageRect.Width(),
                          m_messageRect.Height());
    const Gdiplus::ARGB alpha = static_cast<Gdiplus::ARGB>(m_messageAlpha) << 24;
    Gdiplus::SolidBrush outer(Gdiplus::Color(alpha | 0xE6E6E6));
    graphics.FillRectangle(&outer, r);
    Gdiplus::SolidBrush inner(Gdiplus::Color(alpha | 0xFEFEFE));
    graphics.FillRectangle(&inner, r.X + 2, r.Y + 2, r.Width - 4, r.Height - 4);

    Gdiplus::FontFamily* family = FindTempFont(m_messageFont.c_str());
    if (family == nullptr) return;
    Gdiplus::Font font(family, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
    Gdiplus::SolidBrush text(Gdiplus::Color(alpha | 0x050505));
    Gdiplus::StringFormat format;
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const float left = static_cast<float>(r.X + 5);
    const float top = static_cast<float>(r.Y + 5);
    if (m_progress == 0) {
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        graphics.DrawString(m_message.c_str(), -1, &font, Gdiplus::RectF(left, top, 190, 50),
                            &format, &text);
        return;
    }
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    graphics.DrawString(m_message.c_str(), -1, &font,
                        Gdiplus::RectF(left, top, static_cast<float>(r.Width - 10), 30),
                        &format, &text);
    Gdiplus::Pen line(Gdiplus::Color(0xC8C8C8C8), 1.0f);
    graphics.DrawLine(&line, r.X + 10, r.GetBottom() - 15, r.GetRight() - 20, r.GetBottom() - 15);
    Gdiplus::SolidBrush bar(Gdiplus::Color(0xFEFFE100));
    graphics.FillRectangle(&bar, r.X + 10, r.GetBottom() - 16, m_progress * (r.Width - 20) / 100,
                           3);
}

// --- The message and progress panel ------------------------------------------------------------

void PaintManager::InvalidateMessage() { InvalidateRect(m_messageRect, FALSE); }

void PaintManager::SetMessage(const std::wstring& text, CRect rect, MsgLevel level) {
    if (m_hwnd != nullptr) {
        ::KillTimer(m_hwnd, kMessageShowTimer);
        ::KillTimer(m_hwnd, kMessageFadeTimer);
    }
    m_messageAlpha = 255;
    m_message = text;
    m_messageLevel = level;
    m_messageRect = rect;
    m_progress = 0;
    InvalidateMessage();
    if (m_hwnd != nullptr) ::SetTimer(m_hwnd, kMessageShowTimer, 3000, nullptr);
}

void PaintManager::SetProgress(int percent, const std::wstring& text, CRect rect) {
    if (percent == m_progressTarget) return;
    if (percent < 5 && m_hwnd != nullptr) ::KillTimer(m_hwnd, kMessageFadeTimer);
    m_messageAlpha = 255;
    m_message = text;
    m_progressTarget = percent;
    if (rect.IsEmpty() && m_hwnd != nullptr) {
        ::GetClientRect(m_hwnd, &rect);
        rect.top = rect.bottom - 60;
        rect.bottom -= 2;
    }
    m_messageRect = rect;
    if (m_progressTarget - m_progress < 6) {
        m_progress = m_progressTarget;
        InvalidateMessage();
        if (m_progress > 99 && m_hwnd != nullptr) ::SetTimer(m_hwnd, kMessageFadeTimer, 50, nullptr);
    } else if (m_hwnd != nullptr) {
        ::SetTimer(m_hwnd, kProgressTimer, 10, nullptr);
    }
}

void PaintManager::OnMessageTimer(UINT id) {
    if (m_hwnd == nullptr) return;
    if (id == kMessageShowTimer) {
        ::KillTimer(m_hwnd, kMessageShowTimer);
        ::SetTimer(m_hwnd, kMessageFadeTimer, 50, nullptr);
    } else if (id == kMessageFadeTimer) {
        m_messageAlpha -= 10;
        if (m_messageAlpha < 20) {
            m_messageAlpha = 0;
            m_progress = 0;
            ::KillTimer(m_hwnd, kMessageFadeTimer);
            Invalidate();
        }
        InvalidateMessage();
    } else if (id == kProgressTimer) {
        m_progress += 2;
        if (m_progress >= m_progressTarget) {
            // Odd targets: the bar stops at the target instead of one step past it.
            m_progress = m_progressTarget;
            ::KillTimer(m_hwnd, kProgressTimer);
        }
        InvalidateMessage();
        if (m_progress >= 100) ::SetTimer(m_hwnd, kMessageFadeTimer, 50, nullptr);
    }
}

// --- Control snapshots -------------------------------------------------------------------------

HBITMAP PaintManager::Snapshot(MControl* control, CRect drawRect, CPoint from, CSize size) {
    if (control == nullptr || size.cx <= 0 || size.cy <= 0) return nullptr;
    const CRect bounds = control->GetRect();
    HDC reference = GetPaintDC();
    WindowDC screen(nullptr);  // the reference DC when there is no window yet
    if (reference == nullptr) reference = screen.get();

    // The control draws in window coordinates: the scratch bitmap reaches from the window
    // origin to the control's right and bottom edges.
    MemoryDC scratchDC(::CreateCompatibleDC(reference));
    GdiObject<HBITMAP> scratch(::CreateCompatibleBitmap(reference, bounds.right, bounds.bottom));
    MemoryDC copyDC(::CreateCompatibleDC(reference));
    unsigned char* bits = nullptr;
    GdiObject<HBITMAP> copy(MRender::CreateARGB32Bitmap(reference, size.cx, size.cy, &bits));
    if (!scratchDC || !scratch || !copyDC || !copy) return nullptr;
    {
        // Both bitmaps leave their DCs (end of scope) before the DCs and the scratch bitmap
        // are deleted; the copy is handed to the caller.
        Selection scratchSel(scratchDC.get(), scratch.get());
        Selection copySel(copyDC.get(), copy.get());
        HDC target = scratchDC.get();
        control->Draw(target, drawRect);
        ::BitBlt(copyDC.get(), 0, 0, size.cx, size.cy, scratchDC.get(), from.x, from.y, SRCCOPY);
    }
    return copy.release();
}

HBITMAP PaintManager::GetDropBitmap(MControl* control, CRect rect, COLORREF) {
    if (control == nullptr) return nullptr;
    const CRect bounds = control->GetRect();
    return Snapshot(control, bounds, CPoint(bounds.left + rect.left, bounds.top + rect.top),
                    rect.Size());
}

}  // namespace Vela
