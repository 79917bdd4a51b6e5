/*
 * Counts the CPUs in the affinity mask and falls back to hardware_concurrency; both paths return
 * at least 1.
 */
#include "util/cpus.h"

#include <algorithm>
#include <thread>

#include <sched.h>

int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}
