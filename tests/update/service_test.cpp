// UpdateService end to end against the update-server stand-in, with the server root
// taken from update_root in HKLM\SOFTWARE\Halvex as the program takes it: the two
// start-up checks and what they post to a window, the prompt's decision, and the
// download, unpack and start of an update.
#include <gtest/gtest.h>

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/PlainPath.h"
#include "shell/Product.h"
#include "shell/TraceLog.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Files.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/UnixLink.h"
#include "support/Wait.h"
#include "update/FileOps.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePrompt.h"
#include "update/UpdateServer.h"
#include "update/UpdateService.h"
#include "update_fixtures.h"

using namespace Corvane;
using TestSupport::ReadAll;
using TestSupport::ScratchDir;
using TestSupport::ScopedUpdateRoot;
using TestSupport::TestsDir;
using TestSupport::WaitUntil;
using TestSupport::WriteAll;
using UpdateTests::ClosedPort;
using UpdateTests::FixturesDir;
using UpdateTests::ServerUrl;

namespace {

const wchar_t kCurrentVersion[] = L"1.0.0.11";

// A message-only window that collects the update results posted to it.
class ResultWindow {
public:
    ResultWindow() {
        m_window = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }
    ~ResultWindow() { ::DestroyWindow(m_window); }
    ResultWindow(const ResultWindow&) = delete;
    ResultWindow& operator=(const ResultWindow&) = delete;

    HWND hwnd() const { return m_window; }

    // The (wParam, lParam) of every update result waiting in the queue.
    std::vector<std::pair<WPARAM, LPARAM>> Take() {
        std::vector<std::pair<WPARAM, LPARAM>> results;
        MSG message;
        while (::PeekMessageW(&message, m_window, kUpdateResultMessage, kUpdateResultMessage, PM_REMOVE)) {
            results.emplace_back(message.wParam, message.lParam);
        }
        return results;
    }

private:
    HWND m_window = nullptr;  // owned
};

using Results = std::vector<std::pair<WPARAM, LPARAM>>;

// The user in front of the prompt.
class FakeConsent : public UpdateConsent {
public:
    explicit FakeConsent(int answer) : m_answer(answer) {}
    int AskUser(const std::wstring& text, const std::wstring& caption) override {
        ++asked;
        this->text = text;
        this->caption = caption;
        return m_answer;
    }
    int asked = 0;
    std::wstring text;
    std::wstring caption;

private:
    int m_answer;
};

class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = ServerUrl();
        ASSERT_FALSE(m_server.empty()) << "the update-server stand-in is not running";
    }

    // Short waits so that the stalling answers end quickly (the stand-in holds them until
    // it stops); the product waits 15 s per step.
    static UpdateOptions Options(const std::wstring& machineFolder = std::wstring()) {
        UpdateOptions options;
        options.versionFile.stepTimeoutMs = 3000;
        options.archive.stepTimeoutMs = 3000;
        options.machineFolder = machineFolder;
        return options;
    }

    std::wstring m_server;
    ScopedUpdateRoot m_root;
    ResultWindow m_window;
};

TEST_F(UpdateServiceTest, RootComesFromThe64BitViewWhenAcceptable) {
    ScopedUpdateRoot wow32(KEY_WOW64_32KEY);
    m_root.Set(L"http://127.0.0.1:1111/");
    wow32.Set(L"http://127.0.0.1:2222");
    EXPECT_EQ(L"http://127.0.0.1:1111", ReadUpdateRoot());
    const UpdateService service(ReadUpdateRoot(), kCurrentVersion, nullptr);
    EXPECT_EQ(L"http://127.0.0.1:1111/m21x/software/", service.SoftwareBaseUrl());
    EXPECT_EQ(L"http://127.0.0.1:1111/m21x/firmware/", service.FirmwareBaseUrl());

    for (const wchar_t* refused : {L"http://update.halvex.example", L"ftp://127.0.0.1/", L"", L"not a url"}) {
        m_root.Set(refused);
        EXPECT_EQ(kDefaultUpdateRoot, ReadUpdateRoot()) << refused;
    }
    m_root.SetDword(1);
    EXPECT_EQ(kDefaultUpdateRoot, ReadUpdateRoot());
    m_root.Remove();
    EXPECT_EQ(kDefaultUpdateRoot, ReadUpdateRoot());
}

struct SoftwareCase {
    std::wstring root;  // below the server; empty for the refusing port
    bool posted;
    const wchar_t* stored;
};

TEST_F(UpdateServiceTest, SoftwareCheckPostsOnlyForANewerPlainVersion) {
    ClosedPort refusing;
    const SoftwareCase cases[] = {
        {L"/sw-newer", true, L"1.0.0.12"},
        {L"/sw-same", false, L"1.0.0.11"},
        {L"/sw-older", false, L"1.0.0.10"},
        {L"/sw-line-end", true, L"1.0.0.12"},  // "1.0.0.12\r\n"
        {L"/sw-long", false, L""},             // 11 characters
        {L"/sw-not-plain", false, L""},        // "2.0 beta"
        {L"/-/status/404/sw-newer", false, L""},
        {L"/-/stall/3/sw-newer", false, L""},
        {L"/-/big/1048576/sw-newer", false, L""},
        {L"", false, L""},
    };
    for (const SoftwareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << (c.root.empty() ? L"(refusing port)" : c.root));
        m_root.Set(c.root.empty() ? refusing.Url() : m_server + c.root);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options());
        service.CheckSoftwareAtStart();
        EXPECT_EQ((c.posted ? Results{{kSoftwareUpdate, 1}} : Results{}), m_window.Take());
        EXPECT_EQ(c.stored, service.LatestSoftwareVersion());
        EXPECT_EQ(L"", service.LatestFirmwareVersion());
    }
}

struct FirmwareCase {
    const wchar_t* root;
    int display;  // -1: no display
    bool posted;
    const wchar_t* stored;
    bool displayAsked;
};

TEST_F(UpdateServiceTest, FirmwareCheckComparesWithTheDisplay) {
    const FirmwareCase cases[] = {
        {L"/fw-105", 0x0104, true, L"105", true},
        {L"/fw-105", 0x0105, false, L"105", true},
        {L"/fw-2", 0x001A, true, L"2", true},
        {L"/fw-105", -1, false, L"105", true},
        {L"/fw-long", 0x0104, false, L"", false},
    };
    for (const FirmwareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << c.root << ", display " << c.display);
        m_root.Set(m_server + c.root);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options());
        bool asked = false;
        service.CheckFirmwareAtStart([&] {
            asked = true;
            return c.display;
        });
        EXPECT_EQ((c.posted ? Results{{kFirmwareUpdate, 1}} : Results{}), m_window.Take());
        EXPECT_EQ(c.stored, service.LatestFirmwareVersion());
        EXPECT_EQ(c.displayAsked, asked);
    }
}

TEST_F(UpdateServiceTest, PostedResultLeadsToThePromptAndTheCommand) {
    m_root.Set(m_server + L"/sw-newer");
    UpdateService software(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options());
    software.CheckSoftwareAtStart();
    const Results posted = m_window.Take();
    ASSERT_EQ(1u, posted.size());

    FakeConsent yes(1);
    EXPECT_EQ(kDownloadSoftwareCommand, DecideUpdateResult(posted[0].first, posted[0].second, software, yes));
    EXPECT_EQ(L"Detected the latest version:v1.0.0.12, update now?", yes.text);
    EXPECT_EQ(L"Software Updates", yes.caption);

    FakeConsent no(2);
    EXPECT_EQ(kNoUpdateCommand, DecideUpdateResult(posted[0].first, posted[0].second, software, no));
    EXPECT_EQ(1, no.asked);

    FakeConsent unasked(1);
    EXPECT_EQ(kNoUpdateCommand, DecideUpdateResult(kSoftwareUpdate, 0, software, unasked));
    EXPECT_EQ(kNoUpdateCommand, DecideUpdateResult(3, 1, software, unasked));
    EXPECT_EQ(0, unasked.asked);

    m_root.Set(m_server + L"/fw-105");
    UpdateService firmware(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options());
    firmware.CheckFirmwareAtStart([] { return 0x0104; });
    const Results firmwarePosted = m_window.Take();
    ASSERT_EQ(1u, firmwarePosted.size());
    FakeConsent firmwareYes(1);
    EXPECT_EQ(kDownloadFirmwareCommand,
              DecideUpdateResult(firmwarePosted[0].first, firmwarePosted[0].second, firmware, firmwareYes));
    EXPECT_EQ(L"Detected the latest version:v105, update now?", firmwareYes.text);
    EXPECT_EQ(L"Firmware Updates", firmwareYes.caption);
}

// The requests the stand-in has logged so far.
std::string RequestLog() { return ReadAll(FixturesDir() + L"requests.log"); }

bool Ran(const std::wstring& program) { return FileExists(program + L".ran"); }

// The work folder of the last update in the machine folder: the one folder in its
// "update\" folder, with a backslash; empty unless there is exactly one.
std::wstring WorkFolderOf(const std::wstring& machine) {
    const std::vector<std::wstring> folders = UpdateTests::FoldersIn(machine + L"update\\");
    return folders.size() == 1 ? machine + L"update\\" + folders[0] + L"\\" : std::wstring();
}

TEST_F(UpdateServiceTest, AcceptedSoftwareUpdateIsDownloadedUnpackedAndStarted) {
    ScratchDir data(L"update-software");
    m_root.Set(m_server + L"/sw-newer");
    UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
    service.CheckSoftwareAtStart();
    ASSERT_EQ(L"1.0.0.12", service.LatestSoftwareVersion());

    EXPECT_EQ(DownloadOutcome::kEndProcess, service.DownloadSoftwareUpdate());
    const std::wstring work = WorkFolderOf(data.path());
    ASSERT_FALSE(work.empty());
    EXPECT_NE(std::string::npos, RequestLog().find("GET /sw-newer/m21x/software///Software-1.0.0.12.zip\n"));
    EXPECT_FALSE(FileExists(work + L"Software-1.0.0.12.zip"));  // deleted after the unpack
    EXPECT_EQ("installer notes\r\n", ReadAll(work + L"readme.txt"));
    EXPECT_TRUE(WaitUntil([&] { return Ran(work + L"Software-1.0.0.12.exe"); }, 30000));
}

TEST_F(UpdateServiceTest, AcceptedFirmwareUpdateIsDownloadedUnpackedAndStarted) {
    ScratchDir data(L"update-firmware");
    m_root.Set(m_server + L"/fw-105");
    UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
    service.CheckFirmwareAtStart([] { return 0x0104; });

    EXPECT_EQ(DownloadOutcome::kEndProcess, service.DownloadFirmwareUpdate());
    const std::wstring work = WorkFolderOf(data.path());
    ASSERT_FALSE(work.empty());
    EXPECT_NE(std::string::npos, RequestLog().find("GET /fw-105/m21x/firmware///FirmwareUpdateTool-105.zip\n"));
    EXPECT_FALSE(FileExists(work + L"FirmwareUpdateTool-105.zip"));
    EXPECT_TRUE(WaitUntil([&] { return Ran(work + L"FirmwareUpdateTool-105.exe"); }, 30000));
}

// A copy of the marker program where an earlier run (or anyone who could write the work
// folder before the program took it over) could have left one.
void PlantProgram(const std::wstring& path) {
    ASSERT_TRUE(::CopyFileW((TestsDir() + L"update_launch_marker.exe").c_str(), path.c_str(), FALSE));
}

struct BrokenArchiveCase {
    const wchar_t* root;
    const wchar_t* version;
    bool archiveKept;  // the unpack failed
    const wchar_t* unpacked;  // a file the archive put there, or null
};

TEST_F(UpdateServiceTest, ArchiveWithoutTheProgramEndsTheRunWithoutStartingAnything) {
    const BrokenArchiveCase cases[] = {
        {L"/sw-broken", L"1.0.0.14", true, nullptr},
        {L"/sw-subfolder", L"1.0.0.13", false, L"inner\\Software-1.0.0.13.exe"},
    };
    for (const BrokenArchiveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << c.root);
        ScratchDir data(L"update-broken");
        // Where an earlier update could have left one.
        const std::wstring earlier = data.path() + L"update\\earlier\\";
        const std::wstring program = earlier + L"Software-" + c.version + L".exe";
        ::CreateDirectoryW((data.path() + L"update").c_str(), nullptr);
        ::CreateDirectoryW(earlier.c_str(), nullptr);
        PlantProgram(program);

        m_root.Set(m_server + c.root);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
        service.CheckSoftwareAtStart();
        ASSERT_EQ(c.version, service.LatestSoftwareVersion());

        EXPECT_EQ(DownloadOutcome::kEndProcess, service.DownloadSoftwareUpdate());
        const std::wstring work = WorkFolderOf(data.path());
        ASSERT_FALSE(work.empty());
        EXPECT_EQ(c.archiveKept, FileExists(work + L"Software-" + c.version + L".zip"));
        if (c.unpacked != nullptr) {
            EXPECT_TRUE(FileExists(work + c.unpacked));
        }
        // The planted program is gone and nothing was started.
        EXPECT_FALSE(FileExists(program));
        EXPECT_FALSE(FileExists(work + L"Software-" + c.version + L".exe"));
        ::Sleep(1000);  // a start, had there been one, would have left its marker by now
        EXPECT_FALSE(Ran(program));
        EXPECT_FALSE(Ran(work + L"Software-" + c.version + L".exe"));
        if (c.unpacked != nullptr) {
            EXPECT_FALSE(Ran(work + c.unpacked));
        }
    }
}

struct MissingArchiveCase {
    const wchar_t* root;
    const char* what;
};

TEST_F(UpdateServiceTest, NoCompleteArchiveKeepsTheProgramRunning) {
    const MissingArchiveCase cases[] = {
        {L"/sw-no-archive", "no archive on the server"},
        {L"/-/only-zip/status/404/sw-newer", "the archive under status 404"},
        {L"/-/only-zip/stall/1000/sw-newer", "the archive stalls"},
        {L"/-/only-zip/short/1000/sw-newer", "the archive is cut short"},
    };
    for (const MissingArchiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir data(L"update-missing");
        m_root.Set(m_server + c.root);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
        service.CheckSoftwareAtStart();
        const std::wstring version = service.LatestSoftwareVersion();
        ASSERT_FALSE(version.empty());

        EXPECT_EQ(DownloadOutcome::kKeepRunning, service.DownloadSoftwareUpdate());
        EXPECT_FALSE(FileExists(data.path() + L"work\\Software-" + version + L".zip"));
    }

    // Without a check there is no version to name a package: nothing is requested.
    ScratchDir data(L"update-unchecked");
    UpdateService unchecked(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
    EXPECT_EQ(DownloadOutcome::kKeepRunning, unchecked.DownloadFirmwareUpdate());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((data.path() + L"update").c_str()));
}

struct TracedFailureCase {
    const wchar_t* root;  // below the server; null for the refusing port
    bool download;        // after the check
    std::vector<std::string> warnings;  // the Warn lines, behind the time stamp
};

TEST_F(UpdateServiceTest, EachFailureIsOneWarnLineWithItsCause) {
    ClosedPort refusing;
    const TracedFailureCase cases[] = {
        {nullptr, false, {"[Warn ]update: the software check failed: InternetOpenUrl failed (12029)"}},
        {L"/-/status/404/sw-newer", false,
         {"[Warn ]update: the software check failed: the server answered HTTP status (404)"}},
        {L"/sw-not-plain", false,
         {"[Warn ]update: the software check failed: the version file holds no version"}},
        {L"/sw-no-archive", true,
         {"[Warn ]update: the software download failed: the server answered HTTP status (404)"}},
        {L"/sw-broken", true,
         {"[Warn ]update: the software unpack failed: the archive cannot be opened",
          "[Warn ]update: the software start failed: the archive holds no program to start"}},
        {L"/sw-newer", false, {}},
    };
    for (const TracedFailureCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "root " << (c.root == nullptr ? L"(refusing port)" : c.root));
        ScratchDir data(L"update-traced");
        const std::wstring trace = data.path() + L"trace.log";
        m_root.Set(c.root == nullptr ? refusing.Url() : m_server + c.root);
        AttachTraceFile(trace);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
        service.CheckSoftwareAtStart();
        if (c.download) service.DownloadSoftwareUpdate();
        DetachTraceFile();
        m_window.Take();

        std::vector<std::string> warnings;
        for (const std::string& line : TestSupport::ReadLines(trace)) {
            const size_t at = line.find("][Warn ]");
            if (at != std::string::npos) warnings.push_back(line.substr(at + 1));
        }
        EXPECT_EQ(c.warnings, warnings);
    }
}

// The rights that let a holder change a folder or what is in it.
const ACCESS_MASK kChangeRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_EA | FILE_DELETE_CHILD |
                                  FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                  GENERIC_ALL;

// The well-known groups of ordinary, unelevated processes that are in the list and may
// change the folder; empty when none.
std::wstring OrdinaryChangers(PACL dacl) {
    std::wstring found;
    for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!::GetAce(dacl, i, reinterpret_cast<void**>(&header)) || header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        auto* ace = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        if ((ace->Mask & kChangeRights) == 0) continue;
        for (WELL_KNOWN_SID_TYPE ordinary : {WinWorldSid, WinBuiltinUsersSid, WinAuthenticatedUserSid,
                                             WinInteractiveSid, WinCreatorOwnerSid}) {
            if (::IsWellKnownSid(&ace->SidStart, ordinary)) found += std::to_wstring(ordinary) + L" ";
        }
    }
    return found;
}

TEST_F(UpdateServiceTest, EachUpdateGetsAFreshWorkFolderAndEarlierOnesGo) {
    // The list the program gives its folders: owner Administrators, SYSTEM and
    // Administrators with full control, nothing inherited from above.
    PSECURITY_DESCRIPTOR wanted = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(UpdateWorkFolder::SecurityDescriptorText(),
                                                                       SDDL_REVISION_1, &wanted, nullptr));
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ::GetSecurityDescriptorControl(wanted, &control, &revision);
    EXPECT_NE(0, control & SE_DACL_PROTECTED);
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    PSID owner = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(wanted, &present, &dacl, &defaulted) && present && dacl != nullptr);
    ASSERT_TRUE(::GetSecurityDescriptorOwner(wanted, &owner, &defaulted));
    EXPECT_TRUE(::IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
    ASSERT_EQ(2u, dacl->AceCount);
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(::GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
        EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType);
        EXPECT_EQ(FILE_ALL_ACCESS, ace->Mask);
        EXPECT_TRUE(::IsWellKnownSid(&ace->SidStart, WinLocalSystemSid) ||
                    ::IsWellKnownSid(&ace->SidStart, WinBuiltinAdministratorsSid));
    }
    ::LocalFree(wanted);

    // What earlier updates left in the update folder is gone when the installer runs, and
    // each update unpacks into a new folder of its own with a random name.
    ScratchDir data(L"update-planted");
    const std::wstring updates = data.path() + L"update\\";
    ASSERT_TRUE(::CreateDirectoryW(updates.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((updates + L"sub").c_str(), nullptr));
    ASSERT_TRUE(WriteAll(updates + L"version.dll", "planted"));
    ASSERT_TRUE(WriteAll(updates + L"sub\\readme.txt", "planted"));
    ::SetFileAttributesW((updates + L"version.dll").c_str(), FILE_ATTRIBUTE_READONLY);
    m_root.Set(m_server + L"/sw-newer");
    std::vector<std::wstring> works;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(testing::Message() << "update " << round);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(data.path()));
        service.CheckSoftwareAtStart();
        EXPECT_EQ(DownloadOutcome::kEndProcess, service.DownloadSoftwareUpdate());
        const std::wstring work = WorkFolderOf(data.path());
        ASSERT_FALSE(work.empty()) << "one work folder in the update folder";
        const std::wstring name = work.substr(updates.size(), work.size() - updates.size() - 1);
        EXPECT_EQ(16u, name.size()) << "sixteen hex digits";
        EXPECT_EQ(std::wstring::npos, name.find_first_not_of(L"0123456789abcdef")) << name;
        for (const std::wstring& earlier : works) EXPECT_NE(earlier, work);
        works.push_back(work);
        EXPECT_TRUE(WaitUntil([&] { return Ran(work + L"Software-1.0.0.12.exe"); }, 30000));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((updates + L"version.dll").c_str()));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((updates + L"sub").c_str()));
    }

    // Without the machine folder (no package installed) the program makes it. The folders
    // it made, read back: no ordinary group may change them. (Wine keeps of a file's list
    // only what its Unix mode can hold, so a read-back here shows the groups that lost
    // their rights, not the protection flag.)
    ScratchDir fresh(L"update-fresh");
    const std::wstring machine = fresh.path() + L"Halvex\\";
    UpdateService again(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(machine));
    again.CheckSoftwareAtStart();
    EXPECT_EQ(DownloadOutcome::kEndProcess, again.DownloadSoftwareUpdate());
    const std::wstring work = WorkFolderOf(machine);
    ASSERT_FALSE(work.empty());
    for (const std::wstring& folder : {machine, machine + L"update", work}) {
        PSECURITY_DESCRIPTOR read = nullptr;
        PACL list = nullptr;
        ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
                  ::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, &list, nullptr, &read));
        EXPECT_EQ(L"", OrdinaryChangers(list)) << folder;
        ::LocalFree(read);
    }
}

// Ordinary users may create folders in ProgramData: one who made the machine folder or
// its update folder first would keep what they were granted there (rights on a handle
// opened before, the folders below). Such a folder is refused by its owner, with a Warn
// line, and nothing is written. Wine keeps no owners (it reports the caller's own user
// for every file), so the folders' owners come through the service's owner reader here,
// the real one for every folder but the squatted one; the rule itself is IsTrustedOwner.
struct SquattedFolderCase {
    const char* what;
    const wchar_t* squatted;  // below the machine folder ("" is the machine folder)
    const wchar_t* owner;     // its owner
    const char* warning;      // the Warn line behind the time stamp; null: the update runs
};

TEST_F(UpdateServiceTest, MachineOrUpdateFolderOfAnotherOwnerIsRefused) {
    const wchar_t kUser[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";
    const SquattedFolderCase cases[] = {
        {"machine folder of an ordinary user", L"", kUser,
         "[Warn ]update: the software download failed: the work folder is refused: the machine folder has an "
         "owner other than SYSTEM or Administrators"},
        {"update folder of an ordinary user", L"update", kUser,
         "[Warn ]update: the software download failed: the work folder is refused: the update folder has an "
         "owner other than SYSTEM or Administrators"},
        {"machine folder of Administrators", L"", L"S-1-5-32-544", nullptr},
        {"update folder of SYSTEM", L"update", L"S-1-5-18", nullptr},
    };
    m_root.Set(m_server + L"/sw-newer");
    for (const SquattedFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir data(L"update-squatted");
        const std::wstring machine = data.path() + L"Halvex\\";
        ASSERT_TRUE(::CreateDirectoryW(machine.c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryW((machine + L"update").c_str(), nullptr));
        ASSERT_TRUE(WriteAll(machine + L"update\\left.txt", "left"));
        const std::wstring squatted = WithoutTrailingBackslash(FullPathName(machine + c.squatted));
        UpdateOptions options = Options(machine);
        options.folderOwner = [&](HANDLE folder) {
            return _wcsicmp(FinalPathOf(folder).c_str(), squatted.c_str()) == 0 ? std::wstring(c.owner)
                                                                                : OwnerOf(folder);
        };
        const std::wstring trace = data.path() + L"trace.log";
        AttachTraceFile(trace);
        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), options);
        service.CheckSoftwareAtStart();
        const DownloadOutcome outcome = service.DownloadSoftwareUpdate();
        DetachTraceFile();
        m_window.Take();

        std::vector<std::string> warnings;
        for (const std::string& line : TestSupport::ReadLines(trace)) {
            const size_t at = line.find("][Warn ]");
            if (at != std::string::npos) warnings.push_back(line.substr(at + 1));
        }
        if (c.warning != nullptr) {
            EXPECT_EQ(DownloadOutcome::kKeepRunning, outcome);
            EXPECT_EQ(std::vector<std::string>{c.warning}, warnings);
            // Nothing written: what was there is all there is.
            EXPECT_EQ(std::vector<std::wstring>{L"update\\left.txt"}, UpdateTests::FilesBelow(machine));
        } else {
            EXPECT_EQ(DownloadOutcome::kEndProcess, outcome);
            EXPECT_EQ(std::vector<std::string>{}, warnings);
            const std::wstring work = WorkFolderOf(machine);
            ASSERT_FALSE(work.empty());
            EXPECT_TRUE(WaitUntil([&] { return Ran(work + L"Software-1.0.0.12.exe"); }, 30000));
        }
    }
}

struct RefusedFolderCase {
    const char* what;
    bool machineIsLink;  // the machine folder itself is a link to the victim folder
    bool workIsLink;     // "update" is a link to the victim folder
    bool workIsFile;     // "update" is a file
};

// An ordinary process got there first: the update is refused, the program goes on,
// and nothing is written where the link points or to the file.
TEST_F(UpdateServiceTest, LinkOrFileInPlaceOfAFolderIsRefused) {
    const RefusedFolderCase cases[] = {
        {"the machine folder is a link", true, false, false},
        {"the work folder is a link", false, true, false},
        {"a file in place of the work folder", false, false, true},
    };
    m_root.Set(m_server + L"/sw-newer");
    for (const RefusedFolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir data(L"update-refused");
        const std::wstring victim = data.path() + L"victim\\";
        ASSERT_TRUE(::CreateDirectoryW(victim.c_str(), nullptr));
        ASSERT_TRUE(WriteAll(victim + L"kept.txt", "victim"));
        std::wstring machine = data.path() + L"machine\\";
        if (c.machineIsLink) {
            ASSERT_TRUE(TestSupport::MakeUnixLink(machine, victim));
        } else {
            ASSERT_TRUE(::CreateDirectoryW(machine.c_str(), nullptr));
        }
        if (c.workIsLink) {
            ASSERT_TRUE(TestSupport::MakeUnixLink(machine + L"update", victim));
        }
        if (c.workIsFile) {
            ASSERT_TRUE(WriteAll(machine + L"update", "a file"));
        }

        UpdateService service(ReadUpdateRoot(), kCurrentVersion, m_window.hwnd(), Options(machine));
        service.CheckSoftwareAtStart();
        ASSERT_EQ(L"1.0.0.12", service.LatestSoftwareVersion());
        EXPECT_EQ(DownloadOutcome::kKeepRunning, service.DownloadSoftwareUpdate());

        EXPECT_EQ(std::vector<std::wstring>{L"kept.txt"}, UpdateTests::FilesBelow(victim));
        EXPECT_EQ("victim", ReadAll(victim + L"kept.txt"));
        if (c.workIsFile) {
            EXPECT_EQ("a file", ReadAll(machine + L"update"));
        }
        // Links go before the scratch folder is removed, so its removal cannot follow them.
        if (c.workIsLink) {
            EXPECT_TRUE(TestSupport::RemoveUnixLink(machine + L"update"));
        }
        if (c.machineIsLink) {
            EXPECT_TRUE(TestSupport::RemoveUnixLink(machine));
        }
    }
}

}  // namespace
