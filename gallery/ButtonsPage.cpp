// Buttons: image buttons (an icon and a hover bubble, a disabled one, the stretched second
// kind), help buttons whose titles show in the bubble, and spin fields (default range, a
// range around zero, disabled). The right part of the page is left for the further button
// kinds and the colour swatches and palette.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/MSpinButton.h"
#include "vela/MText.h"

namespace Gallery {
namespace {

class ButtonsPage : public Page {
public:
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        const int left = area.left + 8;
        int top = area.top + 4;

        Heading(dialog, id++, Vela::CRect(left, top, left + 200, top + 22), L"Image buttons");
        top += 28;
        const struct {
            const wchar_t* title;
            bool icon;
            int enabled;
        } images[] = {{L"Settings", true, 1}, {L"", false, 1}, {L"Off", true, 0}};
        for (int i = 0; i < 3; ++i) {
            const int x = left + i * 50;
            auto* button = static_cast<Vela::CImageButton*>(dialog.CreateControl(
                L"CImageButton", id++, Vela::CRect(x, top, x + 40, top + 30), images[i].title, 1,
                images[i].enabled));
            button->SetImage(L"img_image_button.png", 4);
            if (images[i].icon) button->SetIconImage(L"img_button_icon.png", 1);
            button->SetAlrBladderMode(1);
            controls.push_back(button);
        }
        for (int i = 0; i < 2; ++i) {
            const int x = left + i * 58;
            auto* button = static_cast<Vela::CImageButton2*>(dialog.CreateControl(
                L"CImageButton2", id++, Vela::CRect(x, top + 40, x + 48, top + 64), L"", 1, 1));
            button->SetImage(L"img_image_button2.png", 4);
            button->SetEnabled(i == 0 ? 1 : 0);
            controls.push_back(button);
        }
        top += 76;

        Heading(dialog, id++, Vela::CRect(left, top, left + 200, top + 22), L"Help buttons");
        top += 28;
        const wchar_t* const helps[] = {L"The help button's title\nshows in the bubble",
                                        L"Another help button"};
        for (int i = 0; i < 2; ++i) {
            const int x = left + i * 30;
            auto* help = static_cast<Vela::CHelpButton*>(dialog.CreateControl(
                L"CHelpButton", id++, Vela::CRect(x, top, x + 20, top + 20), helps[i], 1, 1));
            help->SetImage(L"img_help.png", 1);
            controls.push_back(help);
        }
        top += 32;

        Heading(dialog, id++, Vela::CRect(left, top, left + 200, top + 22), L"Spin fields");
        top += 28;
        const struct {
            int minimum, maximum, value, enabled;
        } spins[] = {{1, 100, 5, 1}, {-50, 50, -3, 1}, {1, 100, 42, 0}};
        for (int i = 0; i < 3; ++i) {
            const int y = top + i * 34;
            auto* spin = static_cast<Vela::MSpinButton*>(dialog.CreateControl(
                L"MSpinButton", id++, Vela::CRect(left, y, left + 100, y + 26), L"", 1, 1));
            spin->SetImage(L"img_spin.png", 4);
            spin->SetRange(spins[i].minimum, spins[i].maximum);
            spin->SetCurValue(spins[i].value);
            spin->SetEnabled(spins[i].enabled);
            controls.push_back(spin);
        }
    }

private:
    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
        controls.push_back(label);
    }
};

const PageRegistration<ButtonsPage> kRegistration(L"buttons", L"Buttons");

}  // namespace

}  // namespace Gallery
