// A link in place of a file or folder, as an ordinary process could plant one to turn
// the program's elevated writes elsewhere. Wine 8 cannot make a junction or symbolic link
// from the Windows side (CreateSymbolicLinkW does nothing, FSCTL_SET_REPARSE_POINT is
// refused), but it shows a Unix symbolic link inside its drives as a reparse point by
// path, and a handle opened through one ends at the link's target. So the link is made
// on the Unix side, by the system's "ln" run from here. (A Unix link to a file shows as
// the plain file it points to, also by path.)
#pragma once

#include <string>

namespace TestSupport {

// Makes link (a Windows path, which must not exist) a symbolic link to target (a Windows
// path, which must exist). True when the link is there.
bool MakeUnixLink(const std::wstring& link, const std::wstring& target);

// Removes the link itself (never its target); true when nothing is left at link.
bool RemoveUnixLink(const std::wstring& link);

}  // namespace TestSupport
