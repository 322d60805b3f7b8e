/*
 * Carries an opener's close callback to a screen and reports the result through it. New may be
 * given no callback, and TellClosed then does nothing.
 */
#include "Game/Model/Screens/ScreenArgs.h"

#include "Game/Base/GameAssembly.h"

void ScreenClosedCallback::Invoke(bool result)
{
    void* arguments[] = {&result};
    MulticastDelegate::InvokeInto(arguments, nullptr);
}

ScreenArgs* ScreenArgs::New(ScreenClosedCallback* onClosed)
{
    auto* args = static_cast<ScreenArgs*>(corvane::NewObject(corvane::ClassOf<ScreenArgs>()));
    args->onClosed = onClosed;
    return args;
}

void ScreenArgs::TellClosed(bool result)
{
    // Calling this with true and then false delivers only true, because the second call finds the
    // field already empty.
    ScreenClosedCallback* callback = onClosed;
    onClosed = nullptr;
    if (callback != nullptr)
        callback->Invoke(result);
}

CORVANE_DEFINE_CLASS(ScreenClosedCallback, GameAssembly, "", "ScreenClosedCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(ScreenArgs, GameAssembly, "", "ScreenArgs", corvane::kClassPublic,
                     CORVANE_FIELD(onClosed, corvane::kFieldPublic), CORVANE_METHOD(TellClosed))
