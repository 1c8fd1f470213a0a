// rand_s: the C runtime's face of the system's random generator (RtlGenRandom).
#define _CRT_RAND_S
#include "update/UpdateFolder.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <cstdlib>
#include <cstring>

#include "shell/InFolder.h"
#include "shell/PlainPath.h"
#include "update/FileOps.h"

namespace Corvane {
namespace {

// Owner Administrators; DACL protected (P): SYSTEM and Administrators full access (FA),
// inherited by files and folders below (OICI).
const wchar_t kSecurityDescriptor[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

const wchar_t kSystemSid[] = L"S-1-5-18";
const wchar_t kAdministratorsSid[] = L"S-1-5-32-544";

const LONG kNameNotFound = static_cast<LONG>(0xC0000034);   // STATUS_OBJECT_NAME_NOT_FOUND
const LONG kNameCollision = static_cast<LONG>(0xC0000035);  // STATUS_OBJECT_NAME_COLLISION

// What the program does with its folders while it holds them: list, make files and
// folders, read the owner. Reads and writes of others are shared, deletion (and so
// renaming) is not.
const ACCESS_MASK kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL;
const DWORD kFolderShare = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Attempts at a fresh work folder name; a collision of 64 random bits means a broken
// generator, not bad luck.
const int kNameAttempts = 4;

// Sixteen hex digits from the system's random generator; empty when it fails. (rand_s
// rather than BCryptGenRandom: loading bcrypt.dll for the whole run costs a tray program
// about 0.3 MiB under Wine, which loads its TLS library with it.)
std::wstring RandomName() {
    unsigned char bytes[8] = {};
    for (size_t i = 0; i < sizeof(bytes); i += sizeof(unsigned int)) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) return std::wstring();
        std::memcpy(bytes + i, &value, sizeof(value));
    }
    const wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring name;
    for (unsigned char byte : bytes) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 0x0F];
    }
    return name;
}

// The owner of the system's own Windows folder (see IsTrustedOwner).
std::wstring SystemFolderOwner(const UpdateWorkFolder::OwnerReader& readOwner) {
    wchar_t windows[MAX_PATH + 1] = {};
    const UINT length = ::GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return std::wstring();
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    Base::UniqueHandle folder(
        ::CreateFileW(windows, READ_CONTROL, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return folder ? readOwner(folder.get()) : std::wstring();
}

enum class Taken { kOpened, kMade, kRefused, kFailed };

// The folder name in the folder open as parent, at fullPath: opened when it is there as
// a plain folder (kOpened; its owner is for the caller to judge), made with descriptor
// when it is not (kMade), refused when something else is there (kRefused).
Taken TakeFolder(HANDLE parent, const std::wstring& name, const std::wstring& fullPath,
                 PSECURITY_DESCRIPTOR descriptor, Base::UniqueHandle* folder) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        LONG status = 0;
        *folder = OpenInFolder(parent, name, kFolderAccess, kFolderShare, InFolder::kOpen, InFolderKind::kFolder,
                               nullptr, &status);
        if (*folder) {
            // A reparse point, or a Unix link that Wine followed, is not where it was asked for.
            return IsOpenedAt(folder->get(), fullPath) ? Taken::kOpened : Taken::kRefused;
        }
        if (status != kNameNotFound) return Taken::kRefused;  // a file, a broken link, ...
        *folder = OpenInFolder(parent, name, kFolderAccess, kFolderShare, InFolder::kCreate, InFolderKind::kFolder,
                               descriptor, &status);
        if (*folder) return Taken::kMade;
        // Someone made it in between: judged as found, once.
        if (status != kNameCollision) return Taken::kFailed;
    }
    return Taken::kFailed;
}

}  // namespace

std::wstring OwnerOf(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                          &descriptor) != ERROR_SUCCESS) {
        return std::wstring();
    }
    const Base::LocalMemory descriptorMemory(descriptor);
    wchar_t* text = nullptr;
    if (owner == nullptr || !::ConvertSidToStringSidW(owner, &text)) return std::wstring();
    const Base::LocalMemory textMemory(text);
    return text;
}

bool IsTrustedOwner(const std::wstring& owner, const std::wstring& systemOwner) {
    if (owner.empty()) return false;
    return owner == kSystemSid || owner == kAdministratorsSid || owner == systemOwner;
}

const wchar_t* UpdateWorkFolder::SecurityDescriptorText() { return kSecurityDescriptor; }

bool UpdateWorkFolder::Fail(const char* why) {
    m_work.reset();
    m_updates.reset();
    m_machine.reset();
    m_path.clear();
    m_failure = why;
    return false;
}

bool UpdateWorkFolder::Prepare(const std::wstring& machineFolder, const OwnerReader& readOwner) {
    Fail("");
    const OwnerReader reader = readOwner ? readOwner : OwnerReader(OwnerOf);
    PSECURITY_DESCRIPTOR binary = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(kSecurityDescriptor, SDDL_REVISION_1, &binary,
                                                                nullptr)) {
        return Fail("the access list cannot be made");
    }
    const Base::LocalMemory descriptor(binary);
    const std::wstring systemOwner = SystemFolderOwner(reader);

    // The machine folder, below its parent (ProgramData) opened as a plain folder.
    const std::wstring machine = WithoutTrailingBackslash(FullPathName(machineFolder));
    const size_t slash = machine.find_last_of(L'\\');
    if (slash == std::wstring::npos || slash + 1 >= machine.size()) return Fail("the machine folder has no parent");
    const std::wstring parentPath = machine.substr(0, slash + 1);
    Base::UniqueHandle parent = OpenPlainDirectory(parentPath, FILE_TRAVERSE | FILE_ADD_SUBDIRECTORY | SYNCHRONIZE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!parent) return Fail("the machine folder's parent is no plain folder");
    switch (TakeFolder(parent.get(), machine.substr(slash + 1), machine, descriptor.get(), &m_machine)) {
    case Taken::kOpened:
        if (!IsTrustedOwner(reader(m_machine.get()), systemOwner)) {
            return Fail("the machine folder has an owner other than SYSTEM or Administrators");
        }
        break;
    case Taken::kMade:
        break;
    case Taken::kRefused:
        return Fail("the machine folder is no plain folder");
    case Taken::kFailed:
        return Fail("the machine folder cannot be made");
    }
    parent.reset();

    const std::wstring updates = machine + L"\\update";
    switch (TakeFolder(m_machine.get(), L"update", updates, descriptor.get(), &m_updates)) {
    case Taken::kOpened:
        if (!IsTrustedOwner(reader(m_updates.get()), systemOwner)) {
            return Fail("the update folder has an owner other than SYSTEM or Administrators");
        }
        break;
    case Taken::kMade:
        break;
    case Taken::kRefused:
        return Fail("the update folder is no plain folder");
    case Taken::kFailed:
        return Fail("the update folder cannot be made");
    }
    // What earlier updates left, this program's own work folders among it.
    if (!EmptyFolder(updates + L"\\")) return Fail("the update folder cannot be emptied");

    for (int attempt = 0; attempt < kNameAttempts && !m_work; ++attempt) {
        const std::wstring name = RandomName();
        if (name.empty()) return Fail("the system's random generator failed");
        m_work = OpenInFolder(m_updates.get(), name, kFolderAccess, kFolderShare, InFolder::kCreate,
                              InFolderKind::kFolder, descriptor.get());
        if (m_work) m_path = updates + L"\\" + name + L"\\";
    }
    if (!m_work) return Fail("the work folder cannot be made");
    return true;
}

}  // namespace Corvane
