// FontRegistry: the paint manager's font families by name, and the library fonts it added
// for GDI. A family from a private collection stays valid only while its collection lives,
// so the two are kept together. Any thread.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/Lock.h"

namespace Vela {

class FontRegistry {
public:
    FontRegistry() = default;
    ~FontRegistry() { Clear(); }
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // The library's "TTF" resource id made known to GDI (for the process, until Clear).
    void AddGdiFont(UINT id);
    // The first family of a font file or of the library's "TTF" resource id, under name
    // (replacing a family of that name); null when there is none.
    Gdiplus::FontFamily* AddFile(const std::wstring& name, const std::wstring& filePath);
    Gdiplus::FontFamily* AddResource(const std::wstring& name, UINT id);
    // The family of Manager's default font name: registered, installed, or else the library's
    // own font (resource 106) under that name; null when none of them is usable.
    Gdiplus::FontFamily* FindDefault();
    void Clear();

private:
    struct Entry {
        std::unique_ptr<Gdiplus::PrivateFontCollection> collection;  // owned; null: installed
        std::unique_ptr<Gdiplus::FontFamily> family;                 // owned
    };
    Gdiplus::FontFamily* Register(const std::wstring& name, Entry entry);
    // The first family of a collection that a font was just added to (added: how that went).
    Gdiplus::FontFamily* RegisterCollection(
        const std::wstring& name, std::unique_ptr<Gdiplus::PrivateFontCollection> collection,
        Gdiplus::Status added);

    Base::CriticalSection m_lock;          // guards both below
    std::map<std::wstring, Entry> m_fonts;  // owned
    std::vector<HANDLE> m_memoryFonts;      // owned: RemoveFontMemResourceEx
};

}  // namespace Vela
