// Values: a slider bound to a progress bar drawn from its two images with its text, a plain
// bar, a level control (the value x 15 / 100) and a thin slider, each setting the others; a
// busy bar drawn from its two-frame strip, stepped by the window's multimedia timer between
// Start and Stop. The page opens with the busy bar still and stops it when it is left. The
// right column is left free.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/MButton.h"
#include "vela/MLevelCtrl.h"
#include "vela/MProgress.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/MText.h"
#include "vela/Notify.h"
#include "vela/PaintManager.h"

namespace Gallery {
namespace {

const Gdiplus::Color kHeading(0xFF8C97A8);
const Gdiplus::Color kLabel(0xFFC9D1DC);
const int kStartValue = 42;
const UINT kBusyTickMs = 10;  // the busy bar steps every third tick

class ValuesPage : public Page {
public:
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        m_dialog = &dialog;
        const int left = area.left + 8, top = area.top;
        Heading(dialog, id++, Vela::CRect(left, top + 4, left + 300, top + 26), L"Slider and bars");
        m_slider = static_cast<Vela::MSlider*>(dialog.CreateControl(
            L"MSlider", id++, Vela::CRect(left, top + 34, left + 216, top + 50), L"", 1, 1));
        controls.push_back(m_slider);
        m_imageBar = Bar(dialog, id++, Vela::CRect(left, top + 60, left + 240, top + 80));
        m_imageBar->SetBackGroundImage(L"img_progress_bg.png");
        m_imageBar->SetForeGroundImage(L"img_progress_fg.png");
        m_imageBar->SetTextColor(kLabel);
        m_imageBar->SetFontWidth(12);
        m_imageBar->EnableShowText(1);
        m_plainBar = Bar(dialog, id++, Vela::CRect(left, top + 88, left + 240, top + 108));

        Heading(dialog, id++, Vela::CRect(left, top + 122, left + 300, top + 144), L"Level");
        m_level = static_cast<Vela::MLevelCtrl*>(dialog.CreateControl(
            L"MLevelCtrl", id++, Vela::CRect(left, top + 150, left + 240, top + 184), L"", 1, 1));
        m_level->SetTitle(L"Level ");
        m_level->SetTextColor(kLabel);
        controls.push_back(m_level);

        Heading(dialog, id++, Vela::CRect(left, top + 198, left + 300, top + 220), L"Thin slider");
        // Not in the window's factory (a panel's only): put at the top of the window.
        m_thin = dialog.Add(new Vela::MSlider2(&dialog, id++,
                                               Vela::CRect(left, top + 228, left + 300, top + 248),
                                               1, 1));
        controls.push_back(m_thin);

        Heading(dialog, id++, Vela::CRect(left, top + 262, left + 300, top + 284), L"Busy");
        m_busy = Bar(dialog, id++, Vela::CRect(left, top + 292, left + 240, top + 306));
        m_busy->SetImage(L"img_busy_strip.png", 2);
        m_busy->AddMTimer();  // ticks only while the window's multimedia timer runs
        m_start = Button(dialog, id++, Vela::CRect(left, top + 318, left + 110, top + 348), L"Start");
        m_stop = Button(dialog, id++, Vela::CRect(left + 120, top + 318, left + 230, top + 348), L"Stop");
        SetAll(kStartValue, nullptr);
    }

    void Left() override { StopBusy(); }

    bool Clicked(unsigned id) override {
        if (m_start != nullptr && id == m_start->GetControlID()) {
            m_busy->SetRun(1, -1);
            if (m_timer == 0) m_timer = m_dialog->Manager().SetMTimer(kBusyTickMs);
            return true;
        }
        if (m_stop != nullptr && id == m_stop->GetControlID()) {
            StopBusy();
            return true;
        }
        return false;
    }

    // A value from one of the four sets the other three (SetProgress and SetLevelValue
    // report nothing, so nothing comes back).
    bool Notified(unsigned id, unsigned code, unsigned long value) override {
        if (code != Vela::Notify::kPosition && code != Vela::Notify::kChoose) return false;
        const int v = static_cast<int>(value);
        if (id == m_slider->GetControlID()) {
            SetAll(v, m_slider);
        } else if (id == m_thin->GetControlID()) {
            SetAll(v, m_thin);
        } else if (id == m_level->GetControlID()) {
            SetAll((v * 100 + 14) / 15, m_level);  // the smallest value that gives the level
        } else {
            return false;
        }
        return true;
    }

private:
    void SetAll(int value, const Vela::MControl* from) {
        if (from != m_slider) m_slider->SetProgress(value);
        if (from != m_thin) m_thin->SetProgress(value);
        if (from != m_level) m_level->SetLevelValue(value * 15 / 100);
        m_imageBar->SetProgress(value);
        m_plainBar->SetProgress(value);
    }
    void StopBusy() {
        if (m_timer != 0) m_dialog->Manager().KillMTimer(m_timer);
        m_timer = 0;
        if (m_busy != nullptr) m_busy->SetRun(0, -1);
    }

    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(kHeading);
        controls.push_back(label);
    }
    Vela::MProgress* Bar(GalleryDialog& dialog, unsigned id, Vela::CRect rect) {
        auto* bar = static_cast<Vela::MProgress*>(dialog.CreateControl(L"MProgress", id, rect, L"", 1, 1));
        controls.push_back(bar);
        return bar;
    }
    Vela::MButton* Button(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* title) {
        auto* button = static_cast<Vela::MButton*>(dialog.CreateControl(L"MButton", id, rect, title, 1, 1));
        button->SetImage(L"img_button.png", 4);
        controls.push_back(button);
        return button;
    }

    GalleryDialog* m_dialog = nullptr;  // not owned; the controls below belong to its window
    Vela::MSlider* m_slider = nullptr;
    Vela::MProgress* m_imageBar = nullptr;
    Vela::MProgress* m_plainBar = nullptr;
    Vela::MLevelCtrl* m_level = nullptr;
    Vela::MSlider2* m_thin = nullptr;
    Vela::MProgress* m_busy = nullptr;
    Vela::MButton* m_start = nullptr;
    Vela::MButton* m_stop = nullptr;
    unsigned m_timer = 0;  // the window's multimedia timer while the busy bar runs
};

const PageRegistration<ValuesPage> kRegistration(L"values", L"Values");

}  // namespace

}  // namespace Gallery
