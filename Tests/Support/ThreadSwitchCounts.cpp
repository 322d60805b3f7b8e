/*
 * Takes snapshots of per-thread context switches and CPU time from /proc, and polls them until a
 * named group of threads has gone quiet. A snapshot walks the process's task directory and reads
 * two small files for each thread. The polling call takes such snapshots of its own process and
 * compares the summed voluntary switches of one look with the look before. Nothing is kept between
 * calls.
 */
#include "Tests/Support/ThreadSwitchCounts.h"

#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace kestrum::test
{
namespace
{
// Fills the record from a task's status file; false when the thread has gone.
bool ReadStatus(const std::string& path, ThreadSwitchCount& thread)
{
    std::ifstream status(path);
    if (!status)
        return false;
    // The voluntary count alone decides success: a file that opened but gave no such line counts
    // as a thread that has gone.
    bool sawVoluntary = false;
    for (std::string line; std::getline(status, line);)
    {
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        const char* value = line.c_str() + colon + 1;
        while (*value == ' ' || *value == '\t')
            ++value;
        if (key == "Name")
            thread.name = value;
        else if (key == "voluntary_ctxt_switches")
        {
            thread.voluntary = std::strtol(value, nullptr, 10);
            sawVoluntary = true;
        }
        else if (key == "nonvoluntary_ctxt_switches")
            thread.involuntary = std::strtol(value, nullptr, 10);
    }
    return sawVoluntary;
}

long long ReadRunNanoseconds(const std::string& path)
{
    std::ifstream schedstat(path);
    long long nanoseconds = 0;
    return schedstat >> nanoseconds ? nanoseconds : 0;
}
}

std::vector<ThreadSwitchCount> ReadThreadSwitchCounts(int process)
{
    std::vector<ThreadSwitchCount> threads;
    const std::string tasks = "/proc/" + (process > 0 ? std::to_string(process) : std::string("self")) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (folder == nullptr)
        return threads;
    while (const dirent* entry = readdir(folder))
    {
        // The "." and ".." entries turn into 0 here and are skipped.
        const int threadID = std::atoi(entry->d_name);
        if (threadID <= 0)
            continue;
        ThreadSwitchCount thread;
        thread.threadID = threadID;
        const std::string task = tasks + "/" + entry->d_name;
        if (!ReadStatus(task + "/status", thread))
            continue;
        thread.runNanoseconds = ReadRunNanoseconds(task + "/schedstat");
        threads.push_back(thread);
    }
    closedir(folder);
    return threads;
}

long SettledSleepsOfThreadsNamed(const std::string& name)
{
    // The kernel's copy of a name is cut the same way, so "Background Worker" has to be looked for
    // as "Background Work".
    const std::string kept = name.substr(0, 15);
    constexpr timespec kLookAgain{0, 20 * 1000 * 1000};
    long last = -1;
    for (int look = 0; look < 500; ++look)
    {
        long sleeps = -1;
        for (const ThreadSwitchCount& thread : ReadThreadSwitchCounts(0))
        {
            // The first match lifts the -1 to 0 before adding: threads with 3 and 4 sleeps sum to
            // 7, not 6.
            if (thread.name == kept)
                sleeps = std::max(sleeps, 0L) + thread.voluntary;
        }
        // A thread names itself once it runs, so one just started may not be found at once.
        if (sleeps >= 0 && sleeps == last)
            return sleeps;
        // A look that found no thread stores -1, which the test for sleeps >= 0 keeps from passing
        // as settled.
        last = sleeps;
        nanosleep(&kLookAgain, nullptr);
    }
    return last;
}
}
