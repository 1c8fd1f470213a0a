// HostWindow: a native popup window with its paint manager, standing where a dialog stands
// for the programs that drive the paint manager themselves (tests and benches): it passes
// its messages to the manager and its controls' repaint requests up to it.
#pragma once

#include <windows.h>

#include "vela/Geometry.h"
#include "vela/MObject.h"
#include "vela/MWindow.h"
#include "vela/PaintManager.h"

namespace Harness {

class HostWindow : public Vela::MWindow, public Vela::MObject {
public:
    explicit HostWindow(Vela::CRect rect, DWORD style = WS_POPUP | WS_VISIBLE) {
        Create(nullptr, L"paint test", style, 0, rect);
    }
    ~HostWindow() override {
        if (GetSafeHwnd() != nullptr) DestroyWindow();
    }

    // A control put at the end of the control list (PaintManager::AddControl).
    template <class C>
    C* Add(C* control) {
        manager.AddControl(control);
        return control;
    }

    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message == WM_ERASEBKGND) return 1;
        if (const long handled = manager.OnWindowMessage(message, wparam, lparam)) return handled;
        return MWindow::OnWindowMessage(message, wparam, lparam);
    }
    int OnInitDialog() override {
        manager.Init(GetSafeHwnd(), this);
        return 1;
    }
    void OnDestroyMessage(HWND hwnd) override { manager.OnDestroyMessage(hwnd); }
    int PreTranslateMessage(MSG* msg) override { return manager.PreTranslateMessage(msg); }
    const wchar_t* GetClassNameW() const override { return L"MDialog"; }
    long OnControlUpdate(Vela::CRect rect, int flag, Vela::MControl* control) override {
        return manager.OnControlUpdate(rect, flag, control);
    }

    Vela::PaintManager manager;
};

}  // namespace Harness
