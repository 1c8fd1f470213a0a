/*
 * Implements the device tests' helpers. Hidsim clears the listed HIDSIM_ variables, points the
 * device list and three logs at files in its own scratch folder, and reads those logs back line by
 * line. SensorRecordWriter maps the named sensor record for writing and stores temperatures and
 * adapter names in it. ReportHex pads a report's leading hex to its full length.
 */
#include "DeviceTestSupport.h"

#include <cstring>

namespace DeviceTest {

namespace {

const wchar_t* const kHidsimVariables[] = {
    L"HIDSIM_DEVICES",   L"HIDSIM_FIRMWARE",  L"HIDSIM_LOG",       L"HIDSIM_REPLY_IDS",
    L"HIDSIM_FAIL_OPEN", L"HIDSIM_FAIL_SEND", L"HIDSIM_FAIL_GET",  L"HIDSIM_HANG",
    L"HIDSIM_HANDLE_LOG", L"HIDSIM_CALL_LOG",  L"HIDSIM_STALE_AFTER",
};

}  // namespace

Hidsim::Hidsim(const wchar_t* devices)
    : m_scratch(L"hidsim"),
      m_reportLog(m_scratch.path() + L"reports.log"),
      m_handleLog(m_scratch.path() + L"handles.log"),
      m_callLog(m_scratch.path() + L"calls.log") {
    // Unsetting comes first, so a value left by an earlier test cannot reach hidsim; the four
    // variables set below then override their cleared entries.
    for (const wchar_t* name : kHidsimVariables) m_environment.Unset(name);
    m_environment.Set(L"HIDSIM_DEVICES", devices);
    m_environment.Set(L"HIDSIM_LOG", m_reportLog);
    m_environment.Set(L"HIDSIM_HANDLE_LOG", m_handleLog);
    m_environment.Set(L"HIDSIM_CALL_LOG", m_callLog);
}

void Hidsim::Set(const wchar_t* name, const wchar_t* value) { m_environment.Set(name, value); }

std::vector<std::string> Hidsim::ReportLines() const { return ReadLines(m_reportLog); }

std::vector<std::string> Hidsim::HandleLines() const { return ReadLines(m_handleLog); }

std::vector<std::string> Hidsim::CallLines() const { return ReadLines(m_callLog); }

std::vector<std::string> Hidsim::ReportLines(const std::string& prefix) const {
    std::vector<std::string> matching;
    for (const std::string& line : ReportLines()) {
        // A line shorter than prefix compares unequal and is left out; an empty prefix keeps every
        // line.
        if (line.compare(0, prefix.size(), prefix) == 0) matching.push_back(line);
    }
    return matching;
}

// Deletion failures, such as a log not yet written, are ignored.
void Hidsim::ClearLogs() {
    ::DeleteFileW(m_reportLog.c_str());
    ::DeleteFileW(m_handleLog.c_str());
    ::DeleteFileW(m_callLog.c_str());
}

SensorRecordWriter::SensorRecordWriter()
    : m_mapping(::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     Corvane::kSensorRecordSize, Corvane::kSensorMappingName)),
      m_view(nullptr) {
    // If the mapping cannot be created, m_view stays null and every setter does nothing.
    if (m_mapping) {
        m_view = static_cast<Corvane::SensorRecord*>(
            ::MapViewOfFile(m_mapping.get(), FILE_MAP_WRITE, 0, 0, Corvane::kSensorRecordSize));
    }
}

SensorRecordWriter::~SensorRecordWriter() {
    if (m_view != nullptr) ::UnmapViewOfFile(m_view);
}

void SensorRecordWriter::SetCpuTemperature(float celsius) {
    if (m_view != nullptr) *static_cast<volatile float*>(&m_view->cpuTemperature) = celsius;
}

void SensorRecordWriter::SetAdapter(int adapter, const std::string& name, float celsius) {
    if (m_view == nullptr) return;
    // Any adapter other than 0 writes adapter B's fields.
    char* field = adapter == 0 ? m_view->adapterAName : m_view->adapterBName;
    const size_t size = sizeof(m_view->adapterAName);
    // Zeroing first clears a longer earlier name and null-terminates any name shorter than the
    // field.
    std::memset(field, 0, size);
    std::memcpy(field, name.data(), name.size() < size ? name.size() : size);
    *static_cast<volatile float*>(adapter == 0 ? &m_view->adapterATemperature
                                               : &m_view->adapterBTemperature) = celsius;
}

std::string ReportHex(const std::string& headHex, size_t size) {
    std::string hex = headHex;
    // ReportHex("07fd", 64) gives "07fd" plus 124 zeros, 128 characters; a head longer than size *
    // 2 is cut.
    hex.resize(size * 2, '0');
    return hex;
}

}  // namespace DeviceTest
