// PaintManager: resources. The background image, the image registry and the font registry.
#include "core/SkinFolder.h"
#include "vela/PaintManager.h"

#include "core/Module.h"
#include "core/PaintManagerParts.h"
#include "vela/MRender.h"
#include "vela/Manager.h"

namespace Vela {
namespace {

// The bytes of a "TTF" resource of this library (type names compare without regard to
// case), or null. Resource memory lives as long as the module.
const void* FontResource(UINT id, DWORD* size) {
    // The lookup is by id and the type name "TTF". On a miss, size is left untouched, so callers
    // must start it at 0 and test the returned pointer.
    HMODULE module = LibraryModule();
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(id), L"TTF");
    if (found == nullptr) return nullptr;
    // The size is read even when LoadResource fails; the null return then tells the caller to
    // ignore it.
    HGLOBAL loaded = ::LoadResource(module, found);
    *size = ::SizeofResource(module, found);
    return loaded != nullptr ? ::LockResource(loaded) : nullptr;
}

// A family counts as usable only when it was built without error and GDI+ reports it available; a
// family built from a name that is not installed fails these checks.
bool Usable(const Gdiplus::FontFamily* family) {
    return family != nullptr && family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable();
}

}  // namespace

// --- Background image --------------------------------------------------------------------------

int PaintManager::LoadBKImage(const wchar_t* fileName) {
    // A null name clears the background; otherwise the name is turned into a path by SkinPath
    // before loading.
    m_backImage.reset(fileName != nullptr ? MRender::LoadImageFromFile(SkinPath(fileName))
                                          : nullptr);
    // Width and height are kept as ints, both 0 when there is no image.
    m_backWidth = m_backImage ? static_cast<int>(m_backImage->GetWidth()) : 0;
    m_backHeight = m_backImage ? static_cast<int>(m_backImage->GetHeight()) : 0;
    // The generation goes up on every call, whether the load worked, failed or cleared, so a
    // holder of an older value can tell the background was replaced.
    ++m_backGeneration;
    return m_backImage ? 1 : 0;
}

// A null type goes on as an empty string, and the resource is looked up in the application's
// module from Manager::GetInstance().
int PaintManager::LoadBKImage(UINT id, const wchar_t* type) {
    m_backImage.reset(MRender::LoadImageFromIDResource(id, type != nullptr ? type : L"",
                                                       Manager::GetInstance()));
    // Bytes that do not decode give an image of 0 x 0: that is no background image.
    if (m_backImage && m_backImage->GetWidth() == 0) m_backImage.reset();
    m_backWidth = m_backImage ? static_cast<int>(m_backImage->GetWidth()) : 0;
    m_backHeight = m_backImage ? static_cast<int>(m_backImage->GetHeight()) : 0;
    ++m_backGeneration;
    return m_backImage ? 1 : 0;
}

// --- Image registry ----------------------------------------------------------------------------

ImgResInfo* ImageRegistry::Load(std::unique_ptr<ImgResInfo> entry, Gdiplus::Image* image) {
    // Load owns the image from here: on the null return the entry, and the image with it, is freed
    // when entry goes out of scope.
    entry->image.reset(image);
    if (!entry->image || entry->image->GetWidth() == 0) return nullptr;
    // A frame count below 1 counts as one frame: the width is divided by it.
    if (entry->frameCount < 1) entry->frameCount = 1;
    // Example: a strip 300 pixels wide with frameCount 3 gives frameWidth 100; the integer
    // division drops any remainder, so 302 wide also gives 100.
    entry->frameWidth = static_cast<int>(entry->image->GetWidth()) / entry->frameCount;
    entry->height = static_cast<int>(entry->image->GetHeight());
    // Ownership passes to the caller as a raw pointer; each Add stores it in a map at once.
    return entry.release();
}

ImgResInfo* ImageRegistry::Add(const wchar_t* name, int count) {
    if (name == nullptr) return nullptr;
    Base::LockScope lock(m_lock);
    // A name already loaded returns its existing entry, and the count passed now is ignored.
    auto found = m_byName.find(name);
    if (found != m_byName.end()) return found->second.get();
    auto entry = std::make_unique<ImgResInfo>();
    entry->frameCount = count;
    entry->name = name;
    ImgResInfo* loaded = Load(std::move(entry), MRender::LoadImageFromFile(SkinPath(name)));
    if (loaded == nullptr) return nullptr;  // nothing registered: a later call tries again
    // The map owns the entry; the returned pointer stays valid until Clear.
    m_byName[name].reset(loaded);
    return loaded;
}

ImgResInfo* ImageRegistry::Add(UINT id, const wchar_t* type, int count, int fromApplication) {
    Base::LockScope lock(m_lock);
    // Application and library ids sit in separate maps, so one id may be registered once from each
    // module without collision.
    auto& registry = fromApplication ? m_byAppId : m_byLibId;
    auto found = registry.find(id);
    if (found != registry.end()) return found->second.get();
    HINSTANCE module = fromApplication ? Manager::GetInstance() : LibraryModule();
    auto entry = std::make_unique<ImgResInfo>();
    entry->frameCount = count;
    entry->resourceId = id;
    ImgResInfo* loaded = Load(
        std::move(entry), MRender::LoadImageFromIDResource(id, type != nullptr ? type : L"",
                                                           module));
    if (loaded == nullptr) return nullptr;
    registry[id].reset(loaded);
    return loaded;
}

// Clearing destroys the entries, so every pointer handed out by Add dangles afterwards.
void ImageRegistry::Clear() {
    Base::LockScope lock(m_lock);
    m_byName.clear();
    m_byAppId.clear();
    m_byLibId.clear();
}

ImgResInfo* PaintManager::AddImgResInfo(const wchar_t* name, int count) {
    return m_images->Add(name, count);
}

ImgResInfo* PaintManager::AddImgResInfo(UINT id, const wchar_t* type, int count,
                                        int fromApplication) {
    return m_images->Add(id, type, count, fromApplication);
}

void PaintManager::ClearImgResInfo() { m_images->Clear(); }

// --- Font registry -----------------------------------------------------------------------------

void FontRegistry::AddGdiFont(UINT id) {
    // Fonts added here go to GDI's process-private fonts, not to a GDI+ collection; the handle is
    // kept only so Clear can remove them.
    DWORD size = 0;
    const void* data = FontResource(id, &size);
    if (data == nullptr || size == 0) return;
    DWORD fonts = 0;
    // The cast only satisfies the signature; fonts receives the count of fonts installed and is
    // not used further.
    HANDLE added = ::AddFontMemResourceEx(const_cast<void*>(data), size, nullptr, &fonts);
    if (added == nullptr) return;
    Base::LockScope lock(m_lock);
    m_memoryFonts.push_back(added);
}

Gdiplus::FontFamily* FontRegistry::Register(const std::wstring& name, Entry entry) {
    Base::LockScope lock(m_lock);
    // operator[] creates an empty slot for a new name, so the same code path serves both first
    // registration and replacement.
    Entry& slot = m_fonts[name];
    slot = std::move(entry);  // an earlier family of that name goes with its collection
    return slot.family.get();
}

Gdiplus::FontFamily* FontRegistry::RegisterCollection(
    const std::wstring& name, std::unique_ptr<Gdiplus::PrivateFontCollection> collection,
    Gdiplus::Status added) {
    // A failed add or a collection without families registers nothing and returns null; the
    // collection is freed on return.
    if (added != Gdiplus::Ok || collection->GetFamilyCount() < 1) return nullptr;
    Entry entry;
    entry.collection = std::move(collection);
    entry.family = std::make_unique<Gdiplus::FontFamily>();
    int found = 0;
    // Only the first family is taken, even when the file or resource holds several.
    entry.collection->GetFamilies(1, entry.family.get(), &found);
    if (found < 1) return nullptr;
    return Register(name, std::move(entry));
}

Gdiplus::FontFamily* FontRegistry::AddFile(const std::wstring& name,
                                           const std::wstring& filePath) {
    auto collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    const Gdiplus::Status added = collection->AddFontFile(filePath.c_str());
    return RegisterCollection(name, std::move(collection), added);
}

Gdiplus::FontFamily* FontRegistry::AddResource(const std::wstring& name, UINT id) {
    DWORD size = 0;
    const void* data = FontResource(id, &size);
    if (data == nullptr || size == 0) return nullptr;
    auto collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    const Gdiplus::Status added = collection->AddMemoryFont(data, static_cast<INT>(size));
    return RegisterCollection(name, std::move(collection), added);
}

Gdiplus::FontFamily* FontRegistry::FindDefault() {
    // The name comes from Manager, so every caller gets the same family whatever it asked for.
    const std::wstring name = Manager::GetFontName();
    {
        Base::LockScope lock(m_lock);
        auto found = m_fonts.find(name);
        // A name already registered is returned without checking usability again.
        if (found != m_fonts.end()) return found->second.family.get();
        // The installed-font probe is done under the lock, so two threads cannot both insert the
        // default name.
        Entry installed;
        installed.family = std::make_unique<Gdiplus::FontFamily>(name.c_str());
        if (Usable(installed.family.get())) {
            Entry& slot = m_fonts[name];
            slot = std::move(installed);
            return slot.family.get();
        }
    }
    // The default family is not installed: text would not be drawn at all. The library's
    // own font (resource 106) always exists; it stands in under the default name.
    Gdiplus::FontFamily* embedded = AddResource(name, 106);
    // Null is returned when the fallback cannot be loaded or is not usable.
    return Usable(embedded) ? embedded : nullptr;
}

void FontRegistry::Clear() {
    Base::LockScope lock(m_lock);
    m_fonts.clear();  // each family before its collection (member order of Entry)
    // Memory fonts stay installed for the process until this call removes them.
    for (HANDLE font : m_memoryFonts) ::RemoveFontMemResourceEx(font);
    m_memoryFonts.clear();
}

void PaintManager::AddGDITempFont(UINT id) { m_fonts->AddGdiFont(id); }

Gdiplus::FontFamily* PaintManager::AddTempFont(const std::wstring& name,
                                               const std::wstring& filePath) {
    return m_fonts->AddFile(name, filePath);
}

Gdiplus::FontFamily* PaintManager::AddTempFont(const std::wstring& name, UINT id) {
    return m_fonts->AddResource(name, id);
}

Gdiplus::FontFamily* PaintManager::FindTempFont(const wchar_t*) {
    // The name asked for is not consulted: controls and overlays draw in the library's
    // default family.
    return m_fonts->FindDefault();
}

void PaintManager::ClearTempFont() { m_fonts->Clear(); }

}  // namespace Vela
