#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

#include <cstdint>

struct MessageIdentifier;
struct MessageData;
class PostLoadAwakeQueue;
class Transform;

namespace Kestrum
{
class Component;

// Which transform survives when a game object holds both a RectTransform and a plain Transform.
enum class TransformMergePreference
{
    // The RectTransform always survives.
    kRectTransform,
    // A plain Transform listed after a RectTransform replaces it; a RectTransform listed after a
    // plain Transform still replaces that.
    kPlainTransform,
};

// Whether duplicate transforms of a game object loaded from a file are merged or only counted.
enum class PersistentTransformMerge
{
    kCountOnly,
    kMerge,
};

// The scene node: an ordered list of components, the own active flag and its active-in-hierarchy
// cache, layer, tag, name and the mask of engine messages its components handle. While it is active
// in the hierarchy it sits in one of the two active-object lists (tagged or untagged).
class GameObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int32_t kClassID = 1;
    static constexpr char kClassName[] = "GameObject";

    // The class ID is kept next to the pointer so that queries by class never touch a component.
    // Serialized as "pair": "first" the class ID, "second" the reference ("PPtr<Component>").
    struct ComponentPair
    {
        int32_t classID;
        Component* component;

        static constexpr size_t kMinimumStreamedSize = 16;
        static const char* GetTypeString();
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer);
    };
    typedef dynamic_array<ComponentPair> Container;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    void AwakeFromLoad(int32_t awakeMode) override;
    // Leaves the active lists here on the main thread: the destructor may run on the deletion thread.
    void CleanupBeforeDelete() override;
    // Load-time repair of the component list (see GameObject.cpp).
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    // Stores the hide flags and hands them to every component.
    void SetHideFlags(int32_t flags) override;
    int32_t GetDynamicClassID() const override;

    // Serialized (version 4): "m_Component" (left out while serialized state is copied between
    // objects), "m_Layer", "m_Name", "m_Tag", "m_IsActive".
    DECLARE_OBJECT_TRANSFER()

    // Active in the hierarchy (cached): own flag set, not stored in a file, and the father's game
    // object active.
    bool IsActive() const;
    bool IsSelfActive() const { return m_IsActive != 0; }
    void Activate();
    void Deactivate(int32_t reason);
    void SetActive(bool active);
    // Re-runs the activation pass when the active-in-hierarchy state is known (after a reparent).
    void RefreshActivation();
    bool IsActivating() const { return m_ActivationRunning != 0; }
    // Takes the source's layer, tag, own active flag and (shared) name, with the active-in-hierarchy
    // state unknown; no list or message changes (cloning fills a game object before it is awoken).
    void CopyValuesForClone(const GameObject& source);
    bool IsDestroying() const { return m_DestructionStarted != 0; }
    void WillDestroyGameObject() { m_DestructionStarted = 1; }

    // Component list queries; classes derive through the class registry's derivation bits.
    Component* QueryComponentExactClass(int32_t classID) const;
    Component* QueryComponentDerivedFrom(int32_t classID) const;
    template<class T>
    T* QueryComponent() const
    {
        return static_cast<T*>(QueryComponentDerivedFrom(T::kClassID));
    }
    // The first Transform or RectTransform.
    Transform* QueryTransform() const;
    Transform* GetTransform() const { return QueryTransform(); }
    int32_t CountDerivedComponents(int32_t classID) const;
    int32_t GetComponentIndex(const Component* component) const;
    int32_t GetComponentCount() const { return static_cast<int32_t>(m_Component.size()); }
    Component* GetComponentAtIndex(int32_t index) const
    {
        KS_ASSERT(index >= 0 && index < GetComponentCount());
        return m_Component[static_cast<size_t>(index)].component;
    }
    int32_t GetComponentClassIDAtIndex(int32_t index) const
    {
        KS_ASSERT(index >= 0 && index < GetComponentCount());
        return m_Component[static_cast<size_t>(index)].classID;
    }
    const Container& GetComponentContainer() const { return m_Component; }
    // The raw list, for readers and cloning that fill it before the load-time repair runs.
    Container& GetComponentContainerInternal() { return m_Component; }

    // List maintenance under the public add and remove operations.
    // Appends, attaches, awakes (mode 8 when active in the hierarchy, else 0) and refreshes the mask.
    void AddComponentInternal(Component* component);
    // Takes the entry out, detaches the component, sends "OnDidRemoveComponent" and refreshes the mask.
    void RemoveComponentEntry(int32_t index);
    // Appends and attaches only (hidden holder objects built at start-up).
    void AppendTransformNoAwake(Transform* transform);
    // Keeps exactly one Transform or RectTransform, at index 0; true when there was exactly one.
    bool MergeDuplicateTransforms(TransformMergePreference preference, PersistentTransformMerge persistent);

    uint32_t GetLayer() const { return m_Layer; }
    // Layers above 31 are refused with an error.
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    // Moves the object between the tagged and untagged active lists.
    void SetTag(uint16_t tag);

    // Delivers an engine message to every component whose class handles it, in list order;
    // components added by a handler behind the current one are visited too.
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    void SendMessage(const MessageIdentifier& message);
    void SendMessage(const MessageIdentifier& message, int32_t value);
    bool WillHandleMessage(const MessageIdentifier& message);
    // Whether this one component's class handles the message.
    bool ComponentWillHandleMessage(Component& component, const MessageIdentifier& message);
    // The mask recomputed over every component (removals, loads).
    void RefreshMessageMask();
    // The mask widened by what one component brings, which is what a full recompute gives after an
    // add: recomputing over every component would make an object of N components cost N².
    void MergeMessagesOf(Component& component);
    uint32_t GetSupportedMessages() const { return m_MessageMask; }

    ListNode<GameObject>& GetActiveListNode() { return m_ActiveListNode; }

private:
    struct TransformMergeResult;

    void ActivationPass(int32_t reason, PostLoadAwakeQueue& queue);
    // The two halves of one object's part of a pass, around its children's: false (nothing to
    // finish) when a pass already runs on the object.
    bool BeginActivationPass(bool& changed, bool& nowActive);
    void EndActivationPass(int32_t reason, PostLoadAwakeQueue& queue, bool changed, bool nowActive);
    // The game object of the transform's father, or null.
    const GameObject* GetFatherGameObject() const;
    void RunActivationPass(int32_t reason);
    void RelinkActiveListNode();
    uint32_t RecomputeMessageMask();
    // Stores the mask and tells every component when it changed.
    void SetMessageMask(uint32_t mask);
    // Erases an entry without telling anyone (load-time repair).
    void EraseComponentEntry(size_t index);
    int32_t MergeTransforms(TransformMergePreference preference, PersistentTransformMerge persistent);

    Container m_Component;
    uint32_t m_Layer;
    uint16_t m_Tag;
    uint8_t m_IsActive;
    mutable uint8_t m_ActiveInHierarchyCache;
    uint8_t m_DestructionStarted;
    uint8_t m_ActivationRunning;
    uint32_t m_MessageMask;
    InternedString m_Name;
    ListNode<GameObject> m_ActiveListNode;
};

typedef List<GameObject> GameObjectList;
// The two active-object lists: game objects active in the hierarchy with a tag, and without one.
// Created by the class's post-initialisation; null before it and after the clean-up.
GameObjectList* GetActiveTaggedGameObjects();
GameObjectList* GetActiveUntaggedGameObjects();

// The add operation of the component rules: adds a component of the class (with the components it
// requires) to the game object and returns it; null with the refusal in the error text (when given)
// otherwise. The component-adding operations install it when they start; null until then.
typedef Component* (*AddComponentFunction)(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                           CoreString* error);
void SetAddComponentFunction(AddComponentFunction function);
AddComponentFunction GetAddComponentFunction();

// The game-object class's start-up and clean-up callbacks: the active-object lists and the
// component rules' add operation.
void CreateActiveLists();
void InitializeGameObjectClass();
void CleanupGameObjectClass();
}
