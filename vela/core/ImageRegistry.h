// ImageRegistry: the paint manager's images, by skin file name and by resource id (of the
// application or of this library). Each is loaded once, on first request, and kept until
// Clear; a name or id that does not load is not registered, so a later request tries again.
// Any thread.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "base/Lock.h"
#include "vela/ControlHost.h"

namespace Vela {

class ImageRegistry {
public:
    ImgResInfo* Add(const wchar_t* name, int count);
    ImgResInfo* Add(UINT id, const wchar_t* type, int count, int fromApplication);
    void Clear();

private:
    // The entry with its image and the frame geometry, or null (the entry is dropped) when
    // the image did not load.
    static ImgResInfo* Load(std::unique_ptr<ImgResInfo> entry, Gdiplus::Image* image);

    Base::CriticalSection m_lock;  // guards the three maps
    std::map<std::wstring, std::unique_ptr<ImgResInfo>> m_byName;  // owned
    std::map<UINT, std::unique_ptr<ImgResInfo>> m_byAppId;          // owned
    std::map<UINT, std::unique_ptr<ImgResInfo>> m_byLibId;          // owned
};

}  // namespace Vela
