// Which temperature the displays and the window show: the CPU's, one of the two graphics
// adapters' of the sensor record, or the highest of them ("display_source" setting).
// The choice is made on every refresh pass from the record as it is then, so an adapter
// that goes away and comes back is followed without a restart.
#pragma once

#include <string>

#include "feed/SensorRecord.h"

namespace Corvane {

enum class DisplaySource { kCpu = 0, kGpu1 = 1, kGpu2 = 2, kHottest = 3 };

inline constexpr wchar_t kSettingDisplaySource[] = L"display_source";

// The setting's text to the choice: "cpu", "gpu1", "gpu2", "hottest"; anything else
// (absent, empty, another word, another case) is the CPU.
DisplaySource ParseDisplaySource(const std::wstring& text);
// The choice as the setting stores it.
const wchar_t* DisplaySourceText(DisplaySource source);
// The same word, narrow, for trace lines.
const char* DisplaySourceName(DisplaySource source);
// Adapter index (0 for A, 1 for B) of a gpu choice; -1 for the others.
int AdapterIndexOf(DisplaySource source);

// What the number on the display is, for the window's label and the tray tip.
enum class ReadingKind { kCpu, kAdapter, kHottest };

// What a choice shows when there is nothing to read at all (the server is gone): its own
// label, not the CPU's.
ReadingKind KindOfChoice(DisplaySource source);

// One pass's choice of value.
struct SourceReading {
    bool reading = false;    // there is a value to show (celsius is set)
    int celsius = 0;         // whole degrees Celsius, truncated toward zero
    ReadingKind kind = ReadingKind::kCpu;
    int adapter = -1;        // the adapter the value came from (0 A, 1 B), or -1 for the CPU
    bool fallback = false;   // the chosen adapter is absent: the CPU stands in for it
};

// The values the choice is made from, each loaded once from the record.
struct RecordValues {
    float cpu = 0.0f;
    bool adapterPresent[2] = {false, false};
    float adapter[2] = {0.0f, 0.0f};
};

RecordValues LoadRecordValues(const SensorRecord* record);

// The rules: a chosen adapter that is present shows its value, read as the CPU's is
// (exactly 0.0, not a number and the infinities are no reading: the window shows "--");
// an absent one lets the CPU stand in (fallback). "hottest" is the highest of the CPU
// and every present adapter that has a reading; adapters without one count as absent.
SourceReading ChooseReading(DisplaySource source, const RecordValues& values);

}  // namespace Corvane
