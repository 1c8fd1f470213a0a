// UpdateWorkFolder: the folder in which an update is downloaded, unpacked and started.
// This program runs as administrator and starts what it unpacks, so the folder must be
// one that ordinary processes cannot change: "<machine folder>update\", where the
// machine folder is the per-machine "...\ProgramData\Halvex\" (GetMachineDataFolder).
// Both folders are made by this program with an access list of SYSTEM and Administrators
// (full control, inherited by everything below, nothing inherited from above) and owned
// by Administrators; a folder that already exists gets that list and owner again, so one
// that an ordinary process made before is taken over. A folder that is a reparse point
// (junction, symbolic link) or is reached through one, or a file in a folder's place, is
// refused. The work folder is emptied, and both stay open without delete sharing while
// the object lives, so neither can be renamed or replaced under the update.
#pragma once

#include <string>

#include "base/UniqueHandle.h"

namespace Corvane {

class UpdateWorkFolder {
public:
    UpdateWorkFolder() = default;
    UpdateWorkFolder(const UpdateWorkFolder&) = delete;
    UpdateWorkFolder& operator=(const UpdateWorkFolder&) = delete;

    // Takes machineFolder (ends with a backslash) and its "update\" folder as above and
    // empties the latter. False when either is refused or the work folder could not be
    // emptied; nothing is written then.
    bool Prepare(const std::wstring& machineFolder);

    // "<machine folder>update\" once prepared.
    const std::wstring& Path() const { return m_path; }

    // The access list both folders get, in the security descriptor language: owner
    // Administrators, a protected list of SYSTEM and Administrators with full control.
    static const wchar_t* SecurityDescriptorText();

private:
    Base::UniqueHandle m_machine;  // owned; held against renaming while the update runs
    Base::UniqueHandle m_work;     // owned; the same
    std::wstring m_path;
};

}  // namespace Corvane
