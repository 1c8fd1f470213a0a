// EditWindow: the native edit window "FSEditWindow" (a super class of the system's "Edit")
// that a windowless control puts over its text area while the user types in it.
// EditWindowOwner: what the edit window asks of the control it edits for.
// EditSettings: what the control applies to the edit window each time it shows it.
//
// How an owner uses it (MEdit does so; a list's in-place editor can do the same):
//
//     m_editWindow = EditWindow::Open(this, host, layered, rect, style, settings);
//     ...                               // shown, moved, hidden, read back as needed
//     m_editWindow->Close();            // owner cleared first, then destroyed
//
// The window deletes itself when its native window is finally destroyed (by Close, or with
// its host window), after telling its owner (OnEditWindowGone), unless the owner has let go
// of it before. Close clears the owner before it destroys the window, so a control that is
// being deleted hears nothing from the window's last messages (the focus it loses, its
// destruction).
//
// The edit's command and colour messages reach the window back through the host's paint
// manager, which sends a child window's WM_COMMAND, WM_CTLCOLOREDIT and WM_CTLCOLORSTATIC
// back to it with 0x2000 added.
#pragma once

#include <windows.h>

#include <string>

#include "base/UniqueHandle.h"
#include "vela/Geometry.h"
#include "vela/MWindow.h"

namespace Vela {

class EditWindowOwner {
public:
    virtual ~EditWindowOwner() = default;
    // 0 drops every typed character.
    virtual int AcceptsCharacters() = 0;
    // The edit lost the keyboard focus, or Enter was pressed in it.
    virtual void OnEditEnded() = 0;
    // The edit's text changed (EN_CHANGE).
    virtual void OnEditChanged() = 0;
    // The edit's background (0x00BBGGRR; 0xFFFFFFFF: the edit paints its own) and text colour.
    virtual COLORREF EditBackColor() = 0;
    virtual COLORREF EditTextColor() = 0;
    // The edit window's native window is gone; the window deletes itself after this call.
    virtual void OnEditWindowGone() = 0;
};

struct EditSettings {
    HFONT font = nullptr;  // not owned
    int limit = 120;
    wchar_t passwordChar = 0;  // 0: text shows in clear
    int readOnly = 0;
    int numbersOnly = 0;
    int enabled = 1;
};

class EditWindow : public MWindow {
public:
    // Creates the native edit over rect (client coordinates of host; screen coordinates when
    // layered, where the edit is a popup, since a layered window shows no child windows)
    // with the edit styles given (ES_...), applies settings, empties its modified flag and
    // margins, shows it without activating it and gives it the focus. Null when the window
    // cannot be created.
    static EditWindow* Open(EditWindowOwner* owner, HWND host, bool layered, CRect rect,
                            DWORD editStyle, const EditSettings& settings);

    // Clears the owner, then destroys the native window (which deletes this object).
    void Close();
    // No owner: the window tells nobody anything from now on.
    void SetOwner(EditWindowOwner* owner);

    // Font, limit, password character, read-only and numbers-only, and enabling, onto the
    // live window: a setting made after the window was created reaches it.
    void Apply(const EditSettings& settings);
    // The whole text, read by its length (WM_SETTEXT is not held to the limit).
    std::wstring Text() const;
    // The text, the caret at its end, shown and focused.
    void ShowWithText(const std::wstring& text);
    // Visible and holding the keyboard focus.
    bool HasFocus() const;

    // --- MWindow ---------------------------------------------------------------------------
    const wchar_t* GetWindowClassName() const override;  // "FSEditWindow"
    const wchar_t* GetSuperClassName() const override;   // "Edit"
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    void OnDestroyMessage(HWND hwnd) override;

private:
    EditWindow(EditWindowOwner* owner, bool layered);
    ~EditWindow() override;
    long Handle(UINT message, WPARAM wparam, LPARAM lparam);
    long OnColor(HDC dc);

    EditWindowOwner* m_owner;  // not owned
    bool m_layered;
    Base::GdiObject<HBRUSH> m_brush;  // owned: the background, made on first use
    bool m_created = false;
    bool m_gone = false;  // the native window was finally destroyed
    int m_depth = 0;      // messages being handled, nested
};

}  // namespace Vela
