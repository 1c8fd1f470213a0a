// The update rules that need neither server nor disk: version comparison, which version
// texts are taken, the firmware rule, the prompt, the package names and paths, which
// server addresses are trusted, and which owners of the update's folders are.
#include <gtest/gtest.h>

#include "update/EntryName.h"
#include "update/UpdateFolder.h"
#include "update/UpdatePackage.h"
#include "update/UpdatePrompt.h"
#include "update/UpdateServer.h"
#include "update/Versions.h"

using namespace Corvane;

namespace {

struct CompareCase {
    const wchar_t* latest;
    int expected;
};

TEST(CompareVersions, AgainstTheProgramsOwnVersion) {
    const CompareCase cases[] = {
        {L"1.0.0.12", 1},      {L"1.0.0.11", 0},    {L"1.0.0.10", -1},
        {L"1.0.1", 2},         // part counts differ: newer, whatever the numbers
        {L"1.0.0.011", 0},     // parts read as numbers
        {L"2.0.0.beta", 1},    // the first part decides before the unreadable one
        {L"1.0.0.11\r\n", 0},  // the integer reading ignores a line end
        {L" 1.0.0.12", 1},     // ... and leading white space
        {L"0.9.9.99", -1},     {L"1.0.0.11.0", 2}, {L"1..0.11", 0},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(c.expected, CompareVersions(L"1.0.0.11", c.latest)) << "latest " << c.latest;
    }
}

TEST(CompareVersions, EmptyTextsAreOneEmptyPart) {
    EXPECT_EQ(0, CompareVersions(L"", L""));
    EXPECT_EQ(2, CompareVersions(L"", L"."));
    EXPECT_EQ(0, CompareVersions(L"1..2", L"1.0.2"));
}

struct VersionTextCase {
    std::wstring text;
    const wchar_t* accepted;  // null: refused
};

TEST(AcceptVersionText, TakesOnlyPlainShortVersions) {
    const VersionTextCase cases[] = {
        {L"1.0.0.12", L"1.0.0.12"},
        {L"1.0.0.1234", L"1.0.0.1234"},  // ten characters
        {L"1.0.0.12\r\n", L"1.0.0.12"},  // the line end counts towards the ten
        {L"1.0.0.123\n", L"1.0.0.123"},
        {L"1.0.0.12\r", L"1.0.0.12"},
        {L"2.0-RC1", L"2.0-RC1"},
        {L"105", L"105"},
        {L"1.0.0.12345", nullptr},   // eleven characters
        {L"1.0.0.123\r\n", nullptr},  // eleven with the line end
        {L"", nullptr},
        {L"\r\n", nullptr},
        {L"\n", nullptr},
        {L"2.0 beta", nullptr},
        {L"1.0\n\n", nullptr},
        {L"1\n2", nullptr},
        {L"..\\x", nullptr},
        {L"1/2", nullptr},
        {L"v1:2", nullptr},
        {L"1.0%00", nullptr},
        {L"1.0\u00e9", nullptr},  // letters are ASCII letters
        {L"\ufeff1.0", nullptr},  // a byte-order mark
        {std::wstring(L"1.0\0x", 5), nullptr},
    };
    for (const VersionTextCase& c : cases) {
        std::wstring version = L"before";
        const bool taken = AcceptVersionText(c.text, &version);
        EXPECT_EQ(c.accepted != nullptr, taken) << "text of " << c.text.size() << " characters";
        EXPECT_EQ(c.accepted != nullptr ? c.accepted : L"before", version);
    }
}

struct FirmwareCase {
    const wchar_t* file;
    int display;
    bool offered;
};

TEST(FirmwareUpdateOffered, ReadsTheDisplaysHexDigitsAsDecimal) {
    const FirmwareCase cases[] = {
        {L"105", 0x104, true},  {L"105", 0x105, false}, {L"104", 0x104, false},
        {L"2", 0x1A, true},     // "1a" reads as 1
        {L"1", 0x1A, false},    {L"105", -1, false},    // no display or no answer
        {L"1", 0, true},        {L"9999", 0xFFFF, true},  // "ffff" reads as 0
    };
    for (const FirmwareCase& c : cases) {
        EXPECT_EQ(c.offered, FirmwareUpdateOffered(c.file, c.display)) << c.file << " vs " << c.display;
    }
}

TEST(BuildUpdatePrompt, TextCaptionAndCommandPerKind) {
    UpdatePrompt prompt;
    ASSERT_TRUE(BuildUpdatePrompt(kSoftwareUpdate, L"1.0.0.12", &prompt));
    EXPECT_EQ(L"Detected the latest version:v1.0.0.12, update now?", prompt.text);
    EXPECT_EQ(L"Software Updates", prompt.caption);
    EXPECT_EQ(kDownloadSoftwareCommand, prompt.command);

    ASSERT_TRUE(BuildUpdatePrompt(kFirmwareUpdate, L"105", &prompt));
    EXPECT_EQ(L"Detected the latest version:v105, update now?", prompt.text);
    EXPECT_EQ(L"Firmware Updates", prompt.caption);
    EXPECT_EQ(kDownloadFirmwareCommand, prompt.command);

    EXPECT_FALSE(BuildUpdatePrompt(3, L"1", &prompt));
    EXPECT_FALSE(BuildUpdatePrompt(0, L"1", &prompt));
}

// The URL keeps the doubled slash the server publishes under; the files lie in the work
// folder (the per-machine update folder) under the names the archive is known by.
TEST(MakeUpdatePackage, NamesUrlAndPathsInTheWorkFolder) {
    const UpdatePackage software = MakeUpdatePackage(kSoftwareUpdate, L"1.0.0.12",
                                                     L"https://update.halvex.example/m21x/software/",
                                                     L"C:\\ProgramData\\Halvex\\update\\");
    EXPECT_EQ(L"Software-1.0.0.12.zip", software.archiveName);
    EXPECT_EQ(L"Software-1.0.0.12.exe", software.programName);
    EXPECT_EQ(L"https://update.halvex.example/m21x/software///Software-1.0.0.12.zip", software.archiveUrl);
    EXPECT_EQ(L"C:\\ProgramData\\Halvex\\update\\", software.workFolder);
    EXPECT_EQ(L"C:\\ProgramData\\Halvex\\update\\Software-1.0.0.12.zip", software.archivePath);
    EXPECT_EQ(L"C:\\ProgramData\\Halvex\\update\\Software-1.0.0.12.exe", software.programPath);

    const UpdatePackage firmware =
        MakeUpdatePackage(kFirmwareUpdate, L"105", L"https://h/m21x/firmware/", L"D:\\Data\\update\\");
    EXPECT_EQ(L"https://h/m21x/firmware///FirmwareUpdateTool-105.zip", firmware.archiveUrl);
    EXPECT_EQ(L"D:\\Data\\update\\FirmwareUpdateTool-105.exe", firmware.programPath);
}

struct ConfineCase {
    const wchar_t* cleaned;
    const wchar_t* relative;  // null: skipped
    bool directory;
};

// What cleaning leaves alone but must never reach the disk; the unpack tests show the
// whole road with real archives.
TEST(ConfineEntryName, ParentPartsAndDeviceNamesAreRefused) {
    const ConfineCase cases[] = {
        {L"..\\x.txt", nullptr, false},  {L"../x.txt", nullptr, false},
        {L"a/..", nullptr, false},         {L"a/.../b", nullptr, false},
        {L"aux", nullptr, false},          {L"a/Com9.txt", nullptr, false},
        {L"a//./b/", L"a\\b", true},     {L"a/b.txt", L"a\\b.txt", false},
        {L"./", nullptr, false},
    };
    for (const ConfineCase& c : cases) {
        std::wstring relative = L"unset";
        bool directory = false;
        EXPECT_EQ(c.relative != nullptr, ConfineEntryName(c.cleaned, &relative, &directory)) << c.cleaned;
        if (c.relative != nullptr) {
            EXPECT_EQ(c.relative, relative);
            EXPECT_EQ(c.directory, directory);
        }
    }
}

struct UrlCase {
    const wchar_t* url;
    bool acceptable;
};

TEST(IsAcceptableUpdateUrl, HttpsAnywherePlainHttpOnlyOnLoopback) {
    const UrlCase cases[] = {
        {kDefaultUpdateRoot, true},
        {L"https://update.halvex.example/m21x/software/version", true},
        {L"HTTPS://Update.Halvex.Example", true},
        {L"http://127.0.0.1:8080/root", true},
        {L"http://localhost/", true},
        {L"http://[::1]:5000/", true},
        {L"http://update.halvex.example/", false},        // plain http elsewhere
        {L"http://127.0.0.1.evil.example/", false},
        {L"http://127.0.0.1@evil.example/", false},        // user info hides the host
        {L"https://user:secret@update.halvex.example/", false},
        {L"ftp://127.0.0.1/", false},
        {L"file:///C:/Windows/", false},
        {L"https://update.halvex.example/a b", false},
        {L"https://update.halvex.example/\r\nX-Injected: 1", false},
        {L"https://update.halvex.example\\m21x", false},
        {L"update.halvex.example", false},
        {L"", false},
    };
    for (const UrlCase& c : cases) {
        EXPECT_EQ(c.acceptable, IsAcceptableUpdateUrl(c.url)) << c.url;
    }
}

}  // namespace

// Who may own the machine folder and its update folder. On Windows the system's Windows
// folder belongs to TrustedInstaller; Wine reports the caller's own user for every file,
// that folder included, so there the rule trusts what it cannot tell apart (this decision
// is why the service test reads owners through its own reader).
TEST(IsTrustedOwner, SystemAdministratorsAndTheWindowsFolderOwnerOnly) {
    const wchar_t kInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
    const wchar_t kUser[] = L"S-1-5-21-1004336348-1177238915-682003330-1001";
    const struct {
        const wchar_t* owner;
        const wchar_t* systemOwner;
        bool trusted;
    } cases[] = {
        {L"S-1-5-18", kInstaller, true},        // SYSTEM: the package's install
        {L"S-1-5-32-544", kInstaller, true},    // Administrators: this program, elevated
        {kInstaller, kInstaller, true},         // the system's own
        {kUser, kInstaller, false},             // an ordinary user got there first
        {L"S-1-5-32-545", kInstaller, false},   // Users
        {L"S-1-1-0", kInstaller, false},        // Everyone
        {L"S-1-5-11", kInstaller, false},       // Authenticated Users
        {L"", kInstaller, false},               // unreadable
        {L"", L"", false},
        {kUser, L"", false},
        {kUser, kUser, true},                   // Wine: one user owns everything
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.trusted, IsTrustedOwner(c.owner, c.systemOwner)) << c.owner << L" / " << c.systemOwner;
    }
}

