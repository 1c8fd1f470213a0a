// Whole files in and out: the tests' logs, values files and fixtures.
#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// The whole file, shared for reading and writing with a process that still writes it;
// empty when missing.
std::string ReadAll(const std::wstring& path);

// The file's lines without their line ends ("\r\n" or "\n"), read the same way.
std::vector<std::string> ReadLines(const std::wstring& path);

// Replaces the file's contents with bytes. False when it could not be written whole.
bool WriteAll(const std::wstring& path, const std::string& bytes);

}  // namespace TestSupport
