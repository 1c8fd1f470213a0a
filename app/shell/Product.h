// The product name: mutex, instance window property, registry key, tray tip,
// data-folder name and logon-task name all use this one constant.
#pragma once

namespace Corvane {

inline constexpr wchar_t kProductName[] = L"Halvex";

// The settings key under HKEY_CURRENT_USER and the machine key under HKEY_LOCAL_MACHINE:
// "SOFTWARE\" and the product name.
inline constexpr wchar_t kRegistryKeyPath[] = L"SOFTWARE\\Halvex";

}  // namespace Corvane
