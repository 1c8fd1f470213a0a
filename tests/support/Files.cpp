/*
 * Reads and writes whole files through CreateFileW, and ReadLines splits ReadAll's bytes at
 * newlines.
 */
#include "support/Files.h"

#include <windows.h>

#include "base/UniqueHandle.h"

namespace TestSupport {

std::string ReadAll(const std::wstring& path) {
    // Sharing write as well as read lets the file open while another process still has it open for
    // writing.
    const Base::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    // The loop reads 64 KiB at a time until ReadFile fails or returns zero bytes at end of file; a
    // file that did not open gives an empty string.
    while (file && ::ReadFile(file.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        bytes.append(buffer, got);
    }
    return bytes;
}

std::vector<std::string> ReadLines(const std::wstring& path) {
    const std::string text = ReadAll(path);
    std::vector<std::string> lines;
    size_t start = 0;
    // "a\r\nb\n" yields "a" and "b": a final newline adds no empty line, while an empty line
    // between two newlines is kept.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool WriteAll(const std::wstring& path, const std::string& bytes) {
    const Base::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                &written, nullptr);
    // A partial write returns false, just as a failed one does.
    return ok && written == bytes.size();
}

}  // namespace TestSupport
