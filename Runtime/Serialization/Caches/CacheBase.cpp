/*
 * Fallbacks for block sources and sinks that do not override GetAddressOfMemory: both log an error
 * and return null, so callers must check the result.
 */
#include "Runtime/Serialization/Caches/CacheReaderBase.h"
#include "Runtime/Serialization/Caches/CacheWriterBase.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}
