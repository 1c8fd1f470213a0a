#include "update/HttpTransfer.h"

#include <wininet.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Text.h"
#include "update/InternetHandle.h"
#include "update/UpdateServer.h"

namespace Corvane {
namespace {

const char kUserAgent[] = "VIZ2.0/PC 5.5.0000";
const char kRequestHeaders[] = "Accept: */*\r\n\r\n";  // 15 bytes, length given
const DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;  // 0x84000100
const DWORD kChunkBytes = 10240;

void CloseInternetHandle(void* handle) { ::InternetCloseHandle(static_cast<HINTERNET>(handle)); }

std::atomic<StopHandleCloser> g_stopCloser{&CloseInternetHandle};

void SetTimeouts(HINTERNET session, DWORD ms) {
    ::InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &ms, sizeof(ms));
    ::InternetSetOptionA(session, INTERNET_OPTION_SEND_TIMEOUT, &ms, sizeof(ms));
    ::InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &ms, sizeof(ms));
}

// The Content-Length the server announced, or ~0 when it sent none.
ULONGLONG AnnouncedLength(HINTERNET request) {
    char text[32] = {};
    DWORD size = sizeof(text) - 1;
    if (!::HttpQueryInfoA(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return ~0ULL;
    ULONGLONG value = 0;
    size_t digits = 0;
    for (const char* c = text; *c >= '0' && *c <= '9' && digits < 19; ++c, ++digits) {
        value = value * 10 + static_cast<ULONGLONG>(*c - '0');
    }
    return digits == 0 ? ~0ULL : value;
}

// The URL WinINet ended at after any redirects.
std::wstring FinalUrl(HINTERNET request) {
    char url[2100] = {};
    DWORD size = sizeof(url) - 1;
    if (!::InternetQueryOptionA(request, INTERNET_OPTION_URL, url, &size)) return std::wstring();
    url[sizeof(url) - 1] = '\0';
    return Base::Widen(url);
}

}  // namespace

std::string HttpFailure::Text() const {
    const char* what = "nothing failed";
    switch (step) {
    case Step::kNone: break;
    case Step::kRefusedUrl: what = "the URL is refused"; break;
    case Step::kStart: what = "no thread for the transfer"; break;
    case Step::kSession: what = "InternetOpen failed"; break;
    case Step::kOpenUrl: what = "InternetOpenUrl failed"; break;
    case Step::kStatus: what = "the server answered HTTP status"; break;
    case Step::kRedirect: what = "redirected to a refused URL"; break;
    case Step::kTooLarge: what = "the body is over the limit"; break;
    case Step::kRead: what = "InternetReadFile failed"; break;
    case Step::kLength: what = "the body's length is not the announced one"; break;
    case Step::kTimeOut: what = "no answer in time"; break;
    case Step::kStopped: what = "stopped"; break;
    case Step::kNotText: what = "the body is no UTF-8 text"; break;
    case Step::kFile: what = "the file could not be written"; break;
    }
    if (code == 0) return what;
    return std::string(what) + " (" + std::to_string(code) + ")";
}

StopHandleCloser SetStopHandleCloser(StopHandleCloser closer) {
    return g_stopCloser.exchange(closer != nullptr ? closer : &CloseInternetHandle);
}

HttpLimits VersionFileLimits() { return HttpLimits{15000, 60000, 64 * 1024}; }

HttpLimits ArchiveLimits() { return HttpLimits{15000, 30 * 60 * 1000, 512ULL * 1024 * 1024}; }

// What the caller and the helper thread share. The helper owns the WinINet handles (as
// locals of its thread function); the caller never touches them.
struct HttpTransfer::Shared {
    enum class State {
        kOpening,        // helper opens the URL
        kOpened,         // opened; waits for a read request
        kReadRequested,  // caller asked for the next piece
        kChunkReady,     // helper delivered a piece in chunk
        kEnded,          // the body is complete
        kFailed,         // opening or a read failed
    };

    std::mutex lock;
    std::condition_variable changed;
    State state = State::kOpening;
    bool abandoned = false;  // the caller gave up; the helper returns at its next look
    std::string chunk;
    ULONGLONG announced = ~0ULL;
    HttpFailure failure;  // why the helper ended in kFailed
    // While the helper waits inside WinINet: the handles of that call, which a stop
    // closes under it (CloseUnderHelper), and whether it did.
    HINTERNET blockedSession = nullptr;
    HINTERNET blockedRequest = nullptr;
    bool closedByCaller = false;

    // Runs call, which may wait a long time inside WinINet on these handles, so that a
    // stop can close them under it. Afterwards the handles the caller closed are given
    // up (released, not closed again). False when the caller gave up before the call.
    template <typename Call>
    bool Blocking(InternetHandle* session, InternetHandle* request, Call call) {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (abandoned) return false;
            blockedSession = session->get();
            blockedRequest = request->get();
        }
        call();
        std::lock_guard<std::mutex> guard(lock);
        if (closedByCaller) {
            if (blockedSession != nullptr) session->release();
            if (blockedRequest != nullptr) request->release();
        }
        blockedSession = nullptr;
        blockedRequest = nullptr;
        return true;
    }

    // On a stop: closes the handles the helper waits on, which is how WinINet on Windows
    // cuts a call short. (Wine's WinINet lets a wait for the answer's headers run on.)
    // Only on a stop, since no transfer is started after it: a handle value closed here
    // cannot have been handed out again when the helper, at the very start of its call,
    // uses it.
    void CloseUnderHelper() {
        HINTERNET session = nullptr;
        HINTERNET request = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (closedByCaller || (blockedSession == nullptr && blockedRequest == nullptr)) return;
            closedByCaller = true;
            session = blockedSession;
            request = blockedRequest;
        }
        const StopHandleCloser close = g_stopCloser.load();
        if (request != nullptr) close(request);
        if (session != nullptr) close(session);
    }

    // The helper thread's whole life.
    static void Run(std::shared_ptr<Shared> shared, std::string url, DWORD stepTimeoutMs) {
        InternetHandle session;
        InternetHandle request;
        ULONGLONG announced = ~0ULL;
        HttpFailure failure;
        const bool opened = OpenUrl(*shared, url, stepTimeoutMs, &session, &request, &announced, &failure);
        {
            std::lock_guard<std::mutex> guard(shared->lock);
            if (shared->abandoned) return;
            shared->announced = announced;
            shared->failure = failure;
            shared->state = opened ? State::kOpened : State::kFailed;
        }
        shared->changed.notify_all();
        if (!opened) return;

        std::string buffer(kChunkBytes, '\0');
        for (;;) {
            {
                std::unique_lock<std::mutex> guard(shared->lock);
                shared->changed.wait(guard, [&] {
                    return shared->abandoned || shared->state == State::kReadRequested;
                });
                if (shared->abandoned) return;
            }
            DWORD got = 0;
            BOOL read = FALSE;
            DWORD readError = 0;
            if (!shared->Blocking(&session, &request, [&] {
                    read = ::InternetReadFile(request.get(), &buffer[0], kChunkBytes, &got);
                    readError = read ? 0 : ::GetLastError();
                })) {
                return;
            }
            State next = State::kChunkReady;
            {
                std::lock_guard<std::mutex> guard(shared->lock);
                if (shared->abandoned) return;
                if (!read) {
                    next = State::kFailed;
                    shared->failure = HttpFailure{HttpFailure::Step::kRead, readError};
                } else if (got == 0) {
                    next = State::kEnded;
                } else {
                    shared->chunk.assign(buffer.data(), got);
                }
                shared->state = next;
            }
            shared->changed.notify_all();
            if (next != State::kChunkReady) return;
        }
    }

    static bool OpenUrl(Shared& shared, const std::string& url, DWORD stepTimeoutMs,
                        InternetHandle* session, InternetHandle* request, ULONGLONG* announced,
                        HttpFailure* failure) {
        auto fail = [failure](HttpFailure::Step step, DWORD code) {
            *failure = HttpFailure{step, code};
            return false;
        };
        DWORD connection = 0;
        ::InternetGetConnectedState(&connection, 0);
        const DWORD access = (connection & INTERNET_CONNECTION_PROXY) != 0
                                 ? INTERNET_OPEN_TYPE_PRECONFIG
                                 : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
        session->reset(::InternetOpenA(kUserAgent, access, nullptr, nullptr, 0));
        if (!*session) return fail(HttpFailure::Step::kSession, ::GetLastError());
        SetTimeouts(session->get(), stepTimeoutMs);
        HINTERNET opened = nullptr;
        DWORD openError = 0;
        // Connecting, sending and waiting for the answer's headers: a silent server keeps
        // the helper here.
        if (!shared.Blocking(session, request, [&] {
                opened = ::InternetOpenUrlA(session->get(), url.c_str(), kRequestHeaders,
                                            static_cast<DWORD>(std::strlen(kRequestHeaders)),
                                            kRequestFlags, 0);
                openError = opened != nullptr ? 0 : ::GetLastError();
            })) {
            return fail(HttpFailure::Step::kStopped, 0);
        }
        request->reset(opened);
        if (!*session) return fail(HttpFailure::Step::kStopped, 0);  // closed under the call
        if (!*request) return fail(HttpFailure::Step::kOpenUrl, openError);

        // Only a 200 answer carries the resource: an error page is not a version file
        // or an archive, whatever its length.
        DWORD status = 0;
        DWORD size = sizeof(status);
        if (!::HttpQueryInfoA(request->get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER,
                              &status, &size, nullptr) ||
            status != HTTP_STATUS_OK) {
            return fail(HttpFailure::Step::kStatus, status);
        }
        if (!IsAcceptableUpdateUrl(FinalUrl(request->get()))) {
            return fail(HttpFailure::Step::kRedirect, 0);
        }
        *announced = AnnouncedLength(request->get());
        return true;
    }
};

HttpTransfer::HttpTransfer() : m_shared(std::make_shared<Shared>()) {}

HttpTransfer::~HttpTransfer() { Abandon(); }

void HttpTransfer::Abandon() {
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->abandoned = true;
    }
    m_shared->changed.notify_all();
    // A stop ends the helper too, where WinINet allows: the program is shutting down.
    if (StopRequested()) m_shared->CloseUnderHelper();
    m_finished = true;
}

void HttpTransfer::Fail(HttpFailure::Step step, DWORD code) {
    if (m_failure.step == HttpFailure::Step::kNone) m_failure = HttpFailure{step, code};
    Abandon();
}

HttpFailure::Step HttpTransfer::WaitFailure() const {
    return StopRequested() ? HttpFailure::Step::kStopped : HttpFailure::Step::kTimeOut;
}

DWORD HttpTransfer::WaitBudgetMs() const {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= m_deadline) return 0;
    const ULONGLONG left = m_deadline - now;
    return left < m_limits.stepTimeoutMs ? static_cast<DWORD>(left) : m_limits.stepTimeoutMs;
}

bool HttpTransfer::StopRequested() const {
    return m_stop != nullptr && ::WaitForSingleObject(m_stop, 0) == WAIT_OBJECT_0;
}

template <typename Done>
bool HttpTransfer::WaitForHelper(std::unique_lock<std::mutex>& guard, Done done) {
    // The stop event cannot be waited on together with the condition: look at it between
    // short waits.
    const DWORD kStopLookMs = 50;
    const ULONGLONG stepEnd = ::GetTickCount64() + WaitBudgetMs();
    for (;;) {
        if (done()) return true;
        const ULONGLONG now = ::GetTickCount64();
        if (now >= stepEnd || StopRequested()) return false;
        const ULONGLONG left = stepEnd - now;
        m_shared->changed.wait_for(
            guard, std::chrono::milliseconds(left < kStopLookMs ? left : kStopLookMs), done);
    }
}

bool HttpTransfer::Open(const std::wstring& url, const HttpLimits& limits, HANDLE stop) {
    const bool first = !m_started;
    m_started = true;
    m_stop = stop;
    if (!first || !IsAcceptableUpdateUrl(url)) {
        Fail(HttpFailure::Step::kRefusedUrl);
        return false;
    }
    if (StopRequested()) {
        Fail(HttpFailure::Step::kStopped);
        return false;
    }
    m_limits = limits;
    m_deadline = ::GetTickCount64() + limits.totalTimeoutMs;
    try {
        std::thread(&Shared::Run, m_shared, Base::Narrow(url), limits.stepTimeoutMs).detach();
    } catch (const std::system_error& error) {
        Fail(HttpFailure::Step::kStart, static_cast<DWORD>(error.code().value()));
        return false;
    }
    std::unique_lock<std::mutex> guard(m_shared->lock);
    const bool answered =
        WaitForHelper(guard, [&] { return m_shared->state != Shared::State::kOpening; });
    const bool opened = answered && m_shared->state == Shared::State::kOpened;
    m_announced = m_shared->announced;
    const HttpFailure helperFailure = m_shared->failure;
    guard.unlock();
    if (!answered) {
        Fail(WaitFailure());
        return false;
    }
    if (!opened) {
        Fail(helperFailure.step, helperFailure.code);
        return false;
    }
    if (m_announced != ~0ULL && m_announced > m_limits.maxBodyBytes) {
        Fail(HttpFailure::Step::kTooLarge);
        return false;
    }
    return true;
}

HttpTransfer::ReadResult HttpTransfer::Read(std::string* chunk) {
    if (!m_started || m_finished) return ReadResult::kFailed;
    std::unique_lock<std::mutex> guard(m_shared->lock);
    m_shared->state = Shared::State::kReadRequested;
    m_shared->changed.notify_all();
    const bool answered = WaitForHelper(
        guard, [&] { return m_shared->state != Shared::State::kReadRequested; });
    const Shared::State state = m_shared->state;
    const HttpFailure helperFailure = m_shared->failure;
    if (answered && state == Shared::State::kChunkReady) {
        chunk->swap(m_shared->chunk);
        m_shared->chunk.clear();
        m_shared->state = Shared::State::kOpened;
    }
    guard.unlock();

    if (!answered) {
        Fail(WaitFailure());
        return ReadResult::kFailed;
    }
    if (state == Shared::State::kFailed) {
        Fail(helperFailure.step, helperFailure.code);
        return ReadResult::kFailed;
    }
    if (state == Shared::State::kEnded) {
        m_finished = true;
        // A connection that closed early ends the body short of its announced length.
        if (m_announced != ~0ULL && m_received != m_announced) {
            Fail(HttpFailure::Step::kLength);
            return ReadResult::kFailed;
        }
        return ReadResult::kEnd;
    }
    m_received += chunk->size();
    if (m_received > m_limits.maxBodyBytes) {
        Fail(HttpFailure::Step::kTooLarge);
        return ReadResult::kFailed;
    }
    if (m_announced != ~0ULL && m_received > m_announced) {
        Fail(HttpFailure::Step::kLength);
        return ReadResult::kFailed;
    }
    return ReadResult::kData;
}

}  // namespace Corvane
