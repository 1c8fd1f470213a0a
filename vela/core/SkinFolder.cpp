#include "core/SkinFolder.h"

#include <windows.h>

#include "vela/Manager.h"

namespace Vela {

std::wstring Manager::GetSkinFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps everything up to and including the last backslash; with none, npos + 1 wraps to 0 and
    // the whole path is erased.
    folder.erase(folder.rfind(L'\\') + 1);
    return folder + L"skins\\" + GetTheme();
}

std::wstring SkinPath(const wchar_t* fileName) {
    return Manager::GetSkinFolder() + (fileName != nullptr ? fileName : L"");
}

}  // namespace Vela
