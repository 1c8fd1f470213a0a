// The package under Windows Installer: msiexec /i puts the installed layout in place with
// its shortcut and version record, the installed program runs and feeds a display, and
// msiexec /x ends it and takes back everything the package installed, the logon task's
// and update's machine state with it, while the user's settings stay.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

#include "release/Installer.h"
#include "shell/Product.h"
#include "shell/Settings.h"
#include "shell/Version.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Environment.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"

using ReleaseTests::FileVersion;
using ReleaseTests::FileVersionText;
using ReleaseTests::InstallFolder;
using ReleaseTests::RunMsiexec;
using TestSupport::ChildProcess;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 30000;

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Every file below folder (ends with a backslash), as paths relative to it, sorted.
void ListFiles(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>* files) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + prefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            ListFiles(folder, prefix + name + L"\\", files);
        } else {
            files->push_back(prefix + name);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

std::vector<std::wstring> FilesBelow(const std::wstring& folder) {
    std::vector<std::wstring> files;
    ListFiles(folder, L"", &files);
    std::sort(files.begin(), files.end());
    return files;
}

std::wstring KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    ::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The Start menu shortcut, where the package's per-machine install put it: the common
// programs folder (Wine's Windows Installer uses the user's one).
std::wstring Shortcut() {
    for (int csidl : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}) {
        const std::wstring path = KnownFolder(csidl) + L"\\Corvane.lnk";
        if (Exists(path)) return path;
    }
    return std::wstring();
}

// A value of the installed-programs entry (the package's own, 32-bit, view).
std::wstring EntryText(const std::wstring& key, const wchar_t* name) {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD bytes = sizeof(value) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS) {
        return std::wstring();
    }
    return value;
}
DWORD EntryNumber(const std::wstring& key, const wchar_t* name) {
    DWORD value = 0, bytes = sizeof(value);
    ::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &bytes);
    return value;
}

// The bytes of every file below folder.
unsigned long long TreeBytes(const std::wstring& folder) {
    unsigned long long total = 0;
    for (const std::wstring& file : FilesBelow(folder)) {
        WIN32_FILE_ATTRIBUTE_DATA data = {};
        if (::GetFileAttributesExW((folder + file).c_str(), GetFileExInfoStandard, &data)) {
            total += (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        }
    }
    return total;
}

std::wstring UpdateFolder() { return KnownFolder(CSIDL_COMMON_APPDATA) + L"\\Halvex\\update\\"; }

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A product left installed by an earlier run goes first, its running program with it.
        ASSERT_TRUE(ReleaseTests::RemoveInstalledProducts()) << "a product left from an earlier run stays";
        ASSERT_EQ(nullptr, TestSupport::FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_TRUE(m_updateRoot.SetRefusing());
    }
    // After a failure: nothing of this test stays installed or in the program's folder.
    void TearDown() override {
        ReleaseTests::RemoveInstalledProducts();
        TestSupport::RemoveTree(ReleaseTests::MakerFolder());
    }

    void Install() {
        ASSERT_EQ(0, RunMsiexec(L"/i \"" + ReleaseTests::PackagePath() + L"\" /qn"));
        ASSERT_EQ(1u, ReleaseTests::InstalledProducts().size());
    }
    void Remove() { ASSERT_EQ(0, RunMsiexec(L"/x \"" + ReleaseTests::PackagePath() + L"\" /qn")); }

    TestSupport::ScopedUpdateRoot m_updateRoot;
};

}  // namespace

TEST_F(InstallTest, InstallsTheLayoutAndRemovalTakesItBackButTheUserSettings) {
    TestSupport::ScopedRegistryValue unit(HKEY_CURRENT_USER, Corvane::kRegistryKeyPath,
                                          Corvane::kSettingTemperatureType);
    ASSERT_TRUE(unit.Set(L"1"));
    Install();
    if (HasFatalFailure()) return;

    // The installed layout, byte for byte: the program, the library, the runtime, the
    // real hidapi and the skin.
    const std::vector<std::wstring> installed = FilesBelow(InstallFolder());
    EXPECT_EQ(FilesBelow(TestSupport::OutDir()), installed);
    for (const std::wstring& file : installed) {
        EXPECT_EQ(TestSupport::ReadAll(TestSupport::OutDir() + file), TestSupport::ReadAll(InstallFolder() + file))
            << "installed " << std::string(file.begin(), file.end()) << " differs";
    }
    // Every shipped module of ours carries the one version record.
    for (const wchar_t* module : {L"Corvane.exe", L"Vela.dll"}) {
        const std::wstring path = InstallFolder() + module;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(Corvane::kVersionText, FileVersion(path));
        EXPECT_EQ(Corvane::kVersionText, FileVersionText(path, L"FileVersion"));
        EXPECT_EQ(Corvane::kVersionText, FileVersionText(path, L"ProductVersion"));
        EXPECT_EQ(L"Corvane", FileVersionText(path, L"ProductName"));
        EXPECT_EQ(L"Halvex", FileVersionText(path, L"CompanyName"));
        EXPECT_EQ(module, FileVersionText(path, L"OriginalFilename"));
    }
    // And the program the update archive holds.
    const std::wstring software = SOFTWARE_EXE_W;
    EXPECT_EQ(Corvane::kVersionText, FileVersion(software));
    EXPECT_EQ(L"Halvex", FileVersionText(software, L"CompanyName"));
    EXPECT_EQ(L"Corvane", FileVersionText(software, L"ProductName"));
    EXPECT_EQ(software.substr(software.rfind(L'\\') + 1), FileVersionText(software, L"OriginalFilename"));
    EXPECT_TRUE(Exists(InstallFolder() + L"THIRD-PARTY-NOTICES.txt"));
    EXPECT_FALSE(Shortcut().empty()) << "no Start menu shortcut Corvane";
    // A fresh install does not start the program: it was not running before.
    EXPECT_EQ(0, TestSupport::CountProcesses(L"Corvane.exe"));

    // The installed-programs entry: the maker, its link, the program's icon and a size
    // near the installed layout's.
    const std::wstring entry = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" +
                               ReleaseTests::InstalledProducts().front();
    EXPECT_EQ(L"Halvex", EntryText(entry, L"Publisher"));
    EXPECT_EQ(L"https://halvex.example/", EntryText(entry, L"URLInfoAbout"));
    EXPECT_EQ(InstallFolder() + L"Corvane.exe,0", EntryText(entry, L"DisplayIcon"));
    const DWORD kib = EntryNumber(entry, L"EstimatedSize");
    const DWORD layoutKib = static_cast<DWORD>(TreeBytes(TestSupport::OutDir()) / 1024);
    EXPECT_GE(kib, layoutKib * 9 / 10) << "estimated " << kib << " KiB, the layout has " << layoutKib;
    EXPECT_LE(kib, layoutKib * 11 / 10 + 64) << "estimated " << kib << " KiB, the layout has " << layoutKib;

    // What the program leaves on the machine: a file in its update folder (which an
    // earlier update may have made already).
    const int made = ::SHCreateDirectoryExW(nullptr, UpdateFolder().c_str(), nullptr);
    ASSERT_TRUE(made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS) << "the update folder: " << made;
    ASSERT_TRUE(TestSupport::WriteAll(UpdateFolder() + L"Software-1.0.0.12.exe", "left over"));

    Remove();
    EXPECT_TRUE(ReleaseTests::InstalledProducts().empty());
    EXPECT_FALSE(Exists(ReleaseTests::MakerFolder())) << "the program's folders stay after removal";
    EXPECT_TRUE(Shortcut().empty()) << "the shortcut stays after removal";
    EXPECT_FALSE(Exists(UpdateFolder())) << "the update folder stays after removal";
    EXPECT_EQ(L"1", TestSupport::StoredSetting(Corvane::kSettingTemperatureType));
}

TEST_F(InstallTest, TheInstalledProgramFeedsTheDisplayAndRemovalEndsIt) {
    Install();
    if (HasFatalFailure()) return;
    // As on a user's machine with a display and the maker's sensor server: hidsim in
    // place of hidapi, the sensor stand-in in the server's folders.
    const std::wstring layout = TestSupport::LayoutDir();
    ASSERT_TRUE(::CopyFileW((layout + L"libhidapi.dll").c_str(), (InstallFolder() + L"libhidapi.dll").c_str(), FALSE));
    for (const wchar_t* server : {L"Fennick\\", L"FennickWin7\\"}) {
        ASSERT_TRUE(::CreateDirectoryW((InstallFolder() + server).c_str(), nullptr));
        ASSERT_TRUE(::CopyFileW((layout + server + L"SentrelServer.exe").c_str(),
                                (InstallFolder() + server + L"SentrelServer.exe").c_str(), FALSE));
    }
    TestSupport::ScratchDir scratch(L"release-install");
    const std::wstring sensorFile = scratch.path() + L"sensor.txt";
    const std::wstring hidLog = scratch.path() + L"hid.log";
    ASSERT_TRUE(TestSupport::WriteAll(sensorFile, "cpu=47\nalive=1\n"));
    TestSupport::ScopedEnvironment environment;
    environment.Set(L"SENSOR_STANDIN_FILE", sensorFile);
    environment.Set(L"HIDSIM_DEVICES", L"1A2C:444D:FF01:1");
    environment.Set(L"HIDSIM_LOG", hidLog);

    ChildProcess corvane;
    ASSERT_TRUE(corvane.Start(L"\"" + InstallFolder() + L"Corvane.exe\"", InstallFolder()));
    const auto fed = [&] {
        for (const std::string& line : TestSupport::ReadLines(hidLog)) {
            if (line.rfind("send 0 65 ", 0) == 0 && line.find(" fail") == std::string::npos) return true;
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil(fed, kLimitMs)) << "the installed program sent the display nothing";
    ASSERT_TRUE(WaitUntil([] { return TestSupport::CountProcesses(L"SentrelServer.exe") == 1; }, kLimitMs));

    // The removal ends the program and its sensor server before it takes the files.
    Remove();
    EXPECT_TRUE(corvane.Wait(kLimitMs)) << "the program runs on after the removal";
    EXPECT_EQ(0, TestSupport::CountProcesses(L"SentrelServer.exe"));
    // Only what the test added is left (hidsim went as the package's libhidapi.dll).
    std::vector<std::wstring> added = {L"Fennick\\SentrelServer.exe", L"FennickWin7\\SentrelServer.exe"};
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, FilesBelow(InstallFolder()));
}

// A second build of the same version (its own product code) installed by hand over the
// first: one product stays, the newer build; the program that ran is ended for the files
// and started again from the installed folder.
TEST_F(InstallTest, ARebuildOfTheVersionReplacesItAndTheRunningProgramRunsAgain) {
    Install();
    if (HasFatalFailure()) return;
    const std::vector<std::wstring> first = ReleaseTests::InstalledProducts();
    ChildProcess corvane;
    ASSERT_TRUE(corvane.Start(L"\"" + InstallFolder() + L"Corvane.exe\"", InstallFolder()));
    ASSERT_TRUE(WaitUntil([] { return TestSupport::FindMainWindow() != nullptr; }, kLimitMs));

    ASSERT_EQ(0, RunMsiexec(L"/i \"" + std::wstring(CORVANE_REBUILD_MSI_W) + L"\" /qn"));
    const std::vector<std::wstring> now = ReleaseTests::InstalledProducts();
    ASSERT_EQ(1u, now.size()) << "the rebuild installed beside the first build";
    EXPECT_NE(first, now) << "the rebuild did not replace the first build";
    EXPECT_TRUE(corvane.Wait(kLimitMs)) << "the program that ran was not ended";
    EXPECT_TRUE(WaitUntil([] { return TestSupport::FindMainWindow() != nullptr; }, kLimitMs))
        << "the program does not run again after the upgrade";
    EXPECT_EQ(1, TestSupport::CountProcesses(L"Corvane.exe"));

    Remove();
    EXPECT_TRUE(WaitUntil([] { return TestSupport::CountProcesses(L"Corvane.exe") == 0; }, kLimitMs));
}
