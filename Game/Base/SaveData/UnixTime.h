#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/DateTime.h"

#include <cstdint>

// Date-times as whole seconds since 1970-01-01 00:00:00 UTC, the form save data keeps them in.
class UnixTime : public corvane::Object
{
    CORVANE_CLASS(UnixTime, corvane::Object)

    static System::DateTime get_Epoch();
    // The value in universal time, rounded to the nearest second with ties to the even one.
    static int64_t ToUnixSeconds(System::DateTime value);
    // A universal time; seconds outside the date-time range raise ArgumentOutOfRangeException.
    static System::DateTime FromUnixSeconds(int64_t seconds);
    // Whether FromUnixSeconds can represent the seconds.
    static bool IsRepresentable(int64_t seconds);
};
