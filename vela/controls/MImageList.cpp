/*
 * An ordered list of image records, each a horizontal strip of equal frames loaded from a file,
 * with an id, a frame count and the path. Records are found by position or by id, and DrawItemIcon
 * draws one frame of a record scaled into a rectangle. Each call takes the list's lock; the
 * lookups return a pointer to a record the list still owns, and DelAllImages frees every record.
 */
#include "vela/MImageList.h"

#include <algorithm>

#include "base/Lock.h"
#include "vela/MRender.h"

namespace Vela {

// A critical section kept behind a pointer, so the class's header need not show the lock type.
class MImageList::Lock : public Base::CriticalSection {};

MImageList::MImageList() : m_lock(std::make_unique<Lock>()) {}
MImageList::~MImageList() = default;

int MImageList::AddImage(const wchar_t* path, int id, int count) {
    return InsertImage(-1, path, id, count);
}

// Index -1 appends and any other valid index inserts before that record; an index equal to the
// count is refused.
int MImageList::InsertImage(int index, const wchar_t* path, int id, int count) {
    // A strip of no frames has no frame width: refused rather than divided by.
    if (path == nullptr || count < 1) return -1;
    Base::LockScope lock(*m_lock);
    const int size = static_cast<int>(m_images.size());
    if (index < -1 || index >= size) return -1;
    auto record = std::make_unique<_M_IAMGELIST>();
    record->image.reset(MRender::LoadImageFromFile(path));
    // A file that fails to load still gets a record with no image, which DrawItemIcon skips.
    if (record->image) {
        // A 96-pixel strip with 3 frames gives 32-pixel frames; any remainder pixels are dropped.
        record->frameWidth = static_cast<int>(record->image->GetWidth()) / count;
        record->height = static_cast<int>(record->image->GetHeight());
    }
    record->id = id;
    record->frameCount = count;
    record->path = path;
    if (index == -1) {
        m_images.push_back(std::move(record));
        // The old size is the appended record's index.
        return size;
    }
    m_images.insert(m_images.begin() + index, std::move(record));
    return -1;
}

void MImageList::DelAllImages() {
    Base::LockScope lock(*m_lock);
    m_images.clear();
}

// Only stored: GetIconSize hands it to callers that lay out icons.
void MImageList::SetDrawImgSize(int width, int height) { m_drawSize = CSize(width, height); }
CSize MImageList::GetIconSize() const { return m_drawSize; }

_M_IAMGELIST* MImageList::GetItemImageData(int index) {
    Base::LockScope lock(*m_lock);
    if (index < 0 || index >= static_cast<int>(m_images.size())) return nullptr;
    return m_images[index].get();
}

// The first record in list order with the id; a duplicate id later in the list is never found.
_M_IAMGELIST* MImageList::GetImageDataByID(int id) {
    Base::LockScope lock(*m_lock);
    for (const auto& record : m_images) {
        if (record->id == id) return record.get();
    }
    return nullptr;
}

std::wstring MImageList::GetImagePath(int index) {
    const _M_IAMGELIST* record = GetItemImageData(index);
    return record != nullptr ? record->path : std::wstring();
}

std::wstring MImageList::GetImagePathByID(int id) {
    const _M_IAMGELIST* record = GetImageDataByID(id);
    return record != nullptr ? record->path : std::wstring();
}

int MImageList::GetImageCount() {
    Base::LockScope lock(*m_lock);
    return static_cast<int>(m_images.size());
}

void MImageList::DrawItemIcon(Gdiplus::Graphics& graphics, CRect rect, int index) {
    DrawItemIcon(graphics, rect, index, 0);
}

// Frame 5 of a 3-frame strip draws frame 2, and a negative frame draws frame 0.
void MImageList::DrawItemIcon(Gdiplus::Graphics& graphics, CRect rect, int index, int frame) {
    Base::LockScope lock(*m_lock);
    if (index < 0 || index >= static_cast<int>(m_images.size())) return;
    const _M_IAMGELIST& record = *m_images[index];
    if (!record.image || record.frameWidth <= 0) return;  // nothing to draw from
    // The last frame is count - 1: frame count would lie past the strip's end.
    const int shown = std::max(0, std::min(frame, record.frameCount - 1));
    graphics.DrawImage(record.image.get(),
                       Gdiplus::Rect(rect.left, rect.top, rect.Width(), rect.Height()),
                       shown * record.frameWidth, 0, record.frameWidth, record.height,
                       Gdiplus::UnitPixel);
}

}  // namespace Vela
