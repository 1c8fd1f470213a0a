// Buttons: image buttons (an icon and a hover bubble, a disabled one, the stretched second
// kind), help buttons whose titles show in the bubble, spin fields (default range, a range
// around zero, disabled); under them the flat toggle, the link and the countdown with its
// Start button; the tile; and the colours: swatch groups of each kind and the HSL palette,
// wired both ways to a large swatch.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CColorButton.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/MButton.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/MPalette.h"
#include "vela/MPanel.h"
#include "vela/MSpinButton.h"
#include "vela/MText.h"
#include "vela/Notify.h"

#include <vector>

namespace Gallery {
namespace {

class FurtherButtonsColumn {
public:
    // The tile in a column of its own (tileColumn); the flat toggle, the link and the
    // countdown with its Start button stacked in rest.
    void Build(GalleryDialog& dialog, Vela::CRect tileColumn, Vela::CRect rest, unsigned& id,
               std::vector<Vela::MControl*>& controls) {
        int left = tileColumn.left, top = tileColumn.top + 4;
        Heading(dialog, id++, Vela::CRect(left, top, left + 130, top + 22), L"Tile", controls);

        // The tile: two-frame background and icon; the icon is centred in the top 250 px,
        // the title sits in a band 60 to 30 px above the bottom edge.
        auto* tile = static_cast<Vela::MButton2*>(dialog.CreateControl(
            L"MButton2", id++, Vela::CRect(left, top + 30, left + 120, top + 290), L"Fan", 1, 1));
        tile->SetImage(L"img_tile_bk.png", 2);
        tile->SetIconImage(L"img_tile_icon.png", 2);
        tile->SetTextColor(Gdiplus::Color(0xFFC9D1DC));
        tile->SetFontWidth(15);
        controls.push_back(tile);

        // The flat toggle (only panels create it by name, so it is added as the window's own
        // control), the link and the countdown with its Start button.
        const int x = rest.left;
        top = rest.top - 30;
        auto* flat = dialog.Add(new Vela::MButton3(
            &dialog, id++, Vela::CRect(x, top + 30, x + 150, top + 60), L"Flat toggle", 1, 1));
        controls.push_back(flat);

        auto* link = static_cast<Vela::CTextButton*>(dialog.CreateControl(
            L"CTextButton", id++, Vela::CRect(x, top + 76, x + 150, top + 100), L"A link button",
            1, 1));
        link->SetFontWidth(14);
        controls.push_back(link);

        m_countdown = static_cast<Vela::CTimerButton*>(dialog.CreateControl(
            L"CTimerButton", id++, Vela::CRect(x, top + 116, x + 150, top + 146), L"Go", 1, 1));
        m_countdown->SetImage(L"img_timer_button.png", 4);
        m_countdown->SetTextColor(Gdiplus::Color(0xFFE6EBF2));
        // A top-level countdown ticks only when it is on the window's multimedia list before
        // the window's multimedia timer starts (start that timer once per window: a page
        // that starts it already needs only the AddMTimer here, before that call).
        m_countdown->AddMTimer();
        dialog.SetMTimer(50);
        controls.push_back(m_countdown);

        m_startId = id++;
        auto* start = static_cast<Vela::MButton*>(dialog.CreateControl(
            L"MButton", m_startId, Vela::CRect(x, top + 156, x + 150, top + 186), L"Start", 1, 1));
        start->SetImage(L"img_button.png", 4);
        start->SetTextColor(Gdiplus::Color(0xFFE6EBF2));
        controls.push_back(start);
        Heading(dialog, id++, Vela::CRect(x + 160, top + 116, x + 190 + 40, top + 186),
                L"Ten seconds, then a click", controls);
    }

    // Start runs the countdown again from ten seconds.
    bool Clicked(unsigned id) {
        if (id != m_startId || m_countdown == nullptr) return false;
        m_countdown->SetRun(1);
        return true;
    }

    // A countdown left running while another page shows stops.
    void Left() {
        if (m_countdown != nullptr) m_countdown->SetRun(0);
    }

    unsigned StartId() const { return m_startId; }

private:
    static void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text,
                        std::vector<Vela::MControl*>& controls) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
        label->EnableMultiLine(1);
        controls.push_back(label);
    }

    Vela::CTimerButton* m_countdown = nullptr;  // not owned: the dialog's
    unsigned m_startId = 0;
};

class ColourColumn : public Vela::MPanel {
public:
    static ColourColumn* Build(GalleryDialog& dialog, Vela::CRect column, unsigned& id,
                               std::vector<Vela::MControl*>& controls) {
        auto* panel = dialog.Add(new ColourColumn(&dialog, id++, column));
        controls.push_back(panel);
        const int left = column.left + 8, top = column.top + 4;
        const int width = column.Width() - 16;
        panel->Heading(id++, Vela::CRect(left, top, left + width, top + 22), L"Colours");

        // Five ringed swatches of one group; the second starts checked.
        const COLORREF group[] = {RGB(230, 60, 60), RGB(245, 160, 40), RGB(70, 190, 90),
                                  RGB(40, 140, 240), RGB(160, 80, 220)};
        for (int i = 0; i < 5; ++i) {
            const int x = left + i * 38;
            auto* swatch = static_cast<Vela::CColorButton*>(panel->CreateControl(
                L"CColorButton", id++, Vela::CRect(x, top + 30, x + 30, top + 60), L"", 1, 1));
            swatch->SetGroupName(L"ringed");
            swatch->SetColor(group[i]);
            if (i == 1) swatch->SetCheck(1);
        }
        // Kind 2: black is the custom colour (its picture), ringed in the select colour when
        // checked; kind 3: plain discs.
        const COLORREF second[] = {0, RGB(250, 220, 60), RGB(60, 200, 200), RGB(240, 240, 240)};
        for (int i = 0; i < 4; ++i) {
            const int x = left + i * 38;
            auto* swatch = static_cast<Vela::CColorButton*>(panel->CreateControl(
                L"CColorButton2", id++, Vela::CRect(x, top + 70, x + 28, top + 98), L"", 1, 1));
            swatch->SetGroupName(L"filled");
            swatch->SetColor(second[i]);
            if (second[i] == 0) swatch->SetImage(L"img_color_custom.png", 1);
        }
        const COLORREF third[] = {RGB(120, 120, 130), RGB(200, 90, 150), RGB(90, 110, 230)};
        for (int i = 0; i < 3; ++i) {
            const int x = left + 4 * 38 + i * 30;
            auto* swatch = static_cast<Vela::CColorButton*>(panel->CreateControl(
                L"CColorButton3", id++, Vela::CRect(x, top + 74, x + 20, top + 94), L"", 1, 1));
            swatch->SetGroupName(L"plain");
            swatch->SetColor(third[i]);
        }

        // The palette across the column: the palette, the bar and its thumb at the right;
        // the control 10 px taller than the palette, so that the thumb, which is drawn over
        // the control's copy on every paint, stays inside it at the bar's ends.
        panel->m_palette = static_cast<Vela::MPalette*>(panel->CreateControl(
            L"MPalette", id++, Vela::CRect(left, top + 112, left + width, top + 272), L"", 1, 1));
        panel->m_palette->SetThumbImage(L"img_palette_thumb.png");

        // The large swatch shows the colour chosen last.
        panel->Heading(id++, Vela::CRect(left, top + 296, left + 120, top + 318), L"Chosen");
        panel->m_large = static_cast<Vela::CColorButton*>(panel->CreateControl(
            L"CColorButton3", id++, Vela::CRect(left + 120, top + 288, left + 180, top + 348), L"",
            1, 1));
        panel->m_large->SetGroupName(L"chosen");
        panel->m_large->SetColor(panel->m_palette->GetSelectColor());
        return panel;
    }

    long OnMessage(unsigned id, unsigned code, unsigned wParam, long lParam) override {
        if (m_palette != nullptr && m_large != nullptr) {
            if (id == m_palette->GetControlID() && code == Vela::Notify::kColorChange) {
                m_large->SetColor(wParam != 0 ? wParam : m_palette->GetSelectColor());
            } else if (code == Vela::Notify::kPress && id != m_large->GetControlID()) {
                auto* swatch = dynamic_cast<Vela::CColorButton*>(GetControl(id));
                // Black is the custom swatch: it takes the palette's colour.
                if (swatch != nullptr && swatch->GetColor() != 0) {
                    m_palette->SetSelectColor(swatch->GetColor());
                }
                if (swatch != nullptr) m_large->SetColor(m_palette->GetSelectColor());
            }
        }
        return MPanel::OnMessage(id, code, wParam, lParam);  // on to the dialog
    }

private:
    ColourColumn(Vela::MObject* parent, unsigned id, Vela::CRect rect)
        : MPanel(parent, id, rect, 1) {}

    void Heading(unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
    }

    Vela::MPalette* m_palette = nullptr;     // not owned: a child
    Vela::CColorButton* m_large = nullptr;  // not owned: a child
};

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
        top += 3 * 34 + 8;

        m_further.Build(dialog, Vela::CRect(area.left + 214, area.top, area.left + 344, area.bottom),
                        Vela::CRect(left, top, left + 200, area.bottom), id, controls);
        ColourColumn::Build(dialog, Vela::CRect(area.left + 350, area.top, area.right, area.bottom), id,
                            controls);
    }

    bool Clicked(unsigned id) override { return m_further.Clicked(id); }
    void Left() override { m_further.Left(); }

private:
    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFF8C97A8));
        controls.push_back(label);
    }

    FurtherButtonsColumn m_further;
};

const PageRegistration<ButtonsPage> kRegistration(L"buttons", L"Buttons");

}  // namespace

}  // namespace Gallery
