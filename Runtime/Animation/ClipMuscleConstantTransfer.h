#pragma once

// The stored form of a clip's muscle clip blob. The blob's records are plain structures of the
// animation core, so each is wrapped in a small record that names its type and walks its fields;
// arrays inside the blob go through a temporary vector (the framework checks their stored counts)
// and are then copied into memory from the clip's chained allocator, reached through OffsetPtrs.

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace clip_blob_transfer
{
using halvorn::memory::Allocator;

// Whether a reader ran past the end of its stream; false for the other kinds.
template<class TransferFunction>
bool StreamFailed(TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCachedReader().IsOutOfBounds(); })
        return transfer.GetCachedReader().IsOutOfBounds();
    else
        return false;
}

// Sets a new muscle clip to the values of a clip that has never been compiled.
void InitializeNewMuscleClip(halvorn::ClipMuscleConstant& constant);

template<class Record>
struct RecordName;
#define KS_BLOB_RECORD_NAME(Record, Name)                                                                              \
    template<>                                                                                                         \
    struct RecordName<Record>                                                                                          \
    {                                                                                                                  \
        static constexpr const char* kName = Name;                                                                     \
    };
KS_BLOB_RECORD_NAME(halvorn::float4, "float4")
KS_BLOB_RECORD_NAME(halvorn::xform, "xform")
KS_BLOB_RECORD_NAME(halvorn::HumanPose, "HumanPose")
KS_BLOB_RECORD_NAME(halvorn::HumanGoal, "HumanGoal")
KS_BLOB_RECORD_NAME(halvorn::HandPose, "HandPose")
KS_BLOB_RECORD_NAME(halvorn::Clip, "Clip")
KS_BLOB_RECORD_NAME(halvorn::StreamedClip, "StreamedClip")
KS_BLOB_RECORD_NAME(halvorn::DenseClip, "DenseClip")
KS_BLOB_RECORD_NAME(halvorn::ConstantClip, "ConstantClip")
KS_BLOB_RECORD_NAME(halvorn::ValueArrayConstant, "ValueArrayConstant")
KS_BLOB_RECORD_NAME(halvorn::ValueConstant, "ValueConstant")
KS_BLOB_RECORD_NAME(halvorn::ValueDelta, "ValueDelta")
KS_BLOB_RECORD_NAME(halvorn::ClipMuscleConstant, "ClipMuscleConstant")
#undef KS_BLOB_RECORD_NAME

template<class Record, class TransferFunction>
void TransferRecordFields(Record& record, Allocator* allocator, TransferFunction& transfer);

// A blob record as the framework sees a structure: its type name and its fields.
template<class Record>
struct BlobRecord
{
    Record* record;
    Allocator* allocator;

    static const char* GetTypeString() { return RecordName<Record>::kName; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferRecordFields(*record, allocator, transfer);
    }
};

template<class Record, class TransferFunction>
void TransferRecord(Record& record, const char* name, Allocator* allocator, TransferFunction& transfer)
{
    BlobRecord<Record> wrapped{&record, allocator};
    transfer.Transfer(wrapped, name);
}

// The values an array element has before anything is read into it: zero, except that a value
// entry's type is 10, a code no value kind uses, until one is read.
template<class Record>
Record NewElement()
{
    Record record{};
    if constexpr (std::is_same_v<Record, halvorn::ValueConstant>)
        record.m_Type = 10;
    return record;
}

// An element of a blob array by value, so that the framework can hold it in a vector.
template<class Record>
struct StoredElement
{
    Record value = NewElement<Record>();

    static const char* GetTypeString() { return RecordName<Record>::kName; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamedSize = sizeof(Record) >= 16 ? 16 : sizeof(Record);
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Elements hold no arrays of their own, so no allocator is needed.
        TransferRecordFields(value, nullptr, transfer);
    }
};

template<class T>
struct ElementOf
{
    typedef StoredElement<T> type;
};
template<>
struct ElementOf<float>
{
    typedef float type;
};
template<>
struct ElementOf<uint32_t>
{
    typedef uint32_t type;
};
template<>
struct ElementOf<int32_t>
{
    typedef int32_t type;
};

template<class T>
T& ValueOf(StoredElement<T>& element)
{
    return element.value;
}
inline float& ValueOf(float& value)
{
    return value;
}
inline uint32_t& ValueOf(uint32_t& value)
{
    return value;
}
inline int32_t& ValueOf(int32_t& value)
{
    return value;
}

// A variable-length blob array: count, then the elements. Read into fresh zeroed memory from the
// allocator (null for none); what the array held before stays in the allocator until it is reset.
template<class T, class TransferFunction>
void TransferBlobArray(uint32_t& count, OffsetPtr<T>& array, const char* name, Allocator* allocator,
                       TransferFunction& transfer)
{
    typedef typename ElementOf<T>::type Element;
    std::vector<Element> stored;
    if constexpr (TransferFunction::kIsWriting)
    {
        stored.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            ValueOf(stored[i]) = array[i];
    }
    transfer.Transfer(stored, name);
    if constexpr (TransferFunction::kIsReading)
    {
        count = static_cast<uint32_t>(stored.size());
        if (count == 0)
        {
            array = nullptr;
            return;
        }
        T* memory = static_cast<T*>(allocator->Allocate(uint64_t(count) * sizeof(T), 4));
        if (memory == nullptr)
        {
            count = 0;
            array = nullptr;
            return;
        }
        for (uint32_t i = 0; i < count; ++i)
            memory[i] = ValueOf(stored[i]);
        array = memory;
    }
}

// A fixed-length array: always written with its full length; a reader takes no more than that.
template<class T, size_t kLength, class TransferFunction>
void TransferFixedArray(T (&array)[kLength], const char* name, TransferFunction& transfer)
{
    typedef typename ElementOf<T>::type Element;
    std::vector<Element> stored;
    if constexpr (!TransferFunction::kIsReading)
    {
        stored.resize(kLength);
        for (size_t i = 0; i < kLength; ++i)
            ValueOf(stored[i]) = array[i];
    }
    transfer.TransferWithTypeString(stored, name, "staticvector");
    if constexpr (TransferFunction::kIsReading)
    {
        const size_t taken = std::min(stored.size(), kLength);
        for (size_t i = 0; i < taken; ++i)
            array[i] = ValueOf(stored[i]);
    }
}

// A relative pointer: a node "OffsetPtr" with the pointee as "data". A missing pointee is made
// (zeroed) first, so that readers fill it and the writer and the type tree describe one.
template<class T>
struct BlobPointer
{
    OffsetPtr<T>* pointer;
    Allocator* allocator;

    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (pointer->IsNull())
        {
            T* made = static_cast<T*>(allocator->Allocate(sizeof(T), 8));
            if (made == nullptr)
                return;
            std::memset(static_cast<void*>(made), 0, sizeof(T));
            *pointer = made;
        }
        TransferRecord(**pointer, "data", allocator, transfer);
    }
};

template<class T, class TransferFunction>
void TransferPointer(OffsetPtr<T>& pointer, const char* name, Allocator* allocator, TransferFunction& transfer)
{
    BlobPointer<T> wrapped{&pointer, allocator};
    transfer.Transfer(wrapped, name);
}

template<class Record, class TransferFunction>
void TransferRecordFields(Record& r, Allocator* allocator, TransferFunction& transfer)
{
    using namespace halvorn;
    if constexpr (std::is_same_v<Record, float4>)
    {
        transfer.Transfer(r.x, "x");
        transfer.Transfer(r.y, "y");
        transfer.Transfer(r.z, "z");
        transfer.Transfer(r.w, "w");
    }
    else if constexpr (std::is_same_v<Record, xform>)
    {
        TransferRecord(r.t, "t", allocator, transfer);
        TransferRecord(r.q, "q", allocator, transfer);
        TransferRecord(r.s, "s", allocator, transfer);
    }
    else if constexpr (std::is_same_v<Record, HumanGoal>)
    {
        TransferRecord(r.m_X, "m_X", allocator, transfer);
        transfer.Transfer(r.m_WeightT, "m_WeightT");
        transfer.Transfer(r.m_WeightR, "m_WeightR");
        TransferRecord(r.m_HintT, "m_HintT", allocator, transfer);
        transfer.Transfer(r.m_HintWeightT, "m_HintWeightT");
    }
    else if constexpr (std::is_same_v<Record, HandPose>)
    {
        TransferRecord(r.m_GrabX, "m_GrabX", allocator, transfer);
        TransferFixedArray(r.m_DoFArray, "m_DoFArray", transfer);
        transfer.Transfer(r.m_Override, "m_Override");
        transfer.Transfer(r.m_CloseOpen, "m_CloseOpen");
        transfer.Transfer(r.m_InOut, "m_InOut");
        transfer.Transfer(r.m_Grab, "m_Grab");
    }
    else if constexpr (std::is_same_v<Record, HumanPose>)
    {
        TransferRecord(r.m_RootX, "m_RootX", allocator, transfer);
        TransferRecord(r.m_LookAtPosition, "m_LookAtPosition", allocator, transfer);
        TransferRecord(r.m_LookAtWeight, "m_LookAtWeight", allocator, transfer);
        TransferFixedArray(r.m_GoalArray, "m_GoalArray", transfer);
        TransferRecord(r.m_LeftHandPose, "m_LeftHandPose", allocator, transfer);
        TransferRecord(r.m_RightHandPose, "m_RightHandPose", allocator, transfer);
        TransferFixedArray(r.m_DoFArray, "m_DoFArray", transfer);
        TransferFixedArray(r.m_TDoFArray, "m_TDoFArray", transfer);
    }
    else if constexpr (std::is_same_v<Record, StreamedClip>)
    {
        TransferBlobArray(r.dataSize, r.data, "data", allocator, transfer);
        transfer.Transfer(r.curveCount, "curveCount");
    }
    else if constexpr (std::is_same_v<Record, DenseClip>)
    {
        transfer.Transfer(r.m_FrameCount, "m_FrameCount");
        transfer.Transfer(r.m_CurveCount, "m_CurveCount");
        transfer.Transfer(r.m_SampleRate, "m_SampleRate");
        transfer.Transfer(r.m_BeginTime, "m_BeginTime");
        TransferBlobArray(r.m_SampleArraySize, r.m_SampleArray, "m_SampleArray", allocator, transfer);
    }
    else if constexpr (std::is_same_v<Record, ConstantClip>)
    {
        TransferBlobArray(r.dataSize, r.data, "data", allocator, transfer);
    }
    else if constexpr (std::is_same_v<Record, ValueConstant>)
    {
        transfer.Transfer(r.m_ID, "m_ID");
        transfer.Transfer(r.m_TypeID, "m_TypeID");
        transfer.Transfer(r.m_Type, "m_Type");
        transfer.Transfer(r.m_Index, "m_Index");
    }
    else if constexpr (std::is_same_v<Record, ValueArrayConstant>)
    {
        TransferBlobArray(r.m_Count, r.m_ValueArray, "m_ValueArray", allocator, transfer);
    }
    else if constexpr (std::is_same_v<Record, Clip>)
    {
        TransferRecord(r.m_StreamedClip, "m_StreamedClip", allocator, transfer);
        TransferRecord(r.m_DenseClip, "m_DenseClip", allocator, transfer);
        TransferRecord(r.m_ConstantClip, "m_ConstantClip", allocator, transfer);
        TransferPointer(r.m_Binding, "m_Binding", allocator, transfer);
    }
    else if constexpr (std::is_same_v<Record, ValueDelta>)
    {
        transfer.Transfer(r.m_Start, "m_Start");
        transfer.Transfer(r.m_Stop, "m_Stop");
    }
    else
    {
        static_assert(std::is_same_v<Record, ClipMuscleConstant>);
        transfer.SetVersion(2);
        TransferRecord(r.m_DeltaPose, "m_DeltaPose", allocator, transfer);
        TransferRecord(r.m_StartX, "m_StartX", allocator, transfer);
        TransferRecord(r.m_LeftFootStartX, "m_LeftFootStartX", allocator, transfer);
        TransferRecord(r.m_RightFootStartX, "m_RightFootStartX", allocator, transfer);
        TransferRecord(r.m_AverageSpeed, "m_AverageSpeed", allocator, transfer);
        TransferPointer(r.m_Clip, "m_Clip", allocator, transfer);
        transfer.Transfer(r.m_StartTime, "m_StartTime");
        transfer.Transfer(r.m_StopTime, "m_StopTime");
        transfer.Transfer(r.m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(r.m_Level, "m_Level");
        transfer.Transfer(r.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(r.m_AverageAngularSpeed, "m_AverageAngularSpeed");
        TransferFixedArray(r.m_IndexArray, "m_IndexArray", transfer);
        TransferBlobArray(r.m_ValueArrayDeltaCount, r.m_ValueArrayDelta, "m_ValueArrayDelta", allocator, transfer);
        TransferBlobArray(r.m_ValueArrayReferencePoseCount, r.m_ValueArrayReferencePose, "m_ValueArrayReferencePose",
                          allocator, transfer);
        transfer.Transfer(r.m_Mirror, "m_Mirror");
        transfer.Transfer(r.m_LoopTime, "m_LoopTime");
        transfer.Transfer(r.m_LoopBlend, "m_LoopBlend");
        // Before version 2 looping was one setting: the loop blend.
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersionAtMost(1))
                r.m_LoopTime = r.m_LoopBlend;
        }
        transfer.Transfer(r.m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(r.m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(r.m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(r.m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(r.m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(r.m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(r.m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
}
}
