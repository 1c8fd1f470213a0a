// Values: a slider bound to a progress bar drawn from its two images with its text, a plain
// bar, a level control (the value x 15 / 100) and a thin slider, each setting the others; a
// busy bar drawn from its two-frame strip, stepped by the window's multimedia timer between
// Start and Stop; in the right column a framed photo that counts its clicks, a banner that
// slides in from the left, the top and the right in turn, and the skin's spinner, played on a
// window timer at the GIF's delay. The page opens with its animations stopped and stops
// them when it is left.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <vector>

#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CGifPicture.h"
#include "vela/CPhotoFrame.h"
#include "vela/CSliderPicture.h"
#include "vela/MButton.h"
#include "vela/MLevelCtrl.h"
#include "vela/MProgress.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/MText.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/PaintManager.h"

namespace Gallery {
namespace {

const Gdiplus::Color kHeading(0xFF8C97A8);
const Gdiplus::Color kLabel(0xFFC9D1DC);
const int kStartValue = 42;
const UINT kBusyTickMs = 10;  // the busy bar steps every third tick

// The first frame's delay of a GIF of the skin folder in milliseconds. GIF delays count
// hundredths of a second; a delay below 2 is read as 10, as browsers do.
int GifDelayMs(const wchar_t* name) {
    Gdiplus::Image image((Vela::Manager::GetSkinFolder() + name).c_str());
    long delay = 0;
    const UINT size = image.GetPropertyItemSize(PropertyTagFrameDelay);
    if (size >= sizeof(Gdiplus::PropertyItem) + sizeof(LONG)) {
        std::vector<BYTE> buffer(size);
        auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
        if (image.GetPropertyItem(PropertyTagFrameDelay, size, item) == Gdiplus::Ok &&
            item->length >= sizeof(LONG)) {
            delay = static_cast<const LONG*>(item->value)[0];
        }
    }
    return static_cast<int>(delay < 2 ? 10 : delay) * 10;
}

// A CPhotoFrame that counts its clicks, a banner (CSliderPicture) that slides in from the
// left, the top and the right in turn at each press of Slide, and the skin's spinner
// (CGifPicture) that Play runs once on a window timer at the GIF's own delay.
class PicturesColumn {
public:
    void Build(GalleryDialog& dialog, Vela::CRect column, unsigned& id,
               std::vector<Vela::MControl*>& controls) {
        m_dialog = &dialog;
        const int left = column.left, top = column.top;

        m_photoId = id++;
        m_photo = static_cast<Vela::CPhotoFrame*>(dialog.CreateControl(
            L"CPhotoFrame", m_photoId, Vela::CRect(left, top, left + 128, top + 80), L"", 1, 1));
        m_photo->SetPhotoFrame(L"img_photo.png", 1);
        m_photo->SetShowMode(Vela::ShowModeStretch, 0);
        m_photo->SetImage(L"img_photo_frame.png", 3);  // normal, hover, pressed
        controls.push_back(m_photo);
        m_count = Label(dialog, id++, Vela::CRect(left + 140, top + 28, column.right, top + 52),
                        L"Clicks: 0", controls);

        m_slider = static_cast<Vela::CSliderPicture*>(dialog.CreateControl(
            L"CSliderPicture", id++, Vela::CRect(left, top + 96, column.right, top + 156), L"", 1,
            1));
        m_slider->SetImage(L"img_banner.png", 1);
        m_slider->SetShowMode(Vela::ShowModeStretch, 0);
        controls.push_back(m_slider);  // not running: it hides at its first paint
        m_slideId = id++;
        controls.push_back(Button(dialog, m_slideId,
                                  Vela::CRect(left, top + 164, left + 110, top + 194), L"Slide"));

        m_gif = static_cast<Vela::CGifPicture*>(dialog.CreateControl(
            L"CGifPicture", id++, Vela::CRect(left, top + 212, left + 48, top + 260), L"", 1, 1));
        m_gif->SetImage(L"spinner\\spinner.gif", 1);
        controls.push_back(m_gif);
        m_delayMs = GifDelayMs(L"spinner\\spinner.gif");
        m_playId = id++;
        controls.push_back(Button(dialog, m_playId,
                                  Vela::CRect(left + 64, top + 221, left + 174, top + 251), L"Play"));
    }

    // The slide and the play stopped and their timers killed.
    void Stop() {
        if (m_dialog == nullptr) return;
        Vela::PaintManager& manager = m_dialog->Manager();
        manager.KillTimer(m_slider, kTimer);
        manager.KillTimer(m_gif, kTimer);
        m_slider->SetRun(0, Vela::CSliderPicture::SlideFromLeft);
        m_gif->SetRunState(0, 0);
    }

    // True when id is one of the column's controls.
    bool Clicked(unsigned id) {
        Vela::PaintManager& manager = m_dialog->Manager();
        if (id == m_photoId) {
            wchar_t text[32];
            std::swprintf(text, 32, L"Clicks: %d", ++m_clicks);
            m_count->SetTitle(text);
            m_count->UpdateControl(1, 0);
            return true;
        }
        if (id == m_slideId) {
            static const int kModes[] = {Vela::CSliderPicture::SlideFromLeft,
                                         Vela::CSliderPicture::SlideFromTop,
                                         Vela::CSliderPicture::SlideFromRight};
            m_slider->SetVisible(1);
            m_slider->SetRun(1, kModes[m_nextSlide]);
            m_nextSlide = (m_nextSlide + 1) % 3;
            manager.SetTimer(m_slider, kTimer, 10);  // 100 steps: about a second
            return true;
        }
        if (id == m_playId) {
            m_gif->SetVisible(1);
            m_gif->SetRunState(1, 0);
            manager.SetTimer(m_gif, kTimer, static_cast<UINT>(m_delayMs));
            return true;
        }
        return false;
    }

private:
    static const UINT kTimer = 1;  // each control's own timer key

    static Vela::MText* Label(GalleryDialog& dialog, unsigned id, Vela::CRect rect,
                              const wchar_t* text, std::vector<Vela::MControl*>& controls) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(Gdiplus::Color(0xFFC9D1DC));
        controls.push_back(label);
        return label;
    }
    static Vela::MButton* Button(GalleryDialog& dialog, unsigned id, Vela::CRect rect,
                                 const wchar_t* title) {
        auto* button = static_cast<Vela::MButton*>(
            dialog.CreateControl(L"MButton", id, rect, title, 1, 1));
        button->SetImage(L"img_button.png", 4);
        return button;
    }

    GalleryDialog* m_dialog = nullptr;  // not owned
    Vela::CPhotoFrame* m_photo = nullptr;        // not owned: the dialog owns the controls
    Vela::MText* m_count = nullptr;
    Vela::CSliderPicture* m_slider = nullptr;
    Vela::CGifPicture* m_gif = nullptr;
    unsigned m_photoId = 0, m_slideId = 0, m_playId = 0;
    int m_clicks = 0;
    int m_nextSlide = 0;
    int m_delayMs = 100;
};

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

        m_pictures.Build(dialog, Vela::CRect(area.left + 316, area.top + 8, area.right, area.bottom), id,
                         controls);
    }

    void Shown() override { m_pictures.Stop(); }
    void Left() override {
        StopBusy();
        m_pictures.Stop();
    }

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
        return m_pictures.Clicked(id);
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
    PicturesColumn m_pictures;
};

const PageRegistration<ValuesPage> kRegistration(L"values", L"Values");

}  // namespace

}  // namespace Gallery
