// The benches' clock and figures, one place for all of them:
//   NowMs    the high-resolution clock (QueryPerformanceCounter) in milliseconds
//   Samples  measured values with their median (the middle one of the sorted values, the
//            upper one of an even count), mean, least, greatest and nearest-rank percentile
//   Time     the milliseconds of each of a number of runs of work, after an untimed prepare
//   PrivateBytes  the process's private memory now
#pragma once

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Bench {

inline double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        ::QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / ticksPerMs;
}

class Samples {
public:
    void Add(double value) {
        m_values.push_back(value);
        m_sorted = false;
    }
    void Reserve(size_t count) { m_values.reserve(count); }
    size_t Count() const { return m_values.size(); }
    bool Empty() const { return m_values.empty(); }

    // Each 0 without values.
    double Median() const { return Empty() ? 0.0 : Sorted()[Count() / 2]; }
    double Mean() const {
        double sum = 0;
        for (double v : m_values) sum += v;
        return Empty() ? 0.0 : sum / static_cast<double>(Count());
    }
    double Min() const { return Empty() ? 0.0 : Sorted().front(); }
    double Max() const { return Empty() ? 0.0 : Sorted().back(); }
    // The smallest value that share (0 .. 1) of the values do not exceed.
    double Percentile(double share) const {
        if (Empty()) return 0.0;
        size_t rank = static_cast<size_t>(std::ceil(share * static_cast<double>(Count())));
        rank = std::max<size_t>(1, std::min(rank, Count()));
        return Sorted()[rank - 1];
    }

private:
    const std::vector<double>& Sorted() const {
        if (!m_sorted) {
            std::sort(m_values.begin(), m_values.end());
            m_sorted = true;
        }
        return m_values;
    }

    mutable std::vector<double> m_values;  // sorted on demand
    mutable bool m_sorted = true;
};

// Runs work runs times, each after prepare() (not timed); the milliseconds of each work().
// Nothing is allocated between the first and the last run.
template <class Prepare, class Work>
Samples Time(int runs, Prepare prepare, Work work) {
    Samples times;
    times.Reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        prepare();
        const double start = NowMs();
        work();
        times.Add(NowMs() - start);
    }
    return times;
}

template <class Work>
Samples Time(int runs, Work work) {
    return Time(runs, [] {}, work);
}

// The process's private commit in bytes. Wine leaves PrivateUsage at 0; its page-file usage
// is the private commit.
inline SIZE_T PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof(counters));
    return counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace Bench
