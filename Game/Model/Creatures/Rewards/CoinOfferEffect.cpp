/*
 * Pays out a bonus row as coins in two steps. Preview fixes the stage and the multiplier in a
 * grant and keeps it; GetText and Activate then read that one grant, so the card and the payout
 * rest on the same figures. Preview therefore has to run first, and again when the boost or the
 * stage changes, because the later calls ignore their own progress and boost arguments.
 */
#include "Game/Model/Creatures/Rewards/CoinOfferEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/RandomPickTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Rewards/OfferEffectEntry.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>

CoinOfferEffect* CoinOfferEffect::New(int32_t effectId)
{
    auto* effect = static_cast<CoinOfferEffect*>(corvane::NewObject(corvane::ClassOf<CoinOfferEffect>()));
    effect->effectId = effectId;
    return effect;
}

void CoinOfferEffect::Preview(PlayerProgress* progress, bool boosted)
{
    PlayerProgress& owner = progress != nullptr ? *progress : corvane::Required(Game::get_Progress());
    // Rounded before the cast, which alone would cut the fraction off: an amount of 2.6 means 3
    // stages ahead, not 2.
    const int32_t ahead =
        static_cast<int32_t>(System::Math::Round(corvane::Required(OfferEffectEntry::Cached(entry, effectId)).amount));
    auto* record = static_cast<CoinGrantRecord*>(corvane::NewObject(corvane::ClassOf<CoinGrantRecord>()));
    record->kind = CoinGrantRecord::kCoins;
    record->stageDivisor = 1;
    auto* grant = static_cast<CoinGrant*>(corvane::NewObject(corvane::ClassOf<CoinGrant>()));
    grant->record = record;
    StageProgressModel* stages = owner.get_StageProgress();
    const int32_t from = fromHighestStage ? stages->get_HighestStage() : stages->GetCurrent()->get_Number();
    // A negative bonus counts as 0, so the stage is never behind the starting one: from stage 40,
    // a bonus of 5 gives 45 and a bonus of -3 gives 40.
    grant->stageNumber = from + std::max(0, ahead);
    // The boost and the stat multiply each other: a stat of 1.5 gives 3.0 when boosted and 1.5
    // otherwise.
    grant->multiplier = (boosted ? 2.0f : 1.0f) * owner.get_Stats()->GetStat(kCoinStat);
    preview = grant;
}

void CoinOfferEffect::Activate(PlayerProgress*)
{
    if (preview == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoPreviewMessage));
        return;
    }
    // The grant stays in the field after it is presented, until the next Preview replaces it.
    RewardPresenter::PresentGrant(preview, reason != nullptr ? reason : corvane::String::New(kReason), nullptr);
}

corvane::String* CoinOfferEffect::GetText(bool, int32_t style)
{
    if (preview == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoPreviewMessage));
        return corvane::String::Empty();
    }
    // The grant holds a stage and a multiplier rather than a sum, so the coins are worked out
    // here, for the running game's progress. The boost is already in the multiplier, which is why
    // the flag is not read.
    const double amount = Progression::GetGrantCoinAmount(preview, Game::get_Progress());
    CoinType* type = CoinTypes::GetCurrent(CoinTypes::get_Table());
    return OfferEffectEntry::Describe(OfferEffectEntry::Cached(entry, effectId),
                                      corvane::Required(type).Format(true, amount), style);
}

CORVANE_DEFINE_CLASS(CoinOfferEffect, GameAssembly, "", "CoinOfferEffect", corvane::kClassPublic,
                     corvane::Implements<OfferEffectHandler>(), CORVANE_FIELD(effectId, corvane::kFieldPrivate),
                     CORVANE_FIELD(entry, corvane::kFieldPrivate), CORVANE_FIELD(preview, corvane::kFieldPrivate),
                     CORVANE_FIELD(fromHighestStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(reason, corvane::kFieldPrivate), CORVANE_METHOD(GetId), CORVANE_METHOD(Preview),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(GetText), CORVANE_METHOD(IsAvailable))
