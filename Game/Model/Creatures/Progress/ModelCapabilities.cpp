/*
 * Tells whether a model implements a capability interface and calls the interface's methods on it.
 * Each calling helper packs the addresses of its arguments and hands them to Call, which finds the
 * method on the interface by name and argument count and invokes it on the model.
 */
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"

namespace ModelCapabilities
{
namespace
{
void Call(const corvane::Class& capability, const char* name, int argumentCount, corvane::Object* model,
          void** arguments)
{
    if (model == nullptr)
        corvane::Raise(nullptr);
    const corvane::Method& method = *capability.FindMethod(name, argumentCount);
    corvane::InvokeMethod(method, model, arguments, nullptr);
}
}

bool Implements(corvane::Object* model, const corvane::Class& capability)
{
    // A null model counts as implementing nothing, whereas the calling helpers raise on one.
    return model != nullptr && model->GetClass().IsSubclassOf(capability, true);
}

void CallTick(corvane::Object* model, float seconds)
{
    void* arguments[] = {&seconds};
    Call(corvane::ClassOf<TickModel>(), "Tick", 1, model, arguments);
}

void CallOnPauseChanged(corvane::Object* model, bool focus, double seconds)
{
    void* arguments[] = {&focus, &seconds};
    Call(corvane::ClassOf<PauseModel>(), "OnPauseChanged", 2, model, arguments);
}

void CallOnResume(corvane::Object* model, double seconds)
{
    void* arguments[] = {&seconds};
    Call(corvane::ClassOf<PauseModel>(), "OnResume", 1, model, arguments);
}
}

// The names and argument counts here are the ones the helpers ask FindMethod for, so both have to
// change together.
CORVANE_DEFINE_INTERFACE(TickModel, GameAssembly, "", "TickModel", corvane::kClassPublic,
                         corvane::AbstractMethod<void(float)>("Tick"))
CORVANE_DEFINE_INTERFACE(PauseModel, GameAssembly, "", "PauseModel", corvane::kClassPublic,
                         corvane::AbstractMethod<void(bool, double)>("OnPauseChanged"),
                         corvane::AbstractMethod<void(double)>("OnResume"))
