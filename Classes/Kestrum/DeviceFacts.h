#pragma once

#include <cstdint>
#include <string>

// Device and system facts as the shell answers them (texts are kept for the life of the process and
// may be read from any thread), with the engine-side forms of the same queries.

// The device's hardware model ("iPhone9,3" on a phone; the kernel's machine name here).
const char* ShellDeviceModel();
// The user-visible device name, the system's name and its version; null when unknown.
const char* ShellDeviceName();
const char* ShellSystemName();
const char* ShellSystemVersion();
// The processors the calling thread may run on (its CPU mask), else the processors online.
int UsableProcessorCount();
// UsableProcessorCount as the process started with; asked again while the answer is 0 or less.
int ShellProcessorCount();

std::string GetDeviceModel();
std::string GetDeviceName();
std::string GetOperatingSystemName();
std::string GetOperatingSystemVersion();

// The fonts the text renderer falls back to after its own, as a null-terminated list.
const char* const* GetFallbackFontNames();

// 0 not reachable, 1 over a cellular network, 2 over a local area network: 2 when any interface
// other than loopback is up, running and has an IPv4 or IPv6 address.
enum InternetReachability : int32_t
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};
InternetReachability GetInternetReachability();
// From now on GetInternetReachability answers the value, whatever the interfaces say, until cleared:
// tests of code that checks reachability set it rather than depend on the host's network.
void SetInternetReachabilityForTests(InternetReachability reachability);
void ClearInternetReachabilityForTests();

// "<system name> <system version>".
std::string GetOperatingSystemString();
// The architecture the system reports, "UNKNOWN" without one.
std::string GetProcessorTypeName();
// Not known on this device: 0.
int32_t GetProcessorFrequency();
// Megabytes of physical memory (bytes / 1048576), from the system's page counts; kept once known.
int32_t GetPhysicalMemoryMB();
int32_t PhysicalMemoryMBFromBytes(uint64_t bytes);

// Hands the URL text to the shell's URL opener; the text never reaches a command line.
void OpenURL(const std::string& url);
