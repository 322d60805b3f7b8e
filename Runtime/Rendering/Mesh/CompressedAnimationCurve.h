#pragma once

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Runtime/Rendering/Mesh/PackedBitVector.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"

#include <cstdint>

// A rotation curve of an animation clip in packed form: key times in hundredths of a second as
// differences, key values as packed quaternions, slopes in 6 bits (only the in-slopes when every
// key's in- and out-slopes are equal).
struct CompressedAnimationCurve
{
    InternedString m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;

    void CompressQuaternionCurve(const char* path, const QuaternionCurve& curve);
    // The keys, wrap modes and path back; false (the curve emptied) when the packed arrays do not
    // describe the same number of keys.
    bool DecompressQuaternionCurve(InternedString& path, QuaternionCurve& curve) const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    static constexpr size_t kMinimumStreamedSize = 48;
    static constexpr bool kMightContainReferences = false;
    // "m_Path", "m_Times", "m_Values", "m_Slopes", "m_PreInfinity", "m_PostInfinity".
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferInternedString(transfer, m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};
