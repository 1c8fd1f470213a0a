// Companions: the windows that keep a Vela window company. While the page is shown the
// gallery window has rounded corners and casts a drop shadow, whose size, sharpness, colour
// and image mode the first row of buttons steps through. The second row opens a skinned
// menu (icons, a separator, a two-item group, a toggle and "More" with a sub-menu), whose
// choices a label shows, shows a two-line bubble under its button, and opens the loading
// window over the gallery until its close button is clicked.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/LoadingWnd.h"
#include "vela/MButton.h"
#include "vela/MPopupWnd.h"
#include "vela/Manager.h"
#include "vela/MenuItem.h"
#include "vela/MenuWnd.h"
#include "vela/Notify.h"
#include "vela/MShadow.h"
#include "vela/MText.h"
#include "vela/PaintManager.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace Gallery {
namespace {

const Gdiplus::Color kHeading(0xFF8C97A8);
const Gdiplus::Color kLabel(0xFFC9D1DC);
const int kCorner = 16;  // the window's rounded corners while the page is shown

struct ShadowColour {
    const wchar_t* name;
    COLORREF colour;
};
// The Size and Sharpness buttons step through these by index and wrap to the start, so from index
// 3 the next press gives (3 + 1) % 4 = 0, which is size 10.
const int kSizes[] = {10, 20, 35, 4};
const int kSharpness[] = {5, 12, 30, 0};
const ShadowColour kColours[] = {{L"black", RGB(0, 0, 0)},
                                 {L"blue", RGB(25, 120, 255)},
                                 {L"red", RGB(230, 40, 40)}};
// The menu's message to the gallery window, and its items.
const UINT kMenuMessage = WM_APP + 40;
// These ids come back as the lparam of kMenuMessage, from the main menu and from the sub-menu
// alike, and WindowMessage switches on them.
enum MenuId : unsigned {
    kOpen = 11, kGauge = 12, kCelsius = 21, kFahrenheit = 22, kFanSpeed = 23, kMore = 31,
    kAbout = 41, kHelp = 42,
};

// A popup of the shadow's colours under its button: a choice sets the colour and closes it;
// a click elsewhere closes it without one.
class ColourPopup : public Vela::MPopupWnd {
public:
    // Each button is 30 pixels tall, and rows start 34 apart, which leaves a 4-pixel gap. The
    // buttons are inset 6 pixels from each side of the kWidth-wide popup.
    static constexpr int kWidth = 140, kRow = 34;
    // The colours array is not copied, so it must outlive the popup. The chosen callback receives
    // the index of the picked entry.
    ColourPopup(const ShadowColour* colours, int count, std::function<void(int)> chosen)
        : m_colours(colours), m_count(count), m_chosen(std::move(chosen)) {}

    void InitUI(Vela::CRect) override {
        LoadBKImage(L"img_menu_bk.png");
        SetBackMode(Vela::BackModeFrame, 8);
        for (int i = 0; i < m_count; ++i) {
            // Button ids start at 1, so OnMessage gets back the colour index as id - 1.
            auto* button = static_cast<Vela::MButton*>(CreateControl(
                L"MButton", 1 + i, Vela::CRect(6, 6 + i * kRow, kWidth - 6, 6 + i * kRow + 30),
                m_colours[i].name, 1, 1));
            button->SetImage(L"img_button.png", 4);
        }
    }
    // Only a click whose id is in 1..m_count counts as a choice; any other notification is
    // ignored. The callback runs before the popup closes.
    long OnMessage(unsigned long id, unsigned long message, unsigned long, long) override {
        if (message == Vela::Notify::kClick && id >= 1 && id <= static_cast<unsigned long>(m_count)) {
            m_chosen(static_cast<int>(id) - 1);
            CloseWindow();
        }
        return 0;
    }
    // The 6-pixel top margin, the rows and a 6-pixel bottom margin, less the last row's gap. For 3
    // colours this is 12 + 102 - 4 = 110, which is the last button's bottom (104) plus 6.
    static int Height(int count) { return 12 + count * kRow - 4; }

private:
    const ShadowColour* m_colours;
    int m_count;
    std::function<void(int)> m_chosen;
};

// The element count of a built-in array, known at compile time, so the tables and their
// wrap-around stay in step.
template <class T, int N>
constexpr int Count(const T (&)[N]) {
    return N;
}

class CompanionsPage : public Page {
public:
    // Takes 12 consecutive ids from id: heading, four shadow buttons, shadow label, heading, four
    // buttons and the menu label. Each id a later handler needs is stored first.
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        m_dialog = &dialog;
        const int left = area.left + 8;
        Heading(dialog, id++, Vela::CRect(left, area.top + 4, left + 400, area.top + 26),
                L"Drop shadow of this window");
        const wchar_t* titles[] = {L"Size", L"Sharpness", L"Colour", L"Image mode"};
        for (int i = 0; i < 4; ++i) {
            // Buttons are 130 wide and start 140 apart, leaving a 10-pixel gap.
            const int x = left + i * 140;
            m_shadowButtons[i] = id;
            Button(dialog, id++, Vela::CRect(x, area.top + 32, x + 130, area.top + 64), titles[i]);
        }
        m_shadowLabel = Label(dialog, id++, Vela::CRect(left, area.top + 72, left + 560, area.top + 96));

        Heading(dialog, id++, Vela::CRect(left, area.top + 120, left + 400, area.top + 142),
                L"Menu, bubble and loading window");
        m_menuButtonId = id;
        m_menuButton = Button(dialog, id++, Vela::CRect(left, area.top + 148, left + 130, area.top + 180),
                              L"Menu");
        m_bubbleButtonId = id;
        m_bubbleButton = Button(dialog, id++, Vela::CRect(left + 140, area.top + 148, left + 270, area.top + 180),
                                L"Bubble");
        m_loadingButtonId = id;
        Button(dialog, id++, Vela::CRect(left + 280, area.top + 148, left + 410, area.top + 180),
               L"Loading");
        m_popupButtonId = id;
        m_popupButton = Button(dialog, id++, Vela::CRect(left + 420, area.top + 148, left + 550, area.top + 180),
                               L"Colour popup");
        m_menuLabel = Label(dialog, id++, Vela::CRect(left, area.top + 188, left + 560, area.top + 212));
        // Matches the starting state of m_chosen, m_fahrenheit and m_fanSpeed. WindowMessage
        // rewrites the label in the same format.
        m_menuLabel->SetTitle(L"Menu: nothing chosen yet; Celsius; fan speed hidden");
    }

    // The region is in window coordinates with origin (0, 0). After a successful SetWindowRgn the
    // system owns the region, so it is not deleted here. The shadow window is created only on the
    // first showing; later showings re-enable it.
    void Shown() override {
        HWND window = m_dialog->GetSafeHwnd();
        RECT rect;
        ::GetWindowRect(window, &rect);
        ::SetWindowRgn(window,
                       ::CreateRoundRectRgn(0, 0, rect.right - rect.left + 1,
                                            rect.bottom - rect.top + 1, kCorner, kCorner),
                       TRUE);
        Vela::PaintManager& manager = m_dialog->Manager();
        if (manager.GetShadow().GetShadowWnd() == nullptr) {
            manager.CreateShadow(1, 0);
            manager.GetShadow().SetShadowCorner(Vela::CRect(12, 12, 12, 12));
        }
        // The shadow is re-enabled here because Left disables it, and ApplyShadow then restores
        // the current size, sharpness, colour and mode.
        manager.DisableShadow(0);
        ApplyShadow();
    }

    // Destroys any loading window and switches the shadow off. A null region gives the gallery
    // window back its plain rectangular shape.
    void Left() override {
        m_loading.reset();
        m_dialog->Manager().DisableShadow(1);
        ::SetWindowRgn(m_dialog->GetSafeHwnd(), nullptr, TRUE);
    }

    bool Clicked(unsigned id) override {
        if (id == m_menuButtonId) {
            // The button rectangle is in client coordinates, while the popup and the menu are
            // placed on the screen. The point 4 pixels below the button's left corner is converted
            // first.
            const Vela::CRect r = m_menuButton->GetRect();
            POINT below = {r.left, r.bottom + 4};
            ::ClientToScreen(m_dialog->GetSafeHwnd(), &below);
            OpenMenu(below);
            return true;
        }
        if (id == m_popupButtonId) {  // the shadow's colours in a popup under the button
            const Vela::CRect r = m_popupButton->GetRect();
            POINT below = {r.left, r.bottom + 4};
            ::ClientToScreen(m_dialog->GetSafeHwnd(), &below);
            // Assigning a new popup destroys the previous one, if any. The callback writes
            // m_colour, so the Colour button goes on cycling from the colour picked here.
            m_popup = std::make_unique<ColourPopup>(kColours, Count(kColours), [this](int colour) {
                m_colour = colour;
                ApplyShadow();
            });
            m_popup->Create(m_dialog->GetSafeHwnd(), L"Colour Popup", WS_POPUP, 0,
                            Vela::CRect(below.x, below.y, below.x + ColourPopup::kWidth,
                                        below.y + ColourPopup::Height(Count(kColours))));
            m_popup->ShowWindow(SW_SHOW);
            return true;
        }
        if (id == m_bubbleButtonId) {  // under the button's middle, for 5 seconds
            m_dialog->SetAirBladderMsg(L"A bubble of two lines:\nit goes after 5 seconds",
                                       m_dialog->GetAirBladderPoint(m_bubbleButton, 1), 1);
            return true;
        }
        if (id == m_loadingButtonId) {  // over the page, until its close button is clicked
            // A second click while the window is open does nothing. After reset, or once its
            // window is gone, a new one is made.
            if (m_loading && m_loading->GetSafeHwnd() != nullptr) return true;
            RECT page;
            ::GetWindowRect(m_dialog->GetSafeHwnd(), &page);
            // Centres the 300-wide window over the page area, which starts 196 pixels into the
            // 800-wide gallery and is 800 - 12 - 196 = 592 wide. That gives x = left + 196 + 146.
            const int x = page.left + 196 + (592 - 300) / 2, y = page.top + 260;
            m_loading = std::make_unique<Vela::LoadingWnd>();
            m_loading->CreateDlg(m_dialog->GetSafeHwnd(), Vela::CRect(x, y, x + 300, y + 200));
            return true;
        }
        // Ids that are not the page's return false.
        if (id == m_shadowButtons[0]) {
            m_size = (m_size + 1) % Count(kSizes);
        } else if (id == m_shadowButtons[1]) {
            m_sharpness = (m_sharpness + 1) % Count(kSharpness);
        } else if (id == m_shadowButtons[2]) {
            m_colour = (m_colour + 1) % Count(kColours);
        } else if (id == m_shadowButtons[3]) {
            m_imageMode = !m_imageMode;
        } else {
            return false;
        }
        // Every change re-applies all four shadow settings and rewrites the label.
        ApplyShadow();
        return true;
    }

    // The menus' reports: (kMenuMessage, checked before or 0, item id).
    bool WindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        // This arrives from the loading window's close button. Destroying the owned object ends
        // it, and the next Loading click creates a fresh one.
        if (message == Vela::LoadingWnd::kCloseClicked) {  // its owner ends it
            m_loading.reset();
            return true;
        }
        if (message != kMenuMessage) return false;
        // The item id is carried in lparam.
        const unsigned item = static_cast<unsigned>(lparam);
        switch (item) {
        case kCelsius:
        case kFahrenheit:  // the group: the other one goes off
            m_fahrenheit = item == kFahrenheit;
            // The checks are re-synced only while the main menu window still exists.
            if (m_menu && m_menu->GetSafeHwnd() != nullptr) {
                Item(kCelsius)->SetCheck(m_fahrenheit ? 0 : 1);
                Item(kFahrenheit)->SetCheck(m_fahrenheit ? 1 : 0);
            }
            break;
        case kFanSpeed:  // a toggle: checked before the press
            // wparam holds the check state before the press, so 0 means the toggle is now on.
            m_fanSpeed = wparam == 0;
            break;
        case kMore:  // its sub-menu, where the pointer is (this menu closes itself)
            POINT at;
            ::GetCursorPos(&at);
            // The sub-menu reports through the same message. About and Help then land in the
            // default case below.
            OpenSubMenu(at);
            break;
        default:
            // Any id not listed shows "?". More never reaches this case.
            m_chosen = item == kOpen ? L"Open" : item == kGauge ? L"Gauge" : item == kAbout ? L"About"
                                                                : item == kHelp ? L"Help" : L"?";
            break;
        }
        // After every menu report the label is rebuilt from all three states, even when only the
        // sub-menu opened.
        wchar_t line[160];
        std::swprintf(line, 160, L"Menu: %ls; %ls; fan speed %ls", m_chosen.c_str(),
                      m_fahrenheit ? L"Fahrenheit" : L"Celsius", m_fanSpeed ? L"shown" : L"hidden");
        m_menuLabel->SetTitle(line);
        return true;
    }

private:
    // Every menu reports to the gallery window with kMenuMessage, which GalleryDialog passes to
    // the shown page's WindowMessage. The menu opens at the screen point at.
    std::unique_ptr<Vela::MenuWnd> NewMenu(POINT at, int width) {
        auto menu = std::make_unique<Vela::MenuWnd>(nullptr);
        menu->Create(m_dialog->GetSafeHwnd(), Vela::CPoint(at.x, at.y), kMenuMessage,
                     L"img_menu_bk.png", 8, width, Vela::BackModeFrame);
        menu->SetTextIndent(40);
        menu->SetHighlightColor(Gdiplus::Color(Vela::Manager::GetSelectColor()));  // the theme's
        return menu;
    }

    // Drops any open sub-menu and replaces the previous main menu. Item looks ids up in m_menu, so
    // each id must be added before Item is called for it. The checks come from the page's state,
    // so a reopened menu shows earlier choices.
    void OpenMenu(POINT at) {
        m_subMenu.reset();
        m_menu = NewMenu(at, 240);
        Vela::MenuWnd& menu = *m_menu;
        menu.AddMenu(L"Open", kOpen, L"img_menu_open.png", 0, 0);
        menu.AddMenu(L"Gauge", kGauge, L"img_menu_gauge.png", 0, 0);
        menu.AddSeparator(0, L"img_menu_separator.png");
        menu.AddMenu(L"Celsius", kCelsius, nullptr, 0, 0);
        menu.AddMenu(L"Fahrenheit", kFahrenheit, nullptr, 0, 0);
        menu.AddMenu(L"Show fan speed", kFanSpeed, nullptr, 0, 0);
        for (unsigned id : {kCelsius, kFahrenheit, kFanSpeed}) {
            Item(id)->SetCheckable(1);
            Item(id)->SetImage(L"img_menu_check.png", 7);
        }
        Item(kFanSpeed)->SetGroupName(L"");  // toggles
        Item(kCelsius)->SetCheck(m_fahrenheit ? 0 : 1);
        Item(kFahrenheit)->SetCheck(m_fahrenheit ? 1 : 0);
        Item(kFanSpeed)->SetCheck(m_fanSpeed ? 1 : 0);
        menu.AddSeparator(0, L"img_menu_separator.png");
        menu.AddMenu(L"More", kMore, L"img_menu_info.png", 0, 0);
        menu.ShowWindow(SW_SHOW);
    }

    // Replaces any previous sub-menu. Its items cannot be reached through Item, which searches
    // only the main menu.
    void OpenSubMenu(POINT at) {
        m_subMenu = NewMenu(at, 200);
        m_subMenu->AddMenu(L"About", kAbout, L"img_menu_info.png", 0, 0);
        m_subMenu->AddMenu(L"Help", kHelp, nullptr, 0, 0);
        m_subMenu->ShowWindow(SW_SHOW);
    }

    // Requires m_menu to be set, which OpenMenu does before any call.
    Vela::MenuItem* Item(unsigned id) { return static_cast<Vela::MenuItem*>(m_menu->GetControl(id)); }

    // Applies the current indices to the gallery window's shadow with a fixed (4, 6) offset. Image
    // mode loads the frame image; otherwise it turns image mode off so the computed shadow is
    // drawn.
    void ApplyShadow() {
        Vela::MShadow& shadow = m_dialog->Manager().GetShadow();
        shadow.SetPosition(4, 6);
        shadow.SetSharpness(static_cast<unsigned>(kSharpness[m_sharpness]));
        shadow.SetColor(kColours[m_colour].colour);
        shadow.SetSize(kSizes[m_size]);
        if (m_imageMode) {
            shadow.SetImage(L"img_shadow_frame.png");  // (again) image mode
        } else {
            shadow.SetImageMode(0);
        }
        wchar_t line[160];
        if (m_imageMode) {
            std::swprintf(line, 160, L"Image mode: img_shadow_frame.png around the window, 12-pixel corners");
        } else {
            std::swprintf(line, 160, L"Computed: size %d, sharpness %d, darkness 150, %ls, offset (4, 6)",
                          kSizes[m_size], kSharpness[m_sharpness], kColours[m_colour].name);
        }
        m_shadowLabel->SetTitle(line);
    }

    // Each helper adds its control to controls, so the gallery hides and shows it with the page.
    void Heading(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* text) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, text, 1, 1));
        label->SetTextColor(kHeading);
        controls.push_back(label);
    }
    Vela::MText* Label(GalleryDialog& dialog, unsigned id, Vela::CRect rect) {
        auto* label = static_cast<Vela::MText*>(dialog.CreateArea(L"MText", id, rect, L"", 1, 1));
        label->SetTextColor(kLabel);
        controls.push_back(label);
        return label;
    }
    Vela::MButton* Button(GalleryDialog& dialog, unsigned id, Vela::CRect rect, const wchar_t* title) {
        auto* button = static_cast<Vela::MButton*>(dialog.CreateControl(L"MButton", id, rect, title, 1, 1));
        button->SetImage(L"img_button.png", 4);
        controls.push_back(button);
        return button;
    }

    // Set by Build, which the gallery calls before Shown or any handler.
    GalleryDialog* m_dialog = nullptr;  // not owned
    Vela::MButton* m_menuButton = nullptr;
    unsigned m_menuButtonId = 0;
    Vela::MButton* m_bubbleButton = nullptr;
    unsigned m_bubbleButtonId = 0, m_loadingButtonId = 0;
    std::unique_ptr<Vela::LoadingWnd> m_loading;
    Vela::MButton* m_popupButton = nullptr;
    unsigned m_popupButtonId = 0;
    // Kept alive here so the popup's window lasts after Clicked returns.
    std::unique_ptr<ColourPopup> m_popup;  // the last one opened
    Vela::MText* m_menuLabel = nullptr;
    std::unique_ptr<Vela::MenuWnd> m_menu, m_subMenu;  // the last ones opened
    std::wstring m_chosen = L"nothing chosen yet";
    bool m_fahrenheit = false, m_fanSpeed = false;
    // The ids of the Size, Sharpness, Colour and Image mode buttons, in that order, filled by
    // Build.
    unsigned m_shadowButtons[4] = {};
    Vela::MText* m_shadowLabel = nullptr;
    // Indices into kSizes, kSharpness and kColours.
    int m_size = 0, m_sharpness = 0, m_colour = 0;
    bool m_imageMode = false;
};

// A static object, so the page is registered under "companions" before main runs.
const PageRegistration<CompanionsPage> kRegistration(L"companions", L"Companions");

}  // namespace

}  // namespace Gallery
