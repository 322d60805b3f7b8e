#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

// A type name given as a template argument.
template<size_t kLength>
struct ReferenceTypeName
{
    constexpr ReferenceTypeName(const char (&text)[kLength]) { std::copy_n(text, kLength, value); }
    char value[kLength];
};

// A reference kept as an instance ID, stored under the given type name as "m_FileID" and
// "m_PathID" (12 bytes), for values whose reference is not a typed PPtr.
template<ReferenceTypeName kTypeName>
struct NamedInstanceReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return kTypeName.value; }
    static constexpr size_t kMinimumStreamedSize = 12;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferReference(instanceID);
    }
};
