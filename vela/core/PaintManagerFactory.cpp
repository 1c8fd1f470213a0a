// PaintManager: the factory (class name to control) and the two control lists, which own
// the controls.
#include "vela/PaintManager.h"

#include <algorithm>

#include "core/ControlFactory.h"
#include "core/PaintManagerParts.h"
#include "vela/ControlClasses.h"
#include "vela/CArea.h"
#include "vela/CCheckButton.h"
#include "vela/CRadioButton.h"
#include "vela/CSwitchButton.h"
#include "vela/MButton.h"
#include "vela/MControl.h"
#include "vela/MPicture.h"
#include "vela/MenuItem.h"
#include "vela/MText.h"
#include "vela/CGifPicture.h"
#include "vela/CPhotoFrame.h"
#include "vela/CSliderPicture.h"
#include "vela/CColorButton.h"
#include "vela/CColorButton2.h"
#include "vela/CColorButton3.h"
#include "vela/MPalette.h"
#include "vela/CTextButton.h"
#include "vela/CTimerButton.h"
#include "vela/MButton2.h"
#include "vela/MButton3.h"
#include "vela/MEdit.h"
#include "vela/CHelpButton.h"
#include "vela/CImageButton.h"
#include "vela/CImageButton2.h"
#include "vela/MSpinButton.h"
#include "vela/MLevelCtrl.h"
#include "vela/MProgress.h"
#include "vela/MSlider.h"
#include "vela/MSlider2.h"
#include "vela/MListBox.h"
#include "vela/MComboBox.h"
#include "vela/CComboBoxList.h"

namespace Vela {
namespace {

// One row per class name of the public table (vela/ControlClasses.h), in the order the
// names are tried, with the factories that know it and the constructor's arguments after
// (parent, id, rect). Names of controls that the library does not carry are not listed: they
// give null like any unknown name.
const unsigned kBoth = kManagerFactory | kPanelFactory;
const unsigned kManager = kManagerFactory;
const unsigned kPanel = kPanelFactory;

struct FactoryRow {
    const wchar_t* name;
    unsigned factories;
    MControl* (*create)(MObject* parent, unsigned id, CRect rect, const wchar_t* text, int a,
                        int b);
};

#define VELA_WIDE(text) L##text
#define VELA_ARGUMENTS(...) __VA_ARGS__
#define VELA_FACTORY_ROW(Class, Factories, Arguments)                                          \
    {VELA_WIDE(#Class), k##Factories,                                                          \
     [](MObject* parent, unsigned id, CRect rect, [[maybe_unused]] const wchar_t* text,        \
        [[maybe_unused]] int a, [[maybe_unused]] int b) -> MControl* {                         \
         return new Class(parent, id, rect, VELA_ARGUMENTS Arguments);                         \
     }},

const FactoryRow kFactory[] = {VELA_CONTROL_CLASSES(VELA_FACTORY_ROW)};

#undef VELA_FACTORY_ROW
#undef VELA_ARGUMENTS
#undef VELA_WIDE

}  // namespace

MControl* ConstructControl(FactoryList factory, const std::wstring& className, MObject* parent,
                           unsigned id, CRect rect, const wchar_t* text, int a, int b) {
    for (const FactoryRow& row : kFactory) {
        if ((row.factories & factory) == 0 || className != row.name) continue;  // exact
        return row.create(parent, id, rect, text, a, b);
    }
    return nullptr;
}

MControl* PaintManager::Construct(const std::wstring& className, MObject* parent, unsigned id,
                                  CRect rect, const wchar_t* text, int a, int b) {
    return ConstructControl(kManagerFactory, className, parent, id, rect, text, a, b);
}

MControl* PaintManager::CreateArea(MObject* parent, const wchar_t* className, unsigned id,
                                   CRect rect, const wchar_t* text, int a, int b) {
    return CreateControl(0, parent, className, id, rect, text, a, b);
}

MControl* PaintManager::CreateControl(MObject* parent, const wchar_t* className, unsigned id,
                                      CRect rect, const wchar_t* text, int a, int b) {
    return CreateControl(1, parent, className, id, rect, text, a, b);
}

MControl* PaintManager::CreateControl(int kind, MObject* parent, const wchar_t* className,
                                      unsigned id, CRect rect, const wchar_t* text, int a,
                                      int b) {
    if (className == nullptr || *className == L'\0') return nullptr;
    MControl* control = Construct(className, parent, id, rect, text, a, b);
    if (control == nullptr) return nullptr;
    if (kind == 1) return AddControl(control);
    control->SetManager(this);  // also calls InitControl with this manager
    if (kind == 0) {
        ControlListScope lock(*m_areaLock);
        m_areas.push_back(control);
    }
    return control;  // other kinds: the caller owns it
}

MControl* PaintManager::AddControl(MControl* control) {
    if (control == nullptr) return nullptr;
    control->SetManager(this);  // also calls InitControl with this manager
    ControlListScope lock(*m_controlLock);
    m_controls.push_back(control);
    return control;
}

// --- Control lists -----------------------------------------------------------------------------

std::vector<MControl*>& PaintManager::GetControls() { return m_controls; }

void PaintManager::ForEachControl(const std::function<void(MControl*)>& visit) {
    ControlListScope lock(*m_controlLock);
    for (MControl* control : m_controls) {
        if (control != nullptr) visit(control);
    }
}

MControl* PaintManager::GetControl(unsigned id) {
    for (std::vector<MControl*>* list : {&m_controls, &m_areas}) {
        for (MControl* control : *list) {
            if (control == nullptr) continue;
            if (control->GetControlID() == id) return control;
            if (MControl* found = control->GetControl(id)) return found;
        }
    }
    return nullptr;
}

bool PaintManager::InSubtree(MControl* root, MControl* control) {
    for (MControl* c = control; c != nullptr; c = dynamic_cast<MControl*>(c->GetParantObject())) {
        if (c == root) return true;
    }
    return false;
}

void PaintManager::ForgetControl(MControl* removed) {
    // Nothing of the manager may point into a control that is about to be deleted: hover,
    // focus (cleared quietly, the control is going), the caret owner, its window timers and
    // the calls posted for it.
    // (The multimedia-timer list is the control's own to leave: MControl::LeaveMTimer.)
    if (removed == nullptr) return;
    // Whoever deletes a control takes it out of the manager's lists and off the multimedia
    // list first; one that is still there is being freed while the manager can reach it.
    // It leaves them here, so that nothing of the manager reaches it afterwards.
    for (auto* list : {&m_areas, &m_controls}) {
        ControlListScope lock(list == &m_areas ? *m_areaLock : *m_controlLock);
        auto found = std::find(list->begin(), list->end(), removed);
        if (REPORT_IF(found != list->end())) list->erase(found);
    }
    {
        MTimerListScope lock(*m_mtimerLock);
        auto found = std::find(m_mtimerList.begin(), m_mtimerList.end(), removed);
        if (REPORT_IF(found != m_mtimerList.end())) {
            m_mtimerList.erase(std::remove(found, m_mtimerList.end(), removed),
                               m_mtimerList.end());
        }
    }
    if (InSubtree(removed, m_hover)) m_hover = nullptr;
    if (InSubtree(removed, m_focus)) m_focus = nullptr;
    if (InSubtree(removed, m_caretOwner)) m_caretOwner = nullptr;
    m_timers->Forget([removed](MControl* control) { return InSubtree(removed, control); });
    m_calls->Forget([removed](MControl* control) { return InSubtree(removed, control); });
}

// Each control leaves its list under the list's lock, then the multimedia list (no tick may
// reach it while it is destroyed), is forgotten and deleted, outside the list's lock.
void PaintManager::RemoveControl(MControl* control) {
    if (control == nullptr) return;
    {
        ControlListScope lock(*m_controlLock);
        auto found = std::find(m_controls.begin(), m_controls.end(), control);
        if (found == m_controls.end()) return;
        m_controls.erase(found);
    }
    control->LeaveMTimer();
    ForgetControl(control);
    delete control;
}

void PaintManager::ClearAreaControls() {
    std::vector<MControl*> areas;
    {
        ControlListScope lock(*m_areaLock);
        areas.swap(m_areas);
    }
    for (MControl* area : areas) {
        area->LeaveMTimer();
        ForgetControl(area);
        delete area;
    }
}

void PaintManager::ClearControls() {
    std::vector<MControl*> controls;
    {
        ControlListScope lock(*m_controlLock);
        controls.swap(m_controls);
    }
    for (MControl* control : controls) {
        control->LeaveMTimer();
        ForgetControl(control);
        delete control;
    }
}

void PaintManager::ClearAllControls() {
    ClearAreaControls();
    ClearControls();
}

}  // namespace Vela
