#include "Game/Model/Creatures/Common/OnceSignals.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

void OnceSignalled::Invoke(KestrumEngine::CorvaneBehaviour* signal)
{
    void* arguments[] = {signal};
    MulticastDelegate::Invoke(arguments);
}

CORVANE_DEFINE_CLASS(OnceSignalled, GameAssembly, "", "OnceSignalled", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(KestrumEngine::CorvaneBehaviour*)>("Invoke"))
CORVANE_DEFINE_CLASS(OnceSignals, GameAssembly, "", "OnceSignals", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Signalled, corvane::kFieldPublic))
