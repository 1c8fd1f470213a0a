#include "shell/TraceLog.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "base/UniqueHandle.h"
#include "shell/InFolder.h"
#include "shell/PlainPath.h"

namespace Corvane {

namespace {

const char kLevelNames[6][6] = {"Trace", "Debug", "Info ", "Warn ", "Error", "Fatal"};

// Calls below this level write nothing; nothing in the program changes it.
const int kThreshold = kTraceInfo;

// The trace stream: one file shared by the window thread and the worker. The lock
// keeps every line whole.
//
// The program runs elevated and the trace lives in the user's own data folder, where the
// user's ordinary processes may put a link (a junction, a symbolic link, a hard link) in
// place of the folder or the file to have the elevated program write or rename something
// elsewhere. So the folder and the file are opened without following links and checked on
// their open handles, the file is rolled over by renaming a checked handle of it (never a
// path), and the folder stays open without delete sharing while the trace is attached, so
// that it cannot be renamed or replaced under the open file. A link or anything but a plain
// file means no trace at all.
class TraceFile {
public:
    void Attach(const std::wstring& path, size_t maxBytes) {
        std::lock_guard<std::mutex> lock(m_lock);
        CloseLocked();
        m_path = path;
        m_maxBytes = maxBytes;
        if (OpenFolderLocked()) OpenFileLocked();
    }

    void Detach() {
        std::lock_guard<std::mutex> lock(m_lock);
        CloseLocked();
        m_path.clear();
    }

    void Write(const char* line, size_t length) {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_file) return;
        char text[kTraceLineSize + 2];
        if (length > kTraceLineSize - 1) length = kTraceLineSize - 1;
        std::memcpy(text, line, length);
        std::memcpy(text + length, "\r\n", 2);
        const size_t needed = length + 2;
        if (m_size + needed > m_maxBytes && m_size > 0) RollOverLocked();
        if (!m_file) return;
        DWORD written = 0;
        ::WriteFile(m_file.get(), text, static_cast<DWORD>(needed), &written, nullptr);
        m_size += written;
    }

    ~TraceFile() { CloseLocked(); }

private:
    // Opens the folder of m_path itself (not what a link there points to) and keeps it open.
    bool OpenFolderLocked() {
        std::wstring folder;
        const size_t slash = m_path.find_last_of(L"\\/");
        if (slash != std::wstring::npos) folder = m_path.substr(0, slash);
        m_name = m_path.substr(slash == std::wstring::npos ? 0 : slash + 1);
        m_rolledName = RolledName(m_name);
        if (!IsSingleName(m_name)) return false;
        // "C:" alone would be the current folder of drive C:, "" the current folder.
        if (folder.empty() || folder.back() == L':') folder += slash != std::wstring::npos ? L"\\" : L".";
        // Listing access makes the share mode count: without FILE_SHARE_DELETE nobody can
        // open the folder to rename or delete it while it is held.
        m_folder = OpenPlainDirectory(folder, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE);
        return static_cast<bool>(m_folder);
    }

    // Opens the trace file by its name in the held folder (not what a link there points
    // to) with access, and returns it only when it is a plain file with this one name,
    // directly in the held folder.
    Base::UniqueHandle OpenCheckedFileLocked(DWORD access, InFolder disposition) {
        Base::UniqueHandle handle = OpenInFolder(m_folder.get(), m_name, access | FILE_READ_ATTRIBUTES,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, disposition,
                                                 InFolderKind::kFile);
        if (!handle || ::GetFileType(handle.get()) != FILE_TYPE_DISK) return Base::UniqueHandle();
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!::GetFileInformationByHandle(handle.get(), &info)) return Base::UniqueHandle();
        const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                               FILE_ATTRIBUTE_DEVICE;
        // A second name is a hard link: the same file may sit anywhere else on the volume.
        // The final path shows a link that Wine followed (a Unix link): the file must be
        // where the held folder is now.
        const std::wstring folder = FinalPathOf(m_folder.get());
        if ((info.dwFileAttributes & notPlain) != 0 || info.nNumberOfLinks != 1 || folder.empty() ||
            !IsOpenedAt(handle.get(), WithoutTrailingBackslash(folder) + L"\\" + m_name) ||
            !FolderIsAtItsPathLocked(folder)) {
            return Base::UniqueHandle();
        }
        return handle;
    }

    // True when folder (the held folder's final path) leads to the held folder itself.
    // Windows resolves a name relative to a folder handle by the folder object, wherever
    // it is now. Wine resolves it through the path the folder was opened at (its server
    // keeps that path and reports it as the final path, also after a parent was renamed),
    // so there a folder put in the held one's place would receive the file: the folder
    // found at that path must be the held one (same volume and file index), or the file
    // is refused. A parent renamed away and back between this check and the open would
    // still pass under Wine.
    bool FolderIsAtItsPathLocked(const std::wstring& folder) const {
        Base::UniqueHandle there = OpenPlainDirectory(folder, FILE_READ_ATTRIBUTES,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        BY_HANDLE_FILE_INFORMATION held = {};
        BY_HANDLE_FILE_INFORMATION found = {};
        return there && ::GetFileInformationByHandle(m_folder.get(), &held) &&
               ::GetFileInformationByHandle(there.get(), &found) &&
               held.dwVolumeSerialNumber == found.dwVolumeSerialNumber &&
               held.nFileIndexHigh == found.nFileIndexHigh && held.nFileIndexLow == found.nFileIndexLow;
    }

    // Opens (or creates) the trace file for appending. The handle has no delete access, so
    // that readers need not share deletion; as it does not share deletion either, nobody
    // can rename or delete the file while it is open.
    void OpenFileLocked() {
        m_size = 0;
        m_file = OpenCheckedFileLocked(FILE_APPEND_DATA, InFolder::kOpenOrCreate);
        LARGE_INTEGER size = {};
        if (m_file && ::GetFileSizeEx(m_file.get(), &size) && size.QuadPart > 0) {
            m_size = static_cast<size_t>(size.QuadPart);
        }
    }

    void CloseLocked() {
        m_file.reset();
        m_folder.reset();
    }

    // Renames the file to its ".1" name in the held folder (replacing an older one) through
    // a handle of its own, opened and checked like the writing one but with delete access,
    // and starts a new file. When the rename fails the current file goes on.
    void RollOverLocked() {
        m_file.reset();
        Base::UniqueHandle file = OpenCheckedFileLocked(DELETE, InFolder::kOpen);
        if (file) RenameIntoFolder(file.get(), m_folder.get(), m_rolledName, true);
        file.reset();
        OpenFileLocked();
    }

    // "trace.log" -> "trace.1.log"; a name without extension gets ".1".
    static std::wstring RolledName(const std::wstring& name) {
        const size_t dot = name.find_last_of(L'.');
        if (dot == std::wstring::npos) return name + L".1";
        return name.substr(0, dot) + L".1" + name.substr(dot);
    }

    std::mutex m_lock;
    Base::UniqueHandle m_folder;  // the trace's folder, held while the file is attached
    Base::UniqueHandle m_file;    // none when nothing is attached or the checks refused it
    std::wstring m_path;
    std::wstring m_name;        // the file's name in the folder
    std::wstring m_rolledName;  // its ".1" name
    size_t m_maxBytes = 0;
    size_t m_size = 0;
};

TraceFile& Stream() {
    static TraceFile stream;
    return stream;
}

}  // namespace

size_t FormatTraceLine(char* line, int level, const SYSTEMTIME& time, const char* format,
                       va_list args) {
    std::memset(line, 0, kTraceLineSize);
    const char* name = (level >= 0 && level <= 5) ? kLevelNames[level] : "?????";
    int prefix = std::snprintf(line, kTraceLineSize, "[%02d-%02d %02d:%02d:%02d.%03d][%s]",
                               time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                               time.wMilliseconds, name);
    if (prefix < 0) prefix = 0;
    if (static_cast<size_t>(prefix) >= kTraceLineSize - 1) return kTraceLineSize - 1;
    // A longer message is cut at the end of the buffer.
    std::vsnprintf(line + prefix, kTraceLineSize - static_cast<size_t>(prefix), format, args);
    return std::strlen(line);
}

void TraceLog(int level, const char* format, ...) {
    if (level < kThreshold) return;
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    char line[kTraceLineSize];
    va_list args;
    va_start(args, format);
    const size_t length = FormatTraceLine(line, level, now, format, args);
    va_end(args);
    Stream().Write(line, length);
}

void AttachTraceFile(const std::wstring& path, size_t maxBytes) { Stream().Attach(path, maxBytes); }

void DetachTraceFile() { Stream().Detach(); }

}  // namespace Corvane
