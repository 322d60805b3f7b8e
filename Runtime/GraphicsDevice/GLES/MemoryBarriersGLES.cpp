/*
 * Pending bits gather through AddPending and leave in Flush, while WaitFor serves one kind at
 * once. Both record the advanced counter in m_LastBarrier, which Needs compares with a write's
 * stamp.
 */
#include "Runtime/GraphicsDevice/GLES/MemoryBarriersGLES.h"

#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"

void MemoryBarriersGLES::AddPending(Kind kind)
{
    m_Pending |= GLESConstantTables::MemoryBarrierBit(kind);
}

void MemoryBarriersGLES::AddPendingIfNeeded(Kind kind, uint64_t lastWrite)
{
    if (Needs(kind, lastWrite))
        AddPending(kind);
}

uint32_t MemoryBarriersGLES::WaitFor(Kind kind, uint64_t lastWrite)
{
    // With the counter at 1, a write stamped 2 needs a barrier; the counter then becomes 2, and
    // asking again returns 0.
    if (!Needs(kind, lastWrite))
        return 0;
    const uint32_t bit = GLESConstantTables::MemoryBarrierBit(kind);
    // A barrier covers every write already made, stamped up to the counter it moves to.
    m_LastBarrier[kind] = ++m_Counter;
    m_Pending &= ~bit;
    return bit;
}

uint32_t MemoryBarriersGLES::Flush()
{
    if (m_Pending == 0)
        return 0;
    const uint32_t issued = m_Pending & m_Allowed;
    ++m_Counter;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        if ((issued & GLESConstantTables::MemoryBarrierBit(kind)) != 0)
            m_LastBarrier[kind] = m_Counter;
    }
    // Bits the mask held back stay pending for a later flush.
    m_Pending &= ~issued;
    m_Allowed = kDrawAllowed;
    return issued;
}

void MemoryBarriersGLES::Reset()
{
    *this = MemoryBarriersGLES();
}
