#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstddef>
#include <cstdint>

// A byte range inside a resource file, as an object stores it (an audio clip's sample data): the
// file's path as stored, the offset of the data and its length.
struct StreamedResource
{
    CoreString m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }
    static constexpr size_t kMinimumStreamedSize = 20;
    static constexpr bool kMightContainReferences = false;

    // "m_Source" ("string", aligned after its characters), then "m_Offset" and "m_Size"
    // ("UInt64"), all with meta flag 0x1.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Source, "m_Source", kMetaHideInEditor);
        transfer.Transfer(m_Offset, "m_Offset", kMetaHideInEditor);
        transfer.Transfer(m_Size, "m_Size", kMetaHideInEditor);
    }

    // The file that m_Source names, resolved against the folder (or archive) of the serialized file
    // that holds this resource; a stored path that would leave that folder (absolute, another root,
    // a ".." component) is refused with an error. False, with the result empty, when refused.
    bool ResolveSourcePath(const char* owningFilePath, CoreString& resolved) const;

    bool operator==(const StreamedResource& other) const
    {
        return m_Offset == other.m_Offset && m_Size == other.m_Size && m_Source == other.m_Source;
    }
    bool operator!=(const StreamedResource& other) const { return !(*this == other); }
};
