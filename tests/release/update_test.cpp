// The release through the program's own update path: this build's package installed and
// its program running, the update server publishing the release of the next version as
// scripts/release.sh writes it; YES in the prompt, pressed with the real pointer, ends
// with the next version installed in place (one product, the new program running). The
// package of this build is then refused over the newer one and changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "release/Installer.h"
#include "shell/Version.h"
#include "support/ChildProcess.h"
#include "support/CorvaneProgram.h"
#include "support/Pointer.h"
#include "support/RegistryValue.h"
#include "support/TestPaths.h"
#include "support/Wait.h"
#include "update/update_fixtures.h"

using ReleaseTests::FileVersion;
using ReleaseTests::InstallFolder;
using ReleaseTests::InstalledProducts;
using ReleaseTests::RunMsiexec;
using TestSupport::WaitUntil;

namespace {

const DWORD kLimitMs = 30000;
// The download, the unpack and the upgrade by Windows Installer.
const DWORD kUpdateLimitMs = 180000;

const DWORD kPressWaitMs = 3000;

// The prompt's "YES" (70..170 by 160..190 of its client area).
const int kYesX = 120;
const int kYesY = 175;

// The running program's process id, or 0.
DWORD RunningProgram() {
    const HWND main = TestSupport::FindMainWindow();
    DWORD id = 0;
    if (main != nullptr) ::GetWindowThreadProcessId(main, &id);
    return id;
}

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReleaseTests::RemoveInstalledProducts()) << "a product left from an earlier run stays";
        ASSERT_EQ(nullptr, TestSupport::FindMainWindow()) << "a Corvane from elsewhere is running";
        ASSERT_FALSE(UpdateTests::ServerUrl().empty()) << "the update-server stand-in is not running";
        ASSERT_TRUE(m_updateRoot.Set(UpdateTests::ServerUrl() + L"/release-next"));
    }
    // Ends the program the update started (the removal does) and removes the product.
    void TearDown() override {
        ReleaseTests::RemoveInstalledProducts();
        TestSupport::RemoveTree(ReleaseTests::MakerFolder());
    }

    TestSupport::ScopedUpdateRoot m_updateRoot;
};

}  // namespace

TEST_F(UpdateTest, YesInstallsTheNextReleaseInPlaceAndTheOlderPackageIsRefused) {
    ASSERT_EQ(0, RunMsiexec(L"/i \"" + ReleaseTests::PackagePath() + L"\" /qn"));
    const std::wstring program = InstallFolder() + L"Corvane.exe";
    ASSERT_EQ(Corvane::kVersionText, FileVersion(program));

    TestSupport::ChildProcess corvane;
    ASSERT_TRUE(corvane.Start(L"\"" + program + L"\"", InstallFolder()));
    ASSERT_TRUE(WaitUntil([&] { return TestSupport::FindUpdatePrompt(corvane.Id()) != nullptr; }, kLimitMs))
        << "no update prompt";
    // A press that comes before the box takes input is lost: YES is pressed again until
    // the box has gone.
    const DWORD id = corvane.Id();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const HWND prompt = TestSupport::FindUpdatePrompt(id);
            if (prompt == nullptr) return true;
            TestSupport::ClickClientWithPointer(prompt, kYesX, kYesY, kLimitMs);
            return WaitUntil([&] { return TestSupport::FindUpdatePrompt(id) == nullptr; }, kPressWaitMs);
        },
        kLimitMs))
        << "YES did not close the prompt";

    // The program downloads the archive, starts its installer and ends; the installer
    // upgrades the product and starts the new program.
    ASSERT_TRUE(corvane.Wait(kLimitMs)) << "the program did not end for the update";
    const std::wstring next = CORVANE_NEXT_VERSION_W;
    ASSERT_TRUE(WaitUntil([&] { return FileVersion(program) == next; }, kUpdateLimitMs))
        << "the installed program is not the next version";
    ASSERT_TRUE(WaitUntil([] { return RunningProgram() != 0; }, kUpdateLimitMs)) << "the new program does not run";
    const std::vector<std::wstring> products = InstalledProducts();
    EXPECT_EQ(1u, products.size()) << "the older product was not replaced";

    // This build's package over the newer product: refused, nothing changes.
    EXPECT_NE(0, RunMsiexec(L"/i \"" + ReleaseTests::PackagePath() + L"\" /qn"));
    EXPECT_EQ(next, FileVersion(program));
    EXPECT_EQ(products, InstalledProducts());
    EXPECT_NE(0u, RunningProgram()) << "the refused install ended the running program";
}
