/*
 * Keeps a banked total and the start of the running period; TakeTotal and Bank change both before
 * raising Changed once, so a listener sees the new pair.
 */
#include "Game/Model/Creatures/Progress/GrantTimer.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"

GrantTimer* GrantTimer::New()
{
    return static_cast<GrantTimer*>(corvane::NewObject(corvane::ClassOf<GrantTimer>()));
}

int32_t GrantTimer::TakeTotal(int32_t carryMinutes)
{
    const int32_t taken = total;
    total = 0;
    // The carry dates the start back: 5 minutes carried at 12:00 give a start of 11:55.
    startTime = System::DateTime::get_UtcNow() - System::TimeSpan::FromMinutes(carryMinutes);
    RaiseChanged();
    return taken;
}

void GrantTimer::Bank(int32_t amount, System::TimeSpan spentInPeriod)
{
    // Adding as unsigned makes an overflow wrap instead of being undefined: 2147483647 plus 1
    // becomes -2147483648.
    total = static_cast<int32_t>(static_cast<uint32_t>(total) + static_cast<uint32_t>(amount));
    startTime = System::DateTime::get_UtcNow() - spentInPeriod;
    RaiseChanged();
}

void GrantTimer::RaiseChanged()
{
    if (Changed != nullptr)
        Changed->Invoke();
}

CORVANE_DEFINE_CLASS(GrantTimer, GameAssembly, "", "GrantTimer", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(Changed, corvane::kFieldPublic), CORVANE_FIELD(startTime, corvane::kFieldPrivate),
                     CORVANE_FIELD(total, corvane::kFieldPrivate), CORVANE_METHOD(TakeTotal), CORVANE_METHOD(Bank))
