// What the edit box tests share:
//   EditHost   a window with its paint manager (harness HostWindow) that records the
//              notifications and repaint requests its controls send it, and where the
//              pointer last moved in it
//   EditSkins  the edit frame strip and the icon strip, written into the skin folder
//   FindEdit   the native edit window ("FSEditWindow") of a host: its child, or its popup
#pragma once

#include <windows.h>

#include <vector>

#include "harness/HostWindow.h"
#include "vela/MEdit.h"
#include "vela/controls/SkinKit.h"

namespace EditTest {

// The window's background (GDI colour).
constexpr COLORREF kBackground = RGB(24, 28, 36);

struct Sent {
    unsigned long id, code;
};

class EditHost : public Harness::HostWindow {
public:
    explicit EditHost(Vela::CRect place, bool layered = false);

    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    long OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                       long lParam) override;
    long OnControlUpdate(Vela::CRect rect, int flag, Vela::MControl* control) override;

    // An edit box at the top of the window.
    Vela::MEdit* AddEdit(unsigned id, Vela::CRect rect, const wchar_t* placeholder);
    // The codes sent so far, in order, and how many of them were code.
    std::vector<unsigned long> Codes() const;
    int Count(unsigned long code) const;

    std::vector<Sent> notes;
    POINT lastMove = {-1, -1};  // of the last WM_MOUSEMOVE the window took
    std::vector<const Vela::MControl*> updatesFrom;  // compared, never dereferenced
};

// Frame i of the edit strip is one colour (kFrameColors[i]); the icon strip has four frames
// of kIconSize x kIconSize.
constexpr int kFrameSize = 16;
constexpr DWORD kFrameColors[4] = {0x203040, 0x405060, 0x306090, 0x602020};
constexpr int kIconSize = 12;
constexpr DWORD kIconColors[4] = {0xC0C0C0, 0xE0E000, 0x00E0E0, 0x404040};
extern const wchar_t kEditStrip[];
extern const wchar_t kIconStrip[];

class EditSkins {
public:
    EditSkins();

private:
    VelaDialogTest::SkinFiles m_files;
};

// The host's native edit window, or null.
HWND FindEdit(HWND host);

}  // namespace EditTest
