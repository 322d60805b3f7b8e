/*
 * Serializes a component's link to its game object, the part that derived classes such as
 * Behaviour transfer first.
 */
#include "Runtime/ObjectModel/Component.h"

#include "Runtime/Serialization/TransferSlots.h"

Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

Component::~Component() = default;

int32_t Component::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    // Skipped while serialized state is being copied, so the copied data carries no owner link.
    if (!transfer.IsCopyingSerializedState())
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaOwnerLink | kMetaStrongReference | kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(Component)

const ClassImplementation kComponentImplementation = {
    &ProduceObjectOfClass<Component>, static_cast<int32_t>(sizeof(Component)), nullptr, nullptr, nullptr};
