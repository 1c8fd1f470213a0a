/*
 * Reads the HIDSIM_* environment variables into a Config and a HangSet. ReadVariable fetches one
 * variable, Split cuts it at commas or colons, and the Parse helpers turn the pieces into
 * collections, hex lists, index sets and a count. Malformed entries are dropped one by one rather
 * than failing the whole read.
 */
#include "SimConfig.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

namespace HidSim {

namespace {

// false when the variable is not set at all.
bool ReadVariable(const wchar_t* name, std::wstring* value) {
    wchar_t buffer[4096];
    ::SetLastError(ERROR_SUCCESS);
    // Last error was reset above, so a zero length with no error means the variable is set but
    // empty.
    const DWORD length = ::GetEnvironmentVariableW(name, buffer, 4096);
    if (length == 0) {
        value->clear();
        return ::GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    }
    // A value longer than 4095 characters makes the call return the size it needs, at least 4097;
    // it is treated as set but empty.
    if (length >= 4096) {
        value->clear();
        return true;
    }
    value->assign(buffer, length);
    return true;
}

// Empty pieces are kept: "a,,b" gives three parts, and empty text gives one empty part.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return parts;
}

bool ParseHex(const std::wstring& text, unsigned long limit, unsigned long* value) {
    // At most eight digits, so any accepted text fits in 32 bits before the limit check.
    if (text.empty() || text.size() > 8) return false;
    wchar_t* end = nullptr;
    *value = std::wcstoul(text.c_str(), &end, 16);
    return end != nullptr && *end == L'\0' && *value <= limit;
}

std::vector<Collection> ParseCollections(const std::wstring& text) {
    std::vector<Collection> collections;
    if (text.empty()) return collections;
    for (const std::wstring& item : Split(text, L',')) {
        const std::vector<std::wstring> fields = Split(item, L':');
        unsigned long v[4] = {};
        // Each item needs exactly four hex fields: vendor, product, usage page, usage. A skipped
        // item moves every later collection down one index.
        if (fields.size() != 4) continue;
        bool ok = true;
        for (int i = 0; i < 4; ++i) ok = ok && ParseHex(fields[i], 0xFFFF, &v[i]);
        if (!ok) continue;
        collections.push_back(Collection{static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                                         static_cast<uint16_t>(v[2]), static_cast<uint16_t>(v[3])});
    }
    return collections;
}

template <typename T>
std::vector<T> ParseHexList(const std::wstring& text, unsigned long limit, T fallback) {
    std::vector<T> values;
    for (const std::wstring& item : Split(text, L',')) {
        unsigned long v = 0;
        if (ParseHex(item, limit, &v)) values.push_back(static_cast<T>(v));
    }
    // Never empty: unset, empty or wholly invalid text gives just the fallback.
    if (values.empty()) values.push_back(fallback);
    return values;
}

IndexSet ParseIndexes(const std::wstring& text) {
    IndexSet set;
    if (text.empty()) return set;
    for (const std::wstring& item : Split(text, L',')) {
        if (item == L"*") {
            set.all = true;
        } else if (!item.empty()) {
            set.indexes.insert(static_cast<int>(std::wcstol(item.c_str(), nullptr, 10)));
        }
    }
    return set;
}

// A decimal count of 0 or more; -1 when the text is empty or no such number.
int ParseCount(const std::wstring& text) {
    if (text.empty() || text.size() > 9) return -1;
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text.c_str(), &end, 10);
    // The leading-digit test rejects the signs and spaces wcstoul would take: "-1" and " 5" give
    // -1, and "12" gives 12.
    if (end == nullptr || *end != L'\0' || std::iswdigit(text[0]) == 0) return -1;
    return static_cast<int>(value);
}

}  // namespace

Config ReadConfig() {
    Config config;
    std::wstring value;
    // Unset gives the one default collection; set, even empty, gives only what parses.
    if (ReadVariable(L"HIDSIM_DEVICES", &value)) {
        config.collections = ParseCollections(value);
    } else {
        config.collections.push_back(Collection{0x1A2C, 0x444D, 0xFF01, 0x0001});
    }
    // Reusing value is sound because ReadVariable clears it for an unset variable, so the parser
    // sees empty text and uses its fallback.
    ReadVariable(L"HIDSIM_FIRMWARE", &value);
    config.firmware = ParseHexList<uint16_t>(value, 0xFFFF, 0x0104);
    ReadVariable(L"HIDSIM_REPLY_IDS", &value);
    config.replyIds = ParseHexList<uint8_t>(value, 0xFF, 0x07);
    ReadVariable(L"HIDSIM_LOG", &config.logPath);
    ReadVariable(L"HIDSIM_HANDLE_LOG", &config.handleLogPath);
    ReadVariable(L"HIDSIM_FAIL_OPEN", &value);
    config.failOpen = ParseIndexes(value);
    ReadVariable(L"HIDSIM_FAIL_SEND", &value);
    config.failSend = ParseIndexes(value);
    ReadVariable(L"HIDSIM_FAIL_GET", &value);
    config.failGet = ParseIndexes(value);
    ReadVariable(L"HIDSIM_CALL_LOG", &config.callLogPath);
    ReadVariable(L"HIDSIM_STALE_AFTER", &value);
    config.staleAfter = ParseCount(value);
    return config;
}

HangSet ReadHang() {
    HangSet hang;
    std::wstring value;
    ReadVariable(L"HIDSIM_HANG", &value);
    if (value.empty()) return hang;
    std::wstring indexes;
    for (const std::wstring& item : Split(value, L',')) {
        // An item starting with a letter is a call name. Anything else, such as "*" or a number,
        // is joined back into a list for ParseIndexes. For example, "send,2,*" holds send by name
        // and every collection by index.
        if (!item.empty() && (std::iswalpha(item[0]) != 0)) {
            std::string name;
            for (const wchar_t c : item) name += static_cast<char>(c);  // names are ASCII
            hang.calls.insert(name);
        } else if (!item.empty()) {
            if (!indexes.empty()) indexes += L',';
            indexes += item;
        }
    }
    hang.collections = ParseIndexes(indexes);
    return hang;
}

}  // namespace HidSim
