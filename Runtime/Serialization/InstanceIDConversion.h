#pragma once

#include <cstdint>

// A stored reference: the index of the file that holds the object, relative to the file being
// read or written (0 = that file itself), and the object's local identifier in it.
struct FileAndPathID
{
    int32_t fileIndex;
    int64_t pathID;
};

// Converts stored references to and from instance IDs for the file being read or written. The
// persistent manager installs its converter; the transfer kinds call it for references when the
// option kReferencesAsFileAndPathID is set. Null references are 0 and {0, 0}.
class InstanceIDConverter
{
public:
    virtual ~InstanceIDConverter() = default;
    virtual int32_t FileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID) = 0;
    virtual FileAndPathID InstanceIDToFileAndPathID(int32_t instanceID) = 0;
};

// Installs the converter (null removes it) and returns the previous one.
InstanceIDConverter* SetInstanceIDConverter(InstanceIDConverter* converter);
InstanceIDConverter* GetInstanceIDConverter();

// Through the installed converter. Without one a stored reference cannot be resolved: the
// result is the null reference and an error is logged.
int32_t ConvertFileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID);
FileAndPathID ConvertInstanceIDToFileAndPathID(int32_t instanceID);
