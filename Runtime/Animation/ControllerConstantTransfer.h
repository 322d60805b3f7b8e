#pragma once

// The stored form of a controller's blob: layers, state machines, states, transitions, selectors,
// blend trees and the value records, each under its type name with its fields in stored order.
// Arrays go through a temporary vector (the framework checks stored counts against the bytes left)
// and are then copied into fresh zeroed memory of the owner's chained allocator; records reached
// through OffsetPtrs are created with their defaults when missing, by readers and the writer alike.

#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferBase.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

namespace controller_blob_transfer
{
using halvorn::memory::Allocator;
using halvorn::memory::ChainedAllocator;

// The allocator of the blob being transferred. Elements of stored arrays are made by the framework
// without arguments, so the owner names its allocator here for the length of one transfer.
Allocator*& CurrentBlobAllocator();

class BlobAllocatorScope
{
public:
    explicit BlobAllocatorScope(Allocator& allocator) : m_Previous(CurrentBlobAllocator())
    {
        CurrentBlobAllocator() = &allocator;
    }
    ~BlobAllocatorScope() { CurrentBlobAllocator() = m_Previous; }
    BlobAllocatorScope(const BlobAllocatorScope&) = delete;
    BlobAllocatorScope& operator=(const BlobAllocatorScope&) = delete;

private:
    Allocator* m_Previous;
};

// Read only from states stored before leaf clip IDs became clip list indices.
struct LeafInfoConstant
{
    std::vector<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;
};

// Type name, smallest stream length and defaults of each record.
template<class Record>
struct RecordInfo;
#define KS_CONTROLLER_RECORD(Record, Name, MinimumBytes)                                                               \
    template<>                                                                                                         \
    struct RecordInfo<Record>                                                                                          \
    {                                                                                                                  \
        static constexpr const char* kName = Name;                                                                     \
        static constexpr size_t kMinimumStreamedSize = MinimumBytes;                                                   \
    };
KS_CONTROLLER_RECORD(halvorn::float4, "float4", 16)
KS_CONTROLLER_RECORD(halvorn::ValueConstant, "ValueConstant", 16)
KS_CONTROLLER_RECORD(halvorn::ValueArrayConstant, "ValueArrayConstant", 4)
KS_CONTROLLER_RECORD(halvorn::ValueArray, "ValueArray", 24)
KS_CONTROLLER_RECORD(halvorn::BlendTreeConstant, "BlendTreeConstant", 4)
KS_CONTROLLER_RECORD(halvorn::BlendTreeNodeConstant, "BlendTreeNodeConstant", 72)
KS_CONTROLLER_RECORD(halvorn::Blend1dDataConstant, "Blend1dDataConstant", 4)
KS_CONTROLLER_RECORD(halvorn::Blend2dDataConstant, "Blend2dDataConstant", 20)
KS_CONTROLLER_RECORD(halvorn::MotionNeighborList, "MotionNeighborList", 4)
KS_CONTROLLER_RECORD(halvorn::BlendDirectDataConstant, "BlendDirectDataConstant", 8)
KS_CONTROLLER_RECORD(halvorn::StateMachineConstant, "StateMachineConstant", 20)
KS_CONTROLLER_RECORD(halvorn::StateConstant, "StateConstant", 52)
KS_CONTROLLER_RECORD(halvorn::TransitionConstant, "TransitionConstant", 44)
KS_CONTROLLER_RECORD(halvorn::ConditionConstant, "ConditionConstant", 16)
KS_CONTROLLER_RECORD(halvorn::SelectorStateConstant, "SelectorStateConstant", 12)
KS_CONTROLLER_RECORD(halvorn::SelectorTransitionConstant, "SelectorTransitionConstant", 8)
KS_CONTROLLER_RECORD(halvorn::LayerConstant, "LayerConstant", 40)
KS_CONTROLLER_RECORD(halvorn::HumanPoseMask, "HumanPoseMask", 12)
KS_CONTROLLER_RECORD(halvorn::SkeletonMask, "SkeletonMask", 4)
KS_CONTROLLER_RECORD(halvorn::SkeletonMaskElement, "SkeletonMaskElement", 8)
KS_CONTROLLER_RECORD(halvorn::ControllerConstant, "ControllerConstant", 36)
KS_CONTROLLER_RECORD(LeafInfoConstant, "LeafInfoConstant", 8)
#undef KS_CONTROLLER_RECORD

// The values a record has before anything is read into it: zero except where a default is listed.
template<class Record>
Record DefaultRecord()
{
    if constexpr (std::is_same_v<Record, LeafInfoConstant>)
        return Record{};
    else
    {
        Record record;
        std::memset(static_cast<void*>(&record), 0, sizeof(record));
        using namespace halvorn;
        if constexpr (std::is_same_v<Record, ValueConstant>)
            record.m_Type = 10;
        else if constexpr (std::is_same_v<Record, BlendTreeNodeConstant>)
        {
            record.m_BlendEventID = 0xFFFFFFFFu;
            record.m_BlendEventYID = 0xFFFFFFFFu;
            record.m_ClipID = 0xFFFFFFFFu;
        }
        else if constexpr (std::is_same_v<Record, StateConstant>)
        {
            record.m_Speed = 1.0f;
            record.m_IKOnFeet = true;
            record.m_WriteDefaultValues = true;
        }
        else if constexpr (std::is_same_v<Record, TransitionConstant>)
        {
            record.m_ExitTime = 0.9f;
            record.m_OrderedInterruption = true;
        }
        else if constexpr (std::is_same_v<Record, ConditionConstant>)
            record.m_ConditionMode = kConditionIf;
        else if constexpr (std::is_same_v<Record, LayerConstant>)
            record.m_IKPass = true;
        return record;
    }
}

template<class Record, class TransferFunction>
void TransferRecordFields(Record& record, TransferFunction& transfer);

// A record transferred in place, as a structure of its own type.
template<class Record>
struct RecordNode
{
    Record* record;

    static const char* GetTypeString() { return RecordInfo<Record>::kName; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferRecordFields(*record, transfer);
    }
};

template<class Record, class TransferFunction>
void TransferRecord(Record& record, const char* name, TransferFunction& transfer)
{
    RecordNode<Record> node{&record};
    transfer.Transfer(node, name);
}

// Allocates one record with its defaults; null when the allocator is out of memory.
template<class Record>
Record* MakeRecord()
{
    Record* made = static_cast<Record*>(
        CurrentBlobAllocator()->Allocate(sizeof(Record), alignof(Record) < 8 ? 8 : alignof(Record)));
    if (made != nullptr)
        new (made) Record(DefaultRecord<Record>());
    return made;
}

// A relative pointer: an "OffsetPtr" node with the record as "data". A null pointer first gets a
// default record, so that readers fill one and the writer writes one; the type tree is described on
// a temporary and never touches the allocator.
template<class Record>
struct PointerNode
{
    OffsetPtr<Record>* pointer;

    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsTypeTreeBuilder)
        {
            Record described = DefaultRecord<Record>();
            TransferRecord(described, "data", transfer);
        }
        else
        {
            if (pointer->IsNull())
                *pointer = MakeRecord<Record>();
            if (!pointer->IsNull())
                TransferRecord(**pointer, "data", transfer);
        }
    }
};

template<class Record, class TransferFunction>
void TransferPointer(OffsetPtr<Record>& pointer, const char* name, TransferFunction& transfer)
{
    PointerNode<Record> node{&pointer};
    transfer.Transfer(node, name);
}

// Elements of the temporary vector an array is read into or written from.
template<class Record>
struct InlineElement
{
    Record value = DefaultRecord<Record>();

    static const char* GetTypeString() { return RecordInfo<Record>::kName; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamedSize = RecordInfo<Record>::kMinimumStreamedSize;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferRecordFields(value, transfer);
    }
};

template<class Record>
struct PointedElement
{
    Record value = DefaultRecord<Record>();

    static const char* GetTypeString() { return "OffsetPtr"; }
    static constexpr bool kMightContainReferences = false;
    static constexpr size_t kMinimumStreamedSize = RecordInfo<Record>::kMinimumStreamedSize;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferRecord(value, "data", transfer);
    }
};

// How each array element of the blob is held while it is transferred.
template<class T>
struct StoredForm
{
    typedef InlineElement<T> type;
    static type ToStored(T& element)
    {
        type stored;
        stored.value = element;
        return stored;
    }
    static bool FromStored(type& stored, T& element)
    {
        element = stored.value;
        return true;
    }
};
template<class T>
requires std::is_arithmetic_v<T>
struct StoredForm<T>
{
    typedef T type;
    static type ToStored(T& element) { return element; }
    static bool FromStored(type& stored, T& element)
    {
        element = stored;
        return true;
    }
};
template<>
struct StoredForm<halvorn::BlendVector2>
{
    typedef Vector2f type;
    static type ToStored(halvorn::BlendVector2& element) { return Vector2f(element.x, element.y); }
    static bool FromStored(type& stored, halvorn::BlendVector2& element)
    {
        element = {stored.x, stored.y};
        return true;
    }
};
template<class Record>
struct StoredForm<OffsetPtr<Record>>
{
    typedef PointedElement<Record> type;
    // A null element gets a default record first, kept in the blob.
    static type ToStored(OffsetPtr<Record>& element)
    {
        if (element.IsNull())
            element = MakeRecord<Record>();
        type stored;
        if (!element.IsNull())
            stored.value = *element;
        return stored;
    }
    static bool FromStored(type& stored, OffsetPtr<Record>& element)
    {
        Record* made = MakeRecord<Record>();
        if (made == nullptr)
            return false;
        *made = stored.value;
        element = made;
        return true;
    }
};

// A blob array: the count, then the elements. Every read takes fresh zeroed memory from the
// allocator (none for a count of 0); what the array held before stays in the allocator. The
// converting reader starts from the current elements, so that a field missing from the stored
// data keeps them.
template<class T, class TransferFunction>
void TransferBlobArray(uint32_t& count, OffsetPtr<T>& array, const char* name, TransferFunction& transfer,
                       uint32_t metaFlags = kNoTransferMetaFlags)
{
    typedef StoredForm<T> Form;
    typedef typename Form::type Element;
    // Bools go in a plain array: a vector of bools has no element references to read into.
    std::conditional_t<std::is_same_v<Element, bool>, dynamic_array<bool>, std::vector<Element>> stored;
    if constexpr (TransferFunction::kIsWriting || TransferFunction::kIsConvertingReader)
    {
        stored.reserve(count);
        for (uint32_t i = 0; i < count; ++i)
            stored.push_back(Form::ToStored(array[i]));
    }
    transfer.Transfer(stored, name, metaFlags);
    if constexpr (TransferFunction::kIsReading)
    {
        count = 0;
        array = nullptr;
        if (stored.empty())
            return;
        T* memory = static_cast<T*>(CurrentBlobAllocator()->Allocate(uint64_t(stored.size()) * sizeof(T), alignof(T)));
        if (memory == nullptr)
            return;
        std::memset(static_cast<void*>(memory), 0, stored.size() * sizeof(T));
        for (size_t i = 0; i < stored.size(); ++i)
        {
            new (&memory[i]) T();
            if (!Form::FromStored(stored[i], memory[i]))
                return;
        }
        array = memory;
        count = static_cast<uint32_t>(stored.size());
    }
}

// The clip IDs of leaves stored before version 3 were clip identifiers listed per tree in the
// state's leaf info; they become indices into the controller's clip list.
void ConvertLeafClipIDs(halvorn::StateConstant& state, const std::vector<InlineElement<LeafInfoConstant>>& leafInfo);

template<class Record, class TransferFunction>
void TransferRecordFields(Record& r, TransferFunction& transfer)
{
    using namespace halvorn;
    // Plain records the clip blob stores as well, with the same fields.
    if constexpr (std::is_same_v<Record, ValueConstant> || std::is_same_v<Record, float4>)
        clip_blob_transfer::TransferRecordFields(r, nullptr, transfer);
    else if constexpr (std::is_same_v<Record, ValueArrayConstant>)
        TransferBlobArray(r.m_Count, r.m_ValueArray, "m_ValueArray", transfer);
    else if constexpr (std::is_same_v<Record, ValueArray>)
    {
        TransferBlobArray(r.m_BoolCount, r.m_BoolValues, "m_BoolValues", transfer);
        // The bool array pads to 4 bytes; marking its field as well says so on both nodes.
        transfer.Align();
        TransferBlobArray(r.m_IntCount, r.m_IntValues, "m_IntValues", transfer);
        TransferBlobArray(r.m_FloatCount, r.m_FloatValues, "m_FloatValues", transfer);
        TransferBlobArray(r.m_PositionCount, r.m_PositionValues, "m_PositionValues", transfer);
        TransferBlobArray(r.m_QuaternionCount, r.m_QuaternionValues, "m_QuaternionValues", transfer);
        TransferBlobArray(r.m_ScaleCount, r.m_ScaleValues, "m_ScaleValues", transfer);
    }
    else if constexpr (std::is_same_v<Record, BlendTreeConstant>)
        TransferBlobArray(r.m_NodeCount, r.m_NodeArray, "m_NodeArray", transfer);
    else if constexpr (std::is_same_v<Record, BlendTreeNodeConstant>)
    {
        transfer.SetVersion(2);
        transfer.Transfer(r.m_BlendType, "m_BlendType");
        transfer.Transfer(r.m_BlendEventID, "m_BlendEventID");
        transfer.Transfer(r.m_BlendEventYID, "m_BlendEventYID");
        TransferBlobArray(r.m_ChildCount, r.m_ChildIndices, "m_ChildIndices", transfer);
        TransferPointer(r.m_Blend1dData, "m_Blend1dData", transfer);
        TransferPointer(r.m_Blend2dData, "m_Blend2dData", transfer);
        TransferPointer(r.m_BlendDirectData, "m_BlendDirectData", transfer);
        transfer.Transfer(r.m_ClipID, "m_ClipID");
        transfer.Transfer(r.m_Duration, "m_Duration");
        transfer.Transfer(r.m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(r.m_Mirror, "m_Mirror");
        transfer.Align();
        // Version 1 held the 1D thresholds on the node itself.
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersion(1) && r.m_Blend1dData.IsNull())
                r.m_Blend1dData = MakeRecord<Blend1dDataConstant>();
            if (transfer.IsStoredVersion(1) && !r.m_Blend1dData.IsNull())
                TransferBlobArray(r.m_Blend1dData->m_ChildThresholdCount, r.m_Blend1dData->m_ChildThresholdArray,
                                  "m_ChildThresholdArray", transfer);
        }
    }
    else if constexpr (std::is_same_v<Record, Blend1dDataConstant>)
        TransferBlobArray(r.m_ChildThresholdCount, r.m_ChildThresholdArray, "m_ChildThresholdArray", transfer);
    else if constexpr (std::is_same_v<Record, Blend2dDataConstant>)
    {
        TransferBlobArray(r.m_ChildPositionCount, r.m_ChildPositionArray, "m_ChildPositionArray", transfer);
        TransferBlobArray(r.m_ChildMagnitudeCount, r.m_ChildMagnitudeArray, "m_ChildMagnitudeArray", transfer);
        TransferBlobArray(r.m_ChildPairVectorCount, r.m_ChildPairVectorArray, "m_ChildPairVectorArray", transfer);
        TransferBlobArray(r.m_ChildPairAvgMagInvCount, r.m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray",
                          transfer);
        TransferBlobArray(r.m_ChildNeighborListCount, r.m_ChildNeighborListArray, "m_ChildNeighborListArray", transfer);
    }
    else if constexpr (std::is_same_v<Record, MotionNeighborList>)
        TransferBlobArray(r.m_NeighborCount, r.m_NeighborArray, "m_NeighborArray", transfer);
    else if constexpr (std::is_same_v<Record, BlendDirectDataConstant>)
    {
        TransferBlobArray(r.m_ChildBlendEventIDCount, r.m_ChildBlendEventIDArray, "m_ChildBlendEventIDArray", transfer);
        transfer.Transfer(r.m_NormalizedBlendValues, "m_NormalizedBlendValues");
        transfer.Align();
    }
    else if constexpr (std::is_same_v<Record, StateMachineConstant>)
    {
        TransferBlobArray(r.m_StateConstantCount, r.m_StateConstantArray, "m_StateConstantArray", transfer);
        TransferBlobArray(r.m_AnyStateTransitionConstantCount, r.m_AnyStateTransitionConstantArray,
                          "m_AnyStateTransitionConstantArray", transfer);
        TransferBlobArray(r.m_SelectorStateConstantCount, r.m_SelectorStateConstantArray,
                          "m_SelectorStateConstantArray", transfer);
        transfer.Transfer(r.m_DefaultState, "m_DefaultState");
        transfer.Transfer(r.m_MotionSetCount, "m_MotionSetCount");
    }
    else if constexpr (std::is_same_v<Record, StateConstant>)
    {
        transfer.SetVersion(3);
        TransferBlobArray(r.m_TransitionConstantCount, r.m_TransitionConstantArray, "m_TransitionConstantArray",
                          transfer);
        TransferBlobArray(r.m_BlendTreeConstantIndexCount, r.m_BlendTreeConstantIndexArray,
                          "m_BlendTreeConstantIndexArray", transfer);
        TransferBlobArray(r.m_BlendTreeCount, r.m_BlendTreeConstantArray, "m_BlendTreeConstantArray", transfer);
        transfer.Transfer(r.m_NameID, "m_NameID");
        transfer.Transfer(r.m_PathID, "m_PathID");
        transfer.Transfer(r.m_FullPathID, "m_FullPathID");
        transfer.Transfer(r.m_TagID, "m_TagID");
        transfer.Transfer(r.m_SpeedParamID, "m_SpeedParamID");
        transfer.Transfer(r.m_MirrorParamID, "m_MirrorParamID");
        transfer.Transfer(r.m_CycleOffsetParamID, "m_CycleOffsetParamID");
        transfer.Transfer(r.m_Speed, "m_Speed");
        transfer.Transfer(r.m_CycleOffset, "m_CycleOffset");
        // Version 1 stored a cycle offset that meant something else.
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersionAtMost(1))
                r.m_CycleOffset = 0.0f;
        }
        transfer.Transfer(r.m_IKOnFeet, "m_IKOnFeet");
        transfer.Transfer(r.m_WriteDefaultValues, "m_WriteDefaultValues");
        transfer.Transfer(r.m_Loop, "m_Loop");
        transfer.Transfer(r.m_Mirror, "m_Mirror");
        transfer.Align();
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersionAtMost(2))
            {
                std::vector<InlineElement<LeafInfoConstant>> leafInfo;
                transfer.Transfer(leafInfo, "m_LeafInfoArray");
                ConvertLeafClipIDs(r, leafInfo);
            }
        }
    }
    else if constexpr (std::is_same_v<Record, TransitionConstant>)
    {
        TransferBlobArray(r.m_ConditionConstantCount, r.m_ConditionConstantArray, "m_ConditionConstantArray", transfer);
        transfer.Transfer(r.m_DestinationState, "m_DestinationState");
        transfer.Transfer(r.m_FullPathID, "m_FullPathID");
        transfer.Transfer(r.m_ID, "m_ID");
        transfer.Transfer(r.m_UserID, "m_UserID");
        transfer.Transfer(r.m_TransitionDuration, "m_TransitionDuration");
        transfer.Transfer(r.m_TransitionOffset, "m_TransitionOffset");
        transfer.Transfer(r.m_ExitTime, "m_ExitTime");
        transfer.Transfer(r.m_HasExitTime, "m_HasExitTime");
        transfer.Transfer(r.m_HasFixedDuration, "m_HasFixedDuration");
        transfer.Align();
        transfer.Transfer(r.m_InterruptionSource, "m_InterruptionSource");
        transfer.Transfer(r.m_OrderedInterruption, "m_OrderedInterruption");
        transfer.Transfer(r.m_CanTransitionToSelf, "m_CanTransitionToSelf");
        transfer.Align();
    }
    else if constexpr (std::is_same_v<Record, ConditionConstant>)
    {
        transfer.Transfer(r.m_ConditionMode, "m_ConditionMode");
        transfer.Transfer(r.m_EventID, "m_EventID");
        transfer.Transfer(r.m_EventThreshold, "m_EventThreshold");
        transfer.Transfer(r.m_ExitTime, "m_ExitTime");
    }
    else if constexpr (std::is_same_v<Record, SelectorStateConstant>)
    {
        TransferBlobArray(r.m_TransitionConstantCount, r.m_TransitionConstantArray, "m_TransitionConstantArray",
                          transfer);
        transfer.Transfer(r.m_FullPathID, "m_FullPathID");
        transfer.Transfer(r.m_IsEntry, "m_IsEntry");
        transfer.Align();
    }
    else if constexpr (std::is_same_v<Record, SelectorTransitionConstant>)
    {
        transfer.Transfer(r.m_Destination, "m_Destination");
        TransferBlobArray(r.m_ConditionConstantCount, r.m_ConditionConstantArray, "m_ConditionConstantArray", transfer);
    }
    else if constexpr (std::is_same_v<Record, LeafInfoConstant>)
    {
        transfer.Transfer(r.m_IDArray, "m_IDArray");
        transfer.Transfer(r.m_IndexOffset, "m_IndexOffset");
    }
    else if constexpr (std::is_same_v<Record, HumanPoseMask>)
    {
        transfer.Transfer(r.word0, "word0");
        transfer.Transfer(r.word1, "word1");
        transfer.Transfer(r.word2, "word2");
    }
    else if constexpr (std::is_same_v<Record, SkeletonMaskElement>)
    {
        transfer.Transfer(r.m_PathHash, "m_PathHash");
        transfer.Transfer(r.m_Weight, "m_Weight");
    }
    else if constexpr (std::is_same_v<Record, SkeletonMask>)
        TransferBlobArray(r.m_Count, r.m_Data, "m_Data", transfer);
    else if constexpr (std::is_same_v<Record, LayerConstant>)
    {
        transfer.Transfer(r.m_StateMachineIndex, "m_StateMachineIndex");
        transfer.Transfer(r.m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
        TransferRecord(r.m_BodyMask, "m_BodyMask", transfer);
        TransferPointer(r.m_SkeletonMask, "m_SkeletonMask", transfer);
        transfer.Transfer(r.m_Binding, "m_Binding");
        transfer.Transfer(r.m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
        transfer.Transfer(r.m_DefaultWeight, "m_DefaultWeight");
        transfer.Transfer(r.m_IKPass, "m_IKPass");
        transfer.Transfer(r.m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
        transfer.Align();
    }
    else
    {
        static_assert(std::is_same_v<Record, ControllerConstant>);
        TransferBlobArray(r.m_LayerCount, r.m_LayerArray, "m_LayerArray", transfer);
        TransferBlobArray(r.m_StateMachineCount, r.m_StateMachineArray, "m_StateMachineArray", transfer);
        TransferPointer(r.m_Values, "m_Values", transfer);
        TransferPointer(r.m_DefaultValues, "m_DefaultValues", transfer);
    }
}

// The bytes a reader has left, or no limit for the other kinds.
template<class TransferFunction>
uint64_t StreamBytesLeft(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading && requires { transfer.GetCachedReader().GetBytesLeft(); })
        return transfer.GetCachedReader().GetBytesLeft();
    else
        return std::numeric_limits<uint64_t>::max();
}

// The blob as its asset stores it: "m_ControllerSize", then the root as "m_Controller". A missing
// root is made first, after reserving the stored size in one block; a stored size larger than the
// rest of the stream cannot be real and reserves nothing. An existing root is read into again.
template<class TransferFunction>
void TransferControllerBlob(uint32_t& controllerSize, halvorn::ControllerConstant*& root, ChainedAllocator& allocator,
                            TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapper)
        return;
    else
    {
        BlobAllocatorScope scope(allocator);
        transfer.Transfer(controllerSize, "m_ControllerSize");
        if constexpr (TransferFunction::kIsTypeTreeBuilder)
        {
            halvorn::ControllerConstant described = DefaultRecord<halvorn::ControllerConstant>();
            TransferRecord(described, "m_Controller", transfer);
        }
        else
        {
            if (root == nullptr)
            {
                if (controllerSize <= StreamBytesLeft(transfer))
                    allocator.Reserve(controllerSize);
                root = MakeRecord<halvorn::ControllerConstant>();
                if (root == nullptr)
                    return;
            }
            TransferRecord(*root, "m_Controller", transfer);
        }
    }
}
}
