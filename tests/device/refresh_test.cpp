// The refresh pass end to end: a CPU reading written into the sensor record reaches
// hidsim's display as the 65-byte report, the window's readout as the shown value,
// the trace as two lines, and the window as a repaint request.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "device/DeviceLink.h"
#include "shell/TraceLog.h"
#include "support/Files.h"
#include "support/TestPaths.h"
#include "ui/MainWindowLayout.h"
#include "ui/WindowReadout.h"
#include "vela/Manager.h"

using Corvane::DeviceLink;
using DeviceTest::Hidsim;
using DeviceTest::ReportHex;
using DeviceTest::SensorRecordWriter;

namespace {

// The message part of each trace line, behind "[MM-DD hh:mm:ss.mmm][Info ]".
std::vector<std::string> TraceMessages(const std::wstring& path) {
    std::vector<std::string> messages;
    for (const std::string& line : DeviceTest::ReadLines(path)) {
        const size_t at = line.find("][Info ]");
        messages.push_back(at == std::string::npos ? line : line.substr(at + 8));
    }
    return messages;
}

bool HasUpdateRegion(HWND window) { return ::GetUpdateRect(window, nullptr, FALSE) != FALSE; }

// One display, the record mapped by a connect, the trace in a scratch file, and a
// window's readout for the pass to hand its value to.
class RefreshTest : public ::testing::Test {
protected:
    RefreshTest()
        : m_sim(L"1A2C:444D:FF01:1"), m_scratch(L"refresh"), m_trace(m_scratch.path() + L"trace.log"),
          m_link(nullptr) {
        // Shown: a hidden window collects no update region.
        m_window = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"readout",
                                     WS_POPUP, 0, 0, Corvane::kMainWindowWidth,
                                     Corvane::kMainWindowHeight, nullptr, nullptr, nullptr, nullptr);
        ::ShowWindow(m_window, SW_SHOWNOACTIVATE);
        m_readout.SetWindow(m_window);
        m_link.SetReadout(&m_readout);
        m_link.ConnectDisplay();
        Corvane::AttachTraceFile(m_trace);
    }
    ~RefreshTest() override {
        Corvane::DetachTraceFile();
        ::DestroyWindow(m_window);
    }

    // Sets up one refresh: clean logs, the window painted, the readout unset.
    void Prepare(float celsius, bool fahrenheit) {
        m_record.SetCpuTemperature(celsius);
        m_link.SetFahrenheit(fahrenheit);
        m_sim.ClearLogs();
        Corvane::DetachTraceFile();
        ::DeleteFileW(m_trace.c_str());
        Corvane::AttachTraceFile(m_trace);
        ::ValidateRect(m_window, nullptr);
        Vela::Manager::SetCPUTemp(-1.0f);
    }

    Hidsim m_sim;
    SensorRecordWriter m_record;
    TestSupport::ScratchDir m_scratch;
    std::wstring m_trace;
    DeviceLink m_link;
    HWND m_window = nullptr;
    Corvane::WindowReadout m_readout;  // the main window's: stores the value, repaints
};

}  // namespace

TEST_F(RefreshTest, AReadingReachesDisplayReadoutTraceAndWindow) {
    struct Case {
        float celsius;
        bool fahrenheit;
        int shown;
        const char* head;  // report bytes 0 to 5
        const char* traced;
    } cases[] = {
        {45.9f, false, 45, "07ffff000405", "45.900000"},
        {45.9f, true, 113, "07ffff010103", "45.900000"},   // 45 -> 113
        {46.0f, true, 114, "07ffff010104", "46.000000"},   // 114.8 -> 114
        {5.5f, false, 5, "07ffff000005", "5.500000"},
        {150.0f, false, 150, "07ffff010500", "150.000000"},
        {100.0f, true, 199, "07ffff010909", "100.000000"},  // 212 capped
        {0.4f, false, 0, "07ffff000000", "0.400000"},      // not 0.0: a reading of 0
        // The display shows 0 ... 199: lower and huge readings are clamped.
        {-5.0f, false, 0, "07ffff000000", "-5.000000"},
        {-3.7f, true, 26, "07ffff000206", "-3.700000"},   // -3 -> 26.6
        {-40.0f, true, 0, "07ffff000000", "-40.000000"},
        {1e30f, false, 199, "07ffff010909", "1000000000000000019884624838656.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traced);
        Prepare(c.celsius, c.fahrenheit);
        EXPECT_TRUE(m_link.FeedDisplays());
        EXPECT_EQ(m_sim.ReportLines(),
                  (std::vector<std::string>{"send 0 65 " + ReportHex(c.head, 65)}));
        EXPECT_EQ(Vela::Manager::GetCPUTemp(), static_cast<float>(c.shown));
        const std::string digits = "buffer[3]: " + std::to_string(c.shown / 100) +
                                   ", buffer[4]: " + std::to_string(c.shown / 10 % 10) +
                                   ", buffer[5]: " + std::to_string(c.shown % 10);
        EXPECT_EQ(TraceMessages(m_trace),
                  (std::vector<std::string>{std::string("cpu_temperatures: ") + c.traced, digits}));
        EXPECT_TRUE(HasUpdateRegion(m_window));
    }
}

TEST_F(RefreshTest, NoReadingDoesNothing) {
    const float cases[] = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (const float celsius : cases) {
        SCOPED_TRACE(celsius);
        Prepare(celsius, false);
        EXPECT_FALSE(m_link.FeedDisplays());
        EXPECT_TRUE(m_sim.ReportLines().empty());
        EXPECT_EQ(Vela::Manager::GetCPUTemp(), -1.0f);
        EXPECT_TRUE(TraceMessages(m_trace).empty());
        EXPECT_FALSE(HasUpdateRegion(m_window));
    }
}

TEST_F(RefreshTest, NothingHappensBeforeTheRecordIsMapped) {
    DeviceLink unmapped(nullptr);  // no connect yet
    unmapped.SetReadout(&m_readout);
    Prepare(45.9f, false);
    EXPECT_EQ(unmapped.Record(), nullptr);
    EXPECT_FALSE(unmapped.FeedDisplays());
    EXPECT_TRUE(m_sim.ReportLines().empty());
    EXPECT_FALSE(HasUpdateRegion(m_window));
    EXPECT_NE(m_link.Record(), nullptr);
}

namespace {
// The readout's message to the window: the shown value and its kind, as the window
// thread gets them.
bool TakeShownReading(HWND window, Corvane::ShownReading* reading) {
    MSG message;
    bool found = false;
    while (::PeekMessageW(&message, window, Corvane::kReadingShownMessage,
                          Corvane::kReadingShownMessage, PM_REMOVE)) {
        *reading = Corvane::WindowReadout::ReadingOfMessage(message.wParam, message.lParam);
        found = true;
    }
    return found;
}

struct RecordContents {
    float cpu;
    const char* nameA;
    float a;
    const char* nameB;
    float b;
};
}  // namespace

// The record's CPU and adapters x the "display_source" choice -> what the display gets,
// the readout's value and its label, in Celsius and in Fahrenheit.
TEST_F(RefreshTest, TheChosenSourceIsShown) {
    using Corvane::DisplaySource;
    using Corvane::ReadingKind;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string unterminated(136, 'x');
    const RecordContents both = {45.9f, "Radeon", 61.7f, "GeForce", 72.2f};
    const RecordContents onlyB = {45.9f, "", 80.0f, "GeForce", nan};  // A absent, B no reading
    const RecordContents longName = {50.0f, unterminated.c_str(), 250.0f, "", 99.0f};
    const RecordContents noCpu = {0.0f, "Radeon", 55.5f, "GeForce", inf};
    const int kNone = -1;  // nothing sent
    const int kDashes = -2;  // nothing sent, the readout shows "--"
    struct Case {
        const char* name;
        RecordContents record;
        DisplaySource source;
        int celsius;  // shown, or kNone / kDashes
        int fahrenheit;
        ReadingKind kind;
    } cases[] = {
        {"both, cpu", both, DisplaySource::kCpu, 45, 113, ReadingKind::kCpu},
        {"both, gpu1", both, DisplaySource::kGpu1, 61, 141, ReadingKind::kAdapter},
        {"both, gpu2", both, DisplaySource::kGpu2, 72, 161, ReadingKind::kAdapter},
        {"both, hottest", both, DisplaySource::kHottest, 72, 161, ReadingKind::kHottest},
        {"A absent, gpu1: the CPU", onlyB, DisplaySource::kGpu1, 45, 113, ReadingKind::kCpu},
        {"B NaN, gpu2", onlyB, DisplaySource::kGpu2, kDashes, kDashes, ReadingKind::kAdapter},
        {"absent and NaN left out, hottest", onlyB, DisplaySource::kHottest, 45, 113, ReadingKind::kHottest},
        {"unterminated name, gpu1, capped", longName, DisplaySource::kGpu1, 199, 199, ReadingKind::kAdapter},
        {"B absent, gpu2: the CPU", longName, DisplaySource::kGpu2, 50, 122, ReadingKind::kCpu},
        {"no CPU reading, cpu", noCpu, DisplaySource::kCpu, kNone, kNone, ReadingKind::kCpu},
        {"no CPU reading, gpu1", noCpu, DisplaySource::kGpu1, 55, 131, ReadingKind::kAdapter},
        {"no CPU reading, infinite B, hottest", noCpu, DisplaySource::kHottest, 55, 131, ReadingKind::kHottest},
    };
    for (const Case& c : cases) {
        for (const bool fahrenheit : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (fahrenheit ? ", F" : ", C"));
            Prepare(c.record.cpu, fahrenheit);
            m_record.SetAdapter(0, c.record.nameA, c.record.a);
            m_record.SetAdapter(1, c.record.nameB, c.record.b);
            m_link.SetDisplaySource(c.source);
            // A pass before shows "--" once only: start each case from a number.
            Corvane::ShownReading reading;
            TakeShownReading(m_window, &reading);
            const int shown = fahrenheit ? c.fahrenheit : c.celsius;
            const bool fed = m_link.FeedDisplays();
            if (shown == kNone) {
                EXPECT_FALSE(fed);
                EXPECT_TRUE(m_sim.ReportLines().empty());
                continue;
            }
            EXPECT_TRUE(fed);
            if (shown == kDashes) {
                EXPECT_TRUE(m_sim.ReportLines().empty());
                EXPECT_TRUE(std::isnan(Vela::Manager::GetCPUTemp()));
            } else {
                const char head[13] = {'0', '7', 'f', 'f', 'f', 'f', '0', char('0' + shown / 100),
                                       '0', char('0' + shown / 10 % 10), '0', char('0' + shown % 10), 0};
                EXPECT_EQ(m_sim.ReportLines(), (std::vector<std::string>{"send 0 65 " + ReportHex(head, 65)}));
                EXPECT_EQ(Vela::Manager::GetCPUTemp(), static_cast<float>(shown));
            }
            ASSERT_TRUE(TakeShownReading(m_window, &reading)) << "the window was not told";
            EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(reading.kind));
            EXPECT_EQ(fahrenheit, reading.fahrenheit);
            // The next case starts from a number again.
            m_record.SetCpuTemperature(45.9f);
            m_record.SetAdapter(0, "", 0.0f);
            m_link.SetDisplaySource(DisplaySource::kCpu);
            m_link.FeedDisplays();
        }
    }
    m_link.SetDisplaySource(DisplaySource::kCpu);
}

// A chosen adapter that goes away: the CPU meanwhile, one trace line when that starts
// and one when it ends, however many passes lie between.
TEST_F(RefreshTest, AnAbsentAdapterIsStoodInForWithOneTraceLineEachWay) {
    Prepare(45.9f, false);
    m_record.SetAdapter(0, "Radeon", 70.0f);
    m_record.SetAdapter(1, "", 0.0f);
    m_link.SetDisplaySource(Corvane::DisplaySource::kGpu1);
    ASSERT_TRUE(m_link.FeedDisplays());
    m_record.SetAdapter(0, "", 70.0f);
    for (int pass = 0; pass < 3; ++pass) ASSERT_TRUE(m_link.FeedDisplays());
    m_record.SetAdapter(0, "Radeon", 70.0f);
    for (int pass = 0; pass < 2; ++pass) ASSERT_TRUE(m_link.FeedDisplays());
    m_link.SetDisplaySource(Corvane::DisplaySource::kCpu);

    std::vector<std::string> reports;
    for (const std::string& line : m_sim.ReportLines()) reports.push_back(line.substr(0, 22));
    EXPECT_EQ(reports, (std::vector<std::string>{"send 0 65 07ffff000700", "send 0 65 07ffff000405",
                                                 "send 0 65 07ffff000405", "send 0 65 07ffff000405",
                                                 "send 0 65 07ffff000700", "send 0 65 07ffff000700"}));
    std::vector<std::string> notes;
    for (const std::string& message : TraceMessages(m_trace)) {
        if (message.rfind("display_source", 0) == 0) notes.push_back(message);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "display_source gpu1: the adapter is absent, the CPU is shown instead",
                         "display_source gpu1: the CPU no longer stands in for the adapter"}));
}

// Every pass feeds the display, but the window and its thread hear only of a change: a
// new number, source or unit.
TEST_F(RefreshTest, OnlyAChangedReadingReachesTheWindow) {
    Prepare(45.9f, false);
    ASSERT_TRUE(m_link.FeedDisplays());
    Corvane::ShownReading reading;
    ASSERT_TRUE(TakeShownReading(m_window, &reading));
    const struct {
        const char* name;
        float celsius;
        bool fahrenheit;
        Corvane::DisplaySource source;
        bool told;
    } passes[] = {
        {"the same", 45.9f, false, Corvane::DisplaySource::kCpu, false},
        {"the same whole degree", 45.2f, false, Corvane::DisplaySource::kCpu, false},
        {"a new number", 47.0f, false, Corvane::DisplaySource::kCpu, true},
        {"a new unit", 47.0f, true, Corvane::DisplaySource::kCpu, true},
        {"the same again", 47.0f, true, Corvane::DisplaySource::kCpu, false},
        {"a new source, the same number", 47.0f, true, Corvane::DisplaySource::kHottest, true},
    };
    for (const auto& pass : passes) {
        SCOPED_TRACE(pass.name);
        m_sim.ClearLogs();
        ::ValidateRect(m_window, nullptr);
        m_record.SetCpuTemperature(pass.celsius);
        m_link.SetFahrenheit(pass.fahrenheit);
        m_link.SetDisplaySource(pass.source);
        ASSERT_TRUE(m_link.FeedDisplays());
        EXPECT_EQ(m_sim.ReportLines().size(), 1u) << "the display is fed on every pass";
        EXPECT_EQ(pass.told, TakeShownReading(m_window, &reading));
        EXPECT_EQ(pass.told, HasUpdateRegion(m_window));
    }
    m_link.SetDisplaySource(Corvane::DisplaySource::kCpu);
}

// With the server gone there is no reading at all: "--" under the label of what the user
// chose, not under "CPU", and a new choice shows at once.
TEST_F(RefreshTest, AGoneServerShowsNoReadingUnderTheChosenLabel) {
    using Corvane::DisplaySource;
    using Corvane::ReadingKind;
    Prepare(45.9f, false);
    m_record.SetAdapter(0, "Radeon", 70.0f);
    m_link.SetServerRunningQuery([] { return false; });
    const struct {
        DisplaySource source;
        ReadingKind kind;
    } choices[] = {
        // Each differs from the one before: the window is told only of a change.
        {DisplaySource::kGpu1, ReadingKind::kAdapter},
        {DisplaySource::kCpu, ReadingKind::kCpu},
        {DisplaySource::kHottest, ReadingKind::kHottest},
        {DisplaySource::kGpu2, ReadingKind::kAdapter},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(Corvane::DisplaySourceName(choice.source));
        m_link.SetDisplaySource(choice.source);
        EXPECT_FALSE(m_link.FeedDisplays());
        Corvane::ShownReading reading;
        ASSERT_TRUE(TakeShownReading(m_window, &reading)) << "the window was not told";
        EXPECT_TRUE(std::isnan(reading.value));
        EXPECT_EQ(static_cast<int>(choice.kind), static_cast<int>(reading.kind));
    }
    EXPECT_TRUE(m_sim.ReportLines().empty());
    m_link.SetServerRunningQuery({});
    m_link.SetDisplaySource(DisplaySource::kCpu);
    m_record.SetAdapter(0, "", 0.0f);
}

TEST(DisplaySource, TheSettingsWordsAndAnUnknownOne) {
    using Corvane::DisplaySource;
    const struct {
        const wchar_t* text;
        DisplaySource source;
    } cases[] = {
        {L"cpu", DisplaySource::kCpu},         {L"gpu1", DisplaySource::kGpu1},
        {L"gpu2", DisplaySource::kGpu2},       {L"hottest", DisplaySource::kHottest},
        {L"", DisplaySource::kCpu},            {L"abc", DisplaySource::kCpu},
        {L"GPU1", DisplaySource::kCpu},        {L"gpu3", DisplaySource::kCpu},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.source), static_cast<int>(Corvane::ParseDisplaySource(c.text)));
    }
    for (int i = 0; i < 4; ++i) {
        const auto source = static_cast<DisplaySource>(i);
        EXPECT_EQ(i, static_cast<int>(Corvane::ParseDisplaySource(Corvane::DisplaySourceText(source))));
    }
}

// A name that fills its field without a terminator is read up to the field's end: the
// bytes behind it (the adapter's temperature, adapter B's name) are not part of it.
TEST(SensorRecordAdapters, ANameIsReadWithinItsField) {
    DeviceTest::SensorRecordWriter writer;
    HANDLE mapping = nullptr;
    const Corvane::SensorRecord* record = nullptr;
    ASSERT_TRUE(Corvane::OpenSensorMapping(&mapping, &record));
    writer.SetAdapter(0, std::string(150, 'x'), 1.5f);
    writer.SetAdapter(1, "GeForce", 2.0f);
    EXPECT_EQ(std::string(136, 'x'), Corvane::AdapterName(record, 0));
    EXPECT_TRUE(Corvane::IsAdapterPresent(record, 0));
    EXPECT_EQ("GeForce", Corvane::AdapterName(record, 1));
    EXPECT_EQ(1.5f, Corvane::LoadAdapterTemperature(record, 0));
    writer.SetAdapter(1, "", 2.0f);
    EXPECT_FALSE(Corvane::IsAdapterPresent(record, 1));
    EXPECT_EQ("", Corvane::AdapterName(record, 1));
    writer.SetAdapter(0, "", 0.0f);
    ::UnmapViewOfFile(record);
    ::CloseHandle(mapping);
}
