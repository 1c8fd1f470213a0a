/*
 * Runs the update checks and downloads of one program run. A check fetches "<base URL>version",
 * accepts it through AcceptVersionText, stores it under m_lock and posts kUpdateResultMessage when
 * an update is offered. A download reads that stored version, so it names no package until a check
 * of the same kind has succeeded. It then prepares a fresh work folder, downloads the archive into
 * it, unpacks it while holding the program file, and hands the held handle to the shell.
 */
#include "update/UpdateService.h"

#include <cwchar>

#include "shell/Paths.h"
#include "shell/TraceLog.h"
#include "update/FileOps.h"
#include "update/HttpFetch.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"
#include "update/UpdateServer.h"
#include "update/Versions.h"

namespace Corvane {
namespace {

// A wait with zero timeout only polls the event; a null event counts as never set.
bool IsSet(HANDLE event) { return event != nullptr && ::WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

const char* KindName(UpdateKind kind) { return kind == kFirmwareUpdate ? "firmware" : "software"; }

}  // namespace

UpdateService::UpdateService(const std::wstring& root, const std::wstring& currentVersion, HWND window,
                             UpdateOptions options)
    : m_softwareBaseUrl(Corvane::SoftwareBaseUrl(root)),
      m_firmwareBaseUrl(Corvane::FirmwareBaseUrl(root)),
      m_currentVersion(currentVersion),
      m_window(window),
      m_options(std::move(options)) {}

std::wstring UpdateService::LatestSoftwareVersion() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_latestSoftware;
}

std::wstring UpdateService::LatestFirmwareVersion() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_latestFirmware;
}

std::wstring UpdateService::LatestVersion(UpdateKind kind) const {
    return kind == kFirmwareUpdate ? LatestFirmwareVersion() : LatestSoftwareVersion();
}

void UpdateService::StoreLatest(UpdateKind kind, const std::wstring& version) {
    std::lock_guard<std::mutex> guard(m_lock);
    (kind == kFirmwareUpdate ? m_latestFirmware : m_latestSoftware) = version;
}

bool UpdateService::FetchVersion(UpdateKind kind, std::wstring* version, HANDLE stop) const {
    const std::wstring& baseUrl = kind == kFirmwareUpdate ? m_firmwareBaseUrl : m_softwareBaseUrl;
    std::wstring text;
    HttpFailure failure;
    if (!FetchUrlText(baseUrl + L"version", text, m_options.versionFile, stop, &failure)) {
        TraceLog(kTraceWarn, "update: the %s check failed: %s", KindName(kind), failure.Text().c_str());
        return false;
    }
    if (!AcceptVersionText(text, version)) {
        TraceLog(kTraceWarn, "update: the %s check failed: the version file holds no version",
                 KindName(kind));
        return false;
    }
    return true;
}

void UpdateService::PostResult(UpdateKind kind) const {
    // wParam carries the kind, so one message serves both checks; nothing is posted without a
    // window.
    if (m_window != nullptr) ::PostMessageW(m_window, kUpdateResultMessage, static_cast<WPARAM>(kind), 1);
}

void UpdateService::CheckSoftwareAtStart(HANDLE stop) {
    std::wstring version;
    if (!FetchVersion(kSoftwareUpdate, &version, stop)) return;
    StoreLatest(kSoftwareUpdate, version);
    // The version is stored before this comparison, whatever its result; only a result of 1 or
    // more posts.
    if (CompareVersions(m_currentVersion, version) >= 1) PostResult(kSoftwareUpdate);
}

void UpdateService::CheckFirmwareAtStart(const FirmwareVersionReader& readDisplayVersion,
                                         HANDLE stop) {
    std::wstring version;
    if (!FetchVersion(kFirmwareUpdate, &version, stop)) return;
    StoreLatest(kFirmwareUpdate, version);
    // Without a reader the display version is -1, the same value a reader gives for no display,
    // and FirmwareUpdateOffered decides from it.
    const int displayVersion = readDisplayVersion ? readDisplayVersion() : -1;
    if (FirmwareUpdateOffered(version, displayVersion)) PostResult(kFirmwareUpdate);
}

DownloadOutcome UpdateService::DownloadSoftwareUpdate(HANDLE stop) {
    return DownloadUpdate(kSoftwareUpdate, stop);
}

DownloadOutcome UpdateService::DownloadFirmwareUpdate(HANDLE stop) {
    return DownloadUpdate(kFirmwareUpdate, stop);
}

DownloadOutcome UpdateService::DownloadUpdate(UpdateKind kind, HANDLE stop) {
    // Only a version a check accepted names the package.
    const std::wstring version = LatestVersion(kind);
    // Empty until a check of this kind has succeeded: nothing is prepared or downloaded.
    if (version.empty()) return DownloadOutcome::kKeepRunning;
    // Everything below is written and started as administrator: only in a folder that
    // ordinary processes cannot change, never through a link.
    UpdateWorkFolder folder;
    // An empty machineFolder option falls back to GetMachineDataFolder; an empty folderOwner is
    // left to Prepare, which then uses OwnerOf.
    if (!folder.Prepare(m_options.machineFolder.empty() ? GetMachineDataFolder() : m_options.machineFolder,
                        m_options.folderOwner)) {
        TraceLog(kTraceWarn, "update: the %s download failed: the work folder is refused: %s",
                 KindName(kind), folder.Failure().c_str());
        return DownloadOutcome::kKeepRunning;
    }
    // folder.Path() ends with a backslash, so the archive and program paths are that path followed
    // by the file names.
    const UpdatePackage package = MakeUpdatePackage(
        kind, version, kind == kFirmwareUpdate ? m_firmwareBaseUrl : m_softwareBaseUrl, folder.Path());

    // A file at the archive path after the download is always a complete body of this
    // download (DownloadUrlToFile).
    HttpFailure failure;
    if (!DownloadUrlToFile(package.archiveUrl, package.archivePath, m_options.archive, stop, &failure)) {
        TraceLog(kTraceWarn, "update: the %s download failed: %s", KindName(kind), failure.Text().c_str());
        return DownloadOutcome::kKeepRunning;
    }

    ExtractReport report;
    report.hold = package.programName;
    // ExtractZipToFolder returns true once the archive opened and the folder was a plain folder,
    // even when entries were skipped, so the archive may be deleted while report.failure names the
    // first skipped entry.
    if (ExtractZipToFolder(package.archivePath, package.workFolder, m_options.unpack, &report, stop)) {
        RemoveFileIfPresent(package.archivePath);
    }
    if (!report.failure.empty()) {
        TraceLog(kTraceWarn, "update: the %s unpack failed: %s", KindName(kind), report.failure.c_str());
    }
    // A stop during the unpack: the program is shutting down, nothing is started.
    if (IsSet(stop)) {
        TraceLog(kTraceWarn, "update: the %s update stopped before the start of its program",
                 KindName(kind));
        return DownloadOutcome::kKeepRunning;
    }
    // report.held is set only when an entry named like programName (case ignored) was written and
    // its checksum held; a later failed entry of that name leaves it empty.
    if (!report.held) {
        TraceLog(kTraceWarn, "update: the %s start failed: the archive holds no program to start",
                 KindName(kind));
    } else {
        DWORD shellError = 0;
        // The held handle is moved in, so it closes when StartUpdateProgram returns, started or
        // not.
        if (!StartUpdateProgram(package.programPath, std::move(report.held), &shellError)) {
            TraceLog(kTraceWarn, "update: the %s start failed: the shell answered %lu", KindName(kind),
                     static_cast<unsigned long>(shellError));
        }
    }
    // Reached after any downloaded archive when no stop was set, even when no program was found or
    // the shell refused it.
    return DownloadOutcome::kEndProcess;
}

}  // namespace Corvane
