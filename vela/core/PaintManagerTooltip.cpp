// PaintManager: the system tooltip over the client area and the bubble.
#include "vela/PaintManager.h"

#include <commctrl.h>

#include "vela/MAirBladder.h"

namespace Vela {
namespace {

// The common controls are loaded with the first tooltip: most windows never show one, and
// the module costs a window program about 2 MiB of private memory under Wine. Loaded from
// the system folder (still redirected to the version the executable's manifest asks for).
bool RegisterTooltipClass() {
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    static const InitFn init = [] {
        HMODULE module = ::LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return module != nullptr ? reinterpret_cast<InitFn>(reinterpret_cast<void*>(
                                       ::GetProcAddress(module, "InitCommonControlsEx")))
                                 : nullptr;
    }();
    const INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_WIN95_CLASSES};
    return init != nullptr && init(&classes) != FALSE;
}

}  // namespace

// --- Tooltip -----------------------------------------------------------------------------------

void PaintManager::SetTooltip(const std::wstring& text, CRect) {
    // The tool always covers the whole client area; the control's rectangle is not used.
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = m_hwnd;
    tool.uId = kTooltipToolId;
    if (text.empty()) {
        if (m_tooltip != nullptr) {
            tool.lpszText = const_cast<wchar_t*>(L"");
            ::SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
            ::SendMessageW(m_tooltip, TTM_ACTIVATE, FALSE, 0);
        }
        return;
    }
    if (m_hwnd == nullptr) return;
    if (m_tooltip == nullptr) {
        if (!RegisterTooltipClass()) return;
        m_tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, TOOLTIPS_CLASSW,
                                      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd,
                                      nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (m_tooltip == nullptr) return;
        ::SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, 256);
        ::SendMessageW(m_tooltip, TTM_SETTIPBKCOLOR, 0xFFFFFF, 0);
        tool.uFlags = TTF_PARSELINKS;
        ::GetClientRect(m_hwnd, &tool.rect);
        tool.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_PARSELINKS;
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    ::SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    if (::GetACP() == 936) {
        RECT margin = {2, 3, 0, 0};
        ::SendMessageW(m_tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    }
    ::SendMessageW(m_tooltip, TTM_ACTIVATE, TRUE, 0);
}

void PaintManager::SetTooltipCtrlID(int id) { m_tooltipCtrlId = id; }
int PaintManager::GetTooltipCtrlID() { return m_tooltipCtrlId; }

void PaintManager::ClearTooltip() {
    if (m_tooltip != nullptr) {
        TOOLINFOW tool = {};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = m_hwnd;
        tool.uId = kTooltipToolId;
        tool.lpszText = const_cast<wchar_t*>(L"");
        ::SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
        ::SendMessageW(m_tooltip, TTM_ACTIVATE, FALSE, 0);
    }
    m_tooltipCtrlId = 0;
}

// --- Bubble ------------------------------------------------------------------------------------

int PaintManager::SetAirBladderMsg(const std::wstring& text, CPoint point, int type, int mode) {
    if (m_hwnd == nullptr) return 0;
    if (!m_bubble) m_bubble = std::make_unique<MAirBladder>();
    // The window goes with its owner, the host window: a new host window gets a new bubble
    // window (and the images again).
    if (m_bubble->GetSafeHwnd() == nullptr || !::IsWindow(m_bubble->GetSafeHwnd())) {
        // Created hidden (popup, clip siblings and children, 0x80; not visible): a window
        // created visible is activated, which takes the activation from the host window and
        // so ends the hover of a control that shows the bubble without activating it
        // (SW_SHOWNOACTIVATE). ShowAirBladder shows it.
        if (m_bubble->Create(m_hwnd, L"AirBladder Window", 0x86000080, 0, CRect()) == nullptr) {
            return 0;
        }
        m_bubble->LoadBKImage(L"img_tip_bk.png");
        m_bubble->LoadArrowLImage(L"img_tip_arrow_left.png");
        m_bubble->LoadArrowRImage(L"img_tip_arrow_right.png");
        m_bubble->LoadArrowTImage(L"img_tip_arrow_top.png");
    }
    return m_bubble->SetAirBladderMsg(text, point, type, mode);
}

int PaintManager::ShowAirBladder(int show, int key) {
    if (!m_bubble) return 0;
    if (key != 0) {
        if (!show && key != m_bubbleKey) return 0;
        m_bubbleKey = key;
    }
    return m_bubble->ShowWindow(show);
}

}  // namespace Vela
