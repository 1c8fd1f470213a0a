#include "update/UpdateFolder.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include "shell/PlainPath.h"
#include "update/FileOps.h"

namespace Corvane {
namespace {

// Owner Administrators; DACL protected (P): SYSTEM and Administrators full access (FA),
// inherited by files and folders below (OICI).
const wchar_t kSecurityDescriptor[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// The descriptor in its binary form, freed with LocalFree.
class SecurityDescriptor {
public:
    SecurityDescriptor() {
        ::ConvertStringSecurityDescriptorToSecurityDescriptorW(kSecurityDescriptor, SDDL_REVISION_1,
                                                               &m_descriptor, nullptr);
    }
    ~SecurityDescriptor() {
        if (m_descriptor != nullptr) ::LocalFree(m_descriptor);
    }
    SecurityDescriptor(const SecurityDescriptor&) = delete;
    SecurityDescriptor& operator=(const SecurityDescriptor&) = delete;

    PSECURITY_DESCRIPTOR get() const { return m_descriptor; }

    // Sets owner and the protected list on an open folder.
    bool ApplyTo(HANDLE folder) const {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        PSID owner = nullptr;
        if (m_descriptor == nullptr || !::GetSecurityDescriptorDacl(m_descriptor, &present, &dacl, &defaulted) ||
            !::GetSecurityDescriptorOwner(m_descriptor, &owner, &defaulted)) {
            return false;
        }
        return ::SetSecurityInfo(folder, SE_FILE_OBJECT,
                                 OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                     PROTECTED_DACL_SECURITY_INFORMATION,
                                 owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
    }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;  // owned
};

// Makes path a folder with the descriptor, or takes over the folder there, and returns it
// open (reads and writes shared, deletion not); null when refused.
Base::UniqueHandle TakeFolder(const std::wstring& path, const SecurityDescriptor& descriptor) {
    if (descriptor.get() == nullptr) return Base::UniqueHandle();
    const std::wstring folder = WithoutTrailingBackslash(path);
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    const bool created = ::CreateDirectoryW(folder.c_str(), &attributes) != FALSE;
    if (!created && ::GetLastError() != ERROR_ALREADY_EXISTS) return Base::UniqueHandle();
    Base::UniqueHandle handle = OpenPlainDirectory(
        folder, READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
        FILE_SHARE_READ | FILE_SHARE_WRITE);
    if (!handle) return Base::UniqueHandle();
    // A folder made earlier, perhaps by an ordinary process, gets this program's owner
    // and list; a new one has them already.
    if (!created && !descriptor.ApplyTo(handle.get())) return Base::UniqueHandle();
    return handle;
}


}  // namespace

const wchar_t* UpdateWorkFolder::SecurityDescriptorText() { return kSecurityDescriptor; }

bool UpdateWorkFolder::Prepare(const std::wstring& machineFolder) {
    m_work.reset();
    m_machine.reset();
    m_path.clear();
    const SecurityDescriptor descriptor;
    Base::UniqueHandle machine = TakeFolder(machineFolder, descriptor);
    if (!machine) return false;
    const std::wstring work = machineFolder + L"update\\";
    Base::UniqueHandle folder = TakeFolder(work, descriptor);
    if (!folder || !EmptyFolder(work)) return false;
    m_machine = std::move(machine);
    m_work = std::move(folder);
    m_path = work;
    return true;
}

}  // namespace Corvane
