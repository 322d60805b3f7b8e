/*
 * Routes reference conversions through one installed converter, kept in an atomic pointer and
 * never deleted here. Null references are answered without it, so they work before one is
 * installed.
 */
#include "Runtime/Serialization/InstanceIDConversion.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <atomic>

namespace
{
std::atomic<InstanceIDConverter*> s_Converter{nullptr};

void ReportMissingConverter()
{
    ErrorString("A stored object reference cannot be resolved: no persistent manager is converting references");
}
}

InstanceIDConverter* SetInstanceIDConverter(InstanceIDConverter* converter)
{
    // Publishes the converter to the acquire load below, so a thread that gets the pointer also
    // sees the object as built.
    return s_Converter.exchange(converter);
}

InstanceIDConverter* GetInstanceIDConverter()
{
    return s_Converter.load(std::memory_order_acquire);
}

int32_t ConvertFileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID)
{
    // Both must be zero: {0, 5} names an object in the file itself.
    if (fileIndex == 0 && pathID == 0)
        return 0;
    InstanceIDConverter* converter = GetInstanceIDConverter();
    if (converter == nullptr)
    {
        ReportMissingConverter();
        return 0;
    }
    return converter->FileAndPathIDToInstanceID(fileIndex, pathID);
}

FileAndPathID ConvertInstanceIDToFileAndPathID(int32_t instanceID)
{
    if (instanceID == 0)
        return FileAndPathID{0, 0};
    InstanceIDConverter* converter = GetInstanceIDConverter();
    if (converter == nullptr)
    {
        ReportMissingConverter();
        return FileAndPathID{0, 0};
    }
    return converter->InstanceIDToFileAndPathID(instanceID);
}
