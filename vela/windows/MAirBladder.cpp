// MAirBladder: the bubble's set-up, layout, painting and hiding.
#include "vela/MAirBladder.h"

#include <algorithm>

#include "core/FontRegistry.h"
#include "core/WindowStyle.h"
#include "vela/MRender.h"
#include "windows/LayeredPopup.h"

namespace Vela {
namespace {
// Pixel units: the same size is used for measuring in AutoFit and drawing in OnPaint, so the
// window fits the text it draws.
const Gdiplus::REAL kFontPixels = 14.0f;
const UINT kFontResource = 106;
// The border width handed to DrawImageFrame when the background image is stretched.
const int kBorder = 6;
const wchar_t kFontName[] = L"bubble";
}  // namespace

// The format is created before ResetFormat runs on it.
MAirBladder::MAirBladder()
    : m_format(std::make_unique<Gdiplus::StringFormat>()),
      m_fonts(std::make_unique<FontRegistry>()) {
    ResetFormat();
}

MAirBladder::~MAirBladder() {
    // A running hide timer would otherwise reach a window bound to freed memory.
    DestroyWindow();
}

// AutoFit may switch the format to centred. SetAirBladderMsg calls this before each refit so that
// a previous message's centring does not carry over.
void MAirBladder::ResetFormat() {
    m_format->SetAlignment(Gdiplus::StringAlignmentNear);
    m_format->SetLineAlignment(Gdiplus::StringAlignmentNear);
    m_format->SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                             Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
}

// --- Images ------------------------------------------------------------------------------------

int MAirBladder::LoadBKImage(const wchar_t* fileName) {
    m_bkImage = LayeredPopup::LoadSkinImage(fileName, &m_bkWidth, &m_bkHeight);
    return m_bkImage ? 1 : 0;
}
int MAirBladder::LoadBKImage(UINT id, const wchar_t* type) {
    m_bkImage = LayeredPopup::LoadResourceImage(id, type, &m_bkWidth, &m_bkHeight);
    return m_bkImage ? 1 : 0;
}
int MAirBladder::LoadArrowLImage(const wchar_t* fileName) {
    m_arrowL = LayeredPopup::LoadSkinImage(fileName, &m_arrowLWidth, &m_arrowLHeight);
    return m_arrowL ? 1 : 0;
}
int MAirBladder::LoadArrowLImage(UINT id, const wchar_t* type) {
    m_arrowL = LayeredPopup::LoadResourceImage(id, type, &m_arrowLWidth, &m_arrowLHeight);
    return m_arrowL ? 1 : 0;
}
int MAirBladder::LoadArrowRImage(const wchar_t* fileName) {
    m_arrowR = LayeredPopup::LoadSkinImage(fileName, &m_arrowRWidth, &m_arrowRHeight);
    return m_arrowR ? 1 : 0;
}
int MAirBladder::LoadArrowRImage(UINT id, const wchar_t* type) {
    m_arrowR = LayeredPopup::LoadResourceImage(id, type, &m_arrowRWidth, &m_arrowRHeight);
    return m_arrowR ? 1 : 0;
}
int MAirBladder::LoadArrowTImage(const wchar_t* fileName) {
    m_arrowT = LayeredPopup::LoadSkinImage(fileName, &m_arrowTWidth, &m_arrowTHeight);
    return m_arrowT ? 1 : 0;
}
int MAirBladder::LoadArrowTImage(UINT id, const wchar_t* type) {
    m_arrowT = LayeredPopup::LoadResourceImage(id, type, &m_arrowTWidth, &m_arrowTHeight);
    return m_arrowT ? 1 : 0;
}

void MAirBladder::SetBackMode(int mode, int value) {
    m_backMode = mode;
    m_backValue = value;
}

void MAirBladder::SetupRegion(int radius) { WindowStyle::ApplyRoundRegion(m_hWnd, radius); }

// --- Font --------------------------------------------------------------------------------------

void MAirBladder::LoadTempFont() {
    // The library's embedded font, in a private collection that lives with the bubble. When
    // it cannot be loaded the library's default family stands in (the paint manager's rule:
    // installed, else none), and as a last resort the system's generic sans serif, so the
    // text is still measured and drawn.
    m_fontFamily = m_fonts->AddResource(kFontName, kFontResource);
    // AddResource failed, so the default family is tried next.
    if (m_fontFamily == nullptr) m_fontFamily = m_fonts->FindDefault();
    if (m_fontFamily == nullptr) {
        m_fontFamily = const_cast<Gdiplus::FontFamily*>(Gdiplus::FontFamily::GenericSansSerif());
    }
}

// --- Message and layout ------------------------------------------------------------------------

int MAirBladder::SetAirBladderMsg(const std::wstring& text, CPoint point, AIRBLADDER_TYPE type,
                                  AIRBLADDER_MODE mode) {
    // An unchanged message returns without refitting or restarting the hide timer, so a repeated
    // call does not extend how long the bubble stays up.
    if (text == m_text && point.x == m_point.x && point.y == m_point.y && type == m_type &&
        mode == m_mode) {
        return 1;
    }
    ResetFormat();
    m_text = text;
    m_point = point;
    m_type = type;
    m_mode = mode;
    AutoFit();
    // A timer with the same id replaces the running one, so each new message restarts the hide
    // delay. Type 4 sets no timer.
    if (type != 4) SetTimer(kHideTimer, kHideTime, nullptr);
    return 1;
}

void MAirBladder::AutoFit() {
    // Empty text leaves the window where it was and does not redraw it.
    if (m_text.empty()) return;
    // The font is loaded here if OnInitDialog has not done it yet.
    if (m_fontFamily == nullptr) LoadTempFont();
    const Gdiplus::Font font(m_fontFamily, kFontPixels, Gdiplus::FontStyleRegular,
                             Gdiplus::UnitPixel);
    const Gdiplus::Size bounds = MRender::GetTextBounds(font, *m_format, m_text);
    const int tw = bounds.Width;
    const int lh = bounds.Height;
    // The line count is the number of newlines plus one, and the text height is that count times
    // the measured height lh.
    const int n = 1 + static_cast<int>(std::count(m_text.begin(), m_text.end(), L'\n'));
    const int th = n * lh;
    m_lineHeight = lh;
    m_lineCount = n;
    // A single line, or mode 4, is centred both ways in the layout box.
    if (n == 1 || m_mode == 4) {
        m_format->SetAlignment(Gdiplus::StringAlignmentCenter);
        m_format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }
    const int x = m_point.x;
    const int y = m_point.y;
    CRect place;
    switch (m_mode) {
    // Mode 1 starts at the point and is centred on it vertically. For example, point (100, 200)
    // with tw 80 and th 20 gives (100, 180, 220, 220).
    case 1: place = CRect(x, y - th / 2 - 10, x + tw + 40, y - th / 2 - 10 + th + 20); break;
    // Mode 2 ends at the point's x, with its top 27 pixels above y. For example, x 300, y 200, tw
    // 80, th 20 gives (180, 173, 300, 213).
    case 2: place = CRect(x - tw - 40, y - 27, x, y - 27 + th + 20); break;
    // Mode 3 hangs below the point, starting 25 pixels left of it and tw + 40 wide.
    case 3: place = CRect(x - 25, y, x + tw + 15, y + th + 30); break;
    case 4:
        // Mode 4 is centred on the point's x, tw + 30 wide, with its bottom at the point's y.
        place = CRect(x - (tw + 30) / 2, y - th - 20, x - (tw + 30) / 2 + tw + 30, y);
        break;
    case 5:
        // Mode 5 is th - 35 tall and counts two lines fewer. For example, n 3 and lh 20 give a
        // height of 25 and m_lineCount 1.
        place = CRect(x, y - 10, x + tw + 40, y - 10 + th - 35);
        m_lineCount = n - 2;
        break;
    default: break;
    }
    // Moving resizes the window, and OnPaint then builds a canvas from the new client size and
    // presents it.
    MoveWindow(place, 1);
    OnPaint();
}

// --- Painting ----------------------------------------------------------------------------------

int MAirBladder::OnPaint() {
    if (!IsLive() || IsIconic()) return 1;
    LayeredPopup::PaintScope paint(m_hWnd);
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    LayeredPopup::Canvas canvas(width, height);
    if (!canvas) return 1;
    ::SetBkMode(canvas.dc(), TRANSPARENT);
    Gdiplus::Graphics& graphics = canvas.graphics();
    if (m_bkImage && m_bkImage->GetLastStatus() == Gdiplus::Ok) {
        // The background is stretched over the client minus one pixel on the right and bottom,
        // with kBorder as the frame border.
        MRender::DrawImageFrame(graphics, m_bkImage.get(), CRect(0, 0, width - 1, height - 1), 0,
                                0, m_bkWidth, m_bkHeight, kBorder);
    }
    if (!m_text.empty() && m_fontFamily != nullptr) {
        const Gdiplus::Font font(m_fontFamily, kFontPixels, Gdiplus::FontStyleRegular,
                                 Gdiplus::UnitPixel);
        const Gdiplus::SolidBrush white(Gdiplus::Color(0xFFFFFFFF));
        graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintClearTypeGridFit);
        const int n = m_lineCount;
        // The box has 8-pixel side margins and centres n lines vertically, shifted by n - 1. For
        // example, height 60, n 2 and lh 20 give a top of 11 and a box height of 42.
        const Gdiplus::RectF layout(
            8.0f, static_cast<Gdiplus::REAL>((height - n * m_lineHeight) * 0.5 + n - 1),
            static_cast<Gdiplus::REAL>(width - 16),
            static_cast<Gdiplus::REAL>(n * m_lineHeight + 2));
        graphics.DrawString(m_text.c_str(), static_cast<INT>(m_text.size()), &font, layout,
                            m_format.get(), &white);
    }
    canvas.Present(m_hWnd);
    return 1;
}

// --- Messages ----------------------------------------------------------------------------------

int MAirBladder::OnInitDialog() {
    LoadTempFont();
    return 1;
}

int MAirBladder::OnCreate(CREATESTRUCTW*) {
    WindowStyle::MakeBorderless(m_hWnd, true);
    return 1;
}

int MAirBladder::OnSize(UINT type, int, int) {
    LayeredPopup::OnSize(m_hWnd, type);
    return 1;
}

void MAirBladder::OnTimer(UINT_PTR id) {
    if (id != kHideTimer) return;
    // The hide timer fires only once: it is killed on its first tick.
    KillTimer(kHideTimer);
    if (IsWindowVisible()) ShowWindow(SW_HIDE);
}

int MAirBladder::OnKillFocus(HWND) {
    // Losing focus hides the bubble in every mode but 5, and stops the hide timer in all of them.
    if (m_mode != 5) ShowWindow(SW_HIDE);
    KillTimer(kHideTimer);
    return 1;
}

}  // namespace Vela
