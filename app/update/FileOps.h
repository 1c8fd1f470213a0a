// Small file-system helpers of the update code and of the package's removal, which both
// delete as administrator (or as the system) in folders below the per-machine folder.
//
// The emptying walks by handle: each folder is opened once, without following a reparse
// point, its entries are listed through that handle and each entry is opened relative to
// it (never by a path that could be resolved again), checked by its handle and deleted
// through it. A link (junction, symbolic link, mount point) met anywhere is removed as a
// link and nothing below it is touched; an entry whose handle turns out to be somewhere
// else than in its folder is left alone.
#pragma once

#include <windows.h>

#include <string>

namespace Corvane {

bool FileExists(const std::wstring& path);

// True for an existing directory that is not a reparse point (junction, symbolic link,
// mount point): the update code writes as administrator and never writes through one.
bool IsPlainDirectory(const std::wstring& path);

// Deletes the file at path if there is one, read-only or not. True when nothing is left
// at path. A reparse point, or a name that leads elsewhere (Wine shows a Unix link to a
// file as that file), is left alone (false).
bool RemoveFileIfPresent(const std::wstring& path);

// Deletes everything below folder (ends with a backslash) by the walk above. False when
// folder is no plain folder (a link in its place is refused, not followed) or anything
// below it could not be deleted.
bool EmptyFolder(const std::wstring& folder);

// The same for a folder the caller holds open: folder must be a directory handle opened
// for synchronous use with FILE_LIST_DIRECTORY (as OpenPlainDirectory opens one) and no
// reparse point.
bool EmptyOpenFolder(HANDLE folder);

// Removes the entry name of the open folder parent: a file, a link as a link, a folder
// with everything below it. True when nothing is left at name.
bool RemoveEntry(HANDLE parent, const std::wstring& name);

}  // namespace Corvane
