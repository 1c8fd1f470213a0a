// ListEditWindow: the native edit window of a list's in-place edit (MListBox::ShowEdit). A
// window of the library's class "FSEditWindow", a super class of the system's "Edit" (the
// class the edit box's window has too; whichever registers it first, the other finds it).
//
// It reports to its owner, the list: Enter ends the edit (the list loses the focus), a text
// change becomes the list's title; it never drops a typed character and sends no
// notification of its own. The colour messages, reflected by the paint manager (+0x2000),
// draw the owner's text colour on the window's own background colour.
//
// Lifetime: made by the list on its first in-place edit and kept, hidden, between edits. Its
// native window's destruction deletes the wrapper (and tells a remaining owner, which lets go
// of it). The list clears the owner before it destroys the window, so a dying list hears
// nothing from it.
#pragma once

#include <windows.h>

#include <string>

#include "render/Handles.h"
#include "vela/Geometry.h"
#include "vela/MWindow.h"

namespace Vela {

class MListBox;

class ListEditWindow : public MWindow {
public:
    // owner: not owned; background and text: GDI colours.
    ListEditWindow(MListBox* owner, COLORREF background, COLORREF text);
    ~ListEditWindow() override;

    const wchar_t* GetWindowClassName() const override;  // "FSEditWindow"
    const wchar_t* GetSuperClassName() const override;   // "Edit"
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // The wrapper deletes itself once its window is gone.
    void OnDestroyMessage(HWND hwnd) override;

    // Creates the window over rect (host client coordinates, or the screen's for a popup).
    // Sets the font (owned from here), text limit, text, margins and the enabled state, shows
    // it without activating and gives it the focus. Null when it could not be made.
    HWND CreateOver(HWND host, CRect rect, DWORD style, HFONT font, const std::wstring& text,
                    int enabled);
    void SetOwner(MListBox* owner);  // null: report to nobody
    void SetColors(COLORREF background, COLORREF text);
    std::wstring GetText() const;

private:
    long OnColor(HDC dc);

    MListBox* m_owner;                 // not owned
    GdiObject<HBRUSH> m_brush;         // owned: in m_background, made on first use
    GdiObject<HFONT> m_font;           // owned: the window's font
    int m_created = 0;
    int m_limit = 120;
    COLORREF m_background;
    COLORREF m_text;
};

}  // namespace Vela
