/*
 * Adds a serialized on/off flag to components; a new behaviour starts enabled and outside its
 * manager.
 */
#include "Runtime/ObjectModel/Behaviour.h"

#include "Runtime/Serialization/TransferSlots.h"

Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Enabled(1), m_InManager(0)
{
}

Behaviour::~Behaviour() = default;

int32_t Behaviour::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    // The base part goes first, which fixes the serialized order.
    Component::template Transfer<TransferFunction>(transfer);
    // m_InManager is left out: it describes the running session, not saved data.
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaTreatIntegerAsBoolean | kMetaHideInEditor);
    // Pads after the one-byte flag, so a derived class's fields start aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Behaviour)

// Abstract: no factory; the size bounds the type-tree builder's data range.
const ClassImplementation kBehaviourImplementation = {nullptr, static_cast<int32_t>(sizeof(Behaviour)), nullptr,
                                                      nullptr, nullptr};
