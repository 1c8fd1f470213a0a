// SentrelServer.exe stand-in: publishes the sensor record "vorlin_hardware_mapfile"
// (584 bytes) the way the real sensor server does, so the program's whole feed runs
// without sensor hardware.
//
// With SENSOR_STANDIN_FILE set, it re-reads that file every 200 ms (SENSOR_STANDIN_PERIOD_MS
// sets another period, 1 to 1000 ms): "cpu=<float>" and "alive=<float>" on separate lines,
// and the two graphics adapters as "gpu1_name=<text>", "gpu1=<float>", "gpu2_name=<text>",
// "gpu2=<float>"; a missing key keeps its last value ("nan" and "inf" are accepted; the
// adapters start absent). An empty name writes an absent adapter; a name of 136 bytes or
// more fills the record's whole field, with no terminating null, as a faulty server might.
// Without the file, it writes a slow synthetic CPU curve, liveness 1 and adapter A
// five degrees below the CPU.
// It runs until it is terminated, or, to play a server that dies, until
// SENSOR_STANDIN_EXIT_AFTER_MS milliseconds have passed (then it exits with code 3).
// With SENSOR_STANDIN_WRITE_ONCE=1 it writes the record once and then no more, running on:
// a server that hangs with its last value in the record. SENSOR_STANDIN_START_LOG names a
// file that gets a line at each start: the system's tick count in milliseconds.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "feed/SensorRecord.h"

namespace {

struct Values {
    float cpu = 0.0f;
    float alive = 0.0f;
    std::string adapterName[2];
    float adapter[2] = {0.0f, 0.0f};
};

// The text after the key up to the line's end (without "\r\n").
std::string LineText(const char* text) {
    std::string value(text);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    return value;
}

// Applies the keys present in the file; false when the file cannot be read.
bool ReadValuesFile(const wchar_t* path, Values* values) {
    FILE* file = ::_wfopen(path, L"rb");
    if (file == nullptr) return false;
    char line[1024];
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        const struct {
            const char* key;
            float* number;
            std::string* text;
        } keys[] = {
            {"cpu=", &values->cpu, nullptr},
            {"alive=", &values->alive, nullptr},
            {"gpu1_name=", nullptr, &values->adapterName[0]},
            {"gpu1=", &values->adapter[0], nullptr},
            {"gpu2_name=", nullptr, &values->adapterName[1]},
            {"gpu2=", &values->adapter[1], nullptr},
        };
        for (const auto& key : keys) {
            const size_t length = std::strlen(key.key);
            if (std::strncmp(line, key.key, length) != 0) continue;
            if (key.number != nullptr) *key.number = std::strtof(line + length, nullptr);
            if (key.text != nullptr) *key.text = LineText(line + length);
            break;
        }
    }
    std::fclose(file);
    return true;
}

void Store(volatile float* field, float value) { *field = value; }

// The name into the record's 136-byte field: null-terminated when it is shorter, the
// whole field without a terminator when it is not.
void StoreName(char (&field)[136], const std::string& name) {
    volatile char* target = field;
    const size_t length = name.size() < sizeof(field) ? name.size() : sizeof(field);
    for (size_t i = 0; i < length; ++i) target[i] = name[i];
    if (length < sizeof(field)) target[length] = '\0';
}

// The number in the environment variable name, or fallback when it is unset or no number.
ULONGLONG EnvironmentNumber(const wchar_t* name, ULONGLONG fallback) {
    wchar_t text[32] = {};
    if (::GetEnvironmentVariableW(name, text, 32) == 0) return fallback;
    wchar_t* end = nullptr;
    const unsigned long long value = std::wcstoull(text, &end, 10);
    return end != text ? value : fallback;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    HANDLE mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          Corvane::kSensorRecordSize, Corvane::kSensorMappingName);
    if (mapping == nullptr) return 1;
    auto* record = static_cast<Corvane::SensorRecord*>(
        ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, Corvane::kSensorRecordSize));
    if (record == nullptr) return 1;

    wchar_t path[MAX_PATH] = {};
    const bool fromFile =
        ::GetEnvironmentVariableW(L"SENSOR_STANDIN_FILE", path, MAX_PATH) > 0;
    DWORD periodMs = 200;
    wchar_t period[16] = {};
    if (::GetEnvironmentVariableW(L"SENSOR_STANDIN_PERIOD_MS", period, 16) > 0) {
        const long value = std::wcstol(period, nullptr, 10);
        if (value >= 1 && value <= 1000) periodMs = static_cast<DWORD>(value);
    }
    wchar_t startLog[MAX_PATH] = {};
    if (::GetEnvironmentVariableW(L"SENSOR_STANDIN_START_LOG", startLog, MAX_PATH) > 0) {
        if (FILE* log = ::_wfopen(startLog, L"ab")) {
            std::fprintf(log, "%llu\n", static_cast<unsigned long long>(::GetTickCount64()));
            std::fclose(log);
        }
    }
    const ULONGLONG exitAfterMs = EnvironmentNumber(L"SENSOR_STANDIN_EXIT_AFTER_MS", 0);
    const bool writeOnce = EnvironmentNumber(L"SENSOR_STANDIN_WRITE_ONCE", 0) == 1;
    Values values;
    if (!fromFile) values.adapterName[0] = "Stand-in Graphics A";
    const ULONGLONG start = ::GetTickCount64();
    for (bool first = true;; first = false) {
        if (exitAfterMs != 0 && ::GetTickCount64() - start >= exitAfterMs) return 3;
        if (writeOnce && !first) {
            ::Sleep(periodMs);
            continue;
        }
        if (fromFile) {
            ReadValuesFile(path, &values);
        } else {
            const double t = static_cast<double>(::GetTickCount64() - start) / 1000.0;
            values.cpu = static_cast<float>(45.0 + 12.0 * std::sin(t / 20.0));
            values.alive = 1.0f;
            values.adapter[0] = values.cpu - 5.0f;
        }
        Store(&record->cpuTemperature, values.cpu);
        StoreName(record->adapterAName, values.adapterName[0]);
        Store(&record->adapterATemperature, values.adapter[0]);
        StoreName(record->adapterBName, values.adapterName[1]);
        Store(&record->adapterBTemperature, values.adapter[1]);
        Store(&record->liveness, values.alive);
        ::Sleep(periodMs);
    }
}
