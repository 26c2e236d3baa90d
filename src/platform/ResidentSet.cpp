/*
 * Reads the second field of /proc/self/statm, a count of pages, and multiplies it by the page
 * size: 2500 pages at 4096 bytes give 10,240,000.
 */
#include "platform/ResidentSet.h"

#include <cstdio>
#include <unistd.h>

namespace zemora {

uint64_t residentSetBytes()
{
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    unsigned long long total = 0, resident = 0;
    const int n = std::fscanf(f, "%llu %llu", &total, &resident);
    std::fclose(f);
    if (n != 2)
        return 0;
    const long page = sysconf(_SC_PAGESIZE);
    return resident * static_cast<uint64_t>(page > 0 ? page : 4096);
}

} // namespace zemora
