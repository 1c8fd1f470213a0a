// FetchUrlText and DownloadUrlToFile against the update-server stand-in on 127.0.0.1:
// the request they send, bodies of many reads, and servers that answer badly.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/UniqueHandle.h"
#include "support/Files.h"
#include "support/TestPaths.h"
#include "update/HttpFetch.h"
#include "update_fixtures.h"

using namespace Corvane;
using TestSupport::ScratchDir;
using UpdateTests::ClosedPort;
using TestSupport::ReadAll;
using UpdateTests::ServerUrl;
using TestSupport::WriteAll;

namespace {

// Short waits so the stalling answers end the test quickly (the stand-in holds them until
// it stops). The product waits 15 s per step; the wait is a parameter for this reason.
HttpLimits Impatient(HttpLimits limits) {
    limits.stepTimeoutMs = 2000;
    limits.totalTimeoutMs = 20000;
    return limits;
}

class Transfer : public ::testing::Test {
protected:
    void SetUp() override {
        m_server = ServerUrl();
        ASSERT_FALSE(m_server.empty()) << "the update-server stand-in is not running";
    }
    std::wstring m_server;
};

TEST_F(Transfer, SendsTheUpdateRequest) {
    std::wstring echo;
    ASSERT_TRUE(FetchUrlText(m_server + L"/-/echo/check", echo));
    EXPECT_EQ(0u, echo.find(L"GET /-/echo/check HTTP/1.1\r\n")) << echo;
    EXPECT_NE(std::wstring::npos, echo.find(L"User-Agent: VIZ2.0/PC 5.5.0000\r\n")) << echo;
    EXPECT_NE(std::wstring::npos, echo.find(L"Accept: */*\r\n")) << echo;
    EXPECT_NE(std::wstring::npos, echo.find(L"Pragma: no-cache\r\n")) << echo;  // INTERNET_FLAG_PRAGMA_NOCACHE
}

TEST_F(Transfer, TextOfManyReadsIsDecodedAsUtf8) {
    std::wstring expected;
    for (int i = 0; i < 4000; ++i) expected += L"0123456789\u20ac";
    std::wstring text;
    ASSERT_TRUE(FetchUrlText(m_server + L"/text/chunks.txt", text));
    EXPECT_EQ(expected, text);

    ASSERT_TRUE(FetchUrlText(m_server + L"/text/zero.txt", text));
    EXPECT_EQ(L"1.0", text);  // the text ends at the first zero byte
}

struct FailureCase {
    const wchar_t* path;  // below the server; null for the refusing port
    const char* what;
    HttpFailure::Step step;  // the cause a fetch keeps
};

const FailureCase kFailures[] = {
    {nullptr, "connection refused", HttpFailure::Step::kOpenUrl},
    {L"/-/status/404/sw-newer/m21x/software/version", "a valid version under status 404",
     HttpFailure::Step::kStatus},
    {L"/-/status/500/x", "an error page", HttpFailure::Step::kStatus},
    {L"/-/stall/3/text/chunks.txt", "a body that stalls after 3 bytes", HttpFailure::Step::kTimeOut},
    {L"/-/hang/x", "no answer at all", HttpFailure::Step::kTimeOut},
    {L"/-/short/3/text/chunks.txt", "a body shorter than announced", HttpFailure::Step::kLength},
    {L"/-/big/1048576/x", "1 MiB announced", HttpFailure::Step::kTooLarge},
    {L"/-/stream/1048576/x", "1 MiB without a length", HttpFailure::Step::kTooLarge},
};

TEST_F(Transfer, FailedFetchLeavesTheTextAlone) {
    ClosedPort refusing;
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.what);
        std::wstring text = L"unchanged";
        const std::wstring url = c.path != nullptr ? m_server + c.path : refusing.Url() + L"/version";
        HttpFailure failure;
        EXPECT_FALSE(FetchUrlText(url, text, Impatient(VersionFileLimits()), nullptr, &failure));
        EXPECT_EQ(L"unchanged", text);
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(failure.step)) << failure.Text();
    }
    // Not the loopback address over plain http: refused without a request.
    std::wstring text = L"unchanged";
    HttpFailure failure;
    EXPECT_FALSE(FetchUrlText(L"http://update.halvex.example/m21x/software/version", text,
                              VersionFileLimits(), nullptr, &failure));
    EXPECT_EQ(L"unchanged", text);
    EXPECT_EQ(static_cast<int>(HttpFailure::Step::kRefusedUrl), static_cast<int>(failure.step));
}

TEST_F(Transfer, DownloadWritesTheBodyByteForByteReplacingAFile) {
    ScratchDir scratch(L"download");
    const std::wstring path = scratch.path() + L"pattern.bin";
    ASSERT_TRUE(WriteAll(path, "an older file"));
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);

    ASSERT_TRUE(DownloadUrlToFile(m_server + L"/bin/pattern.bin", path));
    std::string expected;
    for (int i = 0; i < 300000; ++i) expected += static_cast<char>((i * 7 + i / 256) % 256);
    EXPECT_TRUE(expected == ReadAll(path)) << "the file differs from the served body";
}

TEST_F(Transfer, FailedDownloadLeavesNoFile) {
    ScratchDir scratch(L"download-failures");
    const std::wstring path = scratch.path() + L"archive.zip";
    HttpLimits limits = Impatient(ArchiveLimits());
    limits.maxBodyBytes = 64 * 1024;  // so the oversized bodies are small to serve
    ClosedPort refusing;
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.what);
        const std::wstring url = c.path != nullptr ? m_server + c.path : refusing.Url() + L"/a.zip";
        EXPECT_FALSE(DownloadUrlToFile(url, path, limits));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
    }
}

TEST_F(Transfer, AStopEndsAStalledTransferWithoutWaitingOutItsLimits) {
    ScratchDir scratch(L"download-stop");
    const std::wstring path = scratch.path() + L"archive.zip";
    HttpLimits patient = ArchiveLimits();
    patient.stepTimeoutMs = 120000;  // far longer than the test may take
    HANDLE stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, stop);

    const struct {
        const wchar_t* path;
        const char* what;
    } cases[] = {
        {L"/-/hang/x", "while waiting for the answer"},
        {L"/-/stall/3/bin/pattern.bin", "while waiting for more of the body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::ResetEvent(stop);
        std::thread stopper([stop] {
            ::Sleep(500);
            ::SetEvent(stop);
        });
        const ULONGLONG start = ::GetTickCount64();
        EXPECT_FALSE(DownloadUrlToFile(m_server + c.path, path, patient, stop));
        const ULONGLONG spent = ::GetTickCount64() - start;
        stopper.join();
        EXPECT_LT(spent, patient.stepTimeoutMs / 4) << "the stop did not end the transfer";
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(path.c_str()));
    }

    // Already set: nothing is fetched.
    std::wstring text = L"unchanged";
    EXPECT_FALSE(FetchUrlText(m_server + L"/text/chunks.txt", text, VersionFileLimits(), stop));
    EXPECT_EQ(L"unchanged", text);
    ::CloseHandle(stop);
}

std::atomic<int> g_stopCloses{0};

void CountingCloser(void* handle) {
    ++g_stopCloses;
    ::InternetCloseHandle(static_cast<HINTERNET>(handle));
}

// A stop closes the WinINet handles under the call the helper waits in: on Windows that
// ends the call, and with it the helper thread and the connection, at once. Under Wine a
// call that waits for the answer's headers runs on after the close, so the closes are
// counted as they are made (the closer still closes). A transfer that runs out of time is
// only abandoned: transfers may follow it, and a handle value closed under a helper could
// be handed out to one of them before the helper uses it.
TEST_F(Transfer, AStopClosesTheHandlesTheHelperWaitsOn) {
    const StopHandleCloser before = SetStopHandleCloser(&CountingCloser);
    HttpLimits patient = VersionFileLimits();
    patient.stepTimeoutMs = 120000;
    const Base::UniqueHandle stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(stop.valid());
    const struct {
        const wchar_t* path;
        int closes;  // the session, and the request once it is open
    } cases[] = {
        {L"/-/hang/x", 1},
        {L"/-/stall/3/text/chunks.txt", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path);
        g_stopCloses = 0;
        ::ResetEvent(stop.get());
        std::thread stopper([&stop] {
            ::Sleep(500);
            ::SetEvent(stop.get());
        });
        std::wstring text;
        EXPECT_FALSE(FetchUrlText(m_server + c.path, text, patient, stop.get()));
        stopper.join();
        EXPECT_EQ(c.closes, g_stopCloses.load());
    }
    g_stopCloses = 0;
    std::wstring text;
    HttpFailure failure;
    EXPECT_FALSE(FetchUrlText(m_server + L"/-/stall/3/text/chunks.txt", text, Impatient(VersionFileLimits()),
                              nullptr, &failure));
    EXPECT_EQ(HttpFailure::Step::kTimeOut, failure.step);
    EXPECT_EQ(0, g_stopCloses.load()) << "a time-out closed the handles under the helper";
    SetStopHandleCloser(before);
}

}  // namespace
