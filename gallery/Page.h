// Page: one page of the gallery, a family of controls. The gallery builds every page once,
// hidden, into the area right of the page list, and tells a page when it is shown and when
// it is left. PageRegistration: how a page's source file makes the page known. PageList:
// the pages in the order of the page list.
//
// A new page is one source file, gallery/<Name>Page.cpp (the build takes every such file),
// with its Page class and one registration beside it,
//     const PageRegistration<ClocksPage> kRegistration(L"clocks", L"Clocks");
// and one row, its name, in the page order of Pages.cpp.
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
    // Any notification of one of the page's controls (id, code, wParam), before Clicked;
    // true when the page took it (Clicked is then not called).
    virtual bool Notified(unsigned, unsigned, unsigned long) { return false; }
    // A message to the gallery window that the page's own windows (menus, companions) send
    // it; true when the page took it.
    virtual bool WindowMessage(UINT, WPARAM, LPARAM) { return false; }

    // The page's controls, not owned: shown and hidden with the page.
    std::vector<Vela::MControl*> controls;
};

struct PageEntry {
    const wchar_t* name;   // for --page and the page order
    const wchar_t* title;  // in the page list
    std::unique_ptr<Page> (*make)();
};

// The registered pages, those named in the page order first and in its order, then any
// other in the order of their names. Complete once main runs.
const std::vector<PageEntry>& PageList();

// Called by the registrations while the program starts.
void RegisterPage(const PageEntry& entry);

// A static object of a page's source file: registers the page under name and title.
template <class P>
struct PageRegistration {
    PageRegistration(const wchar_t* name, const wchar_t* title) {
        RegisterPage({name, title, []() -> std::unique_ptr<Page> { return std::make_unique<P>(); }});
    }
};

}  // namespace Gallery
