// What the paint manager tests build on:
//   HostWindow  a native popup window with its paint manager, standing where a dialog
//               stands: it passes its messages to the manager and its children's repaint
//               requests up to it
//   Pump        runs the thread's messages for a while
// and Frame (Frame.h), one paint of the manager's frame read back.
#pragma once

#include <windows.h>

#include <string>

#include "vela/MObject.h"
#include "vela/MRender.h"
#include "vela/MWindow.h"
#include "vela/PaintManager.h"
#include "vela/controls/ControlKit.h"
#include "vela/core/Frame.h"

namespace PaintTest {

class HostWindow : public Vela::MWindow, public Vela::MObject {
public:
    explicit HostWindow(Vela::CRect rect, DWORD style = WS_POPUP | WS_VISIBLE) {
        Create(nullptr, L"paint test", style, 0, rect);
    }
    ~HostWindow() override {
        if (GetSafeHwnd() != nullptr) DestroyWindow();
    }

    // A control put at the end of the control list, as the factory does.
    template <class C>
    C* Add(C* control) {
        manager.GetControls().push_back(control);
        control->SetManager(&manager);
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

// Dispatches the thread's messages for ms milliseconds, through the window's
// pre-translation as a modal loop does.
inline void Pump(DWORD ms, HostWindow* window = nullptr) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    MSG msg;
    do {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (window != nullptr && window->PreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(2);
    } while (::GetTickCount64() < end);
}

}  // namespace PaintTest
