/*
 * Answers questions about the device, system, processors, memory, fonts and network. The device
 * and system texts come from the shell's device profile through one ProcessText per function, and
 * the std::string forms wrap those with null turned into empty text. Processor count and memory
 * size are asked of the system and kept in atomics once known, while reachability is worked out
 * again on each call unless a test value is set.
 */
#include "Classes/Kestrum/DeviceFacts.h"

#include "Classes/Kestrum/ProcessText.h"
#include "Platform/Shell/DeviceProfile.h"
#include "Platform/Shell/UrlOpener.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <atomic>
#include <ifaddrs.h>
#include <net/if.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace
{
// An empty profile text becomes nullopt, which is how the lambdas below say that a fact is
// unknown.
std::optional<std::string> NonEmpty(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

// Constructing a std::string from a null pointer is undefined, so an unknown text is turned into
// an empty one here.
std::string OrEmpty(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
}

const char* ShellDeviceModel()
{
    static ProcessText s_Model;
    return s_Model.Get([] { return NonEmpty(shell::GetDeviceProfile().model); });
}

const char* ShellDeviceName()
{
    static ProcessText s_Name;
    return s_Name.Get([] { return NonEmpty(shell::GetDeviceProfile().name); });
}

const char* ShellSystemName()
{
    static ProcessText s_Name;
    return s_Name.Get([] { return NonEmpty(shell::GetDeviceProfile().systemName); });
}

const char* ShellSystemVersion()
{
    static ProcessText s_Version;
    return s_Version.Get([] { return NonEmpty(shell::GetDeviceProfile().systemVersion); });
}

int UsableProcessorCount()
{
    // A CPU mask (taskset, a container's cpuset) leaves fewer processors than are online; the
    // threads started from the count must all be able to run at once.
    cpu_set_t mask;
    // The 0 stands for the calling thread. On a machine with eight processors, a thread bound to
    // two of them gets 2; the online count is used only if the mask cannot be read.
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
        return CPU_COUNT(&mask);
    return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN));
}

// The count comes from the mask of whichever thread asks first. Threads that race here may each do
// the query, which costs time but needs no lock because the stored value stands alone.
int ShellProcessorCount()
{
    static std::atomic<int> s_Count{0};
    int count = s_Count.load(std::memory_order_relaxed);
    // sysconf can answer -1, so a count of 0 or less is not treated as known and the next call
    // asks again.
    if (count <= 0)
    {
        count = UsableProcessorCount();
        s_Count.store(count, std::memory_order_relaxed);
    }
    return count;
}

std::string GetDeviceModel()
{
    return OrEmpty(ShellDeviceModel());
}

std::string GetDeviceName()
{
    return OrEmpty(ShellDeviceName());
}

std::string GetOperatingSystemName()
{
    return OrEmpty(ShellSystemName());
}

std::string GetOperatingSystemVersion()
{
    return OrEmpty(ShellSystemVersion());
}

const char* const* GetFallbackFontNames()
{
    // Readers find the end by the closing nullptr, so new names go before it. The order is the
    // order of the list the caller sees.
    static const char* const kNames[] = {"Hiragino Kaku Gothic ProN",
                                         "Heiti TC",
                                         "Heiti SC",
                                         "AppleSDGothic Neo",
                                         "Apple SD Gothic Neo",
                                         ".Sukhumvit Set UI",
                                         "AppleGothic",
                                         "Noto Sans Yi",
                                         "Helvetica",
                                         "Helvetica Neue",
                                         "Arial Hebrew",
                                         "Kohinoor Devanagari",
                                         "Kohinoor Bangla",
                                         "Kohinoor Telugu",
                                         "Lao Sangam MN",
                                         ".LastResort",
                                         nullptr};
    return kNames;
}

namespace
{
// -1: no value set for tests.
std::atomic<int32_t> s_ReachabilityForTests{-1};
}

void SetInternetReachabilityForTests(InternetReachability reachability)
{
    s_ReachabilityForTests = reachability;
}

void ClearInternetReachabilityForTests()
{
    s_ReachabilityForTests = -1;
}

InternetReachability GetInternetReachability()
{
    // Zero is a real answer, kNotReachable, so the test is for 0 or more and only the negative
    // marker falls through to the interfaces.
    if (const int32_t forTests = s_ReachabilityForTests; forTests >= 0)
        return static_cast<InternetReachability>(forTests);
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return kNotReachable;
    // The scan can answer only not reachable or local area network; the carrier value comes out
    // only when set for tests.
    InternetReachability reachability = kNotReachable;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        const unsigned flags = entry->ifa_flags;
        // An interface may have no address, so the null test must stay ahead of the read of
        // sa_family below.
        if (entry->ifa_addr == nullptr || (flags & IFF_LOOPBACK) != 0 || (flags & IFF_UP) == 0 ||
            (flags & IFF_RUNNING) == 0)
            continue;
        const int family = entry->ifa_addr->sa_family;
        if (family == AF_INET || family == AF_INET6)
        {
            reachability = kReachableViaLocalAreaNetwork;
            // One match settles the answer. Leaving by break rather than return lets the list be
            // freed below.
            break;
        }
    }
    freeifaddrs(interfaces);
    return reachability;
}

// The space is added even when a part is unknown, so with both unknown the result is a single
// space.
std::string GetOperatingSystemString()
{
    return GetOperatingSystemName() + " " + GetOperatingSystemVersion();
}

std::string GetProcessorTypeName()
{
    utsname system{};
    if (uname(&system) != 0 || system.machine[0] == '\0')
        return "UNKNOWN";
    return system.machine;
}

int32_t GetProcessorFrequency()
{
    return 0;
}

// Whole megabytes, rounded down: 1572864 bytes give 1, and 8589934592 bytes give 8192.
int32_t PhysicalMemoryMBFromBytes(uint64_t bytes)
{
    return static_cast<int32_t>(bytes / 1048576u);
}

int32_t GetPhysicalMemoryMB()
{
    static std::atomic<int32_t> s_Megabytes{0};
    // 0 means not known yet, so if both queries below fail the stored 0 makes the next call try
    // again.
    int32_t megabytes = s_Megabytes.load(std::memory_order_relaxed);
    if (megabytes != 0)
        return megabytes;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Both factors are widened first, as the product may not fit a 32-bit long: 2097152 pages of
    // 4096 bytes are 8589934592 bytes, or 8192 MB. The sysinfo fallback scales by mem_unit because
    // totalram is counted in those units.
    if (pages > 0 && pageSize > 0)
        megabytes = PhysicalMemoryMBFromBytes(static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize));
    else if (struct sysinfo info{}; sysinfo(&info) == 0)
        megabytes = PhysicalMemoryMBFromBytes(static_cast<uint64_t>(info.totalram) * info.mem_unit);
    s_Megabytes.store(megabytes, std::memory_order_relaxed);
    return megabytes;
}

// The caller gets no result; a request the shell does not open shows only in the log.
void OpenURL(const std::string& url)
{
    if (!shell::OpenUrl(url))
        LogStringF("OpenURL: no URL opener on this host; the request was recorded");
}
