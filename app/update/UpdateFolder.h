// UpdateWorkFolder: the folder in which one update is downloaded, unpacked and started.
// This program runs as administrator and starts what it unpacks, so the folder must be
// one that no ordinary process can have changed, opened or prepared. It is trustworthy by
// construction, not by taking over what someone else made:
//
//   <machine folder>            "...\ProgramData\Halvex\", made by the package at its
//                               install with the access list below. Ordinary users may
//                               create folders in ProgramData, so one of theirs could be
//                               there first: a machine folder whose owner is not SYSTEM or
//                               Administrators is refused (see IsTrustedOwner), and nothing
//                               is written. Without the package (the run layout, tests) the
//                               program makes it itself, with the access list given at its
//                               creation, owned by Administrators (named in the list: an
//                               elevated token may give its objects that owner).
//   <machine folder>update\     made the same way below a trusted machine folder (refused
//                               the same way when another owner made it), then emptied:
//                               what earlier updates left goes.
//   <machine folder>update\<r>\ the work folder: a new folder each update, <r> sixteen
//                               hex digits of the system's random generator, created by
//                               this program with the access list given at its creation
//                               and opened by that same call, which fails when the name
//                               exists (never reused), so no other process can have opened
//                               it or anything in it before.
//
// All three are opened without following a reparse point (junction, symbolic link), each
// below the handle of the one above, and stay open without delete sharing while the object
// lives, so none can be renamed or replaced under the update.
#pragma once

#include <functional>
#include <string>

#include "base/UniqueHandle.h"

namespace Corvane {

// The owner of what handle is open at, as a string SID ("S-1-5-18"); empty when it cannot
// be read.
std::wstring OwnerOf(HANDLE handle);

// Whether a folder owned by owner may hold the update: SYSTEM and Administrators own what
// the package and this program make. systemOwner is the owner the system reports for its
// own Windows folder, which no ordinary user can own (TrustedInstaller on Windows); it is
// trusted too. Wine keeps no owners and reports the caller's own user for every file, the
// Windows folder included, so there the rule cannot tell folders apart and trusts all.
bool IsTrustedOwner(const std::wstring& owner, const std::wstring& systemOwner);

class UpdateWorkFolder {
public:
    // Reads the owner of an open folder (OwnerOf). Tests give another where Wine cannot
    // show an owner.
    using OwnerReader = std::function<std::wstring(HANDLE folder)>;

    UpdateWorkFolder() = default;
    UpdateWorkFolder(const UpdateWorkFolder&) = delete;
    UpdateWorkFolder& operator=(const UpdateWorkFolder&) = delete;

    // Opens or makes machineFolder (ends with a backslash) and its "update\" folder as
    // above, empties the latter and makes a new work folder in it. False when a folder is
    // refused or cannot be made or emptied (Failure() says why); nothing is written when
    // a folder is refused. readOwner (may be empty: OwnerOf) reads the owners of the
    // existing folders and of the system's Windows folder.
    bool Prepare(const std::wstring& machineFolder, const OwnerReader& readOwner = OwnerReader());

    // "<machine folder>update\<r>\" once prepared.
    const std::wstring& Path() const { return m_path; }
    // Why Prepare failed, for the trace ("the machine folder has another owner").
    const std::string& Failure() const { return m_failure; }

    // The access list the folders get, in the security descriptor language: owner
    // Administrators, a protected list of SYSTEM and Administrators with full control.
    static const wchar_t* SecurityDescriptorText();

private:
    bool Fail(const char* why);

    Base::UniqueHandle m_machine;  // owned; held against renaming while the update runs
    Base::UniqueHandle m_updates;  // owned; the same
    Base::UniqueHandle m_work;     // owned; the same
    std::wstring m_path;
    std::string m_failure;
};

}  // namespace Corvane
