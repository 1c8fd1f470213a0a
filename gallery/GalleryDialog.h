// GalleryDialog: the gallery's fixed 800 x 560 window: a title, a close button (result 0),
// the page list (radio buttons of group "pages") on the left, the chosen page right of it,
// and a status line with the last notification a control sent (id, code, wParam, lParam).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Page.h"
#include "vela/MDialog.h"

namespace Vela {
class MText;
}

namespace Gallery {

class GalleryDialog : public Vela::MDialog {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 560;

    explicit GalleryDialog(std::wstring firstPage);

    void InitUI(Vela::CRect clientRect) override;
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    long OnMessage(unsigned long id, unsigned long code, unsigned long wParam,
                   long lParam) override;

    Vela::PaintManager& Manager() { return m_manager; }

    // A control that is not in the factory's list (a panel), put at the top of the window
    // (PaintManager::AddControl); the window owns it.
    template <class Control>
    Control* Add(Control* control) {
        m_manager.AddControl(control);
        return control;
    }

private:
    void ShowPage(size_t index);

    std::wstring m_firstPage;
    std::vector<std::unique_ptr<Page>> m_pages;
    std::vector<unsigned> m_pageButtons;  // the page list's radio ids, page by page
    size_t m_current = static_cast<size_t>(-1);
    Vela::MText* m_status = nullptr;  // not owned
};

}  // namespace Gallery
