// The page list: the page order, one row per page, and the pages the page files register.
#include <algorithm>
#include <cwchar>
#include <iterator>

#include "Page.h"

namespace Gallery {
namespace {

// The pages from the top of the page list down, by name.
const wchar_t* const kPageOrder[] = {
    L"basics",
    L"toggles",
    L"scrolling",
    L"companions",
    L"text",
    L"buttons",
    L"values",
};

// Filled by the static registrations of the page files, before main.
std::vector<PageEntry>& Registered() {
    static std::vector<PageEntry> pages;
    return pages;
}

// The place of name in the page order; unlisted names after all listed ones.
size_t Rank(const wchar_t* name) {
    const auto* found = std::find_if(std::begin(kPageOrder), std::end(kPageOrder),
                                     [name](const wchar_t* row) { return std::wcscmp(row, name) == 0; });
    return static_cast<size_t>(found - std::begin(kPageOrder));
}

}  // namespace

void RegisterPage(const PageEntry& entry) { Registered().push_back(entry); }

const std::vector<PageEntry>& PageList() {
    static const std::vector<PageEntry> pages = [] {
        std::vector<PageEntry> sorted = Registered();
        std::sort(sorted.begin(), sorted.end(), [](const PageEntry& a, const PageEntry& b) {
            const size_t ra = Rank(a.name), rb = Rank(b.name);
            return ra != rb ? ra < rb : std::wcscmp(a.name, b.name) < 0;
        });
        return sorted;
    }();
    return pages;
}

}  // namespace Gallery
