// DeviceMainDlg: the program's main window, a layered Vela dialog that shows the CPU
// temperature over the background of the chosen unit; a click on the lower band switches
// the unit, the close picture hides it; a short label under the number says what it is
// ("CPU", "GPU", "MAX": the source chosen in the tray menu's "Show"). It starts hidden at the lower right corner of
// the work area; the tray icon brings it up. Its initialisation reads the settings,
// starts the sensor server, installs the tray icon, starts the worker that feeds the
// displays and sets the server watch, which after its first minute goes on as the
// server's supervision for the whole run.
#pragma once

#include "device/CThreadBasic.h"
#include "device/DeviceLink.h"
#include "device/UpdateCommands.h"
#include "feed/SensorServer.h"
#include "feed/ServerSupervisor.h"
#include "device/DisplaySource.h"
#include "ui/TrayIcon.h"
#include "ui/WindowReadout.h"
#include "update/UpdateMessages.h"
#include "update/UpdateService.h"
#include "vela/MDialog.h"

#include <memory>

namespace Corvane {

class DeviceMainDlg : public Vela::MDialog, public CThreadBasic, private UpdateCommands {
public:
    DeviceMainDlg();
    // Stops the update thread and the worker first, then removes the tray icon and
    // destroys the native window if it still exists, so no pass, no update command and
    // no message reaches a dead object.
    ~DeviceMainDlg() override;

    // Attributes
    int LedSwitch() const { return m_ledSwitch; }
    int TemperatureType() const { return m_temperatureType; }
    DisplaySource Source() const { return m_source; }

    // Overridables
    const wchar_t* GetWindowClassName() const override;
    long OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    int OnInitDialog() override;
    void InitUI(Vela::CRect clientRect) override;
    void UISize(Vela::CRect clientRect) override;
    long OnMessage(unsigned long id, unsigned long message, unsigned long wparam,
                   long lparam) override;
    int OnMouseMove(UINT keys, Vela::CPoint point) override;
    int OnLButtonDown(UINT keys, Vela::CPoint point) override;
    int OnLButtonUp(UINT keys, Vela::CPoint point) override;
    void OnTimer(UINT_PTR id) override;
    void RunPass() override;

    // Main-window timers. They share the window with the library's control timers, so
    // they stay outside the library's range (see PaintManager::IsProgramTimerId).
    static constexpr UINT_PTR TIMER_TRAY_READD = 400;
    // Posted by the update checks: wParam 1 software / 2 firmware, lParam 1 = newer exists.
    static constexpr UINT WM_UPDATE_RESULT = kUpdateResultMessage;

private:
    void StopThreads();
    void InitTrayIcon();
    long OnTrayNotify(WPARAM iconId, LPARAM mouseMessage);
    long OnUpdateResult(WPARAM kind, LPARAM newer);
    void OnReadingShown(const ShownReading& reading);
    bool OnMenuCommand(UINT id);
    void ShowTrayMenu();
    // The tray picture the tray digits ask for now, when it differs from the one shown:
    // true, and *picture the drawn number or, empty, the skin's icon again.
    bool NextTrayPicture(UniqueIcon* picture);
    void InstallTrayIcon();
    long OnPowerBroadcast(WPARAM event);
    void OnSensorTimer();
    void MoveToCorner();
    void LoadUnitBackground();
    void RepaintAll();

    // The update commands of the worker.
    void CheckSoftwareAtStart(const StopSignal& stop) override;
    void CheckFirmwareAtStart(const StopSignal& stop) override;
    void DownloadSoftwareUpdate(const StopSignal& stop) override;
    void DownloadFirmwareUpdate(const StopSignal& stop) override;

    int m_ledSwitch = 0;
    int m_temperatureType = 0;  // 0 Celsius, 1 Fahrenheit
    DisplaySource m_source = DisplaySource::kCpu;  // "display_source"
    bool m_trayDigits = false;                     // "tray_digits"
    ShownReading m_shown;          // the last reading the worker posted (value NaN: none yet)
    bool m_shownMissing = false;   // the tip and the label say the sensor server is missing
    std::wstring m_trayDigitsText;  // what the drawn tray icon shows; empty: none drawn
    Vela::MControl* m_closePicture = nullptr;  // not owned: the paint manager owns it
    Vela::MControl* m_sourceLabel = nullptr;   // not owned: the paint manager owns it
    Vela::CRect m_closeRect;
    Vela::CRect m_unitRect;
    bool m_closeHover = false;
    // The unit's background is decoded when the window is first shown: a tray program
    // whose window is never opened does not hold the picture.
    bool m_backgroundLoaded = false;
    ServerSupervisor m_server{StartSensorServer};  // the server this program started
    SensorWatch m_sensorWatch{[this] { m_server.Launch(); }};  // the first minute
    bool m_watching = true;  // the watch's minute is not over
    TrayIcon m_trayIcon;
    WindowReadout m_readout;  // the worker's refresh hands its value to this window
    DeviceLink m_link{this};  // the worker's queue, the sensor record, the displays
    std::unique_ptr<UpdateService> m_updates;  // owned; made before the worker starts
};

}  // namespace Corvane
