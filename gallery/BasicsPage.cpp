// Basics: the picture in its six fit modes, multi-line centred text, an area's veil and
// frame, and push buttons (normal, disabled, with a text rectangle).
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CArea.h"
#include "vela/MButton.h"
#include "vela/MPicture.h"
#include "vela/MText.h"

namespace Gallery {
namespace {

const Gdiplus::Color kLabel(0xFFC9D1DC);

class BasicsPage : public Page {
public:
    // Each control made here takes the next id in turn: six pictures and six labels use 12, then
    // the text, the veil and the frame use 3, and the three buttons use 3, so 18 ids in all,
    // counted up from the id passed in.
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        const struct {
            Vela::enumShowMode mode;
            const wchar_t* name;
        } modes[] = {
            {Vela::ShowModeNormal, L"Normal"},     {Vela::ShowModeTile, L"Tile"},
            {Vela::ShowModeStretch, L"Stretch"},   {Vela::ShowModeFrame, L"Frame"},
            {Vela::ShowModeFrameMID, L"Frame MID"}, {Vela::ShowModeCustom, L"Custom"},
        };
        // i % 3 picks the column and i / 3 the row of a 150 x 130 grid; for example, i = 4 gives x
        // = area.left + 158 and y = area.top + 138.
        for (int i = 0; i < 6; ++i) {
            const int x = area.left + 8 + (i % 3) * 150, y = area.top + 8 + (i / 3) * 130;
            auto* picture = static_cast<Vela::MPicture*>(
                dialog.CreateArea(L"MPicture", id++, Vela::CRect(x, y, x + 140, y + 100), L"", 1, 1));
            // The nine-part modes on art whose corners and edges show what they keep, beside
            // a plain stretch of the same art.
            const bool nineParts = modes[i].mode == Vela::ShowModeStretch || modes[i].mode == Vela::ShowModeFrame ||
                                   modes[i].mode == Vela::ShowModeFrameMID;
            // Stretch, Frame and Frame MID get the framed art; Normal, Tile and Custom get the
            // plain sample.
            picture->SetImage(nineParts ? L"img_frame_sample.png" : L"img_sample.png", 1);
            // Frame MID is set through SetShowModeMID with its four values; every other mode goes
            // through SetShowMode with the mode and 10.
            if (modes[i].mode == Vela::ShowModeFrameMID) {
                picture->SetShowModeMID(10, 10, 10, 10);
            } else {
                picture->SetShowMode(modes[i].mode, 10);
            }
            if (modes[i].mode == Vela::ShowModeCustom) picture->SetCustomRect(Vela::CRect(70, 10, 110, 40));
            controls.push_back(picture);
            // The label sits 2 px below the 100 px picture, 20 px tall, inside the grid's 130 px
            // row.
            controls.push_back(Label(dialog, id++, Vela::CRect(x, y + 102, x + 140, y + 122),
                                     modes[i].name));
        }
        // The second grid row ends at area.top + 138 + 122 = area.top + 260, so this band starts
        // 15 px lower.
        const int y = area.top + 275;
        auto* text = static_cast<Vela::MText*>(dialog.CreateArea(
            L"MText", id++, Vela::CRect(area.left + 8, y, area.left + 200, y + 90),
            L"Multi-line text,\ncentred both ways\nin its rectangle", 1, 1));
        text->EnableMultiLine(1);
        text->EnableVCenter(1);
        text->SetAlignment(1u, 4u);
        text->SetTextColor(kLabel);
        controls.push_back(text);

        auto* veil = static_cast<Vela::CArea*>(dialog.CreateArea(
            L"CArea", id++, Vela::CRect(area.left + 220, y, area.left + 360, y + 90), L"", 1, 1));
        // The veil and the frame sit beside the text at x offsets 220 and 380, each 90 px tall
        // like the text.
        veil->SetTransparent(20, 80, RGB(25, 180, 255));
        controls.push_back(veil);
        auto* frame = static_cast<Vela::CArea*>(dialog.CreateArea(
            L"CArea", id++, Vela::CRect(area.left + 380, y, area.left + 520, y + 90), L"", 1, 1));
        frame->SetTransparent(0, 0, RGB(43, 52, 67));
        frame->SetFrame(1, Gdiplus::Color(0xFF19B4FF), 1);
        controls.push_back(frame);

        // The text band ends at area.top + 365, so the buttons start 25 px below it.
        const int by = area.top + 390;
        const struct {
            const wchar_t* title;
            int enabled;
            bool textRect;
        } buttons[] = {{L"Normal", 1, false}, {L"Disabled", 0, false}, {L"Text left", 1, true}};
        for (int i = 0; i < 3; ++i) {
            const int x = area.left + 8 + i * 150;
            // The last argument is the row's enabled value, so "Disabled" is created with 0.
            auto* button = static_cast<Vela::MButton*>(dialog.CreateControl(
                L"MButton", id++, Vela::CRect(x, by, x + 130, by + 32), buttons[i].title, 1,
                buttons[i].enabled));
            button->SetImage(L"img_button.png", 4);
            // Only "Text left" gets a text rectangle, 86 px wide, inside its 130 x 32 button.
            if (buttons[i].textRect) button->SetTextRect(Vela::CRect(4, 0, 90, 32));
            controls.push_back(button);
        }
    }

private:
    // Returns the label without adding it to controls; the caller pushes it.
    Vela::MControl* Label(GalleryDialog& dialog, unsigned id, Vela::CRect rect,
                          const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetAlignment(1u, 4u);
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
        return label;
    }
};

// A namespace-scope object, so it is built before main runs, carrying the key "basics" and the
// title "Basics".
const PageRegistration<BasicsPage> kRegistration(L"basics", L"Basics");

}  // namespace

}  // namespace Gallery
