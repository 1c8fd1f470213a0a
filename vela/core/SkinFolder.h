// The skin folder rule (Manager::GetSkinFolder) as the library's loaders use it.
#pragma once

#include <string>

namespace Vela {

// The skin folder followed by fileName unchanged (it may hold sub-folders); the folder
// alone for a null name.
std::wstring SkinPath(const wchar_t* fileName);

}  // namespace Vela
