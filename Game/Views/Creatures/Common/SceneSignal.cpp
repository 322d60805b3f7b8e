/*
 * Offers two calls for events to use: one raises the shared SceneSignals event as often as it is
 * called, the other removes the whole game object.
 */
#include "Game/Views/Creatures/Common/SceneSignal.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SceneSignals.h"
#include "ScriptAPI/Objects/GameObject.h"

void SceneSignal::Signal()
{
    if (SceneSignals::Signalled != nullptr)
        SceneSignals::Signalled->Invoke(this);
}

void SceneSignal::DestroySelf()
{
    KestrumEngine::Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(SceneSignal, GameAssembly, "", "SceneSignal", corvane::kClassPublic, CORVANE_METHOD(Signal),
                     CORVANE_METHOD(DestroySelf))
