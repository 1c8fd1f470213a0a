/*
 * Implements the two fetch calls on top of a single HttpTransfer each: open, pull chunks with Read
 * until kEnd or kFailed, and copy the transfer's or the file system's cause into the optional
 * failure. FetchUrlText gathers the whole body in memory before widening it, while
 * DownloadUrlToFile streams each chunk straight into a freshly created file and deletes that file
 * on any failure.
 */
#include "update/HttpFetch.h"

#include <windows.h>

#include <cstring>

#include "base/Text.h"
#include "base/UniqueHandle.h"
#include "update/FileOps.h"

namespace Corvane {
namespace {

// Stores the cause, when the caller asked for it, and fails.
bool Failed(HttpFailure* failure, const HttpFailure& cause) {
    if (failure != nullptr) *failure = cause;
    return false;
}

bool FileFailed(HttpFailure* failure) {
    // GetLastError is read here, straight after the failing file call, before another call can
    // overwrite it.
    return Failed(failure, HttpFailure{HttpFailure::Step::kFile, ::GetLastError()});
}

}  // namespace

bool FetchUrlText(const std::wstring& url, std::wstring& out, const HttpLimits& limits,
                  HANDLE stop, HttpFailure* failure) {
    HttpTransfer transfer;
    if (!transfer.Open(url, limits, stop)) return Failed(failure, transfer.Failure());
    std::string body;
    std::string chunk;
    for (;;) {
        const HttpTransfer::ReadResult result = transfer.Read(&chunk);
        if (result == HttpTransfer::ReadResult::kFailed) return Failed(failure, transfer.Failure());
        if (result == HttpTransfer::ReadResult::kEnd) break;
        body += chunk;
    }
    // The text ends at the first zero byte.
    body.resize(std::strlen(body.c_str()));
    std::wstring text;
    // An empty body is a valid empty text; only a non-empty body that widens to nothing is treated
    // as not UTF-8.
    if (!body.empty()) {
        text = Base::Widen(body);
        if (text.empty()) return Failed(failure, HttpFailure{HttpFailure::Step::kNotText, 0});
    }
    // Assigned only after every check passed, so a failure leaves out unchanged.
    out = text;
    return true;
}

bool DownloadUrlToFile(const std::wstring& url, const std::wstring& path, const HttpLimits& limits,
                       HANDLE stop, HttpFailure* failure) {
    HttpTransfer transfer;
    if (!transfer.Open(url, limits, stop)) return Failed(failure, transfer.Failure());
    // Removing only after Open succeeded means an unreachable URL leaves any existing file
    // untouched.
    if (!RemoveFileIfPresent(path)) return FileFailed(failure);
    // CREATE_NEW after the delete: a name that came back meanwhile (or a link that could
    // not be removed) is never written through. No sharing while the body comes in.
    Base::UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return FileFailed(failure);

    bool complete = false;
    HttpFailure cause;
    std::string chunk;
    for (;;) {
        const HttpTransfer::ReadResult result = transfer.Read(&chunk);
        if (result == HttpTransfer::ReadResult::kFailed) {
            cause = transfer.Failure();
            break;
        }
        if (result == HttpTransfer::ReadResult::kEnd) {
            complete = true;
            break;
        }
        DWORD written = 0;
        // A short write counts as a failure just like a failing one.
        if (!::WriteFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &written,
                         nullptr) ||
            written != chunk.size()) {
            cause = HttpFailure{HttpFailure::Step::kFile, ::GetLastError()};
            break;
        }
    }
    // Closed before DeleteFileW because the file was opened without sharing, which would make the
    // delete fail.
    file.reset();
    if (!complete) {
        ::DeleteFileW(path.c_str());
        return Failed(failure, cause);
    }
    return true;
}

}  // namespace Corvane
