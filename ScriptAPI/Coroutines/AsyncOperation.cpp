/*
 * Forwards the members of an engine operation's handle to natives that are looked up by signature
 * text. Each wrapper passes the handle itself as the first argument and binds its native on first
 * use, so an unregistered name shows only when that wrapper is called. Finalisation goes through
 * the same route: it calls the release wrapper and then the root finaliser.
 */
#include "ScriptAPI/Coroutines/AsyncOperation.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
bool AsyncOperation::get_isDone()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_isDone()", bool(AsyncOperation*))(this);
}

float AsyncOperation::get_progress()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_progress()", float(AsyncOperation*))(this);
}

int32_t AsyncOperation::get_priority()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_priority()", int32_t(AsyncOperation*))(this);
}

void AsyncOperation::set_priority(int32_t priority)
{
    // The cast to the function type is not checked against the text, so a changed parameter must
    // be changed in both; otherwise the call uses the wrong signature.
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::set_priority(System.Int32)", void(AsyncOperation*, int32_t))
    (this, priority);
}

bool AsyncOperation::get_allowSceneActivation()
{
    return KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::get_allowSceneActivation()", bool(AsyncOperation*))(this);
}

void AsyncOperation::set_allowSceneActivation(bool allow)
{
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::set_allowSceneActivation(System.Boolean)",
                     void(AsyncOperation*, bool))
    (this, allow);
}

void AsyncOperation::InternalDestroy()
{
    KS_INTERNAL_CALL("KestrumEngine.AsyncOperation::InternalDestroy()", void(AsyncOperation*))(this);
}

void AsyncOperation::Finalize()
{
    // If the release raises, for instance because its native is not registered, the root finaliser
    // still runs before the exception goes on.
    FinalizeThenBase(*this, [this] { InternalDestroy(); });
}
}

using KestrumEngine::AsyncOperation;

CORVANE_DEFINE_CLASS(KestrumEngine::AsyncOperation, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AsyncOperation", corvane::kClassPublic, CORVANE_FIELD(nativeOperation, corvane::kFieldPrivate),
                     corvane::WithReleaseFinalizer(), CORVANE_METHOD(get_isDone), CORVANE_METHOD(get_progress),
                     CORVANE_METHOD(get_priority), CORVANE_METHOD(set_priority),
                     CORVANE_METHOD(get_allowSceneActivation), CORVANE_METHOD(set_allowSceneActivation),
                     CORVANE_METHOD(InternalDestroy))
