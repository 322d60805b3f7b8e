/*
 * Enforces a daily limit from two stored values, a count and the UTC time of the last use. Nothing
 * resets the count at midnight: get_UsesToday ignores it once the last use falls on another local
 * day. CanUse, get_Remaining and TryUse go through that method, so they agree on what today means.
 */
#include "Game/Model/Stats/DailyAdAllowance.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

void DailyAdAllowance::Write()
{
    KeyValueStore* target = RequireStore();
    target->SetPrimitive(corvane::String::New(kUsesKey), uses);
    target->SetDateTime(corvane::String::New(kLastUseKey), lastUse);
}

void DailyAdAllowance::Load()
{
    KeyValueStore* source = RequireStore();
    uses = source->GetPrimitive(corvane::String::New(kUsesKey), 0);
    // The fallbacks equal what Reset sets, so a store without these keys reads as never used.
    lastUse = source->GetDateTime(corvane::String::New(kLastUseKey), System::DateTime::get_MinValue());
}

void DailyAdAllowance::Delete()
{
    KeyValueStore* target = RequireStore();
    target->DeleteKeyEverywhere(corvane::String::New(kUsesKey));
    target->DeleteKeyEverywhere(corvane::String::New(kLastUseKey));
}

void DailyAdAllowance::Reset()
{
    uses = 0;
    lastUse = System::DateTime::get_MinValue();
}

int32_t DailyAdAllowance::get_UsesToday()
{
    // The minimum date marks "never used" and is tested before any time zone conversion.
    if (lastUse == System::DateTime::get_MinValue())
        return 0;
    const System::DateTime today = System::DateTime::get_UtcNow().ToLocalTime().get_Date();
    // Both sides are converted to local dates: at UTC+2 a use at 22:30 UTC counts for the next
    // day.
    return lastUse.ToLocalTime().get_Date() == today ? uses : 0;
}

bool DailyAdAllowance::CanUse()
{
    return get_UsesToday() < kDailyLimit;
}

int32_t DailyAdAllowance::get_Remaining()
{
    // A stored count of 10 gives 0 left, not -2.
    return std::max(0, kDailyLimit - get_UsesToday());
}

bool DailyAdAllowance::TryUse()
{
    if (!CanUse())
        return false;
    // The count must be taken before lastUse changes. After 5 uses yesterday this gives 0 + 1 = 1;
    // with the new time set first it would give 6.
    uses = get_UsesToday() + 1;
    lastUse = System::DateTime::get_UtcNow();
    Save();
    return true;
}

CORVANE_DEFINE_CLASS(DailyAdAllowance, GameAssembly, "", "DailyAdAllowance", corvane::kClassPublic,
                     CORVANE_FIELD(uses, corvane::kFieldPrivate), CORVANE_FIELD(lastUse, corvane::kFieldPrivate),
                     CORVANE_METHOD(CanUse), CORVANE_METHOD(get_Remaining), CORVANE_METHOD(get_ShowRemaining),
                     CORVANE_METHOD(TryUse))
