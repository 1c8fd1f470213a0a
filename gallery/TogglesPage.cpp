// Toggles: check boxes (enabled, checked or not, disabled both ways), two radio groups and a
// disabled radio button, switches enabled (on and off) and disabled; each row is labelled by
// its kind, which a click does not change. Tab and space reach them, and the focused one
// shows the focus mark.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CCheckButton.h"
#include "vela/CRadioButton.h"
#include "vela/CSwitchButton.h"
#include "vela/MText.h"

namespace Gallery {
namespace {

// The text colour Style gives every check box and radio button; headings take the dimmer
// 0xFF8C97A8 in Heading.
const Gdiplus::Color kLabel(0xFFC9D1DC);

// Builds three columns, check boxes on the left, radio groups in the middle and switches on the
// right, and pushes each control it makes into controls.
class TogglesPage : public Page {
public:
    // Takes one id per control or label from id, in creation order: twenty-one in all, from one
    // heading, four check boxes, two headings with six radios, one lone radio, one heading and
    // three switches with three labels.
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        const int left = area.left + 8;
        Heading(dialog, id++, Vela::CRect(left, area.top + 4, left + 180, area.top + 26), L"Check boxes");
        const struct {
            const wchar_t* title;
            int checked, enabled;
        } checks[] = {{L"Enabled", 0, 1}, {L"Starts checked", 1, 1}, {L"Disabled", 0, 0},
                      {L"Disabled, checked", 1, 0}};  // by kind: a click changes no label
        for (int i = 0; i < 4; ++i) {
            // Rows are 32 pixels apart and 26 tall: the fourth box sits at top + 128.
            const int y = area.top + 32 + i * 32;
            auto* box = static_cast<Vela::CCheckButton*>(dialog.CreateControl(
                L"CCheckButton", id++, Vela::CRect(left, y, left + 180, y + 26), checks[i].title, 1, 1));
            Style(box, L"img_check.png");
            box->SetCheck(checks[i].checked);
            box->SetEnabled(checks[i].enabled);
            controls.push_back(box);
        }

        // The middle column starts 210 pixels in, 22 past the right edge of the 180-wide check
        // boxes.
        const int middle = area.left + 210;
        const struct {
            const wchar_t* group;
            const wchar_t* heading;
            const wchar_t* titles[3];
        } groups[] = {{L"size", L"Size", {L"Small", L"Medium", L"Large"}},
                      {L"colour", L"Colour", {L"Red", L"Green", L"Blue"}}};
        for (int g = 0; g < 2; ++g) {
            // Groups are 140 apart: the first group's radios sit at top + 32, 64 and 96, and the
            // second's heading at area.top + 144.
            const int top = area.top + 4 + g * 140;
            Heading(dialog, id++, Vela::CRect(middle, top, middle + 180, top + 22), groups[g].heading);
            for (int i = 0; i < 3; ++i) {
                const int y = top + 28 + i * 32;
                // Only the first radio of each group starts checked (i == 0); the shared group
                // name ties the three together.
                controls.push_back(Radio(dialog, id++, Vela::CRect(middle, y, middle + 180, y + 26),
                                         groups[g].titles[i], groups[g].group, i == 0, 1));
            }
        }
        // Its own group, "other", keeps it apart from both sets; it sits at 290, below the second
        // group's last radio, which ends at 262.
        controls.push_back(Radio(dialog, id++, Vela::CRect(middle, area.top + 290, middle + 180,
                                                           area.top + 316),
                                 L"Disabled", L"other", 0, 0));

        const int right = area.left + 420;
        Heading(dialog, id++, Vela::CRect(right, area.top + 4, right + 160, area.top + 26), L"Switches");
        const struct {
            const wchar_t* title;
            int on, enabled;
        } switches[] = {{L"Enabled", 1, 1}, {L"Starts off", 0, 1}, {L"Disabled", 1, 0}};
        for (int i = 0; i < 3; ++i) {
            // Switch rows are 36 apart; each 44 by 22 switch has an empty title, so a label 10
            // pixels to its right names it.
            const int y = area.top + 32 + i * 36;
            auto* toggle = static_cast<Vela::CSwitchButton*>(dialog.CreateControl(
                L"CSwitchButton", id++, Vela::CRect(right, y, right + 44, y + 22), L"", 1, 1));
            toggle->SetImage(L"img_switch_on.png", L"img_switch_off.png", 4);
            toggle->SetCheck(switches[i].on);
            toggle->SetEnabled(switches[i].enabled);
            controls.push_back(toggle);
            Heading(dialog, id++, Vela::CRect(right + 54, y, right + 160, y + 22), switches[i].title);
        }
    }

private:
    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
        controls.push_back(label);
    }
    // Radio buttons go through it too, as a CRadioButton* converts to CCheckButton*; both strips
    // have 8 frames.
    static void Style(Vela::CCheckButton* button, const wchar_t* strip) {
        button->SetImage(strip, 8);
        button->SetTextColor(kLabel);
    }
    // Returns the radio without keeping it, so the caller must push it into controls; an unchecked
    // radio gets no SetControlCheck call.
    Vela::MControl* Radio(GalleryDialog& dialog, unsigned id, Vela::CRect rect,
                          const wchar_t* title, const wchar_t* group, int checked, int enabled) {
        auto* radio = static_cast<Vela::CRadioButton*>(
            dialog.CreateControl(L"CRadioButton", id, rect, title, 1, 1));
        Style(radio, L"img_radio.png");
        radio->SetGroupName(group);
        if (checked) radio->SetControlCheck(1);
        radio->SetEnabled(enabled);
        return radio;
    }
};

// Registers the page under the key "toggles" with the title "Toggles".
const PageRegistration<TogglesPage> kRegistration(L"toggles", L"Toggles");

}  // namespace

}  // namespace Gallery
