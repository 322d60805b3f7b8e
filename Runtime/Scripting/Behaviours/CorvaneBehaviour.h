#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/Managers/BehaviourList.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <string>

class AudioCustomFilter;
class CorvaneScript;
class CorvaneScriptCache;
namespace akit
{
class DSP;
}
class Coroutine;
struct MessageData;

// The component that carries one script instance: a component script on a game object, or an
// asset script without one. It binds its script class through the class's shared cache, creates
// the instance, and turns the engine's life-cycle and per-frame events into calls of the script's
// message methods. Main thread only. Serialized after the behaviour part: "m_Script"
// ("PPtr<CorvaneScript>") and "m_Name".
class CorvaneBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 114;
    static constexpr char kClassName[] = "CorvaneBehaviour";

    CorvaneBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~CorvaneBehaviour() override;

    // Registers the message handler for every engine message and the renamed fields.
    static void InitializeClass();
    static void CleanupClass();

    void CleanupBeforeDelete() override;
    void AwakeFromLoad(int32_t mode) override;
    // The game object's name, else the behaviour's own.
    const char* GetName() const override;
    void SetName(const char* name) override;
    int32_t GetDynamicClassID() const override;
    // The serialized fields follow the script class.
    bool HasInstanceDependentLayout() const override;
    DECLARE_OBJECT_TRANSFER()
    uint32_t GetSupportedMessages() override;
    // Runs OnDestroy (and, for asset scripts, OnDisable) before the component goes.
    void PrepareForDestruction() override;
    // Stops every coroutine, then leaves the lists.
    void Deactivate(int32_t reason) override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Binding a script. The script already bound makes the instance only when there is none yet.
    void SetScript(int32_t scriptInstanceID, ScriptingObjectPtr instance = nullptr);
    // A behaviour being loaded learns its script before its data is read. Only the script is
    // recorded: production holds the loader's lock, under which no script code may run.
    static void SetupScript(Object& behaviour, int32_t scriptInstanceID, Object* script);
    // The class name of the behaviour's script asset, read when not loaded yet (for the load
    // messages); "" without one.
    static CoreString GetScriptClassNameOfAsset(Object& behaviour);
    // The script instance, made now when a reference reaches a behaviour whose data is not read yet
    // (a later object of the same file), so the reference holds it; null without a loadable script.
    ScriptingObjectPtr GetOrMakeInstanceForReference();
    void SetScriptClass(ScriptingClassPtr klass, ScriptingObjectPtr instance = nullptr);
    void CopyScriptFrom(const CorvaneBehaviour& other);
    // Reset, then the script reset hook, then (when asked) awake as created from code.
    void ResetAndAwake(bool awake);
    ScriptingClassPtr GetScriptClass() const;
    // The cache's kind code; -1 without a cache.
    int32_t GetScriptKind() const;
    CorvaneScriptCache* GetScriptCache() const { return m_ScriptCache; }
    int32_t GetScriptInstanceID() const { return m_Script.GetInstanceID(); }
    ScriptingObjectPtr GetInstance() const { return GetCachedScriptingObject(); }
    // Before an asset script object is deleted: OnDisable and OnDisableINTERNAL for asset scripts.
    // True when the instance still lives afterwards (or there was nothing to run).
    bool DisableBeforeDelete();
    // "Namespace.Class" of the script asset (never loaded for this), else of the bound class.
    std::string GetDescription() const;
    // True once the pre-destruction hook has run (OnDisable and OnDestroy ran or run).
    bool IsDestructionStarted() const { return m_Destroying; }

    // The component types the class's require-component attributes name, as the script API's
    // attribute helper reports them (entries may be null); null when none, or after its exception,
    // which is logged.
    static ScriptingArrayPtr GetRequiredComponents(ScriptingClassPtr klass);
    // The class of the chain, nearest to the behaviour base, that allows one instance per game
    // object; null when none (or after a logged exception).
    static ScriptingClassPtr GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass);

    // Per-frame and event entry points.
    void CallMethodByIndex(int index);
    void CallOnRenderObject();
    // Calls one message method without arguments; its exception is logged with this behaviour's
    // instance ID. True when no exception occurred.
    bool InvokeLogged(ScriptingMethodPtr method);
    void CallAwake();
    // The start step: Main, then Start, each possibly a coroutine; once.
    void RunStartStep();

    // The immediate-mode GUI: one run of OnGUI through the GUI module; false at once without a
    // script instance or OnGUI.
    bool DoGUI(int32_t layoutType, int32_t skinMode, int32_t displayIndex);
    // Displays (bit n = display n) its OnGUI draws on, learnt when it joined the GUI list.
    uint32_t GetGUIDisplays() const { return m_GUIDisplays; }

    // Calls by name and engine messages.
    bool CallMethodByName(const char* name);
    // The instance method of the script class that a message by name reaches (remembered per
    // class); null without a script instance.
    ScriptingMethodPtr FindMethodForMessage(const char* name) const;
    std::string GetClassNameForMessages() const;
    static void HandleMessage(Object* receiver, int32_t messageID, MessageData* data);
    static bool CanHandleMessage(Object* receiver, int32_t messageID);

    // Messages reach the behaviour unless it is a persistent state-machine behaviour whose class
    // is not shared between animators.
    bool PassesMessageGate() const;
    bool GetDidAwake() const { return m_DidAwake; }
    bool GetDidStart() const { return m_DidStart; }
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    // The behaviour's coroutine records, oldest first.
    List<Coroutine>& GetCoroutines() { return m_Coroutines; }

    // The live behaviour of the ID that still has its script instance; null once either is gone.
    // Every step after a script call asks this before touching the behaviour again.
    static CorvaneBehaviour* FindLivingWithInstance(int32_t instanceID);

    // The script audio filter: its kit effect, made with the filter on first use while an audio
    // module exists, the script has "OnAudioFilterRead" and the game object is active; null
    // otherwise. Without making: the effect of a filter already made, else null.
    akit::DSP* GetOrCreateAudioFilterDSP();
    akit::DSP* GetAudioFilterDSP() const;
    // Off while the behaviour is active and enabled, on otherwise (nothing without an effect).
    void SetAudioFilterBypass(bool bypass);

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    template<class TransferFunction>
    void TransferScriptReference(TransferFunction& transfer);
    void CheckMissingScript() const;
    // SetScript for a read: withLoad (the loading thread's reads) resolves the script through the
    // object lock and the persistent manager's threaded load, never the main thread's plain lookup.
    void BindScript(int32_t scriptInstanceID, ScriptingObjectPtr instance, bool withLoad);
    CorvaneScript* ResolveScriptAsset(bool withLoad) const;
    void Rebind(ScriptingClassPtr klass, ScriptingObjectPtr instance, CorvaneScript* asset);
    void BuildScriptInstance(ScriptingClassPtr klass, ScriptingObjectPtr instance, CorvaneScript* asset);
    void ReleaseScriptCache();
    bool HasMethod(int index) const;
    ScriptingMethodPtr GetMethod(int index) const;
    // The script asset when it is loaded; never loads it.
    CorvaneScript* FindLoadedScriptAsset() const;
    int32_t GetExecutionOrder() const;
    // Leaves the update lists.
    void UnlinkListNodes();
    // Leaves the camera manager's render-object list and the image filters of its game object's
    // camera. Only while the game object and its components stand (clean-up before deletion, on
    // the main thread): the hooks reach the camera through the game object's component list.
    void UnlinkRenderHooks();
    static void StartStepCallback(Object* object, void* userData);
    // Joins the GUI module's list of behaviours whose OnGUI runs; without the module, says why not.
    void JoinGUIList();
    // Lets the GUI module drop what it keeps for this behaviour's OnGUI.
    void ForgetGUI();
    void DestroyAudioFilter();

    PPtr<CorvaneScript> m_Script;
    CoreString m_Name;
    CorvaneScriptCache* m_ScriptCache;
    List<Coroutine> m_Coroutines;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    bool m_HadGUI = false;
    uint32_t m_GUIDisplays = 1;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_Destroying;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
};

// Lets animation curves drive a behaviour's enabled state through "m_Enabled".
class CorvaneBehaviourPropertyBinding
{
public:
    // 1 when enabled, else 0.
    float GetValue(const CorvaneBehaviour& behaviour) const;
    // Enabled when the value is further than 0.001 from zero.
    void SetValue(CorvaneBehaviour& behaviour, float value) const;
    // Only "m_Enabled" on a curve that is not a reference curve.
    bool GenerateBinding(const char* attribute, bool referenceCurve) const;
    int32_t GetValueType() const { return kScriptingBooleanClassID; }
};

// The script object a stored reference names, for the script-field readers: null for 0 or a
// missing object. With kResolveReferencesWithLoad (a read on the loading thread) the object is
// looked up under the object lock and else read through the persistent manager's threaded load;
// otherwise the ordinary lookup (loading when needed) on the main thread. The field's declared
// class is not compared with the result's: a reader keeps what the file names.
ScriptingObjectPtr ScriptingObjectFromInstanceID(int32_t instanceID, ScriptingClassPtr declaredClass,
                                                 uint32_t transferOptions);

// Calls one method of the behaviour's script instance with no argument or one: the argument is
// converted to the parameter when the pair allows, else the call goes through the script side's
// InvokeMember. Mismatched counts log an error and call nothing. Exceptions go to *exception and
// are not logged here.
ScriptingObjectPtr CallMethodWithArgument(CorvaneBehaviour& behaviour, ScriptingMethodPtr method,
                                          ScriptingObjectPtr argument, ScriptingExceptionPtr* exception);
