// Software-<version>.exe is started from whatever folder the update or a download put it
// in. Windows looks for an imported DLL in the program's own folder first unless the DLL
// is one of the system's known DLLs (loaded from the system folder only), so the program
// imports known DLLs alone and loads anything else itself from the system folder. Read
// from the file's import and delay-import tables, not by loading it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/UniqueHandle.h"
#include "support/Files.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return text;
}

// The known DLLs as the system lists them, lower case; empty when it lists none.
std::set<std::string> KnownDllsOfTheSystem() {
    std::set<std::string> names;
    Base::RegistryKey key;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\KnownDLLs", 0,
                        KEY_READ | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS) {
        return names;
    }
    for (DWORD index = 0;; ++index) {
        char name[256];
        BYTE data[512];
        DWORD nameSize = sizeof(name);
        DWORD dataSize = sizeof(data) - 1;
        DWORD type = 0;
        if (::RegEnumValueA(key.get(), index, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
        if (type != REG_SZ) continue;
        data[dataSize] = 0;
        const std::string file = Lower(reinterpret_cast<const char*>(data));
        // "DllDirectory" and the like name folders, not DLLs.
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dll") == 0) names.insert(file);
    }
    return names;
}

// Wine keeps no KnownDLLs list: then Windows 10's, which the program is made for.
// msvcrt.dll, which the C run-time of a static MinGW build imports, is one of them.
std::set<std::string> KnownDlls() {
    std::set<std::string> names = KnownDllsOfTheSystem();
    if (names.empty()) {
        names = {"advapi32.dll", "clbcatq.dll", "combase.dll", "comdlg32.dll", "coml2.dll",  "difxapi.dll",
                 "gdi32.dll",    "gdiplus.dll", "imagehlp.dll", "imm32.dll",   "kernel32.dll", "msctf.dll",
                 "msvcrt.dll",   "normaliz.dll", "nsi.dll",     "ole32.dll",   "oleaut32.dll", "psapi.dll",
                 "rpcrt4.dll",   "sechost.dll", "setupapi.dll", "shcore.dll",  "shell32.dll",  "shlwapi.dll",
                 "user32.dll",   "wldap32.dll", "ws2_32.dll"};
    }
    // Mapped into every process before anything else, never searched for.
    names.insert("ntdll.dll");
    return names;
}

// A 32-bit PE image read from its file: the DLL names of its import and delay-import
// tables. ok() is false when the file is no such image or a table runs outside it.
class ImportTables {
public:
    explicit ImportTables(const std::string& file) : m_file(file) { m_ok = Read(); }

    bool ok() const { return m_ok; }
    const std::vector<std::string>& names() const { return m_names; }

private:
    template <class T>
    bool At(size_t offset, T* value) const {
        if (offset > m_file.size() || m_file.size() - offset < sizeof(T)) return false;
        std::memcpy(value, m_file.data() + offset, sizeof(T));
        return true;
    }

    // The file offset of a relative address, through the section that holds it.
    bool Offset(DWORD rva, size_t* offset) const {
        for (const IMAGE_SECTION_HEADER& section : m_sections) {
            const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
            if (rva >= section.VirtualAddress && rva - section.VirtualAddress < size) {
                *offset = section.PointerToRawData + (rva - section.VirtualAddress);
                return *offset < m_file.size();
            }
        }
        return false;
    }

    bool NameAt(DWORD rva) {
        size_t offset = 0;
        if (!Offset(rva, &offset)) return false;
        const size_t end = m_file.find('\0', offset);
        if (end == std::string::npos) return false;
        m_names.push_back(Lower(m_file.substr(offset, end - offset)));
        return true;
    }

    bool Read() {
        IMAGE_DOS_HEADER dos;
        IMAGE_NT_HEADERS32 nt;
        if (!At(0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !At(dos.e_lfanew, &nt) ||
            nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            return false;
        }
        const size_t sections = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                                nt.FileHeader.SizeOfOptionalHeader;
        m_sections.resize(nt.FileHeader.NumberOfSections);
        for (size_t i = 0; i < m_sections.size(); ++i) {
            if (!At(sections + i * sizeof(IMAGE_SECTION_HEADER), &m_sections[i])) return false;
        }
        const IMAGE_DATA_DIRECTORY& imports = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        const IMAGE_DATA_DIRECTORY& delayed = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT];
        return ReadImports(imports) && ReadDelayed(delayed, nt.OptionalHeader.ImageBase);
    }

    bool ReadImports(const IMAGE_DATA_DIRECTORY& table) {
        if (table.VirtualAddress == 0) return true;
        size_t offset = 0;
        if (!Offset(table.VirtualAddress, &offset)) return false;
        for (IMAGE_IMPORT_DESCRIPTOR entry;; offset += sizeof(entry)) {
            if (!At(offset, &entry)) return false;
            if (entry.Name == 0) return true;
            if (!NameAt(entry.Name)) return false;
        }
    }

    // IMAGE_DELAYLOAD_DESCRIPTOR: attributes, then the DLL name's address (relative when
    // bit 0 of the attributes is set, else a virtual address).
    bool ReadDelayed(const IMAGE_DATA_DIRECTORY& table, DWORD imageBase) {
        if (table.VirtualAddress == 0) return true;
        size_t offset = 0;
        if (!Offset(table.VirtualAddress, &offset)) return false;
        for (DWORD entry[8];; offset += sizeof(entry)) {
            if (!At(offset, &entry)) return false;
            if (entry[1] == 0) return true;
            if (!NameAt((entry[0] & 1) != 0 ? entry[1] : entry[1] - imageBase)) return false;
        }
    }

    const std::string& m_file;
    std::vector<IMAGE_SECTION_HEADER> m_sections;
    std::vector<std::string> m_names;
    bool m_ok = false;
};

TEST(BootstrapperTest, ImportsOnlyKnownDlls) {
    const std::string file = TestSupport::ReadAll(SOFTWARE_EXE_W);
    ASSERT_FALSE(file.empty()) << "no Software-<version>.exe";
    const ImportTables tables(file);
    ASSERT_TRUE(tables.ok()) << "the import tables cannot be read";
    // Every Windows program imports kernel32: the tables were read where they are.
    ASSERT_EQ(1, std::count(tables.names().begin(), tables.names().end(), "kernel32.dll"));
    const std::set<std::string> known = KnownDlls();
    for (const std::string& name : tables.names()) {
        EXPECT_EQ(1u, known.count(name)) << name << " is no known DLL: Windows looks for it beside the program first";
    }
}

}  // namespace
