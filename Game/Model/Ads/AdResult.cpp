/*
 * Turns a typed call of the result callback into the argument array its base delegate takes, and
 * registers the callback and the result codes.
 */
#include "Game/Model/Ads/AdResult.h"

#include "Game/Base/GameAssembly.h"

void AdResultCallback::Invoke(int32_t result)
{
    // The array holds the address of the parameter, which lives only until this call returns.
    void* arguments[] = {&result};
    MulticastDelegate::Invoke(arguments);
}

// A result added to the enum needs an entry here too.
CORVANE_DEFINE_ENUM(AdResult, GameAssembly, "", "AdResult", corvane::kClassPublic, CORVANE_ENUM_VALUE(NoInternet),
                    CORVANE_ENUM_VALUE(NotInitialized), CORVANE_ENUM_VALUE(NotAvailable),
                    CORVANE_ENUM_VALUE(AvailabilityUnknown), CORVANE_ENUM_VALUE(NotAllowed),
                    CORVANE_ENUM_VALUE(ShowFailed), CORVANE_ENUM_VALUE(Completed), CORVANE_ENUM_VALUE(Closed),
                    CORVANE_ENUM_VALUE(TimedOut), CORVANE_ENUM_VALUE(Capped))
CORVANE_DEFINE_CLASS(AdResultCallback, GameAssembly, "", "AdResultCallback",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
