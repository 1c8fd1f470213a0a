#include "update/ZipExtract.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <zlib.h>

#include "base/Text.h"
#include "base/UniqueHandle.h"
#include "shell/PlainPath.h"
#include "update/EntryName.h"
#include "update/FileOps.h"
#include "update/ZipArchive.h"

namespace Corvane {
namespace {

// The attributes an entry may carry onto disk; anything else in the stored word (a Unix
// mode in the high half, directory or device bits) would be read as creation flags.
const DWORD kStoredAttributeMask =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
const uLong kEncryptedFlag = 1;
const size_t kCopyBytes = 64 * 1024;

std::wstring WithBackslash(std::wstring path) {
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path;
}

// The entry's name as stored, read in the ANSI code page (embedded zero bytes kept, so
// the confinement rules see and refuse them).
std::wstring AnsiName(const std::vector<char>& bytes, uLong length) {
    return Base::Widen(std::string_view(bytes.data(), length), CP_ACP);
}

// One unpack: walks the archive's directory and writes what may be written.
class Extractor {
public:
    Extractor(unzFile archive, std::wstring base, const ExtractLimits& limits, ExtractReport* report,
              HANDLE stop)
        : m_archive(archive), m_base(std::move(base)), m_limits(limits), m_report(report), m_stop(stop) {}

    // False when the folder is no plain directory.
    bool Prepare() {
        m_fullBase = WithBackslash(FullPathName(m_base));
        return m_fullBase.size() > 1 && IsPlainDirectory(m_base);
    }

    void Run() {
        std::vector<char> name(kMaxNameBytes + 1);
        DWORD seen = 0;
        for (int at = ::unzGoToFirstFile(m_archive); at == UNZ_OK && seen < m_limits.maxEntries && !Stopped();
             at = ::unzGoToNextFile(m_archive), ++seen) {
            unz_file_info64 info = {};
            m_why = "its directory entry cannot be read";
            std::wstring storedName;
            bool unpacked = false;
            if (::unzGetCurrentFileInfo64(m_archive, &info, name.data(), kMaxNameBytes, nullptr, 0,
                                          nullptr, 0) == UNZ_OK) {
                storedName = AnsiName(name, std::min<uLong>(info.size_filename, kMaxNameBytes));
                unpacked = UnpackEntry(info, storedName);
            }
            if (unpacked) continue;
            if (Stopped()) m_why = "the unpack was stopped";
            if (m_report->skipped++ == 0 && m_report->failure.empty()) {
                m_report->failure = Base::Narrow(storedName) + ": " + m_why;
            }
        }
    }

private:
    static constexpr uLong kMaxNameBytes = 65535;  // the zip format's limit

    bool UnpackEntry(const unz_file_info64& info, const std::wstring& storedName) {
        std::wstring relative;
        bool directory = false;
        if (!ConfineEntryName(CleanEntryName(storedName), &relative, &directory)) {
            return Skip("the name is refused");
        }
        const std::wstring target = m_base + relative;
        // The rules above leave nothing that resolves elsewhere; this holds them to it.
        const std::wstring full = FullPathName(target);
        if (full.size() <= m_fullBase.size() ||
            _wcsnicmp(full.c_str(), m_fullBase.c_str(), m_fullBase.size()) != 0) {
            return Skip("the name leads outside the folder");
        }
        if (directory) return CreateFolders(relative);
        const size_t slash = relative.rfind(L'\\');
        if (slash != std::wstring::npos && !CreateFolders(relative.substr(0, slash))) return false;
        return UnpackFile(info, relative, target);
    }

    // Creates the folders of relative below the base, one part at a time; every part
    // that exists must be a plain directory, so nothing is written through a link.
    bool CreateFolders(const std::wstring& relative) {
        size_t at = 0;
        for (;;) {
            const size_t slash = relative.find(L'\\', at);
            const std::wstring path = m_base + relative.substr(0, slash);
            if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
                ::CreateDirectoryW(path.c_str(), nullptr);
            }
            if (!IsPlainDirectory(path)) return Skip("a folder on its way is no plain folder");
            if (slash == std::wstring::npos) return true;
            at = slash + 1;
        }
    }

    bool UnpackFile(const unz_file_info64& info, const std::wstring& relative, const std::wstring& target) {
        if ((info.flag & kEncryptedFlag) != 0) return Skip("it is encrypted");
        if (info.uncompressed_size > m_limits.maxEntryBytes || m_total >= m_limits.maxTotalBytes ||
            info.uncompressed_size > m_limits.maxTotalBytes - m_total) {
            return Skip("its size is over a limit");
        }
        Forget(relative);
        // Replace by delete and CREATE_NEW, so nothing is ever written through a link
        // planted under this name (RemoveFileIfPresent leaves links alone, and CREATE_NEW
        // fails on whatever is still there).
        if (!RemoveFileIfPresent(target)) return Skip("the file there cannot be replaced");

        ZipEntryReader entry(m_archive);
        if (!entry.Open()) return Skip("its data cannot be opened (method or header)");
        DWORD attributes = info.external_fa & kStoredAttributeMask;
        if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
        // Others may read it (the held handles come from this one) but not write or delete it.
        Base::UniqueHandle file(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                              attributes, nullptr));
        if (!file) return Skip("the file cannot be created");

        m_why = "its data failed (inflate, size, checksum or write)";
        bool good = CopyData(file.get(), info.uncompressed_size);
        good = entry.Close() == UNZ_OK && good;  // UNZ_CRCERROR for a wrong checksum
        Base::UniqueHandle held;
        if (good) {
            held = HoldWritten(std::move(file), info.crc);
            good = static_cast<bool>(held);
            if (!good) m_why = "the written file cannot be held";
        }
        // After the read-back, which would set the access time.
        if (good) SetStoredTime(held.get(), info.dosDate);
        file.reset();
        if (!good) {
            RemoveFileIfPresent(target);
            return false;
        }
        m_report->written.push_back(relative);
        if (!m_report->hold.empty() && _wcsicmp(relative.c_str(), m_report->hold.c_str()) == 0) {
            m_report->held = std::move(held);
            m_report->heldFiles.emplace_back();
        } else {
            m_report->heldFiles.push_back(std::move(held));
        }
        return true;
    }

    // Swaps the writing handle of a file just written for one that reads it and denies
    // others writing and deletion (a program cannot be started, nor a package read by the
    // installer, while a handle with write access is open). Null when that fails or the
    // file read back is not what was written.
    //
    // The system cannot take write access away from a handle, and a handle that denies
    // write sharing cannot be opened while one with write access is open. So: a reader
    // that shares writing is opened from the writer by handle (never by name), the writer
    // is closed, the held reader is opened from the first reader by handle, and the first
    // reader is closed. None of them shares deletion, so the name keeps this file
    // throughout, and between the writer and the held reader only a holder of write
    // rights to the file (SYSTEM or an administrator, in the update's folder) could have
    // opened it for writing: what such a write changed shows in the checksum of the data
    // read back through the held reader, which nobody can change any more.
    Base::UniqueHandle HoldWritten(Base::UniqueHandle written, uLong crc) {
        Base::UniqueHandle bridge(::ReOpenFile(written.get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, 0));
        if (!bridge) return Base::UniqueHandle();
        written.reset();
        // Writing attributes (the stored times) is no write access to the data: the share
        // modes do not count it.
        Base::UniqueHandle held(::ReOpenFile(bridge.get(), GENERIC_READ | FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, 0));
        bridge.reset();
        if (!held || !HasChecksum(held.get(), crc)) return Base::UniqueHandle();
        return held;
    }

    // Reads file from its start (a handle just opened) to its end against crc.
    bool HasChecksum(HANDLE file, uLong crc) {
        uLong sum = ::crc32(0L, Z_NULL, 0);
        for (;;) {
            DWORD got = 0;
            if (!::ReadFile(file, m_buffer.data(), static_cast<DWORD>(m_buffer.size()), &got, nullptr)) return false;
            if (got == 0) break;
            sum = ::crc32(sum, reinterpret_cast<const Bytef*>(m_buffer.data()), static_cast<uInt>(got));
        }
        return sum == crc;
    }

    // Inflates the current entry into file; its size must be exactly the declared one.
    bool CopyData(HANDLE file, ZPOS64_T declared) {
        ZPOS64_T copied = 0;
        for (;;) {
            if (Stopped()) return false;
            const int got = ::unzReadCurrentFile(m_archive, m_buffer.data(), static_cast<unsigned>(m_buffer.size()));
            if (got < 0) return false;
            if (got == 0) break;
            copied += static_cast<ZPOS64_T>(got);
            m_total += static_cast<ULONGLONG>(got);
            if (copied > declared || m_total > m_limits.maxTotalBytes) return false;
            DWORD written = 0;
            if (!::WriteFile(file, m_buffer.data(), static_cast<DWORD>(got), &written, nullptr) ||
                written != static_cast<DWORD>(got)) {
                return false;
            }
        }
        // minizip checks the checksum only when the declared size was read in full.
        return copied == declared;
    }

    // Gives the reason of the entry's skip.
    bool Skip(const char* why) {
        m_why = why;
        return false;
    }

    bool Stopped() const { return m_stop != nullptr && ::WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0; }

    static void SetStoredTime(HANDLE file, uLong dosDate) {
        FILETIME local;
        FILETIME utc;
        if (::DosDateTimeToFileTime(static_cast<WORD>(dosDate >> 16), static_cast<WORD>(dosDate & 0xFFFF),
                                    &local) &&
            ::LocalFileTimeToFileTime(&local, &utc)) {
            ::SetFileTime(file, &utc, &utc, &utc);
        }
    }

    // A later entry of the same name replaces an earlier one, complete or not.
    // Its held handle goes first, so that the earlier file can be deleted.
    void Forget(const std::wstring& relative) {
        if (_wcsicmp(relative.c_str(), m_report->hold.c_str()) == 0) m_report->held.reset();
        std::vector<std::wstring>& written = m_report->written;
        std::vector<Base::UniqueHandle>& held = m_report->heldFiles;
        for (size_t i = written.size(); i-- > 0;) {
            if (_wcsicmp(written[i].c_str(), relative.c_str()) != 0) continue;
            written.erase(written.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < held.size()) held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    unzFile m_archive;          // not owned
    std::wstring m_base;        // ends with a backslash
    std::wstring m_fullBase;    // its full form, for the final check
    ExtractLimits m_limits;
    ExtractReport* m_report;    // not owned
    HANDLE m_stop;              // not owned; may be null
    ULONGLONG m_total = 0;      // bytes inflated so far
    std::vector<char> m_buffer = std::vector<char>(kCopyBytes);
    const char* m_why = "";     // why the current entry is skipped
};

}  // namespace

bool ExtractZipToFolder(const std::wstring& archivePath, const std::wstring& folder,
                        const ExtractLimits& limits, ExtractReport* report, HANDLE stop) {
    ExtractReport local;
    if (report == nullptr) report = &local;
    ZipArchive archive;
    if (!archive.Open(archivePath)) {
        report->failure = "the archive cannot be opened";
        return false;
    }
    Extractor extractor(archive.get(), WithBackslash(folder), limits, report, stop);
    if (!extractor.Prepare()) {
        report->failure = "the folder is no plain folder";
        return false;
    }
    extractor.Run();
    return true;
}

}  // namespace Corvane
