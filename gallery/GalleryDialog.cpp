/*
 * Builds the gallery window and routes its traffic. InitUI creates the title, close button and
 * status line, then a radio button per registered page, and builds each page hidden. The page
 * named at construction is shown, or the first page when no name matches. Each control
 * notification is written to the status line, then closes the window, switches page or goes to the
 * shown page's Notified and then Clicked. Window messages from WM_USER up are offered to the shown
 * page before the base dialog. m_current starts out of range, meaning no page is shown yet.
 */
#include "GalleryDialog.h"

#include <cwchar>

#include "vela/CRadioButton.h"
#include "vela/MButton.h"
#include "vela/MNotifyWindow.h"
#include "vela/MText.h"
#include "vela/Notify.h"

namespace Gallery {
namespace {

const unsigned kTitleId = 10, kCloseId = 11, kStatusId = 12;
const unsigned kPageButtonId = 100;  // + page index
// Page 3 gets ids from 4000 on, so a page's ids stay clear of the next page's as long as it uses
// fewer than 1000.
const unsigned kPageIds = 1000;      // each page's ids: kPageIds x (index + 1) on
const Gdiplus::Color kLabel(0xFFC9D1DC);

}  // namespace

GalleryDialog::GalleryDialog(std::wstring firstPage) : m_firstPage(std::move(firstPage)) {}

void GalleryDialog::InitUI(Vela::CRect client) {
    LoadBKImage(L"img_gallery_bkg.png");
    auto* title = static_cast<Vela::MText*>(
        CreateArea(L"MText", kTitleId, Vela::CRect(16, 10, 400, 38), L"Vela gallery", 1, 1));
    title->SetFontWidth(18);
    title->SetTextColor(kLabel);
    auto* close = static_cast<Vela::MButton*>(CreateControl(
        L"MButton", kCloseId, Vela::CRect(client.right - 40, 10, client.right - 14, 34), L"", 1, 1));
    close->SetImage(L"img_gallery_close.png", 4);
    close->SetFrameSize(0);
    close->SetTabStop(0);
    m_status = static_cast<Vela::MText*>(CreateArea(
        L"MText", kStatusId, Vela::CRect(12, client.bottom - 26, client.right - 12, client.bottom - 2),
        L"No notification yet", 1, 1));
    m_status->SetTextColor(Gdiplus::Color(0xFF8C97A8));

    // The page area lies right of the page list and above the status line.
    const Vela::CRect area(196, 56, client.right - 12, client.bottom - 40);
    const std::vector<PageEntry>& list = PageList();
    for (size_t i = 0; i < list.size(); ++i) {
        const unsigned id = kPageButtonId + static_cast<unsigned>(i);
        // Page list buttons are 32 tall and start 40 apart, so page i starts 60 + 40i pixels down.
        const int top = 60 + 40 * static_cast<int>(i);
        auto* button = static_cast<Vela::CRadioButton*>(
            CreateControl(L"CRadioButton", id, Vela::CRect(12, top, 172, top + 32), list[i].title,
                          1, 1));
        button->SetImage(L"img_page_strip.png", 8);
        button->SetGroupName(L"pages");
        button->SetTextColor(kLabel);
        button->SetFontWidth(15);
        m_pageButtons.push_back(id);
        m_pages.push_back(list[i].make());
        m_pages.back()->Build(*this, area, kPageIds * static_cast<unsigned>(i + 1));
        for (Vela::MControl* control : m_pages.back()->controls) control->SetVisible(0, 0);
    }
    size_t first = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (m_firstPage == list[i].name) first = i;
    }
    // Because m_current starts out of range, this call is never skipped, and no page's Left is
    // called first.
    ShowPage(first);
}

void GalleryDialog::ShowPage(size_t index) {
    // Re-choosing the shown page, or an index past the list, changes nothing. With no pages,
    // nothing is ever shown.
    if (index == m_current || index >= m_pages.size()) return;
    if (m_current < m_pages.size()) {
        m_pages[m_current]->Left();
        for (Vela::MControl* control : m_pages[m_current]->controls) control->SetVisible(0);
    }
    m_current = index;
    // Checks the list button, so the list also marks a page chosen by name rather than by click.
    static_cast<Vela::CRadioButton*>(GetControl(m_pageButtons[index]))->SetCheck(1);
    for (Vela::MControl* control : m_pages[index]->controls) control->SetVisible(1);
    // Shown runs after the page's controls are visible.
    m_pages[index]->Shown();
}

// Messages of the pages' own windows go to the page shown.
long GalleryDialog::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // kCloseRequest always reaches the base dialog, so no page can swallow it.
    if (message >= WM_USER && message != kCloseRequest && m_current < m_pages.size() &&
        m_pages[m_current]->WindowMessage(message, wparam, lparam)) {
        return 0;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
}

long GalleryDialog::OnMessage(unsigned long id, unsigned long code, unsigned long wParam,
                              long lParam) {
    wchar_t line[128];
    std::swprintf(line, 128, L"Last notification: id %lu, code %lu, wParam %lu, lParam %ld", id,
                  code, wParam, lParam);
    if (m_status != nullptr) m_status->SetTitle(line);
    if (id == kCloseId && code == Vela::Notify::kClick) {
        // The close request every Vela window takes; the run ends with 0.
        PostMessageW(Vela::MNotifyWindow::kCloseRequest, 0, 0);
    } else if (id >= kPageButtonId && id < kPageButtonId + m_pageButtons.size() && code == Vela::Notify::kClick) {
        // The page index is the radio id less kPageButtonId.
        ShowPage(id - kPageButtonId);
    } else if (m_current < m_pages.size()) {
        Page& page = *m_pages[m_current];
        // Clicked is called only for click codes that Notified did not take, and its result is not
        // used here.
        if (!page.Notified(static_cast<unsigned>(id), static_cast<unsigned>(code), wParam) &&
            code == Vela::Notify::kClick) {
            page.Clicked(static_cast<unsigned>(id));
        }
    }
    return 0;
}

}  // namespace Gallery
