/*
 * Finds live objects and components for script code by type or by name. A type with an engine
 * class is matched by class ID, other types by script class or interface. FindAllObjectsOfType
 * gathers every object of a class and filters the list, while FindComponents sets up a
 * ComponentMatcher and a ComponentCollector and leads them over one game object, its parents or
 * its children. FindComponentFast and FindComponentByName try the engine class first and fall back
 * on script classes. Results leave as script objects: one, an array, or the caller's list.
 */
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"

#include "Platform/Corvane/Array.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/HierarchyWalk.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

namespace
{
// Also turns away -1, the answer for a type without an engine class.
bool IsRegisteredClassID(int32_t classID)
{
    return classID >= 0 && classID < ClassRegistry::kClassCount;
}

bool IsScriptBehaviour(const Object& object)
{
    return object.GetClassID() == CorvaneBehaviour::kClassID;
}

// The script class that a component runs or stands for: a script behaviour's own, else the engine
// class's script twin.
ScriptingClassPtr ComponentScriptClass(Kestrum::Component& component, int32_t classID)
{
    if (classID == CorvaneBehaviour::kClassID)
        return static_cast<CorvaneBehaviour&>(component).GetScriptClass();
    // Without a manager no script twin can be found, and the result is null.
    ScriptingManager* manager = ScriptingManagerExists();
    return manager != nullptr ? manager->GetScriptingClassForClassID(classID) : nullptr;
}

// How a requested type matches a component, decided once per search.
class ComponentMatcher
{
public:
    explicit ComponentMatcher(ScriptingClassPtr klass) : m_Class(klass)
    {
        // The engine class is tried first, and only a type without one is asked whether it is an
        // interface. Without a manager the ID stays -1, so the script class alone decides the
        // kind.
        ScriptingManager* manager = ScriptingManagerExists();
        m_ClassID = manager != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
        if (m_ClassID != -1)
            m_Kind = Kind::kEngineClass;
        else
            m_Kind = ScriptingClassIsInterfaceOrGenericParameter(klass) ? Kind::kInterface : Kind::kScriptClass;
    }

    bool Matches(const Kestrum::GameObject::ComponentPair& entry) const
    {
        // Entries without a component never match; the cases below dereference the pointer.
        if (entry.component == nullptr)
            return false;
        switch (m_Kind)
        {
        // Asking for a base class also finds the components of classes derived from it.
        case Kind::kEngineClass: return ClassRegistry::IsDerivedFrom(entry.classID, m_ClassID);
        case Kind::kScriptClass:
        {
            // The cast below relies on this test. A behaviour can also lack a script class, and
            // then it does not match.
            if (entry.classID != CorvaneBehaviour::kClassID)
                return false;
            ScriptingClassPtr scriptClass = static_cast<CorvaneBehaviour*>(entry.component)->GetScriptClass();
            return scriptClass != nullptr && ScriptingClassHasParent(scriptClass, m_Class);
        }
        case Kind::kInterface:
            // An interface can be met by engine components too, so every component is tested
            // through its script class or twin.
            return ScriptingClassIsSubclassOf(ComponentScriptClass(*entry.component, entry.classID), m_Class);
        }
        return false;
    }

private:
    enum class Kind
    {
        kEngineClass,
        kScriptClass,
        kInterface,
    };

    ScriptingClassPtr m_Class;
    // Holds an ID only for kEngineClass and is -1 for the other two kinds, which compare against
    // m_Class.
    int32_t m_ClassID = -1;
    Kind m_Kind = Kind::kEngineClass;
};

// Collects the matching components of the searched game objects, or only the first one.
class ComponentCollector
{
public:
    ComponentCollector(const ComponentMatcher& matcher, bool firstOnly) : m_Matcher(matcher), m_FirstOnly(firstOnly) {}

    // False once the search can stop.
    bool Visit(const Kestrum::GameObject& gameObject)
    {
        // Entries are tested in container order, so a search for one component gets the earliest
        // match on the object.
        for (const Kestrum::GameObject::ComponentPair& entry : gameObject.GetComponentContainer())
        {
            if (!m_Matcher.Matches(entry))
                continue;
            // Room is reserved at the first match, so a search that finds nothing asks for none.
            if (m_Found.empty())
                m_Found.reserve(kFirstReservation);
            m_Found.push_back(entry.component);
            if (m_FirstOnly)
                return false;
        }
        return true;
    }

    // The reference is valid only as long as the collector lives.
    const dynamic_array<Kestrum::Component*>& GetFound() const { return m_Found; }

private:
    static constexpr size_t kFirstReservation = 10;

    // Borrowed, not copied: the matcher has to outlive the collector. FindComponents declares it
    // first for that reason of lifetime.
    const ComponentMatcher& m_Matcher;
    bool m_FirstOnly;
    dynamic_array<Kestrum::Component*> m_Found{MemoryLabel::TempAlloc};
};

// Starts at the object itself and ends at the root, or at the first match when only one is wanted.
void CollectUpwards(const ComponentSearch& search, ComponentCollector& collector)
{
    for (Kestrum::GameObject* gameObject = search.gameObject; gameObject != nullptr;)
    {
        // An inactive object is passed over, but the climb goes on to its parent.
        if ((search.includeInactive || gameObject->IsActive()) && !collector.Visit(*gameObject))
            return;
        Transform* transform = gameObject->QueryTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
}

void CollectDownwards(const ComponentSearch& search, ComponentCollector& collector)
{
    // The starting object is searched whether or not it is active; includeInactive only decides
    // about the objects below it.
    if (!collector.Visit(*search.gameObject))
        return;
    Transform* top = search.gameObject->QueryTransform();
    if (top == nullptr)
        return;
    // Returning false from the callback keeps the walk out of that branch but does not end the
    // walk. This flag makes the remaining calls return at once after a sufficient match.
    bool searching = true;
    WalkHierarchy<NoWalkState>(*top, [&](Transform& transform, const NoWalkState* father, NoWalkState&) {
        if (!searching)
            return false;
        // The top's own components were visited above.
        if (father == nullptr)
            return true;
        Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
        // The object's own flag is enough here: an inactive object closes its whole branch, so
        // nothing below it is reached.
        if (gameObject == nullptr || (!search.includeInactive && !gameObject->IsSelfActive()))
            return false;
        searching = collector.Visit(*gameObject);
        return searching;
    });
}

// The array is as long as the list; an empty list gives an empty array, not null.
ScriptingObjectPtr NewArrayOf(ScriptingClassPtr elementClass, const dynamic_array<ScriptingObjectPtr>& wrappers)
{
    ScriptingArrayPtr array = ScriptingArrayNew(elementClass, static_cast<int64_t>(wrappers.size()));
    for (size_t i = 0; i < wrappers.size(); ++i)
        ScriptingArraySetReference(array, i, wrappers[i]);
    return array;
}
}

// Climbs from the class through its parents until one bears the name of an engine class that fits.
// A class Enemy without an engine class of that name moves on to its parent. The climb ends with
// -1 at a class that does not derive from the script API's Object, and also when the core class
// table is not available.
int32_t ScriptingClassToNativeClassID(ScriptingClassPtr klass)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (core == nullptr || core->object == nullptr)
        return -1;
    for (; klass != nullptr && ScriptingClassIsSubclassOf(klass, core->object); klass = ScriptingClassGetParent(klass))
    {
        const char* name = ScriptingClassGetName(klass);
        // Script-only objects are script behaviours on the engine side, so this base class is
        // looked up under that name. The namespace test keeps a user's class of the same name out.
        if (std::strcmp(name, "ScriptableObject") == 0 &&
            std::strcmp(ScriptingClassGetNamespace(klass), "KestrumEngine") == 0)
            name = CorvaneBehaviour::kClassName;
        const int32_t classID = ClassRegistry::NameToClassID(name);
        if (classID == -1)
            continue;
        // A script class that merely shares an engine class's name is not that class.
        const bool scriptSideIsBehaviour = ScriptingClassIsSubclassOf(klass, core->corvaneBehaviour) ||
                                           ScriptingClassIsSubclassOf(klass, core->scriptableObject);
        const bool engineSideIsBehaviour = ClassRegistry::IsDerivedFrom(classID, CorvaneBehaviour::kClassID);
        // Both sides must agree on being a behaviour. If a script behaviour is called Light and
        // the engine's Light is no script behaviour, the two answers differ and the climb goes on
        // to the parent.
        if (scriptSideIsBehaviour == engineSideIsBehaviour)
            return classID;
    }
    return -1;
}

ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr type, FindObjectsMode mode)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
    {
        ErrorStringF("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int32_t classID = ScriptingClassToNativeClassID(klass);
    if (!IsRegisteredClassID(classID))
    {
        ErrorStringF("FindAllObjectsOfType: The type has to be derived from KestrumEngine.Object. Type is %s.",
                     ScriptingClassGetName(klass));
        return nullptr;
    }

    // Most searches find a handful of objects: those stay on the stack.
    constexpr size_t kStackCandidates = 1999 / sizeof(Object*);
    // With 8-byte pointers 1999 / 8 gives room for 249 candidates, with 4-byte pointers for 499.
    // The buffer is declared before the list that borrows it, so it outlives that list.
    Object* stackCandidates[kStackCandidates];
    dynamic_array<Object*> candidates(MemoryLabel::TempAlloc);
    candidates.assign_external(stackCandidates, kStackCandidates);
    candidates.clear();
    // The filters below keep this order, so the result is ordered by instance ID too.
    FindObjectsOfClass(classID, candidates, FoundObjectOrder::kByInstanceID);

    constexpr int32_t kHideInHierarchyFlag = 4;
    // The wrappers stay reachable through their native objects while they sit in this array.
    dynamic_array<ScriptingObjectPtr> wrappers(MemoryLabel::TempAlloc);
    for (Object* object : candidates)
    {
        // The modes differ in how much they filter: kEverything skips this test and the next
        // block, kSceneOnly applies both, and any other mode applies only this one.
        if (mode != FindObjectsMode::kEverything && (object->GetHideFlags() & kHideInHierarchyFlag) != 0)
            continue;
        if (mode == FindObjectsMode::kSceneOnly)
        {
            // In scene-only mode persistent objects drop out, game objects must be active, and
            // components need an active game object. Objects that are neither pass on to the class
            // test.
            if (object->IsPersistent())
                continue;
            if (object->GetClassID() == Kestrum::GameObject::kClassID)
            {
                if (!static_cast<Kestrum::GameObject*>(object)->IsActive())
                    continue;
            }
            else if (ClassRegistry::IsDerivedFrom(object->GetClassID(), Kestrum::Component::kClassID))
            {
                Kestrum::GameObject* gameObject = static_cast<Kestrum::Component*>(object)->GetGameObjectPtr();
                // Such a behaviour is kept without looking at a game object, which it may not
                // have.
                const bool assetScript =
                    IsScriptBehaviour(*object) && static_cast<CorvaneBehaviour*>(object)->GetScriptKind() == 1;
                if (!assetScript && (gameObject == nullptr || !gameObject->IsActive()))
                    continue;
            }
        }
        ScriptingObjectPtr wrapper = GetScriptingWrapper(object);
        // The class ID alone is too coarse, because all script behaviours share one. A search for
        // a script class Enemy gets every script behaviour as a candidate, and this test keeps
        // those whose script object is an Enemy.
        if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(wrapper), klass))
            continue;
        wrappers.push_back(wrapper);
    }
    return NewArrayOf(klass, wrappers);
}

// The form of the result is settled in a fixed order: firstOnly gives one wrapper or null and
// leaves the result list alone, then a given list is filled, and only without one is an array
// made.
ScriptingObjectPtr FindComponents(const ComponentSearch& search)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(search.type);
    if (klass == nullptr)
        RaiseArgumentExceptionFormat("%s", "Type cannot be null.");
    KS_ASSERT(search.gameObject != nullptr);

    const ComponentMatcher matcher(klass);
    ComponentCollector collector(matcher, search.firstOnly);
    // A search that is not recursive looks at this one object, active or not, and ignores the
    // direction.
    if (!search.recursive)
        collector.Visit(*search.gameObject);
    else if (search.direction == ComponentSearchDirection::kParents)
        CollectUpwards(search, collector);
    else
        CollectDownwards(search, collector);

    const dynamic_array<Kestrum::Component*>& found = collector.GetFound();
    if (search.firstOnly)
        return found.empty() ? nullptr : GetScriptingWrapper(found[0]);

    dynamic_array<ScriptingObjectPtr> wrappers(MemoryLabel::TempAlloc);
    wrappers.reserve(found.size());
    for (Kestrum::Component* component : found)
        wrappers.push_back(GetScriptingWrapper(component));
    if (search.resultList != nullptr)
    {
        // The null that follows is not a failure: the results, even when there are none, went into
        // the list.
        FillScriptingList(search.resultList, wrappers.data(), wrappers.size());
        return nullptr;
    }
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    // The condition covers both tests: the array has the requested element type when that was
    // asked for or when the core table is missing, otherwise the script API's component base.
    return NewArrayOf(search.typedResultArray || core == nullptr ? klass : core->component, wrappers);
}

ScriptingObjectPtr FindComponentFast(Kestrum::GameObject& gameObject, ScriptingObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    ScriptingManager* manager = ScriptingManagerExists();
    // A null type or an absent manager also gives -1. The call then goes on to FindComponents,
    // which raises the argument exception for a null type.
    const int32_t classID = klass != nullptr && manager != nullptr ? manager->ScriptingClassToClassID(klass) : -1;
    // A type with an engine class is answered by a direct query of the game object, without a
    // matcher or collector.
    if (IsRegisteredClassID(classID))
        return GetScriptingWrapper(gameObject.QueryComponentDerivedFrom(classID));

    ComponentSearch search;
    search.gameObject = &gameObject;
    search.type = type;
    search.firstOnly = true;
    search.includeInactive = true;
    search.typedResultArray = true;
    return FindComponents(search);
}

// Tries the name as an engine component, then as the class of a script asset, then as the
// description of a behaviour on this object. The last two only yield a script class, which the
// final loop looks for among the components. The name must not be null, since its first character
// is read.
ScriptingObjectPtr FindComponentByName(Kestrum::GameObject& gameObject, const char* name)
{
    const int32_t classID = ClassRegistry::NameToClassID(name);
    // A name can belong to an engine class that is no component; it then goes on to the script
    // lookup.
    if (classID != -1 && ClassRegistry::IsDerivedFrom(classID, Kestrum::Component::kClassID))
        return GetScriptingWrapper(gameObject.QueryComponentDerivedFrom(classID));

    ScriptingClassPtr klass = nullptr;
    ScriptingManager* manager = ScriptingManagerExists();
    // An asset that is found settles the class: if its class is null the result is null, and the
    // descriptions are not searched.
    if (CorvaneScript* script = manager != nullptr ? manager->FindScriptAssetByClassName(name) : nullptr)
        klass = script->GetScriptClass();
    else if (name[0] != '\0')
    {
        // A behaviour made at run time from a class has no asset: its "Namespace.Class" names it.
        for (const Kestrum::GameObject::ComponentPair& entry : gameObject.GetComponentContainer())
        {
            if (entry.classID != CorvaneBehaviour::kClassID || entry.component == nullptr)
                continue;
            auto* behaviour = static_cast<CorvaneBehaviour*>(entry.component);
            if (behaviour->GetDescription() == name)
                klass = behaviour->GetScriptClass();
        }
    }
    if (klass == nullptr)
        return nullptr;

    // Compares the classes of the script instances, so a behaviour derived from the named class
    // counts too. The first match in component order is returned, and behaviours without an
    // instance are passed over.
    for (const Kestrum::GameObject::ComponentPair& entry : gameObject.GetComponentContainer())
    {
        if (entry.classID != CorvaneBehaviour::kClassID || entry.component == nullptr)
            continue;
        ScriptingObjectPtr instance = static_cast<CorvaneBehaviour*>(entry.component)->GetInstance();
        if (instance != nullptr && ScriptingClassIsSubclassOf(ScriptingObjectGetClass(instance), klass))
            return instance;
    }
    return nullptr;
}
