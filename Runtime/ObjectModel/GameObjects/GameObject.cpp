/*
 * Keeps a game object's component list together with what is derived from it: the message mask,
 * the cached active state and the place in one of two global active lists. A change of the active
 * state runs a pass over the hierarchy below: states are settled from father to child, components
 * are deactivated or queued on the way back up, and the queue is awakened at the end.
 * CreateActiveLists has to run before objects can be listed. CheckConsistency repairs the
 * component list, including duplicate or absent transforms.
 */
#include "Runtime/ObjectModel/GameObjects/GameObject.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/ComponentRequirements.h"
#include "Runtime/ObjectModel/GameObjects/HierarchyWalk.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <new>

namespace Kestrum
{
namespace
{
// Third state of the cache byte, which otherwise holds 0 or 1; IsActive replaces it with an answer
// on demand.
constexpr uint8_t kActiveUnknown = 255;
// Awake modes handed to AwakeFromLoad.
constexpr int32_t kDefaultAwakeFromLoad = 0;
constexpr int32_t kActivateAwakeFromLoad = 8;
// Stored component class of a class this build does not have.
constexpr int32_t kUnregisteredComponentClassID = 17;
// Hide flags of a component that belongs to another game object.
constexpr int32_t kOrphanedComponentHideFlags = 61;
constexpr uint32_t kLayerCount = 32;

// The tagged and the untagged list, in one block.
GameObjectList* s_ActiveLists = nullptr;
// Called by MergeTransforms to add a transform where there is none; may be null, in which case
// nothing is added.
AddComponentFunction s_AddComponent = nullptr;

bool IsTransformClass(int32_t classID)
{
    return ClassRegistry::IsDerivedFrom(classID, Transform::kClassID);
}

void DestroyActiveLists()
{
    if (s_ActiveLists == nullptr)
        return;
    // The lists were built by placement new in one raw block, so their destructors are called by
    // hand before the block is freed.
    s_ActiveLists[0].~GameObjectList();
    s_ActiveLists[1].~GameObjectList();
    KS_FREE(s_ActiveLists, MemoryLabel::BaseObject);
    s_ActiveLists = nullptr;
}
}

// Index 0 becomes the tagged list and index 1 the untagged one. A second call does nothing, and a
// failed allocation leaves the pointer null, which the getters and RelinkActiveListNode allow for.
void CreateActiveLists()
{
    if (s_ActiveLists != nullptr)
        return;
    void* block = KS_MALLOC(2 * sizeof(GameObjectList), MemoryLabel::BaseObject);
    if (block == nullptr)
        return;
    GameObjectList* lists = static_cast<GameObjectList*>(block);
    new (&lists[0]) GameObjectList();
    new (&lists[1]) GameObjectList();
    s_ActiveLists = lists;
}

void InitializeGameObjectClass()
{
    CreateActiveLists();
    SetAddComponentFunction(&AddComponent);
}

// Goes further than undoing InitializeGameObjectClass: the rule tables, which are built on first
// use, and the message handler are released here too.
void CleanupGameObjectClass()
{
    SetAddComponentFunction(nullptr);
    FreeComponentRuleTables();
    DestroyActiveLists();
    MessageHandler::Cleanup();
}

GameObjectList* GetActiveTaggedGameObjects()
{
    return s_ActiveLists != nullptr ? &s_ActiveLists[0] : nullptr;
}

GameObjectList* GetActiveUntaggedGameObjects()
{
    return s_ActiveLists != nullptr ? &s_ActiveLists[1] : nullptr;
}

void SetAddComponentFunction(AddComponentFunction function)
{
    s_AddComponent = function;
}

AddComponentFunction GetAddComponentFunction()
{
    return s_AddComponent;
}

// A new object starts with its own flag off, its hierarchy state unknown and its node in neither
// list. The node carries the pointer back to its object, which is what a walk over an active list
// reads.
GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode)
    : EditorExtension(label, mode),
      m_Component(label),
      m_Layer(0),
      m_Tag(0),
      m_IsActive(0),
      m_ActiveInHierarchyCache(kActiveUnknown),
      m_DestructionStarted(0),
      m_ActivationRunning(0),
      m_MessageMask(0),
      m_ActiveListNode(this)
{
}

GameObject::~GameObject() = default;

void GameObject::AwakeFromLoad(int32_t awakeMode)
{
    EditorExtension::AwakeFromLoad(awakeMode);
    // Loading can fill in components, flag and tag without going through the setters, so the mask
    // and the list membership are worked out here.
    RefreshMessageMask();
    RelinkActiveListNode();
}

void GameObject::CleanupBeforeDelete()
{
    EditorExtension::CleanupBeforeDelete();
    // A node left in its list would lead later walks to a destroyed object.
    m_ActiveListNode.RemoveFromList();
}

// Copies plain values only: components and message mask are not taken over. The cached state is
// dropped because it depends on the fathers, and the clone's may differ from the source's.
void GameObject::CopyValuesForClone(const GameObject& source)
{
    m_Layer = source.m_Layer;
    m_Tag = source.m_Tag;
    m_IsActive = source.m_IsActive;
    m_Name = source.m_Name;
    m_ActiveInHierarchyCache = kActiveUnknown;
}

// Layer and tag go back to 0; the own active flag, the name and the component list keep their
// values.
void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

const char* GameObject::GetName() const
{
    return m_Name.GetText();
}

void GameObject::SetName(const char* name)
{
    m_Name.SetText(name != nullptr ? name : "", GetMemoryLabel());
}

// Passes the flags on to the components present now; later ones receive them in
// AddComponentInternal.
void GameObject::SetHideFlags(int32_t flags)
{
    EditorExtension::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->SetHideFlags(flags);
    }
}

int32_t GameObject::GetDynamicClassID() const
{
    return kClassID;
}

const char* GameObject::ComponentPair::GetTypeString()
{
    return GetCommonString(kCommonPair);
}

// Null for an object without a transform, for a root, and when the father transform has no game
// object. IsActive treats the three alike, as having no father.
const GameObject* GameObject::GetFatherGameObject() const
{
    const Transform* transform = QueryTransform();
    const Transform* father = transform != nullptr ? transform->GetParent() : nullptr;
    return father != nullptr ? father->GetGameObjectPtr() : nullptr;
}

bool GameObject::IsActive() const
{
    if (m_ActiveInHierarchyCache != kActiveUnknown)
        return m_ActiveInHierarchyCache != 0;
    // Up the fathers to the first one whose answer is known or settled by itself (its own flag off,
    // or no father): every object passed on the way is active itself and shares that answer. No
    // stack frame per level: hierarchies from files may be very deep.
    bool active = false;
    // Take A > B > C with nothing cached. If the flags are all on, the climb from C ends at A, and
    // the answer 1 is stored in A, then in C and B. If B's flag is off, it ends at B, stores 0 in
    // B and C, and leaves A unasked.
    const GameObject* settled = this;
    while (true)
    {
        if (settled->m_ActiveInHierarchyCache != kActiveUnknown)
        {
            active = settled->m_ActiveInHierarchyCache != 0;
            break;
        }
        // An object stored in an asset file is never active in the hierarchy.
        const bool selfActive = settled->m_IsActive != 0 && !settled->IsPersistent();
        // The father matters only while the object's own flag is on; an object that is off settles
        // the answer by itself.
        const GameObject* father = selfActive ? settled->GetFatherGameObject() : nullptr;
        if (father == nullptr)
        {
            active = selfActive;
            settled->m_ActiveInHierarchyCache = active ? 1 : 0;
            break;
        }
        settled = father;
    }
    for (const GameObject* object = this; object != settled; object = object->GetFatherGameObject())
        object->m_ActiveInHierarchyCache = active ? 1 : 0;
    return active;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    // Setting the flag may change nothing in the hierarchy: under an inactive father the pass
    // compares a cached 0 with a new 0, and no component is told.
    m_IsActive = 1;
    RunActivationPass(kNormalDeactivate);
}

void GameObject::Deactivate(int32_t reason)
{
    // Asked before the flag is cleared, since afterwards the answer could no longer tell whether
    // there is anything to deactivate. An object already inactive in the hierarchy just loses its
    // flag, and its cached 0 stays right.
    if (IsActive())
    {
        m_IsActive = 0;
        RunActivationPass(reason);
        return;
    }
    m_IsActive = 0;
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::RefreshActivation()
{
    // While the state is unknown there is no earlier answer to compare with, and the next IsActive
    // works it out from the current fathers.
    if (m_ActiveInHierarchyCache != kActiveUnknown)
        RunActivationPass(kNormalDeactivate);
}

// Components are awakened only after the whole walk, when the states below are settled and the
// running marks are cleared. Deactivation, in contrast, reaches them during the walk.
void GameObject::RunActivationPass(int32_t reason)
{
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    ActivationPass(reason, queue);
    queue.AwakeFromLoadAll(kActivateAwakeFromLoad, ConsistencyCheck::kSkip);
    queue.Clear();
}

void GameObject::ActivationPass(int32_t reason, PostLoadAwakeQueue& queue)
{
    // The game object and every one below it: before the children each one learns whether its
    // state changes, after them its components follow, so that children's components are queued
    // ahead of their father's. Transforms without a game object end that branch.
    struct PassState
    {
        GameObject* gameObject;
        bool changed;
        bool nowActive;
    };
    Transform* top = QueryTransform();
    // Without a transform there is no hierarchy to walk, so the pass covers this object alone.
    if (top == nullptr)
    {
        PassState state{};
        if (BeginActivationPass(state.changed, state.nowActive))
            EndActivationPass(reason, queue, state.changed, state.nowActive);
        return;
    }
    WalkHierarchy<PassState>(
        *top,
        [this](Transform& transform, const PassState* father, PassState& own) {
            // A null father marks the top of the walk, which is this object itself; the others are
            // reached through their transform's back pointer.
            own.gameObject = father == nullptr ? this : transform.GetGameObjectPtr();
            return own.gameObject != nullptr && own.gameObject->BeginActivationPass(own.changed, own.nowActive);
        },
        [reason, &queue](Transform&, PassState& own) {
            own.gameObject->EndActivationPass(reason, queue, own.changed, own.nowActive);
        });
}

// Settles the new state and reports whether it differs from the old one. It has to run on the
// father first: IsActive stops at the father's cached answer, so a child asked earlier would take
// over the old one.
bool GameObject::BeginActivationPass(bool& changed, bool& nowActive)
{
    // Meets a handler that switches the same object again from within the pass; the inner call
    // leaves it untouched.
    if (m_ActivationRunning)
    {
        ErrorString("GameObject is already being activated or deactivated.", GetInstanceID());
        return false;
    }
    m_ActivationRunning = 1;
    if (m_ActiveInHierarchyCache == kActiveUnknown)
    {
        nowActive = IsActive();
        // With no earlier answer, the state counts as changed, so the components hear of it either
        // way.
        changed = true;
    }
    else
    {
        const bool wasActive = m_ActiveInHierarchyCache != 0;
        // The cache must be cleared first, or IsActive would return the old answer. With 1 cached
        // and the flag now 0, wasActive is true, nowActive false and changed true.
        m_ActiveInHierarchyCache = kActiveUnknown;
        nowActive = IsActive();
        changed = wasActive != nowActive;
    }
    return true;
}

// Carries out what BeginActivationPass found and clears the running mark even when nothing
// changed, so that the next pass can enter.
void GameObject::EndActivationPass(int32_t reason, PostLoadAwakeQueue& queue, bool changed, bool nowActive)
{
    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = m_Component[i].component;
            if (component == nullptr)
                continue;
            if (nowActive)
            {
                // The back pointer is set before queuing, so that the component knows its game
                // object when it is awakened.
                component->SetGameObjectInternal(this);
                queue.Add(*component);
            }
            else
            {
                component->Deactivate(reason);
            }
        }
        // The list follows the components. As children end their pass ahead of their father, they
        // are also linked ahead of him.
        if (nowActive)
            RelinkActiveListNode();
        else
            m_ActiveListNode.RemoveFromList();
    }
    m_ActivationRunning = 0;
}

// Unlinks first and then appends at the end, so a relinked object becomes the latest in activation
// order. An inactive one, or one handled while the lists do not exist, stays unlinked.
void GameObject::RelinkActiveListNode()
{
    m_ActiveListNode.RemoveFromList();
    if (!IsActive() || s_ActiveLists == nullptr)
        return;
    GameObjectList* list = m_Tag != 0 ? GetActiveTaggedGameObjects() : GetActiveUntaggedGameObjects();
    list->push_back(m_ActiveListNode);
}

// Goes by the class ID stored in the entry, without touching the component. CheckConsistency
// brings the stored IDs in line with the objects.
Component* GameObject::QueryComponentExactClass(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == classID)
            return entry.component;
    }
    return nullptr;
}

Component* GameObject::QueryComponentDerivedFrom(int32_t classID) const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (ClassRegistry::IsDerivedFrom(entry.classID, classID))
            return entry.component;
    }
    return nullptr;
}

// Compares with two exact class IDs rather than asking the registry, unlike IsTransformClass. The
// first match in list order wins.
Transform* GameObject::QueryTransform() const
{
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.classID == Transform::kClassID || entry.classID == UI::RectTransform::kClassID)
            return static_cast<Transform*>(entry.component);
    }
    return nullptr;
}

int32_t GameObject::CountDerivedComponents(int32_t classID) const
{
    int32_t count = 0;
    for (const ComponentPair& entry : m_Component)
    {
        if (ClassRegistry::IsDerivedFrom(entry.classID, classID))
            ++count;
    }
    return count;
}

int32_t GameObject::GetComponentIndex(const Component* component) const
{
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (m_Component[i].component == component)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The order matters: the entry and the back pointer are in place before the component awakes, and
// the mask is merged last, so that SetMessageMask reaches the new component along with the others.
void GameObject::AddComponentInternal(Component* component)
{
    m_Component.push_back(ComponentPair{component->GetDynamicClassID(), component});
    component->SetGameObjectInternal(this);
    component->SetHideFlags(GetHideFlags());
    component->AwakeFromLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MergeMessagesOf(*component);
}

// Takes the component off the list without destroying it; that is left to the caller. The index
// must be valid.
void GameObject::RemoveComponentEntry(int32_t index)
{
    KS_ASSERT(index >= 0 && index < GetComponentCount());
    Component* component = m_Component[static_cast<size_t>(index)].component;
    // Erased before the message goes out, so the removed component does not receive it, while the
    // remaining ones get its pointer.
    EraseComponentEntry(static_cast<size_t>(index));
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    MessageData data;
    data.parameterType = kOnDidRemoveComponent.parameterType;
    data.value.pointerValue = component;
    SendMessage(kOnDidRemoveComponent, data);
    // Rebuilt from all remaining components: a bit cannot simply be taken out, since another
    // component may want the same message.
    RefreshMessageMask();
}

// Links the transform in both directions and nothing more: hide flags, awakening and message mask
// are left to the caller.
void GameObject::AppendTransformNoAwake(Transform* transform)
{
    m_Component.push_back(ComponentPair{transform->GetDynamicClassID(), transform});
    transform->SetGameObjectInternal(this);
}

void GameObject::EraseComponentEntry(size_t index)
{
    m_Component.erase(m_Component.begin() + index);
}

void GameObject::SetLayer(uint32_t layer)
{
    // Layers 0 to 31 are accepted; 32 or more reports an error and leaves the old layer in place,
    // with no message sent.
    if (layer >= kLayerCount)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    SendMessage(kOnLayersChanged);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    // The tag decides which list the object belongs to: going from 0 to 5 moves an active object
    // from the untagged list to the end of the tagged one. This happens before the message, so
    // handlers that search by tag already find it.
    RelinkActiveListNode();
    SendMessage(kOnLayersChanged);
}

void GameObject::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    const MessageHandler* handler = MessageHandler::Get();
    if (handler == nullptr || message.messageID < 0)
        return;
    // The length is read again after every handler: handlers may add components.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // A copy, not a reference: a handler that adds a component can make the array reallocate.
        const ComponentPair entry = m_Component[i];
        if (entry.component != nullptr && handler->HasMessageCallback(entry.classID, message.messageID))
            handler->HandleMessage(entry.classID, entry.component, message.messageID, data);
    }
}

void GameObject::SendMessage(const MessageIdentifier& message)
{
    MessageData data;
    data.parameterType = message.parameterType;
    SendMessage(message, data);
}

void GameObject::SendMessage(const MessageIdentifier& message, int32_t value)
{
    MessageData data;
    data.parameterType = message.parameterType;
    data.value.integerValue = value;
    SendMessage(message, data);
}

// True as soon as one component passes both tests: its class has a callback for the message, and
// WillHandle agrees for that very component.
bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    const MessageHandler* handler = MessageHandler::Get();
    if (handler == nullptr || message.messageID < 0)
        return false;
    for (const ComponentPair& entry : m_Component)
    {
        if (entry.component != nullptr && handler->HasMessageCallback(entry.classID, message.messageID) &&
            handler->WillHandle(entry.component, entry.classID, message.messageID))
            return true;
    }
    return false;
}

bool GameObject::ComponentWillHandleMessage(Component& component, const MessageIdentifier& message)
{
    const MessageHandler* handler = MessageHandler::Get();
    const int32_t classID = component.GetDynamicClassID();
    return handler != nullptr && message.messageID >= 0 && handler->HasMessageCallback(classID, message.messageID) &&
           handler->WillHandle(&component, classID, message.messageID);
}

// Asks the components afresh and changes nothing; storing the result and telling them is up to
// SetMessageMask.
uint32_t GameObject::RecomputeMessageMask()
{
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            mask |= component->GetSupportedMessages();
    }
    return mask;
}

void GameObject::RefreshMessageMask()
{
    // Once destruction has begun the mask stays empty, and nobody is told.
    if (m_DestructionStarted)
        m_MessageMask = 0;
    else
        SetMessageMask(RecomputeMessageMask());
}

// A cheaper path than RefreshMessageMask for an added component: adding can only bring new bits,
// so the old mask is kept and the newcomer's bits are OR-ed in, as in 0101 | 0110 = 0111.
void GameObject::MergeMessagesOf(Component& component)
{
    if (m_DestructionStarted)
    {
        m_MessageMask = 0;
        return;
    }
    uint32_t joined = component.GetSupportedMessages();
    // The transform's bits depend on what the other components handle.
    Transform* transform = QueryTransform();
    // The transform is asked about the newcomer, unless it is the newcomer itself.
    if (transform != nullptr && transform != &component)
        joined |= transform->GetSupportedMessagesWith(component);
    SetMessageMask(m_MessageMask | joined);
}

void GameObject::SetMessageMask(uint32_t mask)
{
    // An unchanged mask stops here, which spares the components a notification without news.
    if (mask == m_MessageMask)
        return;
    m_MessageMask = mask;
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        if (Component* component = m_Component[i].component)
            component->SupportedMessagesDidChange(m_MessageMask);
    }
}

// Reports whether exactly one transform was there to begin with: two that were merged into one
// still give false, as does one that had to be added.
bool GameObject::MergeDuplicateTransforms(TransformMergePreference preference, PersistentTransformMerge persistent)
{
    return MergeTransforms(preference, persistent) == 1;
}

// Reduces the transforms to one at index 0 and returns how many were found beforehand. The first
// one found is kept at the start; later ones are merged into it or take its place.
int32_t GameObject::MergeTransforms(TransformMergePreference preference, PersistentTransformMerge persistent)
{
    int32_t found = 0;
    Transform* kept = nullptr;
    int32_t keptIndex = -1;
    bool crossClassMerged = false;

    // Deletes a transform whose entry is gone and whose links were handed over.
    auto deleteMerged = [](Transform* merged) {
        // Detached first, so that the transform no longer refers to this game object while it is
        // being deleted.
        merged->SetGameObjectInternal(nullptr);
        DeleteObjectImmediately(merged);
    };

    for (int32_t i = 0; i < static_cast<int32_t>(m_Component.size()); ++i)
    {
        const int32_t classID = m_Component[static_cast<size_t>(i)].classID;
        if (!IsTransformClass(classID) || m_Component[static_cast<size_t>(i)].component == nullptr)
            continue;
        Transform* transform = static_cast<Transform*>(m_Component[static_cast<size_t>(i)].component);
        ++found;
        if (kept == nullptr)
        {
            kept = transform;
            keptIndex = i;
            continue;
        }
        // Leaves at the second transform with nothing changed, so the count returned here is 2
        // even if more follow.
        if (persistent == PersistentTransformMerge::kCountOnly && IsPersistent())
            return found;

        const int32_t keptClassID = m_Component[static_cast<size_t>(keptIndex)].classID;
        // Same class, or the two classes have met before: the kept transform takes over the links
        // and holds on to its own local values.
        if (classID == keptClassID || crossClassMerged)
        {
            kept->MergeFrom(*transform, MergedLocalValues::kKeepOwn);
            EraseComponentEntry(static_cast<size_t>(i));
            deleteMerged(transform);
            // The next entry has slid into this position, so the loop has to look at it again.
            --i;
            continue;
        }

        crossClassMerged = true;
        // The first meeting of two transform classes. A kept RectTransform that is also preferred
        // survives, but takes the local values of the other one.
        if (keptClassID == UI::RectTransform::kClassID && preference == TransformMergePreference::kRectTransform)
        {
            kept->MergeFrom(*transform, MergedLocalValues::kTakeSource);
            EraseComponentEntry(static_cast<size_t>(i));
            deleteMerged(transform);
        }
        else
        {
            // Here the later transform survives. With the kept one at 0 and the later at 2,
            // erasing index 0 moves the survivor to 1, which is i - 1; stepping i back then makes
            // the loop go on with the entry formerly at 3.
            transform->MergeFrom(*kept, MergedLocalValues::kTakeSource);
            EraseComponentEntry(static_cast<size_t>(keptIndex));
            deleteMerged(kept);
            kept = transform;
            keptIndex = i - 1;
        }
        --i;
    }

    // Moves the transform to the front and leaves the order of the others alone: {A, T, B} becomes
    // {T, A, B}. The entry is copied first because erasing it shifts the array.
    if (kept != nullptr && keptIndex != 0)
    {
        const ComponentPair entry = m_Component[static_cast<size_t>(keptIndex)];
        EraseComponentEntry(static_cast<size_t>(keptIndex));
        *m_Component.insert_uninitialized(0, 1) = entry;
    }

    if (found == 0)
    {
        ErrorString("Transform component could not be found on game object. Adding one!", GetInstanceID());
        Component* added =
            s_AddComponent != nullptr ? s_AddComponent(*this, Transform::kClassID, nullptr, nullptr) : nullptr;
        const int32_t addedIndex = added != nullptr ? GetComponentIndex(added) : -1;
        // Index 0 is already the right place, and -1 means that nothing was added.
        if (addedIndex > 0)
        {
            const ComponentPair entry = m_Component[static_cast<size_t>(addedIndex)];
            EraseComponentEntry(static_cast<size_t>(addedIndex));
            *m_Component.insert_uninitialized(0, 1) = entry;
        }
    }
    return found;
}

// The steps build on each other: repeated and unreachable entries go first, then the stored class
// IDs are corrected, then the back pointers, and only then are the transforms merged, which picks
// them by stored class ID.
void GameObject::CheckConsistency()
{
    EditorExtension::CheckConsistency();
    const int32_t instanceID = GetInstanceID();
    auto componentID = [](const Component* component) { return component != nullptr ? component->GetInstanceID() : 0; };

    // Several entries of one component: the first stays.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        // Entries without a component all get ID 0 and so count as repeats of one another; one
        // stays for the checks below.
        const int32_t id = componentID(m_Component[i].component);
        for (size_t j = i + 1; j < m_Component.size();)
        {
            if (componentID(m_Component[j].component) != id)
            {
                ++j;
                continue;
            }
            ErrorStringF(instanceID,
                         "Object %s (named '%s') has multiple entries of the same %s component. Removing it!",
                         GetClassName(), GetName(), ClassRegistry::ClassIDToName(m_Component[i].classID));
            // j stays where it is, as the next entry has moved into its place.
            EraseComponentEntry(j);
        }
    }

    // Entries whose component neither exists nor can be loaded.
    for (size_t i = 0; i < m_Component.size();)
    {
        const ComponentPair entry = m_Component[i];
        const int32_t id = componentID(entry.component);
        if (IsInstanceIDReachable(id))
        {
            ++i;
            continue;
        }
        if (entry.classID == kUnregisteredComponentClassID)
        {
            // A component of a class this build leaves out: dropped without a word.
            if (id != 0)
                DestroyObjectFromInstanceID(id);
        }
        else
        {
            ErrorStringF(instanceID, "Component %s could not be loaded when loading game object. Cleaning up!",
                         ClassRegistry::ClassIDToName(entry.classID));
        }
        EraseComponentEntry(i);
    }

    for (ComponentPair& entry : m_Component)
    {
        // Lookups and message dispatch go by the stored ID, so it has to name the class the object
        // really has.
        if (entry.component != nullptr && entry.classID != entry.component->GetDynamicClassID())
            entry.classID = entry.component->GetDynamicClassID();
    }

    // Back references.
    for (size_t i = 0; i < m_Component.size();)
    {
        const ComponentPair entry = m_Component[i];
        if (entry.component == nullptr)
        {
            ErrorStringF(instanceID, "Failed to load component (%s)! Removing it!",
                         ClassRegistry::ClassIDToName(entry.classID));
            EraseComponentEntry(i);
            continue;
        }
        // Three cases: this object is the owner and the entry stays; there is no owner and the
        // back pointer is set; another object owns the component and the entry goes.
        GameObject* owner = entry.component->GetGameObjectPtr();
        if (owner == this)
        {
            ++i;
            continue;
        }
        if (owner == nullptr)
        {
            ErrorStringF(instanceID, "Component (%s) has a broken GameObject reference. Fixing!",
                         entry.component->GetClassName());
            entry.component->SetGameObjectInternal(this);
            ++i;
            continue;
        }
        ErrorStringF(instanceID, "Failed to load component (%s)! Removing it!", entry.component->GetClassName());
        // The component itself is not destroyed, since its back pointer names another game object;
        // just the entry here is dropped.
        entry.component->SetHideFlags(kOrphanedComponentHideFlags);
        EraseComponentEntry(i);
    }

    // For an object stored in an asset file, a count of 2 means that nothing was merged; for
    // others the merge is already done. The message is chosen accordingly.
    if (MergeTransforms(TransformMergePreference::kRectTransform, PersistentTransformMerge::kCountOnly) > 1)
    {
        ErrorString(IsPersistent()
                        ? "Prefab has multiple Transform components! Removing them automatically would not be safe."
                        : "GameObject has multiple Transform components! Merged into single one.",
                    instanceID);
    }

    // A stored layer feeds 1 << layer masks elsewhere: one out of range is not kept.
    if (m_Layer >= kLayerCount)
    {
        ErrorStringF(instanceID,
                     "Game object '%s' was stored with layer %u, outside the range [0...31]. It was moved to layer 0.",
                     GetName(), m_Layer);
        m_Layer = 0;
    }
}
}
