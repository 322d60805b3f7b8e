/*
 * Describes SphericalHarmonicsL2 to the transfer kinds as a structure without references, whose
 * coefficients are transferred one by one under fixed names.
 */
#pragma once

#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// "SphericalHarmonicsL2": 27 "float" children "sh[ 0]" to "sh[26]" in coefficient order.
template<>
struct SerializeTraits<SphericalHarmonicsL2> : SerializeTraitsProperties<false, true, false, true, 108>
{
    typedef SphericalHarmonicsL2 value_type;

    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }

    template<class TransferFunction>
    static void Transfer(SphericalHarmonicsL2& data, TransferFunction& transfer)
    {
        // The space that pads one-digit indices is part of the name: "sh[ 9]" but "sh[10]".
        // Dropping it would break matching by name.
        static const char* const kNames[SphericalHarmonicsL2::kCoefficientCount] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        // 27 floats of 4 bytes give the 108 bytes declared above.
        for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
            transfer.Transfer(data.sh[i], kNames[i]);
    }
};
