/*
 * Connects the playable scheduler to the player loop and to engine events. Small functions without
 * arguments forward to the one scheduler instance, and a table pairs each loop slot with its
 * function, so installing and uninstalling walk the same list. A loop slot holds a single
 * function, while the engine events keep lists in which functions are registered and unregistered.
 */
#include "Runtime/Animation/Playables/PlayableSchedulerHooks.h"

#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"

namespace
{
RuntimeStatic<PlayableScheduler> s_PlayableScheduler(MemoryLabel::Director, 16, "PlayableScheduler", "Director",
                                                     kRuntimeStaticCreateOnInitialize, 0);

void AdvanceFrameTime()
{
    GetPlayableScheduler().AdvanceFrameTime();
}

void AdvanceFixedTime()
{
    GetPlayableScheduler().AdvanceFixedTime();
}

// The phase is a template argument because a slot holds a plain function pointer: ExecutePhase<3>
// has its own address and passes 3 to the scheduler.
template<int32_t Phase>
void ExecutePhase()
{
    GetPlayableScheduler().ExecutePhase(Phase);
}

void ResetScheduler()
{
    GetPlayableScheduler().Reset();
}

void UnbindAllPlayers()
{
    GetPlayableScheduler().UnbindAll();
}

struct HookSlot
{
    // A pointer to member names the slot without an object, so the table can be constant.
    PlayerLoopHooks::Step PlayerLoopHooks::*slot;
    PlayerLoopHooks::Step step;
};

const HookSlot kHookSlots[] = {
    {&PlayerLoopHooks::directorPrepareFrame, &AdvanceFrameTime},
    {&PlayerLoopHooks::directorFixedStep, &AdvanceFixedTime},
    {&PlayerLoopHooks::directorPhase0, &ExecutePhase<0>},
    {&PlayerLoopHooks::directorPhase1, &ExecutePhase<1>},
    {&PlayerLoopHooks::directorPhase2, &ExecutePhase<2>},
    {&PlayerLoopHooks::directorPhase3, &ExecutePhase<3>},
    {&PlayerLoopHooks::directorPhase4, &ExecutePhase<4>},
    {&PlayerLoopHooks::directorPhase5, &ExecutePhase<5>},
    {&PlayerLoopHooks::directorPhase6, &ExecutePhase<6>},
};
}

void InstallDirectorHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (const HookSlot& hook : kHookSlots)
        hooks.*hook.slot = hook.step;
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // A full list logs the failure and keeps its functions; the others are registered all the same.
    callbacks.sceneObjectsDestroyed.Register(&ResetScheduler);
    callbacks.list24.Register(&ResetScheduler);
    callbacks.beforeDestroyRemainingObjects.Register(&UnbindAllPlayers);
}

void UninstallDirectorHooks()
{
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (const HookSlot& hook : kHookSlots)
    {
        // A slot that meanwhile holds another function is left alone.
        if (hooks.*hook.slot == hook.step)
            hooks.*hook.slot = nullptr;
    }
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    // ResetScheduler was registered in two lists and has to leave both.
    callbacks.sceneObjectsDestroyed.Unregister(&ResetScheduler);
    callbacks.list24.Unregister(&ResetScheduler);
    callbacks.beforeDestroyRemainingObjects.Unregister(&UnbindAllPlayers);
}

PlayableScheduler& GetPlayableScheduler()
{
    return *s_PlayableScheduler.Create();
}

// Reads the holder with Get instead of Create, so callers must be ready for null.
PlayableScheduler* GetPlayableSchedulerIfExists()
{
    return s_PlayableScheduler.Get();
}
