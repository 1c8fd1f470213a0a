// Text and lists: edit boxes - a name with a placeholder, a password shown as dots, a number
// of at most three digits, a note over several lines and a search box whose icon clears it.
// Light text on the native edit's dark background while typing, as in the frame around it.
// The right part of the page is left for the lists.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/MEdit.h"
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
};

const PageRegistration<TextPage> kRegistration(L"text", L"Text and lists");

}  // namespace

}  // namespace Gallery
