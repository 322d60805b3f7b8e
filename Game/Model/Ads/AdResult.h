#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// The outcome of one advertisement request; only Completed means a rewarded video was watched to
// the end.
enum class AdResult : int32_t
{
    NoInternet = 0,
    NotInitialized = 1,
    NotAvailable = 2,
    AvailabilityUnknown = 3,
    NotAllowed = 4,
    ShowFailed = 5,
    Completed = 6,
    Closed = 7,
    TimedOut = 8,
    Capped = 9,
};
CORVANE_DECLARE_ENUM(AdResult)

// Takes the request's result code.
class AdResultCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(AdResultCallback, System::MulticastDelegate)
    void Invoke(int32_t result);
};
