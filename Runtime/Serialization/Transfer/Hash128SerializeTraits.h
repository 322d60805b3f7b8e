#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// "Hash128": sixteen "UInt8" children "bytes[0]" to "bytes[15]", the hash's bytes in memory order.
// Single bytes have no byte order, so every reader takes them as stored.
template<>
struct SerializeTraits<Hash128> : SerializeTraitsProperties<false, true, false, true, 16>
{
    typedef Hash128 value_type;

    static const char* GetTypeString() { return "Hash128"; }

    template<class TransferFunction>
    static void Transfer(Hash128& data, TransferFunction& transfer)
    {
        static const char* const kNames[16] = {
            "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
            "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        // The object representation is read and written in place, so byte offsets of the layout
        // fall inside the hash.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(&data);
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};
