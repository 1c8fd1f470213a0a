// Deleting as administrator or as the system where an ordinary process may have planted a
// link: the program's emptying of its folders (EmptyFolder) and the package's removal
// action (installer_actions.dll's ForgetMachineState, called here as Windows Installer
// calls it) delete what is theirs and nothing a link points to.
//
// Wine 8 cannot make a junction or symbolic link from the Windows side, so the links are
// Unix links (UnixLink.h), which Wine shows as links by path but follows when they are
// opened, even without following asked for; it cannot remove such a link without its
// target either, so under Wine the link stays and the call says so (false). On Windows
// the same walk removes the link itself. Either way what the link points to stays whole.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"
#include "support/Files.h"
#include "support/TestPaths.h"
#include "support/UnixLink.h"
#include "update/FileOps.h"
#include "update/update_fixtures.h"

using TestSupport::ReadAll;
using TestSupport::ScratchDir;
using TestSupport::WriteAll;

namespace {

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A folder outside what is deleted, as a link would point to: victim\kept.txt and
// victim\update\kept.txt (a link in place of the machine folder leads its "update" here).
class Victim {
public:
    explicit Victim(const std::wstring& path) : m_path(path) {
        ::CreateDirectoryW(m_path.c_str(), nullptr);
        ::CreateDirectoryW((m_path + L"update").c_str(), nullptr);
        WriteAll(m_path + L"kept.txt", "victim");
        WriteAll(m_path + L"update\\kept.txt", "victim's update");
    }
    const std::wstring& path() const { return m_path; }  // ends with a backslash
    std::wstring file() const { return m_path + L"kept.txt"; }

    void ExpectWhole() const {
        EXPECT_EQ((std::vector<std::wstring>{L"kept.txt", L"update\\kept.txt"}), Sorted(UpdateTests::FilesBelow(m_path)));
        EXPECT_EQ("victim", ReadAll(m_path + L"kept.txt"));
        EXPECT_EQ("victim's update", ReadAll(m_path + L"update\\kept.txt"));
    }

private:
    static std::vector<std::wstring> Sorted(std::vector<std::wstring> items) {
        std::sort(items.begin(), items.end());
        return items;
    }
    std::wstring m_path;
};

// Where a case plants its link, relative to the folder being deleted ("" is the folder
// itself), and whether it points to the victim's file or to the victim folder.
struct LinkCase {
    const char* what;
    const wchar_t* link;
    bool toFile;
};

const LinkCase kLinkCases[] = {
    {"a link in place of the folder", L"", false},
    {"a link to a folder in it", L"linked", false},
    {"a link to a folder in a subfolder", L"sub\\linked", false},
    {"a link to a file in it", L"linked.txt", true},
    {"a link to a file two folders down", L"sub\\deeper\\linked.txt", true},
};

// folder\plain.txt, folder\sub\plain.txt and folder\sub\deeper\ (folder ends with a
// backslash).
void MakeTree(const std::wstring& folder) {
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(WriteAll(folder + L"plain.txt", "plain"));
    ASSERT_TRUE(::CreateDirectoryW((folder + L"sub").c_str(), nullptr));
    ASSERT_TRUE(WriteAll(folder + L"sub\\plain.txt", "plain"));
    ASSERT_TRUE(::CreateDirectoryW((folder + L"sub\\deeper").c_str(), nullptr));
}

// Plants the case's link below folder (or in its place, when there is no folder yet).
void Plant(const LinkCase& c, const std::wstring& folder, const Victim& victim) {
    ASSERT_TRUE(TestSupport::MakeUnixLink(folder + c.link, c.toFile ? victim.file() : victim.path()));
}

// After the case: the link goes on the Unix side, before any folder around it is removed
// by the test's own clean-up, which would follow it.
void Unplant(const LinkCase& c, const std::wstring& folder) {
    EXPECT_TRUE(TestSupport::RemoveUnixLink(folder + c.link));
}

// The call that deleted may say it emptied the folder only when nothing is left.
void ExpectHonest(bool emptied, const std::wstring& folder) {
    if (emptied) {
        EXPECT_TRUE(!Exists(folder) || ::PathIsDirectoryEmptyW(folder.c_str()));
    }
}

TEST(EmptyFolderTest, DeletesEverythingBelowReadOnlyOrNot) {
    ScratchDir scratch(L"empty-plain");
    const std::wstring work = scratch.path() + L"work\\";
    MakeTree(work);
    ASSERT_TRUE(WriteAll(work + L"sub\\deeper\\read-only.txt", "read-only"));
    ASSERT_TRUE(::SetFileAttributesW((work + L"sub\\deeper\\read-only.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(::CreateDirectoryW((work + L"read-only folder").c_str(), nullptr));
    ASSERT_TRUE(::SetFileAttributesW((work + L"read-only folder").c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_TRUE(Corvane::EmptyFolder(work));
    EXPECT_TRUE(::PathIsDirectoryW(work.c_str()));
    EXPECT_TRUE(::PathIsDirectoryEmptyW(work.c_str()));
}

TEST(EmptyFolderTest, RefusesWhatIsNoFolder) {
    ScratchDir scratch(L"empty-refused");
    EXPECT_FALSE(Corvane::EmptyFolder(scratch.path() + L"missing\\"));
    ASSERT_TRUE(WriteAll(scratch.path() + L"file", "a file"));
    EXPECT_FALSE(Corvane::EmptyFolder(scratch.path() + L"file\\"));
    EXPECT_EQ("a file", ReadAll(scratch.path() + L"file"));
}

TEST(EmptyFolderTest, NeverDeletesWhatALinkPointsTo) {
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.what);
        ScratchDir scratch(L"empty-link");
        const Victim victim(scratch.path() + L"victim\\");
        const std::wstring work = scratch.path() + L"work\\";
        if (*c.link != L'\0') MakeTree(work);
        Plant(c, work, victim);

        const bool emptied = Corvane::EmptyFolder(work);
        victim.ExpectWhole();
        if (*c.link != L'\0') {
            ExpectHonest(emptied, work);
            EXPECT_FALSE(Exists(work + L"plain.txt")) << "the walk stopped at the link";
        } else {
            EXPECT_FALSE(emptied) << "a link in place of the folder is refused";
        }
        Unplant(c, work);
    }
}

// The update folder of a machine folder that is a link: the victim's own "update" stays.
TEST(EmptyFolderTest, RefusesAFolderReachedThroughALink) {
    ScratchDir scratch(L"empty-through-link");
    const Victim victim(scratch.path() + L"victim\\");
    const std::wstring machine = scratch.path() + L"machine\\";
    ASSERT_TRUE(TestSupport::MakeUnixLink(machine, victim.path()));
    EXPECT_FALSE(Corvane::EmptyFolder(machine + L"update\\"));
    victim.ExpectWhole();
    EXPECT_TRUE(TestSupport::RemoveUnixLink(machine));
}

TEST(RemoveFileIfPresentTest, DeletesAFileButNotThroughALink) {
    ScratchDir scratch(L"remove-file");
    EXPECT_TRUE(Corvane::RemoveFileIfPresent(scratch.path() + L"missing.txt"));
    const std::wstring readOnly = scratch.path() + L"read-only.txt";
    ASSERT_TRUE(WriteAll(readOnly, "read-only"));
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(Corvane::RemoveFileIfPresent(readOnly));
    EXPECT_FALSE(Exists(readOnly));

    const Victim victim(scratch.path() + L"victim\\");
    const std::wstring link = scratch.path() + L"linked.txt";
    ASSERT_TRUE(TestSupport::MakeUnixLink(link, victim.file()));
    EXPECT_TRUE(!Corvane::RemoveFileIfPresent(link) || !Exists(link));
    victim.ExpectWhole();
    EXPECT_TRUE(TestSupport::RemoveUnixLink(link));
}

// The package's removal action against the real per-machine folder of the test prefix.
class RemovalActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t common[MAX_PATH] = {};
        ASSERT_EQ(S_OK, ::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, common));
        m_machine = std::wstring(common) + L"\\Halvex\\";
        ASSERT_FALSE(Exists(m_machine)) << "a machine folder is left from elsewhere";
        m_actions.reset(::LoadLibraryW(INSTALLER_ACTIONS_W));
        ASSERT_TRUE(m_actions) << "installer_actions.dll does not load";
        m_forget = reinterpret_cast<Action>(
            reinterpret_cast<void*>(::GetProcAddress(m_actions.get(), "ForgetMachineState")));
        ASSERT_NE(nullptr, m_forget);
    }
    void TearDown() override { TestSupport::RemoveTree(m_machine); }

    // As Windows Installer calls it (the session is not read).
    UINT Forget() { return m_forget(0); }

    using Action = UINT(__stdcall*)(unsigned long);
    Base::LoadedModule m_actions;
    Action m_forget = nullptr;
    std::wstring m_machine;
};

TEST_F(RemovalActionTest, DeletesTheUpdateFoldersAndTheMachineFolder) {
    ASSERT_TRUE(::CreateDirectoryW(m_machine.c_str(), nullptr));
    for (const wchar_t* folder : {L"update\\", L"3f9c2a71\\"}) MakeTree(m_machine + folder);
    ASSERT_TRUE(WriteAll(m_machine + L"3f9c2a71\\Software-1.0.0.12.exe", "left over"));

    EXPECT_EQ(static_cast<UINT>(ERROR_SUCCESS), Forget());
    EXPECT_FALSE(Exists(m_machine));
}

TEST_F(RemovalActionTest, NeverDeletesWhatALinkPointsTo) {
    ScratchDir scratch(L"removal-link");
    const LinkCase cases[] = {
        {"a link in place of the machine folder", L"", false},
        {"a link in place of the update folder", L"update", false},
        {"a link to a folder in an update folder", L"3f9c2a71\\sub\\linked", false},
        {"a link to a file in an update folder", L"update\\linked.txt", true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Victim victim(scratch.path() + L"victim\\");
        if (*c.link != L'\0') {
            ASSERT_TRUE(::CreateDirectoryW(m_machine.c_str(), nullptr));
            MakeTree(m_machine + L"3f9c2a71\\");
            if (std::wstring(c.link) != L"update") MakeTree(m_machine + L"update\\");
        }
        Plant(c, m_machine, victim);

        EXPECT_EQ(static_cast<UINT>(ERROR_SUCCESS), Forget());
        victim.ExpectWhole();
        EXPECT_FALSE(Exists(m_machine + L"3f9c2a71\\plain.txt")) << "the update folders stay";
        Unplant(c, m_machine);
        TestSupport::RemoveTree(m_machine);
        ASSERT_FALSE(Exists(m_machine));
    }
}

}  // namespace
