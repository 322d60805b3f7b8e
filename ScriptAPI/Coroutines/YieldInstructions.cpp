/*
 * Creates the instructions a coroutine yields and registers their classes with the runtime. The
 * factories allocate through the runtime from the class's own description, and only the timed wait
 * carries data. No waiting happens here: the objects just tell the engine what to wait for.
 */
#include "ScriptAPI/Coroutines/YieldInstructions.h"

#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
WaitForSeconds* WaitForSeconds::New(float seconds)
{
    auto* wait = static_cast<WaitForSeconds*>(corvane::NewObject(CorvaneStaticClass()));
    // Stored as given, with no range check: a zero or negative time reaches the field unchanged.
    wait->seconds = seconds;
    return wait;
}

WaitForEndOfFrame* WaitForEndOfFrame::New()
{
    return static_cast<WaitForEndOfFrame*>(corvane::NewObject(CorvaneStaticClass()));
}

WaitForFixedUpdate* WaitForFixedUpdate::New()
{
    return static_cast<WaitForFixedUpdate*>(corvane::NewObject(CorvaneStaticClass()));
}
}

// The base is registered too, as AsyncOperation and Coroutine derive from it as well as the three
// waits below.
CORVANE_DEFINE_CLASS(KestrumEngine::CoroutineYield, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "CoroutineYield", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(KestrumEngine::WaitForSeconds, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "WaitForSeconds", corvane::kClassPublic, CORVANE_FIELD(seconds, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(KestrumEngine::WaitForEndOfFrame, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "WaitForEndOfFrame", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(KestrumEngine::WaitForFixedUpdate, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "WaitForFixedUpdate", corvane::kClassPublic)
