/*
 * Ties an engine gradient's life to a script object: New allocates the object and Init has the
 * engine make its gradient, then Finalize calls Cleanup to release it.
 */
#include "ScriptAPI/Rendering/Gradient.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
Gradient* Gradient::New()
{
    auto* gradient = static_cast<Gradient*>(corvane::NewObject(CorvaneStaticClass()));
    // Has to follow the allocation, since the native works on the finished object passed as this.
    gradient->Init();
    return gradient;
}

void Gradient::Init()
{
    KS_INTERNAL_CALL("KestrumEngine.Gradient::Init()", void(Gradient*))(this);
}

void Gradient::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.Gradient::Cleanup()", void(Gradient*))(this);
}

void Gradient::Finalize()
{
    // Cleanup is the step FinalizeThenBase runs for this class, ahead of the base finaliser.
    FinalizeThenBase(*this, [this] { Cleanup(); });
}

CORVANE_DEFINE_CLASS(Gradient, KestrumEngineAssembly, "KestrumEngine", "Gradient",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate),
                     corvane::WithFinalizer(), CORVANE_METHOD(Init), CORVANE_METHOD(Cleanup))
}
