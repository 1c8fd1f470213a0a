// CRadioButton: a check box's shape whose value is one of a group: checking it unchecks the
// other radio buttons of its group among its siblings (the parent's control list, or for a
// button at the top of a dialog the dialog's). Its class name is "RadioButton".
//
// The glyph is drawn scaled by the library's scale value, the title with GDI text output in
// the button's GDI font.
#pragma once

#include <string>

#include "vela/CCheckButton.h"
#include "vela/VelaExport.h"

namespace Vela {

class VELA_API CRadioButton : public CCheckButton {
public:
    CRadioButton(MObject* parent, unsigned id, CRect rect, const wchar_t* title, int visible,
                 int enabled);
    ~CRadioButton() override;

    const wchar_t* GetClassNameW() const override;  // "RadioButton"

    // Only while enabled: a change (either way) first unchecks the group. Returns the value.
    int SetCheck(int check) override;
    // Stores the value whatever the enabled flag, without touching the group.
    void SetControlCheck(int check);
    void SetGroupName(const wchar_t* name);  // null: the empty name
    std::wstring GetGroupName() const;
    // Unchecks every other radio button of the same group (exact name) among the siblings;
    // this button's own value stays. 0 without a parent, else 1.
    int ResetGroupCheck();

protected:
    void Activate() override;
    void ActivateByKey() override;
    void PaintGlyph(HDC cache, int slot, CRect rect) override;
    void PaintTitle(HDC cache, int slot, CRect rect) override;

private:
    CSize GlyphSize() const;  // a frame at the library's scale

    std::wstring m_group;
};

}  // namespace Vela
