// The serialized layouts of the object model's own classes: each class's one Transfer template and
// its six transfer slots. They live with the transfer kinds they are instantiated for, since the
// object model sits below serialization and only declares them.

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

namespace Kestrum
{
// A copy of serialized state leaves out the owner link, so the target stays attached to the game
// object it already has.
template<class TransferFunction>
void Component::Transfer(TransferFunction& transfer)
{
    if (!transfer.IsCopyingSerializedState())
        transfer.Transfer(m_GameObject, "m_GameObject", kMetaOwnerLink | kMetaStrongReference | kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(Component)

template<class TransferFunction>
void GameObject::ComponentPair::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(classID, GetCommonString(kCommonFirst));
    // The raw pointer is wrapped so that it travels as a reference; what the wrapper holds
    // afterwards is stored back for every transfer kind.
    DirectPtr<Component> reference(component);
    transfer.Transfer(reference, GetCommonString(kCommonSecond));
    component = reference.Get();
}

template<class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    // Left out when serialized state is copied, so the target keeps its own component list.
    if (!transfer.IsCopyingSerializedState())
        transfer.Transfer(m_Component, "m_Component", kMetaOwnerLink | kMetaStrongReference | kMetaHideInEditor);
    transfer.Transfer(m_Layer, "m_Layer");

    TransferInternedString(transfer, m_Name, "m_Name");

    transfer.Transfer(m_Tag, "m_Tag");
    // The type name is given explicitly instead of being taken from the member's own traits.
    transfer.TransferWithTypeString(m_IsActive, "m_IsActive", GetCommonString(kCommonBool));
    // Runs after m_IsActive is read, so it overrides the stored value: a persistent object of
    // version 3 stored as 0 ends up active, while one of version 4 stays at 0.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // Older files stored objects of asset files inactive.
        if (transfer.IsStoredVersionAtMost(3) && IsPersistent())
            m_IsActive = 1;
    }
}

IMPLEMENT_OBJECT_TRANSFER(GameObject)
}

// The Component part comes first in the stream. When serialized state is copied that part is
// empty, and only the enabled flag and its alignment remain.
template<class TransferFunction>
void Behaviour::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaTreatIntegerAsBoolean | kMetaHideInEditor);
    // What a derived class transfers next starts aligned.
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Behaviour)

template<class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    TransferInternedString(transfer, m_Name, "m_Name", kMetaHideInEditor);
}

IMPLEMENT_OBJECT_TRANSFER(NamedObject)

template<class TransferFunction>
void Transform::TransferHierarchy(TransferFunction& transfer)
{
    // The links travel as references; a reader resolves each at once (null when nothing is there,
    // which the load-time repair removes).
    dynamic_array<DirectPtr<Transform>> children(MemoryLabel::TempAlloc);
    // Leaving the elements unset is fine only because the loop below assigns each of them.
    children.resize_uninitialized(m_Children.size());
    for (size_t i = 0; i < m_Children.size(); ++i)
        children[i] = m_Children[i];
    DirectPtr<Transform> father(m_Father);
    transfer.Transfer(children, "m_Children", kMetaOwnerLink | kMetaStrongReference | kMetaHideInEditor);
    transfer.Transfer(father, "m_Father", kMetaOwnerLink | kMetaHideInEditor);

    // A remapper works on the local copies, and its results reach the members only when it asks
    // for write-back. Writers and the type tree builder leave the members untouched.
    bool store = TransferFunction::kIsReading;
    if constexpr (TransferFunction::kIsRemapper)
        store = transfer.IsWriteBack();
    if (!store)
        return;
    // The children's storage grows to exactly the count; storage of its own takes the reader's label.
    if (m_Children.capacity() == 0)
        m_Children.set_memory_label(transfer.GetMemoryLabel());
    // With capacity 4 and 6 children the storage is reserved for exactly 6; with capacity 8 it is
    // kept as it is.
    if (children.size() > m_Children.capacity())
        m_Children.reserve(children.size());
    m_Children.resize_uninitialized(children.size());
    // Unresolved children keep their slots as null, so the count still equals the stored one until
    // the repair removes them.
    for (size_t i = 0; i < children.size(); ++i)
        m_Children[i] = children[i].Get();
    m_Father = father.Get();
}

// The local rotation, position and scale precede the hierarchy links in the stream. A copy of
// serialized state takes only those three, so the target keeps its own parent and children.
template<class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kMetaDebugProperty);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kMetaDebugProperty);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kMetaDebugProperty);
    // The scale type is derived from the scale and not stored, so each read has to recompute it
    // once m_LocalScale is in place.
    if constexpr (TransferFunction::kIsReading)
        RecalculateScaleType();
    if (!transfer.IsCopyingSerializedState())
        TransferHierarchy(transfer);
}

IMPLEMENT_OBJECT_TRANSFER(Transform)

namespace UI
{
// The whole Transform part, hierarchy links included, comes before the rectangle's fields.
template<class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer)
{
    Transform::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kMetaFlowStyle);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kMetaFlowStyle);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kMetaFlowStyle);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kMetaFlowStyle);
    transfer.Transfer(m_Pivot, "m_Pivot", kMetaFlowStyle);
}

IMPLEMENT_OBJECT_TRANSFER(RectTransform)

void RectTransform::RegisterRenamedFields()
{
    // Data stored under "m_Position" is matched to the field now transferred as
    // "m_AnchoredPosition". The registration must be made before such data is read by name.
    RegisterRenamedField(kClassName, "m_Position", "m_AnchoredPosition");
}
}
