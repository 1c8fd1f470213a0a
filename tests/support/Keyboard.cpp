/*
 * Builds INPUT records for SendInput, a press and a release for each key or character, and sends
 * them in one call.
 */
#include "support/Keyboard.h"

#include <vector>

namespace TestSupport {

bool SendKey(WORD virtualKey) {
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = virtualKey;
        // Both events carry the virtual key and its scan code in the current layout; only the
        // second one is marked as a release.
        key.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return ::SendInput(2, keys, sizeof(INPUT)) == 2;
}

bool TypeText(const std::wstring& text) {
    std::vector<INPUT> keys;
    for (const wchar_t c : text) {
        INPUT key = {};
        key.type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the character goes in wScan and wVk stays 0; "hi" becomes four
        // events: h down, h up, i down, i up.
        key.ki.wScan = c;
        key.ki.dwFlags = KEYEVENTF_UNICODE;
        keys.push_back(key);
        key.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        keys.push_back(key);
    }
    // Empty text sends nothing and counts as success.
    if (keys.empty()) return true;
    return ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)) == keys.size();
}

}  // namespace TestSupport
