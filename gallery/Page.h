// Page: one page of the gallery, a family of controls. The gallery builds every page once,
// hidden, into the area right of the page list, and tells a page when it is shown and when
// it is left. PageList: the pages in the order of the page list, one line each (Pages.cpp).
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "vela/Geometry.h"

namespace Vela {
class MControl;
}

namespace Gallery {

class GalleryDialog;

class Page {
public:
    virtual ~Page() = default;

    // Creates the page's controls (through the dialog, which owns them) inside area, with
    // ids from firstId on.
    virtual void Build(GalleryDialog& dialog, Vela::CRect area, unsigned firstId) = 0;
    virtual void Shown() {}
    virtual void Left() {}
    // A click on one of the page's buttons (id); true when the page took it.
    virtual bool Clicked(unsigned) { return false; }
    // A message to the gallery window that the page's own windows (menus, companions) send
    // it; true when the page took it.
    virtual bool WindowMessage(UINT, WPARAM, LPARAM) { return false; }

    // The page's controls, not owned: shown and hidden with the page.
    std::vector<Vela::MControl*> controls;
};

struct PageEntry {
    const wchar_t* name;   // for --page
    const wchar_t* title;  // in the page list
    std::unique_ptr<Page> (*make)();
};

const std::vector<PageEntry>& PageList();

std::unique_ptr<Page> MakeBasicsPage();
std::unique_ptr<Page> MakeTogglesPage();
std::unique_ptr<Page> MakeScrollingPage();
std::unique_ptr<Page> MakeCompanionsPage();

}  // namespace Gallery
