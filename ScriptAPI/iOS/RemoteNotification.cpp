/*
 * Gives scripts read access to a received remote notification and releases its platform object.
 * The property getters come from one macro and first pass through a check of notificationWrapper,
 * the state they share, so a released notification raises before the engine is called. Destroy and
 * Finalize skip that check.
 */
#include "ScriptAPI/iOS/RemoteNotification.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::iOS
{
namespace
{
// Returns its argument so that a getter can check the object and use it in one expression.
RemoteNotification* RequireRemoteRecord(RemoteNotification* notification)
{
    // Raising a null exception object is what surfaces as the null-reference exception.
    if (notification->notificationWrapper == nullptr)
        corvane::Raise(nullptr);
    return notification;
}
}

// The name is pasted into both the method and the lookup text: hasAction gives get_hasAction and
// "KestrumEngine.iOS.RemoteNotification::get_hasAction()". A misspelt name would therefore change
// both.
#define KS_REMOTE_NOTIFICATION_GETTER(Type, name)                                                                      \
    Type RemoteNotification::get_##name()                                                                              \
    {                                                                                                                  \
        RemoteNotification* self = RequireRemoteRecord(this);                                                          \
        return KS_INTERNAL_CALL("KestrumEngine.iOS.RemoteNotification::get_" #name "()",                               \
                                Type(RemoteNotification*))(self);                                                      \
    }
KS_REMOTE_NOTIFICATION_GETTER(corvane::String*, alertBody)
KS_REMOTE_NOTIFICATION_GETTER(bool, hasAction)
KS_REMOTE_NOTIFICATION_GETTER(int32_t, applicationIconBadgeNumber)
KS_REMOTE_NOTIFICATION_GETTER(corvane::String*, soundName)
KS_REMOTE_NOTIFICATION_GETTER(corvane::Object*, userInfo)
#undef KS_REMOTE_NOTIFICATION_GETTER

void RemoteNotification::Destroy()
{
    // Calls the engine without testing the wrapper, because Finalize comes through here even when
    // a script has already called Destroy.
    KS_INTERNAL_CALL("KestrumEngine.iOS.RemoteNotification::Destroy()", void(RemoteNotification*))(this);
}

void RemoteNotification::Finalize()
{
    FinalizeThenBase(*this, [this] { Destroy(); });
}
}

// The finalizer is declared through WithFinalizer and is not listed among the methods.
CORVANE_DEFINE_CLASS(KestrumEngine::iOS::RemoteNotification, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS",
                     "RemoteNotification", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(notificationWrapper, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD(get_alertBody), CORVANE_METHOD(get_hasAction),
                     CORVANE_METHOD(get_applicationIconBadgeNumber), CORVANE_METHOD(get_soundName),
                     CORVANE_METHOD(get_userInfo), CORVANE_METHOD(Destroy))
