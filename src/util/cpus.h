#pragma once
// How many processors this process may run on: the CPUs of its affinity mask
// (taskset, a container's cpuset), not every processor of the machine. Thread
// pools size themselves from it, so a process pinned to one core starts no
// workers that would only take turns on that core.
int UsableCpus();
