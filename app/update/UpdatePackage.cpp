/*
 * Builds the names, URL and paths of one update package from its kind, version, base URL and work
 * folder, and hands the unpacked program to the shell. The start runs inside a COM apartment that
 * lives only for the call. The held program file is taken by value, so its handle closes when
 * StartUpdateProgram returns, after ShellExecuteW has answered.
 */
#include "update/UpdatePackage.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "base/UniqueHandle.h"

namespace Corvane {
namespace {

// COM for the shell call on the worker thread, as the shell asks of its callers.
class ComApartment {
public:
    ComApartment()
        : m_initialised(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED |
                                                                 COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (m_initialised) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    // Set only when CoInitializeEx succeeded, S_FALSE for an already initialised thread included,
    // so each CoUninitialize pairs with a successful call.
    bool m_initialised;
};

}  // namespace

UpdatePackage MakeUpdatePackage(UpdateKind kind, const std::wstring& version,
                                const std::wstring& baseUrl, const std::wstring& workFolder) {
    // Any kind other than kFirmwareUpdate takes the software stem: version "1.2" gives
    // "Software-1.2.zip" and "Software-1.2.exe".
    const std::wstring stem = (kind == kFirmwareUpdate ? L"FirmwareUpdateTool-" : L"Software-") + version;
    UpdatePackage package;
    package.archiveName = stem + L".zip";
    package.programName = stem + L".exe";
    package.archiveUrl = baseUrl + L"//" + package.archiveName;
    package.workFolder = workFolder;
    package.archivePath = package.workFolder + package.archiveName;
    package.programPath = package.workFolder + package.programName;
    return package;
}

bool StartUpdateProgram(const std::wstring& programPath, Base::UniqueHandle held,
                        DWORD* shellError) {
    if (shellError != nullptr) *shellError = 0;
    if (!held) return false;
    ComApartment com;
    const HINSTANCE started =
        ::ShellExecuteW(nullptr, L"open", programPath.c_str(), nullptr, nullptr, SW_SHOW);
    // Up to 32 the answer is an error code (SE_ERR_...).
    const INT_PTR answer = reinterpret_cast<INT_PTR>(started);
    if (answer > 32) return true;
    if (shellError != nullptr) *shellError = static_cast<DWORD>(answer);
    return false;
}

}  // namespace Corvane
