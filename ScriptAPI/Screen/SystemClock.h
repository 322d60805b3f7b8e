#pragma once

#include "Platform/Corvane/System/DateTime.h"

namespace KestrumEngine
{
// Calendar time for game code.
class SystemClock : public corvane::Object
{
    CORVANE_CLASS(SystemClock, corvane::Object)
    // 1970-01-01 00:00:00 UTC.
    static System::DateTime epoch;
    // The current local date and time.
    static System::DateTime get_now() { return System::DateTime::get_Now(); }
    static void Initialize();
};
}
