/*
 * Puts two reward effects behind the common BoostOption calls. Each New creates an effect, sets it
 * up and keeps it in the option's reward field, and the instance calls for id, preview, grant and
 * text are forwarded to it. They use the field without a null check, so an option has to be made
 * through New.
 */
#include "Game/Model/Creatures/Rewards/BoostOptions.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Rewards/CoinOfferEffect.h"
#include "Game/Model/Creatures/Rewards/CurrencyOfferEffect.h"

// Both options are the hero offer's reward effects, told to name the boost offer as their source;
// the stage reward counts from the highest stage reached.

StageRewardBoostOption* StageRewardBoostOption::New(int32_t id)
{
    auto* option = static_cast<StageRewardBoostOption*>(corvane::NewObject(corvane::ClassOf<StageRewardBoostOption>()));
    option->reward = CoinOfferEffect::New(id);
    // Set before the option is handed out, so they are in place for the first Preview or Activate.
    option->reward->fromHighestStage = true;
    option->reward->reason = corvane::String::New(kSource);
    return option;
}

int32_t StageRewardBoostOption::get_Id()
{
    return reward->GetId();
}

void StageRewardBoostOption::Prepare(PlayerProgress* progress, bool doubled)
{
    reward->Preview(progress, doubled);
}

void StageRewardBoostOption::Grant(PlayerProgress* progress)
{
    // Unlike Prepare and Describe, this passes no doubled flag; the effect gets the progress
    // alone.
    reward->Activate(progress);
}

corvane::String* StageRewardBoostOption::Describe(bool doubled, int32_t textSize)
{
    return reward->GetText(doubled, textSize);
}

CountBoostOption* CountBoostOption::New(int32_t id)
{
    auto* option = static_cast<CountBoostOption*>(corvane::NewObject(corvane::ClassOf<CountBoostOption>()));
    option->reward = CurrencyOfferEffect::New(id);
    // Only the source is set here; the highest-stage setting belongs to the coin effect.
    option->reward->reason = corvane::String::New(kSource);
    return option;
}

int32_t CountBoostOption::get_Id()
{
    return reward->GetId();
}

void CountBoostOption::Prepare(PlayerProgress* progress, bool doubled)
{
    reward->Preview(progress, doubled);
}

void CountBoostOption::Grant(PlayerProgress* progress)
{
    reward->Activate(progress);
}

corvane::String* CountBoostOption::Describe(bool doubled, int32_t textSize)
{
    return reward->GetText(doubled, textSize);
}

bool CountBoostOption::IsAvailable()
{
    // Asked of the effect's class and not of the reward held, so the answer does not depend on
    // this option's id.
    return CurrencyOfferEffect::IsAvailable();
}

CORVANE_DEFINE_CLASS(BoostOption, GameAssembly, "", "BoostOption", corvane::kClassPublic | corvane::kClassAbstract,
                     CORVANE_METHOD(get_Id), CORVANE_METHOD(Prepare), CORVANE_METHOD(Grant), CORVANE_METHOD(Describe),
                     CORVANE_METHOD(IsAvailable))
CORVANE_DEFINE_CLASS(StageRewardBoostOption, GameAssembly, "", "StageRewardBoostOption", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(CountBoostOption, GameAssembly, "", "CountBoostOption", corvane::kClassPublic,
                     CORVANE_FIELD(reward, corvane::kFieldPrivate))
