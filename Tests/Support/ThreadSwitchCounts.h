#pragma once

#include <string>
#include <vector>

namespace kestrum::test
{
// A thread's context switches so far, as the kernel counts them, and the time it has run. A
// voluntary switch is a sleep (on a semaphore, a condition, a timer), so each one a wake-up ended;
// an involuntary one a preemption.
struct ThreadSwitchCount
{
    int threadID = 0;
    std::string name;
    long voluntary = 0;
    long involuntary = 0;
    // On a CPU, from the scheduler's own clock; 0 where the kernel keeps no scheduler statistics.
    long long runNanoseconds = 0;
};

// Every thread of the process as /proc shows it now (0 for this process); threads that end while
// they are read are left out, and a process that cannot be read gives none.
std::vector<ThreadSwitchCount> ReadThreadSwitchCounts(int process);
// The sleeps so far of this process's threads of the name (the kernel keeps 15 characters of it), once they have all been asleep for a
// while (the sum holding still over 20 ms, looked at for up to 10 s); -1 when none was found.
long SettledSleepsOfThreadsNamed(const std::string& name);
}
