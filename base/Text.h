// Widen and Narrow: the one conversion pair between wide strings and byte strings in a
// code page (UTF-8 unless said otherwise). Bytes the code page cannot map become its
// replacement character; an empty input gives an empty result.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace Base {

inline std::wstring Widen(std::string_view bytes, UINT codePage = CP_UTF8) {
    if (bytes.empty()) return {};
    const int length = static_cast<int>(bytes.size());
    const int size = ::MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), length, &wide[0], size);
    return wide;
}

inline std::string Narrow(std::wstring_view text, UINT codePage = CP_UTF8) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int size =
        ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), length, &bytes[0], size, nullptr, nullptr);
    return bytes;
}

}  // namespace Base
