// MEdit: a text box. It draws its frame (four frames of the image strip: normal, hover,
// editing, disabled, as nine-part frames), its text (or a grey placeholder while the text is
// empty) and an optional icon strip at its right; while the user types, a native edit window
// ("FSEditWindow") lies over its text area.
//
// Notifications to the parent (wParam 0, lParam 0), each the last thing the edit box does:
//   Notify::kPress      the left button went down on the text area (editing starts), or
//                       the space bar while it has the focus
//   Notify::kClick      released on the text area after that press; after kPress for the
//                       space bar
//   Notify::kIconPress  the left button went down on the icon (editing ends first)
//   Notify::kIconClick  released on the icon
//   Notify::kTextChange the native edit's text changed while editing
//   Notify::kEditEnd    editing ended: the native edit lost the focus, took Enter, or
//                       HideEdit hid it
//   Notify::kEditBegin  editing started (ShowEdit)
//
// Editing starts with a press on the text area, SetControlFocus(1) (Tab) or ShowEdit, and
// ends with HideEdit: a press or release on the icon, SetControlFocus(0), GetControlTitle.
// HideEdit takes the edit's text as the title. Read-only and disabled boxes never show the
// native edit. The modes, the limit, the password character and the font reach a native
// edit that exists already each time it is shown.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "vela/MControlFont.h"
#include "vela/VelaExport.h"

namespace Vela {

class EditWindow;
struct EditSettings;

class VELA_API MEdit : public MControlFont {
public:
    enum State { StateNormal = 0, StateHover = 1, StateEditing = 2, StateDisabled = 3 };

    // text is the placeholder; the title (the edit text) starts empty. Response 1, tab stop 1,
    // text colour 0xFE050505.
    MEdit(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int visible,
          int enabled);
    // Destroys the native edit (telling it first that it has no owner any more), the icon
    // and the GDI font; no notification and no repaint request.
    ~MEdit() override;

    // --- Overridables ----------------------------------------------------------------------
    int DrawControl(HDC& target, CRect clip) override;
    int SetControlFocus(int focus) override;
    void SetControlRect(CRect rect) override;
    // A hidden box ends editing: no edit window stays over what shows in its place.
    void SetControlVisible(int visible) override;
    void SetControlEnabled(int enabled) override;
    int OnControlMouseMove(unsigned flags, CPoint point) override;
    int OnControlLButtonDown(unsigned flags, CPoint point) override;
    int OnControlLButtonUp(unsigned flags, CPoint point) override;
    int OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) override;

    // --- Text ------------------------------------------------------------------------------
    // Stores the title without a repaint (null: empty).
    void SetEditText(const wchar_t* text);
    // The native edit's text while it is shown, else the title.
    std::wstring GetEditText();
    void SetTipInfo(const wchar_t* text);  // the placeholder
    std::wstring GetTipInfo() const;

    // --- Modes and appearance: plain stores, no repaint -----------------------------------
    void EnablePassWord(int enable);
    int IsPassWordMode() const;
    void EnableMultLine(int enable);
    int IsMultLineMode() const;
    void SetReadOnly(int readOnly);
    int IsReadOnly() const;
    void SetNumberOnly(int numbersOnly);
    int IsNumberOnly() const;
    void EnableCharMessage(int enable);  // 0: the native edit drops every typed character
    int GetCharMessage() const;
    void SetLimitText(int limit);
    int GetLimitText() const;
    void SetPassWordChar(wchar_t c);
    wchar_t GetPassWordChar() const;
    void SetEditBKColor(COLORREF color);  // 0xFFFFFFFF: the native edit paints its own
    COLORREF GetEditBKColor() const;
    void SetFrameBorder(int border);  // of the nine-part frame
    int GetState() const;
    int GetIconState() const;

    // The GDI font from the inherited name, size and style; or from the arguments. The
    // native edit gets the new font before the old one is deleted.
    void SetEditFont();
    void SetEditFont(const wchar_t* name, int size, int bold, int underline, int italic);
    HFONT GetDefaultFont();  // built once, kept
    COLORREF GetEditTextColor() const;  // the text colour as a GDI colour
    // Fixes the text rectangle (client coordinates); otherwise it follows the control.
    void SetTextRect(CRect rect);
    CRect GetTextRect();
    CRect GetIconRect() const;
    // An icon strip of count frames from the skin folder: 1, or 0 (no icon then).
    int SetIconImage(const wchar_t* name, int count);
    // Takes window as this box's edit window (owned); the one it had is destroyed.
    void SetEditWindow(EditWindow* window);

    // --- Editing ---------------------------------------------------------------------------
    void ShowEdit();
    void HideEdit();
    int IsEditFocused();  // the native edit exists, is shown and has the keyboard focus

protected:
    void SetControlTitle(const wchar_t* title) override;
    // Ends editing first, so the title is what was typed.
    std::wstring GetControlTitle() override;

private:
    class Link;  // the edit window's view of this box

    CRect CalcTextRect();
    void CalcIconRect();
    CRect EditRect();  // the native edit's place (screen coordinates over a layered host)
    void OpenEditWindow();
    EditSettings Settings();  // what the native edit is given each time it is shown
    bool EditShown() const;
    int ChangeState(int state, int iconState);  // repaint request (update 0) on a change
    void PaintFrameSlot(HDC cache, int slot, CRect rect);
    void PaintTextSlot(HDC cache, int slot, CRect rect);
    // What the edit window reports (Link).
    void OnEditEnded();
    void OnEditChanged();
    void OnEditWindowGone();

    std::wstring m_placeholder;
    int m_password = 0;
    int m_multiLine = 0;
    int m_readOnly = 0;
    int m_numbersOnly = 0;
    int m_charMessage = 1;
    int m_limit = 120;
    wchar_t m_passwordChar = 0xA1F1;
    COLORREF m_editBack = 0x222527;
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> m_editFont;  // owned
    int m_state = StateNormal;
    int m_frameBorder = 4;
    std::unique_ptr<Gdiplus::Image> m_icon;  // owned
    int m_iconFrameWidth = 0;
    int m_iconHeight = 0;
    int m_iconCount = 4;
    CRect m_iconRect;
    CRect m_textRect;
    int m_textRectFixed = 0;
    int m_iconState = 0;
    std::unique_ptr<Link> m_link;  // owned
    EditWindow* m_editWindow = nullptr;  // owned: closed (EditWindow::Close), never deleted
};

}  // namespace Vela
