#include "bench/support/peak_memory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>

namespace zv::bench {
namespace {

// A field of /proc/self/status in kB, or -1.
long statusKb(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) {
        return -1;
    }
    long kb = -1;
    char line[256];
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, field, length) == 0) {
            std::sscanf(line + length, "%ld", &kb);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

}  // namespace

bool PeakMemory::start(benchmark::State& state) {
    malloc_trim(0);
    std::FILE* clear = std::fopen("/proc/self/clear_refs", "w");
    bool reset = clear != nullptr && std::fputs("5", clear) >= 0;
    reset = clear != nullptr && std::fclose(clear) == 0 && reset;
    m_startKb = reset ? statusKb("VmRSS:") : -1;
    if (m_startKb < 0) {
        state.SkipWithError("the peak of resident memory cannot be reset here");
        return false;
    }
    return true;
}

double PeakMemory::riseMegabytes() const {
    const long peak = statusKb("VmHWM:");
    return peak < m_startKb ? 0.0 : static_cast<double>(peak - m_startKb) / 1024.0;
}

}  // namespace zv::bench
