/*
 * Passes a text from a component's Raise to the handlers of the static Raised event, shared by all
 * ObjectSignal instances.
 */
#include "Game/Views/Scenes/Views/ObjectSignal.h"

#include "Game/Base/GameAssembly.h"

void ObjectSignalRaised::Invoke(corvane::String* text)
{
    // The base call takes untyped pointers, so the array must match the handlers' parameters in
    // number and order.
    void* arguments[] = {text};
    MulticastDelegate::Invoke(arguments);
}

void ObjectSignal::Raise(corvane::String* text)
{
    if (Raised != nullptr)
        Raised->Invoke(text);
}

CORVANE_DEFINE_CLASS(ObjectSignalRaised, GameAssembly, "", "ObjectSignalRaised",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(ObjectSignal, GameAssembly, "", "ObjectSignal", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(Raised, corvane::kFieldPublic), CORVANE_METHOD(Raise))
