/*
 * Lends a behaviour to code that has none, so that it can start and stop coroutines. Starts go
 * through GetInstance, which may build the host object; stops go through LiveInstance, which only
 * looks, so a stop never creates a runner. Both rest on s_Instance, which Awake sets and nothing
 * here clears: a destroyed runner leaves a pointer that is not null but fails the alive test.
 */
#include "Game/Views/Services/CoroutineRunner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
// The instance when it is alive, else null.
CoroutineRunner* LiveInstance()
{
    CoroutineRunner* instance = CoroutineRunner::s_Instance;
    return KestrumEngine::Object::op_Implicit(instance) ? instance : nullptr;
}

// The hook that may build the host object; LiveRunner is the one that only looks.
KestrumEngine::CorvaneBehaviour* MadeRunner()
{
    return CoroutineRunner::GetInstance();
}

KestrumEngine::CorvaneBehaviour* LiveRunner()
{
    return LiveInstance();
}

// Code without a behaviour reaches the runner through Coroutines from the program's start, before
// any runner exists (the layers are linked whole).
[[maybe_unused]] const bool s_Installed =
    (Coroutines::makeRunner = &MadeRunner, Coroutines::liveRunner = &LiveRunner, true);
}

void CoroutineRunner::Awake()
{
    // The runner may already be the instance, so only a different live one makes this a duplicate.
    if (LiveInstance() != nullptr && LiveInstance() != this)
    {
        KestrumEngine::Object::Destroy(get_gameObject());
        return;
    }
    s_Instance = this;
    if (KestrumEngine::Object::op_Equality(get_transform()->get_parent(), nullptr))
        KestrumEngine::Object::DontDestroyOnLoad(get_gameObject());
}

CoroutineRunner* CoroutineRunner::GetInstance()
{
    // Tests the bare pointer, not whether the runner is alive. After a destroyed runner it is
    // still set, so no second host is built and the return below gives null.
    if (s_Instance == nullptr)
    {
        KestrumEngine::GameObject* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
        // Awake makes the new runner the instance.
        host->AddComponent<CoroutineRunner>();
        // Still null here means that adding the component did not lead to Awake setting the
        // instance.
        if (s_Instance == nullptr)
        {
            // Left in the scene, each later call would add another empty host.
            KestrumEngine::Object::Destroy(host);
            GameLog::Error(corvane::String::New("CoroutineRunner could not be created"));
        }
    }
    return LiveInstance();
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

CORVANE_DEFINE_CLASS(CoroutineRunner, GameAssembly, "", "CoroutineRunner", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Awake))
