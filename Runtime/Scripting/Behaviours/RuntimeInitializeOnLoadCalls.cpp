/*
 * Hooks into the scene-load callbacks to run listed static script methods before and after the
 * first scene's objects awake. Each callback passes its run point and the load kind to a filter,
 * which drops other kinds of load and fetches the manager; the runner then looks up each listed
 * class and method by name and invokes it. Registration and unregistration work as a pair on the
 * same two functions.
 */
#include "Runtime/Scripting/Behaviours/RuntimeInitializeOnLoadCalls.h"

#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

namespace
{
typedef RuntimeInitializeOnLoadManager::RunPoint RunPoint;

// The two load kinds of the player's first scene; script loads (single, additive) run nothing.
constexpr int32_t kFirstSceneLoadKinds[] = {kSceneLoadFirst, 4};

bool IsFirstSceneLoadKind(int32_t loadKind)
{
    return loadKind == kFirstSceneLoadKinds[0] || loadKind == kFirstSceneLoadKinds[1];
}

void BeforeSceneAwake(int32_t, PostLoadAwakeQueue&, int32_t loadKind)
{
    // The run point is fixed by which callback fires; the load kind is passed on so that one
    // filter serves both callbacks.
    RunRuntimeInitializeOnLoadForSceneLoad(RunPoint::kBeforeSceneAwake, loadKind);
}

void AfterSceneAwake(int32_t, PostLoadAwakeQueue&, int32_t loadKind)
{
    RunRuntimeInitializeOnLoadForSceneLoad(RunPoint::kAfterSceneAwake, loadKind);
}
}

void RunRuntimeInitializeOnLoadMethods(const RuntimeInitializeOnLoadManager& manager, RunPoint point)
{
    // Resolved up front: the lists are the manager's and a called method must not see them shift.
    const std::vector<RuntimeInitializeOnLoadManager::MethodToRun> methods = manager.GetMethodsToRun(point);
    for (const RuntimeInitializeOnLoadManager::MethodToRun& entry : methods)
    {
        ScriptingClassPtr klass =
            FindScriptingClass(entry.assemblyName->c_str(), entry.namespaceName->c_str(), entry.className->c_str());
        if (klass == nullptr)
            continue;
        // Listed methods are static and take nothing; anything else under the name is not one.
        ScriptingMethodPtr method = ScriptingFindMethod(klass, entry.methodName->c_str(), 0, kFindMethodNoInstance);
        // Overloads that take parameters do not count: the lookup asks for exactly 0, so a name
        // that exists only with arguments is skipped.
        if (method == nullptr)
            continue;
        ScriptingInvocation invocation(method);
        // Read again for every entry, so the manager has to stay alive until the last method has
        // returned. Its ID gives the logged errors their context object.
        invocation.logContextInstanceID = manager.GetInstanceID();
        invocation.InvokeChecked();
    }
}

void RunRuntimeInitializeOnLoadForSceneLoad(RunPoint point, int32_t loadKind)
{
    if (!IsFirstSceneLoadKind(loadKind))
        return;
    // Without a manager there is no list, and the load goes on with nothing run.
    if (const RuntimeInitializeOnLoadManager* manager = GetRuntimeInitializeOnLoadManager())
        RunRuntimeInitializeOnLoadMethods(*manager, point);
}

void RegisterRuntimeInitializeOnLoadCallbacks()
{
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    callbacks.beforeSceneAwake.Register(&BeforeSceneAwake);
    callbacks.afterSceneAwake.Register(&AfterSceneAwake);
}

void UnregisterRuntimeInitializeOnLoadCallbacks()
{
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // Must name the same functions as the registration, as the function address is what identifies
    // the callback.
    callbacks.beforeSceneAwake.Unregister(&BeforeSceneAwake);
    callbacks.afterSceneAwake.Unregister(&AfterSceneAwake);
}
