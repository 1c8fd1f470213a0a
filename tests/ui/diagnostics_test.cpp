// The program's diagnostics (InstallDiagnostics): a broken invariant of the program and
// one inside the library each end as an Error line of the trace file, and the library's
// own lines keep their level.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "device/CThreadBasic.h"
#include "shell/TraceLog.h"
#include "support/Files.h"
#include "support/TestPaths.h"
#include "ui/Diagnostics.h"
#include "vela/Manager.h"

namespace {

// The message parts of the trace's lines from at on, behind "[MM-DD hh:mm:ss.mmm]".
std::vector<std::string> Messages(const std::wstring& trace) {
    std::vector<std::string> messages;
    for (const std::string& line : TestSupport::ReadLines(trace)) {
        const size_t at = line.find("][");
        messages.push_back(at == std::string::npos ? line : line.substr(at + 1));
    }
    return messages;
}

class DiagnosticsTest : public ::testing::Test {
protected:
    DiagnosticsTest() : m_scratch(L"diagnostics"), m_trace(m_scratch.path() + L"trace.log") {
        Corvane::InstallDiagnostics();
        Corvane::AttachTraceFile(m_trace);
    }
    ~DiagnosticsTest() override { Corvane::DetachTraceFile(); }

    TestSupport::ScratchDir m_scratch;
    std::wstring m_trace;
};

// A worker whose passes do nothing.
class IdleWorker : public Corvane::CThreadBasic {
public:
    ~IdleWorker() override { StopWorker(); }
    void RunPass() override {}
};

bool StartsWith(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

}  // namespace

TEST_F(DiagnosticsTest, AWorkerStartedTwiceIsAnErrorLineAndKeepsItsThread) {
    IdleWorker worker;
    ASSERT_TRUE(worker.StartWorker());
    EXPECT_TRUE(Messages(m_trace).empty());
    EXPECT_TRUE(worker.StartWorker());
    EXPECT_TRUE(worker.IsWorkerRunning());
    worker.StopWorker();
    EXPECT_FALSE(worker.IsWorkerRunning());

    const std::vector<std::string> messages = Messages(m_trace);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], "[Error]m_running.load() != 0 at CThreadBasic.cpp:"))
        << messages[0];
}

TEST_F(DiagnosticsTest, ACheckInsideTheLibraryIsAnErrorLine) {
    Vela::M_Trace(nullptr);  // the library's trace refuses a line without a format
    const std::vector<std::string> messages = Messages(m_trace);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], "[Error]Vela: format == nullptr at Manager.cpp:"))
        << messages[0];
}

TEST_F(DiagnosticsTest, TheLibrarysLinesKeepTheirLevelAndAreCutAtTheLineSize) {
    Vela::M_Trace(L"%d apples, %ls", 3, L"pe\u00e4r");
    Vela::M_TraceLevel(Vela::MTraceWarn, L"warned %ls", L"once");
    Vela::M_TraceLevel(Vela::MTraceError, L"%ls", std::wstring(400, L'x').c_str());
    const std::vector<std::string> messages = Messages(m_trace);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "[Info ]Vela: 3 apples, pe\xc3\xa4r");  // UTF-8 in the file
    EXPECT_EQ(messages[1], "[Warn ]Vela: warned once");
    EXPECT_TRUE(StartsWith(messages[2], "[Error]Vela: xxxx"));
    EXPECT_LT(messages[2].size(), 256u);
}

TEST_F(DiagnosticsTest, WithoutASinkTheLibrarysLinesAndChecksAreDropped) {
    Vela::M_SetTraceSink(nullptr);
    Vela::M_Trace(L"dropped");
    Vela::M_Trace(nullptr);
    EXPECT_TRUE(Messages(m_trace).empty());
}
