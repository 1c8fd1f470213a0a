// The control factory and the control lists.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <thread>

#include "base/UniqueHandle.h"
#include "vela/CArea.h"
#include "vela/CCheckButton.h"
#include "vela/CColorButton.h"
#include "vela/CComboBoxList.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/CGifPicture.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/CPhotoFrame.h"
#include "vela/CRadioButton.h"
#include "vela/CSliderPicture.h"
#include "vela/CSwitchButton.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/ControlClasses.h"
#include "vela/MButton.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/MComboBox.h"
#include "vela/MEdit.h"
#include "vela/MLevelCtrl.h"
#include "vela/MListBox.h"
#include "vela/MPalette.h"
#include "vela/MPanel.h"
#include "vela/MPicture.h"
#include "vela/MProgress.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/MSpinButton.h"
#include "vela/MText.h"
#include "vela/MenuItem.h"
#include "vela/Manager.h"
#include "vela/core/PaintKit.h"

namespace {

using PaintTest::HostWindow;
using Vela::CRect;
using Vela::MControl;

// Each test builds its own host window whose screen rectangle starts at 200,200, so a client point
// such as 10,10 lies under the screen point 210,210 when the cursor is placed.
class PaintManagerFactory : public ::testing::Test {
protected:
    PaintManagerFactory() : window(CRect(200, 200, 400, 350)) {}
    // Google Test calls this once per suite, before the first fixture is built, so the instance is
    // set before any window is created.
    static void SetUpTestSuite() { Vela::Manager::SetInstance(::GetModuleHandleW(nullptr)); }

    // Only the manager's main control list is searched: a control held in the area list, or owned
    // by a caller, reads as not listed, which is how the list tests tell the lists apart.
    bool Listed(MControl* control) {
        auto& controls = window.manager.GetControls();
        return std::find(controls.begin(), controls.end(), control) != controls.end();
    }

    HostWindow window;
};

// The factory matches names exactly and is case-sensitive: lower case, upper case, empty, a wrong
// letter case inside a name, an unknown name and null all give nullptr and add nothing, so one
// control remains.
TEST_F(PaintManagerFactory, CreatesByExactClassName) {
    auto& manager = window.manager;
    MControl* text = manager.CreateControl(&window, L"MText", 5, CRect(0, 0, 50, 20), L"hello", 1, 1);
    auto* label = dynamic_cast<Vela::MText*>(text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetTitle(), L"hello");
    EXPECT_EQ(label->IsVisible(), 1);
    EXPECT_EQ(label->IsEnabled(), 0);  // a text label is created disabled
    EXPECT_EQ(label->GetManager(), &manager);
    EXPECT_TRUE(Listed(label));
    EXPECT_EQ(manager.GetControl(5), label);

    for (const wchar_t* name : {L"mtext", L"MTEXT", L"", L"CSliderpicture", L"NoSuchControl"}) {
        EXPECT_EQ(manager.CreateControl(&window, name, 6, CRect(), L"x", 1, 1), nullptr);
    }
    EXPECT_EQ(manager.CreateControl(&window, nullptr, 6, CRect(), L"x", 1, 1), nullptr);
    EXPECT_EQ(manager.GetControls().size(), 1u);
}

// CreateArea puts its control in a separate area list that GetControl also searches, while the
// overload with a leading 2 gives a control in neither list, which the unique_ptr then deletes.
TEST_F(PaintManagerFactory, KindDecidesTheList) {
    auto& manager = window.manager;
    MControl* area = manager.CreateArea(&window, L"CArea", 7, CRect(0, 0, 50, 50), L"", 1, 0);
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(Listed(area));
    EXPECT_EQ(manager.GetControl(7), area);  // found in the area list
    EXPECT_EQ(area->IsEnabled(), 1);         // an area is always enabled

    std::unique_ptr<MControl> loose(
        manager.CreateControl(2, &window, L"MButton", 8, CRect(0, 0, 50, 20), L"ok", 1, 1));
    ASSERT_NE(loose, nullptr);
    EXPECT_FALSE(Listed(loose.get()));
    EXPECT_EQ(manager.GetControl(8), nullptr);  // in neither list: the caller owns it
    EXPECT_EQ(loose->GetManager(), &manager);
}

// A control of the program's own, not in the factory's list, that records its attachment.
class OwnControl : public VelaTest::Box {
public:
    OwnControl(Vela::MObject* parent, unsigned id) : Box(parent, id, CRect(0, 0, 20, 20)) {}
    // Records the manager it was given, so the test can check that AddControl initialised it.
    void InitControl(Vela::PaintManager* manager) override { initialisedWith = manager; }
    Vela::PaintManager* initialisedWith = nullptr;
};

// AddControl appends after the factory-made control in order, keeps the parent the control was
// built with, and ignores null without changing the list.
TEST_F(PaintManagerFactory, AddControlAttachesAndAppendsLikeTheFactory) {
    auto& manager = window.manager;
    MControl* made = manager.CreateControl(&window, L"MText", 5, CRect(0, 0, 50, 20), L"a", 1, 1);
    auto* own = new OwnControl(&window, 6);
    EXPECT_EQ(manager.AddControl(own), own);
    EXPECT_EQ(own->GetManager(), &manager);
    EXPECT_EQ(own->initialisedWith, &manager);
    EXPECT_EQ(own->GetParantObject(), &window);  // kept
    ASSERT_EQ(manager.GetControls().size(), 2u);
    EXPECT_EQ(manager.GetControls()[0], made);
    EXPECT_EQ(manager.GetControls()[1], own);
    EXPECT_EQ(manager.GetControl(6), own);
    EXPECT_EQ(manager.AddControl(nullptr), nullptr);
    EXPECT_EQ(manager.GetControls().size(), 2u);
    manager.RemoveControl(own);  // the manager owns it: deleted here
    EXPECT_FALSE(Listed(own));
}

// The walker stays inside ForEachControl, and so holds the list lock, until release is set; inside
// lets the main thread start the adder only once the walk is surely under way.
TEST_F(PaintManagerFactory, AddControlWaitsForTheControlListLock) {
    auto& manager = window.manager;
    manager.CreateControl(&window, L"MText", 5, CRect(0, 0, 50, 20), L"a", 1, 1);
    Base::UniqueHandle inside(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Base::UniqueHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Base::UniqueHandle added(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // One thread walks the list (under its lock) and stays inside the walk...
    std::thread walker([&] {
        manager.ForEachControl([&](MControl*) {
            ::SetEvent(inside.get());
            ::WaitForSingleObject(release.get(), 10000);
        });
    });
    ASSERT_EQ(::WaitForSingleObject(inside.get(), 10000), WAIT_OBJECT_0);
    // ...so another thread's add waits for the walk to end: an add that took no lock would
    // be done at once.
    auto* own = new OwnControl(&window, 6);
    std::thread adder([&] {
        manager.AddControl(own);
        ::SetEvent(added.get());
    });
    // If AddControl did not wait for the lock, added would be signalled and WAIT_OBJECT_0 returned
    // well within these 300 ms.
    EXPECT_EQ(::WaitForSingleObject(added.get(), 300), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(Listed(own));
    ::SetEvent(release.get());
    // Setting release ends the walk, which frees the lock the adder is blocked on, so both joins
    // return and the control is listed afterwards.
    walker.join();
    adder.join();
    EXPECT_TRUE(Listed(own));
}

// Hover comes from a real WM_MOUSEMOVE with the cursor on the same point; removing the control
// must clear both the hover and the focus control, so the last move finds nothing to reach.
TEST_F(PaintManagerFactory, RemovedControlIsNoLongerHoveredOrFocused) {
    auto& manager = window.manager;
    MControl* button =
        manager.CreateControl(&window, L"MButton", 9, CRect(0, 0, 80, 40), L"ok", 1, 1);
    ASSERT_NE(button, nullptr);
    ::SetCursorPos(200 + 10, 200 + 10);
    ::SendMessageW(window.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    ASSERT_EQ(manager.GetHoverControl(), button);
    manager.SetFocusControl(button);
    manager.RemoveControl(button);
    EXPECT_EQ(manager.GetHoverControl(), nullptr);
    EXPECT_EQ(manager.GetFocusControl(), nullptr);
    EXPECT_EQ(manager.GetControl(9), nullptr);
    ::SendMessageW(window.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));  // nothing to reach
}

}  // namespace

// Every class name of the public table (vela/ControlClasses.h) is made as that class by the
// factories its row names, with the visible flag it gives, and by no other.
template <class Control>
void ExpectMadeAs(HostWindow& window, Vela::MPanel& panel, const wchar_t* name, const char* factories) {
    // The wide class name is narrowed one character at a time, which is enough for the plain ASCII
    // names of the table.
    SCOPED_TRACE(testing::Message() << "class " << std::string(name, name + wcslen(name)) << ", " << factories);
    const std::string where = factories;
    MControl* byManager = window.manager.CreateControl(&window, name, 900, CRect(0, 0, 60, 30), L"t", 1, 1);
    MControl* byPanel = panel.CreateControl(name, 901, CRect(0, 0, 60, 30), L"t", 1, 1);
    // The factories word is the row's column as a string; any value other than Both, Manager or
    // Panel means that neither factory may make the class.
    if (where == "Both" || where == "Manager") {
        ASSERT_NE(dynamic_cast<Control*>(byManager), nullptr);
        EXPECT_EQ(1, byManager->IsVisible());
    } else {
        EXPECT_EQ(nullptr, byManager);
    }
    if (where == "Both" || where == "Panel") {
        ASSERT_NE(dynamic_cast<Control*>(byPanel), nullptr);
        EXPECT_EQ(1, byPanel->IsVisible());
    } else {
        EXPECT_EQ(nullptr, byPanel);
    }
    // Each control is removed here, so ids 900 and 901 are free again for the next row.
    if (byManager != nullptr) window.manager.RemoveControl(byManager);
    if (byPanel != nullptr) panel.RemoveControl(byPanel);
}

TEST_F(PaintManagerFactory, EveryNameOfThePublicTableMakesItsClassInItsFactoriesOnly) {
    // The manager owns the panel once it is added; every row then uses it as the second factory.
    auto* panel = new Vela::MPanel(&window, 800, CRect(0, 0, 150, 150), 1);
    window.manager.AddControl(panel);
// L## #Class turns the class token into a wide literal of its name and #Factories into a narrow
// one; the Arguments column is not used.
#define EXPECT_ROW(Class, Factories, Arguments) \
    ExpectMadeAs<Vela::Class>(window, *panel, L## #Class, #Factories);
    // The table macro expands EXPECT_ROW once for each row, so every public class is checked
    // against both factories.
    VELA_CONTROL_CLASSES(EXPECT_ROW)
#undef EXPECT_ROW
}
