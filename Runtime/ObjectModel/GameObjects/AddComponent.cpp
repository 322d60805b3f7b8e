/*
 * Adds components to game objects in two phases: GatherComponentsToAdd checks a request and
 * everything it requires while filling lists, then ProduceComponentAndAdd creates the listed
 * components one by one. Two lists travel through the recursion: pending takes a request once its
 * own class checks pass, so later checks see it, and toAdd takes it after its requirements, which
 * gives the creation order. A refusal thus comes before anything is created, while a failed
 * creation does not undo the components made before it. Script rules go through
 * IScriptComponentServices and are skipped when there is none.
 */
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/ComponentRequirements.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <cstdarg>
#include <cstring>
#include <strings.h>

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
// Awake mode given to AwakeFromLoad for both the game objects and the components created here.
constexpr int32_t kAwakeFromCode = 4;
// The hide-flag value of a generated prefab.
constexpr int32_t kGeneratedPrefabHideFlag = 8;
// Compared with a script class's namespace without regard to case, whereas the prefix with the dot
// is stripped from a name only on an exact match.
constexpr char kEngineScriptNamespace[] = "KestrumEngine";
constexpr char kEngineScriptPrefix[] = "KestrumEngine.";

// The attribute lets the compiler check the arguments against the format: counted from 1, the
// format is parameter 2 and the variable arguments start at 3.
void SetError(CoreString* error, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Replaces the text already in the error, unlike AppendError. A null error is accepted and nothing
// is formatted, so callers pass theirs on untested.
void SetError(CoreString* error, const char* format, ...)
{
    if (error == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatV(format, arguments);
    va_end(arguments);
    *error = CoreString(text.c_str());
}

const char* ClassName(int32_t classID)
{
    return ClassRegistry::ClassIDToName(classID);
}

bool IsAbstractClass(int32_t classID)
{
    const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(classID);
    // An id with no class record counts as concrete.
    return record != nullptr && record->isAbstract;
}

bool IsScriptBehaviourClass(int32_t classID)
{
    return ClassRegistry::IsDerivedFrom(classID, kCorvaneBehaviourClassID);
}

bool HasComponentDerivedFrom(const GameObject& gameObject, int32_t classID)
{
    return gameObject.QueryComponentDerivedFrom(classID) != nullptr;
}

bool HasPendingDerivedFrom(const ComponentRequestList& pending, int32_t classID)
{
    // Covers requests accepted during this gather, which the game object's own component list
    // cannot show yet.
    for (const ComponentRequest& request : pending)
    {
        if (ClassRegistry::IsDerivedFrom(request.classID, classID))
            return true;
    }
    return false;
}

// A required class must be concrete: the refusal lists the concrete classes that would do.
bool CheckRequiredClassIsConcrete(const GameObject& gameObject, int32_t classID, CoreString* error)
{
    if (!IsAbstractClass(classID))
        return true;
    // The class search and the list of names serve only the message, so they are skipped when no
    // error is wanted; the refusal is the same either way.
    if (error != nullptr)
    {
        dynamic_array<int32_t> concrete(MemoryLabel::TempAlloc);
        ClassRegistry::FindAllDerivedClasses(classID, concrete, DerivedClasses::kConcreteOnly);
        std::string names;
        for (int32_t concreteID : concrete)
        {
            // The separator goes in front of every name but the first: concrete classes A and B
            // give 'A' or 'B'.
            if (!names.empty())
                names += " or ";
            names += '\'';
            names += ClassName(concreteID);
            names += '\'';
        }
        SetError(error, "Adding component failed. Add required component of type %s to the game object '%s' first.",
                 names.c_str(), gameObject.GetName());
    }
    return false;
}

// The first conflict of the class with an existing component or an accepted request.
bool CheckConflicts(const GameObject& gameObject, int32_t classID, const ComponentRequestList& pending,
                    CoreString* error)
{
    const dynamic_array<int32_t>& conflicts = GetConflictingClasses(classID);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const int32_t existing = gameObject.GetComponentClassIDAtIndex(i);
        for (int32_t conflicting : conflicts)
        {
            // A component derived from a listed class conflicts as well, so listing a base class
            // covers its whole branch.
            if (!ClassRegistry::IsDerivedFrom(existing, conflicting))
                continue;
            SetError(error,
                     "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
                     ClassName(classID), gameObject.GetName(), ClassName(existing));
            return false;
        }
    }
    // Accepted requests are not on the game object yet and need their own pass. This message names
    // the listed class, not the pending one that matched it.
    for (int32_t conflicting : conflicts)
    {
        if (!HasPendingDerivedFrom(pending, conflicting))
            continue;
        SetError(error, "Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                 ClassName(classID), gameObject.GetName(), ClassName(conflicting));
        return false;
    }
    return true;
}

bool CheckScriptKind(IScriptComponentServices& services, ScriptingClassPtr scriptClass, CoreString* error)
{
    // A class with no script asset has no kind to judge and passes.
    const int32_t asset = services.GetScriptAssetForClass(scriptClass);
    if (asset == 0)
        return true;
    const int32_t kind = services.GetScriptKind(asset);
    if (kind == 0)
        return true;
    const char* name = ScriptingClassGetName(scriptClass);
    // The order decides which text is shown: the file name mismatch comes first, then the editor
    // script test, then the other kinds. An editor script of kind -4 is therefore reported as an
    // editor script, not as abstract. Any other non-zero kind falls to the last text, and all of
    // them are refused.
    if (kind == -3)
        SetError(error,
                 "Can't add script behaviour %s. The scripts file name does not match the name of the class "
                 "defined in the script!",
                 name);
    else if (services.IsEditorScript(asset))
        SetError(error,
                 "Can't add script behaviour %s because it is an editor script. To attach a script it needs "
                 "to be outside the 'Editor' folder.",
                 name);
    else if (kind == -5)
        SetError(error, "Can't add script behaviour %s. The script can't be an interface!", name);
    else if (kind == -4)
        SetError(error, "Can't add script behaviour %s. The script class can't be abstract!", name);
    else if (kind == -1)
        SetError(error,
                 "Script %s has not finished compilation yet. Please wait until compilation of the script has "
                 "finished and try again.",
                 name);
    else if (kind == -6)
        SetError(error, "Can't add script behaviour %s. Generic CorvaneBehaviours are not supported!", name);
    else
        SetError(error, "Can't add script behaviour %s. The script needs to derive from CorvaneBehaviour!", name);
    return false;
}

// The script class a component counts with: a behaviour's own, else the one of its engine class.
ScriptingClassPtr ScriptClassOfComponent(IScriptComponentServices& services, Component& component, int32_t classID)
{
    // The engine class id does not tell one script from another, so a behaviour is asked for its
    // own script class.
    if (IsScriptBehaviourClass(classID))
        return services.GetBehaviourScriptClass(component);
    return services.GetScriptingClassForClassID(classID);
}

ScriptingClassPtr ScriptClassOfRequest(IScriptComponentServices& services, const ComponentRequest& request)
{
    // A request for an engine component carries no script class, so the scripting class of its
    // engine class is used. The result can be null, which the caller tests before comparing.
    if (request.scriptClass != nullptr)
        return request.scriptClass;
    return services.GetScriptingClassForClassID(request.classID);
}

bool CheckDisallowMultiple(IScriptComponentServices& services, const GameObject& gameObject,
                           ScriptingClassPtr scriptClass, CoreString* error)
{
    // The rule may come from a base of the script class, and the comparison below is made against
    // that base. If Base disallows multiples and the object has DerivedA, adding DerivedB is
    // refused, because DerivedA is a subclass of Base.
    const ScriptingClassPtr disallowing = services.FindDisallowMultipleClass(scriptClass);
    if (disallowing == nullptr)
        return true;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        const int32_t classID = gameObject.GetComponentClassIDAtIndex(i);
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr || !IsScriptBehaviourClass(classID))
            continue;
        const ScriptingClassPtr existing = services.GetBehaviourScriptClass(*component);
        if (existing == nullptr || !ScriptingClassIsSubclassOf(existing, disallowing))
            continue;
        // When the existing class is the one carrying the rule, naming it is enough; otherwise the
        // text also names the class that sets the limit.
        if (existing == disallowing)
            SetError(error, "Can't add '%s' to %s because a '%s' is already added to the game object!",
                     ScriptingClassGetName(scriptClass), gameObject.GetName(), ScriptingClassGetName(existing));
        else
            SetError(error,
                     "Can't add '%s' to %s because a '%s' is already added to the game object!\nA GameObject can only "
                     "contain one '%s' component.",
                     ScriptingClassGetName(scriptClass), gameObject.GetName(), ScriptingClassGetName(existing),
                     ScriptingClassGetName(disallowing));
        return false;
    }
    return true;
}

bool IsRequiredScriptClassPresent(IScriptComponentServices& services, GameObject& gameObject,
                                  const ComponentRequestList& pending, ScriptingClassPtr required)
{
    // Pending holds the script now being checked too, since GatherComponentsToAdd enters it first.
    // Scripts that require each other therefore find one another here and the recursion ends.
    for (const ComponentRequest& request : pending)
    {
        const ScriptingClassPtr klass = ScriptClassOfRequest(services, request);
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, required))
            return true;
    }
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        if (component == nullptr)
            continue;
        const ScriptingClassPtr klass =
            ScriptClassOfComponent(services, *component, gameObject.GetComponentClassIDAtIndex(i));
        if (klass != nullptr && ScriptingClassIsSubclassOf(klass, required))
            return true;
    }
    return false;
}

// The components a script's require-component attributes ask for, collected like native ones.
bool GatherScriptRequirements(IScriptComponentServices& services, GameObject& gameObject, ScriptingClassPtr scriptClass,
                              ComponentRequestList& toAdd, ComponentRequestList& pending, CoreString* error)
{
    dynamic_array<ScriptingClassPtr> requiredTypes(MemoryLabel::TempAlloc);
    services.GetRequiredComponentTypes(scriptClass, requiredTypes);
    for (ScriptingClassPtr required : requiredTypes)
    {
        // A requirement met by a subclass, on the object or pending, adds nothing.
        if (required == nullptr || IsRequiredScriptClassPresent(services, gameObject, pending, required))
            continue;
        const char* namespaceName = services.GetClassNamespace(required);
        // Only a class in the engine namespace is looked up by name as an engine class; -1 marks
        // all others, so a user's class that merely shares an engine class's name is not mistaken
        // for it.
        const int32_t engineClassID = namespaceName != nullptr && strcasecmp(namespaceName, kEngineScriptNamespace) == 0
                                          ? ClassRegistry::NameToClassID(ScriptingClassGetName(required))
                                          : -1;
        if (engineClassID != -1 && ClassRegistry::IsDerivedFrom(engineClassID, Component::kClassID))
        {
            if (!CheckRequiredClassIsConcrete(gameObject, engineClassID, error) ||
                !GatherComponentsToAdd(gameObject, engineClassID, nullptr, toAdd, pending, error))
                return false;
            continue;
        }
        // A required type that is neither an engine component nor a script with an asset is passed
        // over, and the request goes on without it.
        if (services.GetScriptAssetForClass(required) == 0)
            continue;
        // Every required script is requested under the same behaviour class id; the script class
        // beside it tells the requests apart.
        if (!CheckRequiredClassIsConcrete(gameObject, kCorvaneBehaviourClassID, error) ||
            !GatherComponentsToAdd(gameObject, kCorvaneBehaviourClassID, required, toAdd, pending, error))
            return false;
    }
    return true;
}

bool GatherScriptChecks(GameObject& gameObject, ScriptingClassPtr scriptClass, ComponentRequestList& toAdd,
                        ComponentRequestList& pending, CoreString* error)
{
    IScriptComponentServices* services = GetScriptComponentServices();
    if (services == nullptr || scriptClass == nullptr)
        return true;
    // The two checks that only read come before GatherScriptRequirements, which fills the lists.
    // The first refusal stops the chain, so its text is not overwritten.
    return CheckScriptKind(*services, scriptClass, error) &&
           CheckDisallowMultiple(*services, gameObject, scriptClass, error) &&
           GatherScriptRequirements(*services, gameObject, scriptClass, toAdd, pending, error);
}

void AppendError(CoreString* error, const CoreString& text)
{
    if (error != nullptr && !text.empty())
        *error += text;
}
}

bool MayAddComponentOfClass(const GameObject& gameObject, int32_t classID)
{
    // A component of a derived class counts here, but one of a base class does not. An existing
    // plain Transform blocks a second one, yet this test lets a class derived from Transform
    // through, and ProduceComponentAndAdd then merges the two.
    if (HasComponentDerivedFrom(gameObject, classID) && !AllowsMultiple(classID))
        return false;
    // Looks only at components already on the object; conflicts with pending requests are found by
    // CheckConflicts.
    for (int32_t conflicting : GetConflictingClasses(classID))
    {
        if (HasComponentDerivedFrom(gameObject, conflicting))
            return false;
    }
    return true;
}

bool GatherComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                           ComponentRequestList& toAdd, ComponentRequestList& pending, CoreString* error)
{
    if (gameObject.IsDestroying())
    {
        SetError(error, "Can't add component to object that is being destroyed.");
        return false;
    }
    if (!ClassRegistry::IsDerivedFrom(classID, Component::kClassID))
    {
        SetError(error, "Can't add component because '%s' is not derived from Component.", ClassName(classID));
        return false;
    }
    // Must run before MayAddComponentOfClass, which tests conflicts with existing components as
    // well but whose failure is reported as a component already added.
    if (!CheckConflicts(gameObject, classID, pending, error))
        return false;
    if (!MayAddComponentOfClass(gameObject, classID))
    {
        SetError(error, "Can't add component '%s' to %s because such a component is already added to the game object!",
                 ClassName(classID), gameObject.GetName());
        return false;
    }
    // Both conditions are needed: a game object that is not persistent may carry the flag and
    // still take components. The mask ignores the other hide flags.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & kGeneratedPrefabHideFlag) != 0)
    {
        SetError(error,
                 "Can't add component '%s' to %s because the game object is a generated prefab and can only be "
                 "modified through an AssetPostprocessor.",
                 ClassName(classID), gameObject.GetName());
        return false;
    }
    // Required classes were checked for this before the recursive call, so the refusal concerns a
    // class asked for directly.
    if (IsAbstractClass(classID))
    {
        SetError(error,
                 "Cannot add component of type '%s' because it is abstract. Add component of type that is derived "
                 "from '%s' instead.",
                 ClassName(classID), ClassName(classID));
        return false;
    }
    // Entered before the requirements are followed, so that they are checked for conflicts with
    // it. It also ends cycles: if A requires B and B requires A, B finds A pending and does not
    // request it again.
    pending.push_back(ComponentRequest{classID, scriptClass});

    for (int32_t required : GetRequiredClasses(classID))
    {
        if (HasComponentDerivedFrom(gameObject, required) || HasPendingDerivedFrom(pending, required))
            continue;
        // After a refusal both lists keep what was gathered so far, so they must not be used for
        // creation; AddComponent drops them.
        if (!CheckRequiredClassIsConcrete(gameObject, required, error) ||
            !GatherComponentsToAdd(gameObject, required, nullptr, toAdd, pending, error))
            return false;
    }
    if (classID == kCorvaneBehaviourClassID && !GatherScriptChecks(gameObject, scriptClass, toAdd, pending, error))
        return false;
    // Added only after the recursion, so requirements come first. If A requires B and B requires
    // C, pending grows as A, B, C while toAdd becomes C, B, A.
    toAdd.push_back(ComponentRequest{classID, scriptClass});
    return true;
}

Component* ProduceComponentAndAdd(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                  CoreString* error)
{
    // Tests the exact class, so a plain Transform may still be added beside a derived one; the
    // merge below then resolves the pair.
    if (classID == Transform::kClassID && gameObject.QueryComponentExactClass(Transform::kClassID) != nullptr)
    {
        SetError(error, "Can't add a %s component because one is already added.", ClassName(classID));
        return nullptr;
    }
    Object* produced = ClassRegistry::Produce(classID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    if (produced == nullptr)
    {
        SetError(error, "Can't add component because the component '%s' can't be produced.", ClassName(classID));
        return nullptr;
    }
    Component* component = static_cast<Component*>(produced);
    // Taken while the component surely exists: the script step may destroy it, and after that only
    // the id can be used to ask whether it is still there.
    const int32_t instanceID = component->GetInstanceID();
    component->Reset();
    gameObject.AddComponentInternal(component);

    if (IsScriptBehaviourClass(classID) && scriptClass != nullptr)
    {
        if (IScriptComponentServices* services = GetScriptComponentServices())
            services->SetBehaviourScript(*component, scriptClass);
        // The script's own code may have destroyed the behaviour.
        if (InstanceIDToObject(instanceID) == nullptr)
            return nullptr;
    }

    // The first Reset ran before the component was attached and given its script; this one runs
    // with both in place.
    component->Reset();
    component->ResetWithContext();
    // The preference follows the class just added: exactly Transform asks for the plain kind, any
    // derived class for the rect kind.
    if (ClassRegistry::IsDerivedFrom(classID, Transform::kClassID))
        gameObject.MergeDuplicateTransforms(classID == Transform::kClassID
                                                ? Kestrum::TransformMergePreference::kPlainTransform
                                                : Kestrum::TransformMergePreference::kRectTransform,
                                            Kestrum::PersistentTransformMerge::kMerge);
    // Announced after the transforms are merged and before the component awakes, with the
    // component itself as the message's value.
    MessageData data;
    data.parameterType = kOnDidAddComponent.parameterType;
    data.value.pointerValue = component;
    gameObject.SendMessage(kOnDidAddComponent, data);
    component->AwakeFromLoad(kAwakeFromCode);
    return component;
}

Component* AddComponent(GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass, CoreString* error)
{
    ComponentRequestList toAdd(MemoryLabel::TempAlloc);
    ComponentRequestList pending(MemoryLabel::TempAlloc);
    if (!GatherComponentsToAdd(gameObject, classID, scriptClass, toAdd, pending, error) || toAdd.empty())
        return nullptr;
    Component* last = nullptr;
    // The requested class is the last entry, so its component is what remains in last. A failed
    // requirement does not stop the loop, and its null is overwritten by the next result.
    for (const ComponentRequest& request : toAdd)
    {
        // Each creation writes into a text of its own, because SetError would otherwise replace
        // the report of an earlier failure.
        CoreString failure;
        last = ProduceComponentAndAdd(gameObject, request.classID, request.scriptClass, &failure);
        AppendError(error, failure);
    }
    return last;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, CoreString* error)
{
    // sizeof counts the terminating zero, hence the 1 taken off: the prefix is 14 characters long,
    // and "KestrumEngine.Light" becomes "Light".
    const size_t prefixLength = sizeof(kEngineScriptPrefix) - 1;
    if (strncmp(className, kEngineScriptPrefix, prefixLength) == 0)
        className += prefixLength;
    const int32_t classID = ClassRegistry::NameToClassID(className);
    // An engine class that is not a component does not end the search; a script of the same name
    // can still be found below. That lookup uses the name without the prefix.
    if (classID != -1 && ClassRegistry::IsDerivedFrom(classID, Component::kClassID))
        return AddComponent(gameObject, classID, nullptr, error);
    if (IScriptComponentServices* services = GetScriptComponentServices())
    {
        if (const int32_t asset = services->GetScriptAssetForClassName(className))
            return AddComponent(gameObject, kCorvaneBehaviourClassID, services->GetScriptClassOfAsset(asset), error);
    }
    // The class id from the first lookup still tells an unknown name from a known class of the
    // wrong kind.
    if (classID == -1)
        SetError(error, "Can't add component because class '%s' doesn't exist!", className);
    else
        SetError(error, "Can't add component because '%s' is not derived from Component.", className);
    return nullptr;
}

void AddComponentsByName(GameObject& gameObject, const char* const* classNames)
{
    // A null array is accepted as an empty one. A name that fails is logged and the following
    // names are still tried.
    for (; classNames != nullptr && *classNames != nullptr; ++classNames)
    {
        CoreString error;
        if (AddComponentByName(gameObject, *classNames, &error) == nullptr)
            ErrorStringF(gameObject.GetInstanceID(), "%s", error.c_str());
    }
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int32_t hideFlags,
                                          const char* const* componentNames)
{
    GameObject* gameObject = static_cast<GameObject*>(
        ClassRegistry::Produce(GameObject::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kAwakeFromCode);
    // Activation comes before the components are added, so an enabled Behaviour finds its game
    // object active in AwakeFromLoad and joins its manager at once. Without activation it stays
    // out for now.
    if (activate)
        gameObject->Activate();
    AddComponentsByName(*gameObject, componentNames);
    // Returned even when some of the named components could not be added; those failures appear
    // only in the log.
    return gameObject;
}

GameObject* CreateGameObject(const char* name, const char* const* componentNames)
{
    // A new object's hide flags are 0 already.
    return CreateGameObjectWithHideFlags(name, true, 0, componentNames);
}
