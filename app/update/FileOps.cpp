#include "update/FileOps.h"

#include <cwchar>
#include <vector>

#include "base/UniqueHandle.h"
#include "shell/InFolder.h"
#include "shell/PlainPath.h"


namespace Corvane {
namespace {

const ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// What an entry is opened with: enough to list it when it is a folder, to clear its
// read-only attribute and to delete it.
const ACCESS_MASK kEntryAccess =
    DELETE | FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;

// The entry name of the folder parent, opened relative to parent's handle without
// following a reparse point; null when it cannot be opened. *missing tells a name that
// is not there.
//
// Windows opens a junction or symbolic link itself this way. Wine 8 follows a Unix link
// even so (the handle is its target's, and deleting through it deletes the target); the
// handle's final path then shows the target, which EntryIsInPlace catches.
Base::UniqueHandle OpenEntry(HANDLE parent, const std::wstring& name, bool* missing) {
    LONG status = 0;
    Base::UniqueHandle entry =
        OpenInFolder(parent, name, kEntryAccess, kShareAll, InFolder::kOpen, InFolderKind::kAny, nullptr, &status);
    *missing = !entry && status == static_cast<LONG>(0xC0000034L);  // STATUS_OBJECT_NAME_NOT_FOUND
    return entry;
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
    return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

// True when the open entry is where it was asked for: its final path is its folder's
// plus its name. Catches a link that the open followed (see OpenEntry).
bool EntryIsInPlace(HANDLE entry, const std::wstring& folderPath, const std::wstring& name) {
    const std::wstring final = WithoutTrailingBackslash(FinalPathOf(entry));
    return !final.empty() && ::_wcsicmp(final.c_str(), Joined(folderPath, name).c_str()) == 0;
}

bool AttributesOf(HANDLE handle, FILE_BASIC_INFO* info) {
    return ::GetFileInformationByHandleEx(handle, FileBasicInfo, info, sizeof(*info)) != FALSE;
}

// A read-only file or folder cannot be deleted: the attribute goes first.
bool MakeDeletable(HANDLE entry, FILE_BASIC_INFO info) {
    if ((info.FileAttributes & FILE_ATTRIBUTE_READONLY) == 0) return true;
    info.FileAttributes &= ~FILE_ATTRIBUTE_READONLY;
    if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    // Zero times leave the times as they are.
    info.CreationTime.QuadPart = info.LastAccessTime.QuadPart = 0;
    info.LastWriteTime.QuadPart = info.ChangeTime.QuadPart = 0;
    return ::SetFileInformationByHandle(entry, FileBasicInfo, &info, sizeof(info)) != FALSE;
}

// Marks the open entry for deletion; it goes when its last handle is closed.
bool DeleteOnClose(HANDLE entry) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return ::SetFileInformationByHandle(entry, FileDispositionInfo, &disposition, sizeof(disposition)) != FALSE;
}

// The names in the open folder, without "." and "..".
bool ListNames(HANDLE folder, std::vector<std::wstring>* names) {
    std::vector<LONGLONG> buffer(8192);  // 64 KiB, aligned for the records
    FILE_INFO_BY_HANDLE_CLASS kind = FileIdBothDirectoryRestartInfo;
    for (;;) {
        if (!::GetFileInformationByHandleEx(folder, kind, buffer.data(),
                                            static_cast<DWORD>(buffer.size() * sizeof(LONGLONG)))) {
            return ::GetLastError() == ERROR_NO_MORE_FILES;
        }
        kind = FileIdBothDirectoryInfo;
        const BYTE* at = reinterpret_cast<const BYTE*>(buffer.data());
        for (;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            const std::wstring name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            if (name != L"." && name != L"..") names->push_back(name);
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
}

bool EmptyAt(HANDLE folder, const std::wstring& folderPath);

// Removes the entry name of folder (open, at folderPath).
bool RemoveEntryAt(HANDLE folder, const std::wstring& folderPath, const std::wstring& name) {
    bool missing = false;
    Base::UniqueHandle entry = OpenEntry(folder, name, &missing);
    if (!entry) return missing;
    FILE_BASIC_INFO info = {};
    // An entry that is not where it was asked for is left alone: under Wine it is a link,
    // which Wine can delete only together with what it points to.
    if (!EntryIsInPlace(entry.get(), folderPath, name) || !AttributesOf(entry.get(), &info)) return false;
    // A link goes as a link: the handle is the link's own (opened without following it).
    if ((info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return DeleteOnClose(entry.get());
    if ((info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        !EmptyAt(entry.get(), Joined(folderPath, name))) {
        return false;
    }
    return MakeDeletable(entry.get(), info) && DeleteOnClose(entry.get());
}

bool EmptyAt(HANDLE folder, const std::wstring& folderPath) {
    std::vector<std::wstring> names;
    if (!ListNames(folder, &names)) return false;
    bool emptied = true;
    for (const std::wstring& name : names) emptied = RemoveEntryAt(folder, folderPath, name) && emptied;
    return emptied;
}

// The open folder's final path when it is a directory and no reparse point; else empty.
std::wstring PlainFolderPath(HANDLE folder) {
    FILE_BASIC_INFO info = {};
    if (!AttributesOf(folder, &info) || (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return std::wstring();
    }
    return WithoutTrailingBackslash(FinalPathOf(folder));
}

}  // namespace

bool FileExists(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsPlainDirectory(const std::wstring& path) {
    // A trailing backslash would name the link's target instead of the link.
    const std::wstring folder = WithoutTrailingBackslash(path);
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

bool RemoveFileIfPresent(const std::wstring& path) {
    Base::UniqueHandle file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                          kShareAll, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    FILE_BASIC_INFO info = {};
    // IsOpenedAt also refuses a reparse point.
    if (!IsOpenedAt(file.get(), path) || !AttributesOf(file.get(), &info) ||
        (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    return MakeDeletable(file.get(), info) && DeleteOnClose(file.get());
}

bool EmptyFolder(const std::wstring& folder) {
    Base::UniqueHandle handle = OpenPlainDirectory(folder, FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE, kShareAll);
    return handle && EmptyOpenFolder(handle.get());
}

bool EmptyOpenFolder(HANDLE folder) {
    const std::wstring path = PlainFolderPath(folder);
    return !path.empty() && EmptyAt(folder, path);
}

bool RemoveEntry(HANDLE parent, const std::wstring& name) {
    const std::wstring path = PlainFolderPath(parent);
    return !path.empty() && RemoveEntryAt(parent, path, name);
}

}  // namespace Corvane
