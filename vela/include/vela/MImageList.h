// MImageList: a small store of icon strips for the list box. Each record holds one image
// loaded from a file, cut into frameCount equal frames side by side, under an id of the
// caller's choosing. The list box draws the first frame of the record its item names,
// scaled to the drawing size (SetDrawImgSize).
//
// Not a control: the caller owns the image list, and it must outlive every list that uses it.
#pragma once

#include <windows.h>
#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "vela/Geometry.h"
#include "vela/VelaExport.h"

namespace Vela {

// One image of the list. The image is owned by its record.
struct _M_IAMGELIST {
    std::unique_ptr<Gdiplus::Image> image;  // owned; null when the file did not load
    int frameWidth = 0;                     // image width / frameCount
    int height = 0;
    int id = 0;
    int frameCount = 1;
    std::wstring path;
};

class VELA_API MImageList {
public:
    MImageList();
    ~MImageList();
    MImageList(const MImageList&) = delete;
    MImageList& operator=(const MImageList&) = delete;

    // --- Operations ------------------------------------------------------------------------
    // InsertImage(-1, ...).
    int AddImage(const wchar_t* path, int id, int count);
    // Loads path and appends (index -1: returns the new count - 1) or inserts before index
    // (returns -1 although it inserted). -1 for a null path, an index outside -1 .. count - 1,
    // or a frame count below 1. A file that does not load still makes a record, without image.
    int InsertImage(int index, const wchar_t* path, int id, int count);
    void DelAllImages();
    void SetDrawImgSize(int width, int height);

    // --- Attributes ------------------------------------------------------------------------
    // The records stay the list's; null for a bad index or an unknown id.
    _M_IAMGELIST* GetItemImageData(int index);
    _M_IAMGELIST* GetImageDataByID(int id);
    std::wstring GetImagePath(int index);
    std::wstring GetImagePathByID(int id);
    int GetImageCount();
    CSize GetIconSize() const;  // the drawing size

    // --- Drawing ---------------------------------------------------------------------------
    // The record's first frame into rect; nothing for a bad index or a record without image.
    void DrawItemIcon(Gdiplus::Graphics& graphics, CRect rect, int index);
    // Frame min(frame, count - 1) of the record (frames below 0 draw frame 0).
    void DrawItemIcon(Gdiplus::Graphics& graphics, CRect rect, int index, int frame);

private:
    class Lock;  // a re-entrant lock (defined inside the library)

    std::vector<std::unique_ptr<_M_IAMGELIST>> m_images;  // owned
    std::unique_ptr<Lock> m_lock;                         // owned: guards m_images
    CSize m_drawSize;
};

}  // namespace Vela
