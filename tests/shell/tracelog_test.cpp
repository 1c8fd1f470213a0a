// Trace lines: exact format, the level threshold, the length limit, whole lines from
// two threads, the size cap of the file and its roll-over, and the links the trace refuses
// to write through.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdarg>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/TraceLog.h"
#include "support/Files.h"
#include "support/TestPaths.h"
#include "support/UnixLink.h"

using Corvane::AttachTraceFile;
using Corvane::DetachTraceFile;
using Corvane::TraceLog;
using TestSupport::ReadLines;
using TestSupport::ScratchDir;

namespace {

std::string Format(int level, const SYSTEMTIME& time, const char* format, ...) {
    char line[Corvane::kTraceLineSize];
    va_list args;
    va_start(args, format);
    const size_t length = Corvane::FormatTraceLine(line, level, time, format, args);
    va_end(args);
    EXPECT_EQ(length, std::string(line).size());
    return line;
}

SYSTEMTIME Time(WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD ms) {
    SYSTEMTIME t = {};
    t.wYear = 2026;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    t.wMilliseconds = ms;
    return t;
}

void WriteFileText(const std::wstring& path, const std::string& text) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
    ASSERT_EQ(text.size(), written);
}

// Attaches the trace to a scratch file for one test.
class TraceFileTest : public ::testing::Test {
protected:
    TraceFileTest() : m_scratch(L"trace"), m_path(m_scratch.path() + L"trace.log") {}
    ~TraceFileTest() override { DetachTraceFile(); }

    ScratchDir m_scratch;
    std::wstring m_path;
};

}  // namespace

TEST(TraceLineFormat, StampsLevelAndMessage) {
    struct Case {
        int level;
        SYSTEMTIME time;
        const char* expected;
    } cases[] = {
        {2, Time(3, 7, 14, 5, 9, 42), "[03-07 14:05:09.042][Info ]cpu_temperatures: 45.900000"},
        {0, Time(12, 31, 23, 59, 59, 999), "[12-31 23:59:59.999][Trace]cpu_temperatures: 45.900000"},
        {1, Time(1, 1, 0, 0, 0, 0), "[01-01 00:00:00.000][Debug]cpu_temperatures: 45.900000"},
        {3, Time(6, 9, 8, 7, 6, 5), "[06-09 08:07:06.005][Warn ]cpu_temperatures: 45.900000"},
        {4, Time(6, 9, 8, 7, 6, 50), "[06-09 08:07:06.050][Error]cpu_temperatures: 45.900000"},
        {5, Time(6, 9, 8, 7, 6, 500), "[06-09 08:07:06.500][Fatal]cpu_temperatures: 45.900000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, Format(c.level, c.time, "cpu_temperatures: %f", 45.9));
    }
}

TEST(TraceLineFormat, LongMessageIsCutSoTheLineStaysWithin255) {
    const std::string message(400, 'x');
    const std::string line = Format(2, Time(3, 7, 14, 5, 9, 42), "%s", message.c_str());
    EXPECT_EQ(255u, line.size());
    EXPECT_EQ("[03-07 14:05:09.042][Info ]xxx", line.substr(0, 30));
}

TEST_F(TraceFileTest, LevelsBelowInfoWriteNothing) {
    AttachTraceFile(m_path);
    TraceLog(0, "trace %d", 0);
    TraceLog(1, "debug %d", 1);
    EXPECT_TRUE(ReadLines(m_path).empty());

    for (int level = 2; level <= 5; ++level) TraceLog(level, "level %d", level);
    const std::vector<std::string> lines = ReadLines(m_path);
    ASSERT_EQ(4u, lines.size());
    const char* names[] = {"[Info ]level 2", "[Warn ]level 3", "[Error]level 4", "[Fatal]level 5"};
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(names[i], lines[i].substr(20)) << lines[i];
    }
}

TEST_F(TraceFileTest, LinesFromTwoThreadsNeverInterleave) {
    AttachTraceFile(m_path, 64 * 1024 * 1024);
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    const int perThread = 400;
    auto writer = [perThread](const std::string* text) {
        for (int i = 0; i < perThread; ++i) TraceLog(2, "%s", text->c_str());
    };
    std::thread first(writer, &a);
    std::thread second(writer, &b);
    first.join();
    second.join();

    int countA = 0;
    int countB = 0;
    for (const std::string& line : ReadLines(m_path)) {
        const std::string body = line.substr(27);
        if (body == a) {
            ++countA;
        } else if (body == b) {
            ++countB;
        } else {
            ADD_FAILURE() << "mixed line: " << line;
            break;
        }
    }
    EXPECT_EQ(perThread, countA);
    EXPECT_EQ(perThread, countB);
}

TEST_F(TraceFileTest, FileRollsOverAndKeepsTheNewestLines) {
    const size_t cap = 2000;
    AttachTraceFile(m_path, cap);
    for (int i = 0; i < 200; ++i) TraceLog(2, "line %03d", i);

    const std::vector<std::string> current = ReadLines(m_path);
    const std::vector<std::string> previous = ReadLines(m_scratch.path() + L"trace.1.log");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(previous.empty());
    EXPECT_EQ("line 199", current.back().substr(27));
    // The older file ends right where the current one begins.
    const int lastOld = std::stoi(previous.back().substr(32));
    const int firstNew = std::stoi(current.front().substr(32));
    EXPECT_EQ(lastOld + 1, firstNew);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &data));
    EXPECT_LE(data.nFileSizeLow, cap);
}

// A roll-over renames the open file to the ".1" name (replacing an older one) and starts a
// new file: the ".1" file holds the earlier run's lines and the old ones, the new file the
// new ones.
TEST_F(TraceFileTest, RollOverMovesTheOldLinesAsideAndStartsANewFile) {
    std::string earlier;
    for (int i = 0; i < 10; ++i) earlier += "earlier " + std::to_string(i) + "\r\n";  // 110 bytes
    WriteFileText(m_path, earlier);
    WriteFileText(m_scratch.path() + L"trace.1.log", "stale\r\n");

    // Each line is 37 bytes with its line end: two more fit, the third starts a new file.
    AttachTraceFile(m_path, earlier.size() + 2 * 37);
    for (int i = 0; i < 5; ++i) TraceLog(2, "line %03d", i);

    std::vector<std::string> previous = ReadLines(m_scratch.path() + L"trace.1.log");
    ASSERT_EQ(12u, previous.size());
    EXPECT_EQ("earlier 0", previous.front());
    EXPECT_EQ("earlier 9", previous[9]);
    EXPECT_EQ("line 000", previous[10].substr(27));
    EXPECT_EQ("line 001", previous[11].substr(27));
    const std::vector<std::string> current = ReadLines(m_path);
    ASSERT_EQ(3u, current.size());
    for (size_t i = 0; i < current.size(); ++i) {
        EXPECT_EQ("line 00" + std::to_string(i + 2), current[i].substr(27));
    }
}

// A hard link in place of the trace file would turn the elevated program's appends into
// writes to whatever file it names: a trace file with another name is refused.
TEST_F(TraceFileTest, TraceFileWithASecondNameIsRefused) {
    ScratchDir elsewhere(L"trace target");
    const std::wstring target = elsewhere.path() + L"precious.txt";
    WriteFileText(target, "precious\r\n");
    ASSERT_TRUE(::CreateHardLinkW(m_path.c_str(), target.c_str(), nullptr));

    AttachTraceFile(m_path, 100);
    for (int i = 0; i < 5; ++i) TraceLog(2, "line %03d", i);
    DetachTraceFile();

    EXPECT_EQ(std::vector<std::string>{"precious"}, ReadLines(target));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((m_scratch.path() + L"trace.1.log").c_str()));
}

// A link in place of the folder or the file, or a trace "file" that is a folder, gets no
// line, and nothing is written where a link points; with nothing of that the same steps
// do write. The links are Unix links (see UnixLink.h): Wine opens their targets even when
// asked for the link itself, and the trace sees by the opened handle's final path that it
// is not where it asked to be.
TEST_F(TraceFileTest, LinkOrNoPlainFileInPlaceOfTheTraceOrItsFolderIsRefused) {
    ScratchDir elsewhere(L"trace-target");
    const std::wstring victim = elsewhere.path() + L"trace.log";
    struct Case {
        const char* what;
        std::wstring path;  // where the trace is attached
        bool written;
    } cases[] = {
        {"folder is a link", m_scratch.path() + L"linked\\trace.log", false},
        {"file is a link", m_path, false},
        {"file is a folder", m_scratch.path() + L"folder.log", false},
        {"plain file in a plain folder", m_scratch.path() + L"plain.log", true},
    };
    ASSERT_TRUE(TestSupport::MakeUnixLink(m_scratch.path() + L"linked", elsewhere.path()));
    ASSERT_TRUE(::CreateDirectoryW(cases[2].path.c_str(), nullptr));
    WriteFileText(victim, "earlier\r\n");
    ASSERT_TRUE(TestSupport::MakeUnixLink(m_path, victim));
    WriteFileText(cases[3].path, "earlier\r\n");
    for (const Case& c : cases) {
        AttachTraceFile(c.path);
        TraceLog(2, "line");
        DetachTraceFile();
        EXPECT_EQ(std::vector<std::string>{"earlier"}, ReadLines(victim)) << c.what;
        if (c.written) {
            const std::vector<std::string> lines = ReadLines(c.path);
            ASSERT_EQ(2u, lines.size()) << c.what;
            EXPECT_EQ("earlier", lines.front()) << c.what;
        }
    }
    EXPECT_TRUE(TestSupport::RemoveUnixLink(m_path));
    EXPECT_TRUE(TestSupport::RemoveUnixLink(m_scratch.path() + L"linked"));
}

// A parent of the trace's folder renamed and another folder put in its place: the
// elevated program creates, renames or writes nothing in the one put in its place, whose
// files an ordinary process could have chosen; the lines written before stay in the folder
// the trace attached to, now under the new name. (Windows goes on writing, rolling over
// and starting new files there; Wine resolves names relative to the held folder through
// the path it was opened at, so there the trace refuses the file and stops.)
TEST_F(TraceFileTest, FolderReplacedUnderAParentGetsNothing) {
    const std::wstring parent = m_scratch.path() + L"parent";
    const std::wstring moved = m_scratch.path() + L"moved";
    ASSERT_TRUE(::CreateDirectoryW(parent.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((parent + L"\\logs").c_str(), nullptr));
    const std::wstring path = parent + L"\\logs\\trace.log";

    AttachTraceFile(path, 100);
    TraceLog(2, "line %03d", 0);
    ASSERT_TRUE(::MoveFileW(parent.c_str(), moved.c_str()));
    ASSERT_TRUE(::CreateDirectoryW(parent.c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW((parent + L"\\logs").c_str(), nullptr));
    WriteFileText(path, "planted\r\n");
    for (int i = 1; i < 6; ++i) TraceLog(2, "line %03d", i);  // rolls over twice
    DetachTraceFile();

    EXPECT_EQ(std::vector<std::string>{"planted"}, ReadLines(path));
    EXPECT_EQ(std::vector<std::wstring>{L"trace.log"}, [&] {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW((parent + L"\\logs\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (found.cFileName[0] != L'.') names.push_back(found.cFileName);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }());
    std::vector<std::string> lines = ReadLines(moved + L"\\logs\\trace.1.log");
    const std::vector<std::string> current = ReadLines(moved + L"\\logs\\trace.log");
    lines.insert(lines.end(), current.begin(), current.end());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("line 000", lines.front().substr(27));
}
