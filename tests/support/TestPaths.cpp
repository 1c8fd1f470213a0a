/*
 * Supplies the build's folders from compile-time wide-string macros and handles file trees for
 * tests: a recursive copy and delete built on FindFirstFileW and FindNextFileW, and a per-process
 * scratch folder that is wiped both when it is made and when it is destroyed. Both tree walks
 * first make sure the path ends in a backslash, so entry names can be appended directly.
 */
#include "support/TestPaths.h"

#include <windows.h>

namespace TestSupport {

std::wstring OutDir() { return CORVANE_OUT_W; }
std::wstring TestsDir() { return CORVANE_TEST_DIR_W; }
std::wstring LayoutDir() { return CORVANE_LAYOUT_W; }

bool CopyTree(const std::wstring& from, const std::wstring& to, const std::vector<std::wstring>& skip) {
    std::wstring source = from, target = to;
    if (!source.empty() && source.back() != L'\\') source += L'\\';
    if (!target.empty() && target.back() != L'\\') target += L'\\';
    // A target that already exists is accepted, and any other failure to create it stops the copy.
    if (!::CreateDirectoryW(target.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) return false;
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((source + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        bool skipped = false;
        // Names are compared case-insensitively, and only at the top level, because the recursive
        // call passes no skip list.
        for (const std::wstring& other : skip) skipped = skipped || ::_wcsicmp(other.c_str(), name.c_str()) == 0;
        if (skipped) continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The call comes before "&& copied" so that one failure neither short-circuits the
            // call nor ends the loop, and the rest still get copied.
            copied = CopyTree(source + name, target + name) && copied;
        } else {
            // FALSE lets the copy overwrite files that already exist.
            copied = ::CopyFileW((source + name).c_str(), (target + name).c_str(), FALSE) && copied;
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return copied;
}

void RemoveTree(const std::wstring& path) {
    std::wstring dir = path;
    if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW((dir + L"*").c_str(), &data);
    // A missing folder has nothing to enumerate, and the RemoveDirectoryW that follows fails with
    // nothing reported.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = dir + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(full.c_str());
            }
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(dir.c_str());
}

ScratchDir::ScratchDir(const std::wstring& name) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // The process id keeps concurrent test processes apart. For example, "diagnostics" in process
    // 4242 gives "<temp>corvane-diagnostics-4242\".
    m_path = std::wstring(temp) + L"corvane-" + name + L"-" +
             std::to_wstring(::GetCurrentProcessId()) + L"\\";
    // Clears anything left at this path before creating the folder, so the folder starts empty.
    RemoveTree(m_path);
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

ScratchDir::~ScratchDir() { RemoveTree(m_path); }

}  // namespace TestSupport
