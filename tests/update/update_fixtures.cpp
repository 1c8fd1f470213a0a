#include <winsock2.h>

#include "update_fixtures.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdlib>

#include "support/Files.h"

namespace UpdateTests {

std::wstring FixturesDir() { return UPDATE_FIXTURES_W; }

std::wstring ZipFixture(const std::wstring& name) { return FixturesDir() + L"zips\\" + name; }

std::wstring ServerUrl() {
    const std::string text = TestSupport::ReadAll(FixturesDir() + L"server.port");
    const int port = std::atoi(text.c_str());
    if (port <= 0) return std::wstring();
    return L"http://127.0.0.1:" + std::to_wstring(port);
}

namespace {

// folder ends with a backslash; prefix grows with each level, so a file two folders down is
// recorded as "dir\\sub\\deep.txt".
void CollectFiles(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>* files) {
    WIN32_FIND_DATAW data;
    const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CollectFiles(folder + name + L"\\", prefix + name + L"\\", files);
        } else {
            files->push_back(prefix + name);
        }
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
}

}  // namespace

std::vector<std::wstring> FilesBelow(const std::wstring& folder) {
    std::vector<std::wstring> files;
    std::wstring base = folder;
    // Either "C:\\a" or "C:\\a\\" becomes the search pattern "C:\\a\\*".
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    CollectFiles(base, L"", &files);
    return files;
}

std::vector<std::wstring> FoldersIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\') base += L'\\';
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((base + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name != L"." && name != L"..") {
            names.push_back(name);
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

ClosedPort::ClosedPort() : m_socket(INVALID_SOCKET) {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; the socket is bound but never listens, so
    // connections to it are refused. If bind fails, m_port stays 0.
    address.sin_port = 0;
    if (m_socket != INVALID_SOCKET &&
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        int size = sizeof(address);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
}

ClosedPort::~ClosedPort() {
    if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
    ::WSACleanup();
}

std::wstring ClosedPort::Url() const { return L"http://127.0.0.1:" + std::to_wstring(m_port); }

std::wstring MachineUpdatesFolder() {
    wchar_t base[MAX_PATH + 1] = {};
    ::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, base);
    return std::wstring(base) + L"\\Halvex\\update\\";
}

std::wstring InNewWorkFolder(const std::vector<std::wstring>& earlier, const std::wstring& name) {
    for (const std::wstring& folder : FoldersIn(MachineUpdatesFolder())) {
        // The first folder absent from earlier wins; with several new folders the pick follows the
        // search order.
        if (std::find(earlier.begin(), earlier.end(), folder) == earlier.end()) {
            return MachineUpdatesFolder() + folder + L"\\" + name;
        }
    }
    return std::wstring();
}

}  // namespace UpdateTests
