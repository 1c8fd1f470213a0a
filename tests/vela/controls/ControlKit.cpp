/*
 * Test doubles for a control tree, each keeping a record of its calls for assertions. Recorder and
 * Box append every call they receive to public vectors. Box passes children's repaint requests
 * upward only when asked, so a test decides where those requests stop. TestHost keeps its control
 * list, timer list and posted calls each under its own critical section, because timer ticks reach
 * them from another thread; posted calls wait in a queue until the test runs them. LibraryReports
 * points the library's report sink at one process-wide record, which its constructor clears.
 */
#include "vela/controls/ControlKit.h"

#include "controls/ListLock.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "vela/MRender.h"
#include "vela/Manager.h"
#include "vela/PaintManager.h"

namespace VelaTest {

using Vela::CPoint;
using Vela::CRect;
using Vela::MControl;

// --- Recorder --------------------------------------------------------------------------------

long Recorder::OnControlUpdate(CRect rect, int flag, MControl* from) {
    // Records the calling thread, so a test can tell whether a repaint request came from a timer
    // thread or from the window thread.
    updates.push_back(Update{rect, flag, from, ::GetCurrentThreadId()});
    // Returns 0 when nothing is forwarded; otherwise the paint manager's answer is passed back
    // unchanged.
    return forwardUpdates != nullptr ? forwardUpdates->OnControlUpdate(rect, flag, from) : 0;
}

long Recorder::OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                             long lParam) {
    notes.push_back(Note{id, code, wParam, lParam});
    return answer;
}

// --- TestHost --------------------------------------------------------------------------------

void TestHost::ForEachControl(const std::function<void(MControl*)>& visit) {
    // The lock is held across every visit, so another thread that changes controls waits until the
    // whole walk ends.
    Base::LockScope lock(listLock);
    for (MControl* control : controls) visit(control);
}

void TestHost::SetFocusControl(MControl* control) {
    // Passing the current control again does nothing, so it gets no repeated focus calls.
    // Switching clears the old control's focus before setting the new one's, and null only clears.
    if (control == focus) return;
    if (focus != nullptr) focus->SetControlFocus(0);
    if (control != nullptr) control->SetControlFocus(1);
    focus = control;
}

void TestHost::SetTooltip(const std::wstring& text, CRect rect) {
    tooltips.push_back(text);
    tooltipRect = rect;
}

int TestHost::PostControlCall(MControl* control, std::function<void()> call) {
    Base::LockScope lock(postLock);
    // The call does not run here, and the method always reports success.
    posted.emplace_back(control, std::move(call));
    return 1;
}

int TestHost::RunPostedCalls() {
    std::vector<std::pair<MControl*, std::function<void()>>> calls;
    {
        Base::LockScope lock(postLock);
        // Swapping under the lock and running outside it lets a call post further calls without
        // blocking on postLock; those wait for the next RunPostedCalls.
        calls.swap(posted);
    }
    int ran = 0;
    for (auto& entry : calls) {
        // Checked when the call runs, so a control forgotten after its call was posted still has
        // that call dropped.
        if (std::find(forgotten.begin(), forgotten.end(), entry.first) != forgotten.end()) continue;
        entry.second();
        ++ran;
    }
    return ran;
}

int TestHost::AddMTimer(MControl* control) {
    Base::LockScope lock(timerLock);
    timerList.push_back(control);
    return 1;
}

int TestHost::DeleteFSTimer(MControl* control) {
    Base::LockScope lock(timerLock);
    auto it = std::find(timerList.begin(), timerList.end(), control);
    // Removes only the first match, and returns 0 when the control was never added.
    if (it == timerList.end()) return 0;
    timerList.erase(it);
    return 1;
}

Gdiplus::FontFamily* TestHost::FindTempFont(const wchar_t*) {
    // As the paint manager does: the library's default family, whatever is asked for.
    if (!m_family) {
        // Built once and kept; the requested name is ignored on every call.
        m_family = std::make_unique<Gdiplus::FontFamily>(Vela::Manager::GetFontName().c_str());
    }
    // Returns null while the family is not available, and each later call asks the same cached
    // object again.
    return m_family->IsAvailable() ? m_family.get() : nullptr;
}

std::wstring TestHost::SkinFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder.erase(folder.rfind(L'\\') + 1);
    return folder + L"skins\\" + Vela::Manager::GetTheme();
}

Vela::ImgResInfo* TestHost::AddImgResInfo(const wchar_t* name, int count) {
    auto found = m_images.find(name);
    // Images are cached by name alone, so a second request with another count gets the first
    // request's frame layout.
    if (found != m_images.end()) return found->second.get();
    std::unique_ptr<Gdiplus::Image> image(Vela::MRender::LoadImageFromFile(SkinFolder() + name));
    if (!image) return nullptr;
    auto info = std::make_unique<Vela::ImgResInfo>();
    // For example, a strip 64 pixels wide with count 4 gives frames 16 wide; the height is the
    // whole image's.
    info->frameWidth = static_cast<int>(image->GetWidth()) / count;
    info->height = static_cast<int>(image->GetHeight());
    info->image = std::move(image);
    info->frameCount = count;
    info->name = name;
    // Nothing is cached when loading fails (the return above), so a later call tries the file
    // again.
    return (m_images[name] = std::move(info)).get();
}

// Images from resources are never loaded here.
Vela::ImgResInfo* TestHost::AddImgResInfo(UINT, const wchar_t*, int, int) { return nullptr; }

void TestHost::PostControlUpdates() {
    ::InterlockedIncrement(&posts);
    // posts counts every call, including those made while no window or message is set.
    if (window == nullptr || flushMessage == 0) return;
    // exchange returns the old flag, so only the first call after BeginFlush posts the message.
    if (!m_flushQueued.exchange(true)) ::PostMessageW(window, flushMessage, 0, 0);
}

// --- Box -------------------------------------------------------------------------------------

Box::Box(Vela::MObject* parent, unsigned id, CRect rect, COLORREF color_, int visible,
         int enabled, int response)
    : MControl(parent, id, rect, visible, enabled, response), color(color_) {}

Box::~Box() {
    // Lets a test see the destruction without touching the deleted box.
    if (deleted != nullptr) *deleted = true;
}

void Box::Insert(Vela::MControl* child) {
    {
        // The child joins the list under the lock before it is given a parent and host.
        Base::LockScope lock(*m_controlLock);
        m_controls.push_back(child);
    }
    child->SetParent(this);
    child->SetManager(GetHost());
}

Box* Box::AddArea(Box* area) {
    {
        Base::LockScope lock(*m_areaLock);
        m_areas.push_back(area);
    }
    area->SetParent(this);
    area->SetManager(GetHost());
    return area;
}

int Box::DrawControl(HDC& target, CRect) {
    const int w = m_rect.Width(), h = m_rect.Height();
    // While m_update is set, the last rendering in the memory DC is reused and paints does not
    // change.
    if (!m_update) {
        UpdateMemDC(target, w, h);
        // Composed over what is already painted behind, then the colour over the left half.
        ::BitBlt(GetMemDC(), 0, 0, w, h, target, m_rect.left, m_rect.top, SRCCOPY);
        HDC mem = GetMemDC();
        // Fills half the width, but a box 1 pixel wide gets its whole width, since 1 / 2 is 0.
        Vela::MRender::FillSolidRect(mem, 0, 0, w / 2 > 0 ? w / 2 : w, h, color);
        ++paints;
    }
    ::BitBlt(target, m_rect.left, m_rect.top, w, h, GetMemDC(), 0, 0, SRCCOPY);
    return 1;
}

int Box::OnMousePointChange(CPoint& point) {
    // Children get shifted points: (10, 5) with a translation of (0, 30) becomes (10, 35).
    point.x += translation.x;
    point.y += translation.y;
    return 1;
}

long Box::OnControlUpdate(CRect rect, int flag, MControl*) {
    // Without forwarding or a parent, the request stops here and 0 is returned.
    if (!forwardUpdates || m_parent == nullptr) return 0;
    return m_parent->OnControlUpdate(rect, flag, this);
}

long Box::OnBaseMessage(unsigned long id, unsigned long code, unsigned long wParam,
                        long lParam) {
    notes.push_back(Recorder::Note{id, code, wParam, lParam});
    return 0;
}

int Box::SetControlFocus(int focus) {
    focusCalls.push_back(focus);
    // Records the argument before MControl handles it, so every call is listed whatever the base
    // does with it.
    return MControl::SetControlFocus(focus);
}

int Box::OnControlTimer() {
    ++ticks;
    return consume;
}

int Box::Record(const char* what, CPoint point) {
    events.push_back(Event{what, point});
    return consume;
}

int Box::OnControlMouseMove(unsigned, CPoint p) { return Record("move", p); }
int Box::OnControlLButtonDown(unsigned, CPoint p) { return Record("down", p); }
int Box::OnControlLButtonUp(unsigned, CPoint p) { return Record("up", p); }
int Box::OnControlLButtonDblClk(unsigned, CPoint p) { return Record("dblclk", p); }
int Box::OnControlRButtonDown(unsigned, CPoint p) { return Record("rdown", p); }
int Box::OnControlScroll(int, unsigned, CPoint p) { return Record("scroll", p); }

int Box::OnControlKeyDown(unsigned key, unsigned repeat, unsigned flags) {
    // The key code travels in the point's x.
    Record("key", CPoint(static_cast<LONG>(key), 0));
    // With consume set, || skips the base handler; otherwise the base's answer decides the result.
    return consume || MControl::OnControlKeyDown(key, repeat, flags) ? 1 : 0;
}

// --- LibraryReports ----------------------------------------------------------------------------

namespace {

struct Reports {
    Base::CriticalSection lock;
    long count = 0;
    std::string first;
};

Reports& Collected() {
    static Reports reports;
    return reports;
}

void Collect(const char* condition, const char* file, int line) {
    Reports& reports = Collected();
    Base::LockScope lock(reports.lock);
    // Only the first report since the last reset is kept and printed; later ones are only counted.
    if (reports.count++ == 0) {
        reports.first = condition;
        std::fprintf(stderr, "reported: %s (%s:%d)\n", condition, file, line);
    }
}

}  // namespace

LibraryReports::LibraryReports() {
    Reports& reports = Collected();
    {
        Base::LockScope lock(reports.lock);
        // Clears what an earlier instance collected before the sink points here again.
        reports.count = 0;
        reports.first.clear();
    }
    Vela::SetReportSink(&Collect);
}

// Reports made after this go nowhere until another instance sets the sink.
LibraryReports::~LibraryReports() { Vela::SetReportSink(nullptr); }

long LibraryReports::Count() const {
    Base::LockScope lock(Collected().lock);
    return Collected().count;
}

std::string LibraryReports::First() const {
    Base::LockScope lock(Collected().lock);
    return Collected().first;
}

// --- Guarded ---------------------------------------------------------------------------------

void* GuardedNew(std::size_t size) {
    // Each object gets whole pages of its own, rounded up from size.
    void* memory = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void GuardedDelete(void* memory) {
    // Decommitting releases the pages' memory but keeps the range reserved; null is ignored.
    if (memory != nullptr) ::VirtualFree(memory, 0, MEM_DECOMMIT);
}

}  // namespace VelaTest
