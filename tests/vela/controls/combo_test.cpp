// The combo box and its drop-down in a window painted by its paint manager: the deletions
// and the selection they leave, a choice the items no longer hold, the drop-down's place
// (below the field, above it at the bottom of the work area, inside it sideways) and size,
// the factory's names, and no drop-down outliving its combo box. Near the bottom of a
// 1024 x 768 desktop (a Wine desktop of that size, on which this program runs itself again)
// the drop-down opens above the field.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "vela/CComboBoxList.h"
#include "vela/CComboBoxWnd.h"
#include "vela/CScrollVertical.h"
#include "vela/MComboBox.h"
#include "vela/MPanel.h"
#include "vela/Manager.h"
#include "vela/Notify.h"
#include "vela/core/PaintKit.h"

using PaintTest::HostWindow;
using PaintTest::PumpFor;
using Vela::CPoint;
using Vela::CRect;
using VelaTest::Recorder;

namespace {

// The combo box's client rect in its host window, 200 wide and 30 high; FieldOnScreen maps it to
// the screen, and the drop-down is expected to be exactly as wide as it.
const CRect kField(10, 10, 210, 40);
// Its presence in the environment marks the run on the small desktop: the parent test sets it
// before starting the child, and the two desktop tests skip on whichever side they do not belong
// to.
const wchar_t kDesktopChild[] = L"VELA_COMBO_DESKTOP_CHILD";
// The exit code of the run on the small desktop when all its checks held.
const DWORD kDesktopPassed = 42;

// SetUpTestSuite runs once, before any window of the suite is made, and gives the manager this
// executable's module handle.
class ComboTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }
};

// A combo box at kField in a window at (left, top), reporting to a recorder, with items
// "Item i" whose data is 100 + i.
struct Scene {
    // The host window is 260 x 60, so kField (10, 10)-(210, 40) fits inside its client area;
    // Scene(3) gives "Item 0" to "Item 2" with data 100 to 102.
    Scene(int items, int left = 200, int top = 200)
        : window(CRect(left, top, left + 260, top + 60)) {
        // The combo box's parent is the recorder, not the window, so its notifications land in
        // top_.notes; forwardUpdates links that recorder to the window's manager.
        top_.forwardUpdates = &window.manager;
        combo = window.Add(new Vela::MComboBox(&top_, 7, kField, 1, 1));
        for (int i = 0; i < items; ++i) {
            combo->AddItem((L"Item " + std::to_wstring(i)).c_str(), 100 + i, L"", 0xFF000000);
        }
    }
    // A click on the field: the drop-down opens.
    void Open() {
        const CPoint in(50, 20);
        // The handlers are called directly rather than through the real pointer; (50, 20) lies
        // inside kField.
        combo->OnLButtonDown(MK_LBUTTON, in);
        combo->OnLButtonUp(0, in);
        // Gives the window time to create and show the drop-down before a test looks for it.
        PumpFor(50, &window);
    }
    HWND Popup() const {
        // A null handle when there is no drop-down, so IsWindow on it is false as well.
        return combo->GetPopup() != nullptr ? combo->GetPopup()->GetSafeHwnd() : nullptr;
    }
    CRect FieldOnScreen() const {
        CRect field = kField;
        ::MapWindowPoints(window.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&field), 2);
        return field;
    }
    std::vector<unsigned long> Codes() const {
        std::vector<unsigned long> codes;
        for (const auto& note : top_.notes) codes.push_back(note.code);
        return codes;
    }

    // Declared before window, so it is built first and destroyed last: the window and its combo
    // box go while the recorder they report to still exists.
    Recorder top_;
    HostWindow window;
    Vela::MComboBox* combo = nullptr;  // the manager's
};

}  // namespace

TEST_F(ComboTest, DeletionsKeepTheSelectionOnItsItemOrClearIt) {
    const struct {
        const char* what;
        int selected, deleted;
        int result, count, selection;
        const wchar_t* title;
    } cases[] = {
        {"-1 names no item: nothing deleted", 2, -1, 1, 4, 2, L"Item 2"},
        {"past the end", 2, 4, 0, 4, 2, L"Item 2"},
        {"below -1", 2, -2, 0, 4, 2, L"Item 2"},
        {"the selected item", 2, 2, 1, 3, -1, L""},
        {"one before it: the selection moves up", 2, 0, 1, 3, 1, L"Item 2"},
        {"one after it", 2, 3, 1, 3, 2, L"Item 2"},
        {"the last item, selected", 3, 3, 1, 3, -1, L""},
        {"without a selection", -1, 1, 1, 3, -1, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(4);
        Vela::MComboBox& combo = *scene.combo;
        // SetCurSel(-1) also returns 1, which is what lets the case without a selection start from
        // -1.
        ASSERT_EQ(1, combo.SetCurSel(c.selected));
        // Cleared so that only the updates caused by DeleteItem remain to be checked below.
        scene.top_.updates.clear();
        // For example, selected 2 and deleted 0 leaves three items with "Item 2" at index 1, so
        // the selection moves to 1 and the title is unchanged.
        EXPECT_EQ(c.result, combo.DeleteItem(c.deleted));
        EXPECT_EQ(c.count, combo.GetItemCount());
        EXPECT_EQ(c.selection, combo.GetCurSel());
        EXPECT_EQ(c.title, combo.GetTitle());
        if (c.selection >= 0) {
            EXPECT_EQ(c.title, combo.GetItemText(combo.GetCurSel()));
        }
        // Only when this deletion cleared an existing selection must the last update have flag 1.
        if (c.selected >= 0 && c.selection == -1) {
            // The emptied field is drawn again.
            ASSERT_FALSE(scene.top_.updates.empty());
            EXPECT_EQ(1, scene.top_.updates.back().flag);
        }
    }

    Scene scene(3);
    // With three items, index 3 lies past the end: refused with 0, and the selection stays -1.
    EXPECT_EQ(0, scene.combo->SetCurSel(3));
    EXPECT_EQ(-1, scene.combo->GetCurSel());
    ASSERT_EQ(1, scene.combo->SetCurSel(1));
    EXPECT_EQ(101, scene.combo->GetCurData());
    EXPECT_EQ(1, scene.combo->SetCurSel(-1));
    EXPECT_EQ(L"", scene.combo->GetTitle());
    EXPECT_EQ(0, scene.combo->GetCurData());
    EXPECT_EQ(1, scene.combo->SelectData(102));
    EXPECT_EQ(2, scene.combo->GetCurSel());
    EXPECT_EQ(0, scene.combo->SelectData(7));
    // Position 4 lies beyond the three items and is refused with -1.
    EXPECT_EQ(-1, scene.combo->InsertItem(4, L"far", 0, L"", 0xFF000000));
    EXPECT_EQ(3, scene.combo->InsertItem(0, L"first", 0, L"", 0xFF000000));
    EXPECT_EQ(L"", scene.combo->GetItemText(9));
    EXPECT_EQ(1, scene.combo->DelAllItems());
    EXPECT_EQ(-1, scene.combo->GetCurSel());
}

TEST_F(ComboTest, AChoiceTheItemsNoLongerHoldSendsNothing) {
    Scene scene(3);
    scene.Open();
    ASSERT_NE(nullptr, scene.Popup());
    // The items shrank while the drop-down was open: row 2 names nothing now.
    scene.combo->DeleteItem(2);
    scene.combo->DeleteItem(1);
    Vela::CComboBoxList* list = scene.combo->GetPopup()->GetList();
    ASSERT_NE(nullptr, list);
    // Rows are 30 high and start at the list's top inset of 6, so y = 6 + 2 * 30 + 15 = 81 is the
    // middle of row 2, which the list still shows although only one item is left.
    list->OnMouseMove(0, CPoint(20, 6 + 2 * 30 + 15));
    ASSERT_EQ(2, list->GetHoverIndex());
    list->OnLButtonDown(MK_LBUTTON, CPoint(20, 6 + 2 * 30 + 15));
    list->OnLButtonUp(0, CPoint(20, 6 + 2 * 30 + 15));
    // Waits up to five seconds for the drop-down to close after the click.
    ASSERT_TRUE(Harness::PumpUntil([&] { return !::IsWindow(scene.Popup()); }, 5000));
    EXPECT_EQ(-1, scene.combo->GetCurSel());
    for (unsigned long code : scene.Codes()) EXPECT_NE(Vela::Notify::kChoose, code);
    EXPECT_EQ(0, scene.combo->IsDropped());
}

TEST_F(ComboTest, TheDropDownOpensBelowTheFieldOrAboveItAtTheBottom) {
    RECT work = {};
    // The work area decides where the cases place their windows: near its bottom and past its
    // right edge.
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        const char* what;
        int items;
        int left, top;  // of the host window
        bool above;
        int rows;
    } cases[] = {
        {"three items, below", 3, 200, 200, false, 3},
        {"eight items: five rows", 8, 200, 200, false, 5},
        {"no room below: above", 3, 200, work.bottom - 45, true, 3},
        {"past the right edge: moved inside", 3, work.right - 100, 200, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene scene(c.items, c.left, c.top);
        scene.Open();
        ASSERT_NE(nullptr, scene.Popup());
        EXPECT_TRUE(::IsWindowVisible(scene.Popup()));
        EXPECT_EQ(1, scene.combo->IsDropped());
        wchar_t text[32] = {};
        ::GetWindowTextW(scene.Popup(), text, 32);
        EXPECT_STREQ(L"ComboWnd", text);
        RECT popup = {};
        ::GetWindowRect(scene.Popup(), &popup);
        const CRect field = scene.FieldOnScreen();
        // Unscaled, three rows give 3 * 30 + 12 = 102 pixels; eight items are capped at five rows,
        // giving 162.
        const int height = c.rows * Vela::Manager::GetScaleValue(30) + 12;
        EXPECT_EQ(height, popup.bottom - popup.top);
        EXPECT_EQ(field.Width(), popup.right - popup.left);
        if (c.above) {
            // The drop-down leaves a 2-pixel gap above the field when it opens upwards, and the
            // same gap below it otherwise.
            EXPECT_EQ(field.top - 2, popup.bottom);
        } else {
            EXPECT_EQ(field.bottom + 2, popup.top);
        }
        // The drop-down keeps the field's left edge unless the field runs past the work area's
        // right edge; then its right edge is placed on work.right.
        if (field.right <= work.right) {
            EXPECT_EQ(field.left, popup.left);
        } else {
            EXPECT_EQ(work.right, popup.right);
        }
        Vela::CComboBoxList* list = scene.combo->GetPopup()->GetList();
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(c.items, list->GetItemCount());
        // The list is inset 3 pixels on each side and 6 pixels at the top and bottom of the
        // drop-down.
        EXPECT_EQ(CRect(3, 6, field.Width() - 3, height - 6), list->GetRect());
        // The scroll bar shows only when there are more than five items, the most rows the
        // drop-down displays.
        EXPECT_EQ(c.items > 5, list->GetScrollVertical()->IsVisible() != 0);
    }
}

TEST_F(ComboTest, NoDropDownOutlivesItsComboBoxOrHost) {
    for (const bool hostFirst : {false, true}) {
        SCOPED_TRACE(hostFirst ? "the host window destroyed" : "the combo box deleted");
        Scene scene(4);
        scene.Open();
        const HWND popup = scene.Popup();
        ASSERT_TRUE(::IsWindow(popup));
        // The count before the teardown; destroying either the combo box or the host window must
        // send no further notification.
        const size_t notes = scene.top_.notes.size();
        if (hostFirst) {
            scene.window.DestroyWindow();  // an owned popup goes with its owner
        } else {
            scene.window.manager.RemoveControl(scene.combo);
        }
        PumpFor(50, &scene.window);
        EXPECT_FALSE(::IsWindow(popup));
        EXPECT_EQ(notes, scene.top_.notes.size());
    }
}

TEST_F(ComboTest, TheFactoryKnowsTheComboBoxAndTheManagerItsList) {
    Scene scene(0);
    Vela::PaintManager& manager = scene.window.manager;
    // Created with 0 for the enabled flag, so the combo box starts disabled and reports
    // StateDisabled.
    Vela::MControl* combo = manager.CreateControl(&scene.window, L"MComboBox", 9, kField, nullptr, 1, 0);
    ASSERT_NE(nullptr, dynamic_cast<Vela::MComboBox*>(combo));
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(Vela::MComboBox::StateDisabled, static_cast<Vela::MComboBox*>(combo)->GetState());
    Vela::MControl* list = manager.CreateControl(&scene.window, L"CComboBoxList", 10, kField, nullptr, 1, 0);
    ASSERT_NE(nullptr, dynamic_cast<Vela::CComboBoxList*>(list));
    EXPECT_TRUE(list->IsEnabled());  // always enabled
    Vela::MPanel panel(&scene.top_, 8, kField, 1);
    std::unique_ptr<Vela::MControl> fromPanel(
        panel.CreateControl(3, &panel, L"MComboBox", 11, kField, nullptr, 1, 1));
    EXPECT_NE(nullptr, dynamic_cast<Vela::MComboBox*>(fromPanel.get()));
    // Unlike the manager's factory, the panel's does not make the list.
    EXPECT_EQ(nullptr, panel.CreateControl(3, &panel, L"CComboBoxList", 12, kField, nullptr, 1, 1));
}

// The part of the test below that runs on the 1024 x 768 desktop.
TEST_F(ComboTest, OnTheSmallDesktopNearItsBottom) {
    // Runs only as the child started by the test below, on its own desktop.
    if (::GetEnvironmentVariableW(kDesktopChild, nullptr, 0) == 0) {
        GTEST_SKIP() << "run on a desktop of its own by NearTheBottomOfA1024x768Desktop...";
    }
    ASSERT_EQ(1024, ::GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(768, ::GetSystemMetrics(SM_CYSCREEN));
    RECT work = {};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The host window's top is 60 pixels above the work area's bottom, so eight items' five rows
    // cannot fit below the field.
    Scene scene(8, 300, work.bottom - 60);
    scene.Open();
    ASSERT_NE(nullptr, scene.Popup());
    RECT popup = {};
    ::GetWindowRect(scene.Popup(), &popup);
    const CRect field = scene.FieldOnScreen();
    EXPECT_EQ(field.top - 2, popup.bottom);
    EXPECT_EQ(5 * Vela::Manager::GetScaleValue(30) + 12, popup.bottom - popup.top);
    EXPECT_EQ(field.left, popup.left);
    // Exits with kDesktopPassed before gtest can return its own exit code; the parent reads this
    // code as the child's only result.
    if (!HasFailure()) ::ExitProcess(kDesktopPassed);
}

TEST_F(ComboTest, NearTheBottomOfA1024x768DesktopTheDropDownOpensAbove) {
    // Skipped inside the child, so the child does not start another child.
    if (::GetEnvironmentVariableW(kDesktopChild, nullptr, 0) != 0) GTEST_SKIP();
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    ::SetEnvironmentVariableW(kDesktopChild, L"1");  // inherited by the child only
    TestSupport::ChildProcess child;
    // The quoted path of this executable, filtered to the child test, run on a new 1024 x 768
    // desktop.
    const bool started = child.Start(std::wstring(L"\"") + self +
                                         L"\" --gtest_filter=ComboTest.OnTheSmallDesktopNearItsBottom",
                                     L"", TestSupport::ScreenDesktop(1024, 768));
    ::SetEnvironmentVariableW(kDesktopChild, nullptr);
    ASSERT_TRUE(started);
    // Waits up to two minutes for the child to finish.
    ASSERT_TRUE(child.Wait(120000));
    EXPECT_EQ(kDesktopPassed, child.ExitCode());
}
