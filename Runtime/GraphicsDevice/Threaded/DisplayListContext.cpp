/*
 * Keeps what belongs to one command stream: its state flags, its patch arrays and the references
 * to the lists called while recording. Reset empties all of it for the next recording without
 * releasing those references, so it may run only once the new list has taken them over; the
 * destructor releases whatever is still held.
 */
#include "Runtime/GraphicsDevice/Threaded/DisplayListContext.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

uint32_t GetDisplayListPatchValueSize(int kind)
{
    // Indexed by kind, so the entries must stay in enum order: a matrix, kind 2, gives 64 bytes.
    static const uint32_t kSizes[kDisplayListPatchKindCount] = {4, 16, 64, 12, 4};
    KS_ASSERT(kind >= 0 && kind < kDisplayListPatchKindCount);
    return kSizes[kind];
}

DisplayListContext::DisplayListContext() : m_Stream(KS_NEW_ALIGNED(CommandStreamBuffer, MemoryLabel::GfxThread, 64)())
{
}

DisplayListContext::~DisplayListContext()
{
    for (ThreadSharedObject* list : m_CalledLists)
        list->Release(MemoryLabel::GfxDevice);
    KS_DELETE(m_Stream, MemoryLabel::GfxThread);
}

void DisplayListContext::ClearFlags()
{
    m_UserStencilRef = 0;
    m_Invalid = false;
    m_HasShaderState = false;
    for (bool& active : m_ActiveShaders)
        active = false;
}

void DisplayListContext::Reset()
{
    ClearFlags();
    m_Stream->ResetGrowable();
    for (int kind = 0; kind < kDisplayListPatchKindCount; ++kind)
        GetPatches(kind).clear();
    // The list made from the recording owns these references now.
    m_CalledLists.clear();
}

dynamic_array<GpuProgramValueSource>& DisplayListContext::GetPatches(int kind)
{
    switch (kind)
    {
    case kDisplayListFloatPatch: return m_Patches.scalars;
    case kDisplayListVectorPatch: return m_Patches.vectors;
    case kDisplayListMatrixPatch: return m_Patches.matrices;
    case kDisplayListTexturePatch: return m_Patches.textures;
    default: return m_Patches.buffers;
    }
}

const dynamic_array<GpuProgramValueSource>& DisplayListContext::GetPatches(int kind) const
{
    // The cast lets both overloads share one switch; the other one only picks an array and
    // modifies nothing.
    return const_cast<DisplayListContext*>(this)->GetPatches(kind);
}
