// The release tests' view of the installed product: running msiexec, where the package
// puts the program, what Windows Installer knows about the product, and the version
// record of an installed file.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ReleaseTests {

// The package of this build: "...\package\Corvane-<version>.msi".
std::wstring PackagePath();

// Runs "<system folder>\msiexec.exe <arguments>" and waits for it; its exit code, or -1
// when it did not start or end within the limit.
long RunMsiexec(const std::wstring& arguments);

// "<Program Files (x86)>\Halvex\Corvane\" and the folder above it.
std::wstring InstallFolder();
std::wstring MakerFolder();

// The product codes installed with the package's upgrade code.
std::vector<std::wstring> InstalledProducts();

// Removes every installed product of the package's upgrade code (a left-over of a
// failed run); true when none is left.
bool RemoveInstalledProducts();

// The four numbers of the file's version record, "a.b.c.d", or empty; and one text of
// its string table (language 0409, code page 04b0), or empty.
std::wstring FileVersion(const std::wstring& path);
std::wstring FileVersionText(const std::wstring& path, const wchar_t* name);

}  // namespace ReleaseTests
