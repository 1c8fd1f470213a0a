/*
 * Reads the sensor server's shared block in place, each field through a volatile load so every
 * read goes to the mapping, and turns CPU temperatures into whole degrees that saturate at the int
 * limits.
 */
#include "feed/SensorRecord.h"

#include <cmath>

namespace Corvane {
namespace {
// The server writes the block from another process: read each field once, in place.
float LoadFloat(const float& field) { return *static_cast<const volatile float*>(&field); }
}  // namespace

// *view is cleared first, so any false return leaves it null.
bool OpenSensorMapping(HANDLE* handle, const SensorRecord** view) {
    *view = nullptr;
    *handle = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                   kSensorRecordSize, kSensorMappingName);
    if (*handle == nullptr) return false;
    *view = static_cast<const SensorRecord*>(
        ::MapViewOfFile(*handle, FILE_MAP_READ, 0, 0, kSensorRecordSize));
    return *view != nullptr;
}

float LoadCpuTemperature(const SensorRecord* record) { return LoadFloat(record->cpuTemperature); }

bool ReadCpuTemperature(const SensorRecord* record, int* degrees) {
    return CpuDegrees(LoadCpuTemperature(record), degrees);
}

// Values at or above 2147483520, the largest float below 2^31, clamp to 2147483647, and the mirror
// case to -2147483647; 3e9 gives 2147483647, -3.7 gives -3.
bool CpuDegrees(float value, int* degrees) {
    if (value == 0.0f || !std::isfinite(value)) return false;
    // Huge values saturate rather than overflow the integer conversion.
    if (value >= 2147483520.0f) {
        *degrees = 2147483647;
    } else if (value <= -2147483520.0f) {
        *degrees = -2147483647;
    } else {
        *degrees = static_cast<int>(value);
    }
    return true;
}

namespace {
const char* NameField(const SensorRecord* record, int adapter) {
    return adapter == 0 ? record->adapterAName : record->adapterBName;
}
}  // namespace

bool IsAdapterPresent(const SensorRecord* record, int adapter) {
    // Only the first byte is read, so a name is present whenever that byte is not zero.
    return *static_cast<const volatile char*>(NameField(record, adapter)) != '\0';
}

float LoadAdapterTemperature(const SensorRecord* record, int adapter) {
    return LoadFloat(adapter == 0 ? record->adapterATemperature : record->adapterBTemperature);
}

std::string AdapterName(const SensorRecord* record, int adapter) {
    const volatile char* field = NameField(record, adapter);
    std::string name;
    // Copies byte by byte through the volatile pointer and stops after 136 bytes even without a
    // terminator; both name fields are that size, so adapterAName's size bounds either.
    for (size_t i = 0; i < sizeof(record->adapterAName) && field[i] != '\0'; ++i) {
        name.push_back(field[i]);
    }
    return name;
}

bool IsServerPublishing(const SensorRecord* record) {
    const float value = LoadFloat(record->liveness);
    return !(value <= 0.0f);  // NaN compares false: it counts as publishing
}

}  // namespace Corvane
