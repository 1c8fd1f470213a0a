// Names inside a folder held open by handle: opening, creating and renaming there without
// looking the folder up by its path again. A folder's path can be changed under an open
// handle (a parent renamed, another folder put in its place); a name taken relative to
// the held handle cannot be sent anywhere else. These are the system's own relative
// calls (NtCreateFile and NtSetInformationFile with a root folder handle). Wine takes
// both (its SetFileInformationByHandle refuses a root folder for a rename, the native call
// behind it does not), but it resolves the root folder through the path that folder was
// opened at, so under Wine a folder put in place of the held one by renaming a parent
// receives the name: callers that must not follow such a swap check that the held
// folder is still at its path (see TraceLog.cpp).
#pragma once

#include <windows.h>

#include <string>

#include "base/UniqueHandle.h"

namespace Corvane {

// How OpenInFolder treats what is there (the native call's dispositions).
enum class InFolder : ULONG {
    kOpen = 1,        // only what exists
    kCreate = 2,      // only a new one; fails when the name exists
    kOpenOrCreate = 3,
};

// What to open or create at a name.
enum class InFolderKind : ULONG {
    kFile = 0x40,    // not a folder
    kFolder = 0x01,  // only a folder
    kAny = 0,        // whatever is there (opening only)
};

// Opens or creates name (one name: no separator, not "." or "..") in the folder open as
// folder, never following a reparse point at name. descriptor (may be null) is given to
// an object created here, at its creation. Null on failure; status (may be null) gets the
// system's answer (0 on success; STATUS_OBJECT_NAME_COLLISION when kCreate found a name).
Base::UniqueHandle OpenInFolder(HANDLE folder, const std::wstring& name, ACCESS_MASK access, DWORD share,
                                InFolder disposition, InFolderKind kind,
                                PSECURITY_DESCRIPTOR descriptor = nullptr, LONG* status = nullptr);

// Renames what file is open at (opened with DELETE access) to name (one name, as above)
// in the folder open as folder, replacing a file of that name when replace.
bool RenameIntoFolder(HANDLE file, HANDLE folder, const std::wstring& name, bool replace);

// True when name is one name that OpenInFolder and RenameIntoFolder take.
bool IsSingleName(const std::wstring& name);

}  // namespace Corvane
