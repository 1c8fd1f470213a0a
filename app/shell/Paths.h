// The program's folders. Every folder string ends in a backslash.
#pragma once

#include <string>

namespace Corvane {

// The running executable's folder, e.g. "C:\\Program Files\\X\\"; "D:\\" at a drive root.
std::wstring GetModuleDirectory();

// "<local application data>\\Halvex Files\\" (not created).
std::wstring GetDataFolder();

// "<common application data>\\Halvex\\" (for example "C:\\ProgramData\\Halvex\\"; not
// created): the per-machine folder, which only administrators may change once the
// program has made it (see UpdateWorkFolder).
std::wstring GetMachineDataFolder();

// Creates path and its missing parents; true when the folder exists afterwards.
bool EnsureDirectory(const std::wstring& path);

}  // namespace Corvane
