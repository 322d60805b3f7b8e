/*
 * Registers the scene signal event and its delegate type, and passes a raised signal on to the
 * delegate.
 */
#include "Game/Model/Creatures/Common/SceneSignals.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

void SceneSignalled::Invoke(KestrumEngine::CorvaneBehaviour* signal)
{
    // The component is already a pointer, so it goes in directly rather than by the parameter's
    // address.
    void* arguments[] = {signal};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(SceneSignalled, GameAssembly, "", "SceneSignalled", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::CorvaneBehaviour*)>("Invoke"))
CORVANE_DEFINE_CLASS(SceneSignals, GameAssembly, "", "SceneSignals", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Signalled, corvane::kFieldPublic))
