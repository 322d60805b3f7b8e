/*
 * Keeps the meta flags in force as a stack of accumulated values, so a pop restores the enclosing
 * value without knowing which flags the push added.
 */
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

PPtrRemapper::PPtrRemapper(GenerateIDFunctor* functor, ReferenceWriteBack writeBack, uint32_t options)
    : TransferBase(options),
      m_Functor(functor),
      m_MetaFlagStack(MemoryLabel::Serialization),
      m_CurrentMetaFlags(0),
      m_WriteBack(writeBack == ReferenceWriteBack::kWriteBack)
{
    m_MetaFlagStack.reserve(4);
    m_MetaFlagStack.push_back(0);
}

void PPtrRemapper::PushMetaFlag(uint32_t metaFlags)
{
    // With 1 in force, pushing 4 stores 5, and the matching pop brings back 1.
    m_MetaFlagStack.push_back(m_CurrentMetaFlags | metaFlags);
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}

void PPtrRemapper::PopMetaFlag()
{
    // The bottom entry stays.
    if (m_MetaFlagStack.size() > 1)
        m_MetaFlagStack.resize_uninitialized(m_MetaFlagStack.size() - 1);
    m_CurrentMetaFlags = m_MetaFlagStack.back();
}
