// Text and lists: edit boxes - a name with a placeholder, a password shown as dots, a number
// of at most three digits, a note over several lines and a search box whose icon clears it.
// Light text on the native edit's dark background while typing, as in the frame around it.
// Under them the class names the factories make, in a drop-down list of its own; on the right
// a list of 1,000 items with icons on a light panel, edited in place by a double click, and a
// combo box of eight items whose drop-down window (a CComboBoxWnd) opens below it.
#include <memory>
#include <string>

#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CArea.h"
#include "vela/CComboBoxList.h"
#include "vela/ControlClasses.h"
#include "vela/MComboBox.h"
#include "vela/MEdit.h"
#include "vela/MImageList.h"
#include "vela/MListBox.h"
#include "vela/Manager.h"
#include "vela/MText.h"
#include "vela/Notify.h"

namespace Gallery {
namespace {

const Gdiplus::Color kHeading(0xFF8C97A8);
const Gdiplus::Color kText(0xFFE6EAF0);
const int kWidth = 260;

class TextPage : public Page {
public:
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        const int left = area.left + 8;
        Heading(dialog, id++, Vela::CRect(left, area.top + 4, left + kWidth, area.top + 26),
                L"Edit boxes");
        int top = area.top + 32;
        Edit(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 32), L"Name");
        top += 42;
        Vela::MEdit* password =
            Edit(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 32), L"Password");
        password->EnablePassWord(1);
        password->SetPassWordChar(0x25CF);
        top += 42;
        Vela::MEdit* number = Edit(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 32),
                                   L"Number, up to 3 digits");
        number->SetNumberOnly(1);
        number->SetLimitText(3);
        top += 42;
        Vela::MEdit* note = Edit(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 84),
                                 L"A note over several lines");
        note->EnableMultLine(1);
        top += 94;
        m_search = id;
        Vela::MEdit* search =
            Edit(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 32), L"Search");
        search->SetIconImage(L"img_edit_search.png", 4);

        // Under them a drop-down list on its own (a CComboBoxList, what a combo box's
        // CComboBoxWnd holds), of every class name the factories make (vela/ControlClasses.h).
        top += 44;
        Heading(dialog, id++, Vela::CRect(left, top, left + kWidth, top + 22), L"Class names the factories make");
        auto* names = static_cast<Vela::CComboBoxList*>(dialog.CreateControl(
            L"CComboBoxList", id++, Vela::CRect(left, top + 26, left + kWidth, area.bottom - 4), L"", 1, 1));
#define VELA_GALLERY_NAME(Class, Factories, Arguments) \
    names->AddItem(L## #Class, 0, L"", 0xFF000000);
        VELA_CONTROL_CLASSES(VELA_GALLERY_NAME)
#undef VELA_GALLERY_NAME
        names->SetTextColor(kText);
        controls.push_back(names);

        {
            const int left = area.right - 300, top = area.top + 8;  // the column, 300 wide
            const int width = 296;

            // The list: 1,000 items on a light panel in dark text, each with one of four
            // icons, edited in place by a double click (its editor draws the list's text
            // colour on 0xF8F8F7).
            const Vela::CRect panelRect(left, top, left + width, top + 248);
            auto* panel = static_cast<Vela::CArea*>(
                dialog.CreateArea(L"CArea", id++, panelRect, L"", 1, 1));
            panel->SetTransparent(0, 0, RGB(0xF1, 0xF3, 0xF6));  // opaque, light
            panel->SetFrame(1, Gdiplus::Color(0xFFB8C0CC), 1);
            controls.push_back(panel);

            m_icons = std::make_unique<Vela::MImageList>();
            for (int i = 0; i < 4; ++i) {
                const std::wstring path = Vela::Manager::GetSkinFolder() + L"img_list_icon" +
                                          std::to_wstring(i + 1) + L".png";
                m_icons->AddImage(path.c_str(), i, 1);  // one frame each, ids 0 .. 3
            }
            m_icons->SetDrawImgSize(20, 20);

            auto* list = static_cast<Vela::MListBox*>(dialog.CreateControl(
                L"MListBox", id++,
                Vela::CRect(panelRect.left + 1, panelRect.top + 4, panelRect.right - 1,
                            panelRect.bottom - 4),
                L"", 1, 1));
            list->SetImage(L"img_list.png", 4);  // frame 1 frames the editor
            list->SetImageList(m_icons.get());
            list->SetTextColor(Gdiplus::Color(0xFF1E2631));  // dark text, the editor's too
            list->EnableShowEdit(1);
            for (int i = 0; i < 1000; ++i) {
                list->AddString((L"Item " + std::to_wstring(i)).c_str(), i, i % 4);
            }
            controls.push_back(list);

            // The combo box of eight items under it; its drop-down opens below it.
            auto* combo = static_cast<Vela::MComboBox*>(dialog.CreateControl(
                L"MComboBox", id++, Vela::CRect(left, top + 262, left + width, top + 292), L"",
                1, 1));
            combo->SetImage(L"img_combo.png", 4);       // its arrow in the right 32 pixels
            combo->SetBackImage(L"img_combo_popup.png");  // the drop-down, nine parts (6)
            const wchar_t* const choices[] = {L"Celsius",  L"Fahrenheit", L"Kelvin",
                                              L"Rankine",  L"Delisle",    L"Newton",
                                              L"Réaumur",  L"Rømer"};
            for (int i = 0; i < 8; ++i) combo->AddItem(choices[i], i, L"", 0xFF000000);
            combo->SetCurSel(0);
            controls.push_back(combo);
        }
    }

    // The search icon's release clears the search box.
    bool Notified(unsigned id, unsigned code, unsigned long) override {
        if (id != m_search || code != Vela::Notify::kIconClick) return false;
        for (Vela::MControl* control : controls) {
            if (control->GetControlID() == id) static_cast<Vela::MEdit*>(control)->SetTitle(L"");
        }
        return true;
    }

private:
    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(kHeading);
        controls.push_back(label);
    }
    Vela::MEdit* Edit(GalleryDialog& dialog, unsigned id, Vela::CRect rect,
                      const wchar_t* placeholder) {
        auto* edit = static_cast<Vela::MEdit*>(
            dialog.CreateControl(L"MEdit", id, rect, placeholder, 1, 1));
        edit->SetImage(L"img_edit.png", 4);
        edit->SetTextColor(kText);
        edit->SetFontWidth(15);
        edit->SetEditFont();
        controls.push_back(edit);
        return edit;
    }

    unsigned m_search = 0;

    std::unique_ptr<Vela::MImageList> m_icons;  // owned: the list's icons, as long as the page
};

const PageRegistration<TextPage> kRegistration(L"text", L"Text and lists");

}  // namespace

}  // namespace Gallery
