/*
 * Carries out the release tests' view of the installed product through the Windows API. msiexec
 * runs as a child process and is waited on for a limited time. Windows Installer is asked for the
 * products that share the package's upgrade code. A file's version record is read afresh for each
 * query by one helper. RemoveInstalledProducts uninstalls each product that InstalledProducts
 * lists, then asks again.
 */
#include "release/Installer.h"

#include <msi.h>
#include <shlobj.h>

#include <cwchar>

#include "base/UniqueHandle.h"

namespace ReleaseTests {
namespace {

// Two minutes; RunMsiexec reports a run that takes longer as -1, the same as one that did not
// start.
const DWORD kInstallLimitMs = 120000;

// The package's upgrade code (packaging/Corvane.wxs): it never changes.
const wchar_t kUpgradeCode[] = L"{6F0E7A52-3C1D-4B8E-9A25-5D4C8B31E7A0}";

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return std::wstring();
    return path;
}

// The whole version resource of the file, or an empty vector when the file has none or it cannot
// be read.
std::vector<BYTE> VersionRecord(const std::wstring& path) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<BYTE> record(size);
    if (size == 0 || !::GetFileVersionInfoW(path.c_str(), 0, size, record.data())) record.clear();
    return record;
}

}  // namespace

std::wstring PackagePath() { return CORVANE_MSI_W; }

long RunMsiexec(const std::wstring& arguments) {
    wchar_t system[MAX_PATH] = {};
    ::GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring msiexec = std::wstring(system) + L"\\msiexec.exe";
    // CreateProcessW may write into its command line, so it gets a writable string; the program
    // path is quoted in case it holds spaces.
    std::wstring commandLine = L"\"" + msiexec + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(msiexec.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        return -1;
    }
    Base::UniqueHandle process(info.hProcess);
    Base::UniqueHandle thread(info.hThread);
    // A wait that times out or fails returns -1 without reading an exit code.
    if (::WaitForSingleObject(process.get(), kInstallLimitMs) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<long>(code);
}

std::wstring MakerFolder() { return KnownFolder(CSIDL_PROGRAM_FILESX86) + L"\\Halvex\\"; }
std::wstring InstallFolder() { return MakerFolder() + L"Corvane\\"; }

std::vector<std::wstring> InstalledProducts() {
    std::vector<std::wstring> products;
    // A product code is a GUID in braces: 38 characters plus the terminator.
    wchar_t code[39] = {};
    // i counts up from 0 until the enumeration reports anything but success, such as having no
    // more items.
    for (DWORD i = 0; ::MsiEnumRelatedProductsW(kUpgradeCode, 0, i, code) == ERROR_SUCCESS; ++i) {
        products.push_back(code);
    }
    return products;
}

bool RemoveInstalledProducts() {
    // The uninstalls' exit codes are not checked; the second query alone decides the result.
    for (const std::wstring& product : InstalledProducts()) RunMsiexec(L"/x " + product + L" /qn");
    return InstalledProducts().empty();
}

std::wstring FileVersion(const std::wstring& path) {
    std::vector<BYTE> record = VersionRecord(path);
    if (record.empty()) return std::wstring();
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root block "\" yields the fixed record; a block shorter than that record is treated as
    // none.
    if (!::VerQueryValueW(record.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return std::wstring();
    }
    wchar_t text[64] = {};
    std::swprintf(text, 64, L"%u.%u.%u.%u", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                  HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    return text;
}

std::wstring FileVersionText(const std::wstring& path, const wchar_t* name) {
    std::vector<BYTE> record = VersionRecord(path);
    if (record.empty()) return std::wstring();
    wchar_t* value = nullptr;
    UINT length = 0;
    // Only the table for language 0409, code page 04b0 is looked up; a file whose strings sit
    // under another table yields empty.
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904b0\\") + name;
    if (!::VerQueryValueW(record.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0) {
        return std::wstring();
    }
    return std::wstring(value);
}

}  // namespace ReleaseTests
