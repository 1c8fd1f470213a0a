// MenuWnd: creation, items and their layout, the messages to the owner, and the pending item
// changes.
#include "vela/MenuWnd.h"

#include <algorithm>
#include <cwchar>

#include "vela/MRender.h"
#include "vela/MenuItem.h"
#include "vela/Notify.h"

namespace Vela {
namespace {

// Window title given to MWindow::Create.
const wchar_t kWindowName[] = L"Menu Window";
// A popup from the start: an overlapped window would get a caption at creation (removed again
// by OnCreate), and Wine then treats it as a window manager's window, whose hiding waits up
// to 2 s for a window manager's answer where there is none.
const DWORD kMenuStyle = WS_POPUP | 0x0000080B;
const int kTitleSlack = 4;            // between a title's end and the menu's right edge
// Height taken by a separator: its 1-pixel line at y + 1 plus the gap around it.
const int kSeparatorStep = 4;

// Only controls that report the MenuItem class are cast. Any other control gives null, so
// item-only calls skip it.
MenuItem* AsItem(MControl* control) {
    return control != nullptr && control->IsClass(L"MenuItem") ? static_cast<MenuItem*>(control)
                                                               : nullptr;
}

}  // namespace

MenuWnd::MenuWnd(MObject* parent) {
    m_parentObject = parent;
    // The colour key SetupBackTranslucent passes on with the window alpha.
    m_colorKey = 0xFFFFFF;
}

MenuWnd::~MenuWnd() { DestroyOwnWindow(); }

// --- Creation --------------------------------------------------------------------------------

int MenuWnd::Create(HWND owner, CPoint point, UINT message) {
    m_owner = owner;
    m_messageId = message;
    // The window starts as an m_width square at the point; SetMenuPoint later resizes it to fit
    // its items.
    MWindow::Create(owner, kWindowName, kMenuStyle, 0,
                    CRect(point.x, point.y, point.x + m_width, point.y + m_width));
    // Returns 1 only when a live window came out of creation.
    return IsLive() ? 1 : 0;
}

int MenuWnd::Create(HWND owner, CPoint point, UINT message, UINT backgroundId, int backValue,
                    int width, enumBackMode backMode) {
    // Background and width are set before the shared overload creates the window.
    m_manager.LoadBKImage(backgroundId, L"PNG");
    m_manager.SetBackMode(backMode, backValue);
    m_width = width;
    return Create(owner, point, message);
}

int MenuWnd::Create(HWND owner, CPoint point, UINT message, const wchar_t* backgroundFile,
                    int backValue, int width, enumBackMode backMode) {
    m_manager.LoadBKImage(backgroundFile);
    m_manager.SetBackMode(backMode, backValue);
    m_width = width;
    return Create(owner, point, message);
}

// Changes requested before the window existed are applied at set-up.
void MenuWnd::InitUI(CRect) { ApplyPendingChanges(); }

// --- Items and layout ------------------------------------------------------------------------

int MenuWnd::AddMenu(const wchar_t* title, unsigned id, int iconId, int, int) {
    return AddItem(title, id, nullptr, iconId);
}

int MenuWnd::AddMenu(const wchar_t* title, unsigned id, const wchar_t* iconFile, int, int) {
    return AddItem(title, id, iconFile, -1);
}

// Widens the menu to fit the title but never narrows it. With indent 24 and width 120, a 100-pixel
// title gives 120 - 24 - 4 = 92 < 100, so the width becomes 128. The font objects are scoped so
// they are released before the item is created.
int MenuWnd::AddItem(const wchar_t* title, unsigned id, const wchar_t* iconFile, int iconId) {
    const std::wstring text = title != nullptr ? title : L"";
    {
        Gdiplus::FontFamily family(m_fontName.c_str());
        Gdiplus::Font font(&family, static_cast<Gdiplus::REAL>(m_fontSize), m_fontStyle,
                           Gdiplus::UnitPixel);
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentNear);
        format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap |
                              Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
        if (font.IsAvailable() && !text.empty()) {
            const int textWidth = MRender::GetTextBounds(font, format, text).Width;
            if (m_width - m_textIndent - kTitleSlack < textWidth) {
                m_width = textWidth + m_textIndent + kTitleSlack;
            }
        }
    }
    MenuItem* item =
        AsItem(m_manager.CreateControl(1, this, L"MenuItem", id, CRect(), text.c_str(), 1, 1));
    if (item != nullptr) {
        item->SetFont(m_fontName.c_str(), m_fontSize, static_cast<Gdiplus::FontStyle>(m_fontStyle));
        if (iconFile != nullptr && iconFile[0] != L'\0') {
            item->SetImage(iconFile, 4);
        } else if (iconId != -1) {
            item->SetImage(static_cast<unsigned>(iconId), L"PNG", 4);
        }
    }
    // A change requested for this id before the item existed is applied now.
    ApplyPendingChanges();
    SetMenuPoint();
    return -1;
}

int MenuWnd::AddSeparator(unsigned id, const wchar_t* imageFile) {
    MenuItem* item =
        AsItem(m_manager.CreateControl(1, this, L"MenuItem", id, CRect(), L"", 1, 1));
    if (item != nullptr) {
        item->SetSeparator(1);
        if (imageFile != nullptr && imageFile[0] != L'\0') item->SetImage(imageFile, 1);
    }
    SetMenuPoint();
    return -1;
}

void MenuWnd::SetMenuPoint() {
    // A zero top margin means 2.
    int y = m_topMargin != 0 ? m_topMargin : 2;
    for (MControl* control : m_manager.GetControls()) {
        if (control == nullptr) continue;
        // A hidden control gets an empty rectangle and takes no height.
        if (!control->IsVisible()) {
            control->SetRect(CRect(0, 0, 0, 0));
            continue;
        }
        MenuItem* item = AsItem(control);
        if (item != nullptr && item->IsSeparator()) {
            // A separator starts at the text indent and is 1 pixel high.
            control->SetRect(CRect(m_textIndent + 1, y + 1, m_width - 1, y + 2));
            y += kSeparatorStep;
            continue;
        }
        control->SetRect(CRect(2, y, m_width - 2, y + m_itemHeight));
        y += m_itemHeight;
        if (item != nullptr) {
            item->SetTextIndent(m_textIndent);
            item->SetHoverColor(m_highlight);
        }
    }
    // Top margin 2, three items of 24 and one separator give y = 2 + 72 + 4 = 78. The default
    // bottom margin of 2 makes the height 80.
    const int height = y + (m_bottomMargin != 0 ? m_bottomMargin : 2);
    SetWindowPos(nullptr, 0, 0, m_width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(nullptr, 0);
}

// --- Messages to the owner -------------------------------------------------------------------

long MenuWnd::OnMessage(unsigned long id, unsigned long message, unsigned long wparam, long) {
    // The control's id becomes lparam, and wparam is passed on unchanged.
    SendMessageToParent(0, message, wparam, static_cast<long>(id));
    return 1;
}

// Posted rather than sent, with the stored message id. The first parameter is unused.
int MenuWnd::SendMessageToParent(unsigned, unsigned message, unsigned wparam, long lparam) {
    if (m_owner != nullptr && ::IsWindow(m_owner)) {
        ::PostMessageW(m_owner, m_messageId, wparam, lparam);
    }
    // Posted after the owner's message: an owner that deletes the menu in its handler
    // destroys the window first, and this close then goes nowhere.
    if (message == Notify::kClick) CloseWindow();
    return 1;
}

// --- Pending item changes --------------------------------------------------------------------

MenuWnd::ItemChange& MenuWnd::ChangeFor(const std::wstring& key) {
    // One record per key: later calls for the same key update the same record, so a title and then
    // a check are both kept.
    auto found = std::find_if(m_pending.begin(), m_pending.end(),
                              [&](const ItemChange& change) { return change.key == key; });
    if (found != m_pending.end()) return *found;
    m_pending.push_back(ItemChange{});
    m_pending.back().key = key;
    return m_pending.back();
}

void MenuWnd::SetItemTitle(const std::wstring& key, const std::wstring& title) {
    ChangeFor(key).title = title;
    ApplyPendingChanges();
}

void MenuWnd::SetItemVisible(const std::wstring& key, int visible) {
    ChangeFor(key).visible = visible ? 1 : 0;
    ApplyPendingChanges();
}

void MenuWnd::SetItemEnable(const std::wstring& key, int enable) {
    ChangeFor(key).enable = enable ? 1 : 0;
    ApplyPendingChanges();
}

void MenuWnd::SetItemCheck(const std::wstring& key, int check) {
    ChangeFor(key).check = check ? 1 : 0;
    ApplyPendingChanges();
}

void MenuWnd::ApplyPendingChanges() {
    // Without a window, the changes stay pending.
    if (!IsLive()) return;  // no items before the window
    bool applied = false;
    for (auto change = m_pending.begin(); change != m_pending.end();) {
        wchar_t* end = nullptr;
        // The key must be an entire decimal number. "12" finds item 12, while "12a" or an empty
        // key never match and stay pending.
        const unsigned long id = std::wcstoul(change->key.c_str(), &end, 10);
        const bool numeric = !change->key.empty() && end != nullptr && *end == L'\0';
        MenuItem* item = numeric ? AsItem(GetControl(static_cast<unsigned>(id))) : nullptr;
        // A change whose item does not exist yet is kept for a later AddItem.
        if (item == nullptr) {
            ++change;
            continue;
        }
        if (!change->title.empty()) item->SetTitle(change->title.c_str());
        // Visibility and enabling are applied with their stored values each time. The title is
        // applied only if non-empty, and the check only if it is not -1.
        item->SetVisible(change->visible);
        item->SetEnabled(change->enable);
        if (change->check != -1) item->SetCheck(change->check);
        // An applied change is dropped; erase returns the next record.
        change = m_pending.erase(change);
        applied = true;
    }
    // Relaid out only when something changed, since visibility changes the layout.
    if (applied) SetMenuPoint();
}

// --- Attributes ------------------------------------------------------------------------------

void MenuWnd::SetTextIndent(int indent) { m_textIndent = indent; }
int MenuWnd::GetTextIndent() const { return m_textIndent; }
void MenuWnd::SetItemHeight(int height) { m_itemHeight = height; }
int MenuWnd::GetMenuWidth() const { return m_width; }
void MenuWnd::SetHighlightColor(Gdiplus::Color color) { m_highlight = color; }
UINT MenuWnd::GetMessageId() const { return m_messageId; }
HWND MenuWnd::GetOwnerWindow() const { return m_owner; }

}  // namespace Vela
