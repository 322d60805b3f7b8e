/*
 * Lets a scene object announce itself through one static delegate that all instances share. Signal
 * hands the component to the handlers and DestroySelf removes its game object; neither calls the
 * other.
 */
#include "Game/Creatures/Common/SceneSignal.h"

#include "Game/GameAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"

void SceneSignalled::Invoke(SceneSignal* signal)
{
    // The base Invoke takes the arguments as untyped pointers, in the order of the delegate's
    // signature.
    void* arguments[] = {signal};
    MulticastDelegate::Invoke(arguments);
}

void SceneSignal::Signal()
{
    // With no handler attached the delegate is null and the signal does nothing.
    if (Signalled != nullptr)
        Signalled->Invoke(this);
}

void SceneSignal::DestroySelf()
{
    KestrumEngine::Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(SceneSignalled, GameAssembly, "", "SceneSignalled", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(SceneSignal*)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneSignal, GameAssembly, "", "SceneSignal", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Signalled, corvane::kFieldPublic), CORVANE_METHOD(Signal),
                     CORVANE_METHOD(DestroySelf))
