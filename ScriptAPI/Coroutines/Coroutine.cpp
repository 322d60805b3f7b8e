/*
 * Releases the engine's side of a coroutine handle through a native bound on first use. The
 * finaliser makes that call and then runs the root finaliser, even when the release raises.
 */
#include "ScriptAPI/Coroutines/Coroutine.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
void Coroutine::ReleaseCoroutine()
{
    KS_INTERNAL_CALL("KestrumEngine.Coroutine::ReleaseCoroutine()", void(Coroutine*))(this);
}

void Coroutine::Finalize()
{
    FinalizeThenBase(*this, [this] { ReleaseCoroutine(); });
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::Coroutine, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Coroutine",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(nativeCoroutine, corvane::kFieldPrivate), corvane::WithReleaseFinalizer())
