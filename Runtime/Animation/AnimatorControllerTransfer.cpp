// The stored form of a controller asset: version 5, the blob, the name table, the clips, where the
// state machine behaviours attach and the behaviours; the checks a read constant must pass before
// any animator runs it.

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/ControllerConstantTransfer.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <vector>

namespace
{
// The behaviour ranges in their stored shape: a key {state ID, layer} with its range of indices.
struct StoredStateKey
{
    uint32_t m_StateID = 0;
    int32_t m_LayerIndex = -1;

    // Two four-byte fields make the eight bytes; a new field would have to be counted here as
    // well.
    static constexpr size_t kMinimumStreamedSize = 8;
    static const char* GetTypeString() { return "StateKey"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateID, "m_StateID");
        transfer.Transfer(m_LayerIndex, "m_LayerIndex");
    }
};

struct StoredStateRange
{
    uint32_t m_StartIndex = 0;
    uint32_t m_Count = 0;

    static constexpr size_t kMinimumStreamedSize = 8;
    static const char* GetTypeString() { return "StateRange"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StartIndex, "m_StartIndex");
        transfer.Transfer(m_Count, "m_Count");
    }
};

typedef std::pair<StoredStateKey, StoredStateRange> StoredRangeEntry;

// Stored as a map, but read in stored order: no sorting, repeated keys kept.
struct StoredRangeList : std::vector<StoredRangeEntry>
{
};
}

// Gives the vector the stored type of a map while it is read as a plain sequence. Resizing first
// and filling the elements in place is what preserves order and repeated keys, which a real map
// would lose.
template<>
struct SerializeTraits<StoredRangeList> : ContainerSerializeTraitsBase<StoredRangeList, StoredRangeEntry, kCommonMap>
{
    static constexpr bool kIsSequence = true;
    static constexpr bool kIsContiguous = true;

    static size_t Size(const StoredRangeList& data) { return data.size(); }
    static StoredRangeEntry* Data(StoredRangeList& data) { return data.data(); }
    static void ResizeForRead(StoredRangeList& data, size_t count, MemoryLabel) { data.resize(count); }
};

namespace
{
struct StoredBehaviourDescription
{
    StoredRangeList m_StateMachineBehaviourRanges;
    // A reference, so the indices are read straight into the asset's description; only the ranges
    // pass through a converted copy.
    dynamic_array<uint32_t>& m_StateMachineBehaviourIndices;

    static const char* GetTypeString() { return "StateMachineBehaviourVectorDescription"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StateMachineBehaviourRanges, "m_StateMachineBehaviourRanges");
        transfer.Transfer(m_StateMachineBehaviourIndices, "m_StateMachineBehaviourIndices");
    }
};

template<class TransferFunction>
bool StreamFailed(TransferFunction& transfer)
{
    // Only a transfer with a cached reader can tell that it ran past its data. For the others the
    // test is settled at compile time and reports no failure.
    if constexpr (requires { transfer.GetCachedReader().IsOutOfBounds(); })
        return transfer.GetCachedReader().IsOutOfBounds();
    else
        return false;
}
}

template<class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Align();

    // The order of these calls is the stored layout, so moving one changes the format. The blob's
    // size goes along with it, and the memory for a read constant comes from m_Allocator.
    controller_blob_transfer::TransferControllerBlob(m_ControllerSize, m_Controller, m_Allocator, transfer);
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    TransferBehaviourDescription(transfer);
    transfer.Transfer(m_StateMachineBehaviours, "m_StateMachineBehaviours");
    transfer.Align();

    // Comes last because the check needs the number of clips read above and an overrun in any of
    // the fields.
    if constexpr (TransferFunction::kIsReading)
        CheckConstantAfterRead(StreamFailed(transfer));
}

template<class TransferFunction>
void AnimatorController::TransferBehaviourDescription(TransferFunction& transfer)
{
    StateMachineBehaviourVectorDescription& description = m_StateMachineBehaviourVectorDescription;
    StoredBehaviourDescription stored{{}, description.m_StateMachineBehaviourIndices};
    // The writer writes these; a converting read without the field keeps them.
    if constexpr (!TransferFunction::kIsTypeTreeBuilder)
    {
        // An entry with state 7, layer 0, start 2 and count 3 becomes the pair {{7, 0}, {2, 3}},
        // and the loop after the transfer turns it back. Building a type tree needs only the field
        // types, so the copy is skipped there.
        for (const StateBehaviourRangeEntry& entry : description.m_StateMachineBehaviourRanges)
            stored.m_StateMachineBehaviourRanges.push_back({{entry.m_Key.m_StateID, entry.m_Key.m_LayerIndex},
                                                            {entry.m_Range.m_StartIndex, entry.m_Range.m_Count}});
    }
    transfer.Transfer(stored, "m_StateMachineBehaviourVectorDescription");
    if constexpr (TransferFunction::kIsReading)
    {
        dynamic_array<StateBehaviourRangeEntry>& ranges = description.m_StateMachineBehaviourRanges;
        // The old ranges are replaced, not added to. When a converting read finds no such field,
        // the stored copy still holds the previous entries and the same ranges come back.
        ranges.clear();
        ranges.reserve(stored.m_StateMachineBehaviourRanges.size());
        for (const StoredRangeEntry& entry : stored.m_StateMachineBehaviourRanges)
            ranges.push_back(
                {{entry.first.m_StateID, entry.first.m_LayerIndex}, {entry.second.m_StartIndex, entry.second.m_Count}});
    }
}

void AnimatorController::CheckConstantAfterRead(bool streamFailed)
{
    // Bindings of an earlier read describe another constant; their memory goes with the blob's.
    m_AnimationSetBindings = nullptr;
    // Having no constant is a valid state and is not reported.
    if (m_Controller == nullptr)
        return;
    const char* reason = nullptr;
    // The early end is tested first, so a constant that was only partly read is never handed to
    // the validation. The clip count is passed along so that clip indices can be checked against
    // the list.
    if (streamFailed)
        reason = "its stored data ends early";
    else if (!halvorn::ValidateControllerConstant(*m_Controller, static_cast<uint32_t>(m_AnimationClips.size())))
        reason = "its indices do not fit its arrays";
    if (reason == nullptr)
        return;
    ErrorStringF(GetInstanceID(), "Animator Controller %s: the controller constant is dropped because %s", GetName(),
                 reason);
    // With the constant gone, AwakeFromLoad returns before binding and an animator using this
    // asset stops at the null constant. The name table, clips and behaviours that were read stay
    // as they are.
    ReleaseBlob();
}

IMPLEMENT_OBJECT_TRANSFER(AnimatorController)
