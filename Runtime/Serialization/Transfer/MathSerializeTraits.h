/*
 * Lets the transfer kinds treat a Rectf as a reference-free structure of four named floats.
 */
#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// Rectf: version 2, "x", "y", "width", "height" (each "float"), 16 bytes.
template<>
struct SerializeTraits<Rectf> : SerializeTraitsProperties<false, true, false, true, 16>
{
    typedef Rectf value_type;

    static const char* GetTypeString() { return GetCommonString(kCommonRectf); }

    template<class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        // The traits declare the memory image to be the streamed form, so this order must stay
        // that of the members.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};
