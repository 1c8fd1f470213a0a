#include "ui/DeviceMainDlg.h"

#include <imm.h>

#include <cmath>
#include <utility>

#include "device/DisplayNotifications.h"
#include "device/HidManager.h"
#include "device/WorkerCommand.h"
#include "shell/LogonTask.h"
#include "shell/Paths.h"
#include "shell/Product.h"
#include "shell/Settings.h"
#include "shell/Version.h"
#include "ui/DigitsIcon.h"
#include "update/UpdatePrompt.h"
#include "update/UpdateServer.h"
#include "ui/MainWindowLayout.h"
#include "ui/MessageBox.h"
#include "vela/Manager.h"
#include "vela/MPicture.h"
#include "vela/MText.h"
#include "vela/PaintManager.h"

namespace Corvane {

static_assert(kCheckSoftwareAtStart == static_cast<uint32_t>(kCheckSoftwareCommand) &&
                  kCheckFirmwareAtStart == static_cast<uint32_t>(kCheckFirmwareCommand) &&
                  kDownloadSoftwareUpdate == static_cast<uint32_t>(kDownloadSoftwareCommand) &&
                  kDownloadFirmwareUpdate == static_cast<uint32_t>(kDownloadFirmwareCommand),
              "the update commands are the worker's codes 5 to 8");

static_assert(Vela::PaintManager::IsProgramTimerId(DeviceMainDlg::TIMER_TRAY_READD) &&
                  Vela::PaintManager::IsProgramTimerId(kSensorWatchTimerId),
              "the main window's timers are outside the library's control timer ids");

namespace {
// Asks the user whether to update, in the program's own box with YES and NO.
class AskWithMessageBox : public UpdateConsent {
public:
    int AskUser(const std::wstring& text, const std::wstring& caption) override {
        return ShowMessageBox(text.c_str(), caption.c_str(), kButtonsYesNo);
    }
};

const unsigned kClosePictureId = 31;
const unsigned kSourceLabelId = 32;
// The source label: under the number, in the readout's colour and font.
const Vela::CRect kSourceLabelRect(130, 136, 210, 154);
const int kSourceLabelFontPixels = 14;
const Gdiplus::ARGB kReadoutColour = 0xFFFBFBFB;
}  // namespace

DeviceMainDlg::DeviceMainDlg() { m_shown.value = NAN; }

DeviceMainDlg::~DeviceMainDlg() {
    StopThreads();
    m_trayIcon.Remove();
    if (GetSafeHwnd() != nullptr) DestroyWindow();
}

const wchar_t* DeviceMainDlg::GetWindowClassName() const { return L"DeviceMainDlg"; }

int DeviceMainDlg::OnInitDialog() {
    if (GetSafeHwnd() == nullptr) return 0;
    MDialog::OnInitDialog();  // the paint manager, then InitUI

    m_ledSwitch = ReadSettingInt(kSettingLedSwitch);
    if (m_ledSwitch == 0) {
        WriteSetting(kSettingLedSwitch, L"1");
        m_ledSwitch = 1;
    }
    m_temperatureType = ReadSettingInt(kSettingTemperatureType);
    m_link.SetFahrenheit(m_temperatureType == 1);
    m_shown.fahrenheit = m_temperatureType == 1;
    m_source = ParseDisplaySource(ReadSettingText(kSettingDisplaySource));
    m_link.SetDisplaySource(m_source);
    m_trayDigits = ReadSettingInt(kSettingTrayDigits) == 1;

    RegisterLogonTask();  // its outcome is not looked at
    m_server.Launch();
    InitTrayIcon();
    // Created visible and topmost; the modal run hides it until the tray icon is clicked.
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);

    m_updates = std::make_unique<UpdateService>(ReadUpdateRoot(), kVersionText, GetSafeHwnd());
    m_readout.SetWindow(GetSafeHwnd());
    m_link.SetReadout(&m_readout);
    m_link.SetServerRunningQuery([this] { return m_server.ServerRunning(); });
    StartWorker();
    // The software check runs before the display is connected, the firmware check after.
    m_link.PostCommand(kCheckSoftwareAtStart);
    m_link.PostCommand(kConnectDisplay);
    m_link.PostCommand(kCheckFirmwareAtStart);
    SetTimer(kSensorWatchTimerId, kSensorWatchPeriodMs, nullptr);
    return 1;
}

void DeviceMainDlg::RunPass() { m_link.RunPass(WorkerStop()); }

// The update thread first: an update under way ends without starting anything, and a
// firmware check waiting for the worker's answer ends without it. Then the worker.
void DeviceMainDlg::StopThreads() {
    m_link.StopUpdates();
    StopWorker();
}

void DeviceMainDlg::InitUI(Vela::CRect client) {
    SetLayeredWindow(1);
    EnableDrawInfo(1);  // the library draws the temperature m_readout stores in Manager
    m_closePicture = CreateArea(L"MPicture", kClosePictureId, Vela::CRect(), nullptr, 1, 1);
    if (auto* picture = static_cast<Vela::MPicture*>(m_closePicture)) {
        picture->SetImage(L"img_btn_close.png", 1);
    }
    m_sourceLabel = CreateArea(L"MText", kSourceLabelId, kSourceLabelRect, L"CPU", 1, 1);
    if (auto* label = static_cast<Vela::MText*>(m_sourceLabel)) {
        label->SetFont(L"Arial", kSourceLabelFontPixels, Gdiplus::FontStyleBold);
        label->SetTextColor(Gdiplus::Color(kReadoutColour));
        label->SetAlignment(1u, 4u);  // centred both ways, as the number above it
    }
    UISize(client);
}

void DeviceMainDlg::UISize(Vela::CRect client) {
    if (client.Width() <= 10) return;
    m_closeRect = Vela::CRect(295, 25, 313, 42);
    // The creation's size message comes before InitUI made the picture.
    if (m_closePicture != nullptr) m_closePicture->SetRect(m_closeRect);
    m_unitRect = Vela::CRect(40, 155, client.right - 40, client.bottom - 40);
}

long DeviceMainDlg::OnMessage(unsigned long, unsigned long, unsigned long, long) { return 0; }

void DeviceMainDlg::LoadUnitBackground() {
    LoadBKImage(m_temperatureType == 0 ? L"img_cpu_bkg5.png" : L"img_cpu_bkg6.png");
    m_backgroundLoaded = true;
}

void DeviceMainDlg::RepaintAll() {
    Vela::CRect client;
    GetClientRect(&client);
    InvalidateRect(&client, 0);
}

int DeviceMainDlg::OnLButtonDown(UINT keys, Vela::CPoint point) {
    const int result = MDialog::OnLButtonDown(keys, point);
    if (m_unitRect.PtInRect(point)) {
        m_temperatureType = m_temperatureType != 0 ? 0 : 1;
        WriteSetting(kSettingTemperatureType, m_temperatureType == 0 ? L"0" : L"1");
        m_link.SetFahrenheit(m_temperatureType == 1);
    } else if (m_closeRect.PtInRect(point)) {
        ShowWindow(SW_HIDE);
    }
    LoadUnitBackground();
    RepaintAll();
    return result;
}

int DeviceMainDlg::OnMouseMove(UINT keys, Vela::CPoint point) {
    const int result = MDialog::OnMouseMove(keys, point);
    const bool hover = m_closeRect.PtInRect(point);
    if (hover != m_closeHover) {
        m_closeHover = hover;
        RepaintAll();
    }
    return result;
}

int DeviceMainDlg::OnLButtonUp(UINT keys, Vela::CPoint point) {
    return MDialog::OnLButtonUp(keys, point);
}

void DeviceMainDlg::InitTrayIcon() {
    // A second instance recognises this window by the product-name property.
    ::SetPropW(GetSafeHwnd(), kProductName, reinterpret_cast<HANDLE>(1));
    OnReadingShown(m_shown);  // the tip, the label and the picture before the icon is added
    InstallTrayIcon();
    SetIcon(107);
    TrayIcon::AcceptTaskbarCreated(GetSafeHwnd());
    SetTimer(TIMER_TRAY_READD, 10000, nullptr);
    // No input method for this window.
    if (HIMC context = ::ImmGetContext(GetSafeHwnd())) {
        ::ImmSetOpenStatus(context, FALSE);
        ::ImmReleaseContext(GetSafeHwnd(), context);
    }
    ::ImmAssociateContext(GetSafeHwnd(), nullptr);
    RegisterDisplayNotifications(GetSafeHwnd());
}

long DeviceMainDlg::OnTrayNotify(WPARAM /*iconId*/, LPARAM mouseMessage) {
    if (mouseMessage == WM_LBUTTONDOWN) {
        if (!m_backgroundLoaded) LoadUnitBackground();
        ::SetForegroundWindow(GetSafeHwnd());
        ShowWindow(SW_SHOWNORMAL);
        ::UpdateWindow(GetSafeHwnd());
        ::BringWindowToTop(GetSafeHwnd());
        MoveToCorner();
    } else if (mouseMessage == WM_RBUTTONUP) {
        ShowTrayMenu();
    }
    return 0;
}

// The icon with its current picture and tip (the drawn digits when they are on).
void DeviceMainDlg::InstallTrayIcon() {
    m_trayIcon.Install(GetSafeHwnd(), Vela::Manager::GetSkinFolder() + L"Corvane.ico");
}

void DeviceMainDlg::ShowTrayMenu() {
    TrayMenuState state;
    state.displayCount = HidManager::Instance().DisplayCount();
    state.source = m_source;
    state.trayDigits = m_trayDigits;
    if (const SensorRecord* record = m_link.Record()) {
        for (int i = 0; i < 2; ++i) {
            state.adapterPresent[i] = IsAdapterPresent(record, i);
            if (state.adapterPresent[i]) state.adapterName[i] = AdapterName(record, i);
        }
    }
    TrayIcon::ShowMenu(GetSafeHwnd(), state);
}

// A choice of the tray menu's "Show" or its toggle: stored at once, used by the next
// refresh pass. True when id was one of them.
bool DeviceMainDlg::OnMenuCommand(UINT id) {
    DisplaySource source = DisplaySource::kCpu;
    if (SourceOfMenuItem(id, &source)) {
        m_source = source;
        WriteSetting(kSettingDisplaySource, DisplaySourceText(source));
        m_link.SetDisplaySource(source);
        return true;
    }
    if (id == ID_MENU_TRAY_DIGITS) {
        m_trayDigits = !m_trayDigits;
        WriteSetting(kSettingTrayDigits, m_trayDigits ? L"1" : L"0");
        UniqueIcon picture;
        if (NextTrayPicture(&picture)) m_trayIcon.SetDrawnIcon(std::move(picture));
        return true;
    }
    return false;
}

// Once per refresh pass: the label, the tip and the tray digits follow the shown value.
// Each tells the shell or repaints only when what it shows changes.
void DeviceMainDlg::OnReadingShown(const ShownReading& reading) {
    m_shown = reading;
    const bool missing = SensorServerMissing();
    m_shownMissing = missing;
    if (auto* label = static_cast<Vela::MText*>(m_sourceLabel)) {
        const wchar_t* text = missing ? kNoSensorText : ReadingLabel(reading.kind);
        if (label->GetTitle() != text) label->SetTitle(text);
    }
    // The tip and the picture go to the shell together, in one message.
    UniqueIcon picture;
    const bool newPicture = NextTrayPicture(&picture);
    m_trayIcon.Change(TrayTipText(reading, missing), newPicture ? &picture : nullptr);
}

// The tray icon's picture: the skin's icon, or with the tray digits on the shown number
// at the system's small icon size, drawn again only when the number changes.
bool DeviceMainDlg::NextTrayPicture(UniqueIcon* picture) {
    if (!m_trayDigits) {
        m_trayDigitsText.clear();
        return m_trayIcon.ShowsDrawnIcon();  // *picture stays empty: the skin's icon
    }
    const std::wstring text = DigitsIconText(m_shown.value);
    if (text == m_trayDigitsText && m_trayIcon.ShowsDrawnIcon()) return false;
    UniqueIcon icon = DrawDigitsIcon(text, ::GetSystemMetrics(SM_CXSMICON));
    if (!icon) return false;  // the skin's icon stays; the next reading tries again
    *picture = std::move(icon);
    m_trayDigitsText = text;
    return true;
}

// Back to its corner of the current work area (MainWindowRect).
void DeviceMainDlg::MoveToCorner() {
    RECT work = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT placed = MainWindowRect(work);
    MoveWindow(placed.left, placed.top, kMainWindowWidth, kMainWindowHeight, TRUE);
}

long DeviceMainDlg::OnWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == TrayIcon::TaskbarCreatedMessage()) {
        // A shell that restarted knows no icon of ours; but any process may send this, so
        // the install deletes what the shell may hold before it adds: one icon either way.
        InstallTrayIcon();
        return 0;
    }
    if (message == kReadingShownMessage) {
        OnReadingShown(WindowReadout::ReadingOfMessage(wparam, lparam));
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        // The path that ends the modal run: the threads stop first (an update under way
        // ends without starting anything), then the icon goes; the default handling then
        // destroys the window.
        StopThreads();
        m_trayIcon.Remove();
        break;
    case WM_TRAY_NOTIFY:
        return OnTrayNotify(wparam, lparam);
    case WM_UPDATE_RESULT:
        return OnUpdateResult(wparam, lparam);
    case WM_POWERBROADCAST:
        return OnPowerBroadcast(wparam);
    case WM_DEVICECHANGE:
        OnDeviceChangeMessage(wparam, lparam, m_link.Commands());
        return 0;
    case WM_COMMAND:
        if (wparam == ID_MENU_EXIT) {
            // Exit: the icon goes first, then the process ends at once.
            m_trayIcon.Remove();
            ::ExitProcess(0);
        }
        if (OnMenuCommand(static_cast<UINT>(wparam))) return 0;
        break;
    default:
        break;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
}

void DeviceMainDlg::OnTimer(UINT_PTR id) {
    if (id == kSensorWatchTimerId) {
        OnSensorTimer();
    } else if (id == TIMER_TRAY_READD) {
        // The notification area may not have been ready at logon: add the icon once more.
        KillTimer(TIMER_TRAY_READD);
        m_trayIcon.Remove();
        InstallTrayIcon();
        MoveToCorner();
    }
}

// Timer 300: in the first minute the watch starts the server while the record shows it
// silent; after it, the supervision starts it again when its process has ended.
void DeviceMainDlg::OnSensorTimer() {
    if (m_watching) {
        m_watching = m_sensorWatch.Tick(m_link.Record());
    } else {
        m_server.Supervise();
    }
    // A server found or lost shows at once, also while no reading comes.
    if (SensorServerMissing() != m_shownMissing) OnReadingShown(m_shown);
}

// After a wake from sleep the displays are connected afresh, the server is made to run
// and the next refresh sends at once.
long DeviceMainDlg::OnPowerBroadcast(WPARAM event) {
    if (event == PBT_APMRESUMEAUTOMATIC || event == PBT_APMRESUMESUSPEND) {
        m_link.ResumeFromSleep();
        m_server.EnsureRunning();
    }
    return TRUE;
}

long DeviceMainDlg::OnUpdateResult(WPARAM kind, LPARAM newer) {
    if (m_updates == nullptr) return 0;
    AskWithMessageBox consent;
    const UpdateCommand command = DecideUpdateResult(kind, newer, *m_updates, consent);
    if (command != kNoUpdateCommand) m_link.PostCommand(static_cast<uint32_t>(command));
    return 0;
}

// The update commands run on the update thread, off the refresh path. Its stop (the
// ordered shutdown) ends a transfer under way.
void DeviceMainDlg::CheckSoftwareAtStart(const StopSignal& stop) {
    m_updates->CheckSoftwareAtStart(stop.handle());
}

void DeviceMainDlg::CheckFirmwareAtStart(const StopSignal& stop) {
    // The display is asked on the worker, between its refreshes.
    m_updates->CheckFirmwareAtStart([this, &stop] { return m_link.AskFirmwareVersion(stop); },
                                    stop.handle());
}

void DeviceMainDlg::DownloadSoftwareUpdate(const StopSignal& stop) {
    // The update's program now runs: end as Exit does, on the window thread.
    if (m_updates->DownloadSoftwareUpdate(stop.handle()) == DownloadOutcome::kEndProcess) {
        PostMessageW(WM_COMMAND, ID_MENU_EXIT, 0);
    }
}

void DeviceMainDlg::DownloadFirmwareUpdate(const StopSignal& stop) {
    if (m_updates->DownloadFirmwareUpdate(stop.handle()) == DownloadOutcome::kEndProcess) {
        PostMessageW(WM_COMMAND, ID_MENU_EXIT, 0);
    }
}

}  // namespace Corvane
