#include "Page.h"

namespace Gallery {

const std::vector<PageEntry>& PageList() {
    static const std::vector<PageEntry> pages = {
        {L"basics", L"Basics", MakeBasicsPage},
        {L"toggles", L"Toggles", MakeTogglesPage},
        {L"scrolling", L"Scrolling", MakeScrollingPage},
        {L"companions", L"Companions", MakeCompanionsPage},
    };
    return pages;
}

}  // namespace Gallery
