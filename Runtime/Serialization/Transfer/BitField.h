#pragma once

#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstddef>
#include <cstdint>

// A 32-bit mask with one bit per layer. Stored as "BitField" version 2 with one "unsigned int"
// "m_Bits". Masks stored at version 1 had only 16 layers: when such a mask has layer 5 set, every
// layer from 16 up is set as well.
struct BitField
{
    uint32_t m_Bits = 0;

    static const char* GetTypeString() { return "BitField"; }
    static constexpr size_t kMinimumStreamedSize = 4;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Bits, "m_Bits", kMetaHideInEditor | kMetaBitMask);
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.DidReadLastField() && transfer.IsStoredVersion(1) && (m_Bits & 0x20u) != 0)
                m_Bits |= 0xFFFF0000u;
        }
    }
};
