/*
 * Runs the whole program on the calling thread. After making sure only one instance runs, it sets
 * up process state (DPI rule, debug privilege, GDI+, COM and OLE, diagnostics, a trace file in the
 * data folder). It then creates the main window in the lower right of the work area and runs it
 * modally and hidden. When that run ends it tears the same state down again and returns 1; a
 * second instance returns 0 at once.
 */
#include "ui/Program.h"

#include <objbase.h>
#include <ole2.h>
#include <gdiplus.h>

#include <memory>

#include "base/ThreadName.h"
#include "feed/SensorServer.h"
#include "shell/Paths.h"
#include "shell/Process.h"
#include "shell/TraceLog.h"
#include "ui/DeviceMainDlg.h"
#include "ui/Diagnostics.h"
#include "ui/MainWindowLayout.h"
#include "vela/Manager.h"

namespace Corvane {
namespace {

void AttachTraceToDataFolder() {
    const std::wstring folder = GetDataFolder();
    if (EnsureDirectory(folder)) AttachTraceFile(folder + L"trace.log");
}

}  // namespace

int RunProgram(HINSTANCE instance) {
    Base::NameThisThread(L"Corvane window: the window, the tray icon and their messages");
    bool alreadyRunning = false;
    // The mutex handle is held in a local until return, so the claim lasts for the whole run.
    Base::UniqueHandle mutex = ClaimSingleInstance(&alreadyRunning);
    if (alreadyRunning) {
        FindInstanceWindow();  // found, and left as it is
        return 0;
    }

    ApplyDpiAwarenessRule();
    EnableDebugPrivilege();
    // Any process running under the sensor server's name is ended before start-up, and again after
    // the window's run ends.
    KillProcessByName(kSensorServerExe);

    Gdiplus::GdiplusStartupInput gdiplusInput;
    ULONG_PTR gdiplusToken = 0;
    Gdiplus::GdiplusStartup(&gdiplusToken, &gdiplusInput, nullptr);
    Vela::Manager::SetInstance(instance);
    ::CoInitialize(nullptr);
    ::OleInitialize(nullptr);
    InstallDiagnostics();
    // The trace file is attached only when the data folder exists or can be made.
    AttachTraceToDataFolder();

    auto mainWindow = std::make_unique<DeviceMainDlg>();  // owned for the whole run

    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    RECT workArea = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    TraceLog(kTraceInfo, "screen_width: %d, screen_height: %d, workArea(%d-%d-%d-%d)", screenWidth,
             screenHeight, static_cast<int>(workArea.left), static_cast<int>(workArea.top),
             static_cast<int>(workArea.right), static_cast<int>(workArea.bottom));
    mainWindow->Create(nullptr, L"DIGITAL", kPopupWindowStyle, kMainWindowExStyle,
                       Vela::CRect(MainWindowRect(workArea)));
    mainWindow->ShowModal(SW_HIDE);

    KillProcessByName(kSensorServerExe);
    // The window object goes first: it releases its images, fonts and brushes while
    // GDI+ still runs, and its native window while COM and OLE are still initialised.
    mainWindow.reset();
    ::CoUninitialize();
    ::OleUninitialize();
    Gdiplus::GdiplusShutdown(gdiplusToken);
    DetachTraceFile();
    return 1;
}

}  // namespace Corvane
