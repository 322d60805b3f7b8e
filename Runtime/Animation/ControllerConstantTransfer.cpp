/*
 * Holds the per-thread allocator slot that blob transfers draw from, and rewrites the clip IDs of
 * older states as clip list indices.
 */
#include "Runtime/Animation/ControllerConstantTransfer.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

namespace controller_blob_transfer
{
Allocator*& CurrentBlobAllocator()
{
    // Returned by reference so that a scope can set and later restore it; being per thread,
    // transfers on different threads do not disturb each other.
    static thread_local Allocator* allocator = nullptr;
    return allocator;
}

void ConvertLeafClipIDs(halvorn::StateConstant& state, const std::vector<InlineElement<LeafInfoConstant>>& leafInfo)
{
    // The leaf info is read on its own: the index array keeps its count, so nothing reads past it.
    if (leafInfo.size() != state.m_BlendTreeConstantIndexCount)
        WarningStringF("A state stored with %zu leaf info entries for %u blend tree indices: its clips are matched "
                       "against every entry",
                       leafInfo.size(), state.m_BlendTreeConstantIndexCount);
    for (uint32_t tree = 0; tree < state.m_BlendTreeCount; ++tree)
    {
        halvorn::BlendTreeConstant* blendTree = state.m_BlendTreeConstantArray[tree].Get();
        if (blendTree == nullptr)
            continue;
        for (uint32_t node = 0; node < blendTree->m_NodeCount; ++node)
        {
            halvorn::BlendTreeNodeConstant* constant = blendTree->m_NodeArray[node].Get();
            if (constant == nullptr)
                continue;
            // Kept in a local because the loop overwrites m_ClipID, and a converted index could
            // equal a later ID. With offset 4 and IDs {70, 90}, a stored 90 becomes 4 + 1 = 5. The
            // last match wins, and an ID without a match stays unchanged.
            const uint32_t storedClipID = constant->m_ClipID;
            for (const InlineElement<LeafInfoConstant>& entry : leafInfo)
                for (size_t position = 0; position < entry.value.m_IDArray.size(); ++position)
                    if (entry.value.m_IDArray[position] == storedClipID)
                        constant->m_ClipID = entry.value.m_IndexOffset + static_cast<uint32_t>(position);
        }
    }
}
}
