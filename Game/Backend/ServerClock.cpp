/*
 * Adds the stored offset to UTC now on each call, so a changed offset shows at the next read.
 */
#include "Game/Backend/ServerClock.h"

#include "Game/GameAssembly.h"

System::DateTime ServerClock::get_Now()
{
    return System::DateTime::get_UtcNow().AddTicks(offsetTicks);
}

CORVANE_DEFINE_CLASS(ServerClock, GameAssembly, "", "ServerClock", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(offsetTicks, corvane::kFieldPrivate))
