/*
 * Runs coroutines and delayed actions for code that has no behaviour of its own, on one shared
 * runner. Starting goes through GetInstance, which creates the runner's game object on first use,
 * and Awake records it in s_Instance. Stopping only looks for a live runner. The InvokeAfter calls
 * wrap an action in a coroutine that waits, runs it and logs a script exception it throws.
 */
#include "Game/Services/CoroutineRunner.h"

#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
// Where a failing delayed action is reported from.
constexpr char kDelayedActionContext[] = "CoroutineRunner.InvokeAfter";

void InvokeLoggingFailure(System::Action* action)
{
    try
    {
        // Raised inside the try, so a missing action ends up in the log like one that fails, and
        // only once the delay is over.
        if (action == nullptr)
            corvane::Raise(nullptr);
        action->Invoke();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // One faulty callback must not be lost silently, nor stop the delayed saves that follow it.
        GameLog::LogException(corvane::String::New(kDelayedActionContext), thrown.GetException());
    }
}

corvane::Enumerator InvokeAfterDelay(System::Action* action, float seconds)
{
    if (seconds > 0.0f)
        co_yield KestrumEngine::WaitForSeconds::New(seconds);
    // This wait applies even with a delay of zero or less, so the action runs at the end of a
    // frame and not within the caller's own call.
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    InvokeLoggingFailure(action);
}

// The instance when it is alive, else null.
CoroutineRunner* LiveInstance()
{
    CoroutineRunner* instance = CoroutineRunner::s_Instance;
    return KestrumEngine::Object::op_Implicit(instance) ? instance : nullptr;
}
}

void CoroutineRunner::Awake()
{
    // A second runner removes its own game object and leaves the first in charge; a runner that is
    // no longer alive is replaced.
    if (LiveInstance() != nullptr && LiveInstance() != this)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    // Only a root object can be kept across scene loads, so a runner under a parent lives as long
    // as that parent's scene.
    if (KestrumEngine::Object::op_Equality(get_transform()->get_parent(), nullptr))
        KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

CoroutineRunner* CoroutineRunner::GetInstance()
{
    // This compares the plain pointer, not whether the runner is alive: after the runner is
    // destroyed the pointer stays set, no new host is made and the caller gets null.
    if (s_Instance == nullptr)
    {
        KestrumEngine::GameObject* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
        // Awake makes the new runner the instance.
        host->AddComponent<CoroutineRunner>();
        if (s_Instance == nullptr)
        {
            // Left in the scene, each later call would add another empty host.
            KestrumEngine::Object::Destroy(host);
            GameLog::Error(corvane::String::New("CoroutineRunner could not be created"));
        }
    }
    return LiveInstance();
}

KestrumEngine::Coroutine* CoroutineRunner::Start(corvane::Object* routine)
{
    CoroutineRunner* runner = GetInstance();
    return runner != nullptr ? runner->StartCoroutine(routine) : nullptr;
}

KestrumEngine::Coroutine* CoroutineRunner::StartNamed(corvane::String* methodName)
{
    return StartNamed(methodName, nullptr);
}

KestrumEngine::Coroutine* CoroutineRunner::StartNamed(corvane::String* methodName, corvane::Object* argument)
{
    CoroutineRunner* runner = GetInstance();
    return runner != nullptr ? runner->StartCoroutine(methodName, argument) : nullptr;
}

void CoroutineRunner::Stop(KestrumEngine::Coroutine* routine)
{
    // LiveInstance is used here and in the other stop methods so that a stop request never creates
    // a runner just to stop nothing.
    if (CoroutineRunner* runner = LiveInstance())
        runner->StopCoroutine(routine);
}

void CoroutineRunner::StopIterator(corvane::Object* routine)
{
    if (CoroutineRunner* runner = LiveInstance())
        runner->StopCoroutine(routine);
}

void CoroutineRunner::StopNamed(corvane::String* methodName)
{
    if (CoroutineRunner* runner = LiveInstance())
        runner->StopCoroutine(methodName);
}

void CoroutineRunner::StopAll()
{
    if (CoroutineRunner* runner = LiveInstance())
        runner->StopAllCoroutines();
}

KestrumEngine::Coroutine* CoroutineRunner::InvokeAfter(System::Action* action, float seconds)
{
    return Start(InvokeAfterDelay(action, seconds));
}

KestrumEngine::Coroutine* CoroutineRunner::InvokeAfter(float seconds, System::Action* action)
{
    return InvokeAfter(action, seconds);
}

KestrumEngine::Coroutine* CoroutineRunner::InvokeAfterOn(KestrumEngine::CorvaneBehaviour* behaviour,
                                                         System::Action* action, float seconds)
{
    // A missing behaviour is raised to the caller at once, unlike a missing action, which is only
    // logged later.
    if (behaviour == nullptr)
        corvane::Raise(nullptr);
    // The wait belongs to the given behaviour, so StopAll on the shared runner does not end it.
    return behaviour->StartCoroutine(InvokeAfterDelay(action, seconds));
}

CORVANE_DEFINE_CLASS(CoroutineRunner, GameAssembly, "", "CoroutineRunner", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake))
