/*
 * Opens, creates and renames single names relative to a held folder handle through the native
 * NtCreateFile and NtSetInformationFile calls. IsSingleName is checked first by both entry points,
 * so a name can never carry a separator or step up a level and leave the held folder. OpenInFolder
 * builds counted-string object attributes rooted at the folder handle, while RenameIntoFolder
 * builds a variable-length rename request that names the same kind of handle as its root.
 */
#include "shell/InFolder.h"

#include <winternl.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace Corvane {
namespace {

// The native rename request (ntifs.h), which the user-mode headers do not all declare.
struct RenameRequest {
    BOOLEAN ReplaceIfExists;
    HANDLE RootDirectory;
    ULONG FileNameLength;
    WCHAR FileName[1];
};

const ULONG kFileSynchronousIoNonalert = 0x00000020;
const ULONG kFileOpenReparsePoint = 0x00200000;
const ULONG kObjCaseInsensitive = 0x00000040;
const int kFileRenameInformation = 10;

// Borrows name's buffer without copying, so the result is valid only while name lives unchanged.
// Length is in bytes without the terminator (5 characters give 10), and the 256-character cap of
// IsSingleName keeps that well inside a USHORT.
UNICODE_STRING CountedName(const std::wstring& name) {
    UNICODE_STRING counted;
    counted.Buffer = const_cast<PWSTR>(name.c_str());
    counted.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    counted.MaximumLength = counted.Length;
    return counted;
}

}  // namespace

// Accepts a name under 256 characters that is not empty, ".", or "..", and has no backslash,
// slash, colon or embedded null.
bool IsSingleName(const std::wstring& name) {
    return !name.empty() && name.size() < 256 && name != L"." && name != L".." &&
           name.find_first_of(L"\\/:", 0) == std::wstring::npos && name.find(L'\0') == std::wstring::npos;
}

Base::UniqueHandle OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, DWORD share,
                                InFolder disposition, InFolderKind kind, PSECURITY_DESCRIPTOR descriptor,
                                LONG* status) {
    // Preset so that a rejected argument reports an invalid name without reaching the system.
    if (status != nullptr) *status = static_cast<LONG>(0xC0000033);  // STATUS_OBJECT_NAME_INVALID
    if (folder == nullptr || folder == INVALID_HANDLE_VALUE || !IsSingleName(name)) return Base::UniqueHandle();
    UNICODE_STRING counted = CountedName(name);
    OBJECT_ATTRIBUTES attributes;
    // Rooting the attributes at folder makes the name resolve relative to the held handle rather
    // than by path; the match ignores case, as the usual Win32 lookup does.
    InitializeObjectAttributes(&attributes, &counted, kObjCaseInsensitive, folder, descriptor);
    IO_STATUS_BLOCK io = {};
    HANDLE opened = nullptr;
    const ULONG fileAttributes = kind == InFolderKind::kFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // SYNCHRONIZE is added because synchronous non-alert I/O needs it. The kind's value doubles as
    // the create option, and the reparse-point option opens a link at name as itself.
    const NTSTATUS answer =
        ::NtCreateFile(&opened, access | SYNCHRONIZE, &attributes, &io, nullptr, fileAttributes, share,
                       static_cast<ULONG>(disposition),
                       static_cast<ULONG>(kind) | kFileSynchronousIoNonalert | kFileOpenReparsePoint, nullptr, 0);
    if (status != nullptr) *status = answer;
    // Negative NTSTATUS values are errors; informational and warning codes count as success.
    if (answer < 0) return Base::UniqueHandle();
    return Base::UniqueHandle(opened);
}

bool RenameIntoFolder(HANDLE file, HANDLE folder, const std::wstring& name, bool replace) {
    if (folder == nullptr || folder == INVALID_HANDLE_VALUE || !IsSingleName(name)) return false;
    const size_t nameBytes = name.size() * sizeof(wchar_t);
    // The header up to FileName, the name's bytes and one spare wide character; for a 9-character
    // name that is the offset plus 18 plus 2 bytes.
    std::vector<unsigned char> buffer(offsetof(RenameRequest, FileName) + nameBytes + sizeof(wchar_t));
    RenameRequest* request = reinterpret_cast<RenameRequest*>(buffer.data());
    request->ReplaceIfExists = replace ? TRUE : FALSE;
    request->RootDirectory = folder;
    // The byte count excludes the terminator; the vector was zero-filled, so the spare character
    // stays null.
    request->FileNameLength = static_cast<ULONG>(nameBytes);
    std::memcpy(request->FileName, name.c_str(), nameBytes);
    IO_STATUS_BLOCK io = {};
    // With a root folder and a single name, the target is the held folder wherever it now is; any
    // non-negative status is success.
    return ::NtSetInformationFile(file, &io, request, static_cast<ULONG>(buffer.size()),
                                  static_cast<FILE_INFORMATION_CLASS>(kFileRenameInformation)) >= 0;
}

}  // namespace Corvane
