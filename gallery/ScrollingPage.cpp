// Scrolling: a framed panel with both bars placed by the gallery, each over a track, over a
// grid of check boxes, switches and buttons larger than it both ways.
#include "GalleryDialog.h"
#include "Page.h"
#include "vela/CArea.h"
#include "vela/CCheckButton.h"
#include "vela/CScrollHorizontal.h"
#include "vela/CScrollVertical.h"
#include "vela/CSwitchButton.h"
#include "vela/MButton.h"
#include "vela/MPanel.h"

#include <string>

namespace Gallery {
namespace {

const int kRows = 30, kColumns = 4;
const int kRowHeight = 40, kColumnWidth = 200;
const int kBar = 10;

class ScrollingPage : public Page {
public:
    void Build(GalleryDialog& dialog, Vela::CRect area, unsigned id) override {
        const Vela::CRect place(area.left + 8, area.top + 8, area.left + 508, area.top + 408);
        // Behind the panel: its frame, and a track along each bar (the panel shows no content
        // under its bars, so the track shows there).
        auto* frame = static_cast<Vela::CArea*>(dialog.CreateArea(
            L"CArea", id++, Vela::CRect(place.left - 1, place.top - 1, place.right + 1, place.bottom + 1), L"", 1, 1));
        frame->SetTransparent(0, 0, RGB(43, 52, 67));
        frame->SetFrame(1, Gdiplus::Color(0xFF3A4556), 1);
        controls.push_back(frame);
        for (const Vela::CRect track : {Vela::CRect(place.right - kBar, place.top, place.right, place.bottom - kBar),
                                        Vela::CRect(place.left, place.bottom - kBar, place.right - kBar, place.bottom)}) {
            auto* strip = static_cast<Vela::CArea*>(dialog.CreateArea(L"CArea", id++, track, L"", 1, 1));
            strip->SetTransparent(0, 0, RGB(35, 42, 53));
            controls.push_back(strip);
        }
        auto* panel = dialog.Add(new Vela::MPanel(&dialog, id++, place, 1));
        const int contentWidth = kColumns * kColumnWidth, contentHeight = kRows * kRowHeight;
        const int visibleWidth = place.Width() - kBar, visibleHeight = place.Height() - kBar;
        panel->SetVirtualWidth(contentWidth + (place.Width() - visibleWidth));
        panel->SetVirtualHeight(contentHeight + (place.Height() - visibleHeight));
        // The bars along the right and bottom edges. The range is the hidden part in pixels
        // (a position is then the offset itself); the page is the visible part's share of
        // it, so that the thumb is as long against the track as the view against the content.
        const int rangeV = contentHeight - visibleHeight, rangeH = contentWidth - visibleWidth;
        Vela::CScrollVertical* vertical = panel->GetScrollVertical();
        vertical->SetRect(Vela::CRect(place.right - kBar, place.top, place.right, place.bottom - kBar));
        vertical->SetScrollInfo(rangeV, 0, visibleHeight * rangeV / contentHeight, kRowHeight);
        Vela::CScrollHorizontal* horizontal = panel->GetScrollHorizontal();
        horizontal->SetRect(Vela::CRect(place.left, place.bottom - kBar, place.right - kBar, place.bottom));
        horizontal->SetScrollInfo(rangeH, 0, visibleWidth * rangeH / contentWidth, kColumnWidth / 2);

        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int x = place.left + 8 + column * kColumnWidth;
                const int y = place.top + 8 + row * kRowHeight;
                const std::wstring title = L"Row " + std::to_wstring(row + 1) + L", item " +
                                           std::to_wstring(column + 1);
                switch ((row + column) % 3) {
                case 0: {
                    auto* box = static_cast<Vela::CCheckButton*>(panel->CreateControl(
                        L"CCheckButton", id++, Vela::CRect(x, y, x + 180, y + 26), title.c_str(), 1, 1));
                    box->SetImage(L"img_check.png", 8);
                    box->SetTextColor(Gdiplus::Color(0xFFC9D1DC));
                    box->SetCheck(row % 2);
                    break;
                }
                case 1: {
                    auto* toggle = static_cast<Vela::CSwitchButton*>(panel->CreateControl(
                        L"CSwitchButton", id++, Vela::CRect(x, y + 2, x + 44, y + 24), L"", 1, 1));
                    toggle->SetImage(L"img_switch_on.png", L"img_switch_off.png", 4);
                    toggle->SetCheck(column % 2);
                    break;
                }
                default: {
                    auto* button = static_cast<Vela::MButton*>(panel->CreateControl(
                        L"MButton", id++, Vela::CRect(x, y, x + 150, y + 30), title.c_str(), 1, 1));
                    button->SetImage(L"img_button.png", 4);
                    break;
                }
                }
            }
        }
        controls.push_back(panel);
    }
};

const PageRegistration<ScrollingPage> kRegistration(L"scrolling", L"Scrolling");

}  // namespace

}  // namespace Gallery
