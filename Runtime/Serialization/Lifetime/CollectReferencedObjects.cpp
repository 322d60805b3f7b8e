/*
 * Recurses through Transfer: the remapper hands the references it meets to GenerateInstanceID,
 * which walks a newly added object before returning.
 */
#include "Runtime/Serialization/Lifetime/CollectReferencedObjects.h"

#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, uint32_t metaFlags)
{
    if ((metaFlags & kMetaStrongReference) == 0)
        return instanceID;
    Object* object = PPtr<Object>(instanceID).Deref();
    if (object == nullptr)
        return instanceID;
    if (!m_Set.insert(instanceID).second)
        return instanceID;
    PPtrRemapper remapper(this, ReferenceWriteBack::kVisitOnly);
    object->Transfer(remapper);
    return instanceID;
}

void CollectReferencedObjects(Object& object, InstanceIDSet& set)
{
    IDCollectorFunctor collector(set);
    // Passed with the strong flag, since GenerateInstanceID returns at its first check without it
    // and would add nothing.
    collector.GenerateInstanceID(object.GetInstanceID(), kMetaStrongReference);
}
