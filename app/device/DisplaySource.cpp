/*
 * Maps the display_source setting to and from its words and picks, from one sensor record's
 * values, the temperature to show. LoadRecordValues reads the CPU and both adapters once, and
 * ChooseReading applies the choice to those values.
 */
#include "device/DisplaySource.h"

namespace Corvane {

namespace {
// Indexed by DisplaySource's numeric value, so this order must match the enum's 0 to 3.
const wchar_t* const kSourceTexts[] = {L"cpu", L"gpu1", L"gpu2", L"hottest"};
}  // namespace

DisplaySource ParseDisplaySource(const std::wstring& text) {
    for (int i = 0; i < 4; ++i) {
        if (text == kSourceTexts[i]) return static_cast<DisplaySource>(i);
    }
    return DisplaySource::kCpu;
}

const wchar_t* DisplaySourceText(DisplaySource source) {
    // No range check: source must be one of the four enum values.
    return kSourceTexts[static_cast<int>(source)];
}

const char* DisplaySourceName(DisplaySource source) {
    static const char* const names[] = {"cpu", "gpu1", "gpu2", "hottest"};
    return names[static_cast<int>(source)];
}

int AdapterIndexOf(DisplaySource source) {
    if (source == DisplaySource::kGpu1) return 0;
    if (source == DisplaySource::kGpu2) return 1;
    return -1;
}

RecordValues LoadRecordValues(const SensorRecord* record) {
    RecordValues values;
    values.cpu = LoadCpuTemperature(record);
    for (int i = 0; i < 2; ++i) {
        values.adapterPresent[i] = IsAdapterPresent(record, i);
        values.adapter[i] = LoadAdapterTemperature(record, i);
    }
    return values;
}

ReadingKind KindOfChoice(DisplaySource source) {
    if (source == DisplaySource::kHottest) return ReadingKind::kHottest;
    return AdapterIndexOf(source) >= 0 ? ReadingKind::kAdapter : ReadingKind::kCpu;
}

SourceReading ChooseReading(DisplaySource source, const RecordValues& values) {
    SourceReading result;
    const int chosen = AdapterIndexOf(source);
    if (chosen >= 0) {
        if (values.adapterPresent[chosen]) {
            result.kind = ReadingKind::kAdapter;
            result.adapter = chosen;
            result.reading = CpuDegrees(values.adapter[chosen], &result.celsius);
            return result;
        }
        // Only gpu choices get here, because AdapterIndexOf gives -1 for hottest, which therefore
        // never sets fallback.
        result.fallback = true;  // and on to the CPU
    }
    result.reading = CpuDegrees(values.cpu, &result.celsius);
    if (source != DisplaySource::kHottest) return result;

    result.kind = ReadingKind::kHottest;
    for (int i = 0; i < 2; ++i) {
        int degrees = 0;
        if (!values.adapterPresent[i] || !CpuDegrees(values.adapter[i], &degrees)) continue;
        // With no CPU reading, the first adapter with a value is taken. After that, only a
        // strictly higher one replaces it, so ties keep the CPU. For example, CPU 50, adapter 0 at
        // 62 and adapter 1 absent give 62 from adapter 0.
        if (!result.reading || degrees > result.celsius) {
            result.reading = true;
            result.celsius = degrees;
            result.adapter = i;
        }
    }
    return result;
}

}  // namespace Corvane
