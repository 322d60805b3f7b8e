/*
 * Copies an object, or the whole game object hierarchy it belongs to, in two phases, then awakes
 * the copies. Phase 1 produces every clone, links game objects, components and transforms, and
 * records source and clone IDs in a table. Phase 2 streams the remaining objects through memory
 * and uses the sorted table to turn references between sources into references between clones. The
 * table is the state the steps share: it must be complete and sorted before phase 2, and
 * AwakeClones needs it afterwards to find the clones.
 */
#include "Runtime/Serialization/Lifetime/CloneObject.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Caches/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <algorithm>
#include <string>

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
constexpr size_t kReservedPairs = 64;
constexpr int32_t kAwakeFromCode = 4;
constexpr int32_t kAwakePlain = 0;

// Script behaviours cloned in phase 1 that still need their source's script.
struct BehaviourClone
{
    Component* clone;
    Component* source;
};
typedef dynamic_array<BehaviourClone> BehaviourCloneList;

// Maps an instance ID of the island to its clone's; any other ID stays.
class RemapFunctorTempRemapTable final : public GenerateIDFunctor
{
public:
    explicit RemapFunctorTempRemapTable(const TempRemapTable& table) : m_Table(table) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        // The binary search relies on the table being sorted by source. With the pairs 10 to -4
        // and 20 to -6, ID 20 gives -6, while 15 also lands on the second pair, fails the equality
        // test and stays 15. Only a reference to the table is held, so it must outlive the
        // functor.
        const TempRemapPair* found =
            std::lower_bound(m_Table.begin(), m_Table.end(), instanceID,
                             [](const TempRemapPair& pair, int32_t id) { return pair.source < id; });
        return found != m_Table.end() && found->source == instanceID ? found->clone : instanceID;
    }

private:
    const TempRemapTable& m_Table;
};

// A new object of the source's class; the caller holds the object lock.
Object* ProduceClone(Object& source, TempRemapTable& table, BehaviourCloneList& behaviours)
{
    Object* clone = ClassRegistry::Produce(source.GetClassID(), 0, MemoryLabel::BaseObject, kCreateObjectDefaultNoLock);
    if (clone == nullptr)
        return nullptr;
    // Recorded only once the clone exists: a source that could not be produced has no pair, and
    // references to it keep pointing at the source.
    table.push_back(TempRemapPair{source.GetInstanceID(), clone->GetInstanceID()});
    if (ClassRegistry::IsDerivedFrom(source.GetClassID(), kCorvaneBehaviourClassID))
        behaviours.push_back(BehaviourClone{static_cast<Component*>(clone), static_cast<Component*>(&source)});
    return clone;
}

// The game object, its components and, through its transform, its children's game objects, in
// order. Local values are copied; nothing is announced or awoken.
GameObject* CloneGameObjectHierarchy(GameObject& source, TempRemapTable& table, BehaviourCloneList& behaviours)
{
    // Recurses depth first: a game object is recorded before its components, and these before the
    // children. A null result drops the whole branch below this source.
    GameObject* clone = static_cast<GameObject*>(ProduceClone(source, table, behaviours));
    if (clone == nullptr)
        return nullptr;
    clone->CopyValuesForClone(source);
    GameObject::Container& components = clone->GetComponentContainerInternal();
    components.reserve(source.GetComponentContainer().size());
    for (const GameObject::ComponentPair& pair : source.GetComponentContainer())
    {
        if (pair.component == nullptr)
            continue;
        Component* component = static_cast<Component*>(ProduceClone(*pair.component, table, behaviours));
        if (component == nullptr)
            continue;
        // The link is made from both sides by hand, the owner in the component and the component
        // in the container, because phase 2 skips game objects and would not fill the container.
        component->SetGameObjectInternal(clone);
        components.push_back(GameObject::ComponentPair{pair.classID, component});
    }

    Transform* sourceTransform = source.QueryTransform();
    Transform* cloneTransform = clone->QueryTransform();
    if (sourceTransform == nullptr || cloneTransform == nullptr)
        return clone;
    // Plain transforms get no data in phase 2, so their local values, father and children must all
    // be set here.
    cloneTransform->CopyLocalValues(*sourceTransform);
    Transform::TransformList& children = cloneTransform->GetChildrenInternal();
    children.reserve(sourceTransform->GetChildrenCount());
    for (Transform* child : sourceTransform->GetChildren())
    {
        GameObject* childSource = child->GetGameObjectPtr();
        GameObject* childClone =
            childSource != nullptr ? CloneGameObjectHierarchy(*childSource, table, behaviours) : nullptr;
        Transform* childTransform = childClone != nullptr ? childClone->QueryTransform() : nullptr;
        if (childTransform == nullptr)
            continue;
        childTransform->SetFatherInternal(cloneTransform);
        children.push_back(childTransform);
    }
    return clone;
}

// A component leads to its game object, so cloning one component copies the entire hierarchy.
// Null, also for a component without a game object, means the source is copied alone.
GameObject* IslandRoot(Object& source)
{
    if (ClassRegistry::IsDerivedFrom(source.GetClassID(), GameObject::kClassID))
        return static_cast<GameObject*>(&source);
    if (ClassRegistry::IsDerivedFrom(source.GetClassID(), Component::kClassID))
        return static_cast<Component&>(source).GetGameObjectPtr();
    return nullptr;
}

// Phase 1. The clones are produced under the object lock so that the loading thread registers
// nothing meanwhile. Script behaviours take their scripts only after the lock is released: script
// constructors may load objects, and the persistent manager's locks come before the object lock.
void ProduceCloneIsland(Object& source, TempRemapTable& table)
{
    // The table should arrive empty, since pairs already in it would be copied and awoken along
    // with the new ones.
    table.reserve(kReservedPairs);
    BehaviourCloneList behaviours(MemoryLabel::TempAlloc);
    GameObject* root = IslandRoot(source);
    LockObjectCreation();
    if (root != nullptr)
        CloneGameObjectHierarchy(*root, table, behaviours);
    else
        ProduceClone(source, table, behaviours);
    UnlockObjectCreation();

    if (IScriptComponentServices* services = GetScriptComponentServices())
    {
        for (const BehaviourClone& behaviour : behaviours)
            services->CopyScriptFrom(*behaviour.clone, *behaviour.source);
    }
    // Until here the pairs stand in production order. Sorting enables the binary search in the
    // remap functor, and it also means that later loops visit the clones by source ID, not parent
    // before child.
    std::sort(table.begin(), table.end(),
              [](const TempRemapPair& a, const TempRemapPair& b) { return a.source < b.source; });
}

// Phase 2 for one pair: the source is written to memory and read back into the clone, whose
// references into the island are then turned to the clones.
void CopyObjectData(Object& source, Object& clone, BlockMemoryCacheWriter& memory, GenerateIDFunctor& remap)
{
    // The same memory serves one object after another, so the length taken from the cursor, not
    // the number of blocks, bounds what is read back.
    StreamedWriter writer(kCopyingSerializedState, source.GetMemoryLabel());
    BlockCacheWriter& cursor = writer.GetCachedWriter();
    cursor.Init(&memory);
    source.Transfer(writer);
    const uint64_t length = cursor.GetPosition();
    cursor.CompleteWriting();

    MemoryCacherReadBlocks blocks(memory.GetBlocks(), length, BlockMemoryCacheWriter::kBlockSize);
    StreamedReader reader(kCopyingSerializedState | kCloningRead, clone.GetMemoryLabel());
    reader.GetCachedReader().Init(&blocks, 0, length);
    clone.Transfer(reader);
    reader.GetCachedReader().End();

    // After the read the clone still holds the source's references. This second pass over the
    // clone's own fields writes the mapped IDs back: if only 20 belongs to the island, a reference
    // to 20 becomes its clone's ID and one to 7 remains 7.
    PPtrRemapper remapper(&remap, ReferenceWriteBack::kWriteBack, kCopyingSerializedState);
    clone.Transfer(remapper);
}

void AppendCloneSuffix(Object& clone)
{
    // The suffix accumulates: a clone of "Box(Clone)" is named "Box(Clone)(Clone)".
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

// For a component this is the transform of its game object, so instantiating a component places
// the whole cloned game object. Null means there is nothing to place.
Transform* TransformOfClone(Object& clone)
{
    if (ClassRegistry::IsDerivedFrom(clone.GetClassID(), GameObject::kClassID))
        return static_cast<GameObject&>(clone).QueryTransform();
    if (ClassRegistry::IsDerivedFrom(clone.GetClassID(), Component::kClassID))
    {
        GameObject* gameObject = static_cast<Component&>(clone).GetGameObjectPtr();
        return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
    }
    return nullptr;
}
}

Object* CopyObjectIsland(Object& source, TempRemapTable& table)
{
    ProduceCloneIsland(source, table);

    BlockMemoryCacheWriter memory(MemoryLabel::TempAlloc);
    RemapFunctorTempRemapTable remap(table);
    for (const TempRemapPair& pair : table)
    {
        Object* sourceObject = InstanceIDToObject(pair.source);
        Object* clone = InstanceIDToObject(pair.clone);
        if (sourceObject == nullptr || clone == nullptr)
            continue;
        // Game objects and plain transforms are complete from phase 1.
        const int32_t classID = sourceObject->GetClassID();
        // The class IDs are compared exactly, not by derivation, so a RectTransform still goes
        // through CopyObjectData for the values that phase 1 does not copy.
        if (classID == GameObject::kClassID || classID == Transform::kClassID)
            continue;
        CopyObjectData(*sourceObject, *clone, memory, remap);
    }
    // The functor doubles as a lookup here: an ID that comes back unchanged has no pair, so the
    // source itself was not cloned.
    const int32_t cloneID = remap.GenerateInstanceID(source.GetInstanceID(), 0);
    return cloneID != source.GetInstanceID() ? InstanceIDToObject(cloneID) : nullptr;
}

void AwakeClones(const TempRemapTable& table)
{
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    queue.Reserve(table.size());
    for (const TempRemapPair& pair : table)
    {
        // Looked up by ID because the caller of InstantiateUnawoken may run its own setup in
        // between; a clone that is gone by then is skipped.
        Object* clone = InstanceIDToObject(pair.clone);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(0);
        queue.Add(*clone);
    }
    // Runs after the loop, so all clones have their hide flags cleared and are queued before this
    // call awakes them.
    queue.AwakeFromLoadAll(kAwakeFromCode, ConsistencyCheck::kSkip);
}

Object* CloneSingle(Object& source)
{
    TempRemapTable table(MemoryLabel::TempAlloc);
    Object* clone = CopyObjectIsland(source, table);
    if (clone == nullptr)
        return nullptr;
    // Renamed before the awake, so code that runs while awaking already sees the final name.
    AppendCloneSuffix(*clone);
    AwakeClones(table);
    return clone;
}

Object* InstantiateSingle(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    TempRemapTable table(MemoryLabel::TempAlloc);
    // The table has to survive this call, as it is the only list of the clones that still need
    // awaking.
    Object* clone = InstantiateUnawoken(source, position, rotation, table);
    if (clone != nullptr)
        AwakeClones(table);
    return clone;
}

Object* InstantiateUnawoken(Object& source, const Vector3f& position, const Quaternionf& rotation,
                            TempRemapTable& table)
{
    Object* clone = CopyObjectIsland(source, table);
    if (clone == nullptr)
        return nullptr;
    Transform* transform = TransformOfClone(*clone);
    AppendCloneSuffix(*clone);
    if (transform != nullptr)
    {
        // The one awake done before AwakeClones: a RectTransform is awoken plainly before it is
        // placed. It stays in the table, so AwakeClones queues it again with the others.
        if (ClassRegistry::IsDerivedFrom(transform->GetClassID(), UI::RectTransform::kClassID))
            transform->AwakeFromLoad(kAwakePlain);
        // Placed after the data copy, which would otherwise overwrite a RectTransform's placement
        // with the source's values.
        transform->SetPositionAndRotation(position, rotation);
    }
    return clone;
}
