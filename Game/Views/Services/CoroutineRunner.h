#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Coroutine;
}

// The persistent behaviour on which code without a behaviour of its own runs its coroutines
// (through Coroutines, which this class reaches it by). There is at most one; it is made on its own
// game object, kept across scene loads, the first time a coroutine is started on it. Once that
// runner has been destroyed no new one is made: starts answer null and start nothing, stops do
// nothing.
class CoroutineRunner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoroutineRunner, KestrumEngine::CorvaneBehaviour)

    // A second runner destroys its own game object; the first becomes the instance and, when it has
    // no parent, is kept across scene loads.
    void Awake();

    static KestrumEngine::Coroutine* StartNamed(corvane::String* methodName);
    static KestrumEngine::Coroutine* StartNamed(corvane::String* methodName, corvane::Object* argument);
    static void StopIterator(corvane::Object* routine);
    static void StopNamed(corvane::String* methodName);
    static void StopAll();

    // The runner, made on first use; null once it has been destroyed.
    static CoroutineRunner* GetInstance();

    static constexpr char kGameObjectName[] = "CoroutineRunner";
    static inline CoroutineRunner* s_Instance = nullptr;
};
