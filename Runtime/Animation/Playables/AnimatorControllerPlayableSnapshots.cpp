/*
 * Moves the controller memory between its structured form, made of separate allocations, and a
 * single block that can be copied as bytes. FlattenMemory converts the live memory once, and
 * RestoreMemory puts a snapshot in its place and holds it for playback. Both keep flatMemorySize
 * in step with the form, because it decides how the memory is freed.
 */
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

#include "Runtime/Serialization/Transfer/BlobWriter.h"

#include <cstring>

// A controller memory kept as one relocatable block, so that a recorded frame can be copied out
// and put back whole.

using namespace halvorn;

void AnimatorControllerPlayable::FlattenMemory()
{
    // A non-zero size means the memory is one block already, so repeated calls cost nothing.
    if (m_Instance.memory == nullptr || m_Instance.flatMemorySize != 0)
        return;
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    FlattenControllerMemory(writer, *m_Instance.memory);
    ControllerMemory* flat = RestoreControllerMemory(bytes, GetAllocator());
    // The structured memory is still untouched at this point, so a failed allocation leaves the
    // controller running as before.
    if (flat == nullptr)
        return;
    DestroyControllerMemory(m_Instance.memory, GetAllocator());
    m_Instance.memory = flat;
    m_Instance.flatMemorySize = static_cast<uint32_t>(bytes.size());
}

bool AnimatorControllerPlayable::RestoreMemory(const dynamic_array<uint8_t>& snapshot)
{
    if (m_Instance.memory == nullptr || snapshot.size() < sizeof(ControllerMemory))
        return false;
    // A snapshot that fits reuses the block, and flatMemorySize goes on giving the block's size:
    // 4000 bytes copied into a block of 4096 leave it at 4096.
    if (m_Instance.flatMemorySize != 0 && snapshot.size() <= m_Instance.flatMemorySize)
        memcpy(static_cast<void*>(m_Instance.memory), snapshot.data(), snapshot.size());
    else
    {
        ControllerMemory* block = RestoreControllerMemory(snapshot, GetAllocator());
        if (block == nullptr)
            return false;
        // The old memory is freed by the form it is in, so this test has to come before
        // flatMemorySize takes the new size.
        if (m_Instance.flatMemorySize != 0)
            GetAllocator().Deallocate(m_Instance.memory);
        else
            DestroyControllerMemory(m_Instance.memory, GetAllocator());
        m_Instance.memory = block;
        m_Instance.flatMemorySize = static_cast<uint32_t>(snapshot.size());
    }
    // Set after the copy, since the snapshot's bytes overwrite the flag with the recorded one.
    m_Instance.memory->m_InPlayback = true;
    // The states' playables were made for the memory that is gone.
    for (uint32_t m = 0; m < m_MixerTableCount; ++m)
    {
        const uint32_t sets = m_Instance.constant->m_StateMachineArray[m]->m_MotionSetCount;
        for (uint32_t s = 0; m_MixerTable[m] != nullptr && s < sets; ++s)
        {
            auto* mixer = static_cast<AnimationPlayable*>(m_MixerTable[m][s]);
            for (int port = 1; mixer != nullptr && port >= 0; --port)
            {
                if (static_cast<size_t>(port) >= mixer->GetInputCount() || mixer->GetInput(port) == nullptr)
                    continue;
                Playable* motion = mixer->GetInput(port);
                // Unhooked before it is destroyed, so the mixer never holds an input that is gone.
                DisconnectAnimation(mixer, port);
                m_StatePlayables.DestroyPlayableTree(motion);
            }
        }
    }
    return true;
}
