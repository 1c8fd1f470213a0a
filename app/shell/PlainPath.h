// Opening places in folders that other, unelevated processes can change, without being
// sent elsewhere by a link. This program runs as administrator: a junction or symbolic
// link planted in place of one of its folders or files would turn its writes, renames and
// deletions into ones anywhere on the disk.
#pragma once

#include <windows.h>

#include <string>

#include "base/UniqueHandle.h"

namespace Corvane {

// The full form of path (GetFullPathNameW); empty when it has none.
std::wstring FullPathName(const std::wstring& path);

// The final path of what handle is open at, in its DOS form without the "\\?\" prefix;
// empty when the system cannot tell.
// Under Wine a handle opened through a Unix link shows the link's target here.
std::wstring FinalPathOf(HANDLE handle);

// path without trailing backslashes (a trailing one would name a link's target).
std::wstring WithoutTrailingBackslash(std::wstring path);

// True when handle is open at exactly path: the object itself is no reparse point, and
// its final path is path's full form, so no link on the way sent the open elsewhere
// (Windows reports a junction or link opened with FILE_FLAG_OPEN_REPARSE_POINT by its
// attributes; Wine resolves Unix links, which then show in the final path). Case does
// not matter; a trailing backslash of path is ignored.
bool IsOpenedAt(HANDLE handle, const std::wstring& path);

// Opens the existing directory at path with access, share mode share, without following
// a reparse point; null unless it is a directory opened at exactly path (IsOpenedAt).
Base::UniqueHandle OpenPlainDirectory(const std::wstring& path, DWORD access, DWORD share);

}  // namespace Corvane
