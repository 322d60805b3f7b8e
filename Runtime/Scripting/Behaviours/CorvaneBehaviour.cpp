/*
 * Ties a behaviour component to an instance of its script class and passes the engine's life cycle
 * and per-frame calls on to the script's methods. Reading data or setting a script leads to
 * Rebind, which takes a shared script cache and creates or adopts the instance. AwakeFromLoad then
 * lets the base put the behaviour into the manager lists, whose update calls find the script
 * method in the cache by index. Script code may destroy the behaviour during a call, so the
 * instance ID is saved beforehand and looked up again before members are used afterwards.
 * m_DidAwake and m_DidStart guard Awake and the start step against running again.
 */
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Metadata.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/BehaviourRenderHooks.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldTransferKind.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

#include <algorithm>
#include <type_traits>

namespace
{
// The cast is unchecked, so users of the query table must pass a CorvaneBehaviour. One without a
// script cache gives an empty name.
CoreString ScriptClassFullName(Object& object)
{
    ScriptingClassPtr klass = static_cast<CorvaneBehaviour&>(object).GetScriptClass();
    return CoreString(klass != nullptr ? klass->GetFullName() : "");
}

// Answers whether the behaviour's class descends from the class of the given script asset, so a
// base class script finds behaviours of derived classes. A behaviour that has a class but no
// instance does not match.
bool RunsScriptOf(Object& object, Object& scriptAsset)
{
    const auto& behaviour = static_cast<CorvaneBehaviour&>(object);
    if (scriptAsset.GetClassID() != CorvaneScript::kClassID || behaviour.GetInstance() == nullptr)
        return false;
    ScriptingClassPtr wanted = static_cast<CorvaneScript&>(scriptAsset).GetScriptClass();
    ScriptingClassPtr klass = behaviour.GetScriptClass();
    return wanted != nullptr && klass != nullptr && ScriptingClassHasParent(klass, wanted);
}

const ScriptBehaviourQueries kScriptBehaviourQueries = {&ScriptClassFullName, &RunsScriptOf};

// Awake mode bits.
constexpr int32_t kAwakeAfterAnimationApplied = 0x10;
// Modes are tested bit by bit, so 0x14 would carry both this flag and the animation one.
constexpr int32_t kAwakeCreatedFromCode = 4;
// The start step runs at the next pass of any of the fixed, dynamic and start-up passes.
constexpr int32_t kStartStepMode = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate |
                                   DelayedCallManager::kRunStartupFrame;
constexpr float kStartStepDelay = -10.0f;

// The kinds whose OnEnable and OnDisable are called directly by AwakeFromLoad and the destruction
// steps, instead of on entering and leaving the manager lists.
bool IsAssetScriptKind(int32_t kind)
{
    return kind == kScriptKindScriptableObject || kind == kScriptKindOtherValid;
}

// Calls one static method of the script API's attribute helper with the class's type object; its
// exception is logged and gives null.
ScriptingObjectPtr InvokeAttributeHelper(ScriptingMethodPtr CoreScriptingClasses::*row, ScriptingClassPtr klass)
{
    // The row is a pointer to a member of the class table, so one function serves several helper
    // methods. A missing class, table or helper method gives null without a call.
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (klass == nullptr || core == nullptr || (core->*row).IsNull())
        return nullptr;
    ScriptingInvocation invocation(core->*row);
    invocation.arguments.AddObject(ScriptingClassGetTypeObject(klass));
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    return exception == nullptr ? result : nullptr;
}
}

// The list nodes carry this pointer, which is how a manager gets from a node to its behaviour.
// Until a script is bound there is no cache, so HasMethod answers false for every index.
CorvaneBehaviour::CorvaneBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_ScriptCache(nullptr),
      m_UpdateNode(this),
      m_FixedUpdateNode(this),
      m_LateUpdateNode(this),
      m_GUINode(this),
      m_DidAwake(false),
      m_DidStart(false),
      m_UseGUILayout(true),
      m_Destroying(false)
{
}

CorvaneBehaviour::~CorvaneBehaviour()
{
    // The render links went at clean-up: by now the camera beside it may be deleted (a batch deletes
    // a game object's components in their order), and this may run on the deleting thread.
    UnlinkListNodes();
    DestroyAudioFilter();
    // Does nothing after CleanupBeforeDelete, which leaves the pointer null, so the reference is
    // not given up twice.
    ReleaseScriptCache();
}

void CorvaneBehaviour::InitializeClass()
{
    RegisterGenericMessageHandler(kClassID, &CorvaneBehaviour::HandleMessage, &CorvaneBehaviour::CanHandleMessage);
    SetScriptBehaviourQueries(&kScriptBehaviourQueries);
    // Pairs two names of a field, so that data stored under one can fill the field that bears the
    // other.
    RegisterRenamedField("GUISkin", "customStyles", "m_CustomStyles");
    RegisterRenamedField("CorvaneBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    SetLoadedBehaviourScriptSetup(&CorvaneBehaviour::SetupScript);
    SetBehaviourScriptClassNameQuery(&CorvaneBehaviour::GetScriptClassNameOfAsset);
}

// Takes back the two hooks that point to functions of this class, so that loading code no longer
// calls them after shutdown.
void CorvaneBehaviour::CleanupClass()
{
    SetLoadedBehaviourScriptSetup(nullptr);
    SetBehaviourScriptClassNameQuery(nullptr);
}

// Goes through the script reference and not the script cache, so it also answers for a behaviour
// that is not bound yet. The lookup depends on the calling thread, since loading may ask as well.
// A different kind of object, a zero reference or an asset that is not found gives an empty name.
CoreString CorvaneBehaviour::GetScriptClassNameOfAsset(Object& behaviour)
{
    if (!ClassRegistry::IsDerivedFrom(behaviour.GetClassID(), kClassID))
        return CoreString();
    const int32_t scriptID = static_cast<CorvaneBehaviour&>(behaviour).GetScriptInstanceID();
    const LookupThread thread = CurrentThreadIsMainThread() ? LookupThread::kMainThread : LookupThread::kLoadingThread;
    Object* script = scriptID != 0 ? InstanceIDToObjectOnThread(scriptID, thread) : nullptr;
    if (script == nullptr || !ClassRegistry::IsDerivedFrom(script->GetClassID(), CorvaneScript::kClassID))
        return CoreString();
    return static_cast<CorvaneScript*>(script)->GetScriptClassName();
}

// Just records the reference. The instance is built later, when BindScript meets the same ID and
// finds no instance, or when another object's field asks for it through
// GetOrMakeInstanceForReference.
void CorvaneBehaviour::SetupScript(Object& behaviour, int32_t scriptInstanceID, Object*)
{
    if (behaviour.GetClassID() == kClassID)
        static_cast<CorvaneBehaviour&>(behaviour).m_Script = PPtr<CorvaneScript>(scriptInstanceID);
}

// Makes the instance early when a field of another object refers to this behaviour before its own
// data is read. BindScript later sees the same script ID with an instance present and keeps it, so
// the reference already handed out stays right. The result is still null when the script asset or
// its class cannot be resolved.
ScriptingObjectPtr CorvaneBehaviour::GetOrMakeInstanceForReference()
{
    if (GetInstance() == nullptr)
    {
        // Reached from a read on the loading thread.
        CorvaneScript* asset = ResolveScriptAsset(true);
        if (asset != nullptr && asset->GetScriptClass() != nullptr)
            Rebind(asset->GetScriptClass(), nullptr, asset);
    }
    return GetInstance();
}

int32_t CorvaneBehaviour::GetDynamicClassID() const
{
    return kClassID;
}

// Transfer adds the fields of the script class, so two behaviours with the same class ID can have
// different layouts. A layout cached by class ID alone would be wrong for one of them.
bool CorvaneBehaviour::HasInstanceDependentLayout() const
{
    return true;
}

// Used after calls into script code, when the old pointer may refer to freed memory; that is why
// it starts from the ID. Null means the object is gone, or it no longer has a script instance, and
// in both cases the caller has to stop.
CorvaneBehaviour* CorvaneBehaviour::FindLivingWithInstance(int32_t instanceID)
{
    Object* object = FindRegisteredObjectOnMainThread(instanceID);
    if (object == nullptr || object->GetClassID() != kClassID || object->GetCachedScriptingObject() == nullptr)
        return nullptr;
    return static_cast<CorvaneBehaviour*>(object);
}

// Also runs on nodes that are in no list: leaving the manager, clean-up and the destructor all
// come here, and a script without Update was not put into the update list at all.
void CorvaneBehaviour::UnlinkListNodes()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
}

// The remove hooks run even if the behaviour was not added, so they must accept one they do not
// know. A hook that no module has installed is null and is skipped.
void CorvaneBehaviour::UnlinkRenderHooks()
{
    const BehaviourRenderHooks& hooks = GetBehaviourRenderHooks();
    if (hooks.removeRenderObject != nullptr)
        hooks.removeRenderObject(GetInstanceID());
    if (hooks.removeImageFilter != nullptr)
        hooks.removeImageFilter(*this);
}

// Created on first use, so a module can fill in the table during start-up whatever the order of
// static initialisation.
BehaviourRenderHooks& GetBehaviourRenderHooks()
{
    static BehaviourRenderHooks hooks;
    return hooks;
}

// The field is cleared before the reference is given up, so nothing reached from Release can find
// the old cache through this behaviour.
void CorvaneBehaviour::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    CorvaneScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    cache->Release();
}

void CorvaneBehaviour::CleanupBeforeDelete()
{
    // Coroutines point back at their owner: none may outlive it.
    StopAllCoroutines(*this);
    UnlinkListNodes();
    UnlinkRenderHooks();
    ForgetGUI();
    DestroyAudioFilter();
    ReleaseScriptCache();
    Behaviour::CleanupBeforeDelete();
}

// On a game object the behaviour goes by that object's name, and m_Name serves behaviours without
// one, such as script assets. The m_Name text stays valid only until the name changes.
const char* CorvaneBehaviour::GetName() const
{
    if (const Kestrum::GameObject* gameObject = GetGameObjectPtr())
        return gameObject->GetName();
    return m_Name.c_str();
}

void CorvaneBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Behaviour::SetName(name);
    else
        m_Name = name;
}

// Closed in a single case: a state machine behaviour that is persistent and not shared between
// animators. Such a stored one gets no Awake, OnEnable or Update, while a copy that is not
// persistent does. Without a script cache the gate is open, so callers have to test for the
// instance as well.
bool CorvaneBehaviour::PassesMessageGate() const
{
    return m_ScriptCache == nullptr || !m_ScriptCache->IsStateMachineBehaviour() ||
           m_ScriptCache->IsSharedBetweenAnimators() || !IsPersistent();
}

// The index is one of the kScript constants. Callers ask this before GetMethod, which gives an
// empty method handle when there is no cache.
bool CorvaneBehaviour::HasMethod(int index) const
{
    return m_ScriptCache != nullptr && m_ScriptCache->HasMethod(index);
}

ScriptingMethodPtr CorvaneBehaviour::GetMethod(int index) const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetMethod(index) : ScriptingMethodPtr();
}

// A class does not imply an instance: the cache stays bound when the script is of an invalid kind
// or could not be instantiated.
ScriptingClassPtr CorvaneBehaviour::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int32_t CorvaneBehaviour::GetScriptKind() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetKind() : kScriptKindUnclassified;
}

// Looks among the registered objects only, so asking for a description does not load the asset.
CorvaneScript* CorvaneBehaviour::FindLoadedScriptAsset() const
{
    Object* object = FindRegisteredObjectOnMainThread(m_Script.GetInstanceID());
    return object != nullptr && object->GetClassID() == CorvaneScript::kClassID ? static_cast<CorvaneScript*>(object)
                                                                                : nullptr;
}

// Decides the place in the update lists. A behaviour whose script asset cannot be resolved counts
// as order 0.
int32_t CorvaneBehaviour::GetExecutionOrder() const
{
    const CorvaneScript* script = m_Script.Deref();
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// Prefers the script asset's name and falls back to the bound class. A class Door in namespace
// Game gives "Game.Door", without a namespace just "Door", and with neither asset nor class the
// result is empty.
std::string CorvaneBehaviour::GetDescription() const
{
    if (const CorvaneScript* script = FindLoadedScriptAsset())
        return script->GetFullClassName().c_str();
    ScriptingClassPtr klass = GetScriptClass();
    if (klass == nullptr)
        return "";
    const std::string namespaceName = ScriptingClassGetNamespace(klass);
    return namespaceName.empty() ? ScriptingClassGetName(klass) : namespaceName + "." + ScriptingClassGetName(klass);
}

// The helper returns a plain object, so its class must have an element class, which marks an
// array, before the cast. Null covers a failed call and a result that is not an array.
ScriptingArrayPtr CorvaneBehaviour::GetRequiredComponents(ScriptingClassPtr klass)
{
    ScriptingObjectPtr result = InvokeAttributeHelper(&CoreScriptingClasses::getRequiredComponents, klass);
    if (result == nullptr || ScriptingObjectGetClass(result)->GetElementClass() == nullptr)
        return nullptr;
    return static_cast<ScriptingArrayPtr>(result);
}

ScriptingClassPtr CorvaneBehaviour::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    return ScriptingClassFromSystemType(
        InvokeAttributeHelper(&CoreScriptingClasses::getParentTypeDisallowingMultipleInclusion, klass));
}

// Returns false when the method threw. Nothing of this object is touched after the call, because
// the script may have destroyed it; a caller that goes on must first look the behaviour up by its
// ID.
bool CorvaneBehaviour::InvokeLogged(ScriptingMethodPtr method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.logContextInstanceID = GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

// A class without an instance does not count as missing, so the failures that BuildScriptInstance
// reports are not reported a second time here.
void CorvaneBehaviour::CheckMissingScript() const
{
    if (GetScriptClass() != nullptr || !IsPlayModeActive())
        return;
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    const char* name = gameObject != nullptr ? gameObject->GetName() : nullptr;
    WarningStringF(GetInstanceID(), "The referenced script on this Behaviour (Game Object '%s') is missing!",
                   name != nullptr ? name : "<null>");
}

void CorvaneBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance)
{
    BindScript(scriptInstanceID, instance, false);
}

CorvaneScript* CorvaneBehaviour::ResolveScriptAsset(bool withLoad) const
{
    return static_cast<CorvaneScript*>(
        ResolveReferenceForRead(m_Script.GetInstanceID(), CorvaneScript::kClassID, withLoad));
}

// With an unchanged ID an existing instance is kept and the passed one is ignored. For example,
// SetupScript records 42, the first read of 42 builds the instance, and a second read of 42 leaves
// it alone. A different ID replaces the binding.
void CorvaneBehaviour::BindScript(int32_t scriptInstanceID, ScriptingObjectPtr instance, bool withLoad)
{
    if (scriptInstanceID == m_Script.GetInstanceID())
    {
        // Recorded when the behaviour was produced: the instance may not exist yet.
        CorvaneScript* bound = GetInstance() == nullptr ? ResolveScriptAsset(withLoad) : nullptr;
        // Reached both when the instance already exists and when the asset or its class is
        // missing. CheckMissingScript tells them apart, as it stays silent while a class is bound.
        if (bound == nullptr || bound->GetScriptClass() == nullptr)
        {
            CheckMissingScript();
            return;
        }
        Rebind(bound->GetScriptClass(), instance, bound);
        return;
    }
    // Stored before the asset is resolved, so the reference is kept even when the asset cannot be
    // found. The behaviour then ends up without an instance.
    m_Script = PPtr<CorvaneScript>(scriptInstanceID);
    CorvaneScript* asset = ResolveScriptAsset(withLoad);
    Rebind(asset != nullptr ? asset->GetScriptClass() : nullptr, instance, asset);
}

// Prefers the script asset of the class, because that route also records m_Script. A class without
// an asset is bound directly at the end and leaves m_Script as it was.
void CorvaneBehaviour::SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance)
{
    if (klass == nullptr)
    {
        CheckMissingScript();
        return;
    }
    ScriptingManager* manager = ScriptingManagerExists();
    if (CorvaneScript* asset = manager != nullptr ? manager->FindScriptAssetByClass(klass) : nullptr)
    {
        if (!CorvaneScriptCache::IsValidKind(asset->GetScriptKind()))
            ErrorStringF(GetInstanceID(),
                         "Instance of %s couldn't be created. The the script class needs to derive from "
                         "ScriptableObject.",
                         ScriptingClassGetName(klass));
        else if (asset->GetScriptClass() != nullptr)
        {
            SetScript(asset->GetInstanceID(), instance);
            return;
        }
        else
            ErrorStringF(GetInstanceID(),
                         "Instance of %s couldn't be created. All script needs to successfully compile first!",
                         ScriptingClassGetName(klass));
    }
    Rebind(klass, instance, nullptr);
}

// The class serves as fallback for a source whose script asset does not resolve. If the source has
// no class either, this behaviour keeps its present binding.
void CorvaneBehaviour::CopyScriptFrom(const CorvaneBehaviour& other)
{
    if (other.m_Script.Deref() != nullptr)
        SetScript(other.m_Script.GetInstanceID());
    else
        SetScriptClass(other.GetScriptClass());
}

void CorvaneBehaviour::ResetAndAwake(bool awake)
{
    Reset();
    // The script reset hook runs only outside play mode, which the player never leaves.
    if (awake)
        AwakeFromLoad(kAwakeCreatedFromCode);
}

// The behaviour leaves the lists while the old class is still bound, so OnDisable runs on the old
// instance. It joins them again afterwards, because which lists it belongs to depends on the
// methods of the new class.
void CorvaneBehaviour::Rebind(ScriptingClassPtr klass, ScriptingObjectPtr instance, CorvaneScript* asset)
{
    const bool wasInLists = IsInManager();
    const int32_t selfID = GetInstanceID();
    if (wasInLists)
    {
        RemoveFromManager();
        // OnDisable may have destroyed the behaviour.
        if (FindRegisteredObjectOnMainThread(selfID) != this)
            return;
    }
    BuildScriptInstance(klass, instance, asset);
    if (wasInLists)
        AddToManager();
}

void CorvaneBehaviour::BuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, CorvaneScript* asset)
{
    // The old instance and cache go first, so each early return below leaves the behaviour without
    // an instance instead of with one of the former class.
    SetCachedScriptingObject(nullptr);
    ReleaseScriptCache();
    ScriptingClassPtr boundClass = asset != nullptr ? asset->GetScriptClass() : klass;
    // Taken with its reference in one step: a loading thread may release the shared cache meanwhile.
    m_ScriptCache = CorvaneScriptCache::AcquireForClass(boundClass, this);
    if (m_ScriptCache == nullptr)
        return;
    const int32_t kind = m_ScriptCache->GetKind();
    // The cache is kept although no instance is made, so the class and its kind can still be asked
    // for. The warning appears in play mode only.
    if (!CorvaneScriptCache::IsValidKind(kind))
    {
        if (IsPlayModeActive())
            WarningString(CorvaneScriptCache::GetKindMessage(kind, GetDescription().c_str()).c_str(), GetInstanceID());
        return;
    }
    // An instance handed in is just tied to this behaviour; its constructor is not run here.
    if (instance != nullptr)
    {
        BindScriptingWrapper(instance, this);
        return;
    }
    ScriptingObjectPtr created = ScriptingObjectNew(boundClass);
    if (created == nullptr)
    {
        if (IsPlayModeActive())
            WarningStringF(GetInstanceID(), "The script behaviour '%s' could not be instantiated!",
                           GetDescription().c_str());
        return;
    }
    // Tied before the constructor runs, so constructor code can already reach the native object.
    // If the constructor throws, the exception is logged and the instance stays bound.
    BindScriptingWrapper(created, this);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectRunConstructorWithException(created, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, GetInstanceID(), "");
}

// An enabled behaviour on an active game object gets Awake and OnEnable through the base, by way
// of AddToManager. A disabled one on an active game object gets Awake alone. Script assets and
// state machine behaviours that pass the gate get Awake and OnEnable directly from here. The rest
// just run the base, and a behaviour on an inactive game object waits for a later AddToManager.
void CorvaneBehaviour::AwakeFromLoad(int32_t mode)
{
    const int32_t selfID = GetInstanceID();
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->MergeMessagesOf(*this);
    if (GetInstance() == nullptr)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool active = gameObject != nullptr && gameObject->IsActive();
    // Tests the bit 0x10, so a mode of 4 skips the hook. It comes before Awake and may run again
    // on later loads, since m_DidAwake is not consulted.
    if ((mode & kAwakeAfterAnimationApplied) != 0 && active && PassesMessageGate() &&
        HasMethod(kScriptOnDidApplyAnimationProperties))
    {
        InvokeLogged(GetMethod(kScriptOnDidApplyAnimationProperties));
        if (FindLivingWithInstance(selfID) == nullptr)
            return;
    }
    if (PassesMessageGate() && m_Enabled && active)
    {
        // The base adds the behaviour to its lists, which runs Awake and OnEnable.
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    const bool awakeForGameObject = !m_DidAwake && PassesMessageGate() && active;
    bool enableToo = false;
    // Once Awake has run this stays false, so awakening again does not repeat OnEnable. For state
    // machine behaviours the condition matches the message gate, which keeps stored ones silent.
    if (!m_DidAwake && m_ScriptCache != nullptr)
    {
        if (m_ScriptCache->IsStateMachineBehaviour())
            enableToo = m_ScriptCache->IsSharedBetweenAnimators() || !IsPersistent();
        else
            enableToo = IsAssetScriptKind(m_ScriptCache->GetKind());
    }
    if (!awakeForGameObject && !enableToo)
    {
        Behaviour::AwakeFromLoad(mode);
        return;
    }
    CallAwake();
    if (FindLivingWithInstance(selfID) == nullptr)
        return;
    if (enableToo && HasMethod(kScriptOnEnable))
    {
        InvokeLogged(GetMethod(kScriptOnEnable));
        if (FindLivingWithInstance(selfID) == nullptr)
            return;
    }
    Behaviour::AwakeFromLoad(mode);
}

// The flag is set before the call, so an Awake that leads back here does not run twice. It is set
// without an Awake method too, because OnDisable and OnDestroy depend on it. An Awake that throws
// disables the behaviour, provided it still exists.
void CorvaneBehaviour::CallAwake()
{
    m_DidAwake = true;
    if (!HasMethod(kScriptAwake))
        return;
    const int32_t selfID = GetInstanceID();
    const bool succeeded = InvokeLogged(GetMethod(kScriptAwake));
    if (!succeeded && FindLivingWithInstance(selfID) != nullptr)
        SetEnabled(false);
}

void CorvaneBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || !PassesMessageGate())
        return;
    SetAudioFilterBypass(false);
    const int32_t selfID = GetInstanceID();
    // Queued rather than run, so Start comes after Awake and OnEnable. RemoveFromManager cancels
    // the call, and enabling the behaviour again queues a new one.
    if (HasMethod(kScriptStart) || HasMethod(kScriptMain))
        GetDelayedCallManager().CallDelayed(&StartStepCallback, selfID, nullptr, nullptr, kStartStepMode,
                                            kStartStepDelay, 0.0f);
    // The behaviour joins just the lists whose method its class has, so a script without Update
    // costs nothing in the update pass.
    const int32_t order = GetExecutionOrder();
    if (HasMethod(kScriptUpdate) && GetBehaviourManager() != nullptr)
        GetBehaviourManager()->EnqueueBehaviour(m_UpdateNode, order);
    if (HasMethod(kScriptFixedUpdate) && GetFixedBehaviourManager() != nullptr)
        GetFixedBehaviourManager()->EnqueueBehaviour(m_FixedUpdateNode, order);
    if (HasMethod(kScriptLateUpdate) && GetLateBehaviourManager() != nullptr)
        GetLateBehaviourManager()->EnqueueBehaviour(m_LateUpdateNode, order);
    const BehaviourRenderHooks& renderHooks = GetBehaviourRenderHooks();
    if (renderHooks.addRenderObject != nullptr && HasMethod(kScriptOnRenderObject))
        renderHooks.addRenderObject(selfID);
    if (renderHooks.addImageFilter != nullptr && HasMethod(kScriptOnRenderImage))
        renderHooks.addImageFilter(*this, GetMethod(kScriptOnRenderImage));
    if (HasMethod(kScriptOnGUI))
        JoinGUIList();

    // The lists are joined before Awake. If Awake throws or disables the behaviour, m_Enabled is
    // false by now and OnEnable is left out.
    if (!m_DidAwake)
    {
        CallAwake();
        if (FindLivingWithInstance(selfID) == nullptr || !m_Enabled)
            return;
    }
    // Checked afresh, because Awake may have deactivated the game object.
    const Kestrum::GameObject* gameObject = GetGameObjectPtr();
    if (HasMethod(kScriptOnEnable) && gameObject != nullptr && gameObject->IsActive())
        InvokeLogged(GetMethod(kScriptOnEnable));
}

void CorvaneBehaviour::RemoveFromManager()
{
    if (GetAudioFilterDSP() != nullptr)
        SetAudioFilterBypass(true);
    // Unlinked before OnDisable runs, so no list can call into the behaviour during or after it.
    UnlinkListNodes();
    UnlinkRenderHooks();
    if (!PassesMessageGate() || GetInstance() == nullptr)
        return;
    const int32_t selfID = GetInstanceID();
    // OnDisable is skipped for a behaviour that has not had its Awake. The behaviour is looked up
    // again after each hook, since either may destroy it.
    if (m_DidAwake && HasMethod(kScriptOnDisable))
    {
        InvokeLogged(GetMethod(kScriptOnDisable));
        if (FindLivingWithInstance(selfID) == nullptr)
            return;
    }
    if (m_DidAwake && HasMethod(kScriptOnDisableInternal))
    {
        InvokeLogged(GetMethod(kScriptOnDisableInternal));
        if (FindLivingWithInstance(selfID) == nullptr)
            return;
    }
    if (HasMethod(kScriptStart) || HasMethod(kScriptMain))
        GetDelayedCallManager().CancelCallDelayed(selfID, &StartStepCallback);
}

void CorvaneBehaviour::StartStepCallback(Object* object, void*)
{
    static_cast<CorvaneBehaviour*>(object)->RunStartStep();
}

// Reached from the delayed call, from the first per-frame call or from rendering, whichever comes
// first. The flag is set before any script runs, so the later ones and nested calls do nothing.
// Main goes before Start, and a method that returns IEnumerator continues as a coroutine.
void CorvaneBehaviour::RunStartStep()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    const int32_t selfID = GetInstanceID();
    if (HasMethod(kScriptMain))
        StartCoroutineFromMethod(*this, GetMethod(kScriptMain), nullptr);
    CorvaneBehaviour* self = FindLivingWithInstance(selfID);
    if (self != nullptr && self->HasMethod(kScriptStart))
        StartCoroutineFromMethod(*self, self->GetMethod(kScriptStart), nullptr);
}

// Makes sure that the start step precedes the first update. If an Update comes before the queued
// call, Start runs here and the queued call then finds m_DidStart set.
void CorvaneBehaviour::CallMethodByIndex(int index)
{
    if (!PassesMessageGate() || GetInstance() == nullptr)
        return;
    CorvaneBehaviour* self = this;
    // Once started, the start step runs nothing, so the behaviour cannot have gone: the per-frame
    // call skips the lookup by instance ID.
    if (!m_DidStart)
    {
        const int32_t selfID = GetInstanceID();
        RunStartStep();
        self = FindLivingWithInstance(selfID);
    }
    // Asked after the start step, because Start may have destroyed the behaviour or bound another
    // script.
    if (self == nullptr || !self->HasMethod(index))
        return;
    // Start may also have deactivated the game object, in which case this call is dropped.
    const Kestrum::GameObject* gameObject = self->GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        self->InvokeLogged(self->GetMethod(index));
}

void CorvaneBehaviour::Update()
{
    CallMethodByIndex(kScriptUpdate);
}

void CorvaneBehaviour::FixedUpdate()
{
    CallMethodByIndex(kScriptFixedUpdate);
}

void CorvaneBehaviour::LateUpdate()
{
    CallMethodByIndex(kScriptLateUpdate);
}

// A camera may render before the first update, so the start step is run here as well. The lookup
// and the checks after it allow for a Start that destroys or deactivates the object.
void CorvaneBehaviour::CallOnRenderObject()
{
    if (GetInstance() == nullptr)
        return;
    const int32_t selfID = GetInstanceID();
    RunStartStep();
    CorvaneBehaviour* self = FindLivingWithInstance(selfID);
    if (self == nullptr || !self->HasMethod(kScriptOnRenderObject))
        return;
    const Kestrum::GameObject* gameObject = self->GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
        self->InvokeLogged(self->GetMethod(kScriptOnRenderObject));
}

void CorvaneBehaviour::PrepareForDestruction()
{
    Behaviour::PrepareForDestruction();
    // A second entry, for example from an OnDestroy that destroys its own game object at once,
    // logs an error and calls no hooks again.
    if (m_Destroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a CorvaneBehaviour",
                    GetInstanceID());
        return;
    }
    m_Destroying = true;
    // A script that had no Awake gets no OnDestroy either.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    const int32_t selfID = GetInstanceID();
    // Script assets are not disabled by way of the manager lists, so their OnDisable runs here,
    // ahead of OnDestroy.
    if (IsAssetScriptKind(GetScriptKind()))
    {
        if (HasMethod(kScriptOnDisable))
            InvokeLogged(GetMethod(kScriptOnDisable));
        CorvaneBehaviour* self = FindLivingWithInstance(selfID);
        if (self == nullptr)
            return;
        if (self->HasMethod(kScriptOnDisableInternal))
            self->InvokeLogged(self->GetMethod(kScriptOnDisableInternal));
    }
    CorvaneBehaviour* self = FindLivingWithInstance(selfID);
    if (self != nullptr && self->HasMethod(kScriptOnDestroy))
        self->InvokeLogged(self->GetMethod(kScriptOnDestroy));
}

// Runs the disable hooks for script assets and for state machine behaviours that pass the gate.
// True means the behaviour still exists with its instance or there was nothing to call; on false
// the caller must not touch it again.
bool CorvaneBehaviour::DisableBeforeDelete()
{
    if (m_Script.Deref() == nullptr || GetInstance() == nullptr)
        return true;
    const int32_t selfID = GetInstanceID();
    const bool runs = IsAssetScriptKind(GetScriptKind()) ||
                      (m_ScriptCache != nullptr && m_ScriptCache->IsStateMachineBehaviour() && PassesMessageGate());
    if (!runs)
        return true;
    if (HasMethod(kScriptOnDisable))
        InvokeLogged(GetMethod(kScriptOnDisable));
    CorvaneBehaviour* self = FindLivingWithInstance(selfID);
    if (self != nullptr && self->HasMethod(kScriptOnDisableInternal))
        self->InvokeLogged(self->GetMethod(kScriptOnDisableInternal));
    return FindLivingWithInstance(selfID) != nullptr;
}

// Coroutines are stopped and not paused, so activating the behaviour again does not resume them.
void CorvaneBehaviour::Deactivate(int32_t reason)
{
    StopAllCoroutines(*this);
    Behaviour::Deactivate(reason);
}

template<class TransferFunction>
void CorvaneBehaviour::TransferScriptReference(TransferFunction& transfer)
{
    // The reference goes through a local copy, because BindScript compares the new ID with the old
    // one. With 10 bound and 12 read, the difference triggers a rebuild; read straight into
    // m_Script, 12 would look unchanged and the old instance would stay.
    PPtr<CorvaneScript> script = m_Script;
    transfer.Transfer(script, "m_Script");
    transfer.Transfer(m_Name, "m_Name", kMetaHideInEditor);
    bool rebind = TransferFunction::kIsReading;
    bool withLoad = false;
    if constexpr (TransferFunction::kIsReading)
        withLoad = transfer.ResolvesReferencesWithLoad();
    // A remapper visits references without necessarily changing them, so the script is bound again
    // only when it writes the new IDs back.
    if constexpr (TransferFunction::kIsRemapper)
        rebind = transfer.IsWriteBack();
    if (rebind)
        BindScript(script.GetInstanceID(), nullptr, withLoad);
}

template<class TransferFunction>
void CorvaneBehaviour::Transfer(TransferFunction& transfer)
{
    // The script reference has to come before the script's fields, since reading it may create the
    // instance whose class decides which fields follow.
    Behaviour::Transfer<TransferFunction>(transfer);
    TransferScriptReference(transfer);
    ScriptingObjectPtr instance = GetInstance();
    // Without an instance the native part is transferred and the script's fields are left out.
    if (instance == nullptr)
        return;
    ScriptingClassPtr klass = ScriptingObjectGetClass(instance);
    // Stored fields of the script class are looked up under its name (former names included).
    if constexpr (TransferFunction::kIsConvertingReader)
        transfer.SetExpectedType(ScriptingClassGetName(klass));
    // The tree records where each field lies in the script instance, which is how the animation
    // bindings find a script's animated fields.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeBuilder>)
        transfer.SetScriptDataRange(instance, static_cast<size_t>(std::max(ScriptingClassInstanceSize(klass), 0)));
    TransferScriptObjectFields(ScriptFieldTransferKind<TransferFunction>(), &transfer, instance, klass, m_ScriptCache);
}

IMPLEMENT_OBJECT_TRANSFER(CorvaneBehaviour)

ScriptingObjectPtr ScriptingObjectFromInstanceID(int32_t instanceID, ScriptingClassPtr, uint32_t transferOptions)
{
    if (instanceID == 0)
        return nullptr;
    // Without the load flag the reference goes straight to the wrapper lookup by ID, and nothing
    // is read from a file.
    if ((transferOptions & kResolveReferencesWithLoad) == 0)
        return GetScriptingWrapperForInstanceID(instanceID);
    // Objects already produced are tried first, and the file is read only for one that is not
    // there yet.
    Object* object = InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked);
    if (object == nullptr)
        object = ReadObjectThreaded(instanceID);
    // A behaviour later in the same file is produced but not read yet: it has no instance so far.
    if (object != nullptr && object->GetClassID() == CorvaneBehaviour::kClassID &&
        object->GetCachedScriptingObject() == nullptr)
        return static_cast<CorvaneBehaviour*>(object)->GetOrMakeInstanceForReference();
    return GetScriptingWrapper(object);
}

// An animation curve sees the enabled state as 1 or 0.
float CorvaneBehaviourPropertyBinding::GetValue(const CorvaneBehaviour& behaviour) const
{
    return behaviour.GetEnabled() ? 1.0f : 0.0f;
}

// Values within 0.001 of zero disable the behaviour, which absorbs rounding in a blended curve:
// 0.0005 gives disabled, while 0.5 and -1 give enabled.
void CorvaneBehaviourPropertyBinding::SetValue(CorvaneBehaviour& behaviour, float value) const
{
    behaviour.SetEnabled(value > 0.001f || value < -0.001f);
}

// Accepts the enabled state as a number curve, not as a curve of object references. The attribute
// must not be null, as strcmp reads it.
bool CorvaneBehaviourPropertyBinding::GenerateBinding(const char* attribute, bool referenceCurve) const
{
    return !referenceCurve && strcmp(attribute, "m_Enabled") == 0;
}
