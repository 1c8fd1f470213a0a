// What the update tests share: the fixture tree that CTest builds before them (see
// make_fixtures.py), the address of the update-server stand-in, the files and folders
// below a folder, and a port that refuses connections.
#pragma once

#include <windows.h>

#include <cstdint>

#include <string>
#include <vector>

namespace UpdateTests {

std::wstring FixturesDir();                          // ends with a backslash
std::wstring ZipFixture(const std::wstring& name);   // FixturesDir() + "zips\\" + name

// "http://127.0.0.1:<port>" of the running stand-in (from its port file); empty when
// it does not run.
std::wstring ServerUrl();


// Paths of every file below folder, relative to it, in any order.
std::vector<std::wstring> FilesBelow(const std::wstring& folder);

// Names of the folders directly in folder, in any order.
std::vector<std::wstring> FoldersIn(const std::wstring& folder);

// The per-machine folder in which the program makes a new work folder for each update,
// unpacks and starts it ("...\\ProgramData\\Halvex\\update\\").
std::wstring MachineUpdatesFolder();

// The file name in a work folder of MachineUpdatesFolder() that is not among earlier
// (FoldersIn before the update); empty while there is none.
std::wstring InNewWorkFolder(const std::vector<std::wstring>& earlier, const std::wstring& name);

// A loopback port that refuses connections for the object's life: bound, never listening.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    std::wstring Url() const;  // "http://127.0.0.1:<port>"

private:
    uintptr_t m_socket;  // owned SOCKET
    int m_port = 0;
};

}  // namespace UpdateTests
